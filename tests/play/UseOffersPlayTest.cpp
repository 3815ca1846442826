// Use mode in the demo mission, played through the X server: only what does something when used
// is offered. A plain crate (cover, nothing in it) shows no use caption and a click on it costs
// the soldier nothing; the crate that holds ammunition shows its cost, and clicked, the soldier
// walks there, pays and finds its contents open on the inventory screen.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "game/actors/VelmorActor.h"
#include "game/interface/VelmorHUD.h"
#include "game/interface/inventory/VelmorGUIInventoryItem.h"
#include "game/interface/inventory/VelmorGUIInventorySlot.h"
#include "game/interface/inventory/VelmorInventoryScreen.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorMousePickController.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/items/VelmorInventoryEntity.h"
#include "game/world/level/VelmorLevel.h"
#include "gui/gadgets/VelmorGUIImageMapItems.h"
#include "gui/gadgets/VelmorGUITextOverlay.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "tests/play/OutpostPlayTest.h"

namespace velmor::test {
namespace {

using Screens = VelmorInterfaceManager;

std::shared_ptr<VelmorEntity> Entity(const char* name) {
  return VelmorGame::CurrentLevel ? VelmorGame::CurrentLevel->GetEntity(name) : nullptr;
}

// Where a player points at the entity: the middle of its box.
std::pair<int, int> MiddleOf(const char* name) {
  const auto e = Entity(name);
  const WindowPoint p =
      ProjectToPixel(e->XPos, e->YPos + 0.5f * (e->StaticBoxMin.y + e->StaticBoxMax.y), e->ZPos);
  return {p.x, p.y};
}

std::string UseCaption(const char* name) {
  const auto e = Entity(name);
  return e && e->UseTextOverlay && e->UseTextOverlay->Hidden == 0 ? e->UseTextOverlay->GetCaption()
                                                                  : std::string();
}

// The crate's clip shows in the ground cells of the open inventory screen.
bool CrateOpen() {
  if (!Shown(Screens::Inventory)) return false;
  for (const auto& column : VelmorInventoryScreen::GetScreen().GroundSlots) {
    for (const auto& slot : column) {
      if (slot && slot->GetItem() && slot->GetItem()->GetItem() &&
          slot->GetItem()->GetItem()->getName() == "CrateClip") {
        return true;
      }
    }
  }
  return false;
}

class UseOffersPlayTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    ASSERT_TRUE(DropOpeningCutscene());
  }
};

TEST_F(UseOffersPlayTest, OnlyWhatDoesSomethingIsOfferedForUse) {
  XTestInput hands;
  ASSERT_TRUE(hands.Ok()) << hands.Error();
  PlayerScript player(hands);
  std::string plainCaption = "-", containerCaption;
  int plainControl = -1, pointsBefore = -1, pointsAfterPlain = -1, pointsAtContainer = -1;
  bool stayed = false;
  std::shared_ptr<VelmorPathNode> start;

  player
      .WaitUntil(
          "the soldier's turn",
          [] { return PlayerHasTurn() && VelmorGame::SelectedActor() == Actor("Soldier"); }, 900)
      .Wait(5);
  // The briefing covers the crate with the clip.
  PutBriefingAway(player);
  player.Wait(5)
      .Click([] { return GadgetMiddle(*VelmorHUD::Button(VelmorHUD::Use)); })
      .WaitUntil(
          "use mode", [] { return VelmorGame::ActionMode == VelmorGame::ACTIONMODE_USE; }, 60)
      .Do([&] {
        pointsBefore = Actor("Soldier")->ActionPoints;
        start = Actor("Soldier")->PathNode;
        const auto& control = Entity("Crate")->UseMPController;
        plainControl = control ? control->Enabled : 0;
      })
      // The plain crate, hovered and clicked.
      .Move([] { return MiddleOf("Crate"); })
      .Wait(20)
      .Do([&] { plainCaption = UseCaption("Crate"); })
      .Click([] { return MiddleOf("Crate"); })
      .Wait(60)
      .Do([&] {
        pointsAfterPlain = Actor("Soldier")->ActionPoints;
        stayed = Actor("Soldier")->PathNode == start && PlayerHasTurn();
      })
      // The crate with the clip, hovered and clicked.
      .Move([] { return std::make_pair(5, 5); })
      .Wait(3)
      .Move([] { return MiddleOf("Crate1"); })
      .WaitUntil(
          "the full crate's caption", [] { return UseCaption("Crate1").rfind("Use: ", 0) == 0; },
          60)
      .Do([&] { containerCaption = UseCaption("Crate1"); })
      .Click([] { return MiddleOf("Crate1"); })
      .WaitUntil("the crate's contents on the inventory screen", CrateOpen, 900)
      .Do([&] { pointsAtContainer = Actor("Soldier")->ActionPoints; });

  const int code = Play({"--mission", "Missions/Demo/Mission.xml"}, [&](const std::string& part) {
    if (part != "Render") return;
    hands.UseWindow(GameXWindow());
    if (player.Advance() || player.Frames() > 2000) VelmorGame::Terminate();
  });
  ASSERT_EQ(code, 0);
  EXPECT_EQ(player.Failure(), "");
  // Nothing to use: not offered, and a click costs nothing.
  EXPECT_EQ(plainControl, 0);
  EXPECT_EQ(plainCaption, "");
  EXPECT_EQ(pointsAfterPlain, pointsBefore);
  EXPECT_TRUE(stayed);
  // Something inside: offered at its price, and used.
  EXPECT_EQ(containerCaption.rfind("Use: ", 0), 0u) << containerCaption;
  EXPECT_LT(pointsAtContainer, pointsBefore);
}

}  // namespace
}  // namespace velmor::test
