// The shot: its trail's flight and arrival, an automatic burst's five rounds one step apart and
// what they cost, damage through armour and passive defence, the difficulty's factors, throws.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "game/combat/VelmorAttackResult.h"
#include "game/script/VelmorTutorialSystem.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/cameras/VelmorGameCamera.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/indicators/VelmorIndicator3D.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/mission/VelmorMission.h"
#include "game/world/particles/VelmorBulletTrail.h"
#include "game/world/particles/VelmorMuzzleFlash.h"
#include "gui/gadgets/VelmorGUITextOverlay.h"
#include "tests/game/combat/CombatTestSupport.h"

namespace velmor::test {
namespace {

using Result = VelmorAttackResult;

// Covers a shot from its calculated result to its effect: the damage, direction and aim functions
// fill a result record, a trail carries that record, and its arrival applies it. Trails advance by
// a fixed distance for each step and not by elapsed time, so the tests work out the exact step on
// which something happens.
class AttackTest : public CombatTest {
 protected:
  void TearDown() override {
    // The mission is static and its difficulty scales damage, so one left behind would change the
    // hit points expected by later tests.
    VelmorGame::CurrentMission.reset();
    CombatTest::TearDown();
  }
  // One game step for the trails, update first and then render, which is the unit all the step
  // counts below refer to.
  static void StepTrails() {
    VelmorBulletTrail::UpdateAll();
    VelmorBulletTrail::RenderAll();
  }
};

// Follows one trail through its phases: growing to full length, sliding, hitting, then shrinking
// into the impact point. The tip is at 0.5 times the step number until it arrives, and the tail
// follows 1.0 behind.
TEST_F(AttackTest, ATrailGrowsSlidesAndAppliesItsShotWhenTheTipArrives) {
  auto shooter = Armed("Shooter", 2, 5, 1);
  auto target = Trooper("Target", 12, 5, 2);
  auto record = std::make_shared<Result>();
  record->Hits = 1;
  record->DamageDone = 30;
  record->CausesPain = 1;
  record->Target = target;
  record->Attacker = shooter;
  int done = 0;
  record->HitCompletionPointer = &done;
  // A path of 10 at 0.5 a step with a length of 1.0.
  auto trail = VelmorBulletTrail::Fire(shooter, 0, 1, 0, 10, 1, 0, 0.5f, 0.2f, 0.2f, 1.0f, nullptr);
  trail->SetAttackResult(record);
  // The path of 10 divided by 0.5 a step.
  EXPECT_FLOAT_EQ(trail->EstimatedDuration, 20.0f);
  EXPECT_EQ(VelmorBulletTrail::AnyExist(), 1);
  StepTrails();
  StepTrails();
  EXPECT_FLOAT_EQ(trail->Length, 1.0f);
  EXPECT_EQ(trail->MaxReached, 1);
  // Runs steps 3 to 19, which leaves the tip at 9.5, one step short, so the target must still be
  // unhurt.
  for (int step = 3; step < 20; ++step) StepTrails();
  EXPECT_EQ(trail->HitTarget, 0);
  EXPECT_EQ(target->HitPoints, 200);
  StepTrails();  // step 20: the tip passes 10
  EXPECT_EQ(trail->HitTarget, 1);
  EXPECT_EQ(target->HitPoints, 170);
  EXPECT_EQ(done, 1);
  StepTrails();  // shrinking from behind, the tip held at the impact point
  // After step 21 the tail is at 9.5 and the length has shrunk to 0.5, which together still make
  // 10. XPos follows the tail.
  EXPECT_FLOAT_EQ(trail->StartDist + trail->Length, 10.0f);
  EXPECT_FLOAT_EQ(trail->XPos, 9.5f);
  StepTrails();
  // On step 22 the tail is exactly at the end, which still counts as flying; the trail goes once
  // the tail is past it.
  EXPECT_EQ(VelmorBulletTrail::AnyExist(), 1);
  StepTrails();  // step 23: the tail is beyond the end
  EXPECT_EQ(VelmorBulletTrail::AnyExist(), 0);
  EXPECT_EQ(target->HitPoints, 170) << "applied once";
}

TEST_F(AttackTest, TheCameraTurnsToTheTargetHalfWayAlongALongEnoughShot) {
  auto camera = VelmorGameCamera::create(0, 0, 0, 10.0f, -45.0f, 0.0f);
  VelmorGame::GameCamera = camera;
  auto shooter = Armed("Shooter", 2, 5, 1);
  auto target = Trooper("Target", 12, 5, 2);
  auto record = std::make_shared<Result>();
  record->TargetType = VelmorActor::ATTACKOBJECT_ACTOR;
  record->Target = target;
  // A path of 10 at 0.5 a step: the tip reaches half of it (and 4.0) on step 10.
  auto trail = VelmorBulletTrail::Fire(shooter, 0, 1, 0, 10, 1, 0, 0.5f, 0.2f, 0.2f, 1.0f, nullptr);
  trail->SetAttackResult(record);
  // Nine steps bring the tip to 4.5, beyond the minimum of 4.0 but short of the halfway point at
  // 5.0, so passing the minimum alone must not turn the camera.
  for (int step = 1; step < 10; ++step) StepTrails();
  EXPECT_EQ(trail->SwitchedViewToTarget, 0);
  EXPECT_NE(camera->BoundActor, target);
  StepTrails();
  EXPECT_EQ(trail->SwitchedViewToTarget, 1);
  EXPECT_EQ(camera->GetMode(), VelmorGameCamera::MODE_BOUNDTOACTOR);
  EXPECT_EQ(camera->BoundActor, target);
  // A shot shorter than 4.0 never switches.
  auto shortTrail =
      VelmorBulletTrail::Fire(shooter, 0, 1, 0, 3, 1, 0, 0.5f, 0.2f, 0.2f, 1.0f, nullptr);
  shortTrail->SetAttackResult(record);
  camera->SetGameMode();
  while (VelmorBulletTrail::AnyExist() == 1) StepTrails();
  EXPECT_EQ(shortTrail->SwitchedViewToTarget, 0);
  // The camera is static and TearDown leaves it alone, so the test drops it here.
  VelmorGame::GameCamera.reset();
}

TEST_F(AttackTest, AScriptedShotShowsTheTrailButAppliesNothing) {
  auto shooter = Armed("Shooter", 2, 5, 1);
  auto target = Trooper("Target", 4, 5, 2);
  auto record = std::make_shared<Result>();
  record->Hits = 1;
  record->DamageDone = 30;
  record->Target = target;
  int done = 0;
  record->HitCompletionPointer = &done;
  auto trail = VelmorBulletTrail::Fire(shooter, 0, 1, 0, 2, 1, 0, 0.5f, 0.2f, 0.2f, 1.0f, nullptr);
  // The record is attached as for a real shot; this flag alone keeps it from being applied.
  trail->DoNotHit = 1;
  trail->SetAttackResult(record);
  // Ten steps are more than enough: the tip covers the path of 2 on step 4 and the tail, 1.0
  // behind, is past the end on step 7.
  for (int step = 0; step < 10; ++step) StepTrails();
  EXPECT_EQ(VelmorBulletTrail::AnyExist(), 0);
  EXPECT_EQ(target->HitPoints, 200);
  // The completion flag stays unset as well, so code that waits on it would not be released by a
  // scripted shot.
  EXPECT_EQ(done, 0);
}

TEST_F(AttackTest, AnAutomaticBurstFiresFiveRoundsOneStepApart) {
  auto shooter = Armed("Shooter", 10, 5, 1, VelmorActor::ATTACKMODE_AUTO);
  auto target = Trooper("Target", 12, 5, 2);
  // Five hits of 40 take 200, which would use up the standard 200 hit points exactly.
  target->HitPoints = target->MaximumHitPoints = 1000;
  target->Unmissable = 1;  // the burst's one roll hits
  VelmorWeapon& rifle = *shooter->Weapon;
  rifle.HasBulletTrail = 1;
  rifle.EvaluateAutoShotsOnce = 1;
  // One round a shot; the burst's action points are the rifle's automatic cost.
  shooter->SubtractAttackActionPoints();
  EXPECT_EQ(shooter->ActionPoints, 60 - 14);

  // The first shot resolves itself and the four that follow: copies of its outcome.
  const float flight = rifle.AttackAuto(shooter, VelmorActor::ATTACKOBJECT_ACTOR, target, nullptr);
  // A hit's flight: the path between the three-quarter points (2.0) at 0.5 a step.
  EXPECT_FLOAT_EQ(flight, 4.0f);
  // Collecting the addresses shows that the four entries are separate objects. A shared record
  // would give a smaller set, and a change to one shot's result would reach the others.
  std::set<Result*> distinct;
  for (const auto& r : rifle.AdditionalPrecalculatedAttacks) {
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Hits, 1);
    EXPECT_EQ(r->DamageDone, 40);
    EXPECT_EQ(r->Target, target);
    EXPECT_EQ(r->Attacker, shooter);
    distinct.insert(r.get());
  }
  EXPECT_EQ(distinct.size(), 4u) << "independent copies";
  // The four further results are worked out in advance, but their trails and rounds are not: so
  // far there is one trail and one round spent from 30.
  EXPECT_EQ(VelmorBulletTrail::All().size(), 1u);
  EXPECT_EQ(rifle.CurrentAmmo, 29);
  // Each later step fires the next precalculated round: one more trail, one more round, and the
  // rounds land one step apart.
  std::vector<int> hitPoints;
  // The step comes before the shot, so each new trail starts one step behind the previous one. Hit
  // points are noted after the step, which makes entry n of the list the state after step n + 1.
  for (int k = 1; k <= 4; ++k) {
    StepTrails();
    hitPoints.push_back(target->HitPoints);
    // Taken before the shot, because firing empties the entry. The comparison below then shows
    // that the new trail carries this very record.
    const auto next = rifle.AdditionalPrecalculatedAttacks[static_cast<std::size_t>(k - 1)];
    rifle.UsePrecalculatedAutoAttack(k, nullptr);
    EXPECT_EQ(rifle.CurrentAmmo, 29 - k);
    EXPECT_EQ(VelmorBulletTrail::All().back()->AttackResult, next);
  }
  EXPECT_EQ(rifle.CurrentAmmo, 25);
  EXPECT_EQ(VelmorBulletTrail::All().size(), 5u);
  for (int step = 0; step < 8; ++step) {
    StepTrails();
    hitPoints.push_back(target->HitPoints);
  }
  // Each trail's tip passes 2.0 on its fourth step: the first lands on step 4, one more a step.
  const std::vector<int> expected = {1000, 1000, 1000, 960, 920, 880, 840, 800, 800, 800, 800, 800};
  // The first trail lands on step 4. The fifth is fired after step 4 and lands on step 8, so the
  // count falls from 1000 by 40 on each of steps 4 to 8 and rests at 800 for the other four.
  EXPECT_EQ(hitPoints, expected);
  EXPECT_EQ(VelmorBulletTrail::AnyExist(), 0);
}

TEST_F(AttackTest, AMeleeStrikeLandsAtOnce) {
  auto fighter = Trooper("Fighter", 10, 5, 1);
  auto target = Trooper("Target", 11, 5, 2);
  auto knife = std::make_shared<VelmorWeapon>();
  knife->Name = "Knife";
  knife->WeaponType = VelmorWeapon::WEAPONTYPE_MELEE;
  // Equal bounds leave the damage roll one outcome, so the blow takes exactly 25 and leaves 175.
  knife->MinimumDamage = knife->MaximumDamage = 25;
  knife->DamageType = VelmorWeapon::DAMAGETYPE_EDGED;
  fighter->Weapon = knife;
  fighter->AttackMode = VelmorActor::ATTACKMODE_MELEE;
  target->Unmissable = 1;
  int done = 0;
  EXPECT_FLOAT_EQ(knife->Attack(fighter, 2, target, nullptr, 0, nullptr, &done, 0), 0.0f);
  // The completion flag is already set when the call returns, in keeping with a flight time of 0:
  // there is no trail to wait for.
  EXPECT_EQ(done, 1);
  EXPECT_EQ(target->HitPoints, 175);
  EXPECT_EQ(VelmorBulletTrail::AnyExist(), 0) << "no trail for a blow";
  // The edged armour at the front turns half of it.
  target->FrontArmor_Edged = 50;
  // The armour set above covers the front alone, so the facing decides whether it counts.
  target->StandardDirection = 3;  // facing the fighter
  knife->Attack(fighter, 2, target, nullptr, 0, nullptr, nullptr, 0);
  // Half of 25 is 12.5, of which 12 is taken: 175 - 12 = 163.
  EXPECT_EQ(target->HitPoints, 163);
}

// The rounds are taken when the trail is fired, not by the weapon's attack, so calling Fire
// directly is enough. Automatic mode takes 5 (20 to 15), a single shot takes 1 (15 to 14), and a
// weapon that uses no ammunition stays at 14.
TEST_F(AttackTest, RoundsAShotTakes) {
  auto shooter = Armed("Shooter", 2, 5, 1);
  VelmorWeapon& rifle = *shooter->Weapon;
  rifle.CurrentAmmo = 20;
  rifle.AutoFireModeEnabled = 1;
  VelmorBulletTrail::Fire(shooter, 0, 1, 0, 2, 1, 0, 0.5f, 0.2f, 0.2f, 1.0f, nullptr);
  EXPECT_EQ(rifle.CurrentAmmo, 15);
  rifle.AutoFireModeEnabled = 0;
  VelmorBulletTrail::Fire(shooter, 0, 1, 0, 2, 1, 0, 0.5f, 0.2f, 0.2f, 1.0f, nullptr);
  EXPECT_EQ(rifle.CurrentAmmo, 14);
  rifle.UsesAmmo = 0;
  VelmorBulletTrail::Fire(shooter, 0, 1, 0, 2, 1, 0, 0.5f, 0.2f, 0.2f, 1.0f, nullptr);
  EXPECT_EQ(rifle.CurrentAmmo, 14);
}

TEST_F(AttackTest, AHitWithoutATrailLandsAtOnceAndAMissStillFlies) {
  auto shooter = Armed("Shooter", 10, 5, 1);
  auto target = Trooper("Target", 12, 5, 2);
  VelmorWeapon& rifle = *shooter->Weapon;
  rifle.HasBulletTrail = 0;
  target->Unmissable = 1;  // chance 100: a hit
  // A flight time of 0 tells the caller that the damage is already done.
  EXPECT_FLOAT_EQ(rifle.Attack(shooter, 2, target, nullptr, 0, nullptr, nullptr, 0), 0.0f);
  EXPECT_EQ(target->HitPoints, 160);
  EXPECT_EQ(VelmorBulletTrail::AnyExist(), 0);
  // An ASSERT, because the next line dereferences the indicator and would crash without one.
  ASSERT_TRUE(VelmorIndicator3D::All().First());
  EXPECT_EQ(VelmorIndicator3D::All().First()->Overlay->Caption, "Hit: 40 HP");
  target->Unmissable = 0;
  rifle.Stunned = 1;  // chance 0: a miss
  rifle.Attack(shooter, 2, target, nullptr, 0, nullptr, nullptr, 0);
  // The weapon's trail flag is still off, so a miss gets a trail regardless of it.
  EXPECT_EQ(VelmorBulletTrail::AnyExist(), 1);
  while (VelmorBulletTrail::AnyExist() == 1) StepTrails();
  EXPECT_EQ(target->HitPoints, 160);
  EXPECT_EQ(VelmorIndicator3D::All().First()->Overlay->Caption, "Missed");
}

TEST_F(AttackTest, AShotTellsARunningTutorialThatAFirearmWasFired) {
  auto shooter = Armed("Shooter", 10, 5, 1);
  auto target = Trooper("Target", 12, 5, 2);
  VelmorTutorialSystem::Activate();
  // The tutorial has to be active and waiting for this event before the shot is fired; the shot
  // then marks it done.
  VelmorTutorialSystem::SetMode(VelmorTutorialSystem::MODE_FIREARMFIRED);
  shooter->Weapon->HasBulletTrail = 0;
  shooter->Weapon->Attack(shooter, 2, target, nullptr, 0, nullptr, nullptr, 0);
  EXPECT_EQ(VelmorTutorialSystem::GetDone(VelmorTutorialSystem::MODE_FIREARMFIRED), 1);
  // The tutorial's state is static, so it is switched off to keep later tests from running inside
  // it.
  VelmorTutorialSystem::Deactivate();
}

TEST_F(AttackTest, TheMuzzleFlashGrowsOverATenthOfASecond) {
  auto flash = std::make_shared<VelmorMuzzleFlash>();
  flash->Mesh = engine_->CreateBox(1.0f, 1.0f, 1.0f, 0);
  flash->FullScaleX = flash->FullScaleY = flash->FullScaleZ = 1.0f;
  flash->Fire();
  EXPECT_EQ(flash->IsActive(), 1);
  float x = 0, y = 0, z = 0;
  for (float expected : {0.4f, 0.8f}) {
    // Each 0.04 s is 0.4 of the tenth of a second, so the scale reads 0.4, then 0.8.
    VelmorMuzzleFlash::UpdateAll(0.04f);
    flash->Mesh->GetScale(x, y, z);
    EXPECT_NEAR(x, expected, 1e-5f);
    EXPECT_EQ(flash->Mesh->Enabled, 1);
  }
  VelmorMuzzleFlash::UpdateAll(0.04f);
  flash->Mesh->GetScale(x, y, z);
  // 0.12 s gives 1.2: the scale is not clamped to its full size, and the mesh is hidden in the
  // same update that passes the end.
  EXPECT_NEAR(x, 1.2f, 1e-5f);  // the overshoot, then hidden
  EXPECT_EQ(flash->Mesh->Enabled, 0);
  EXPECT_EQ(flash->IsActive(), 0);
  flash->Destroy();
}

// The last argument is the side struck, 1 for the front and 2 for the rear. The calculation also
// spends the target's passive defence points, so the calls from there on depend on their order and
// cannot be repeated freely.
TEST_F(AttackTest, DamageThroughArmourAndPassiveDefence) {
  auto shooter = Armed("Shooter", 2, 5, 1);
  auto target = Trooper("Target", 4, 5, 2);
  // The rifle always rolls 40.
  EXPECT_EQ(Result::CalculateActorDamage(*shooter, *target, 1), 40);
  target->FrontArmor_Projectile = 100;  // counts as 90: a tenth gets through
  EXPECT_EQ(Result::CalculateActorDamage(*shooter, *target, 1), 4);
  EXPECT_EQ(Result::CalculateActorDamage(*shooter, *target, 2), 40) << "the rear is bare";
  target->FrontArmor_Projectile = 50;
  EXPECT_EQ(Result::CalculateActorDamage(*shooter, *target, 1), 20);
  // 25 passive defence points: 10 count (half damage), then 10 again, then the last 5 (a quarter
  // off).
  target->FrontArmor_Projectile = 0;
  // A point takes off 5 percent and one hit uses at most 10 points, so 25 points last for three
  // hits: 40 falls to 20, 20 and 30 while the points go 15, 5, 0.
  target->PassiveDefenseActionPoints = 25;
  EXPECT_EQ(Result::CalculateActorDamage(*shooter, *target, 1), 20);
  EXPECT_EQ(target->PassiveDefenseActionPoints, 15);
  EXPECT_EQ(Result::CalculateActorDamage(*shooter, *target, 1), 20);
  EXPECT_EQ(Result::CalculateActorDamage(*shooter, *target, 1), 30);
  EXPECT_EQ(target->PassiveDefenseActionPoints, 0);
  // A healing weapon stays between its negative bounds.
  shooter->Weapon->MinimumDamage = shooter->Weapon->MaximumDamage = -15;
  // Negative damage heals. With both bounds at -15, no positive minimum may be forced on the
  // result.
  EXPECT_EQ(Result::CalculateActorDamage(*shooter, *target, 1), -15);
}

// Fractions are dropped: 30 at 1.25 is 37.5 and costs 37. At 0.8 it costs 24, at 1.5 it costs 45,
// and at 0.667 it costs 20.
TEST_F(AttackTest, TheMissionsDifficultyScalesTheDamageEachSideTakes) {
  auto mine = Trooper("Mine", 2, 5, 1);
  auto theirs = Trooper("Theirs", 4, 5, 2);
  auto neutral = Trooper("Neutral", 6, 5, 0);
  struct Case {
    int difficulty;
    int mine, theirs, neutral;  // hit points lost to 30
  };
  // Received 1.0, 1.25, 1.5 (the player's and neutrals); dealt 1.0, 0.8, 0.667 (the enemy's).
  const Case cases[] = {{0, 30, 30, 30}, {1, 37, 24, 37}, {2, 45, 20, 45}};
  VelmorGame::CurrentMission = std::make_shared<VelmorMission>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difficulty);
    VelmorGame::CurrentMission->SetDifficultyLevel(c.difficulty);
    // Every case starts again from 200, because the losses below are measured from that number.
    for (const auto& a : {mine, theirs, neutral}) a->SetHitPoints(200);
    mine->Injure(30);
    theirs->Injure(30);
    neutral->Injure(30);
    EXPECT_EQ(200 - mine->HitPoints, c.mine);
    EXPECT_EQ(200 - theirs->HitPoints, c.theirs);
    EXPECT_EQ(200 - neutral->HitPoints, c.neutral);
  }
}

