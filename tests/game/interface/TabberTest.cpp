// The tabbed panel: tabs side by side, one active page at a time, switching pages by clicks, and
// the tabber's element with its tabs and pages written and read back.

#include <gtest/gtest.h>

#include <string>

#include "gui/gadgets/VelmorGUICheckbox.h"
#include "gui/gadgets/VelmorGUITabber.h"
#include "tests/game/interface/GadgetPlaySupport.h"

namespace velmor::test {
namespace {

using TabberTest = GadgetPlayTest;

// Three pages whose checkboxes lie at the same place: only the active page's takes the click.
const char* kTabsXml =
    "  <Child GadgetType=\"Tabber\" GadgetName=\"Pages\" XPosition=\"100\" YPosition=\"100\">\n"
    "    <Child GadgetType=\"Tab\" GadgetName=\"Graphics\" Caption=\"Graphics\">\n"
    "      <Child GadgetType=\"Checkbox\" GadgetName=\"Shadows\" XPosition=\"110\" "
    "YPosition=\"150\" Width=\"100\" Caption=\"Shadows\"/>\n"
    "    </Child>\n"
    "    <Child GadgetType=\"Tab\" GadgetName=\"Audio\" Caption=\"Audio\">\n"
    "      <Child GadgetType=\"Checkbox\" GadgetName=\"Force2D\" XPosition=\"110\" "
    "YPosition=\"150\" Width=\"100\" Caption=\"Plain sound\"/>\n"
    "    </Child>\n"
    "    <Child GadgetType=\"Tab\" GadgetName=\"Game\" Caption=\"Game play\">\n"
    "      <Child GadgetType=\"Checkbox\" GadgetName=\"TileMesh\" XPosition=\"110\" "
    "YPosition=\"150\" Width=\"100\" Caption=\"Tile mesh\"/>\n"
    "    </Child>\n"
    "  </Child>\n"
    "  <Child GadgetType=\"Checkbox\" GadgetName=\"Stray\" XPosition=\"500\" YPosition=\"500\" "
    "Width=\"100\" Caption=\"Stray\">\n"
    "    <Child GadgetType=\"Tab\" GadgetName=\"Lost\" Caption=\"Lost\"/>\n"
    "  </Child>\n";

TEST_F(TabberTest, TabsLieSideBySideAndTheLastLoadedIsActive) {
  Load("Tabs", kTabsXml);
  auto& tabber = Get<VelmorGUITabber>("Pages");
  ASSERT_EQ(tabber.TabList.size(), 3u);
  const VelmorGUITab* a = tabber.TabList[0];
  const VelmorGUITab* b = tabber.TabList[1];
  const VelmorGUITab* c = tabber.TabList[2];
  EXPECT_EQ(a->Caption, " Graphics ");  // a loaded caption gains a space at each end
  EXPECT_EQ(a->X, 100);
  EXPECT_EQ(b->X, a->X + a->width);
  EXPECT_EQ(c->X, b->X + b->width);
  EXPECT_EQ(tabber.width, a->width + b->width + c->width);
  EXPECT_LT(b->width, a->width);  // widths follow the captions
  EXPECT_EQ(tabber.ActiveTab, c);
  EXPECT_EQ(Get<VelmorGUICheckbox>("Shadows").Hidden, 1);
  EXPECT_EQ(Get<VelmorGUICheckbox>("Force2D").Hidden, 1);
  EXPECT_EQ(Get<VelmorGUICheckbox>("TileMesh").Hidden, 0);
  EXPECT_EQ(ui_->GetGadgetByName("Lost"), nullptr);  // a tab outside a tabber is skipped
}

TEST_F(TabberTest, ClickingATabShowsItsPageAndOnlyThatPageTakesClicks) {
  Load("Tabs", kTabsXml);
  auto& tabber = Get<VelmorGUITabber>("Pages");
  auto& shadows = Get<VelmorGUICheckbox>("Shadows");
  auto& tileMesh = Get<VelmorGUICheckbox>("TileMesh");
  const VelmorGUITab* first = tabber.TabList[0];

  ClickAt(first->X + first->width / 2, first->Y + first->height / 2);
  EXPECT_EQ(tabber.ActiveTab, first);
  EXPECT_EQ(first->Active, 1);
  EXPECT_EQ(tabber.TabList[2]->Active, 0);
  EXPECT_EQ(shadows.Hidden, 0);
  EXPECT_EQ(tileMesh.Hidden, 1);

  ClickAt(115, 155);
  EXPECT_EQ(shadows.State, 1);
  EXPECT_EQ(tileMesh.State, 0);

  // Showing the whole panel again keeps the other pages hidden.
  tabber.Hide();
  tabber.Show();
  EXPECT_EQ(shadows.Hidden, 0);
  EXPECT_EQ(tileMesh.Hidden, 1);
  EXPECT_EQ(Get<VelmorGUICheckbox>("Force2D").Hidden, 1);
}

TEST_F(TabberTest, ALongerCaptionMovesTheTabsToItsRightAndWidensTheTabber) {
  Load("Tabs", kTabsXml);
  auto& tabber = Get<VelmorGUITabber>("Pages");
  VelmorGUITab* first = tabber.TabList[0];
  const int oldWidth = tabber.width, oldSecond = tabber.TabList[1]->X;
  first->SetCaption(" Graphics and effects ");
  At(0, 0);  // the next coordinate update
  EXPECT_GT(tabber.TabList[1]->X, oldSecond);
  EXPECT_EQ(tabber.TabList[1]->X, first->X + first->width);
  EXPECT_EQ(tabber.TabList[2]->X, tabber.TabList[1]->X + tabber.TabList[1]->width);
  EXPECT_EQ(tabber.width - oldWidth, tabber.TabList[1]->X - oldSecond);
}

TEST_F(TabberTest, ParenthoodRulesKeepTabsInTabbers) {
  Load("Tabs", kTabsXml);
  auto& tabber = Get<VelmorGUITabber>("Pages");
  auto& stray = Get<VelmorGUICheckbox>("Stray");
  VelmorGUITab* tab = tabber.TabList[0];
  EXPECT_EQ(tab->SetParent(&stray), 0);  // a tab goes only into a tabber
  EXPECT_EQ(tab->MyParent, &tabber);
  EXPECT_EQ(tabber.SetParent(tab), 0);  // nor can a tabber sit on its own tab
  EXPECT_EQ(tabber.MyParent, nullptr);
  // A gadget given a tab as parent joins the tab's page.
  EXPECT_EQ(stray.SetParent(tab), 1);
  EXPECT_EQ(stray.MyParent, tab->Pivot.get());
}

TEST_F(TabberTest, TheTabberWritesItsTabsWithTheirPagesAndReadsBackTheSame) {
  Load("Tabs", kTabsXml);
  auto again = RoundTrip();
  ASSERT_NE(again, nullptr);
  auto* tabber = dynamic_cast<VelmorGUITabber*>(again->GetGadgetByName("Pages"));
  ASSERT_NE(tabber, nullptr);
  ASSERT_EQ(tabber->TabList.size(), 3u);
  EXPECT_EQ(tabber->X, 100);
  EXPECT_EQ(tabber->TabList[0]->name, "Graphics");
  // The caption is written as the file had it, so it reads back as it first read: a round trip
  // does not add a space each way.
  EXPECT_EQ(tabber->TabList[0]->Caption, " Graphics ");
  EXPECT_NE(SavedText().find("Caption=\"Graphics\""), std::string::npos) << SavedText();
  for (const char* page : {"Shadows", "Force2D", "TileMesh"}) {
    const VelmorGUIGadget* g = again->GetGadgetByName(page);
    ASSERT_NE(g, nullptr) << page;
    EXPECT_EQ(g->X, 110) << page;
    EXPECT_EQ(g->Y, 150) << page;
    ASSERT_NE(g->MyParent, nullptr) << page;
    EXPECT_NE(dynamic_cast<const VelmorGUIPivot*>(g->MyParent), nullptr) << page;
  }
  EXPECT_EQ(dynamic_cast<VelmorGUICheckbox*>(again->GetGadgetByName("TileMesh"))->Hidden, 0);
  EXPECT_EQ(SavedText().find("Pivot"), std::string::npos);
}

}  // namespace
}  // namespace velmor::test
