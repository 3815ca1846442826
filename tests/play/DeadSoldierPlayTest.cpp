// A raider shot dead in the demo mission through the X server, as a player does it: the sergeant
// takes aimed shots at him until he falls. His body must lie on the floor (its drawn model low),
// the items he carried must rest on the floor of the yard, and the turn must settle without a
// flood of "says NO!" lines from them; a saved game loaded again shows the body lying too.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/render/entities/Velmor3DActor.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "foundation/debug/TDebugger.h"
#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorCorpse.h"
#include "game/interface/VelmorHUD.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/level/VelmorLevel.h"
#include "gui/gadgets/VelmorGUIImageMapItems.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "tests/play/CorpseSupport.h"
#include "tests/play/NewGameSupport.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/PlayerScriptSupport.h"
#include "tests/support/Files.h"
#include "tests/support/Logs.h"

namespace velmor::test {
namespace {

std::shared_ptr<VelmorCorpse> Corpse() {
  return CorpseOf("Raider");
}

float BodyTop() {
  return BodyTopOf("Raider");
}

// The highest of the raider's items' places above the floor.
float ItemsTop() {
  float top = -1.0f;
  for (const char* name : {"Pistol", "PistolClip"}) {
    const auto item = VelmorGame::CurrentLevel->GetEntity(name);
    if (item) top = std::max(top, item->YPos);
  }
  return top;
}

class DeadSoldierPlayTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    ASSERT_TRUE(DropOpeningCutscene());
    // The raider three tiles ahead of the sergeant, in his sight, with a wound one shot ends.
    ASSERT_TRUE(
        ReplaceInData("Levels/Demo/Level.xml",
                      R"(XPosition="10.5000000" YPosition="0.00000000" ZPosition="10.5000000")",
                      R"(XPosition="1.50000000" YPosition="0.00000000" ZPosition="4.50000000")",
                      "ActorName=\"Raider\""));
    ASSERT_TRUE(ReplaceInData("Levels/Demo/Level.xml", R"(MaximumHitPoints="60" HitPoints="60")",
                              R"(MaximumHitPoints="1" HitPoints="1")", "ActorName=\"Raider\""));
    // The raider's record in the soldiers' library, from which the level's raider takes his
    // statistics.
    ASSERT_TRUE(ReplaceInData("Actors/ActorLibrary.xml", R"(MaximumHitPoints="60" HitPoints="60")",
                              R"(MaximumHitPoints="1" HitPoints="1")", "ActorName=\"Raider\""));
  }
};

TEST_F(DeadSoldierPlayTest, AShotDeadRaiderLiesDownAndHisItemsRestOnTheFloor) {
  XTestInput hands;
  ASSERT_TRUE(hands.Ok()) << hands.Error();
  PlayerScript player(hands);
  float bodyTop = -1.0f, itemsTop = -1.0f, bodyTopAfterLoad = -1.0f;
  int says = -1;
  const auto raider = [] {
    const auto a = Actor("Raider");
    return WorldPixel(a->XPos, a->YPos + 1.0f, a->ZPos);
  };
  player
      .WaitUntil(
          "the soldier's turn",
          [] { return PlayerHasTurn() && VelmorGame::SelectedActor() == Actor("Soldier"); }, 900)
      .Wait(5);
  PutBriefingAway(player);
  ShootUntilDown(player, "Raider", raider);
  player
      .WaitUntil(
          "the raider's body", [] { return Corpse() != nullptr; }, 900)
      .WaitUntil("the turn settled", SquadsTurn, 1500)
      .Wait(300)
      .Do([&] {
        bodyTop = BodyTop();
        itemsTop = ItemsTop();
        says = CountOf(ReadLog(VelmorGame::DataFolder), "says NO!");
        ASSERT_EQ(VelmorGame::Save(1, ""), 0);
        VelmorGame::Load(1, "");
      })
      .WaitUntil(
          "the saved game loaded", [] { return SquadsTurn() && Corpse() != nullptr; }, 1500)
      .Wait(30)
      .Do([&] { bodyTopAfterLoad = BodyTop(); });

  const int code = Play({"--mission", "Missions/Demo/Mission.xml"}, [&](const std::string& part) {
    if (part != "Render") return;
    hands.UseWindow(GameXWindow());
    if (player.Advance() || player.Frames() > 6000) VelmorGame::Terminate();
  });
  ASSERT_EQ(code, 0);
  EXPECT_EQ(player.Failure(), "");
  // The body lies: its drawn model reaches well under a standing soldier's waist.
  EXPECT_GE(bodyTop, 0.0f);
  EXPECT_LT(bodyTop, 0.8f);
  EXPECT_GE(bodyTopAfterLoad, 0.0f);
  EXPECT_LT(bodyTopAfterLoad, 0.8f);
  // His pistol and clip lie on the floor, and the turn settled without a flood of lines.
  EXPECT_GE(itemsTop, -0.05f);
  EXPECT_LT(itemsTop, 0.3f);
  EXPECT_LT(says, 20);
}

}  // namespace
}  // namespace velmor::test
