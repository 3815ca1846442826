// The inventory screen as the player sees it: the demo mission started in a real window, the
// selected soldier's inventory opened by the game's inventory mode with a medkit in his first cell,
// and the game's own screenshot checked where the screen's slots and the medkit's icon lie.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorInventory.h"
#include "game/interface/inventory/VelmorGUIInventoryItem.h"
#include "game/interface/inventory/VelmorGUIInventorySlot.h"
#include "game/interface/inventory/VelmorInventoryScreen.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/VelmorPlayerController.h"
#include "game/world/items/VelmorInventoryEntity.h"
#include "gui/system/VelmorInterface.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "platform/gfx/surfaces/Image.h"
#include "tests/play/PlayTestSupport.h"

namespace velmor::test {
namespace {

class InventoryScreenViewTest : public PlayTest {};

// The mean colour of the square of half-size `half` around (x, y) in the screenshot.
Rgb MeanAround(const Image& image, int x, int y, int half) {
  return MeanOf(image, Around(x, y, half));
}

TEST_F(InventoryScreenViewTest, TheOpenedInventoryShowsItsSlotsAndTheItemInTheFirstCell) {
  const std::string shot = out_.File("shot.png");
  bool opened = false;
  int shownX = -1, shownY = -1, emptyX = -1, emptyY = -1;
  std::shared_ptr<VelmorInventoryEntity> medkit;
  const int code = PlayFrames(
      {"--mission", "Missions/Demo/Mission.xml", "--screenshot", shot}, 400, [&](int frames) {
        if (frames == 40) {
          std::shared_ptr<VelmorActor> soldier;
          for (VelmorActor* a : VelmorActor::AllActors) {
            if (a->Team == VelmorActor::TEAM_GOODIES && a->Inventory) {
              soldier = std::static_pointer_cast<VelmorActor>(a->shared_from_this());
            }
          }
          if (!soldier) return;
          medkit = std::make_shared<VelmorInventoryEntity>();
          medkit->setName("Medkit");
          soldier->Inventory->SetEntity(0, 0, medkit);
          soldier->Inventory->SetEntity(1, 0, nullptr);
          soldier->ActionPoints = std::max(soldier->ActionPoints, 10);
          // Bound at once: a selection would wait as queued actions behind the opening.
          VelmorGame::CurrentPlayer->Controller->BindActor(soldier);
          VelmorGame::SetInventoryActionMode(1, 0);
          const auto screen = VelmorInterfaceManager::Get(VelmorInterfaceManager::Inventory);
          const auto& slots = VelmorInventoryScreen::GetScreen().InventorySlots;
          opened = screen && screen->Hidden == 0 && slots[0][0] && slots[1][0] &&
                   slots[0][0]->Item->GetItem() == medkit;
          if (opened) {
            shownX = slots[0][0]->X + 32;
            shownY = slots[0][0]->Y + 32;
            emptyX = slots[1][0]->X + 32;
            emptyY = slots[1][0]->Y + 32;
          }
        }
        if (frames == 62) VelmorGame::Terminate();
      });
  ASSERT_EQ(code, 0);
  ASSERT_TRUE(opened) << "the inventory screen did not open with the medkit";

  const Image image = ReadPng(shot);
  ASSERT_FALSE(image.Empty());
  ASSERT_EQ(image.width, kWidth);
  // The medkit has no picture of its own: its icon is white, inside the slot's frame.
  const Rgb icon = MeanAround(image, shownX, shownY, 20);
  EXPECT_GT(icon.r, 220);
  EXPECT_GT(icon.g, 220);
  EXPECT_GT(icon.b, 220);
  // The empty cell beside it shows the slot's dark face, whatever lies behind the screen.
  const Rgb empty = MeanAround(image, emptyX, emptyY, 20);
  EXPECT_LT(empty.r, 80);
  EXPECT_LT(empty.g, 80);
  EXPECT_LT(empty.b, 90);
  // The slot's light frame runs round it: its left edge, 1 pixel in, is far brighter than its face.
  const Rgb frame = MeanAround(image, emptyX - 31, emptyY, 0);
  EXPECT_GT(frame.r, empty.r + 60);
  EXPECT_GT(frame.g, empty.g + 60);
}

}  // namespace
}  // namespace velmor::test
