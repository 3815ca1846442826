// The game's mouse snapshot per step: button changes, movement against the previous step, the
// interface flag cleared each step, the pointer held in place, and an unreadable system pointer.

#include <gtest/gtest.h>

#include "game/shell/app/VelmorGame.h"
#include "gui/input/VelmorMouseState.h"
#include "platform/os/Cursor.h"
#include "tests/game/tactics/control/PickTestSupport.h"

namespace velmor::test {
namespace {

class MouseStateTest : public PickTest {
 protected:
  void SetUp() override {
    PickTest::SetUp();
    StartPicking();
  }
  VelmorMouseState& M() { return *VelmorGame::MouseState; }
};

TEST_F(MouseStateTest, ButtonsAndMovementChangeAgainstThePreviousStep) {
  Input(100, 50, false);
  EXPECT_EQ(M().MXC, 0);  // the first snapshot has nothing to compare with
  M().ObstructedByGUI = 1;
  Input(110, 45, true);
  EXPECT_EQ(M().ObstructedByGUI, 0);
  EXPECT_EQ(M().MXC, 10);
  EXPECT_EQ(M().MYC, -5);
  EXPECT_EQ(M().MB1, 1);
  EXPECT_EQ(M().MB1C, 1);
  EXPECT_EQ(M().previous_MB1, 0);
  EXPECT_EQ(M().previous_MX, 100);
  Input(110, 45, true);
  EXPECT_EQ(M().MB1C, 0);
  Input(110, 45, false);
  EXPECT_EQ(M().MB1C, -1);
  EXPECT_EQ(M().previous_MB1, 1);
  int x = 0, y = 0, b1 = 9, b2 = 9, b3 = 9, b4 = 9, roll = 9;
  M().GetState(x, y, b1, b2, b3, b4, roll);
  EXPECT_EQ(x, 110);
  EXPECT_EQ(y, 45);
  EXPECT_EQ(b1 + b2 + b3 + b4 + roll, 0);
}

TEST_F(MouseStateTest, AHeldPointerReportsItsPullAndIsPutBack) {
  Input(100, 100, false);
  EXPECT_EQ(M().GlobalMX, 100 + originX_);
  M().HoldMousePosition();
  Input(100, 100, false);  // the hold starts here
  EXPECT_EQ(M().HeldLastFrame, 1);
  EXPECT_EQ(M().HoldGlobalX, 100 + originX_);
  EXPECT_EQ(M().HoldX, 100);
  EXPECT_EQ(M().MXC, 0);
  M().HoldMousePosition();
  Input(107, 96, false);
  EXPECT_EQ(M().MXC, 7);
  EXPECT_EQ(M().MYC, -4);
  // The pointer is put back where the hold started.
  int gx = 0, gy = 0;
  ASSERT_TRUE(platform::os::Cursor::GetPosition(gx, gy));
  EXPECT_EQ(gx, 100 + originX_);
  EXPECT_EQ(gy, 100 + originY_);
  // Not held again: an ordinary step, measured against the previous snapshot.
  Input(120, 96, false);
  EXPECT_EQ(M().HeldLastFrame, 0);
  EXPECT_EQ(M().MXC, 13);
}

TEST_F(MouseStateTest, AnUnreadableSystemPointerReadsMinusOne) {
  platform::os::Cursor::SetReadable(false);
  Input(10, 10, false);
  EXPECT_EQ(M().GlobalMX, -1);
  EXPECT_EQ(M().GlobalMY, -1);
  platform::os::Cursor::SetReadable(true);
  Input(10, 10, false);
  EXPECT_EQ(M().GlobalMX, 10 + originX_);
  EXPECT_EQ(M().GlobalMY, 10 + originY_);
}

}  // namespace
}  // namespace velmor::test
