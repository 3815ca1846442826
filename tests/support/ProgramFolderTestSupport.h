#pragma once
// A temporary program folder with a graphics engine and an empty archive set: the test runs with
// the folder as working folder and base folder, and the debug log writes into it.

#include <memory>
#include <string>

#include "engine/files/VelmorArchive.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "tests/support/Archives.h"
#include "tests/support/Files.h"
#include "tests/support/Logs.h"
#include "tests/support/TempDir.h"

namespace velmor::test {

class ProgramFolderTest : public LoggedFolderTest {
 protected:
  void SetUp() override {
    LoggedFolderTest::SetUp();
    VelmorGraphicsEngine::SetBaseFolder(dir.Dir());
    engine = std::make_unique<VelmorGraphicsEngine>();
    engine->Archive = std::make_shared<VelmorArchive>();
  }
  void TearDown() override {
    engine.reset();
    LoggedFolderTest::TearDown();
  }

  // Writes a file below the program folder, making its folders.
  void Put(const std::string& relative, const std::string& bytes) const {
    WriteFile(dir.File(relative), bytes);
  }
  // An archive of (entry name, content) pairs at `relative` (e.g. "Data/Meshes.pak").
  void MakePak(const std::string& relative, const PakEntries& entries) const {
    WritePak(dir.File(relative), entries);
  }
  // The same, attached to the engine's archive set.
  void AttachPak(const std::string& relative, const PakEntries& entries) const {
    MakePak(relative, entries);
    engine->Archive->AttachArchive(relative);
  }

  std::unique_ptr<VelmorGraphicsEngine> engine;

 private:
  WorkingFolder workingFolder_{dir.Path()};
};

}  // namespace velmor::test