TEST_F(AttackTest, HitDirectionsNormalsAndStunTurns) {
  auto shooter = Trooper("Shooter", 2, 5, 1);
  auto target = Trooper("Target", 6, 5, 2);
  // The target straight along +x: a = 202.5.
  target->StandardDirection = 4;
  EXPECT_EQ(Result::CalculateActorHitDirection(*shooter, *target), 2);
  target->StandardDirection = 3;
  EXPECT_EQ(Result::CalculateActorHitDirection(*shooter, *target), 1);
  target->StandardDirection = 1;  // a difference of exactly 90 is not the front
  EXPECT_EQ(Result::CalculateActorHitDirection(*shooter, *target), 2);
  // A unit vector at the angle a: x is its cosine and z its sine. With the target along +x, the
  // negative x points back towards the shooter.
  const cTV_3DVECTOR n = Result::CalculateActorHitNormal(*shooter, *target);
  EXPECT_NEAR(n.x, -0.92388f, 1e-4f);  // cos 202.5
  EXPECT_NEAR(n.z, -0.38268f, 1e-4f);
  // Equal first and second arguments give the least stun here, one turn. Lowering the first to 0
  // gives five, and doubling the third does not raise that further.
  EXPECT_EQ(Result::CalculateStunTurns(3.0f, 3.0f, 1.0f), 1);
  EXPECT_EQ(Result::CalculateStunTurns(0.0f, 3.0f, 1.0f), 5);
  EXPECT_EQ(Result::CalculateStunTurns(0.0f, 3.0f, 2.0f), 5);
}

