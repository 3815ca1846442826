// What a strike and its hits tell the rest of the game goes through the installed combat notices,
// once each and in the order it happens: the weapon's noise, the strike, then the injury and the
// struck one's note when the record lands. With none installed the strike lands all the same and
// tells no one; the game's answer gives the tutorial the player's strikes alone.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/combat/CombatNotices.h"
#include "game/interface/GameCombatNotices.h"
#include "game/script/VelmorTutorialSystem.h"
#include "game/tactics/VelmorAITrigger.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/indicators/VelmorIndicator3D.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/objects/VelmorHitResult.h"
#include "game/world/particles/VelmorBulletTrail.h"
#include "tests/game/combat/CombatTestSupport.h"

namespace velmor::test {
namespace {

using Strike = CombatNotices::Strike;

// Writes each notice it gets as one line of text into a single list, so comparing that list with
// an expected one checks the kind, the order and the number of notices at once: a missing,
// repeated or swapped call makes the lists differ.
class Recorder final : public CombatNotices {
 public:
  std::vector<std::string> told;

  void WeaponHeard(const VelmorActor& attacker, float radius, float volume) override {
    // The casts drop the fraction, so 7.0f reads as "7"; std::to_string on the float itself would
    // give "7.000000".
    told.push_back("heard " + attacker.Name + " " + std::to_string(static_cast<int>(radius)) + " " +
                   std::to_string(static_cast<int>(volume)));
  }
  void Struck(const VelmorActor& attacker, Strike strike) override {
    told.push_back("struck " + attacker.Name + " " + std::to_string(static_cast<int>(strike)));
  }
  // Hit points are read at the moment of the call, so "injured Target 40 160" also shows that the
  // 40 had already been taken from 200 when the notice came.
  void ActorInjured(VelmorActor& actor, const VelmorHitResult& result) override {
    told.push_back("injured " + actor.Name + " " + std::to_string(result.DamageDone) + " " +
                   std::to_string(actor.HitPoints));
  }
  void ActorStruck(VelmorActor& actor, const VelmorHitResult& result) override {
    told.push_back("note " + actor.Name + " " + std::to_string(result.Hits));
  }
  // Shares the word "note" with ActorStruck; the name in the line tells a soldier's note from an
  // entity's.
  void EntityStruck(VelmorEntity& entity, const VelmorHitResult& result) override {
    told.push_back("note " + entity.Name + " " + std::to_string(result.Hits));
  }
};

class CombatNoticesTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    // Must follow CombatTest::SetUp, which installs the game's own notices and would otherwise
    // replace the recorder.
    CombatNotices::Install(&recorder_);
  }
  // Flies the trails in the air to their end. The cap of 1000 rounds keeps a trail that never
  // arrives from hanging the test; the checks after the call then fail instead.
  static void LandTrails() {
    for (int i = 0; i < 1000 && VelmorBulletTrail::AnyExist() == 1; ++i) {
      VelmorBulletTrail::UpdateAll();
      VelmorBulletTrail::RenderAll();
    }
  }
  // A shot of the rifle with no trail, so a hit lands at once.
  std::shared_ptr<VelmorActor> Shooter() {
    auto shooter = Armed("Shooter", 10, 5, VelmorActor::TEAM_GOODIES);
    shooter->Weapon->HasBulletTrail = 0;
    shooter->Weapon->NoiseRadius = 7.0f;
    shooter->Weapon->NoiseVolume = 3.0f;
    return shooter;
  }

  // Installed by plain pointer, so it has to outlive its installation: CombatTest::TearDown
  // installs nullptr before the fixture and this member are destroyed.
  Recorder recorder_;
};

TEST_F(CombatNoticesTest, AHitTellsTheNoiseTheShotTheInjuryAndTheNoteInThatOrder) {
  auto shooter = Shooter();
  auto target = Trooper("Target", 12, 5, VelmorActor::TEAM_BADDIES);
  target->Unmissable = 1;
  // With no trail to wait for, the whole chain ends inside this call. The rifle's least and
  // greatest damage are both 40, so 200 hit points become exactly 160.
  shooter->Weapon->Attack(shooter, VelmorActor::ATTACKOBJECT_ACTOR, target, nullptr, 0, nullptr,
                          nullptr, 0);
  EXPECT_EQ(target->HitPoints, 160);
  const std::vector<std::string> expected = {"heard Shooter 7 3", "struck Shooter 1",
                                             "injured Target 40 160", "note Target 1"};
  EXPECT_EQ(recorder_.told, expected);
}

