#pragma once
// The archive and file-access tests: a program folder (ProgramFolderTest) whose data streams are
// read back as text.

#include <memory>
#include <string>

#include "foundation/zipengine/DataStream.h"
#include "tests/support/ProgramFolderTestSupport.h"

namespace velmor::test {

class ArchiveTest : public ProgramFolderTest {
 protected:
  static std::string Text(std::unique_ptr<velmor::DataStream> s) {
    return s ? s->ReadAll() : "<null>";
  }
};

}  // namespace velmor::test
