#pragma once
// A graphics engine started against the 3D stand-in with a configured device, in a temporary data
// folder with its own INI store and debug log; torn down again in order after each test.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/graphics/VelmorEngineCaps.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/sound/SoundEngineLinks.h"
#include "engine/sound/VelmorSupportedSoundDevice.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/ini/INIFileManager.h"
#include "foundation/tv3d65/core/CTVWindow.h"
#include "game/shell/app/GameEngineHost.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/settings/VelmorGraphicsSettings.h"
#include "gui/qnGUISystem.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioTesting.h"
#include "platform/gfx/core/Device.h"
#include "platform/gfx/core/Engine.h"
#include "platform/os/Window.h"
#include "tests/support/TestSupport.h"

namespace velmor::test {

class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CTVWindow::ResetModule();
    platform::os::ResetWindows();
    platform::gfx::ResetDevice();
    TDebugger::Shutdown();
    TDebugger::Initialize(dir_.File("log.txt"), dir_.File("errors.txt"));
    INIFileManager::ClearAll();
    INIFileManager::Initialize(dir_.Dir());
    platform::audio::testing::UseTestDevices({"Speakers"});
    velmor::soundlinks::Reset();
    VelmorEngineCaps::Reset();
    VelmorGraphicsSettings::ResetToDefaults();
    VelmorGame::MODE_GAME = 1;
    VelmorGame::InGameMode = 0;
    VelmorGame::FrameDrawnSinceLoadRequest = 0;
    VelmorGame::DataFolder = dir_.Dir();
    VelmorGraphicsEngine::AnyGlow = 0;
    VelmorGraphicsEngine::FramePassObserver = nullptr;
    qnGUISystem::ScreenWidth = qnGUISystem::ScreenHeight = 0;
    velmor::InstallGameEngineHost();
    engine_ = std::make_unique<VelmorGraphicsEngine>();
  }

  void TearDown() override {
    if (started_) {
      engine_->Shutdown();
      engine_->ReleaseAll();
    }
    engine_.reset();
    VelmorGraphicsEngine::FramePassObserver = nullptr;
    VelmorGraphicsEngine::SetBaseFolder("");
    platform::audio::Free();
    platform::gfx::EngineLog::Close();
    CTVWindow::ResetModule();
    platform::os::ResetWindows();
    platform::gfx::ResetDevice();
    VelmorEngineCaps::Reset();
    INIFileManager::ClearAll();
    TDebugger::Shutdown();
    VelmorGame::MODE_GAME = 0;
    VelmorGame::InGameMode = 0;
  }

  // Game-mode start-up with the given settings.
  void Start(int width, int height, int windowed, int antiAliasing = 0, int filtering = 0,
             int textures32 = 1, int vsync = 1) {
    engine_->Initialize(dir_.Dir(), width, height, windowed, 32, vsync, textures32, antiAliasing,
                        filtering, nullptr, nullptr);
    started_ = true;
  }

  std::string Log() const {
    TDebugger::Flush();
    return ReadFile(dir_.File("log.txt"));
  }
  std::string Errors() const { return ReadFile(dir_.File("errors.txt")); }
  std::string CapsFile() const { return ReadFile(dir_.File("Game.ini")); }

  TempDir dir_;
  std::unique_ptr<VelmorGraphicsEngine> engine_;
  bool started_ = false;
};

}  // namespace velmor::test
