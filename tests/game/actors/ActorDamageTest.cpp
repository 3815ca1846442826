// Soldiers hit, falling and dying on a small grid: the damage a hit costs by team and difficulty,
// the hit reaction and its end in the per-step update, the side a soldier falls to, the death that
// leaves a corpse, runs the level's death event and makes a noise the AI hears, the squad member
// crippled instead, the turn-end answers, the scripted kills and the corpses' staggered switches.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/core/Random.h"
#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorCorpse.h"
#include "game/actors/VelmorInventory.h"
#include "game/combat/VelmorAttackResult.h"
#include "game/script/VelmorScriptManager.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/script/cutscenes/VelmorCutscene.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorAITrigger.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/mission/VelmorMission.h"
#include "tests/game/tactics/grid/GridTestSupport.h"

namespace velmor::test {
namespace {

using A = VelmorActor;

// Sets up an open grid of 6 by 6 tiles and puts soldiers into its level. Tests hit them with
// made-up attack results and then step the actors or ask the turn-end questions to see a fall
// become a corpse.
class ActorDamageTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    // A fixed seed makes any random choice come out the same in each run.
    velmor::Random::Seed(114);
    Use({"......", "......", "......", "......", "......", "......"});
    // Every tile's lying orientation for facing d is told apart by its x and z.
    for (int z = 0; z < 6; ++z) {
      for (int x = 0; x < 6; ++x) {
        auto node = grid_->GetNode(x, z);
        node->CrawlQuatsPresent = 1;
        for (int d = 1; d <= 8; ++d) {
          // These are markers and not real rotations: x and y hold the tile's column and row, z
          // the facing. Tile (2, 3) with facing 1 gives (2, 3, 1, 1), so a test can read from an
          // orientation which tile it was taken from.
          node->CrawlQuat[static_cast<std::size_t>(d)] = {
              static_cast<float>(x), static_cast<float>(z), static_cast<float>(d), 1.0f};
        }
      }
    }
  }
  void TearDown() override {
    if (vm_) vm_->Destroy();
    // The mission is static and would otherwise carry its difficulty over into the next test.
    VelmorGame::CurrentMission.reset();
    GridTest::TearDown();
  }

  std::shared_ptr<VelmorActor> Soldier(const std::string& name, int x, int z, int team,
                                       int facing = 1) {
    auto a = Place(name, x, z, team);
    // Joined as the level reader joins it, so that its death takes it out of the level.
    level_->ObjectList.erase(name);
    level_->AddObject(a);
    a->StandardDirection = facing;
    // With 100 points the loss can be read straight from what is left.
    a->HitPoints = a->MaximumHitPoints = 100;
    return a;
  }

  // Builds a single hit. Direction 1 is the front and 2 the back, and negative damage heals.
  static std::shared_ptr<VelmorAttackResult> Shot(int damage, int direction, int pain = 1) {
    auto r = std::make_shared<VelmorAttackResult>();
    r->Hits = 1;
    r->DamageDone = damage;
    r->HitDirection = direction;
    r->CausesPain = pain;
    r->BulletStart = cTV_3DVECTOR{0.5f, 1.0f, 0.5f};
    return r;
  }

  // One game step of the actors, as the game's update runs it.
  // One game step; soldiers are stepped only in game mode, not under the menus.
  static void Step(float dt = 1.0f / 30.0f) {
    VelmorGame::MODE_GAME = 1;
    VelmorActor::UpdateAll(nullptr, dt);
  }

  // Gives null when the name is unknown and also while it still belongs to a living or falling
  // actor, so it tells whether the corpse has taken the actor's place.
  std::shared_ptr<VelmorCorpse> CorpseOf(const std::string& name) const {
    auto it = level_->ObjectList.find(name);
    return it == level_->ObjectList.end() ? nullptr
                                          : std::dynamic_pointer_cast<VelmorCorpse>(it->second);
  }

  std::shared_ptr<VelmorVirtualMachine> vm_;
};

