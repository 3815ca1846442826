// The inventory screen as the player sees it, opened by the HUD's Kit button with the mouse through
// the X server on the demo mission, where the screen's slots lie partly over the sunlit yard and
// partly over the dark sky. In the game's own screenshot every empty slot shows the same face
// whatever lies behind it, the dark rifle clip stands out from its slot, and the medkit's tooltip,
// once the pointer has rested on the medkit, is drawn whole: inside the window, its face even from
// edge to edge round its caption.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/interface/VelmorHUD.h"
#include "game/interface/inventory/VelmorGUIInventoryItem.h"
#include "game/interface/inventory/VelmorGUIInventorySlot.h"
#include "game/interface/inventory/VelmorInventoryScreen.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/items/VelmorInventoryEntity.h"
#include "gui/gadgets/VelmorGUIImageMapItems.h"
#include "gui/input/VelmorGUIMouse.h"
#include "platform/gfx/surfaces/Image.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/PlayerScriptSupport.h"

namespace velmor::test {
namespace {

using SlotPtr = std::shared_ptr<VelmorGUIInventorySlot>;

// The item a slot holds, by name; empty without one.
std::string ItemIn(const SlotPtr& slot) {
  return slot && slot->Item && slot->Item->GetItem() ? slot->Item->GetItem()->getName() : "";
}

// The tooltip's cream face (the sunlit floor is darker and greyer).
bool Face(uint32_t c) {
  return std::abs(static_cast<int>(RedOf(c)) - 250) + std::abs(static_cast<int>(GreenOf(c)) - 240) +
             std::abs(static_cast<int>(BlueOf(c)) - 200) <
         50;
}

class InventoryLookPlayTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    ASSERT_TRUE(DropOpeningCutscene());
  }
};

