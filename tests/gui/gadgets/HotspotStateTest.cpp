// The hotspot's mouse logic as a table: a sequence of GUI steps (the mouse over a gadget, beside it
// or far off, button 1 pressed or released, the hotspot disabled or enabled between steps) against
// the callbacks each step raises. Gadget A (0,0)-(99,99) has every callback; gadget B
// (200,0)-(299,99), made after it on the same layer, reports only its enter, press and click.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/gui/gadgets/GadgetTestSupport.h"

namespace velmor::test {
namespace {

struct HotspotCase {
  const char* name;
  // Space-separated steps: "a" and "a2" (two points over A), "b" (over B) and "off" move the
  // mouse with the button as it is; "down" and "up" press and release where the mouse is; "disable"
  // and "enable" switch A's hotspot between steps (what they raise is reported with the step
  // after).
  const char* steps;
  // What each GUI step raised, steps separated by " | ": "clicked" with the moved-horizontally and
  // moved-vertically flags, "drag" with the move.
  const char* raised;
  int movesWithDrag = 0;  // A's MovesWithMouseDrag
  int dragAndDrop = 0;    // A's DragAndDropEnabled
  int followsMouse = 0;   // A's gadget moves with its drag (a carried item)
};

const HotspotCase kCases[] = {
    {"ClickInside", "off a a down up", " |  | enter | down begins | release finished clicked00"},
    {"DragOutAndReleaseOutsideCancels", "off a a down off up",
     " |  | enter | down begins | inprogress | finished cancel leave"},
    {"DragOutAndBackInStillClicksAndTheEnterIsSwallowed", "off a a down off a up",
     " |  | enter | down begins | inprogress | down inprogress | release finished clicked00"},
    {"MovingInsideWhileHeldDragsAndTheClickSaysWhichWay", "off a a down a2 up",
     " |  | enter | down begins | down inprogress drag10,0 | release finished clicked10"},
    {"APressOnAnotherGadgetIsAPressElsewhere", "off b down up",
     " |  | elsewhere notthis b.enter b.begins | b.clicked00"},
    {"ADisabledHotspotTakesNothingUntilEnabled", "off off disable a down up enable a a",
     " |  |  |  |  |  | enter"},
    {"AHeldPressFollowsAHotspotThatMovesWithTheDrag", "off a down b up",
     " |  | enter down begins | inprogress drag200,0 | cancel finished leave b.enter", 1},
    {"ADragDroppedOverAnotherGadgetIsADropAndAClick", "off a down b up",
     " |  | enter down begins | inprogress drag200,0 | release drop:b clicked10 b.enter", 1, 1, 1},
    {"ADragAndDropHotspotReleasedOverItselfFinishesTheDrag", "off a down a2 up",
     " |  | enter down begins | down inprogress drag10,0 | release finished clicked10", 0, 1},
    // A press under way on a hotspot taken out of play ends when the button comes up, as one
    // released away from it: enabled again under the mouse, the hotspot raises no click that no
    // press made, and the next hover elsewhere is not kept from its leave.
    {"APressHeldWhenDisabledEndsThere", "off a down disable up off enable a",
     " |  | enter down begins | leave finished cancel |  | "},
    {"APressHeldWhenDisabledLeavesTheNextHoverItsLeave", "off a down disable up b b off",
     " |  | enter down begins | leave finished cancel |  | b.enter | b.leave"},
    // Disabled under the mouse, the hotspot says its leave then, and only then: disabled again or
    // enabled again away from the mouse it says no second one; enabled under it, it enters again
    // first.
    {"ADisabledHotspotLeavesOnceForItsEnter", "off a a disable disable off enable off",
     " |  | enter | leave | "},
    {"ADisabledHotspotEnabledUnderTheMouseEntersBeforeItLeavesAgain",
     "off a a disable a enable a a off", " |  | enter | leave |  | enter | leave"},
};

class HotspotStateTest : public GadgetFixture, public testing::WithParamInterface<HotspotCase> {
 protected:
  void Watch(VelmorGUIHotspot& h) {
    auto note = [this](const std::string& what) {
      return [this, what](VelmorGUIGadget*) { raised_.push_back(what); };
    };
    h.OnMouseEnter = note("enter");
    h.OnMouseLeave = note("leave");
    h.OnMouseDown = note("down");
    h.OnMouseRelease = note("release");
    h.OnMouseClickBegins = note("begins");
    h.OnMouseClickCancelled = note("cancel");
    h.OnMouseClickInProgress = note("inprogress");
    h.OnMouseClickedElsewhere = note("elsewhere");
    h.OnMouseClickedNotThisGadget = note("notthis");
    h.OnMouseDragFinished = note("finished");
    h.OnMouseClicked = [this](VelmorGUIGadget*, int dx, int dy) {
      raised_.push_back("clicked" + std::to_string(dx) + std::to_string(dy));
    };
    h.OnMouseDrag = [this](VelmorGUIGadget* g, int dx, int dy) {
      raised_.push_back("drag" + std::to_string(dx) + "," + std::to_string(dy));
      if (GetParam().followsMouse == 1) g->SetPosition(g->X + dx, g->Y + dy, 1);
    };
    h.OnMouseDragAndDrop = [this](VelmorGUIGadget*, VelmorGUIGadget* on) {
      raised_.push_back(on == b_.get() ? "drop:b" : "drop:?");
    };
  }
  void WatchB(VelmorGUIHotspot& h) {
    h.OnMouseEnter = [this](VelmorGUIGadget*) { raised_.push_back("b.enter"); };
    h.OnMouseLeave = [this](VelmorGUIGadget*) { raised_.push_back("b.leave"); };
    h.OnMouseClickBegins = [this](VelmorGUIGadget*) { raised_.push_back("b.begins"); };
    h.OnMouseClicked = [this](VelmorGUIGadget*, int dx, int dy) {
      raised_.push_back("b.clicked" + std::to_string(dx) + std::to_string(dy));
    };
  }
  std::string TakeRaised() {
    std::string out;
    for (const auto& r : raised_) out += (out.empty() ? "" : " ") + r;
    raised_.clear();
    return out;
  }

