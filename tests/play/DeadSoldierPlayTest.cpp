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
#include "tests/play/NewGameSupport.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/PlayerScriptSupport.h"
#include "tests/support/Files.h"
#include "tests/support/Logs.h"

namespace velmor::test {
namespace {

std::string Log() {
  TDebugger::Flush();
  return ReadFile(VelmorGame::DataFolder + "VDebug.txt");
}

int CountOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

std::shared_ptr<VelmorCorpse> Corpse() {
  const auto& level = VelmorGame::CurrentLevel;
  if (!level) return nullptr;
  const auto it = level->ObjectList.find("Raider");
  return it == level->ObjectList.end() ? nullptr
                                       : std::dynamic_pointer_cast<VelmorCorpse>(it->second);
}

// The height above the floor of the top of the body's drawn model; -1 without one.
float BodyTop() {
  const auto corpse = Corpse();
  if (!corpse) return -1.0f;
  cTV_3DVECTOR lo{}, hi{};
  if (corpse->BaseActor) {
    corpse->BaseActor->GetBoundingBox(lo, hi, 0);
  } else if (corpse->BaseMesh) {
    corpse->BaseMesh->GetBoundingBox(lo, hi, 0);
  } else {
    return -1.0f;
  }
  return hi.y;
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
  // Aimed shots until one hits (the sergeant's points pay for two).
  for (int shot = 0; shot < 2; ++shot) {
    player.OnlyIf(
        [] { return Corpse() == nullptr && SquadsTurn(); },
        [&] {
          player.Click([] { return GadgetMiddle(*VelmorHUD::Button(VelmorHUD::AimedShot)); })
              .WaitUntil(
                  "attack mode",
                  [] { return VelmorGame::ActionMode == VelmorGame::ACTIONMODE_ATTACK; }, 60)
              .Move(raider)
              .Wait(5)
              .Click(raider)
              .WaitUntil(
                  "the shot played out", [] { return SquadsTurn() || Corpse(); }, 900)
              .Wait(20);
        });
  }
  player
      .WaitUntil(
          "the raider's body", [] { return Corpse() != nullptr; }, 900)
      .WaitUntil("the turn settled", SquadsTurn, 1500)
      .Wait(300)
      .Do([&] {
        bodyTop = BodyTop();
        itemsTop = ItemsTop();
        says = CountOf(Log(), "says NO!");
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
