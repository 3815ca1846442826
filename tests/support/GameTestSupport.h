#pragma once
// A game started from the test fixture's game folder, in a temporary base folder and a temporary
// per-user data folder, on the 3D stand-in with a test sound device and a manual clock. Everything
// class-wide is put back after each test.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/graphics/VelmorEngineCaps.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/sound/SoundEngineLinks.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/ini/INIFileManager.h"
#include "foundation/tv3d65/core/CTVWindow.h"
#include "game/shell/app/VelmorEngineModule.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/app/VelmorLauncher.h"
#include "game/shell/settings/VelmorGraphicsSettings.h"
#include "gui/qnGUISystem.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioTesting.h"
#include "platform/gfx/core/Device.h"
#include "platform/gfx/core/Engine.h"
#include "platform/os/Clock.h"
#include "platform/os/MessageQueue.h"
#include "platform/os/Window.h"
#include "tests/support/TestSupport.h"

namespace velmor::test {

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EngineModuleInit();
    ResetModules();
    std::filesystem::copy(Fixture("game"), base_.Path(), std::filesystem::copy_options::recursive);
    oldCwd_ = std::filesystem::current_path();
    std::filesystem::current_path(base_.Path());
    const char* xdg = std::getenv("XDG_DATA_HOME");
    oldXdg_ = xdg ? xdg : "";
    ::setenv("XDG_DATA_HOME", home_.Path().c_str(), 1);
    platform::os::Clock::UseManual(100.0);
  }

  void TearDown() override {
    if (started_ && VelmorGame::Game) VelmorGame::Shutdown();
    ResetModules();
    platform::os::Clock::UseReal();
    std::filesystem::current_path(oldCwd_);
    ::setenv("XDG_DATA_HOME", oldXdg_.c_str(), 1);
  }

  static void ResetModules() {
    VelmorGame::ResetClassState();
    CTVWindow::ResetModule();
    platform::os::ResetWindows();
    platform::gfx::ResetDevice();
    platform::audio::Free();
    platform::gfx::EngineLog::Close();
    TDebugger::Shutdown();
    INIFileManager::ClearAll();
    platform::audio::testing::UseTestDevices({"Speakers"});
    velmor::soundlinks::Reset();
    VelmorEngineCaps::Reset();
    VelmorGraphicsSettings::ResetToDefaults();
    VelmorGraphicsEngine::SetBaseFolder("");
    qnGUISystem::ScreenWidth = qnGUISystem::ScreenHeight = 0;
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

  std::string DataFolder() const { return home_.Dir() + "TestPublisher/TestGame/"; }
  std::string Log() const {
    TDebugger::Flush();
    return ReadFile(DataFolder() + "VDebug.txt");
  }
  std::string Errors() const { return ReadFile(DataFolder() + "SeriousErrors.txt"); }

  // The lines of the text (CR LF or LF ends).
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
      if (c == '\n') {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        line.clear();
      } else {
        line += c;
      }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
  }

  TempDir base_;
  TempDir home_;
  std::filesystem::path oldCwd_;
  std::string oldXdg_;
  bool started_ = false;
};

}  // namespace velmor::test
