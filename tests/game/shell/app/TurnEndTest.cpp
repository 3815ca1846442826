// The turn boundary through the game's own end of turn: action points come back at each team's
// turn start (a quarter for the crippled), stuns of soldiers and of their weapons wear off at the
// end of their own team's turns, passive points are dropped, perception triggers age and the list
// of newly seen enemies empties; and the blasts that stun.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorInventory.h"
#include "game/script/cutscenes/VelmorCutscene.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorAITrigger.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/sight/VelmorNewlyDiscoveredActor.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/indicators/VelmorIndicator3D.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorLevel.h"
#include "tests/support/GameTestSupport.h"

namespace velmor::test {
namespace {

class TurnEndTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    WriteFile(base_.File("Levels/Small/Level.xml"), "<VelmorLevel Name=\"Small\"/>");
    WriteFile(base_.File("Missions/Small.xml"),
              "<VelmorMission Name=\"Small\" LevelFile=\"Levels/Small/Level.xml\" "
              "WinConditions=\"NONE\"/>");
  }

  // A started game on the small mission, settled and on the squad's first turn.
  VelmorGame& StartSettled() {
    VelmorGame& game = Start();
    DrainWindowMessages();
    VelmorGame::LoadMission("Missions/Small.xml");
    game.Render();
    game.Update();
    for (int i = 0; i < 400 && VelmorGame::IsWaiting() == 1; ++i) game.Update();
    EXPECT_EQ(VelmorGame::IsWaiting(), 0);
    EXPECT_EQ(VelmorGame::CurrentPlayer->Team, 1);
    return game;
  }

  static std::shared_ptr<VelmorActor> AddActor(const std::string& name, int team, int maximum) {
    auto actor = std::make_shared<VelmorActor>();
    actor->Name = name;
    actor->Team = team;
    actor->Enabled = 1;
    actor->MaximumActionPoints = maximum;
    actor->ActionPoints = maximum;
    VelmorGame::CurrentLevel->ObjectList[name] = actor;
    return actor;
  }

  static std::shared_ptr<VelmorWeapon> StunnedWeapon(const std::string& name, int turns) {
    auto weapon = std::make_shared<VelmorWeapon>();
    weapon->setName(name);
    weapon->Stunned = 1;
    weapon->StunTurns = turns;
    return weapon;
  }

  // The team whose turn it is now ends it.
  static int EndTurnOf(int team) {
    EXPECT_EQ(VelmorGame::CurrentPlayer->Team, team);
    VelmorGame::EndTurn();
    return VelmorGame::CurrentPlayer->Team;
  }
};