TEST_F(AttackTest, ThrowsAndBlowsAimAtEachKindOfTargetAndRecordASideOnlyOnASoldier) {
  auto thrower = Trooper("Thrower", 10, 5, 1);
  auto soldier = Trooper("Soldier", 11, 5, 2);
  soldier->Unmissable = 1;
  soldier->HitPoints = 100000;
  auto crate = std::make_shared<VelmorEntity>();
  crate->Name = "Crate";
  crate->XPos = 10.5f;
  crate->ZPos = 6.5f;
  crate->StaticBoxMin = {-0.5f, 0.0f, -0.5f};
  crate->StaticBoxMax = {0.5f, 1.2f, 0.5f};
  // Entities have their own flag for a certain hit, spelled differently from the soldier's.
  crate->UnMissable = 1;
  cTV_3DVECTOR hand, soldierAim, crateAim;
  // The same point of the body serves as the thrower's hand and as the aim on a soldier; an entity
  // is aimed at in its centre.
  thrower->GetThreeQuarterPoint(hand.x, hand.y, hand.z);
  soldier->GetThreeQuarterPoint(soldierAim.x, soldierAim.y, soldierAim.z);
  crate->GetCenterPoint(crateAim.x, crateAim.y, crateAim.z);
  // The ASSERT leaves just this lambda when the point is absent, which keeps the reads below from
  // touching an empty optional.
  const auto expectAt = [](const std::optional<cTV_3DVECTOR>& p, const cTV_3DVECTOR& q) {
    ASSERT_TRUE(p);
    EXPECT_FLOAT_EQ(p->x, q.x);
    EXPECT_FLOAT_EQ(p->y, q.y);
    EXPECT_FLOAT_EQ(p->z, q.z);
  };
  struct Case {
    const char* attack;
    Result::Ptr record;
    bool atSoldier, blow;
  };
  // The records are made here, while the soldier still cannot be missed, so the change to that
  // flag further down does not affect them.
  const std::vector<Case> hits = {
      {"throw at a soldier", Result::ActorThrowsAtActor(thrower, soldier), true, false},
      {"throw at an entity", Result::ActorThrowsAtEntity(thrower, crate), false, false},
      {"blow at a soldier", Result::ActorMeleeAttacksActor(thrower, soldier), true, true},
      {"blow at an entity", Result::ActorMeleeAttacksEntity(thrower, crate), false, true},
  };
  for (const Case& c : hits) {
    SCOPED_TRACE(c.attack);
    const Result& r = *c.record;
    EXPECT_EQ(r.Hits, 1);
    EXPECT_EQ(r.Attacker, thrower);
    EXPECT_EQ(r.TargetType,
              c.atSoldier ? VelmorActor::ATTACKOBJECT_ACTOR : VelmorActor::ATTACKOBJECT_ENTITY);
    EXPECT_EQ(r.HitDirection != 0, c.atSoldier) << "a side struck only on a soldier";
    const cTV_3DVECTOR& aim = c.atSoldier ? soldierAim : crateAim;
    expectAt(r.ImpactPoint, aim);
    // A throw starts at the hand, but a blow has no flight and starts where it lands.
    expectAt(r.BulletStart, c.blow ? aim : hand);
    EXPECT_TRUE(r.ImpactNormal);
  }
  // A soldier who cannot be hit: a throw lands beside him and a blow nowhere, both on his back.
  soldier->Unmissable = 0;
  auto knife = std::make_shared<VelmorWeapon>();
  knife->WeaponType = VelmorWeapon::WEAPONTYPE_MELEE;
  // A stunned weapon has a hit chance of 0, which makes both the throw and the blow certain
  // misses.
  knife->Stunned = 1;
  thrower->Weapon = knife;
  const Result::Ptr thrown = Result::ActorThrowsAtActor(thrower, soldier);
  const Result::Ptr blow = Result::ActorMeleeAttacksActor(thrower, soldier);
  for (const Result* r : {thrown.get(), blow.get()}) {
    EXPECT_EQ(r->Hits, 0);
    EXPECT_EQ(r->DamageDone, 0);
    EXPECT_EQ(r->HitDirection, VelmorActor::HITDIRECTION_BACK);
  }
  // 1.42 half-widths (0.3) of his box to one side, at the aim's height.
  ASSERT_TRUE(thrown->ImpactPoint);
  EXPECT_FLOAT_EQ(thrown->ImpactPoint->y, soldierAim.y);
  EXPECT_NEAR(
      std::hypot(thrown->ImpactPoint->x - soldierAim.x, thrown->ImpactPoint->z - soldierAim.z),
      0.426f, 1e-4f);
  // A missed blow has neither a point nor a normal, so code that reads them has to check first.
  EXPECT_FALSE(blow->ImpactPoint || blow->ImpactNormal);
}

