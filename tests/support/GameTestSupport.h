#pragma once
// A game started from the test fixture's game folder, in a temporary base folder and a temporary
// per-user data folder, on the 3D stand-in with a test sound device and a manual clock. Everything
// class-wide is put back before and after each test.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "game/shell/app/VelmorEngineModule.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/app/VelmorLauncher.h"
#include "game/shell/settings/VelmorGraphicsSettings.h"
#include "platform/audio/AudioTesting.h"
#include "platform/os/Clock.h"
#include "platform/os/MessageQueue.h"
#include "tests/support/Files.h"
#include "tests/support/FreshState.h"
#include "tests/support/Logs.h"
#include "tests/support/TempDir.h"
#include "tests/support/UserFolders.h"

namespace velmor::test {

class GameTest : public FreshStateTest {
 protected:
  void SetUp() override {
    EngineModuleInit();
    ResetModules();
    std::filesystem::copy(Fixture("game"), base_.Path(), std::filesystem::copy_options::recursive);
  }

  void TearDown() override {
    if (started_ && VelmorGame::Game) VelmorGame::Shutdown();
    FreshStateTest::TearDown();
  }

  // A fresh process as far as class-wide state goes, on this fixture's stand-ins: a test sound
  // device and the manual clock.
  static void ResetModules() {
    ResetClassWideState();
    platform::audio::testing::UseTestDevices({"Speakers"});
    platform::os::Clock::UseManual(100.0);
  }

  // The launcher's start-up and the game set-up, as Run does them before the loop.
  VelmorGame& Start() {
    VelmorLauncher::Initialize(0, 0, nullptr);
    started_ = true;
    VelmorGame::Game->InitGame();
    VelmorGame::Game->SetUpdateCallback(&VelmorGame::MainLoop);
    return *VelmorGame::Game;
  }

  // Takes every waiting window message, so that the next world update steps at once.
  static void DrainWindowMessages() {
    for (int i = 0; i < 100 && VelmorGame::GraphicsEngine->UpdateTVWindow() == 0; ++i) {
    }
  }

  // The per-user data folder, the game's own folder in it and the debug log the game writes there.
  std::string UserDataFolder() const { return userFolders_.DataDir(); }
  std::string DataFolder() const { return UserDataFolder() + "TestPublisher/TestGame/"; }
  std::string Log() const { return ReadLog(DataFolder()); }
  std::string Errors() const { return ReadErrors(DataFolder()); }
  std::vector<std::string> LogLines() const { return LinesOf(Log()); }

  TempDir base_;
  bool started_ = false;

 private:
  WorkingFolder workingFolder_{base_.Path()};
  TempUserFolders userFolders_;
};

}  // namespace velmor::test
