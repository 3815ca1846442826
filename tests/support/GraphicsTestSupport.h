#pragma once
// A graphics engine started against the 3D stand-in with a configured device, in a temporary data
// folder with its own INI store and debug log, under the game's engine host; torn down again in
// order after each test. The engine's own tests use EngineTestSupport.h, which this builds on.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/shell/app/GameEngineHost.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/settings/VelmorGraphicsSettings.h"
#include "gui/system/qnGUISystem.h"
#include "tests/support/EngineTestSupport.h"

namespace velmor::test {

// The engine started as above, through the game's engine host: the game mode and the game's
// graphics settings decide what the engine's switches answer.
class GraphicsTest : public EngineGraphicsTest {
 protected:
  void InstallHost() override {
    VelmorGame::MODE_GAME = 1;
    VelmorGame::DataFolder = dir.Dir();
    velmor::InstallGameEngineHost();
  }
};

}  // namespace velmor::test
