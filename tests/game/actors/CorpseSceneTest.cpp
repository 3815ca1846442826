// A demo soldier shot dead in a running (headless) 3D engine: the fall animation plays on the step
// clock and holds the turn, the death hands the posed model to a corpse, the corpse swaps it for a
// static mesh after five seconds, and a saved level brings the corpse back, posed again.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/render/entities/Velmor3DActor.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorCorpse.h"
#include "game/combat/VelmorAttackResult.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorAITrigger.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/level/VelmorLevel.h"
#include "platform/os/Clock.h"
#include "tests/game/tactics/grid/GridTestSupport.h"
#include "tests/support/DemoDataGraphicsTest.h"
#include "tests/support/ManualClock.h"

namespace velmor::test {
namespace {

using A = VelmorActor;

// Runs its cases on a bare level with a five by five open grid in place of an imported one.
// Raider() files the soldier in the level's object list under "Raider", and Corpse() looks under
// that same key, because a death puts the corpse in the list under the dead soldier's name. The
// two helpers therefore have to agree on it.
class CorpseSceneTest : public DemoDataGraphicsTest {
 protected:
  void SetUp() override {
    DemoDataGraphicsTest::SetUp();
    level_ = std::make_shared<VelmorLevel>();
    level_->Name = "Yard";
    VelmorGame::CurrentLevel = level_;
    grid_ = MakeGrid({".....", ".....", ".....", ".....", "....."});
    level_->PathSystem = grid_;
  }
  void TearDown() override {
    // Walks a copy of the list, so that an object taken out of the level while it is destroyed
    // cannot upset the loop. The objects go before the grid they stand on, and the base fixture is
    // torn down last.
    for (const auto& [name, object] : ObjectsCopy()) object->Destroy();
    grid_->Destroy();
    VelmorGame::CurrentLevel.reset();
    DemoDataGraphicsTest::TearDown();
  }

  VelmorBaseObject::ObjectMap ObjectsCopy() const { return level_->ObjectList; }

  // Places a living enemy with 10 hit points at tile (x, z), ready to be hit. Team, position and
  // direction are set before Instantiate, so that the models are made for a soldier already in
  // place.
  std::shared_ptr<VelmorActor> Raider(int x, int z) {
    auto s = VelmorActor::ImportFromFile("Actors/RedSoldier.xml");
    EXPECT_TRUE(s);
    if (!s) return nullptr;
    s->Name = "Raider";
    s->Team = A::TEAM_BADDIES;
    // Half a unit past the tile's index: tile 2 gives 2.5.
    s->XPos = static_cast<float>(x) + 0.5f;
    s->ZPos = static_cast<float>(z) + 0.5f;
    s->StandardDirection = 1;
    s->Instantiate(1);
    s->Enabled = 1;
    s->HitPoints = s->MaximumHitPoints = 10;
    level_->AddObject(s);
    // The link is made both ways, soldier to node and node to soldier. A case that uses the tile
    // again has to clear the node's side itself.
    s->PathNode = grid_->GetNode(x, z);
    s->PathNode->Actor = s;
    return s;
  }

  // Null both when the level has no such entry and when the entry is still the soldier, since the
  // cast then fails. One check on the result thus also proves that the body took his place.
  std::shared_ptr<VelmorCorpse> Corpse() const {
    auto it = level_->ObjectList.find("Raider");
    return it == level_->ObjectList.end() ? nullptr
                                          : std::dynamic_pointer_cast<VelmorCorpse>(it->second);
  }

