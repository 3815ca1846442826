/*
 * Drives the shared input state through direct calls and Windows-style messages, then checks what
 * its readers return. Key events wait in a queue that reading empties, and button changes wait in
 * another that gives up one per read. Mouse position and wheel are running values, read either as
 * totals or as the change since the last relative read.
 */
#include <gtest/gtest.h>

#include <array>
#include <fstream>

#include "platform/gfx/core/Input.h"
#include "platform/os/MessageQueue.h"
#include "tests/support/FreshState.h"

namespace gfx = platform::gfx;

namespace {

using InputStateTest = velmor::test::FreshPlatformTest;

TEST_F(InputStateTest, KeyBufferKeepsOrderAndReadsAtMost1024) {
  // There is one shared instance, so the exact counts below need each test to start with an empty
  // queue and no key held.
  auto& in = gfx::InputState::Instance();
  in.KeyDown(30);  // A
  in.KeyDown(48);  // B
  in.KeyUp(30);
  EXPECT_TRUE(in.IsKeyDown(48));
  EXPECT_FALSE(in.IsKeyDown(30));
  auto events = in.ReadKeyBuffer();
  ASSERT_EQ(events.size(), 3u);
  // The fields are pressed, released and scan code, so a press is {1, 0, key} and a release {0, 1,
  // key}.
  EXPECT_EQ(events[0], (gfx::KeyEvent{1, 0, 30}));
  EXPECT_EQ(events[1], (gfx::KeyEvent{1, 0, 48}));
  EXPECT_EQ(events[2], (gfx::KeyEvent{0, 1, 30}));
  EXPECT_TRUE(in.ReadKeyBuffer().empty());

  // Keys run from 1 to 200 and repeat without a release; direct KeyDown calls queue every one,
  // even for a key already down.
  for (int i = 0; i < 1500; ++i) in.KeyDown(i % 200 + 1);
  auto first = in.ReadKeyBuffer();
  ASSERT_EQ(first.size(), 1024u);
  auto rest = in.ReadKeyBuffer();
  ASSERT_EQ(rest.size(), 476u);
  // The first read took events 0 to 1023, so the next is event 1024, whose key is 24 + 1 = 25.
  EXPECT_EQ(rest.front().key, 1024 % 200 + 1);  // nothing lost between reads
}

TEST_F(InputStateTest, MouseAndAscii) {
  auto& in = gfx::InputState::Instance();
  in.MouseMoveTo(100, 50);
  in.MouseButton(0, true);
  in.MouseWheel(120);
  gfx::MouseState rel = in.Relative();
  EXPECT_EQ(rel.x, 100);
  EXPECT_EQ(rel.wheel, 120);
  in.MouseMoveTo(90, 55);
  // Relative measures from the previous Relative call: 90 - 100 = -10 and 55 - 50 = 5. The wheel
  // has not turned since, so it gives 0 while the absolute total stays 120.
  rel = in.Relative();
  EXPECT_EQ(rel.x, -10);
  EXPECT_EQ(rel.y, 5);
  EXPECT_EQ(rel.wheel, 0);
  EXPECT_EQ(in.Absolute().wheel, 120);
  EXPECT_TRUE(in.IsMouseButtonDown(0));
  EXPECT_EQ(in.AsciiFromKey(30), 'a');
  // Key 42 is left Shift, and it stays held for the lookups that follow.
  in.KeyDown(42);
  EXPECT_EQ(in.AsciiFromKey(30), 'A');
  EXPECT_EQ(in.AsciiFromKey(2), '!');
  EXPECT_EQ(in.AsciiFromKey(200), 0);
}

TEST_F(InputStateTest, WindowMessagesFeedKeysAndMouse) {
  auto& in = gfx::InputState::Instance();
  auto msg = [](unsigned message, std::intptr_t wParam, std::intptr_t lParam) {
    platform::os::Message m;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    return m;
  };
  // Bits 16 to 23 of lParam hold the scan code: 0x1E is 30.
  EXPECT_TRUE(in.FeedWindowMessage(msg(0x0100, 0x41, 0x001E0001)));  // A down
  // Bit 30 marks a key that was already down, so the message is accepted but queues no event.
  EXPECT_TRUE(in.FeedWindowMessage(msg(0x0100, 0x41, 0x401E0001)));  // auto-repeat
  // Bit 24 marks an extended key, which adds 128 to the scan code: 0x48 is 72, giving 200.
  EXPECT_TRUE(in.FeedWindowMessage(msg(0x0100, 0x26, 0x01480001)));  // extended: up arrow
  EXPECT_TRUE(in.FeedWindowMessage(msg(0x0101, 0x41, std::intptr_t(0xC01E0001))));  // A up
  // The low word is x and the high word is y.
  EXPECT_TRUE(in.FeedWindowMessage(msg(0x0200, 0, (55 << 16) | 120)));
  EXPECT_TRUE(in.FeedWindowMessage(msg(0x0204, 0, 0)));
  // The wheel step is the signed high word of wParam, so -120 must survive the unsigned shift.
  EXPECT_TRUE(in.FeedWindowMessage(msg(0x020A, std::intptr_t(uint32_t(-120) << 16), 0)));
  EXPECT_FALSE(in.FeedWindowMessage(msg(0x0006, 1, 0)));
  auto events = in.ReadKeyBuffer();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0], (gfx::KeyEvent{1, 0, 30}));
  EXPECT_EQ(events[1], (gfx::KeyEvent{1, 0, 200}));
  EXPECT_EQ(events[2], (gfx::KeyEvent{0, 1, 30}));
  EXPECT_EQ(in.Absolute().x, 120);
  EXPECT_EQ(in.Absolute().y, 55);
  EXPECT_TRUE(in.IsMouseButtonDown(1));
  EXPECT_EQ(in.Absolute().wheel, -120);
}

// A press and a release between two reads (a tap shorter than a game step) are both seen, one
// per read and in order; a repeated state is no change, and with nothing queued the read gives
// the current buttons.
TEST_F(InputStateTest, ButtonChangesBetweenReadsAreTakenOnePerReadInOrder) {
  auto& in = gfx::InputState::Instance();
  in.MouseMoveTo(40, 30);
  in.MouseButton(0, true);
  in.MouseButton(0, true);
  in.MouseButton(1, true);
  in.MouseButton(0, false);
  in.MouseButton(1, false);
  // Five calls leave four changes, because the second press of button 0 alters nothing.
  EXPECT_EQ(in.PendingButtonChanges(), 4u);
  // One row more than there are changes: the last read finds the queue empty and repeats the
  // current state.
  const std::array<std::array<int, 4>, 5> expected = {
      {{1, 0, 0, 0}, {1, 1, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}};
  for (const auto& buttons : expected) {
    const gfx::MouseState m = in.TakeAbsolute();
    EXPECT_EQ(m.buttons, buttons);
    EXPECT_EQ(m.x, 40);
  }
  EXPECT_FALSE(in.IsMouseButtonDown(0));
  in.MouseButton(2, true);
  EXPECT_EQ(in.Absolute().buttons[2], 1);  // the plain read takes nothing
  EXPECT_EQ(in.TakeAbsolute().buttons[2], 1);
  EXPECT_EQ(in.TakeAbsolute().buttons[2], 1);
}

}  // namespace