TEST_F(ActorDamageTest, DamageIsScaledByTheTeamsDifficultyModifierAndTruncated) {
  auto mission = std::make_shared<VelmorMission>();
  VelmorGame::CurrentMission = mission;
  // Damage 7 that costs 8 shows the fraction being cut off after scaling. Team 7 is none of the
  // named teams and loses nothing, and the heal cannot lift a soldier above his maximum of 100.
  struct Case {
    int difficulty, team, damage, lost;
  } cases[] = {
      {2, A::TEAM_BADDIES, 10, 6},  {2, A::TEAM_GOODIES, 10, 15}, {1, A::TEAM_GOODIES, 7, 8},
      {1, A::TEAM_NEUTRALS, 7, 8},  {0, A::TEAM_BADDIES, 9, 9},   {2, 7, 50, 0},
      {2, A::TEAM_BADDIES, -30, 0},  // a heal on a soldier already at his maximum
  };
  for (const Case& c : cases) {
    mission->SetDifficultyLevel(c.difficulty);
    auto a = Soldier("Target", 2, 2, c.team);
    a->Injure(c.damage);
    EXPECT_EQ(a->HitPoints, 100 - c.lost) << c.difficulty << " " << c.team << " " << c.damage;
    // Frees the tile and the name for the next case.
    a->Destroy();
  }
}

TEST_F(ActorDamageTest, AHitReactionHoldsTheTurnUntilTheStepEndsItInIdling) {
  auto a = Soldier("Raider", 2, 2, A::TEAM_BADDIES);
  a->BeginIdling(0, 0, 0);
  a->GetsHit(Shot(30, A::HITDIRECTION_FRONT));
  // This test sets no mission, and the 30 points are taken unscaled.
  EXPECT_EQ(a->HitPoints, 70);
  EXPECT_EQ(a->ActionMode, A::ACTIONMODE_BUSY);
  EXPECT_EQ(a->BusyMode, A::BUSYMODE_HIT);
  EXPECT_EQ(a->VisiblyBeingHit, 1);
  // Despite its name this also answers 1 for a hit reaction that is not lethal, which is what
  // holds back the end of the turn.
  EXPECT_EQ(A::AnyFalling(), 1);
  EXPECT_EQ(a->IsHappyToEndTurn(0), 0);
  EXPECT_EQ(level_->CanForceTurnEnd(), 0);
  // Without a model nothing is left to play: the next step ends the reaction.
  Step();
  EXPECT_EQ(a->BusyMode, A::BUSYMODE_NONE);
  EXPECT_EQ(a->VisiblyIdling, 1);
  EXPECT_EQ(A::AnyFalling(), 0);
  EXPECT_EQ(a->IsHappyToEndTurn(0), 1);
  EXPECT_EQ(a->CanStillGetHit(), 1);
  // A heal flinches too.
  a->GetsHit(Shot(-20, A::HITDIRECTION_BACK, 0));
  // 70 left from the first hit plus 20 healed.
  EXPECT_EQ(a->HitPoints, 90);
  EXPECT_EQ(a->BusyMode, A::BUSYMODE_HIT);
}