TEST_F(InventoryLookPlayTest, SlotsHideWhatLiesBehindItemsStandOutAndATooltipIsWhole) {
  XTestInput hands;
  ASSERT_TRUE(hands.Ok()) << hands.Error();
  PlayerScript player(hands);
  const std::string openFile = out_.File("open.png"), tipFile = out_.File("tip.png");
  std::vector<Box> emptyFaces;
  Box clip, clipSlot, medkit;
  auto& screen = VelmorInventoryScreen::GetScreen();

  player.WaitUntil("the squad's turn", PlayerHasTurn, 900)
      .Wait(5)
      .Do([] { VelmorGUIMouse::HideCursor(); })
      // The briefing put away, then the Kit button.
      .Click([] {
        return GadgetMiddle(*Gadget(VelmorInterfaceManager::MainGameHUD, "ShowHideMissionButton"));
      })
      .Wait(5)
      .Click([] { return GadgetMiddle(*VelmorHUD::Button(VelmorHUD::Inventory)); })
      .WaitUntil(
          "the inventory", [] { return Shown(VelmorInterfaceManager::Inventory); }, 120)
      .Move([] { return GuiPixel(512, 700); })
      .Wait(10)
      .Do([&] {
        for (const auto* grid : {&screen.InventorySlots, &screen.GroundSlots}) {
          for (const auto& column : *grid) {
            for (const SlotPtr& slot : column) {
              if (!slot || slot->Hidden == 1) continue;
              const Box box = GadgetBox(*slot);
              // The face inside the slot's light frame.
              if (ItemIn(slot).empty()) {
                emptyFaces.push_back({box.x0 + 6, box.y0 + 6, box.x1 - 6, box.y1 - 6});
              }
              if (ItemIn(slot) == "RifleClip") clip = GadgetBox(*slot->Item), clipSlot = box;
              if (ItemIn(slot) == "Medkit") medkit = GadgetBox(*slot->Item);
            }
          }
        }
        VelmorGame::GraphicsEngine->TakeScreenshot(openFile, 3, nullptr);
      })
      .Wait(3)
      // The pointer rests on the medkit until its tooltip shows.
      .Move(
          [&] { return std::make_pair((medkit.x0 + medkit.x1) / 2, (medkit.y0 + medkit.y1) / 2); })
      .Wait(100)
      .Do([&] { VelmorGame::GraphicsEngine->TakeScreenshot(tipFile, 3, nullptr); })
      .Wait(3);

  const int code = Play({"--mission", "Missions/Demo/Mission.xml"}, [&](const std::string& part) {
    if (part != "Render") return;
    hands.UseWindow(GameXWindow());
    if (player.Advance() || player.Frames() > 2000) VelmorGame::Terminate();
  });
  ASSERT_EQ(code, 0);
  ASSERT_EQ(player.Failure(), "");
  const Image open = ReadPng(openFile), tip = ReadPng(tipFile);
  ASSERT_FALSE(open.Empty());
  ASSERT_FALSE(tip.Empty());

  // Every empty slot shows one dark face, over the yard as over the sky.
  ASSERT_GE(emptyFaces.size(), 10u);
  double darkest = 255, lightest = 0;
  for (const Box& face : emptyFaces) {
    const Rgb m = MeanOf(open, face);
    const double luma = 0.299 * m.r + 0.587 * m.g + 0.114 * m.b;
    darkest = std::min(darkest, luma), lightest = std::max(lightest, luma);
  }
  EXPECT_LT(lightest - darkest, 4.0)
      << "a slot lets what lies behind it through: faces from " << darkest << " to " << lightest;
  EXPECT_LT(lightest, 80.0);

  // The dark clip stands out from its slot: its picture is outlined in a light grey well above
  // the slot's face, taken in the slot's corner beside it.
  ASSERT_GT(clip.Area(), 0) << "no rifle clip in the soldier's kit";
  const Rgb around =
      MeanOf(open, {clipSlot.x0 + 3, clipSlot.y0 + 3, clipSlot.x0 + 7, clipSlot.y0 + 7});
  const double faceLuma = 0.299 * around.r + 0.587 * around.g + 0.114 * around.b;
  // (The picture's box shrunk by two pixels: its edge may take in a line of the slot's frame.)
  const Box picture{clip.x0 + 2, clip.y0 + 2, clip.x1 - 2, clip.y1 - 2};
  const int outline = CountWhere(open, picture, [&](uint32_t c) {
    const int r = static_cast<int>(RedOf(c)), g = static_cast<int>(GreenOf(c)),
              b = static_cast<int>(BlueOf(c));
    return Luma(c) > faceLuma + 60.0 && std::abs(r - g) < 20 && std::abs(g - b) < 20;
  });
  EXPECT_GT(outline, 60) << "the clip sinks into its slot";

  // The tooltip: its cream face found below the medkit, inside the window.
  ASSERT_GT(medkit.Area(), 0) << "no medkit in the soldier's kit";
  Box shown{1 << 20, 1 << 20, -1, -1};
  const Box near{medkit.x0 - 300, medkit.y1 + 1, medkit.x1 + 300, medkit.y1 + 120};
  ForEachPixel(tip, near, [&](int x, int y, uint32_t c) {
    if (!Face(c) || Face(open.At(x, y))) return;
    shown.x0 = std::min(shown.x0, x), shown.y0 = std::min(shown.y0, y);
    shown.x1 = std::max(shown.x1, x + 1), shown.y1 = std::max(shown.y1, y + 1);
  });
  ASSERT_GT(shown.x1, shown.x0) << "no tooltip";
  EXPECT_GT(shown.x0, 0) << "the tooltip runs off the window's left edge";
  EXPECT_LT(shown.x1, tip.width) << "the tooltip runs off the window's right edge";
  // Its rows clear of the caption (its margins, the empty line under the name) are face from edge
  // to edge: no band darkens the ends, where the caption's first and last letters stand.
  int clearRows = 0, bandedRows = 0;
  for (int y = shown.y0 + 2; y < shown.y1 - 2; ++y) {
    const Box inner{shown.x0 + 20, y, shown.x1 - 20, y + 1};
    if (CountWhere(tip, inner, [](uint32_t c) { return !Face(c); }) > 0) continue;
    ++clearRows;
    const Box row{shown.x0 + 2, y, shown.x1 - 2, y + 1};
    bandedRows += CountWhere(tip, row, [](uint32_t c) { return !Face(c); }) > 0 ? 1 : 0;
  }
  ASSERT_GT(clearRows, 4) << "no row of the tooltip clear of its caption";
  EXPECT_EQ(bandedRows, 0) << "of " << clearRows << " rows clear of the caption";
}

}  // namespace
}  // namespace velmor::test
