// The GUI keyboard: key tables, hold time on the step clock and key presses made on release.

#include <gtest/gtest.h>

#include <vector>

#include "gui/input/VelmorGUIKeyboard.h"
#include "tests/gui/GuiTestSupport.h"

namespace velmor::test {
namespace {

constexpr int kA = 30;
constexpr int kB = 48;

std::vector<int> PressedCodes() {
  std::vector<int> codes;
  for (const auto& press : VelmorGUIKeyPress::Presses) codes.push_back(press->KeyCode);
  return codes;
}

using GuiKeyboardTest = GuiTest;

TEST_F(GuiKeyboardTest, ATapMakesOnePressInTheStepOfItsRelease) {
  StartGui(1024, 768);
  Input().KeyDown(kA);
  Step();
  EXPECT_EQ(VelmorGUIKeyboard::KeyIsDown[kA], 1);
  EXPECT_EQ(VelmorGUIKeyboard::KeyWasDown[kA], 0);
  EXPECT_TRUE(PressedCodes().empty());
  Step();
  EXPECT_EQ(VelmorGUIKeyboard::KeyWasDown[kA], 1);
  Input().KeyUp(kA);
  Step();
  EXPECT_EQ(PressedCodes(), std::vector<int>{kA});
  EXPECT_EQ(VelmorGUIKeyboard::KeyIsDown[kA], 0);
  Step();
  EXPECT_TRUE(PressedCodes().empty());  // the presses last one step
}

TEST_F(GuiKeyboardTest, HoldTimeCountsOnTheStepClockAndAHeldKeyGivesOnePressOnRelease) {
  StartGui(1024, 768);
  Input().KeyDown(kA);
  Step();  // the key goes down at the end of this step
  int pressesWhileHeld = 0;
  for (int i = 0; i < 30 * 5; ++i) {  // five seconds of steps
    Step();
    pressesWhileHeld += static_cast<int>(VelmorGUIKeyPress::Presses.size());
  }
  EXPECT_EQ(pressesWhileHeld, 0);
  EXPECT_NEAR(VelmorGUIKeyboard::KeyHoldTime[kA], 5.0f, 1e-3f);
  Input().KeyUp(kA);
  Step();
  EXPECT_EQ(PressedCodes(), std::vector<int>{kA});
  EXPECT_EQ(VelmorGUIKeyboard::KeyHoldTime[kA], 0.0f);
}

TEST_F(GuiKeyboardTest, AKeyHeldBeyondTheRepeatDelayRepeatsOnce) {
  StartGui(1024, 768);
  VelmorGUIKeyboard::KeyIsDown[kB] = 1;
  VelmorGUIKeyboard::KeyHoldTime[kB] = VelmorGUIKeyboard::KeyRepeatDelay;
  Step();
  EXPECT_EQ(PressedCodes(), std::vector<int>{kB});
  EXPECT_LT(VelmorGUIKeyboard::KeyHoldTime[kB], 1.0f);  // counted afresh
}

TEST_F(GuiKeyboardTest, KeysChangedWithinOneStepAreTakenInOrder) {
  StartGui(1024, 768);
  Input().KeyDown(kA);
  Input().KeyUp(kA);
  Input().KeyDown(kB);
  Step();
  EXPECT_EQ(PressedCodes(), std::vector<int>{kA});
  EXPECT_EQ(VelmorGUIKeyboard::KeyIsDown[kA], 0);
  EXPECT_EQ(VelmorGUIKeyboard::KeyIsDown[kB], 1);
  // The key responses and the engine's key queries read the same tables.
  EXPECT_EQ(engine_->KeyDown(kB), 1);
  EXPECT_EQ(&VelmorGUIKeyboard::KeyState, &VelmorGUIKeyboard::KeyIsDown);
}

}  // namespace
}  // namespace velmor::test
