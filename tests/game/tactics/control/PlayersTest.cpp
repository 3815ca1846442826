// Players and the turn order: creation with the controller each control kind calls for, sorting by
// turn with the links following the players, GetNext wrapping, and the team-wide shield and
// turn-ended operations over the current level's soldiers.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/actors/VelmorActor.h"
#include "game/script/tutorial/VelmorTutorialFunctions.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/content/VelmorFadingMessage.h"
#include "game/shell/settings/VelmorGameSettings.h"
#include "game/tactics/VelmorMousePickController.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/actions/VelmorActorActionQueue.h"
#include "game/tactics/control/VelmorAIPlayerController.h"
#include "game/tactics/control/VelmorHumanPlayerController.h"
#include "game/tactics/sight/VelmorLineOfSightManager.h"
#include "game/world/cameras/VelmorGameCamera.h"
#include "game/world/items/VelmorArmor.h"
#include "game/world/level/VelmorLevel.h"
#include "tests/support/Logs.h"

namespace velmor::test {
namespace {

// Armour that writes down what is done to its shield.
class RecordingArmor : public VelmorArmor {
 public:
  explicit RecordingArmor(std::vector<std::string>& calls) : calls_(calls) {}
  int EnablePersonalShield(const std::shared_ptr<VelmorActor>& a) override {
    return Note("enable", a);
  }
  int RunDownPersonalShield(const std::shared_ptr<VelmorActor>& a) override {
    return Note("rundown", a);
  }
  int DisablePersonalShield(const std::shared_ptr<VelmorActor>& a) override {
    return Note("disable", a);
  }

 private:
  int Note(const char* what, const std::shared_ptr<VelmorActor>& a) {
    calls_.push_back(std::string(what) + " " + a->Name);
    return 0;
  }
  std::vector<std::string>& calls_;
};

class PlayersTest : public LoggedFolderTest {
 protected:
  void SetUp() override {
    LoggedFolderTest::SetUp();
    level_ = std::make_shared<VelmorLevel>();
    VelmorGame::CurrentLevel = level_;
  }

  std::shared_ptr<VelmorActor> Soldier(const std::string& name, int team, int enabled,
                                       bool armour) {
    auto actor = std::make_shared<VelmorActor>();
    actor->Name = name;
    actor->Team = team;
    actor->Enabled = enabled;
    if (armour) actor->Armor = std::make_shared<RecordingArmor>(calls_);
    level_->ObjectList[name] = actor;
    return actor;
  }

  static std::vector<int> Turns() {
    std::vector<int> turns;
    for (const auto& p : VelmorPlayer::Players()) turns.push_back(p->Turn);
    return turns;
  }

