// Hotspots and tooltips over GUI steps: a new press goes to the topmost hotspot under the mouse,
// holes cut by anti-hotspots, the callbacks of a click, a cancelled press and a drag, circles,
// and a tooltip that shows after its delay of GUI time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/gadgets/VelmorGUIToolTip.h"
#include "tests/gui/gadgets/GadgetTestSupport.h"

namespace velmor::test {
namespace {

class HotspotTest : public GadgetFixture {
 protected:
  // Records the callbacks of a gadget's hotspot as "name:event".
  void Watch(PlainGadget& g, const std::string& name) {
    VelmorGUIHotspot& h = *g.Spot;
    h.OnMouseClickBegins = [this, name](VelmorGUIGadget*) { log.push_back(name + ":begins"); };
    h.OnMouseClicked = [this, name](VelmorGUIGadget*, int dx, int dy) {
      log.push_back(name + ":clicked" + std::to_string(dx) + std::to_string(dy));
    };
    h.OnMouseClickCancelled = [this, name](VelmorGUIGadget*) { log.push_back(name + ":cancel"); };
    h.OnMouseLeave = [this, name](VelmorGUIGadget*) { log.push_back(name + ":leave"); };
    h.OnMouseEnter = [this, name](VelmorGUIGadget*) { log.push_back(name + ":enter"); };
    h.OnMouseRelease = [this, name](VelmorGUIGadget*) { log.push_back(name + ":release"); };
  }
  std::vector<std::string> Only(const std::string& suffix) const {
    std::vector<std::string> out;
    for (const auto& e : log) {
      if (e.find(suffix) != std::string::npos) out.push_back(e);
    }
    return out;
  }
  std::vector<std::string> log;
};

TEST_F(HotspotTest, APressBeginsOnTheHighestLayerAndOnEqualLayersOnTheNewest) {
  auto window = PlainGadget::Make(ui.get(), 100, 100, 300, 200, nullptr);     // layer 2
  auto inside = PlainGadget::Make(ui.get(), 150, 150, 50, 50, window.get());  // layer 3
  auto later = PlainGadget::Make(ui.get(), 120, 120, 20, 20, nullptr);        // layer 2, made last
  Watch(*window, "window");
  Watch(*inside, "inside");
  Watch(*later, "later");

  Step(160, 160, 0);
  Step(160, 160, 1);
  EXPECT_EQ(Only(":begins"), std::vector<std::string>{"inside:begins"});
  Step(160, 160, 0);
  EXPECT_EQ(Only(":clicked"), std::vector<std::string>{"inside:clicked00"});

  log.clear();
  Step(125, 125, 1);
  EXPECT_EQ(Only(":begins"), std::vector<std::string>{"later:begins"});
  Step(125, 125, 0);

  // A disabled hotspot takes no part.
  log.clear();
  inside->Disable(0);
  Step(160, 160, 1);
  EXPECT_EQ(Only(":begins"), std::vector<std::string>{"window:begins"});
}

TEST_F(HotspotTest, APressInsideAHoleDoesNotBeginOnTheOuterHotspot) {
  auto outer = PlainGadget::Make(ui.get(), 0, 0, 200, 20, nullptr);
  auto hole = VelmorGUIRectangularHotspot::Create(nullptr, 150, 0, 190, 19, &outer->X, &outer->Y);
  outer->Spot->AddAntiHotSpot(hole);
  Watch(*outer, "outer");
  Step(160, 5, 0);
  Step(160, 5, 1);
  EXPECT_TRUE(Only(":begins").empty());
  Step(160, 5, 0);
  Step(20, 5, 1);
  EXPECT_EQ(Only(":begins"), std::vector<std::string>{"outer:begins"});
}

TEST_F(HotspotTest, APressDraggedOutAndReleasedIsCancelledNotClicked) {
  auto g = PlainGadget::Make(ui.get(), 0, 0, 100, 100, nullptr);
  Watch(*g, "g");
  Drag(50, 50, 300, 300);
  EXPECT_TRUE(Only(":clicked").empty());
  EXPECT_EQ(Only(":cancel"), std::vector<std::string>{"g:cancel"});
  EXPECT_FALSE(Only(":leave").empty());
  EXPECT_EQ(VelmorGUIHotspot::ActiveHotspot(), nullptr);
}

TEST_F(HotspotTest, AClickAfterAMoveReportsWhichWayTheMouseMoved) {
  auto g = PlainGadget::Make(ui.get(), 0, 0, 100, 100, nullptr);
  Watch(*g, "g");
  int dragX = 0, dragY = 0;
  g->Spot->OnMouseDrag = [&](VelmorGUIGadget*, int dx, int dy) {
    dragX += dx;
    dragY += dy;
  };
  Drag(50, 50, 60, 50);
  EXPECT_EQ(Only(":clicked"), std::vector<std::string>{"g:clicked10"});
  EXPECT_EQ(dragX, 10);
  EXPECT_EQ(dragY, 0);
  // Release comes before clicked, begins before both.
  EXPECT_EQ(Only(":release").size(), 1u);
}

TEST_F(HotspotTest, ACirclesEdgeIsOutside) {
  int origin = 0;
  auto circle = VelmorGUICircularHotSpot::create(nullptr, 0, 0, 10, &origin, &origin);
  EXPECT_EQ(circle->SimpleMouseIsInside(20, 10), 0);  // (10, 0) from the centre
  EXPECT_EQ(circle->SimpleMouseIsInside(19, 10), 1);
  EXPECT_EQ(circle->SimpleMouseIsInside(10, 10), 1);
  EXPECT_EQ(circle->SimpleMouseIsInside(2, 2), 0);
}

TEST_F(HotspotTest, TheEnterCallbackFollowsOneStepAfterTheMouseCameIn) {
  auto g = PlainGadget::Make(ui.get(), 0, 0, 100, 100, nullptr);
  Watch(*g, "g");
  Step(200, 200, 0);
  Step(50, 50, 0);
  EXPECT_TRUE(Only(":enter").empty());
  Step(50, 50, 0);
  EXPECT_EQ(Only(":enter").size(), 1u);
}

TEST_F(HotspotTest, ATooltipShowsAfterTwoSecondsOfRestAndGoesAtOnce) {
  auto g = PlainGadget::Make(ui.get(), 100, 100, 100, 40, nullptr);
  g->Spot->AddToolTip("Hello");
  auto tip = g->Spot->ToolTip;
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->Y, 100 + 39 + 8);  // 8 below the hotspot

