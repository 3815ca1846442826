// A key tapped within one game step, both its events read in one step: the key responses, which
// compare the step's key table with the last, see it as a release, so every tap acts once.

#include <gtest/gtest.h>

#include <string>

#include "game/tactics/VelmorKeyResponseManager.h"
#include "gui/input/VelmorGUIKeyboard.h"
#include "tests/support/GuiTestSupport.h"

namespace velmor::test {
namespace {

constexpr int kD = 32;

// Records the key's hits and holds step by step: one letter per step ('H' hit, 'h' hold, '.'
// nothing).
class GuiKeyTapTest : public GuiTest {
 protected:
  void Listen() {
    auto r = VelmorKeyResponseManager::CreateResponse(kD);
    r->SetOnHitCallback([this] { return Fire('H'); });
    r->SetOnHoldCallback([this] { return Fire('h'); });
  }
  void StepAndRespond() {
    fired_ = '.';
    Step();
    VelmorKeyResponseManager::UpdateAll();
    trace_ += fired_;
  }
  int Fire(char c) {
    fired_ = c;
    return 0;
  }
  char fired_ = '.';
  std::string trace_;
};

TEST_F(GuiKeyTapTest, ATapWithinOneStepIsAReleaseInThatStep) {
  StartGui(1024, 768);
  Listen();
  StepAndRespond();
  Input().KeyDown(kD);
  Input().KeyUp(kD);
  StepAndRespond();
  EXPECT_EQ(VelmorGUIKeyboard::KeyIsDown[kD], 0);
  EXPECT_EQ(VelmorGUIKeyboard::KeyWasDown[kD], 1);
  ASSERT_EQ(VelmorGUIKeyPress::Presses.size(), 1u);
  StepAndRespond();
  EXPECT_EQ(VelmorGUIKeyboard::KeyWasDown[kD], 0);
  // Two taps in two steps in a row: each counts.
  Input().KeyDown(kD);
  Input().KeyUp(kD);
  StepAndRespond();
  Input().KeyDown(kD);
  Input().KeyUp(kD);
  StepAndRespond();
  StepAndRespond();
  EXPECT_EQ(trace_, ".H.HH.");
}

TEST_F(GuiKeyTapTest, AHeldKeyAndAReleaseWithoutAPressAreAsBefore) {
  StartGui(1024, 768);
  Listen();
  Input().KeyDown(kD);
  StepAndRespond();
  StepAndRespond();
  Input().KeyUp(kD);
  StepAndRespond();
  StepAndRespond();
  // A key already down when the game started: its release alone is not a tap.
  Input().KeyUp(kD);
  StepAndRespond();
  EXPECT_EQ(trace_, "hhH..");
}

}  // namespace
}  // namespace velmor::test
