// The attack in progress: the "Attack" triggers of the attack animation become shots while the
// queue's attack event plays, and an attack on an entity fires by the soldier's attack times
// instead; the per-step update of every soldier (busy states that end with their animation, game
// mode and pause); the accessors the AI and the HUD read.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/actors/VelmorActor.h"
#include "game/combat/AttackStrikes.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/actions/VelmorActorActionQueue.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/particles/VelmorBulletTrail.h"
#include "tests/game/combat/CombatTestSupport.h"

namespace velmor::test {
namespace {

// Drives one shooter's attack step by step and reads the result from three places: the return
// value (1 once the attack is complete), the number of bullet trails, and the shooter's pending
// trigger count. Nothing in the tests built on this fixture moves the trails, so a fired shot
// stays countable until VelmorBulletTrail::Reset.
class AttackInProgressTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    shooter_ = Armed("Shooter", 10, 5, 1);
    target_ = Trooper("Target", 14, 5, 2);
    // High enough that no blow here kills the target. The unarmed melee test compares against this
    // exact number.
    target_->HitPoints = target_->MaximumHitPoints = 100000;
    // The tests count shots by their trails. With this flag off, a hit lands at once and leaves no
    // trail, so the count would miss it.
    shooter_->Weapon->HasBulletTrail = 1;
    // Thirty rounds cover the two bursts of five that one test fires from the same magazine.
    shooter_->Weapon->CurrentAmmo = 30;
  }
  // The action queue and the pause flag are static and outlive the fixture, so a value left here
  // would reach the next test.
  void TearDown() override {
    VelmorActorActionQueue::Reset();
    VelmorGame::Paused = 0;
    CombatTest::TearDown();
  }

  // One step of the attack event: the triggers pending, the share of the animation played.
  int Step(int triggers, float progress) {
    // Triggers are added rather than assigned, as the animation would deliver them: one left
    // unspent by an earlier step would still be pending now. The shot count goes in by address, so
    // the progress of a burst carries over from step to step.
    shooter_->AttacksTriggered += triggers;
    return shooter_->UpdateAttackInProgress(progress, target_, &shots_);
  }
  // The cast lets EXPECT_EQ compare with int literals without mixing signed and unsigned.
  static int Trails() { return static_cast<int>(VelmorBulletTrail::All().size()); }
  static std::shared_ptr<VelmorWeapon> OfType(int weaponType) {
    auto weapon = std::make_shared<VelmorWeapon>();
    weapon->WeaponType = weaponType;
    return weapon;
  }

  std::shared_ptr<VelmorActor> shooter_, target_;
  // Shots fired so far in the current attack. A test that starts a second attack on the same
  // fixture sets it back to zero itself, otherwise a burst would begin as if already at five.
  int shots_ = 0;
};

// The first step has no trigger and must neither fire nor complete. The second completes at 0.4 of
// the animation, so a single shot does not wait for the end, and its trigger is used up.
TEST_F(AttackInProgressTest, ASingleShotFiresOnceInTheStepOfItsTrigger) {
  EXPECT_EQ(Step(0, 0.2f), 0);
  EXPECT_EQ(Trails(), 0);
  EXPECT_EQ(Step(1, 0.4f), 1) << "complete with the trigger's shot";
  EXPECT_EQ(Trails(), 1);
  EXPECT_EQ(shooter_->AttacksTriggered, 0);
}

TEST_F(AttackInProgressTest, AnAnimationWithoutTriggersFiresAtItsEnd) {
  EXPECT_EQ(Step(0, 0.9f), 0);
  EXPECT_EQ(Trails(), 0);
  EXPECT_EQ(Step(0, 1.0f), 1);
  EXPECT_EQ(Trails(), 1);
}

