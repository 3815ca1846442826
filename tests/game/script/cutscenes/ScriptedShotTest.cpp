// A shot in a cutscene, in the running game on the Outpost mission: a soldier of the squad walks
// into the barracks' radio room, whose cutscene has him fire into the crate across the room before
// he calls in support. The shot is his rifle's own (its trail flies and strikes, nothing is
// applied), it leaves the muzzle when the timeline planned it, and it strikes when the rifle's
// flight time said it would, so that the line that follows waits for it.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/render/entities/Velmor3DLine.h"
#include "game/actors/VelmorActor.h"
#include "game/combat/VelmorAttackResult.h"
#include "game/script/cutscenes/VelmorCutscene.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/particles/VelmorBulletTrail.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "tests/game/script/cutscenes/CutsceneTestSupport.h"
#include "tests/support/GameDefinition.h"

namespace velmor::test {
namespace {

class ScriptedShotTest : public CutsceneGameTest {
 protected:
  void SetUp() override {
    CutsceneGameTest::SetUp();
    SetGameDefinition(base_.File("Game.XML"),
                      {{"MainGameInterface", "Interfaces/HUD.xml"},
                       {"MissionCompleteInterface", "Interfaces/MissionComplete.xml"},
                       {"MissionFailedInterface", "Interfaces/MissionFailed.xml"}});
  }

  // The Outpost mission started from its file, its intro skipped and the game settled.
  VelmorGame& StartOutpost() {
    VelmorGame& game = StartAtMenu();
    VelmorGame::LoadMission("Missions/Outpost/Mission.xml");
    game.Render();
    Idle(game);
    EXPECT_TRUE(VelmorGame::CurrentLevel);
    EXPECT_TRUE(StepUntil(
        game, [] { return CutscenePlaying(); }, 900));
    VelmorCutscene::SkipToEnd();
    EXPECT_TRUE(PlayOut(game));
    return game;
  }

  static bool MissionCompleteShown() {
    const auto screen = VelmorInterfaceManager::Get(VelmorInterfaceManager::MissionComplete);
    return screen && screen->Hidden == 0;
  }

  // The grid's node of the tile centred on world (x, z).
  static std::shared_ptr<VelmorPathNode> Tile(float x, float z) {
    float y = 0.0f;
    return VelmorGame::CurrentLevel->PathSystem->FindNode(x, y, z, 0);
  }
};

TEST_F(ScriptedShotTest, TheRadioRoomsShotFiresAndStrikesWhenTheTimelinePlannedIt) {
  VelmorGame& game = StartOutpost();
  const auto hale = Actor("Hale");
  const auto crate = VelmorGame::CurrentLevel->GetEntity("Crate13");
  ASSERT_TRUE(hale);
  ASSERT_TRUE(crate);
  ASSERT_TRUE(hale->Weapon);

  // The two raiders on guard in the barracks stand down, so that no sighting cuts the walk short
  // and nobody stands in the line of fire.
  for (const char* raider : {"Kell", "Brask"}) {
    ASSERT_TRUE(Actor(raider));
    Actor(raider)->Disable();
  }
  // He stands beside the radio room and is ordered one tile east, into it.
  const auto beside = Tile(26.5f, 26.5f), radio = Tile(27.5f, 26.5f);
  ASSERT_TRUE(beside);
  ASSERT_TRUE(radio);
  hale->SetMapLocation(beside);
  VelmorGame::SelectActor(hale);
  ASSERT_TRUE(StepUntil(game, [] { return VelmorGame::IsBusy() == 0; }));
  VelmorPathSystem& grid = *VelmorGame::CurrentLevel->PathSystem;
  grid.CalculatePaths(1, hale->PathNode, *hale, hale->ActionPoints, 10, 3, 0);
  ASSERT_NE(grid.SelectTargetNode(radio), 0);
  grid.ConfirmTargetNode();
  hale->NewWalkAlongPath(grid.CurrentPath, hale->GetCurrentState(), 0, 0.0f);

  // Steps are counted from the step in which the cutscene's timeline starts.
  ASSERT_TRUE(StepUntil(
      game, [] { return CutscenePlaying(); }, 600))
      << "no radio-room cutscene";
  EXPECT_EQ(hale->PathNode, radio);
  const double step = VelmorGame::FixedDelta;
  int steps = 0, firedAt = -1, struckAt = -1, lineAt = -1;
  std::shared_ptr<VelmorBulletTrail> trail;
  while (steps < 600 && lineAt < 0) {
    Idle(game);
    ++steps;
    if (!trail && !VelmorBulletTrail::All().empty()) {
      trail = *VelmorBulletTrail::All().begin();
      firedAt = steps;
    }
    if (trail && struckAt < 0 && trail->HitTarget == 1) struckAt = steps;
    if (BoxShown()) lineAt = steps;
  }

  // The rifle's flight time to the crate, as the timeline plans a scripted shot: the horizontal
  // distance at half a unit a step.
  const float dx = crate->XPos - 27.5f, dz = crate->ZPos - 26.5f;
  const double flight = std::sqrt(dx * dx + dz * dz) / (0.5 / step);
  ASSERT_GT(firedAt, 0) << "the scripted shot was not fired";
  ASSERT_GT(struckAt, 0) << "the scripted shot did not strike";
  ASSERT_GT(lineAt, 0) << "the line after the shot was not shown";
  // The rifle fires 0.2 s after the attack begins (the event starts in the step that passes its
  // time), its shooter's own trail aimed at the crate.
  EXPECT_NEAR(firedAt * step, 0.2, 1.5 * step);
  ASSERT_TRUE(trail->AttackResult);
  EXPECT_EQ(trail->AttackResult->Attacker, hale);
  EXPECT_EQ(std::dynamic_pointer_cast<VelmorEntity>(trail->AttackResult->Target), crate);
  // It strikes within two steps of its own flight, from the muzzle to the crate's face at half a
  // unit a step. The plan measures from centre to centre, so with the rifle held out in front of
  // him the strike comes that much before it, never after it.
  ASSERT_TRUE(trail->Path);
  EXPECT_NEAR((struckAt - firedAt) * step, trail->Path->Length / (0.5 / step), 2.0 * step);
  EXPECT_LE((struckAt - firedAt) * step, flight + step);
  EXPECT_GT(flight, 8.0 * step) << "too short a shot to tell the plan from none";
  // The line waits for the shot: the camera's half-second move to the speaker begins 0.1 s after
  // the planned strike, and the line comes at its end.
  EXPECT_GT(lineAt, struckAt);
  EXPECT_NEAR(lineAt * step, 0.2 + flight + 0.1 + 0.5, 2.0 * step);
  // Shown, not applied: the crate is still there.
  EXPECT_EQ(crate->Enabled, 1);
  // The mission, won on entering the room, ends once the cutscene has been seen to its end.
  EXPECT_FALSE(MissionCompleteShown());
  ClickBox(game);
  EXPECT_TRUE(StepUntil(game, MissionCompleteShown));
  EXPECT_TRUE(VelmorCutscene::QueuedEvents().empty());
}

}  // namespace
}  // namespace velmor::test
