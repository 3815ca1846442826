#pragma once
// An entity-layer engine (EntityTest) that the game also reaches as its own graphics engine, as
// level objects do when they make their scene presence.

#include <memory>

#include "game/shell/app/VelmorGame.h"
#include "tests/support/EntityTestSupport.h"

namespace velmor::test {

class GameEngineTest : public EntityTest {
 protected:
  void SetUp() override {
    EntityTest::SetUp();
    // The game's engine reference, lent without ownership.
    VelmorGame::GraphicsEngine = std::shared_ptr<VelmorGraphicsEngine>(engine.get(), [](auto*) {});
  }
  void TearDown() override {
    VelmorGame::CurrentLevel.reset();
    VelmorGame::GraphicsEngine.reset();
    EntityTest::TearDown();
  }
};

}  // namespace velmor::test
