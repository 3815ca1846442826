// The demo mission as a player starts it, in the game's own window: once the opening cutscene has
// been clicked through, the briefing window is up on the HUD with the mission's text, and a tap on
// the HUD's show/hide button takes it away. The screenshots show the window where its gadget lies
// and nothing of it once it is hidden.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "game/interface/screens/VelmorMissionBriefing.h"
#include "game/script/cutscenes/VelmorDialogueBox.h"
#include "gui/gadgets/VelmorGUIGadget.h"
#include "gui/gadgets/VelmorGUIWindow.h"
#include "gui/system/VelmorInterface.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "platform/gfx/surfaces/Image.h"
#include "tests/play/PlayTestSupport.h"

namespace velmor::test {
namespace {

// The share of the box's pixels that differ clearly between the two pictures.
double ChangedShare(const Image& a, const Image& b, const Box& box) {
  int changed = 0, all = 0;
  ForEachPixel(a, box, [&](int x, int y, uint32_t p) {
    changed += Differ(p, b.At(x, y)) ? 1 : 0;
    ++all;
  });
  return all == 0 ? 0.0 : static_cast<double>(changed) / all;
}

class BriefingViewTest : public PlayTest {};

TEST_F(BriefingViewTest, TheDemoMissionOpensWithItsBriefingOnTheHud) {
  const std::string shown = out_.File("shown.png");
  const std::string hidden = out_.File("hidden.png");
  int started = -1;
  bool windowUp = false, windowDown = false;
  std::string text;
  Box window, label;
  int boxSeen = 0;
  const int code = PlayFrames({"--mission", "Missions/Demo/Mission.xml"}, 2000, [&](int frames) {
    // The opening cutscene's lines wait for the player's click on the dialogue box.
    const bool box =
        VelmorDialogueBox::BoxInterface && VelmorDialogueBox::BoxInterface->Hidden == 0;
    if (!box) boxSeen = 0;
    if (box && boxSeen == 0) boxSeen = frames;
    if (box && frames == boxSeen + 10) {
      TapAt(GadgetCentre(*VelmorDialogueBox::BoxWindow));
      boxSeen = frames;
    }
    const auto& hud = VelmorInterfaceManager::Get(VelmorInterfaceManager::MainGameHUD);
    // Once the opening cutscene has handed the game to the player.
    if (started < 0 && hud && hud->Hidden == 0 && VelmorMissionBriefing::IsHidden() == 0 &&
        VelmorGame::ActionMode != VelmorGame::ACTIONMODE_CUTSCENE && VelmorGame::IsWaiting() == 0 &&
        VelmorGame::IsBusy() == 0 && !box) {
      started = frames;
    }
    if (started > 0 && frames == started + 5) {
      VelmorGUIGadget* w = hud->GetGadgetByName("CurrentMissionWindow");
      VelmorGUIGadget* l = hud->GetGadgetByName("MissionBriefingLabel");
      windowUp = w && w->Hidden == 0;
      if (w) window = GadgetBox(*w);
      if (l) {
        label = GadgetBox(*l);
        text = l->GetCaption();
      }
      VelmorGame::GraphicsEngine->TakeScreenshot(shown, 3, nullptr);
    }
    // A tap on the HUD's button, as the player hides the briefing.
    if (started > 0 && frames == started + 8) {
      if (VelmorGUIGadget* b = hud->GetGadgetByName("ShowHideMissionButton")) {
        TapAt(GadgetCentre(*b));
      }
    }
    if (started > 0 && frames == started + 14) {
      VelmorGUIGadget* w = hud->GetGadgetByName("CurrentMissionWindow");
      windowDown = w && w->Hidden == 1;
      VelmorGame::GraphicsEngine->TakeScreenshot(hidden, 3, nullptr);
    }
    if (started > 0 && frames == started + 17) VelmorGame::Terminate();
  });
  ASSERT_EQ(code, 0);
  ASSERT_GT(started, 0) << "the HUD never showed the briefing";
  EXPECT_TRUE(windowUp);
  EXPECT_TRUE(windowDown) << "the button did not hide the briefing";
  EXPECT_NE(text.find("Demo Yard"), std::string::npos) << text;

  const Image a = ReadPng(shown);
  const Image b = ReadPng(hidden);
  ASSERT_EQ(a.width, kWidth);
  ASSERT_EQ(b.width, kWidth);
  ASSERT_GT(window.x1 - window.x0, 100);
  ASSERT_GT(window.y1 - window.y0, 100);
  // The window covers its rectangle in the first picture and is gone from the second.
  EXPECT_GT(ChangedShare(a, b, window), 0.5);
  // The text is drawn inside the window: the label's first line differs from the window's fill.
  const Box firstLine{label.x0, label.y0, std::min(label.x0 + 300, window.x1), label.y0 + 10};
  const Box fill{window.x0 + 10, window.y1 - 30, window.x1 - 10, window.y1 - 12};
  int inked = 0;
  const uint32_t plain = a.At((fill.x0 + fill.x1) / 2, (fill.y0 + fill.y1) / 2);
  for (int y = firstLine.y0; y < firstLine.y1; ++y) {
    for (int x = firstLine.x0; x < firstLine.x1; ++x) {
      const uint32_t p = a.At(x, y);
      inked +=
          std::abs(static_cast<int>(RedOf(p)) - static_cast<int>(RedOf(plain))) +
                      std::abs(static_cast<int>(GreenOf(p)) - static_cast<int>(GreenOf(plain))) >
                  60
              ? 1
              : 0;
    }
  }
  EXPECT_GT(inked, 100) << "no text in the briefing window";
}

}  // namespace
}  // namespace velmor::test
