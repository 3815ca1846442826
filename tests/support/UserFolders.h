#pragma once
// The user's folders pointed into a temporary folder, so that no test touches the real user's
// files: the test main does it for the whole process, a test that needs an empty per-user data
// folder of its own does it again for its own life.

#include <string>

#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace velmor::test {

// HOME is a fresh temporary folder and XDG_DATA_HOME (the per-user data folder) its "data"
// folder, for the life of the object; the old values come back afterwards.
class TempUserFolders {
 public:
  TempUserFolders();

  // The per-user data folder, ending with "/".
  std::string DataDir() const { return home_.Dir() + "data/"; }

 private:
  TempDir home_;
  ScopedEnv homeVariable_;
  ScopedEnv dataVariable_;
};

}  // namespace velmor::test
