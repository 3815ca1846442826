/*
 * Feeds key and mouse events straight into the gfx::InputState singleton and reads them back
 * through CTVInputEngine. Key events wait in a queue that each GetKeyBuffer call drains in order,
 * while the key, button and position queries answer from the current state.
 */
#include <gtest/gtest.h>

#include "foundation/tv3d65/core/CTVInputEngine.h"
#include "platform/gfx/core/Input.h"
#include "tests/support/FreshState.h"

namespace gfx = platform::gfx;

namespace {

using CTVInputEngineTest = velmor::test::FreshStateTest;

TEST_F(CTVInputEngineTest, KeyBufferOrderEmptyReadAndCap) {
  auto input = CTVInputEngine::create();
  ASSERT_EQ(input->Initialize(1, 1), 1);
  // The stale elements and the count of -1 show that an empty read resets both outputs.
  std::vector<cTV_KEYDATA> keys(3);
  int count = -1;
  input->GetKeyBuffer(keys, count);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(keys.empty());

  gfx::InputState::Instance().KeyDown(30);
  gfx::InputState::Instance().KeyDown(31);
  gfx::InputState::Instance().KeyUp(30);
  input->GetKeyBuffer(keys, count);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(keys[0].Key, 30);
  EXPECT_EQ(keys[0].Pressed, 1);
  EXPECT_EQ(keys[1].Key, 31);
  EXPECT_EQ(keys[2].Key, 30);
  EXPECT_EQ(keys[2].Released, 1);
  EXPECT_EQ(keys[2].Pressed, 0);
  EXPECT_EQ(input->IsKeyPressed(31), 1);
  EXPECT_EQ(input->IsKeyPressed(30), 0);

  // Repeated presses without a release are all queued. One read hands out at most 1024 events and
  // keeps the rest, so the next read gets 1100 - 1024 = 76.
  for (int i = 0; i < 1100; ++i) gfx::InputState::Instance().KeyDown(2);
  input->GetKeyBuffer(keys, count);
  EXPECT_EQ(count, 1024);
  EXPECT_EQ(keys.size(), 1024u);
  input->GetKeyBuffer(keys, count);
  EXPECT_EQ(count, 76);
}

TEST_F(CTVInputEngineTest, MouseStateAndPosition) {
  auto input = CTVInputEngine::create();
  gfx::InputState::Instance().MouseMoveTo(300, 200);
  // Button indices count from 0, so index 1 comes back in b2.
  gfx::InputState::Instance().MouseButton(1, true);
  gfx::InputState::Instance().MouseWheel(-120);
  int x, y, b1, b2, b3, b4, roll;
  input->GetAbsMouseState(x, y, b1, b2, b3, b4, roll);
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 200);
  EXPECT_EQ(b1, 0);
  EXPECT_EQ(b2, 1);
  EXPECT_EQ(roll, -120);
  input->SetMousePosition(10, 20);
  input->GetMousePosition(x, y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  EXPECT_EQ(input->IsMouseButtonPressed(1), 1);
  std::array<std::uint8_t, 256> states{};
  gfx::InputState::Instance().KeyDown(57);
  input->GetKeyPressedArray(states);
  EXPECT_EQ(states[57], 1);
  EXPECT_EQ(input->GetASCIIFromKey(57), ' ');
}

}  // namespace
