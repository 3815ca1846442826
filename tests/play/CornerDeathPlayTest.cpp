// A raider killed in a corner of Outpost's hut, played through the X server as a player plays it:
// the sergeant, in the hut with him, takes aimed shots at the raider crouching in the corner, his
// knife and his grenade on him, until he falls. The body must lie stretched out against the walls,
// the knife and the grenade must rest on the floor by it, the grenade must not go off, the turn
// must settle without a flood of "says NO!" lines, and a saved game loaded again must show the
// same.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
#include "tests/play/CorpseSupport.h"
#include "tests/play/NewGameSupport.h"
#include "tests/play/OutpostPlayTest.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/PlayerScriptSupport.h"
#include "tests/support/Files.h"
#include "tests/support/Logs.h"

namespace velmor::test {
namespace {

// The hut's north-east inner corner, in the level's metres: its walls run half a tile north and
// east of the tile.
constexpr float kCornerX = 10.5f, kCornerZ = 17.5f;

std::shared_ptr<VelmorCorpse> Corpse() {
  return CorpseOf("Vrell");
}

float BodyTop() {
  return BodyTopOf("Vrell");
}

// Where the raider's things lie: each on the floor (its height) within a tile and a half of the
// corner; false, with what is wrong, otherwise.
struct Things {
  bool ok = false;
  std::string what;
};

Things ThingsOnTheFloor() {
  Things t{true, ""};
  for (const char* name : {"VrellKnife", "VrellGrenade"}) {
    const auto item = VelmorGame::CurrentLevel->GetEntity(name);
    if (!item) {
      t = {false, t.what + std::string(name) + " gone; "};
      continue;
    }
    const float away = std::hypot(item->XPos - kCornerX, item->ZPos - kCornerZ);
    if (item->YPos < -0.05f || item->YPos > 0.3f || away > 1.5f) {
      t = {false, t.what + std::string(name) + " at height " + std::to_string(item->YPos) + ", " +
                      std::to_string(away) + " from the corner; "};
    }
  }
  return t;
}

class CornerDeathPlayTest : public OutpostPlayTest {
 protected:
  void SetUp() override {
    OutpostPlayTest::SetUp();
    const std::string level = "Levels/Outpost/Level.xml";
    // The knife raider crouching in the hut's north-east corner with a wound one shot ends, and the
    // sergeant in the hut with him, three tiles off.
    ASSERT_TRUE(ReplaceInData(
        level, R"(XPosition="16.5000000" YPosition="0.00000000" ZPosition="23.5000000")",
        R"(XPosition="10.5000000" YPosition="0.00000000" ZPosition="17.5000000")",
        "ActorName=\"Vrell\""));
    ASSERT_TRUE(ReplaceInData(level, R"(MaximumHitPoints="60" HitPoints="60")",
                              R"(MaximumHitPoints="1" HitPoints="1")", "ActorName=\"Vrell\""));
    ASSERT_TRUE(
        ReplaceInData(level, R"(Stance="Standing")", R"(Stance="Ducked")", "ActorName=\"Vrell\""));
    // Facing the north wall, his back to the sergeant: the shot from behind would throw him on his
    // face, but the wall leaves no room, so he falls back into the room, on his back.
    ASSERT_TRUE(ReplaceInData(level, R"(StandardDirection="Down")", R"(StandardDirection="Up")",
                              "ActorName=\"Vrell\""));
    ASSERT_TRUE(ReplaceInData(
        level,
        R"(XOrientation="0.00000000" YOrientation="0.00000000" ZOrientation="0.00000000" WOrientation="1.00000000")",
        R"(XOrientation="0.00000000" YOrientation="1.00000000" ZOrientation="0.00000000" WOrientation="0.00000000")",
        "ActorName=\"Vrell\""));
    ASSERT_TRUE(ReplaceInData(
        level, R"(XPosition="2.50000000" YPosition="0.00000000" ZPosition="2.50000000")",
        R"(XPosition="7.50000000" YPosition="0.00000000" ZPosition="15.5000000")",
        "ActorName=\"Hale\""));
  }
};

TEST_F(CornerDeathPlayTest, ARaiderShotDeadInTheHutsCornerLiesWithHisThingsOnTheFloor) {
  XTestInput hands;
  ASSERT_TRUE(hands.Ok()) << hands.Error();
  PlayerScript player(hands);
  float bodyTop = -1.0f, bodyTopAfterLoad = -1.0f;
  Things things, thingsAfterLoad;
  int says = -1, hitPoints = -1;
  const auto raider = [] {
    const auto a = Actor("Vrell");
    return WorldPixel(a->XPos, a->YPos + 0.7f, a->ZPos);
  };
  player
      .WaitUntil(
          "the sergeant's turn",
          [] { return SquadsTurn() && VelmorGame::SelectedActor() == Actor("Hale"); }, 900)
      .Wait(5)
      .Do([&] { hitPoints = Actor("Vrell")->HitPoints; });
  PutBriefingAway(player);
  ShootUntilDown(player, "Vrell", raider);
  player
      .WaitUntil(
          "the raider's body", [] { return Corpse() != nullptr; }, 900)
      .WaitUntil("the turn settled", SquadsTurn, 1500)
      .Wait(150)
      .Do([&] {
        bodyTop = BodyTop();
        things = ThingsOnTheFloor();
        says = CountOf(ReadLog(VelmorGame::DataFolder), "says NO!");
        ASSERT_EQ(VelmorGame::Save(1, ""), 0);
        VelmorGame::Load(1, "");
      })
      .WaitUntil(
          "the saved game loaded", [] { return SquadsTurn() && Corpse() != nullptr; }, 1500)
      .Wait(30)
      .Do([&] {
        bodyTopAfterLoad = BodyTop();
        thingsAfterLoad = ThingsOnTheFloor();
      });

  const int code = PlayOutpost(hands, player, 6000);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(player.Failure(), "");
  EXPECT_EQ(hitPoints, 1) << "the raider's wound";
  // The body lies: its drawn model stays well under a crouching soldier's head.
  EXPECT_GE(bodyTop, 0.0f);
  EXPECT_LT(bodyTop, 0.6f);
  EXPECT_GE(bodyTopAfterLoad, 0.0f);
  EXPECT_LT(bodyTopAfterLoad, 0.6f);
  // His knife and grenade lie on the floor by him, and the turn settled without a flood of lines.
  EXPECT_TRUE(things.ok) << things.what;
  EXPECT_TRUE(thingsAfterLoad.ok) << thingsAfterLoad.what;
  // Each step the turn is held writes a line: the fall holds it for its second (less the half
  // second the game waits anyway), the knife and the grenade while they drop and settle in the
  // corner, about a second more. A grenade that counted as thrown held it twice as long, then
  // went off and threw the knife about.
  EXPECT_LT(says, 50);
}

}  // namespace
}  // namespace velmor::test
