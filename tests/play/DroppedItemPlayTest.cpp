// An item put down from the inventory screen, as a player does it in Outpost through the X server:
// the sergeant's spare clip dragged from his pack to the ground cells. It must come to rest on the
// floor of his tile, stay drawn there, keep the turn free to end, and be offered ("Pick Up") and
// taken back when hovered and clicked in use mode: on the clip itself, and anywhere on the floor of
// its tile, since the clip is drawn only a few pixels across.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "engine/render/entities/Velmor3DMesh.h"
#include "foundation/debug/TDebugger.h"
#include "game/actors/VelmorActor.h"
#include "game/interface/VelmorHUD.h"
#include "game/interface/inventory/VelmorGUIInventoryItem.h"
#include "game/interface/inventory/VelmorGUIInventorySlot.h"
#include "game/interface/inventory/VelmorInventoryScreen.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/world/items/VelmorInventoryEntity.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/mission/VelmorMission.h"
#include "gui/gadgets/VelmorGUIImageMapItems.h"
#include "gui/gadgets/VelmorGUITextOverlay.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "platform/gfx/surfaces/Image.h"
#include "tests/play/OutpostPlayTest.h"
#include "tests/support/Files.h"

namespace velmor::test {
namespace {

using Screens = VelmorInterfaceManager;
using Item = VelmorInventoryEntity;

std::shared_ptr<Item> Clip() {
  return std::dynamic_pointer_cast<Item>(VelmorGame::CurrentLevel->GetEntity("HaleClip"));
}

// The cell of the open inventory screen that shows the clip, in the pack or on the ground.
std::shared_ptr<VelmorGUIInventorySlot> SlotOfClip(const VelmorInventoryScreen::Grid& grid) {
  for (const auto& column : grid) {
    for (const auto& slot : column) {
      if (slot && slot->GetItem() && slot->GetItem()->GetItem() == Clip()) return slot;
    }
  }
  return nullptr;
}

std::shared_ptr<VelmorGUIInventorySlot> FreeCell(const VelmorInventoryScreen::Grid& grid) {
  for (const auto& column : grid) {
    for (const auto& slot : column) {
      if (slot && (!slot->GetItem() || !slot->GetItem()->GetItem())) return slot;
    }
  }
  return nullptr;
}

std::string ClipCaption() {
  const auto clip = Clip();
  return clip && clip->UseTextOverlay && clip->UseTextOverlay->Hidden == 0
             ? clip->UseTextOverlay->GetCaption()
             : std::string();
}

// The middle of the clip's box as it is drawn, where a player points at it.
std::pair<int, int> ClipPixel() {
  const auto clip = Clip();
  cTV_3DVECTOR lo{}, hi{};
  clip->BaseMesh->GetBoundingBox(lo, hi, 0);
  const WindowPoint p =
      ProjectToPixel(0.5f * (lo.x + hi.x), 0.5f * (lo.y + hi.y), 0.5f * (lo.z + hi.z));
  return {p.x, p.y};
}

// A point of the floor of the clip's tile where the window shows the floor, well clear of the clip
// as it is drawn and of the sergeant standing there: of the four points near the tile's corners,
// the one farthest from the clip outside the sergeant's box.
std::pair<int, int> TileFloorPixel() {
  const auto clip = Clip();
  const auto node = clip->LocationGroundPathNode.lock();
  if (!node) return {-1, -1};
  const auto [cx, cy] = ClipPixel();
  const PixelBox soldier = SoldierBox(*Actor("Hale"));
  std::pair<int, int> best{-1, -1};
  double farthest = -1;
  for (const float dx : {-0.38f, 0.38f}) {
    for (const float dz : {-0.38f, 0.38f}) {
      const WindowPoint p = ProjectToPixel(node->X + dx, node->Y[0], node->Z + dz);
      if (p.x >= soldier.x0 && p.x < soldier.x1 && p.y >= soldier.y0 && p.y < soldier.y1) continue;
      const double d = std::hypot(p.x - cx, p.y - cy);
      if (d > farthest) farthest = d, best = {p.x, p.y};
    }
  }
  return best;
}

std::string Log() {
  TDebugger::Flush();
  return ReadFile(VelmorGame::DataFolder + "VDebug.txt");
}

class DroppedItemPlayTest : public OutpostPlayTest {};

TEST_F(DroppedItemPlayTest, AClipPutDownRestsOnTheFloorAndIsPickedUpAgain) {
  XTestInput hands;
  ASSERT_TRUE(hands.Ok()) << hands.Error();
  PlayerScript player(hands);
  float floorY = 0.0f;
  float lowestY = 1e9f;
  bool watching = false;
  int groundLocation = -1, finalLocation = -1;
  float restY = -1e9f, drawnLowY = -1e9f;
  std::string caption, floorCaption, holder;
  std::pair<int, int> floorPixel{-1, -1};
  int pointsBefore = -1, pointsAfter = -1;
  const std::string before = out_.File("before.png"), after = out_.File("after.png");
  PixelBox clipBox;

  player
      .WaitUntil(
          "the squad's first turn",
          [] {
            const auto hale = Actor("Hale");
            return SquadsTurn() && VelmorGame::SelectedActor() == hale;
          },
          900)
      .Wait(5)
      .Do([&] {
        floorY = Actor("Hale")->PathNode->Y[0];
        VelmorGame::GraphicsEngine->TakeScreenshot(before, 3, nullptr);
      })
      .Click([] { return GadgetMiddle(*VelmorHUD::Button(VelmorHUD::Inventory)); })
      .WaitUntil(
          "the inventory open",
          [] {
            return Shown(Screens::Inventory) &&
                   SlotOfClip(VelmorInventoryScreen::GetScreen().InventorySlots) != nullptr;
          },
          120)
      .Wait(5)
      .Drag(
          [] {
            return GadgetMiddle(*SlotOfClip(VelmorInventoryScreen::GetScreen().InventorySlots));
          },
          [] { return GadgetMiddle(*FreeCell(VelmorInventoryScreen::GetScreen().GroundSlots)); })
      .Wait(5)
      .Click([] { return GadgetMiddle(*Gadget(Screens::Inventory, "CloseButton")); })
      .WaitUntil(
          "the inventory closed", [] { return !Shown(Screens::Inventory) && SquadsTurn(); }, 300)
      .Do([&] { watching = true; })
      // Ten seconds for the clip to fall and settle.
      .Wait(300)
      .Do([&] {
        watching = false;
        const auto clip = Clip();
        groundLocation = clip->Location;
        restY = clip->YPos;
        cTV_3DVECTOR lo{}, hi{};
        clip->BaseMesh->GetBoundingBox(lo, hi, 0);
        drawnLowY = lo.y;
        const Box b = ProjectedBox(Corners(lo, hi), kWidth, kHeight);
        clipBox = {b.x0, b.y0, b.x1, b.y1};
        VelmorGame::GraphicsEngine->TakeScreenshot(after, 3, nullptr);
        pointsBefore = Actor("Hale")->ActionPoints;
      })
      .Wait(3)
      // In use mode the clip, hovered, is offered; clicked, the sergeant takes it back.
      .Click([] { return GadgetMiddle(*VelmorHUD::Button(VelmorHUD::Use)); })
      .WaitUntil(
          "use mode", [] { return VelmorGame::ActionMode == VelmorGame::ACTIONMODE_USE; }, 60)
      .Move([] { return std::make_pair(5, 5); })
      .Wait(3)
      .Move(ClipPixel)
      .WaitUntil(
          "the pick-up caption", [] { return ClipCaption().rfind("Pick Up\n", 0) == 0; }, 60)
      .Do([&] { caption = ClipCaption(); })
      // Its whole tile answers too, where only the floor is drawn: hovered, then clicked there.
      .Move([] { return std::make_pair(5, 5); })
      .WaitUntil(
          "the caption gone", [] { return ClipCaption().empty(); }, 60)
      .Do([&] { floorPixel = TileFloorPixel(); })
      .Move(TileFloorPixel)
      .WaitUntil(
          "the pick-up caption over the tile's floor",
          [] { return ClipCaption().rfind("Pick Up\n", 0) == 0; }, 60)
      .Do([&] { floorCaption = ClipCaption(); })
      .Click(TileFloorPixel)
      // Picking up opens his inventory at the clip's tile; dragged into his pack it is his again.
      .WaitUntil(
          "the inventory open at the clip",
          [] {
            return Shown(Screens::Inventory) &&
                   SlotOfClip(VelmorInventoryScreen::GetScreen().GroundSlots) != nullptr;
          },
          600)
      .Wait(5)
      .Do([&] { pointsAfter = Actor("Hale")->ActionPoints; })
      .Drag(
          [] { return GadgetMiddle(*SlotOfClip(VelmorInventoryScreen::GetScreen().GroundSlots)); },
          [] { return GadgetMiddle(*FreeCell(VelmorInventoryScreen::GetScreen().InventorySlots)); })
      .Wait(5)
      .Click([] { return GadgetMiddle(*Gadget(Screens::Inventory, "CloseButton")); })
      .WaitUntil(
          "the clip taken back",
          [] { return Clip()->Location == Item::LOCATION_INVENTORYSLOT && SquadsTurn(); }, 300)
      .Do([&] {
        finalLocation = Clip()->Location;
        const auto actor = Clip()->LocationInventoryActor.lock();
        holder = actor ? actor->getName() : std::string();
      });

  const int code = PlayOutpost(hands, player, 3000, [&](const std::string& part) {
    if (part == "Update" && watching) lowestY = std::min(lowestY, Clip()->YPos);
  });
  ASSERT_EQ(code, 0);
  EXPECT_EQ(player.Failure(), "");
  EXPECT_TRUE(player.Done()) << "the game ended before the script";

  // Put down, the clip lies in a ground cell, on the floor of the tile: never below it while it
  // fell, and at rest just above it.
  EXPECT_EQ(groundLocation, Item::LOCATION_GROUNDSLOT);
  EXPECT_GT(lowestY, floorY - 0.05f) << "the clip fell through the floor";
  EXPECT_NEAR(restY, floorY, 0.3f);
  EXPECT_NEAR(drawnLowY, floorY, 0.1f) << "the clip is drawn off the floor";
  // Drawn there: where it lies the window shows something that was not there before.
  EXPECT_GT(clipBox.Area(), 0);
  EXPECT_GT(ChangedShare(ReadPng(before), ReadPng(after), clipBox), 0.2);
  // A settled item lets the turn end: the level never hears it say no.
  EXPECT_EQ(Log().find("HaleClip says NO!"), std::string::npos);
  // Offered as an item on the ground is, paid for, and taken back into the sergeant's pack.
  EXPECT_EQ(caption.rfind("Pick Up\n", 0), 0u) << caption;
  // And over the floor of its tile, far from where it is drawn.
  EXPECT_EQ(floorCaption.rfind("Pick Up\n", 0), 0u) << floorCaption;
  ASSERT_NE(floorPixel.first, -1) << "no floor of the clip's tile in view";
  EXPECT_TRUE(clipBox.Area() > 0 &&
              (floorPixel.first < clipBox.x0 - 8 || floorPixel.first >= clipBox.x1 + 8 ||
               floorPixel.second < clipBox.y0 - 8 || floorPixel.second >= clipBox.y1 + 8))
      << "the floor point lies on the clip";
  EXPECT_EQ(finalLocation, Item::LOCATION_INVENTORYSLOT);
  EXPECT_EQ(holder, "Hale");
  EXPECT_LT(pointsAfter, pointsBefore);
}

}  // namespace
}  // namespace velmor::test