// Progress stays at 0.5 throughout, so the triggers alone drive the burst and the end-of-animation
// fallback plays no part. In the second case the triggers 1, 2, 0, 1, 1 add up to trails 1, 3, 3,
// 4, 5, and completion is reported with the fifth.
TEST_F(AttackInProgressTest, ABurstFiresOneShotPerTriggerAndCompletesAtTheFifth) {
  struct Case {
    int evaluateOnce;
    std::vector<int> triggers;  // pending triggers per step
    std::vector<int> trailsAfter;
    std::vector<int> done;
  };
  const std::vector<Case> cases = {
      // Resolved once: the first shot resolves all five, the rest replay the table 1 to 4.
      {1, {1, 1, 1, 1, 1}, {1, 2, 3, 4, 5}, {0, 0, 0, 0, 1}},
      // Five full attacks; two triggers in one step fire two shots.
      {0, {1, 2, 0, 1, 1}, {1, 3, 3, 4, 5}, {0, 0, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.evaluateOnce);
    // The trail list is static, so without this the second case would start with the five trails
    // of the first.
    VelmorBulletTrail::Reset();
    shots_ = 0;
    shooter_->AttacksTriggered = 0;
    shooter_->AttackMode = VelmorActor::ATTACKMODE_AUTO;
    shooter_->Weapon->EvaluateAutoShotsOnce = c.evaluateOnce;
    for (std::size_t i = 0; i < c.triggers.size(); ++i) {
      EXPECT_EQ(Step(c.triggers[i], 0.5f), c.done[i]) << "step " << i;
      EXPECT_EQ(Trails(), c.trailsAfter[i]) << "step " << i;
      // Shot i + 1 replays table entry i - 1, since the first shot is not in the table: step 1
      // uses entry 0 and step 4 uses entry 3. An entry is emptied when used, which is what shows
      // that the shot was replayed and not resolved afresh.
      if (c.evaluateOnce == 1 && i >= 1) {
        EXPECT_FALSE(shooter_->Weapon->AdditionalPrecalculatedAttacks[i - 1]) << "replayed " << i;
      }
    }
    EXPECT_EQ(shots_, 5);
  }
}

// One trigger fires the first shot, then the animation ends with four still owed. Those follow
// singly, one for each call, so the burst keeps its spacing even when its triggers run out.
TEST_F(AttackInProgressTest, AfterTheAnimationEndsABurstFiresOneShotPerStep) {
  shooter_->AttackMode = VelmorActor::ATTACKMODE_AUTO;
  EXPECT_EQ(Step(1, 0.5f), 0);
  for (int k = 2; k <= 4; ++k) {
    EXPECT_EQ(Step(0, 1.0f), 0);
    EXPECT_EQ(Trails(), k);
  }
  // The fifth shot completes the burst. Progress of 1.2 counts as ended just like 1.0, so a step
  // that overshoots the end is handled.
  EXPECT_EQ(Step(0, 1.2f), 1);
  EXPECT_EQ(Trails(), 5);
}

TEST_F(AttackInProgressTest, AnUnarmedMeleeBlowLandsInTheStepOfItsTrigger) {
  // With no weapon in the hand, the blow depends on both the melee mode and MeleeCapable set
  // below.
  shooter_->Weapon.reset();
  shooter_->AttackMode = VelmorActor::ATTACKMODE_MELEE;
  shooter_->MeleeCapable = 1;
  shooter_->MeleeDamage = 30;
  shooter_->MeleeSkill = 100;
  // Brings the target from column 14 to the cell beside the shooter at column 10.
  MoveTo(*target_, 11, 5);
  // Makes the hit certain, so the test does not depend on a roll. The damage itself is checked
  // just for being above zero.
  target_->Unmissable = 1;
  EXPECT_EQ(Step(0, 0.5f), 0);
  EXPECT_EQ(target_->HitPoints, 100000);
  EXPECT_EQ(Step(1, 0.5f), 1);
  EXPECT_LT(target_->HitPoints, 100000) << "the blow was applied at once";
  EXPECT_EQ(Trails(), 0);
}

TEST_F(AttackInProgressTest, AWeaponThatCannotFireEndsWithItsAnimation) {
  // A firearm of no known kind fires nothing: its triggers are spent, and once the animation has
  // ended the attack completes with no shot (else the queue would stay busy for good).
  shooter_->Weapon->FirearmType = VelmorWeapon::FIREARMTYPE_NONE;
  // Two triggers arrive at once and both are spent without a shot, so they cannot pile up for a
  // later attack.
  EXPECT_EQ(Step(2, 0.5f), 0);
  EXPECT_EQ(shooter_->AttacksTriggered, 0);
  EXPECT_EQ(Step(0, 1.0f), 1);
  // A trigger that comes together with the end is spent too, and the attack still reports
  // completion.
  EXPECT_EQ(Step(1, 1.0f), 1);
  EXPECT_EQ(Trails(), 0);
  EXPECT_EQ(shooter_->AttacksTriggered, 0);
  EXPECT_EQ(shots_, 0);
}

TEST_F(AttackInProgressTest, ASecondHandFiresFromTheSameTriggers) {
  shooter_->WeaponTwo = MakeRifle("Second");
  shooter_->WeaponTwo->HasBulletTrail = 1;
  // One trigger: the first hand takes it; the second fires only as the animation ends.
  EXPECT_EQ(Step(1, 0.5f), 1);
  EXPECT_EQ(Trails(), 1);
  // The completion already reported does not hold back this call: progress 1.0 forces a shot from
  // both hands, the first one included, so the count goes from 1 to 1 + 2 = 3.
  EXPECT_EQ(Step(0, 1.0f), 1);
  EXPECT_EQ(Trails(), 3) << "both hands forced at the end";
}

// Runs three kinds of hand through the same two steps, one without a trigger and one with it. The
// bare hand spends its trigger without striking, so it needs the extra step at 1.0 to complete.
TEST_F(AttackInProgressTest, EachKindOfHandStrikesOnATriggerOrEndsWithTheAnimation) {
  const auto knife = OfType(VelmorWeapon::WEAPONTYPE_MELEE);
  const auto grenade = OfType(VelmorWeapon::WEAPONTYPE_PROJECTILE);
  struct Case {
    const char* hand;
    std::shared_ptr<VelmorWeapon> weapon;
    int attackMode;
    int doneOnTrigger;  // a hand that cannot strike spends the trigger and waits
  };
  for (const Case& c :
       {Case{"knife", knife, VelmorActor::ATTACKMODE_MELEE, 1},
        Case{"grenade", grenade, VelmorActor::ATTACKMODE_AIMED, 1},
        Case{"bare hand, not in melee mode", nullptr, VelmorActor::ATTACKMODE_AIMED, 0}}) {
    SCOPED_TRACE(c.hand);
    shooter_->Weapon = c.weapon;
    shooter_->AttackMode = c.attackMode;
    shooter_->AttacksTriggered = 0;
    // The hands share one shooter and one counter, so both the triggers and the shots start from
    // zero for each.
    shots_ = 0;
    EXPECT_EQ(Step(0, 0.5f), 0) << "no trigger yet";
    EXPECT_EQ(Step(1, 0.5f), c.doneOnTrigger);
    EXPECT_EQ(shooter_->AttacksTriggered, 0);
    if (c.doneOnTrigger == 0) {
      EXPECT_EQ(Step(0, 1.0f), 1) << "ends with the animation";
    }
  }
}

// ---- The same rules against an entity: timed by the soldier's attack times ----

class EntityAttackTest : public AttackInProgressTest {
 protected:
  void SetUp() override {
    AttackInProgressTest::SetUp();
    crate_ = std::make_shared<VelmorEntity>();
    crate_->Name = "Crate";
    // The first hand's times: melee, handgun, rifle, thrown underarm, thrown overarm.
    shooter_->AttackAnimTimes[0] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
    // The second hand's times are all 0.6, a value the first hand does not use, so reading the
    // wrong hand's row shows up in a comparison.
    shooter_->AttackAnimTimes[1] = {0.6f, 0.6f, 0.6f, 0.6f, 0.6f};
  }
  // Fires the first hand at the crate, with no soldier as target. The shot count is updated by the
  // call, so successive calls continue the same attack. The blow callback is left empty except
  // where the hand is unarmed.
  int Fire(float progress, const combat::UnarmedBlow& blow = nullptr) {
    return combat::Fire(shooter_, 1, {VelmorActor::ATTACKOBJECT_ENTITY, nullptr, crate_}, progress,
                        shots_, blow);
  }

  std::shared_ptr<VelmorEntity> crate_;
};

TEST_F(EntityAttackTest, AShotWaitsUntilTheAnimationHasPassedItsFirearmsAttackTime) {
  struct Case {
    const char* weapon;
    int firearmType;
    float time;
  };
  // A firearm of no known kind fires at an entity on the rifle's time (at a soldier, nothing).
  for (const Case& c : {Case{"handgun", VelmorWeapon::FIREARMTYPE_HANDGUN, 0.2f},
                        Case{"rifle", VelmorWeapon::FIREARMTYPE_RIFLE, 0.3f},
                        Case{"no known kind", VelmorWeapon::FIREARMTYPE_NONE, 0.3f}}) {
    SCOPED_TRACE(c.weapon);
    VelmorBulletTrail::Reset();
    shooter_->Weapon->FirearmType = c.firearmType;
    // Exact float equality holds because both sides come from the same literal, stored in SetUp
    // and repeated in the case table.
    EXPECT_EQ(combat::StrikeTime(*shooter_, 1), c.time);
    EXPECT_EQ(Fire(c.time), 0) << "only once the time is passed";
    EXPECT_EQ(Trails(), 0);
    EXPECT_EQ(Fire(c.time + 0.01f), 1);
    EXPECT_EQ(Trails(), 1);
  }
}

TEST_F(EntityAttackTest, ABlowOrAThrowFallsOnceTheAnimationHasPassedItsTime) {
  const auto knife = OfType(VelmorWeapon::WEAPONTYPE_MELEE);
  const auto grenade = OfType(VelmorWeapon::WEAPONTYPE_PROJECTILE);
  // The knife takes the melee time (0.1) and the grenade the underarm time (0.4), although its row
  // also holds 0.5 for an overarm throw.
  for (const auto& [weapon, time] : {std::pair{knife, 0.1f}, std::pair{grenade, 0.4f}}) {
    SCOPED_TRACE(time);
    shooter_->Weapon = weapon;
    shots_ = 0;
    EXPECT_EQ(Fire(time), 0);
    EXPECT_EQ(Fire(time + 0.01f), 1);
    EXPECT_EQ(shooter_->AttacksTriggered, 0) << "the triggers are the soldier attack's";
  }
}

TEST_F(EntityAttackTest, ABurstFiresOneShotForEveryEntryOfItsTableTheAnimationHasPassed) {
  shooter_->AttackMode = VelmorActor::ATTACKMODE_AUTO;
  shooter_->RangedWeaponAutoAttackAnimTimes[0] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
  struct Step {
    float progress;
    int trails, done;
  };
  for (const Step& s : {Step{0.05f, 0, 0}, Step{0.25f, 2, 0}, Step{0.25f, 2, 0}, Step{0.45f, 4, 0},
                        Step{0.6f, 5, 1}}) {
    SCOPED_TRACE(s.progress);
    EXPECT_EQ(Fire(s.progress), s.done);
    EXPECT_EQ(Trails(), s.trails);
  }
  EXPECT_EQ(shots_, 5);
  EXPECT_EQ(Fire(0.7f), 1);
  EXPECT_EQ(Trails(), 5) << "a finished burst fires no more";
  EXPECT_EQ(shooter_->AttacksTriggered, 0) << "the triggers are the soldier attack's";
}

TEST_F(EntityAttackTest, ABlowFallsAtTheMeleeTimeAndNothingToStrikeWithEndsWithTheAnimation) {
  shooter_->Weapon.reset();
  shooter_->MeleeCapable = 1;
  shooter_->AttackMode = VelmorActor::ATTACKMODE_MELEE;
  std::vector<std::shared_ptr<VelmorEntity>> struck;
  // Takes the place of the real unarmed strike and records the entity it was given, so the test
  // sees whether and when the blow fell without depending on damage. It also checks that an entity
  // attack passes no soldier.
  const combat::UnarmedBlow blow = [&](const auto& attacker, int kind, const auto& target,
                                       const std::shared_ptr<VelmorEntity>& entity, int*) {
    EXPECT_EQ(attacker, shooter_);
    EXPECT_EQ(kind, VelmorActor::ATTACKOBJECT_ENTITY);
    EXPECT_FALSE(target);
    struck.push_back(entity);
    return 0;
  };
  // Progress equal to the melee time of 0.1 is not yet past it, so the blow waits for the 0.15
  // call.
  EXPECT_EQ(Fire(0.1f, blow), 0);
  EXPECT_TRUE(struck.empty());
  EXPECT_EQ(Fire(0.15f, blow), 1);
  EXPECT_EQ(struck, std::vector<std::shared_ptr<VelmorEntity>>{crate_});
  // Out of melee mode the bare hand holds nothing that strikes.
  shooter_->AttackMode = VelmorActor::ATTACKMODE_AIMED;
  // No strike time means no moment to act on, so the attack waits through 0.99 and completes at
  // 1.0 without calling the blow: the list still holds one entry.
  EXPECT_FALSE(combat::StrikeTime(*shooter_, 1));
  EXPECT_EQ(Fire(0.99f, blow), 0);
  EXPECT_EQ(Fire(1.0f, blow), 1);
  EXPECT_EQ(struck.size(), 1u);
}

TEST_F(EntityAttackTest, EachHandKeepsItsOwnAttackTimes) {
  const auto knife = OfType(VelmorWeapon::WEAPONTYPE_MELEE);
  const auto grenade = OfType(VelmorWeapon::WEAPONTYPE_PROJECTILE);
  for (const auto& [weapon, first] : {std::pair{knife, 0.1f}, std::pair{grenade, 0.4f}}) {
    // Both hands hold the same weapon object, so a difference between the two times can come from
    // the slot number alone.
    shooter_->Weapon = shooter_->WeaponTwo = weapon;
    EXPECT_EQ(combat::StrikeTime(*shooter_, 1), first);
    EXPECT_EQ(combat::StrikeTime(*shooter_, 2), 0.6f);
  }
  // A slot beyond the two hands has no strike time, rather than falling back to one of them.
  EXPECT_FALSE(combat::StrikeTime(*shooter_, 3));
}

// ---- The per-step update ----

class ActorStepTest : public AttackInProgressTest {
 protected:
  void SetUp() override {
    AttackInProgressTest::SetUp();
    // The per-step update does nothing outside game mode, so these tests would see no change
    // without this.
    VelmorGame::MODE_GAME = 1;
  }
  // Sets the outer action mode and the busy mode within it. They are separate: the hit test below
  // ends with the busy mode cleared and the action mode still busy.
  void Busy(VelmorActor& a, int busyMode) {
    a.SetActionMode(VelmorActor::ACTIONMODE_BUSY);
    a.SetBusyMode(busyMode);
  }
};

TEST_F(ActorStepTest, AReloadWithoutAModelEndsAtTheFirstStepAndReleasesTheGame) {
  shooter_->Weapon->CurrentAmmo = 0;
  shooter_->ReloadCurrentWeapon();
  EXPECT_EQ(shooter_->BusyMode, VelmorActor::BUSYMODE_RELOADING);
  EXPECT_EQ(VelmorGame::ActionMode, VelmorGame::ACTIONMODE_BUSY);
  VelmorActor::UpdateAll(nullptr, 1.0f / 30.0f);
  // The step's time is counted even though the reload ends in that same step.
  EXPECT_FLOAT_EQ(shooter_->ReloadTime, 1.0f / 30.0f);
  EXPECT_EQ(shooter_->BusyMode, VelmorActor::BUSYMODE_NONE);
  EXPECT_EQ(shooter_->VisiblyIdling, 1);
}

// Closes one gate at a time: first paused while in game mode, then running but outside game mode.
// With both open, the same 0.1 step is counted, which shows that the soldier was ready to advance
// all along.
TEST_F(ActorStepTest, NothingAdvancesWhilePausedOrOutsideGameMode) {
  Busy(*shooter_, VelmorActor::BUSYMODE_HIT);
  VelmorGame::Paused = 1;
  VelmorActor::UpdateAll(nullptr, 0.1f);
  EXPECT_FLOAT_EQ(shooter_->HitTime, 0.0f);
  VelmorGame::Paused = 0;
  VelmorGame::MODE_GAME = 0;
  VelmorActor::UpdateAll(nullptr, 0.1f);
  EXPECT_FLOAT_EQ(shooter_->HitTime, 0.0f);
  VelmorGame::MODE_GAME = 1;
  VelmorActor::UpdateAll(nullptr, 0.1f);
  EXPECT_FLOAT_EQ(shooter_->HitTime, 0.1f);
  // A hit reaction ends in idle without releasing the game.
  EXPECT_EQ(shooter_->BusyMode, VelmorActor::BUSYMODE_NONE);
  EXPECT_EQ(shooter_->ActionMode, VelmorActor::ACTIONMODE_BUSY);
}

TEST_F(ActorStepTest, AUseWithoutAModelKeepsItsShareAndEndsWhenItIsDone) {
  Busy(*shooter_, VelmorActor::BUSYMODE_USE);
  shooter_->UseTargetType = VelmorActor::USEOBJECT_ACTOR;
  shooter_->UseTargetActor = target_;
  // The share of the use already done, set by hand because no model plays the animation. At 0.5
  // the step adds time and leaves the soldier busy; at 1.0 the next step ends the use and clears
  // its target.
  shooter_->UseTween = 0.5f;
  VelmorActor::UpdateAll(nullptr, 0.1f);
  EXPECT_FLOAT_EQ(shooter_->UseTime, 0.1f);
  EXPECT_EQ(shooter_->BusyMode, VelmorActor::BUSYMODE_USE);
  shooter_->UseTween = 1.0f;
  VelmorActor::UpdateAll(nullptr, 0.1f);
  EXPECT_EQ(shooter_->BusyMode, VelmorActor::BUSYMODE_NONE);
  EXPECT_EQ(shooter_->UseTargetType, VelmorActor::USEOBJECT_NONE);
  // The target is held weakly, and target_ still keeps him alive, so an empty lock means the
  // reference was cleared and not that it expired.
  EXPECT_FALSE(shooter_->UseTargetActor.lock());
}

TEST_F(ActorStepTest, AFallThatEndsLetsTheSoldierDie) {
  Busy(*target_, VelmorActor::BUSYMODE_HITFALLINGBACKWARD);
  // The fall runs from no rotation to a quarter turn about y: the sine and cosine of 45 degrees
  // are both 0.7071.
  target_->FallFromQuat = cTV_3DQUATERNION{0.0f, 0.0f, 0.0f, 1.0f};
  target_->FallToQuat = cTV_3DQUATERNION{0.0f, 0.70710677f, 0.0f, 0.70710677f};
  VelmorActor::UpdateAll(nullptr, 0.1f);
  ASSERT_TRUE(target_->CurrentFallQuat);
  EXPECT_FLOAT_EQ(target_->CurrentFallQuat->y, 0.70710677f) << "a fall without a model ends";
  // Nothing in this test lowers his 100000 hit points, so the end of the fall is what kills him.
  EXPECT_EQ(target_->IsDead(), 1);
  EXPECT_EQ(target_->BusyMode, VelmorActor::BUSYMODE_NONE);
}

// ---- Accessors ----

TEST_F(AttackInProgressTest, WhatAnObserverBelievesOfAnEnemy) {
  // A node away from the target's own at (14, 5), so the remembered place and the true one cannot
  // be confused.
  auto ghostNode = grid_->GetNode(3, 3);
  target_->UnseenPathNode = ghostNode;
  struct Case {
    bool seen, remembered;
    int visibility;
  };
  // Sight comes before memory: the first case is in both lists and still yields 1. Remembered
  // alone yields 3 and the place where he was last known; neither yields 2 and no node.
  for (const Case c : {Case{true, true, 1}, Case{false, true, 3}, Case{false, false, 2}}) {
    shooter_->VisibleActors.clear();
    shooter_->UnseenVisibleActors.clear();
    if (c.seen) shooter_->VisibleActors["Target"] = target_;
    if (c.remembered) shooter_->UnseenVisibleActors["Target"] = target_;
    EXPECT_EQ(target_->GetCurrentVisibilityForActor(*shooter_), c.visibility);
    const auto believed = target_->GetBelievedPathNode(*shooter_);
    EXPECT_EQ(believed, c.visibility == 1   ? target_->PathNode
                        : c.visibility == 3 ? ghostNode
                                            : nullptr);
  }
}

TEST_F(AttackInProgressTest, SlotAccessorsAnswerOnlyForTheTwoHands) {
  // The arrays count hands from 0 and the accessors from 1, so slot 2 reads row 1. Distinct values
  // in the two rows would expose a slip by one.
  shooter_->AttackAnimTimes[0][2] = 0.4f;
  shooter_->AttackAnimTimes[1][2] = 0.6f;
  shooter_->HandgunWeaponAutoAttackAnimTimes[1][3] = 0.9f;
  EXPECT_EQ(shooter_->GetWeapon(1), shooter_->Weapon);
  EXPECT_FALSE(shooter_->GetWeapon(3));
  EXPECT_FLOAT_EQ(shooter_->GetRangedWeaponAttackAnimTime(1), 0.4f);
  EXPECT_FLOAT_EQ(shooter_->GetRangedWeaponAttackAnimTime(2), 0.6f);
  // A slot number of 0 would index before the first row; it gives 0 instead, as does shot index 7
  // below, which is past the five entries of a burst.
  EXPECT_FLOAT_EQ(shooter_->GetRangedWeaponAttackAnimTime(0), 0.0f);
  EXPECT_FLOAT_EQ(shooter_->GetHandgunWeaponAutoAttackAnimTimes(2, 3), 0.9f);
  EXPECT_FLOAT_EQ(shooter_->GetHandgunWeaponAutoAttackAnimTimes(2, 7), 0.0f);
  auto walk = std::make_shared<VelmorActorAnimation>();
  walk->ID = 7;
  walk->Name = "Walk";
  shooter_->SetAnimationCategory(5, walk);
  EXPECT_EQ(shooter_->AnimCategoryID[5], 7);
  EXPECT_EQ(shooter_->AnimCategoryName[5], "Walk");
  // An empty animation clears the category, with -1 as the ID for none.
  shooter_->SetAnimationCategory(5, std::shared_ptr<VelmorActorAnimation>());
  EXPECT_EQ(shooter_->AnimCategoryID[5], -1);
  EXPECT_EQ(shooter_->AnimCategoryName[5], "");
}

}  // namespace
}  // namespace velmor::test
