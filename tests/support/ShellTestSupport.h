#pragma once
// Shared set-up of the shell tests: a fresh data folder for the INI store, the debug log written
// into it (so tests can read what was logged), and the current directory moved into it while a
// test that reads data files runs.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "foundation/debug/TDebugger.h"
#include "foundation/ini/INIFileManager.h"
#include "tests/support/TestSupport.h"

namespace velmor::test {

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    INIFileManager::ClearAll();
    INIFileManager::Initialize(dir.Dir());
    TDebugger::Shutdown();
    TDebugger::Initialize(dir.File("VDebug.txt"), dir.File("SeriousErrors.txt"));
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    TDebugger::Shutdown();
    INIFileManager::ClearAll();
  }

  // A restart of the program as far as the INI store is concerned: loaded files are forgotten,
  // the next read loads them from disk again.
  void Restart() {
    INIFileManager::ClearAll();
    INIFileManager::Initialize(dir.Dir());
  }

  std::string Log() {
    TDebugger::Flush();
    return ReadFile(dir.File("VDebug.txt"));
  }
  std::string SeriousLog() { return ReadFile(dir.File("SeriousErrors.txt")); }
  std::string Ini(const std::string& name) { return ReadFile(dir.File(name + ".ini")); }

  TempDir dir;

 private:
  std::filesystem::path previous_;
};

}  // namespace velmor::test