  std::shared_ptr<VelmorLevel> level_;
  std::vector<std::string> calls_;
};

TEST_F(PlayersTest, PlayersCreatedOutOfTurnPlayInTurnOrderAndGetNextWraps) {
  VelmorPlayer::Create(1, 3, 0);
  VelmorPlayer::Create(0, 1, 1);
  VelmorPlayer::Create(1, 2, 2);
  EXPECT_EQ(VelmorPlayer::Players()[1]->Link, 1);
  EXPECT_EQ(VelmorLineOfSightManager::GetNumberOfTeams(), 0);
  VelmorPlayer::FinalizePlayers(1);
  EXPECT_EQ(Turns(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(VelmorLineOfSightManager::GetNumberOfTeams(), 3);  // one sight table per team
  // Each link follows its player, so the order of play is the order of turns.
  const auto first = VelmorPlayer::GetFirst();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Turn, 1);
  std::vector<int> played;
  auto p = first;
  for (int i = 0; i < 7; ++i, p = p->GetNext()) played.push_back(p->Turn);
  EXPECT_EQ(played, (std::vector<int>{1, 2, 3, 1, 2, 3, 1}));
}

TEST_F(PlayersTest, TheMissionsThreePlayersGetTheirControllers) {
  VelmorPlayer::Create(0, 1, 1);
  VelmorPlayer::Create(1, 2, 2);
  VelmorPlayer::Create(1, 3, 0);
  VelmorPlayer::FinalizePlayers(1);
  const auto& players = VelmorPlayer::Players();
  ASSERT_EQ(players.size(), 3u);
  EXPECT_NE(std::dynamic_pointer_cast<VelmorHumanPlayerController>(players[0]->Controller),
            nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<VelmorAIPlayerController>(players[1]->Controller), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<VelmorAIPlayerController>(players[2]->Controller), nullptr);
  EXPECT_EQ(players[2]->Team, 0);
  EXPECT_EQ(VelmorPlayer::FindPlayerByControl(1), players[1]);
  EXPECT_EQ(VelmorPlayer::FindPlayerByControl(3), nullptr);
  EXPECT_TRUE(Errors().empty());

  VelmorGame::CurrentPlayer = VelmorPlayer::GetFirst();
  VelmorPlayer::DestroyAll();
  EXPECT_TRUE(VelmorPlayer::Players().empty());
  EXPECT_EQ(VelmorPlayer::GetFirst(), nullptr);
  EXPECT_EQ(VelmorGame::CurrentPlayer, nullptr);
}

TEST_F(PlayersTest, NetworkAndEmailPlayersHaveNoControllerAndSaySoOnce) {
  VelmorPlayer::Create(2, 1, 1);
  VelmorPlayer::Create(3, 2, 2);
  VelmorPlayer::Create(7, 3, 0);
  for (const auto& p : VelmorPlayer::Players()) EXPECT_EQ(p->Controller, nullptr);
  EXPECT_EQ(ErrorLines(), (std::vector<std::string>{"NETWORK PLAYER CONTROLLERS NOT IMPLEMENTED!",
                                                    "EMAIL PLAYER CONTROLLERS NOT IMPLEMENTED!"}));
}

TEST_F(PlayersTest, CompareAndSortLookAtTheTurnOnly) {
  VelmorPlayer a, b;
  a.Turn = b.Turn = 2;
  a.Team = 1;
  b.Team = 2;
  EXPECT_EQ(a.Compare(b), 0);
  b.Turn = 1;
  EXPECT_EQ(a.Compare(b), 1);
  EXPECT_EQ(b.Compare(a), -1);
  // Equal turns keep their creation order.
  VelmorPlayer::Create(1, 2, 2);
  VelmorPlayer::Create(1, 2, 0);
  VelmorPlayer::Create(0, 1, 1);
  VelmorPlayer::FinalizePlayers(0);
  EXPECT_EQ(VelmorLineOfSightManager::GetNumberOfTeams(), 0);
  const auto& players = VelmorPlayer::Players();
  EXPECT_EQ(players[0]->Team, 1);
  EXPECT_EQ(players[1]->Team, 2);
  EXPECT_EQ(players[2]->Team, 0);
  EXPECT_EQ(players[2]->Link, 2);
}

TEST_F(PlayersTest, ShieldsReachEnabledArmouredSoldiersOfTheTeamOnly) {
  Soldier("A", 1, 1, true);
  Soldier("B", 1, 0, true);   // disabled
  Soldier("C", 1, 1, false);  // no armour
  Soldier("D", 2, 1, true);   // other team
  VelmorPlayer player;
  player.Team = 1;
  player.EnableActorShields();
  player.RunDownActorShields();
  player.DisableActorShields();
  EXPECT_EQ(calls_, (std::vector<std::string>{"enable A", "rundown A", "disable A"}));
  // When an order has played out, the action queue takes the shields of every player down.
  calls_.clear();
  VelmorPlayer::Create(0, 1, 1);
  VelmorPlayer::Create(1, 2, 2);
  VelmorActorActionQueue::Hooks().DisableAllActorShields();
  EXPECT_EQ(calls_, (std::vector<std::string>{"disable A", "disable D"}));
  VelmorGame::CurrentLevel.reset();
  EXPECT_EQ(player.EnableActorShields(), 0);  // no level: nothing to do
}

TEST_F(PlayersTest, TurnEndedFlagsCoverDisabledSoldiersOfTheTeam) {
  auto a = Soldier("A", 1, 1, false);
  auto b = Soldier("B", 1, 0, false);
  auto d = Soldier("D", 2, 1, false);
  VelmorPlayer player;
  player.Team = 1;
  player.ForceAllActorsTurnEnded();
  EXPECT_EQ(a->TurnHasEnded, 1);
  EXPECT_EQ(b->TurnHasEnded, 1);
  EXPECT_EQ(d->TurnHasEnded, 0);
  d->TurnHasEnded = 1;
  player.ClearAllActorsTurnEnded();
  EXPECT_EQ(a->TurnHasEnded, 0);
  EXPECT_EQ(b->TurnHasEnded, 0);
  EXPECT_EQ(d->TurnHasEnded, 1);
}

// The game ends the human's turn and the two computer turns after it: what the human controller
// and the players do at each end and start.
TEST_F(PlayersTest, TheGameEndsTheHumansTurnAndTheTurnComesBackAfterTheOtherTwo) {
  VelmorPlayer::Create(0, 1, 1);
  VelmorPlayer::Create(1, 2, 2);
  VelmorPlayer::Create(1, 3, 0);
  VelmorPlayer::FinalizePlayers(1);
  VelmorGame::CurrentPlayer = VelmorPlayer::GetFirst();
  VelmorGame::GameCamera = std::make_shared<VelmorGameCamera>();
  VelmorGameSettings::EnableSelectedActorGlow();
  VelmorActor::EnableSelectionMPControllers();
  auto squad = Soldier("Squad", 1, 1, true);
  squad->XPos = 3.0f;
  squad->ZPos = 4.0f;
  squad->TurnHasEnded = 1;
  squad->SelectionOutline = 1;
  squad->SelectionMPController =
      VelmorMousePickController::CreateForActor("Squad_SELECTION_MPC", nullptr, 3, -1);
  Soldier("Raider", 2, 1, false);
  auto& human = *VelmorGame::CurrentPlayer->Controller;
  human.BindActor(squad);
  VelmorGame::TurnTime = 12.0f;
  // A tutorial that forbids ending the turn takes the HUD's button away from the player; the
  // turn still ends when the game is told to end it.
  level_->Tutorial = 1;
  VelmorTutorialFunctions::ProhibitTurnEnding();

  VelmorGame::EndTurn();
  // The human's turn ended: soldier unbound, flags cleared, selection off, shields run down.
  EXPECT_EQ(VelmorGame::CurrentPlayer->Team, 2);
  EXPECT_EQ(human.BoundActor, nullptr);
  EXPECT_EQ(squad->SelectionOutline, 0);
  EXPECT_EQ(squad->TurnHasEnded, 0);
  // The turn's end shows the level as the squad knows it, its own soldiers too, which brings their
  // selection back; a click on them on the computer's turn selects nothing (not its team).
  EXPECT_EQ(squad->SelectionMPController->Enabled, 1);
  EXPECT_EQ(calls_, (std::vector<std::string>{"rundown Squad"}));

  VelmorGame::EndTurn();
  EXPECT_EQ(VelmorGame::CurrentPlayer->Team, 0);
  EXPECT_EQ(VelmorGame::TurnNumber, 2);
  VelmorGame::GameCamera->LookAtX = VelmorGame::GameCamera->LookAtZ = 0.0f;
  VelmorGame::EndTurn();
  // Back to the human: its turn starts with the clock at 0, the selection controllers on and the
  // camera on the first soldier of the squad.
  EXPECT_EQ(VelmorGame::CurrentPlayer, VelmorPlayer::GetFirst());
  EXPECT_EQ(VelmorFadingMessage::BigWindowCaption, "Turn 2");
  EXPECT_EQ(VelmorFadingMessage::BigCaption, "Player Control");
  EXPECT_FLOAT_EQ(VelmorGame::TurnTime, 0.0f);
  EXPECT_EQ(squad->SelectionMPController->Enabled, 1);
  EXPECT_FLOAT_EQ(VelmorGame::GameCamera->LookAtX, 3.0f);
  EXPECT_FLOAT_EQ(VelmorGame::GameCamera->LookAtZ, 4.0f);
  // The shields run down at the end of the squad's turn come back on at its start.
  EXPECT_EQ(calls_, (std::vector<std::string>{"rundown Squad", "enable Squad"}));
  squad->SelectionMPController->Destroy();
}

}  // namespace
}  // namespace velmor::test
