// The GUI keyboard: key tables, hold time on the step clock and key presses made on release.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "gui/input/VelmorGUIKeyboard.h"
#include "tests/support/GuiTestSupport.h"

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

// A press carries the shift state its key went down with, whatever else the step's events did to
// the shift key before the step was read.
TEST_F(GuiKeyboardTest, APressKeepsTheShiftItsKeyWentDownWith) {
  constexpr int kShift = 42;
  struct Event {
    int code;
    bool down;
  };
  struct Case {
    const char* what;
    std::vector<std::vector<Event>> steps;  // the events of each step
    // (code, shifted) of every press, in order; a shift key's own press is not shifted
    std::vector<std::pair<int, int>> presses;
  };
  const Case cases[] = {
      {"a shift pressed after a letter's release, in the same step",
       {{{kA, true}, {kA, false}, {kShift, true}, {kB, true}}, {{kB, false}, {kShift, false}}},
       {{kA, 0}, {kB, 1}, {kShift, 0}}},
      {"a shift let go before its letter's release, in the same step",
       {{{kShift, true}, {kA, true}, {kShift, false}, {kA, false}}},
       {{kShift, 0}, {kA, 1}}},
      {"a shift pressed while the letter is down",
       {{{kA, true}}, {{kShift, true}, {kA, false}, {kShift, false}}},
       {{kA, 0}, {kShift, 0}}},
  };
  StartGui(1024, 768);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::pair<int, int>> presses;
    for (const auto& step : c.steps) {
      for (const Event& e : step) e.down ? Input().KeyDown(e.code) : Input().KeyUp(e.code);
      Step();
      for (const auto& press : VelmorGUIKeyPress::Presses) {
        presses.emplace_back(press->KeyCode, press->Shifted);
      }
    }
    EXPECT_EQ(presses, c.presses);
  }
}

}  // namespace
}  // namespace velmor::test
