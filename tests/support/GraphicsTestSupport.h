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
#include "foundation/ini/INIFileManager.h"
#include "foundation/tv3d65/core/CTVWindow.h"
#include "game/shell/app/GameEngineHost.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/settings/VelmorGraphicsSettings.h"
#include "gui/system/qnGUISystem.h"
#include "platform/audio/AudioTesting.h"
#include "platform/gfx/core/Device.h"
#include "tests/support/Files.h"
#include "tests/support/Logs.h"

namespace velmor::test {

class GraphicsTest : public LoggedFolderTest {
 protected:
  void SetUp() override {
    LoggedFolderTest::SetUp();
    INIFileManager::Initialize(dir.Dir());
    platform::audio::testing::UseTestDevices({"Speakers"});
    VelmorGame::MODE_GAME = 1;
    VelmorGame::DataFolder = dir.Dir();
    velmor::InstallGameEngineHost();
    engine_ = std::make_unique<VelmorGraphicsEngine>();
  }

  void TearDown() override {
    if (started_) {
      engine_->Shutdown();
      engine_->ReleaseAll();
    }
    engine_.reset();
    LoggedFolderTest::TearDown();
  }

  // Game-mode start-up with the given settings.
  void Start(int width, int height, int windowed, int antiAliasing = 0, int filtering = 0,
             int textures32 = 1, int vsync = 1) {
    engine_->Initialize(dir.Dir(), width, height, windowed, 32, vsync, textures32, antiAliasing,
                        filtering, nullptr, nullptr);
    started_ = true;
  }

  std::string CapsFile() const { return ReadFile(dir.File("Game.ini")); }

  std::unique_ptr<VelmorGraphicsEngine> engine_;
  bool started_ = false;
};

}  // namespace velmor::test