  std::vector<std::string> raised_;
  std::shared_ptr<PlainGadget> a_, b_;
};

TEST_P(HotspotStateTest, StepsRaise) {
  const HotspotCase& c = GetParam();
  a_ = PlainGadget::Make(ui.get(), 0, 0, 100, 100, nullptr);
  b_ = PlainGadget::Make(ui.get(), 200, 0, 100, 100, nullptr);
  a_->Spot->MovesWithMouseDrag = c.movesWithDrag;
  a_->Spot->DragAndDropEnabled = c.dragAndDrop;
  Watch(*a_->Spot);
  WatchB(*b_->Spot);

  int x = 500, y = 500, button = 0;
  std::vector<std::string> steps;
  std::istringstream in(c.steps);
  for (std::string step; in >> step;) {
    if (step == "disable") {
      a_->Spot->Disable();
      continue;
    }
    if (step == "enable") {
      a_->Spot->Enable();
      continue;
    }
    if (step == "a") x = 50, y = 50;
    if (step == "a2") x = 60, y = 50;
    if (step == "b") x = 250, y = 50;
    if (step == "off") x = 500, y = 500;
    if (step == "down") button = 1;
    if (step == "up") button = 0;
    Step(x, y, button);
    steps.push_back(TakeRaised());
  }
  std::string raised;
  for (size_t i = 0; i < steps.size(); ++i) raised += (i == 0 ? "" : " | ") + steps[i];
  EXPECT_EQ(raised, c.raised);
  EXPECT_EQ(VelmorGUIHotspot::ActiveHotspot(), nullptr) << "a press outlived its release";
}

INSTANTIATE_TEST_SUITE_P(Sequences, HotspotStateTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmor::test