TEST_F(AttackTest, ThrowImpulse) {
  // The numbers fit half the distance along x and z times the last argument: 4 / 2 = 2 and 6 / 2 =
  // 3. With 2.0 as the last argument below, both double to 4 and 6. The upward part is 10 when
  // start and target are level, and the final check loses half of the 1.5 drop: 10 - 0.75 = 9.25.
  const cTV_3DVECTOR a = VelmorWeapon::CalculateThrowImpulse(0, 1, 0, 4, 1, 6, 1.0f);
  EXPECT_NEAR(a.x, 2.0f, 1e-5f);
  EXPECT_NEAR(a.y, 10.0f, 1e-5f);
  EXPECT_NEAR(a.z, 3.0f, 1e-5f);
  const cTV_3DVECTOR b = VelmorWeapon::CalculateThrowImpulse(0, 1, 0, 4, 1, 6, 2.0f);
  EXPECT_NEAR(b.x, 4.0f, 1e-5f);
  EXPECT_NEAR(b.z, 6.0f, 1e-5f);
  // At an entity on the ground from a height of 1.5.
  EXPECT_NEAR(VelmorWeapon::CalculateThrowImpulse(0, 1.5f, 0, 3, 0, 0, 1.0f).y, 9.25f, 1e-5f);
}

}  // namespace
}  // namespace velmor::test
