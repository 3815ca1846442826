// The game installs the physics-event handler with the graphics engine; the handler drains the
// step's collision events.

#include <gtest/gtest.h>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "game/tactics/control/VelmorPhysicsEventManager.h"
#include "tests/support/GameTestSupport.h"

namespace velmor::test {
namespace {

TEST_F(GameTest, TheGameHandsThePhysicsEventsToItsHandler) {
  EXPECT_EQ(VelmorPhysicsEventManager::Update(), 0);  // no engine yet: nothing to drain
  Start();
  VelmorGraphicsEngine& engine = *VelmorGame::GraphicsEngine;
  ASSERT_TRUE(engine.HandlePhysicsEventsCallback);
  EXPECT_EQ(engine.HandlePhysicsEventsCallback(), 0);
  EXPECT_EQ(engine.HandlePhysicsEvents(), 0);
}

}  // namespace
}  // namespace velmor::test