TEST_F(ActorDamageTest, ALethalHitFallsDropsEverythingAndDiesIntoACorpseWithItsEventAndNoise) {
  vm_ = VelmorScriptManager::CreateVM();
  ASSERT_EQ(vm_->RunLuaScriptFromString("deaths = 0\n"
                                        "function Yard_Raider_OnDie() deaths = deaths + 1 end\n"),
            "");
  level_->VM = vm_;
  auto a = Soldier("Raider", 2, 2, A::TEAM_BADDIES);
  a->OnDieEventName = "Yard_Raider_OnDie";
  // Each item is linked from both sides, the soldier holding it and the item knowing its place,
  // and the fall has to clear both.
  auto rifle = std::make_shared<VelmorWeapon>();
  rifle->Name = "Rifle";
  rifle->SetCurrentLocationWeapon(a);
  a->Weapon = rifle;
  auto pistol = std::make_shared<VelmorWeapon>();
  pistol->Name = "Pistol";
  a->Inventory = std::make_shared<VelmorInventory>();
  a->Inventory->SetEntity(1, 2, pistol);
  pistol->SetCurrentLocationInventory(a, 1, 2);
  // The trigger list is static and may hold earlier noises, so the test compares against this
  // count.
  const std::size_t noises = VelmorAITriggerManager::SoundTriggers().size();

  a->GetsHit(Shot(150, A::HITDIRECTION_BACK));
  // 150 damage on 100 points stops at 0 and does not go negative.
  EXPECT_EQ(a->HitPoints, 0);
  EXPECT_EQ(a->IsFalling(), 1);
  EXPECT_EQ(a->CanStillGetHit(), 0);
  EXPECT_EQ(a->ActionMode, A::ACTIONMODE_BUSY);
  // Hit from behind with room ahead: it falls forward.
  EXPECT_EQ(a->BusyMode, A::BUSYMODE_HITFALLINGFORWARD);
  EXPECT_EQ(a->DeathDirection, 2);
  EXPECT_EQ(a->CurrentAnimationCategory, a->FallCategory(2));
  EXPECT_EQ(A::AnyFalling(), 1);
  EXPECT_FALSE(a->Weapon);
  EXPECT_FALSE(a->Inventory->GetEntity(1, 2));
  EXPECT_EQ(rifle->Location, VelmorWeapon::LOCATION_NONE);
  EXPECT_EQ(pistol->Location, VelmorWeapon::LOCATION_NONE);
  // The lethal hit only starts the fall; the corpse, the event and the noise come with the step
  // below.
  EXPECT_FALSE(CorpseOf("Raider"));

  Step();
  auto corpse = CorpseOf("Raider");
  ASSERT_TRUE(corpse);
  EXPECT_EQ(a->IsDead(), 1);
  EXPECT_EQ(a->IsFalling(), 0);
  EXPECT_EQ(corpse->Direction, 2);
  EXPECT_EQ(corpse->FromActor, 1);
  // It lies in the lying orientation of the tile ahead (2, 3) for its facing.
  EXPECT_EQ(a->YOrientation, 3.0f);
  EXPECT_EQ(corpse->YOrientation, 3.0f);
  // The tile he stood on is free again, although the corpse keeps his name in the level.
  EXPECT_FALSE(grid_->GetNode(2, 2)->Actor);
  ASSERT_EQ(VelmorAITriggerManager::SoundTriggers().size(), noises + 1);
  auto noise = std::dynamic_pointer_cast<VelmorSoundAITrigger>(
      VelmorAITriggerManager::SoundTriggers().back());
  ASSERT_TRUE(noise);
  EXPECT_EQ(noise->Radius, A::DeathNoiseRadius);
  EXPECT_EQ(noise->Volume, A::DeathNoiseVolume);
  // The noise belongs to the tile he stood on, not to the one he fell onto.
  EXPECT_EQ(noise->PathNode, grid_->GetNode(2, 2));
  // A failing Lua assert comes back as an error text, so the empty string means the event ran
  // exactly once.
  EXPECT_EQ(vm_->RunLuaScriptFromString("assert(deaths == 1, deaths)"), "");
  // Dead is dead: a second death makes no second corpse and runs no second event.
  a->Die();
  EXPECT_EQ(level_->ObjectList.size(), 1u);
  EXPECT_EQ(vm_->RunLuaScriptFromString("assert(deaths == 1, deaths)"), "");
  EXPECT_EQ(A::AnyFalling(), 0);
}