  for (int i = 0; i < 8; ++i) Step(150, 120, 0, 0.25f);  // exactly 2 seconds
  EXPECT_EQ(tip->Showing, 0);
  Step(150, 120, 0, 0.25f);
  EXPECT_EQ(tip->Showing, 1);
  EXPECT_EQ(tip->ToolTipAlpha, 0);
  Step(150, 120, 0, 0.25f);
  EXPECT_EQ(tip->ToolTipAlpha, 255);

  Step(150, 120, 1);  // a press hides it
  EXPECT_EQ(tip->Showing, 0);
  Step(150, 120, 0);
  for (int i = 0; i < 70; ++i) Step(150, 120, 0, 0.0f);  // the game paused
  EXPECT_EQ(tip->Showing, 0);
  for (int i = 0; i < 70; ++i) Step(150, 120, 0);
  EXPECT_EQ(tip->Showing, 1);
  Step(500, 500, 0);
  EXPECT_EQ(tip->Showing, 0);
  EXPECT_EQ(tip->ToolTipAlpha, 0);
}

// An interface covered by another screen is out of the mouse's reach: its tooltip goes, the
// mouse has left it and a press reaches nothing; uncovered, it takes them again. A tooltip also
// goes with its hotspot when the interface is disabled.
TEST_F(HotspotTest, ACoveredInterfaceTakesNoHoverTooltipOrPressAndADisabledOneKeepsNoTooltip) {
  auto g = PlainGadget::Make(ui.get(), 100, 100, 100, 40, nullptr);
  Watch(*g, "g");
  g->Spot->AddToolTip("Hello");
  auto tip = g->Spot->ToolTip;
  ASSERT_NE(tip, nullptr);
  for (int i = 0; i < 10; ++i) Step(150, 120, 0, 0.25f);
  ASSERT_EQ(tip->Showing, 1);

  ui->Covered = 1;
  Step(150, 120, 0);
  EXPECT_EQ(tip->Showing, 0);
  EXPECT_EQ(Only(":leave").size(), 1u);
  Drag(150, 120, 150, 120);
  EXPECT_TRUE(Only(":clicked").empty());
  for (int i = 0; i < 10; ++i) Step(150, 120, 0, 0.25f);
  EXPECT_EQ(tip->Showing, 0);

  ui->Covered = 0;
  Drag(150, 120, 150, 120);
  EXPECT_EQ(Only(":clicked").size(), 1u);

  for (int i = 0; i < 10; ++i) Step(150, 120, 0, 0.25f);
  ASSERT_EQ(tip->Showing, 1);
  ui->Disable(1);
  EXPECT_EQ(tip->Showing, 0);
  Step(150, 120, 0);
  EXPECT_EQ(tip->Showing, 0);
}

TEST_F(HotspotTest, CallbacksOfADestroyedGadgetAreNeverRaised) {
  auto g = PlainGadget::Make(ui.get(), 0, 0, 100, 100, nullptr);
  int clicks = 0;
  g->Spot->OnMouseClicked = [&](VelmorGUIGadget* owner, int, int) {
    ++clicks;
    owner->Destroy();  // as a script may
  };
  Drag(10, 10, 10, 10);
  EXPECT_EQ(clicks, 1);
  Drag(10, 10, 10, 10);
  EXPECT_EQ(clicks, 1);
}

TEST_F(HotspotTest, AHiddenInterfaceStillTakesPressesUntilItIsDisabled) {
  auto g = PlainGadget::Make(ui.get(), 0, 0, 100, 100, nullptr);
  Watch(*g, "g");
  ui->Hide(1);
  Drag(10, 10, 10, 10);
  EXPECT_EQ(Only(":clicked").size(), 1u);
  ui->Disable(1);
  Drag(10, 10, 10, 10);
  EXPECT_EQ(Only(":clicked").size(), 1u);
  ui->Enable(1);
  Drag(10, 10, 10, 10);
  EXPECT_EQ(Only(":clicked").size(), 2u);
}

TEST_F(HotspotTest, ADraggedGadgetDroppedOnAnotherReportsTheTargetElseTheDragJustEnds) {
  auto item = PlainGadget::Make(ui.get(), 0, 0, 50, 50, nullptr);
  auto slot = PlainGadget::Make(ui.get(), 300, 300, 100, 100, nullptr);
  slot->Spot->SetLayer(5);
  VelmorGUIHotspot& drag = *item->Spot;
  drag.DragAndDropEnabled = 1;
  drag.MovesWithMouseDrag = 1;  // the item follows the mouse, as a carried item does
  drag.OnMouseDrag = [](VelmorGUIGadget* g, int dx, int dy) {
    g->SetPosition(g->X + dx, g->Y + dy, 1);
  };
  VelmorGUIGadget* target = nullptr;
  int finished = 0;
  drag.OnMouseDragAndDrop = [&](VelmorGUIGadget*, VelmorGUIGadget* on) { target = on; };
  drag.OnMouseDragFinished = [&](VelmorGUIGadget*) { ++finished; };
  Drag(10, 10, 320, 320);
  EXPECT_EQ(target, slot.get());
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(item->X, 310);

  target = nullptr;
  slot->Hide();              // the slot over which the item lies takes no presses now
  Drag(320, 320, 700, 100);  // nothing under the drop but the item itself
  EXPECT_EQ(target, nullptr);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(item->X, 690);
}

}  // namespace
}  // namespace velmor::test