TEST_F(CombatNoticesTest, AMissTellsNoInjuryAndItsNoteOnlyWhenTheTrailArrives) {
  auto shooter = Shooter();
  auto target = Trooper("Target", 12, 5, VelmorActor::TEAM_BADDIES);
  shooter->Weapon->Stunned = 1;  // chance 0: a miss, which flies its trail
  shooter->Weapon->Attack(shooter, VelmorActor::ATTACKOBJECT_ACTOR, target, nullptr, 0, nullptr,
                          nullptr, 0);
  // Compared before any trail is advanced, which shows that the note waits for the arrival and not
  // for the shot.
  const std::vector<std::string> fired = {"heard Shooter 7 3", "struck Shooter 1"};
  EXPECT_EQ(recorder_.told, fired);
  LandTrails();
  EXPECT_EQ(target->HitPoints, 200);
  const std::vector<std::string> landed = {"heard Shooter 7 3", "struck Shooter 1",
                                           "note Target 0"};
  EXPECT_EQ(recorder_.told, landed);
}

TEST_F(CombatNoticesTest, TheHitSideTellsWhatTheRecordItReceivesSays) {
  // The record is taken as it is: nothing of it is resolved again on the receiving side.
  auto target = Trooper("Target", 12, 5, VelmorActor::TEAM_BADDIES);
  auto crate = std::make_shared<VelmorEntity>();
  crate->Name = "Crate";
  // One record's numbers, with what a soldier and a crate should each tell of it; the crate's list
  // has no injury in any case.
  struct Case {
    int hits, damage, pain;
    std::vector<std::string> actorTold, entityTold;
    int hitPoints;
  };
  // From 150 hit points: a miss, a hit, a heal.
  const Case cases[] = {
      {0, 30, 1, {"note Target 0"}, {"note Crate 0"}, 150},
      {1, 30, 1, {"injured Target 30 120", "note Target 1"}, {"note Crate 1"}, 120},
      {1, -20, 0, {"injured Target -20 170", "note Target 1"}, {"note Crate 1"}, 170},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    // The same soldier serves every case, so his hit points are set back first: 150 - 30 = 120 for
    // the hit, 150 + 20 = 170 for the heal, and a miss leaves 150 although its record carries 30.
    target->HitPoints = 150;
    auto record = std::make_shared<VelmorHitResult>();
    record->Hits = c.hits;
    record->DamageDone = c.damage;
    record->CausesPain = c.pain;
    int done = 0;
    // Points to a local of this pass, so the record must not be completed after the pass ends. The
    // check below expects 1 even for the miss.
    record->HitCompletionPointer = &done;
    record->Target = target;
    recorder_.told.clear();
    record->Hit(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(target->HitPoints, c.hitPoints);
    EXPECT_EQ(recorder_.told, c.actorTold);
    recorder_.told.clear();
    // Hands the same record straight to the crate, though its Target is still the soldier: the one
    // who receives it tells the note.
    crate->GetsHit(record);
    EXPECT_EQ(recorder_.told, c.entityTold);
  }
}

TEST_F(CombatNoticesTest, WithNoneInstalledAStrikeStillLandsAndTellsNoOne) {
  CombatNotices::Install(nullptr);
  auto shooter = Shooter();
  auto target = Trooper("Target", 12, 5, VelmorActor::TEAM_BADDIES);
  target->Unmissable = 1;
  // Counted before the shot, so noises already in the shared list don't matter; only a new one
  // would fail the check.
  const std::size_t noises = VelmorAITriggerManager::SoundTriggers().size();
  shooter->Weapon->Attack(shooter, VelmorActor::ATTACKOBJECT_ACTOR, target, nullptr, 0, nullptr,
                          nullptr, 0);
  EXPECT_EQ(target->HitPoints, 160);
  EXPECT_EQ(VelmorAITriggerManager::SoundTriggers().size(), noises);
  EXPECT_FALSE(VelmorIndicator3D::All().First());
  EXPECT_TRUE(recorder_.told.empty());
}

TEST_F(CombatNoticesTest, TheGamesAnswerTellsTheTutorialOfThePlayersShotsAlone) {
  // Takes the recorder's place, so this test reads the tutorial's state and not the told list.
  InstallGameCombatNotices();
  auto target = Trooper("Target", 12, 5, VelmorActor::TEAM_NEUTRALS);
  // The baddie shoots first, so his expected 0 is read before the player's side has fired in this
  // test.
  for (const int team : {VelmorActor::TEAM_BADDIES, VelmorActor::TEAM_GOODIES}) {
    SCOPED_TRACE(team);
    auto shooter = Armed("Shooter" + std::to_string(team), 10, 3 + team, team);
    shooter->Weapon->HasBulletTrail = 0;
    VelmorTutorialSystem::Activate();
    VelmorTutorialSystem::SetMode(VelmorTutorialSystem::MODE_FIREARMFIRED);
    // The target is not made Unmissable here: the tutorial's step hangs on the shot being fired,
    // whether or not it hits.
    shooter->Weapon->Attack(shooter, VelmorActor::ATTACKOBJECT_ACTOR, target, nullptr, 0, nullptr,
                            nullptr, 0);
    EXPECT_EQ(VelmorTutorialSystem::GetDone(VelmorTutorialSystem::MODE_FIREARMFIRED),
              team == VelmorActor::TEAM_GOODIES ? 1 : 0);
    VelmorTutorialSystem::Deactivate();
  }
}

}  // namespace
}  // namespace velmor::test