TEST_F(ActorDamageTest, ASoldierFallsAwayFromTheHitOntoATileWithRoom) {
  // The hit decides the preferred side, away from the shot. If that tile is taken or off the grid
  // he falls to the other side, and if both are taken he keeps the preferred one. Facing 4 at x =
  // 5 looks off the grid, so a hit from behind makes him fall back onto (4, 2).
  struct Case {
    const char* what;
    int x, z, facing, hit;
    std::vector<std::pair<int, int>> taken;
    int busy, fallX, fallZ;
  } cases[] = {
      {"behind, room ahead", 2, 2, 1, 2, {}, A::BUSYMODE_HITFALLINGFORWARD, 2, 3},
      {"behind, ahead taken", 2, 2, 1, 2, {{2, 3}}, A::BUSYMODE_HITFALLINGBACKWARD, 2, 1},
      {"behind, both taken", 2, 2, 1, 2, {{2, 3}, {2, 1}}, A::BUSYMODE_HITFALLINGFORWARD, 2, 3},
      {"front, room behind", 2, 2, 1, 1, {}, A::BUSYMODE_HITFALLINGBACKWARD, 2, 1},
      {"front, behind taken", 2, 2, 1, 1, {{2, 1}}, A::BUSYMODE_HITFALLINGFORWARD, 2, 3},
      {"edge facing out", 5, 2, 4, 2, {}, A::BUSYMODE_HITFALLINGBACKWARD, 4, 2},
      {"up-left, behind", 2, 2, 5, 2, {}, A::BUSYMODE_HITFALLINGFORWARD, 1, 3},
      {"down-right, front", 2, 2, 8, 1, {}, A::BUSYMODE_HITFALLINGBACKWARD, 1, 3},
      {"down, corner", 0, 0, 2, 1, {}, A::BUSYMODE_HITFALLINGBACKWARD, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::shared_ptr<VelmorActor>> others;
    for (const auto& [x, z] : c.taken)
      others.push_back(Soldier("By" + std::to_string(x * 10 + z), x, z, 2));
    auto a = Soldier("Target", c.x, c.z, A::TEAM_BADDIES, c.facing);
    a->GetsHit(Shot(500, c.hit));
    EXPECT_EQ(a->BusyMode, c.busy);
    // 2 stands for a fall forward and 1 for one backward, in DeathDirection as in GetFallNode.
    const int kind = c.busy == A::BUSYMODE_HITFALLINGFORWARD ? 2 : 1;
    EXPECT_EQ(a->DeathDirection, kind);
    auto node = a->GetFallNode(kind);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->MapX, c.fallX);
    EXPECT_EQ(node->MapZ, c.fallZ);
    ASSERT_TRUE(a->FallToQuat);
    // Through the markers from SetUp, x names the tile he falls onto and z his own facing.
    EXPECT_EQ(a->FallToQuat->x, static_cast<float>(c.fallX));
    EXPECT_EQ(a->FallToQuat->z, static_cast<float>(c.facing));
    // Completes the fall at once, without a game step.
    a->ForceTurnEnd();
    EXPECT_TRUE(CorpseOf("Target"));
    for (auto& o : others) o->Destroy();
    // The corpse is still listed as "Target", the name the next case uses again.
    level_->ObjectList.clear();
  }
}

TEST_F(ActorDamageTest, TheSquadMemberIsCrippledNotKilled) {
  auto a = Soldier("Sergeant", 2, 2, A::TEAM_GOODIES);
  a->Stance = A::STANCE_RUNNING;
  a->BeginIdling(0, 0, 0);
  EXPECT_EQ(VelmorGame::CheckIfAllEnabledHumanActorsAreCrippled(), 0);
  // 100 points would kill a soldier of the other side; here they take the hit points to 0 and set
  // Crippled instead.
  a->GetsHit(Shot(100, A::HITDIRECTION_BACK));
  EXPECT_EQ(a->HitPoints, 0);
  EXPECT_EQ(a->Crippled, 1);
  EXPECT_EQ(a->Stance, A::STANCE_STANDING);
  EXPECT_EQ(a->IsFalling(), 0);
  EXPECT_EQ(a->ActionMode, A::ACTIONMODE_BUSY);
  // He plays some reaction, but not the fall that a death by this hit would use.
  EXPECT_NE(a->CurrentAnimationCategory, a->FallCategory(2));
  Step();
  EXPECT_EQ(a->IsDead(), 0);
  EXPECT_FALSE(CorpseOf("Sergeant"));
  EXPECT_EQ(level_->GetActor("Sergeant"), a);
  // Neither a scripted death kills him.
  a->Kill();
  a->InstantKill();
  EXPECT_EQ(a->IsDead(), 0);
  // He is the only squad member on the grid, so with him down the answer changes from 0 to 1.
  EXPECT_EQ(VelmorGame::CheckIfAllEnabledHumanActorsAreCrippled(), 1);
}

TEST_F(ActorDamageTest, TheTurnEndWaitTurnsAFallIntoADeathOnce) {
  auto a = Soldier("Raider", 2, 2, A::TEAM_BADDIES);
  a->Kill();
  EXPECT_EQ(a->IsFalling(), 1);
  EXPECT_EQ(level_->CanForceTurnEnd(), 0);
  // The question itself completes the death, so CanForceTurnEnd has to be checked before it to see
  // the fall still pending.
  EXPECT_EQ(a->IsHappyToEndTurn(0), 1);
  EXPECT_EQ(a->IsDead(), 1);
  EXPECT_TRUE(CorpseOf("Raider"));
  EXPECT_EQ(CorpseOf("Raider")->IsHappyToEndTurn(0), 1);
  EXPECT_EQ(level_->CanForceTurnEnd(), 1);
  EXPECT_EQ(level_->ObjectList.size(), 1u);
}