TEST_F(TurnEndTest, TwoFullTurnsRefillPointsClearPassivePointsAndCountAStunDown) {
  StartSettled();
  auto soldier = AddActor("Soldier", 1, 30);
  auto wounded = AddActor("Wounded", 1, 13);
  wounded->Crippled = 1;
  auto raider = AddActor("Raider", 2, 20);
  // The squad's soldier is stunned for two turns with a stunned rifle in hand and a stunned pistol
  // in its pack; a stunned second weapon does not recover with them.
  soldier->Stunned = 1;
  soldier->StunTurns = 2;
  soldier->Weapon = StunnedWeapon("Rifle", 1);
  soldier->WeaponTwo = StunnedWeapon("Spare", 1);
  soldier->Inventory = std::make_shared<VelmorInventory>();
  auto pistol = StunnedWeapon("Pistol", 2);
  soldier->Inventory->SetEntity(1, 4, pistol);

  // The squad's turn: the soldier walks, the raider kept its points for reaction fire and
  // defence last turn.
  soldier->SubtractActionPoints(25);
  wounded->SubtractActionPoints(3);
  raider->SetupPassiveAttackMode();
  EXPECT_EQ(raider->ActionPoints, 0);
  EXPECT_EQ(raider->PassiveAttackActionPoints, 20);

  EXPECT_EQ(EndTurnOf(1), 2);
  EXPECT_EQ(soldier->StunTurns, 1);
  EXPECT_EQ(soldier->Weapon->Stunned, 0);
  EXPECT_EQ(soldier->Weapon->StunTurns, 0);
  EXPECT_EQ(pistol->StunTurns, 1);
  EXPECT_EQ(soldier->WeaponTwo->StunTurns, 1);
  // The raiders' turn begins: full points, the passive points gone unused.
  EXPECT_EQ(raider->ActionPoints, 20);
  EXPECT_EQ(raider->PassiveAttackActionPoints, 0);
  EXPECT_EQ(soldier->ActionPoints, 5);
  raider->SubtractActionPoints(8);
  raider->SetupPassiveDefenseMode();
  EXPECT_EQ(raider->PassiveDefenseActionPoints, 12);

  EXPECT_EQ(EndTurnOf(2), 0);
  EXPECT_EQ(EndTurnOf(0), 1);
  // Other teams' turn ends leave the squad's stun alone; its own turn start refills it, the
  // crippled soldier with a quarter of 13.
  EXPECT_EQ(soldier->Stunned, 1);
  EXPECT_EQ(soldier->StunTurns, 1);
  EXPECT_EQ(soldier->ActionPoints, 30);
  EXPECT_EQ(wounded->ActionPoints, 3);
  EXPECT_EQ(raider->PassiveDefenseActionPoints, 12);
  EXPECT_EQ(VelmorGame::TurnNumber, 2);

  // The second turn: the stun wears off at the squad's own turn end.
  EXPECT_EQ(EndTurnOf(1), 2);
  EXPECT_EQ(soldier->Stunned, 0);
  EXPECT_EQ(soldier->StunTurns, 0);
  EXPECT_EQ(pistol->Stunned, 0);
  EXPECT_EQ(soldier->WeaponTwo->Stunned, 1);
  EXPECT_EQ(raider->PassiveDefenseActionPoints, 0);
  EXPECT_EQ(raider->ActionPoints, 20);
  EXPECT_EQ(EndTurnOf(2), 0);
  EXPECT_EQ(EndTurnOf(0), 1);
  EXPECT_EQ(VelmorGame::TurnNumber, 3);
}

TEST_F(TurnEndTest, EachTurnChangeIsLoggedAndOnTheDiskAtOnce) {
  StartSettled();
  const int next = EndTurnOf(1);
  // Read past the debug log's buffer: what a person reading the file during play sees.
  const std::string onDisk = ReadFile(DataFolder() + "VDebug.txt");
  const std::string line = "Turn " + std::to_string(VelmorGame::TurnNumber) + ": team " +
                           std::to_string(next) + " (computer)\r\n";
  EXPECT_NE(onDisk.find(line), std::string::npos) << onDisk.substr(onDisk.size() - 400);
  while (VelmorGame::CurrentPlayer->Team != 1) VelmorGame::EndTurn();
  const std::string back = ReadFile(DataFolder() + "VDebug.txt");
  EXPECT_NE(back.find("Turn " + std::to_string(VelmorGame::TurnNumber) + ": team 1 (local)\r\n"),
            std::string::npos);
}

TEST_F(TurnEndTest, AnEndedTurnAgesPerceptionTriggersAndForgetsNewlySeenEnemies) {
  StartSettled();
  auto soldier = AddActor("Soldier", 1, 30);
  auto raider = AddActor("Raider", 2, 20);
  auto node = std::make_shared<VelmorPathNode>();
  ASSERT_TRUE(VelmorAITriggerManager::CreateSoundTrigger(1.0f, 0.0f, 1.0f, node, 5.0f, 1.0f));
  VelmorNewlyDiscoveredActor::Add(raider, soldier);
  ASSERT_EQ(VelmorNewlyDiscoveredActor::Count(), 1);

  VelmorGame::EndTurn();
  // The squad's footsteps are what the raiders' AI hears now.
  EXPECT_TRUE(VelmorAITriggerManager::AllTriggers().empty());
  EXPECT_EQ(VelmorAITriggerManager::OldSoundTriggers().size(), 1u);
  EXPECT_EQ(VelmorNewlyDiscoveredActor::Count(), 0);
  VelmorGame::EndTurn();
  EXPECT_TRUE(VelmorAITriggerManager::OldAllTriggers().empty());
}

