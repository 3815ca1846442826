#pragma once
// Shared set-up of the shell tests: a fresh data folder for the INI store, the debug log written
// into it (so tests can read what was logged), and the working folder moved into it while a test
// that reads data files runs.

#include <gtest/gtest.h>

#include <string>

#include "foundation/ini/INIFileManager.h"
#include "tests/support/Files.h"
#include "tests/support/Logs.h"
#include "tests/support/TempDir.h"

namespace velmor::test {

class ShellTest : public LoggedFolderTest {
 protected:
  void SetUp() override {
    LoggedFolderTest::SetUp();
    INIFileManager::Initialize(dir.Dir());
  }

  // A restart of the program as far as the INI store is concerned: loaded files are forgotten,
  // the next read loads them from disk again.
  void Restart() {
    INIFileManager::ClearAll();
    INIFileManager::Initialize(dir.Dir());
  }

  std::string Ini(const std::string& name) { return ReadFile(dir.File(name + ".ini")); }

 private:
  WorkingFolder workingFolder_{dir.Path()};
};

}  // namespace velmor::test