TEST_F(ActorDamageTest, CutscenesKillThroughTheActorsOwnDeath) {
  VelmorGame game;
  // Comes before the hooks are used; the assertion below makes sure KillActor is set.
  game.SetupGraphicsEngine();
  auto a = Soldier("Raider", 2, 2, A::TEAM_BADDIES);
  auto b = Soldier("Guard", 4, 4, A::TEAM_BADDIES);
  ASSERT_TRUE(VelmorCutscene::Hooks().KillActor);
  // With 0 the victim falls and dies later, with 1 he is dead and a corpse at once.
  VelmorCutscene::Hooks().KillActor(a, 0);
  EXPECT_EQ(a->IsFalling(), 1);
  EXPECT_EQ(a->BusyMode, A::BUSYMODE_HITFALLINGFORWARD);
  VelmorCutscene::Hooks().KillActor(b, 1);
  EXPECT_EQ(b->IsDead(), 1);
  EXPECT_TRUE(CorpseOf("Guard"));
  EXPECT_EQ(VelmorCutscene::Hooks().DieAnimationLength(a), a->GetDieAnimationLength());
}

TEST_F(ActorDamageTest, CorpsesSwitchToStaticMeshesOneSecondApart) {
  // The letters give the columns 0, 1 and 2, so the three lie side by side in row 0.
  for (const char* name : {"A", "B", "C"}) Soldier(name, name[0] - 'A', 0, 2)->InstantKill();
  // The first corpse waits 5 seconds, and each later one gets a second more than the last still
  // pending, so no two switch together.
  EXPECT_EQ(CorpseOf("A")->TargetSwitchTime, 5.0f);
  EXPECT_EQ(CorpseOf("B")->TargetSwitchTime, 6.0f);
  EXPECT_EQ(CorpseOf("C")->TargetSwitchTime, 7.0f);
  auto stepSeconds = [](float seconds) {
    // Four steps of 0.25 make a second, and the added half rounds to the nearest count: 4.75
    // seconds give 19 steps. A quarter is exact in binary, so the sums meet 5.0 without rounding
    // error.
    for (int i = 0; i < static_cast<int>(seconds * 4.0f + 0.5f); ++i)
      VelmorCorpse::UpdateAll(0.25f);
  };
  stepSeconds(4.75f);
  EXPECT_EQ(CorpseOf("A")->Switched, 0);
  stepSeconds(0.25f);
  EXPECT_EQ(CorpseOf("A")->Switched, 1);
  EXPECT_EQ(CorpseOf("B")->Switched, 0);
  stepSeconds(1.0f);
  EXPECT_EQ(CorpseOf("B")->Switched, 1);
  EXPECT_EQ(CorpseOf("C")->Switched, 0);
  stepSeconds(1.0f);
  EXPECT_EQ(CorpseOf("C")->Switched, 1);
  EXPECT_FALSE(VelmorCorpse::LastPendingCorpse());
  // With nobody pending a new corpse waits the least time again.
  stepSeconds(10.0f);
  Soldier("D", 4, 4, 2)->InstantKill();
  // The time is not counted on from C's 7 once the queue has run empty.
  EXPECT_EQ(CorpseOf("D")->TargetSwitchTime, 5.0f);
}

TEST_F(ActorDamageTest, ExplosionsHurtByDistanceWithinTheirRadius) {
  auto a = Soldier("Raider", 2, 2, A::TEAM_BADDIES);
  // At (2.5, 0, 2.5), 3 from the centre of a blast of radius 4: 10 + (1 - 3/4) * 90 = 32.5.
  a->TakeExplosionDamage({2.5f, 0.0f, 5.5f}, 4.0f, 10.0f, 100.0f);
  // 32.5 is cut to 32, which leaves 68.
  EXPECT_EQ(a->HitPoints, 68);
  // The distance is now 4, equal to the radius. The formula would still give the minimum of 10
  // there, but the edge counts as outside and nothing is lost.
  a->TakeExplosionDamage({2.5f, 0.0f, 6.5f}, 4.0f, 10.0f, 100.0f);
  EXPECT_EQ(a->HitPoints, 68);
}

}  // namespace
}  // namespace velmor::test