  std::shared_ptr<VelmorLevel> level_;
  std::shared_ptr<VelmorPathSystem> grid_;
};

TEST_F(CorpseSceneTest, AFallPlaysOutHoldsTheTurnAndLeavesACorpseThatTurnsStatic) {
  ManualClock clock(100.0);
  auto s = Raider(2, 2);
  ASSERT_TRUE(s && s->BaseActor);
  s->BeginIdling(0, 0, 0);
  auto shot = std::make_shared<VelmorAttackResult>();
  shot->Hits = 1;
  // 25 damage against the 10 hit points given by Raider(), so this one hit kills.
  shot->DamageDone = 25;
  shot->HitDirection = A::HITDIRECTION_FRONT;
  shot->CausesPain = 1;
  s->GetsHit(shot);
  ASSERT_EQ(s->BusyMode, A::BUSYMODE_HITFALLINGBACKWARD);
  // Hit from the front: the standing backward fall plays on the model.
  const int fall = s->AnimCategoryID[A::ANIMCATEGORY_MELEE_STANDING_HITFALLBACKWARD];
  // Held here because the soldier gives his model up when he dies; the corpse is later checked to
  // own this very object.
  std::shared_ptr<Velmor3DActor> model = s->BaseActor;
  EXPECT_EQ(model->GetCurrentAnimation(), fall);
  const float frames = model->GetAnimationLength(fall);
  // More than two frames makes the half-way bound in the loop at least 1, so the turn checks run
  // at least once.
  ASSERT_GT(frames, 2.0f);

  int steps = 0;
  // The limit of 600 steps is 20 seconds at 30 steps a second; a soldier who does not die then
  // fails the check below instead of hanging the test.
  while (s->IsDead() == 0 && steps < 600) {
    platform::os::Clock::Advance(1.0 / 30.0);
    // While the fall plays the soldier holds the end of the turn.
    if (steps < static_cast<int>(frames / 2.0f)) {
      // Asked only in the first half of the fall, well away from the step on which he dies and the
      // answer may change.
      EXPECT_EQ(s->IsHappyToEndTurn(0), 0) << steps;
      EXPECT_EQ(level_->CanForceTurnEnd(), 0) << steps;
    }
    VelmorActor::UpdateAll(nullptr, 1.0f / 30.0f);
    ++steps;
  }
  ASSERT_EQ(s->IsDead(), 1);
  // The fall lasts its animation: (length - 1) frames at one frame a step.
  EXPECT_NEAR(steps, frames - 1.0f, 1.0f);
  auto corpse = Corpse();
  ASSERT_TRUE(corpse);
  EXPECT_EQ(corpse->BaseActor, model);
  EXPECT_FALSE(s->BaseActor);
  EXPECT_EQ(corpse->Direction, 1);
  // The corpse remembers which fall it ended on; a loaded corpse needs that to be posed again.
  EXPECT_EQ(corpse->AnimID, fall);
  EXPECT_EQ(corpse->BaseActorFilenameAndPath, s->BaseActorFilenameAndPath);

  // Five seconds later the animated model gives way to a baked one.
  for (int i = 0; i < 149; ++i) VelmorCorpse::UpdateAll(1.0f / 30.0f);
  // 149 steps of 1/30 make about 4.97 seconds, just short of the switch. The clock is not moved
  // here, so the wait is counted from the step times passed in.
  EXPECT_EQ(corpse->Switched, 0);
  EXPECT_TRUE(corpse->BaseActor);
  // Step 150 brings the sum to five seconds, give or take float rounding; the second call carries
  // it clearly past.
  VelmorCorpse::UpdateAll(1.0f / 30.0f);
  VelmorCorpse::UpdateAll(1.0f / 30.0f);
  EXPECT_EQ(corpse->Switched, 1);
  EXPECT_FALSE(corpse->BaseActor);
  EXPECT_FALSE(corpse->ShadowActor);
  ASSERT_TRUE(corpse->BaseMesh);
  ASSERT_TRUE(corpse->ShadowMesh);
  EXPECT_GT(corpse->BaseMesh->GetVertexCount(), 0);
}

// Killed standing, crouched or lying, hit from the front or from behind, a soldier ends stretched
// out on the floor: the top of his posed model lies well under a crouching soldier's head.
TEST_F(CorpseSceneTest, ASoldierKilledInAnyStanceEndsLyingOnTheFloor) {
  const struct {
    const char* what;
    int stance;
  } stances[] = {
      {"standing", A::STANCE_STANDING}, {"ducked", A::STANCE_DUCKED}, {"prone", A::STANCE_PRONE}};
  for (const auto& st : stances) {
    for (const int direction : {A::HITDIRECTION_FRONT, A::HITDIRECTION_BACK}) {
      SCOPED_TRACE(std::string(st.what) + (direction == A::HITDIRECTION_FRONT
                                               ? ", hit from the front"
                                               : ", hit from behind"));
      ManualClock clock(100.0);
      auto s = Raider(2, 2);
      ASSERT_TRUE(s && s->BaseActor);
      // Set before the idling starts, so that he is already in this stance when the hit picks his
      // fall.
      s->Stance = st.stance;
      s->BeginIdling(0, 0, 0);
      auto shot = std::make_shared<VelmorAttackResult>();
      shot->Hits = 1;
      shot->DamageDone = 25;
      shot->HitDirection = direction;
      shot->CausesPain = 1;
      s->GetsHit(shot);
      for (int steps = 0; s->IsDead() == 0 && steps < 600; ++steps) {
        platform::os::Clock::Advance(1.0 / 30.0);
        VelmorActor::UpdateAll(nullptr, 1.0f / 30.0f);
      }
      ASSERT_EQ(s->IsDead(), 1);
      auto corpse = Corpse();
      // The corpses are not stepped in this case, so the body still has its animated model to
      // measure.
      ASSERT_TRUE(corpse && corpse->BaseActor);
      cTV_3DVECTOR lo{}, hi{};
      corpse->BaseActor->GetBoundingBox(lo, hi, 0);
      EXPECT_LT(hi.y, 0.5f) << "the body does not lie";
      // Clears the list and the tile for the next pass, so that Corpse() cannot find the body of
      // the pass before.
      for (const auto& [name, object] : ObjectsCopy()) object->Destroy();
      level_->ObjectList.clear();
      grid_->GetNode(2, 2)->Actor.reset();
    }
  }
}

// Another level is current only while the corpse is made, which shows that the corpse takes its
// level from the soldier and not from CurrentLevel.
TEST_F(CorpseSceneTest, TheBodyLiesInTheSoldiersOwnLevelWhenAnotherIsPlayed) {
  auto s = Raider(2, 2);
  ASSERT_TRUE(s);
  auto played = std::make_shared<VelmorLevel>();
  VelmorGame::CurrentLevel = played;
  auto corpse = VelmorCorpse::CreateFromActor(s, 1);
  VelmorGame::CurrentLevel = level_;
  ASSERT_TRUE(corpse);
  EXPECT_EQ(Corpse(), corpse);
  EXPECT_EQ(corpse->Level.lock(), level_);
  EXPECT_TRUE(played->ObjectList.empty());
}

TEST_F(CorpseSceneTest, ASavedCorpseComesBackWithItsModelPosedAndItsSettings) {
  auto s = Raider(1, 1);
  ASSERT_TRUE(s);
  // Leaves the corpse at once, with no fall to step through.
  s->InstantKill();
  auto corpse = Corpse();
  ASSERT_TRUE(corpse);
  // Written with a backslash on purpose: the loaded path is expected with a forward slash.
  corpse->BaseActorFilenameAndPath = "Actors\\Soldier.tva";
  corpse->BaseOffsetY = 0.25f;
  corpse->AllOneBaseBrush = 0;
  corpse->BaseBrushCategoryInfo = {"DevBrushes", "*"};
  corpse->BaseBrushNameInfo = {"StandardActorBrush", "*"};
  corpse->BaseFallbackBrushCategoryInfo = {"", "DevBrushes"};
  corpse->BaseFallbackBrushNameInfo = {"", "StandardBrush"};
  // Set to 1 although the two fallback entries differ; after loading, 0 is expected, so this flag
  // does not come back as it was set.
  corpse->AllOneBaseFallbackBrush = 1;
  const std::string file = dir.File("Yard.xml");
  ASSERT_EQ(level_->SaveToFile(file, ""), 0);

  auto loaded = VelmorLevel::ImportFromFile(file, "");
  ASSERT_TRUE(loaded);
  auto back = std::dynamic_pointer_cast<VelmorCorpse>(loaded->ObjectList["Raider"]);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Name, "Raider");
  EXPECT_EQ(back->BaseActorFilenameAndPath, "Actors/Soldier.tva");
  EXPECT_EQ(back->Direction, corpse->Direction);
  EXPECT_EQ(back->AnimID, corpse->AnimID);
  EXPECT_EQ(back->Enabled, corpse->Enabled);
  EXPECT_EQ(back->BaseOffsetY, 0.25f);
  EXPECT_EQ(back->BaseScale, corpse->BaseScale);
  // Compared with the body's scale, not the old shadow's: on loading, the shadow takes its scale
  // and height offset from the body.
  EXPECT_EQ(back->ShadowScale, corpse->BaseScale);
  EXPECT_EQ(back->ShadowOffsetY, 0.25f);
  EXPECT_EQ(back->BaseBrushNameInfo, corpse->BaseBrushNameInfo);
  EXPECT_EQ(back->BaseBrushCategoryInfo, corpse->BaseBrushCategoryInfo);
  EXPECT_EQ(back->BaseFallbackBrushNameInfo, corpse->BaseFallbackBrushNameInfo);
  EXPECT_EQ(back->AllOneBaseFallbackBrush, 0);
  EXPECT_EQ(back->XPos, corpse->XPos);
  EXPECT_EQ(back->WOrientation, corpse->WOrientation);