// A cutscene that updates sight refills the squad's points through the same rule as a turn start.
TEST_F(TurnEndTest, TheCutscenesRefillIsTheTurnStartsRule) {
  StartSettled();
  auto wounded = AddActor("Wounded", 1, 30);
  wounded->Crippled = 1;
  wounded->ActionPoints = 0;
  wounded->PassiveAttackActionPoints = 4;
  ASSERT_TRUE(VelmorCutscene::Hooks().ReplenishAllActionPoints);
  VelmorCutscene::Hooks().ReplenishAllActionPoints(1);
  EXPECT_EQ(wounded->ActionPoints, 7);
  EXPECT_EQ(wounded->PassiveAttackActionPoints, 0);
}

TEST_F(TurnEndTest, StunsAddUpUnderOneIndicatorAndUnStunClearsIt) {
  StartSettled();
  auto soldier = AddActor("Soldier", 1, 30);
  // At the blast's edge the least stun, at its centre the most (strength 1).
  soldier->Stun(4.0f, 4.0f, 1.0f);
  EXPECT_EQ(soldier->Stunned, 1);
  EXPECT_EQ(soldier->StunTurns, 1);
  auto indicator = soldier->StunIndicator;
  ASSERT_TRUE(indicator);
  soldier->Stun(0.0f, 4.0f, 1.0f);
  EXPECT_EQ(soldier->StunTurns, 6);
  EXPECT_EQ(soldier->StunIndicator, indicator);
  soldier->UnStun();
  EXPECT_EQ(soldier->Stunned, 0);
  EXPECT_EQ(soldier->StunTurns, 0);
  EXPECT_FALSE(soldier->StunIndicator);
}

// A stun blast stuns the living within its radius, an EMP blast what runs on electricity: the
// robots and the electrical weapons in anyone's hands.
TEST_F(TurnEndTest, StunAndEmpBlastsStunWhatTheyReach) {
  StartSettled();
  struct Case {
    int type;
    bool organicStunned, robotStunned, farStunned, stunGunStunned;
  };
  auto weapon = [](int electrical) {
    auto w = std::make_shared<VelmorWeapon>();
    w->Electrical = electrical;
    return w;
  };
  for (const Case& c : {Case{VelmorEntity::EXPLOSIONTYPE_STUN, true, false, false, false},
                        Case{VelmorEntity::EXPLOSIONTYPE_EMP, false, true, false, true}}) {
    SCOPED_TRACE(c.type);
    auto organic = AddActor("Organic", 1, 30);
    auto robot = AddActor("Robot", 2, 30);
    robot->Organic = 0;
    robot->Electrical = 1;
    auto far = AddActor("Far", 1, 30);
    organic->Weapon = weapon(1);
    robot->Weapon = weapon(0);
    far->Weapon = weapon(1);
    organic->XPos = 1.0f;
    robot->ZPos = 2.0f;
    far->XPos = 6.0f;
    auto grenade = std::make_shared<VelmorEntity>();
    grenade->setName("Grenade");
    grenade->ExplosionType = c.type;
    grenade->ExplosionRadius = 4.0f;
    grenade->ExplosionStrength = 1.0f;
    grenade->ExplosionDuration = 1.0f;
    VelmorGame::CurrentLevel->AddObject(grenade);
    grenade->Explode();
    grenade->UpdateExploding(0.4f);
    EXPECT_EQ(organic->Stunned, 0) << "a stun lands only once half the blast has passed";
    grenade->UpdateExploding(0.2f);
    EXPECT_EQ(organic->Stunned == 1, c.organicStunned);
    EXPECT_EQ(robot->Stunned == 1, c.robotStunned);
    EXPECT_EQ(far->Stunned == 1, c.farStunned);
    EXPECT_EQ(organic->Weapon->Stunned == 1, c.stunGunStunned);
    EXPECT_EQ(organic->Weapon->StunTurns > 0, c.stunGunStunned);
    EXPECT_EQ(robot->Weapon->Stunned, 0) << "a weapon that runs on nothing electrical";
    EXPECT_EQ(far->Weapon->Stunned, 0) << "out of the blast";
  }
}

}  // namespace
}  // namespace velmor::test
