/*
 * Checks the cursor kept as static state: its position, whether it can be read, the move hook and
 * the client origin of each window.
 */
#include "platform/os/Cursor.h"

#include <gtest/gtest.h>

#include "tests/support/FreshState.h"

using platform::os::Cursor;

class CursorTest : public velmor::test::FreshPlatformTest {};

TEST_F(CursorTest, PositionSetIsPositionRead) {
  int x = -5, y = -5;
  // Starting from -5 shows that the call wrote both outputs, since 0 is also what an untouched
  // zero would show.
  ASSERT_TRUE(Cursor::GetPosition(x, y));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  Cursor::SetPosition(640, 480);
  ASSERT_TRUE(Cursor::GetPosition(x, y));
  EXPECT_EQ(x, 640);
  EXPECT_EQ(y, 480);
}

TEST_F(CursorTest, UnreadableCursorReportsFailure) {
  Cursor::SetReadable(false);
  int x = 7, y = 7;
  EXPECT_FALSE(Cursor::GetPosition(x, y));
}

TEST_F(CursorTest, MoveHookSeesEveryMove) {
  int seenX = 0, seenY = 0, calls = 0;
  Cursor::SetMoveHook([&](int x, int y) {
    seenX = x;
    seenY = y;
    ++calls;
  });
  Cursor::SetPosition(3, 4);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seenX, 3);
  EXPECT_EQ(seenY, 4);
}

TEST_F(CursorTest, ClientCoordinatesNeedAKnownWindow) {
  Cursor::SetClientOrigin(42, 100, 50);
  int x = 130, y = 70;
  // The window's origin is subtracted in place: 130 - 100 = 30 and 70 - 50 = 20.
  ASSERT_TRUE(Cursor::ScreenToClient(42, x, y));
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 20);
  Cursor::ForgetWindow(42);
  x = 130;
  EXPECT_FALSE(Cursor::ScreenToClient(42, x, y));
  EXPECT_FALSE(Cursor::ScreenToClient(7, x, y));
}