  // Loaded into play it poses its model on the last frame of the death and waits to switch.
  back->PreloadResources(1);
  back->Instantiate(1);
  ASSERT_TRUE(back->BaseActor);
  ASSERT_TRUE(back->ShadowActor);
  EXPECT_EQ(back->BaseActor->GetCurrentAnimation(), back->AnimID);
  // Frames count from 0, so the last one is the length less one: a fall of 40 frames is held at
  // 39.
  EXPECT_NEAR(back->BaseActor->GetAnimationTime(),
              back->BaseActor->GetAnimationLength(back->AnimID) - 1.0f, 0.01f);
  EXPECT_EQ(back->Switched, 0);
  EXPECT_GE(back->TargetSwitchTime, VelmorCorpse::MinSwitchTime);
  // These objects belong to the loaded level, which TearDown does not reach.
  for (const auto& [name, object] : loaded->ObjectList) object->Destroy();
}

// The demo level as the game reads it: the raider shot dead by the sergeant falls, runs the level's
// death event, makes the noise the AI hears and leaves the level with no enemy but a corpse.
class DemoDeathTest : public DemoLevelGraphicsTest {};

TEST_F(DemoDeathTest, TheRaiderShotDeadRunsItsDeathEventAndLeavesACorpse) {
  ManualClock clock(100.0);
  ImportDemo();
  ASSERT_TRUE(level_ && level_->VM);
  level_->PreloadResources(0);
  level_->Instantiate(0);
  auto raider = level_->GetActor("Raider");
  auto sergeant = level_->GetActor("Soldier");
  ASSERT_TRUE(raider && sergeant && raider->BaseActor);
  // The raider needs a node under him before he is shot. The search gets copies of his
  // coordinates, so his own position stays as the level set it.
  if (level_->PathSystem && !raider->PathNode) {
    float x = raider->XPos, y = raider->YPos, z = raider->ZPos;
    raider->SetPathNode(level_->PathSystem->FindNode(x, y, z, 0));
  }
  // The level's own death event, counted.
  ASSERT_EQ(level_->VM->RunLuaScriptFromString("raiderDeaths = 0\n"
                                               "function Demo_Raider_OnDie()\n"
                                               "  raiderDeaths = raiderDeaths + 1\n"
                                               "end\n"),
            "");
  EXPECT_EQ(VelmorGame::AllBaddiesDead(), 0);
  // Taken before the shot, since the list may already hold noises; the death is checked as exactly
  // one more.
  const std::size_t noises = VelmorAITriggerManager::SoundTriggers().size();

  auto shot = std::make_shared<VelmorAttackResult>();
  shot->Hits = 1;
  // Five more than he has, so the shot kills whatever hit points the level gives him.
  shot->DamageDone = raider->HitPoints + 5;
  shot->HitDirection = A::HITDIRECTION_BACK;
  shot->CausesPain = 1;
  shot->Attacker = sergeant;
  shot->Target = raider;
  shot->TargetType = A::ATTACKOBJECT_ACTOR;
  // Here the result delivers itself to its target, which is why attacker, target and target type
  // are filled in, unlike in the cases that call GetsHit.
  shot->Hit(1);
  EXPECT_EQ(raider->IsFalling(), 1);
  for (int step = 0; step < 600 && raider->IsDead() == 0; ++step) {
    platform::os::Clock::Advance(1.0 / 30.0);
    VelmorActor::UpdateAll(nullptr, 1.0f / 30.0f);
  }
  ASSERT_EQ(raider->IsDead(), 1);
  auto corpse = std::dynamic_pointer_cast<VelmorCorpse>(level_->ObjectList["Raider"]);
  ASSERT_TRUE(corpse);
  // The Lua assert raises an error carrying the count, so an event that ran twice fails as surely
  // as one that did not run.
  EXPECT_EQ(level_->VM->RunLuaScriptFromString("assert(raiderDeaths == 1, raiderDeaths)"), "");
  EXPECT_EQ(VelmorAITriggerManager::SoundTriggers().size(), noises + 1);
  EXPECT_EQ(VelmorGame::AllBaddiesDead(), 1);
  EXPECT_EQ(level_->CanForceTurnEnd(), 1);
}

}  // namespace
}  // namespace velmor::test
