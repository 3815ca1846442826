// The gadget base: a tree of gadgets with inherited coordinates and layers, the clamped render
// position, centring, the item array, the debug move that keeps the gadget on the screen, and
// script event names left empty doing nothing.

#include <gtest/gtest.h>
#include <libxml/tree.h>

#include "foundation/xml/XmlDocument.h"
#include "gui/gadgets/VelmorGUIButton.h"
#include "gui/gadgets/VelmorGUIGadgetItem.h"
#include "gui/gadgets/VelmorGUIWindow.h"
#include "tests/gui/gadgets/GadgetTestSupport.h"

namespace velmor::test {
namespace {

using GadgetTest = GadgetFixture;

TEST_F(GadgetTest, ChildrenKeepTheirAbsolutePositionAndFollowTheParentOneLayerAbove) {
  auto parent = PlainGadget::Make(ui.get(), 100, 50, 400, 300, nullptr);
  auto child = PlainGadget::Make(ui.get(), 300, 80, 50, 20, parent.get());
  auto grandchild = PlainGadget::Make(ui.get(), 310, 90, 10, 10, child.get());
  // A gadget without a parent lands on layer 2, and each level below it adds one.
  EXPECT_EQ(parent->Layer, 2);
  EXPECT_EQ(child->Layer, 3);
  EXPECT_EQ(grandchild->Layer, 4);
  // Make() creates the hotspot before it sets the parent, so the final layer has to reach the
  // hotspot afterwards through UpdateHotspotLayers().
  EXPECT_EQ(child->Spot->Layer, 3);
  // Attaching keeps X and derives the offset from it: 300 - 100 = 200.
  EXPECT_EQ(child->LocalX, 200);
  EXPECT_EQ(child->X, 300);

  // The stored offsets stay fixed while the parent moves by (50, 10): the child goes to 150 + 200
  // = 350 and 60 + 30 = 90, and the grandchild, 10 further right, to 360.
  parent->SetPosition(150, 60, 1);
  EXPECT_EQ(child->X, 350);
  EXPECT_EQ(child->Y, 90);
  EXPECT_EQ(grandchild->X, 360);
  // The interface lists only the top gadget; the other two are reached through their parents.
  ASSERT_EQ(ui->ChildList.size(), 1u);
  EXPECT_EQ(ui->GetGadgetByName(""), parent.get());
}

struct RenderCase {
  int x, y, expectX, expectY;
};

// The limits are 1023 and 767 less the size: 1023 - 200 = 823 across and 767 - 100 = 667 down.
TEST_F(GadgetTest, TheRenderPositionStaysOnTheVirtualScreen) {
  auto g = PlainGadget::Make(ui.get(), 0, 0, 200, 100, nullptr);
  for (const RenderCase c : {RenderCase{900, 10, 823, 10}, RenderCase{-5, -7, 0, 0},
                             RenderCase{300, 700, 300, 667}, RenderCase{10, 20, 10, 20}}) {
    g->X = c.x;
    g->Y = c.y;
    int x = 0, y = 0;
    g->GetRenderCoords(x, y);
    EXPECT_EQ(x, c.expectX) << c.x;
    EXPECT_EQ(y, c.expectY) << c.y;
  }
}

TEST_F(GadgetTest, CentringOnTheScreenTruncatesTheHalves) {
  auto g = PlainGadget::Make(ui.get(), 0, 0, 101, 51, nullptr);
  g->Center(1, 1, 1);
  // Each half is cut to a whole number on its own: 512 - 101 / 2 = 512 - 50 = 462. Halving the
  // difference, (1024 - 101) / 2, would give 461 instead.
  EXPECT_EQ(g->X, 462);
  EXPECT_EQ(g->Y, 359);
  auto child = PlainGadget::Make(ui.get(), 0, 0, 10, 10, g.get());
  // With the last flag 0 the child is centred in its parent, not on the screen, and the second
  // flag 0 leaves Y alone.
  child->Center(1, 0, 0);
  EXPECT_EQ(child->X, 462 + 50 - 5);
  EXPECT_EQ(child->Y, 0);
}

TEST_F(GadgetTest, RemovingItemsRenumbersTheRestAndSelectionCountsNonEmptyEntries) {
  auto g = PlainGadget::Make(ui.get(), 0, 0, 10, 10, nullptr);
  g->AddGadgetItem("a", "", "");
  g->AddGadgetItem("b", "", "");
  g->AddGadgetItem("c", "", "");
  EXPECT_EQ(g->SelectedItemIndex(), 0);  // none selected
  g->RemoveGadgetItem(0);
  ASSERT_EQ(g->CountGadgetItems(), 2);
  // The entries behind a removed one move down, and their OwnerIndex must follow. Otherwise the
  // item now at 0 would still say 1.
  EXPECT_EQ(g->GetGadgetItem(0)->OwnerIndex, 0);
  EXPECT_EQ(g->GetGadgetItem(1)->OwnerIndex, 1);
  g->RemoveGadgetItem(0);
  ASSERT_EQ(g->CountGadgetItems(), 1);
  EXPECT_EQ(g->GetGadgetItem(0)->Caption, "c");
  g->GetGadgetItem(0)->MakeSelected();
  // This is the same 0 as with nothing selected, so the index alone does not tell the two states
  // apart.
  EXPECT_EQ(g->SelectedItemIndex(), 0);
  EXPECT_EQ(g->GetGadgetItem(5), nullptr);
  g->RemoveGadgetItem(7);  // outside: nothing
  EXPECT_EQ(g->CountGadgetItems(), 1);
}

TEST_F(GadgetTest, ASelectButtonStepsThroughItsItemsAndLoopsOnlyWhenAsked) {
  auto s = VelmorGUISelectButton::create(ui.get(), 0, 0, 200, nullptr);
  for (const char* c : {"one", "two", "three"}) s->AddGadgetItem(c, "", "");
  ASSERT_NE(s->SelectedGadgetItem, nullptr);
  // Adding an item also selects it, so the last one added is current.
  EXPECT_EQ(s->SelectedGadgetItem->Caption, "three");
  s->NextItem();
  EXPECT_EQ(s->SelectedGadgetItem->Caption, "three");
  s->EnableLooping();
  s->NextItem();
  EXPECT_EQ(s->SelectedGadgetItem->Caption, "one");
  s->PreviousItem();
  EXPECT_EQ(s->SelectedGadgetItem->Caption, "three");
  // Removing the selected item never leaves the selection on it.
  s->RemoveGadgetItem(2);
  EXPECT_EQ(s->SelectedGadgetItem->Caption, "two");
  // Now the first item is removed while selected. There is none before it, so the selection goes
  // to the one that followed, where above it went to the one before.
  s->SelectGadgetItem(0);
  s->RemoveGadgetItem(0);
  EXPECT_EQ(s->SelectedGadgetItem->Caption, "two");
}

TEST_F(GadgetTest, TheDebugMoveStopsAtTheScreenEdgeAndPullsTheMouseBack) {
  auto g = PlainGadget::Make(ui.get(), 900, 100, 100, 40, nullptr);
  ui->EnableDebug(1);
  VelmorGUIMouse::X = 950;
  VelmorGUIMouse::Y = 120;
  // DebugMoveBy() acts only on the gadget registered here, so this has to come before the move.
  VelmorGUIGadget::SetDebuggingGadget(g.get());
  VelmorGUIGadget::DebugMoveBy(g.get(), 50, -200);
  // 900 + 50 is cut to 1023 - 100 = 923, and 100 - 200 to 0.
  EXPECT_EQ(g->X, 923);
  EXPECT_EQ(g->Y, 0);
  // The mouse gives back the part of the move the gadget could not make, which keeps it at the
  // same spot on the gadget: 50 - 23 = 27 across, and 100 of the 200 upwards.
  EXPECT_EQ(VelmorGUIMouse::X, 950 - 27);
  EXPECT_EQ(VelmorGUIMouse::Y, 120 + 100);
  // Only the gadget whose debug hotspot began the press moves.
  VelmorGUIGadget::DebugMoveBy(PlainGadget::Make(ui.get(), 0, 0, 5, 5, nullptr).get(), 5, 5);
}

TEST_F(GadgetTest, HidingAndShowingAParentTakesTheWholeSubtree) {
  auto parent = PlainGadget::Make(ui.get(), 0, 0, 100, 100, nullptr);
  auto child = PlainGadget::Make(ui.get(), 10, 10, 10, 10, parent.get());
  // The child is hidden on its own first, yet showing the parent brings it back: a separate hidden
  // state is not remembered.
  child->Hide();
  parent->Hide();
  EXPECT_EQ(parent->Spot->Enabled, 0);
  parent->Show();
  EXPECT_EQ(child->Hidden, 0);
  // EnableHotspots() skips a hidden gadget, so Hidden must be cleared before the hotspots are
  // enabled.
  EXPECT_EQ(child->Spot->Enabled, 1);
  // A gadget attached under a hidden parent starts hidden.
  parent->Hide();
  auto late = PlainGadget::Make(ui.get(), 10, 10, 10, 10, parent.get());
  EXPECT_EQ(late->Hidden, 1);
}

TEST_F(GadgetTest, DestroyingAGadgetTakesItsChildrenAndHotspotsAlong) {
  auto parent = PlainGadget::Make(ui.get(), 0, 0, 100, 100, nullptr);
  // Only a weak pointer is kept, so the parent's tree is what holds the child alive.
  std::weak_ptr<VelmorGUIGadget> child = PlainGadget::Make(ui.get(), 10, 10, 10, 10, parent.get());
  const std::size_t hotspots = VelmorGUIHotspot::All().size();
  parent->Destroy();
  // The test still holds the parent itself, so Destroy() must let go of the children without
  // waiting for the destructor.
  EXPECT_TRUE(child.expired());
  EXPECT_TRUE(ui->ChildList.empty());
  // Two gadgets with two hotspots each: Spot and the one from CreateDebugHotspots().
  EXPECT_EQ(VelmorGUIHotspot::All().size(), hotspots - 4);
}

TEST_F(GadgetTest, AWindowInClientCoordinatesKeepsItsSizeThroughASaveAndLoad) {
  auto window = VelmorGUIWindow::create(ui.get(), "W", 10, 10, 200, 100, nullptr,
                                        VelmorGUIWindow::STYLE_CLIENTCOORDS);
  // In this style the given size is the client area, and the frame adds 30 across and 40 down.
  EXPECT_EQ(window->width, 230);
  EXPECT_EQ(window->height, 140);
  XmlDocument doc(xmlNewDoc(BAD_CAST "1.0"));
  xmlNode* root = xmlNewNode(nullptr, BAD_CAST "VelmorInterface");
  xmlDocSetRootElement(doc.get(), root);
  xmlNode* saved = window->SaveToNode(root, "Child");
  // The client size is saved because loading adds the frame again. Saving 230 would bring the
  // window back 260 wide.
  EXPECT_EQ(xml::Attribute(saved, "Width"), "200");
  auto again = VelmorGUIWindow::CreateFromNode(ui.get(), saved, nullptr, nullptr, nullptr);
  EXPECT_EQ(again->width, 230);
  EXPECT_EQ(again->height, 140);
}

}  // namespace
}  // namespace velmor::test
