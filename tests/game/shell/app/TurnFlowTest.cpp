// Action modes and the turn flow on a started game: the busy and settle cycle under the game's own
// clock, the first settle starting a fresh mission, the passing of turns and the win and loss
// checks, and the two-phase mission load.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorInventory.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/app/VelmorTurnServices.h"
#include "game/shell/content/VelmorAvailableMod.h"
#include "game/shell/content/VelmorFadingMessage.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/mission/VelmorMission.h"
#include "game/world/objects/VelmorBaseObject.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "tests/support/GameTestSupport.h"

namespace velmor::test {
namespace {

namespace turns = velmor::turnservices;

// A level object that will not end the turn until told to, and notes what it was asked.
class Stubborn : public VelmorBaseObject {
 public:
  // The answer given to the settle wait: 0 refuses, 1 agrees. A test can change it while the wait
  // is running.
  int Happy = 0;
  // Counts forced ends. Being forced does not change Happy, so a wait that ends with Happy at 0
  // ended by force.
  int Forced = 0;
  // The argument of each question in the order asked: the first and last entries show the change
  // from quiet to verbose, and the size is the number of questions.
  std::vector<int> Verbose;
  int IsHappyToEndTurn(int verbose) override {
    Verbose.push_back(verbose);
    return Happy;
  }
  int ForceTurnEnd() override {
    ++Forced;
    return 0;
  }
};

class TurnFlowTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    WriteFile(base_.File("Levels/Small/Level.xml"), "<VelmorLevel Name=\"Small\"/>");
    // This logged line is what MissionStarts() counts, so the two texts must stay the same.
    WriteFile(base_.File("Missions/Start.lua"), "DebugLog(\"small mission started\")\n");
  }

  // A mission file of the test's own with these win conditions.
  void WriteMission(const std::string& winConditions) {
    // The win conditions vary by test: "NONE" keeps an empty level from being won at the first
    // settle, while "ALLDEAD" wins there at once.
    WriteFile(base_.File("Missions/Small.xml"),
              "<VelmorMission Name=\"Small\" LevelFile=\"Levels/Small/Level.xml\" "
              "OnStartScript=\"Missions/Start.lua\" WinConditions=\"" +
                  winConditions + "\"/>");
  }

  // Starts the game and loads the mission through a request, as a script would.
  VelmorGame& StartWithMission(const std::string& winConditions = "NONE") {
    WriteMission(winConditions);
    VelmorGame& game = Start();
    DrainWindowMessages();
    // This only files a request. Render() has to show the loading screen before Update() will
    // load, so the order of the next two calls matters. The game comes back still in its first
    // settle wait, and most callers step on until that ends.
    VelmorGame::LoadMission("Missions/Small.xml");
    game.Render();
    game.Update();
    return game;
  }

  // Game steps until `done` answers true; false when that takes more than `limit` steps.
  static bool StepUntil(VelmorGame& game, const std::function<bool()>& done, int limit = 400) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      game.Update();
    }
    return done();
  }

  // `Stubborn` joins the level and a busy spell begins and ends at once: the settle wait asks it.
  static std::shared_ptr<Stubborn> SettleWithStubbornObject() {
    auto stubborn = std::make_shared<Stubborn>();
    // The name appears in the log line for a refusal and is also the key under which the tests
    // take the object out of the level.
    stubborn->Name = "Stubborn";
    VelmorGame::CurrentLevel->ObjectList["Stubborn"] = stubborn;
    VelmorGame::SetBusy(1);
    // Ending the busy phase starts the settle wait. No step is made here, so the caller can read
    // the clock before the first question.
    VelmorGame::CancelBusy();
    return stubborn;
  }

  // How often the mission's start script has run.
  int MissionStarts() const {
    int n = 0;
    // The comparison is evaluated before the addition, so every matching line adds 1.
    for (const std::string& line : LogLines()) n += line == "small mission started";
    return n;
  }

  static std::shared_ptr<VelmorActor> AddActor(const std::string& name, int team) {
    // The actor goes into the level under its name, so a second one with the same name replaces
    // the first. It has no weapon and no inventory unless a test gives it one.
    auto actor = std::make_shared<VelmorActor>();
    actor->Name = name;
    actor->Team = team;
    actor->Enabled = 1;  // as a soldier read from a level
    VelmorGame::CurrentLevel->ObjectList[name] = actor;
    return actor;
  }
};

// Works on the static mode members alone, without a started game.
TEST_F(TurnFlowTest, SettingTheCurrentModeChangesNothing) {
  VelmorGame::ActionMode = VelmorGame::ACTIONMODE_MOVE;
  VelmorGame::OldActionMode = VelmorGame::ACTIONMODE_TURN;
  // If this call were treated as a change, the mode being left, MOVE, would overwrite the
  // remembered TURN.
  VelmorGame::SetActionMode(VelmorGame::ACTIONMODE_MOVE, 0);
  EXPECT_EQ(VelmorGame::OldActionMode, VelmorGame::ACTIONMODE_TURN);
  // Busy, waiting, inventory and cutscene are never remembered as the mode to return to.
  VelmorGame::SetActionMode(VelmorGame::ACTIONMODE_BUSY, 0);
  EXPECT_EQ(VelmorGame::OldActionMode, VelmorGame::ACTIONMODE_MOVE);
  // The mode being left is now BUSY, which is not stored, so the remembered mode is still MOVE
  // after two changes.
  VelmorGame::SetActionMode(VelmorGame::ACTIONMODE_WAITFORTURNTOEND, 0);
  EXPECT_EQ(VelmorGame::OldActionMode, VelmorGame::ACTIONMODE_MOVE);
  EXPECT_EQ(VelmorGame::IsWaiting(), 1);
}

TEST_F(TurnFlowTest, LeavingTheSettleWaitWithSavingLogsCrash) {
  Start();
  VelmorGame::ActionMode = VelmorGame::ACTIONMODE_WAITFORTURNTOEND;
  // The 0 asks for the mode being left to be remembered, which the settle wait is not meant for.
  // The log gets its line, but the switch to NONE still takes place.
  VelmorGame::SetActionMode(VelmorGame::ACTIONMODE_NONE, 0);
  EXPECT_EQ(VelmorGame::ActionMode, VelmorGame::ACTIONMODE_NONE);
  EXPECT_NE(Log().find("Crash!"), std::string::npos);
}

TEST_F(TurnFlowTest, RestoringAnUnknownModeIsLoggedAndLeavesTheMode) {
  Start();
  VelmorGame::ActionMode = VelmorGame::ACTIONMODE_TURN;
  // A number that matches no mode. The restore has to leave the current mode alone and put the
  // number into the error log.
  VelmorGame::OldActionMode = 42;
  VelmorGame::RestoreActionMode(0);
  EXPECT_EQ(VelmorGame::ActionMode, VelmorGame::ACTIONMODE_TURN);
  EXPECT_NE(Errors().find("Cannot Restore Action Mode:42"), std::string::npos);
}

TEST_F(TurnFlowTest, AMissionLoadsOnlyAfterAFrameShowedTheLoadingScreen) {
  WriteMission("NONE");
  VelmorGame& game = Start();
  DrainWindowMessages();
  VelmorGame::LoadMission("Missions/Small.xml");
  EXPECT_EQ(VelmorInterfaceManager::IsShown(VelmorInterfaceManager::LoadingScreen), 1);
  // A step without a frame in between must not load yet, or the level would be read before the
  // loading screen had been drawn. The frame and step that follow do the load.
  game.Update();
  EXPECT_FALSE(VelmorGame::CurrentMission);
  game.Render();
  game.Update();
  ASSERT_TRUE(VelmorGame::CurrentMission);
  EXPECT_TRUE(VelmorGame::CurrentLevel);
  EXPECT_EQ(VelmorInterfaceManager::IsShown(VelmorInterfaceManager::LoadingScreen), 0);
  EXPECT_EQ(VelmorInterfaceManager::IsShown(VelmorInterfaceManager::MainGameGame), 1);
  // The HUD comes back once the level has settled.
  EXPECT_EQ(VelmorGame::IsWaiting(), 1);
  EXPECT_EQ(VelmorInterfaceManager::IsShown(VelmorInterfaceManager::MainGameHUD), 0);
  EXPECT_NE(Log().find("Current Mission has been fully loaded and instantiated."),
            std::string::npos);
  // Three players sorted by turn; the local one goes first.
  ASSERT_TRUE(VelmorGame::CurrentPlayer);
  EXPECT_EQ(VelmorGame::CurrentPlayer->Team, 1);
  EXPECT_EQ(VelmorGame::CurrentPlayer->Control, VelmorPlayer::CONTROL_LOCAL);
  // Once the wait is over the HUD that was hidden during it has to be visible.
  ASSERT_TRUE(StepUntil(game, [] { return VelmorGame::IsWaiting() == 0; }));
  EXPECT_EQ(VelmorInterfaceManager::IsShown(VelmorInterfaceManager::MainGameHUD), 1);
}

TEST_F(TurnFlowTest, AMissionRequestWinsOverASavedGameRequestOfTheSameStep) {
  WriteMission("NONE");
  VelmorGame& game = Start();
  DrainWindowMessages();
  // Both requests are pending when the step runs. The mission is loaded, and the saved game's
  // request is not dropped but stays pending afterwards.
  VelmorGame::Load(4, "");
  VelmorGame::LoadMission("Missions/Small.xml");
  game.Render();
  game.Update();
  EXPECT_TRUE(VelmorGame::CurrentMission);
  EXPECT_EQ(VelmorGame::SavedGameLoadPending, 1);
}

TEST_F(TurnFlowTest, AMissingMissionFileEndsAtTheMainMenuWithAMessage) {
  VelmorGame& game = Start();
  DrainWindowMessages();
  VelmorGame::LoadMission("Missions/None.xml");
  game.Render();
  game.Update();
  EXPECT_FALSE(VelmorGame::CurrentMission);
  // A failed load must not leave the player on the loading screen: the menu is shown, the loading
  // screen is hidden and the message names the file.
  EXPECT_EQ(VelmorInterfaceManager::IsShown(VelmorInterfaceManager::MainMenu), 1);
  EXPECT_EQ(VelmorInterfaceManager::IsShown(VelmorInterfaceManager::LoadingScreen), 0);
  EXPECT_NE(VelmorFadingMessage::SmallCaption.find("Missions/None.xml"), std::string::npos);
}

// The settle wait counts the game's own step time: the level is first asked half a second after
// the busy phase ends, and the first completed wait starts a fresh mission, once.
TEST_F(TurnFlowTest, FirstSettleStartsTheMissionOnceByGameTime) {
  VelmorGame& game = StartWithMission();
  EXPECT_EQ(VelmorGame::IsWaiting(), 1);
  EXPECT_EQ(VelmorGame::CurrentMission->Started, 0);
  // Taken when the load has finished and the wait is about to run, so the time spent loading does
  // not count.
  const float loadedAt = VelmorGame::TurnTime;
  ASSERT_TRUE(StepUntil(game, [] { return VelmorGame::IsWaiting() == 0; }));
  // With a minimum of 0.5 s, the wait has to end between 0.5 and 0.6 s of game time. The margin
  // leaves room for whole steps.
  EXPECT_GE(VelmorGame::TurnTime - loadedAt, VelmorGame::MinimumWaitTime);
  EXPECT_LT(VelmorGame::TurnTime - loadedAt, VelmorGame::MinimumWaitTime + 0.1f);
  EXPECT_EQ(VelmorGame::CurrentMission->Started, 1);
  EXPECT_EQ(MissionStarts(), 1);

  // Another order's busy phase and wait never start it again.
  VelmorGame::SetBusy(1);
  EXPECT_EQ(VelmorGame::IsBusy(), 1);
  VelmorGame::CancelBusy();
  ASSERT_TRUE(StepUntil(game, [] { return VelmorGame::IsWaiting() == 0; }));
  EXPECT_EQ(MissionStarts(), 1);
}

TEST_F(TurnFlowTest, WhilePausedTheSettleWaitDoesNotAdvance) {
  VelmorGame& game = StartWithMission();
  VelmorGame::Pause();
  // With the clock running, sixty steps would be enough to end the half-second wait. While paused
  // they must add nothing to it.
  for (int i = 0; i < 60; ++i) game.Update();
  EXPECT_EQ(VelmorGame::IsWaiting(), 1);
  VelmorGame::Resume();
  ASSERT_TRUE(StepUntil(game, [] { return VelmorGame::IsWaiting() == 0; }));
}

TEST_F(TurnFlowTest, TheInventoryCostsFiveActionPoints) {
  VelmorGame& game = StartWithMission();
  ASSERT_TRUE(StepUntil(game, [] { return VelmorGame::IsWaiting() == 0; }));
  auto soldier = AddActor("Soldier", 1);
  // The selection plays as queued actions and ends in move mode.
  VelmorGame::SelectActor(soldier);
  EXPECT_EQ(VelmorGame::IsBusy(), 1);
  EXPECT_FALSE(VelmorGame::SelectedActor());
  // Both conditions are needed. The busy phase turns into a settle wait, so "not busy" alone would
  // stop too early, and "not waiting" alone is already true while the game is busy.
  ASSERT_TRUE(
      StepUntil(game, [] { return VelmorGame::IsBusy() == 0 && VelmorGame::IsWaiting() == 0; }));
  ASSERT_EQ(VelmorGame::SelectedActor(), soldier);
  ASSERT_EQ(VelmorGame::ActionMode, VelmorGame::ACTIONMODE_MOVE);

  // One point short of the price of 5: the order is refused with a message, and neither the points
  // nor the mode change.
  soldier->ActionPoints = 4;
  VelmorGame::SetInventoryActionMode(0, 0);
  EXPECT_EQ(VelmorFadingMessage::SmallCaption, "Insufficient AP to Open Inventory");
  EXPECT_EQ(VelmorGame::ActionMode, VelmorGame::ACTIONMODE_MOVE);
  EXPECT_EQ(soldier->ActionPoints, 4);

  // Exactly the price is enough, and 5 - 5 leaves 0. Opening begins with a busy phase, with MOVE
  // remembered as the mode to return to.
  soldier->ActionPoints = 5;
  VelmorGame::SetInventoryActionMode(0, 0);
  EXPECT_EQ(soldier->ActionPoints, 0);
  EXPECT_EQ(VelmorGame::IsBusy(), 1);
  EXPECT_EQ(VelmorGame::OldActionMode, VelmorGame::ACTIONMODE_MOVE);
}

// After an order the attack mode comes back as its HUD button brings it; a soldier without a
// weapon keeps the melee mode only when he can fight with his hands, and any other goes back to
// move mode, he and the game alike.
TEST_F(TurnFlowTest, TheMeleeModeComesBackAfterAnOrderOnlyForAMeleeCapableSoldier) {
  VelmorGame& game = StartWithMission();
  ASSERT_TRUE(StepUntil(game, [] { return VelmorGame::IsWaiting() == 0; }));
  auto soldier = AddActor("Soldier", 1);
  VelmorGame::SelectActor(soldier);
  ASSERT_TRUE(
      StepUntil(game, [] { return VelmorGame::IsBusy() == 0 && VelmorGame::IsWaiting() == 0; }));
  ASSERT_EQ(VelmorGame::SelectedActor(), soldier);
  // The rule under test concerns a soldier without a weapon, so the test stops if he has one.
  ASSERT_FALSE(soldier->Weapon);
  // One soldier goes through both rounds, the capable one first. In the second round attack mode
  // is still in force at the assertion below, and it is the return after the wait that falls back
  // to MOVE.
  for (int capable : {1, 0}) {
    SCOPED_TRACE(capable);
    soldier->MeleeCapable = capable;
    VelmorGame::SetAttackActionMode(VelmorGame::ATTACKMODE_MELEE, 1, 0);
    ASSERT_EQ(VelmorGame::ActionMode, VelmorGame::ACTIONMODE_ATTACK);
    // An order plays and ends: busy, then the settle wait, then back to the mode before it.
    VelmorGame::SetBusy(0);
    VelmorGame::CancelBusy();
    ASSERT_TRUE(StepUntil(game, [] { return VelmorGame::IsWaiting() == 0; }));
    const int expected = capable == 1 ? VelmorGame::ACTIONMODE_ATTACK : VelmorGame::ACTIONMODE_MOVE;
    EXPECT_EQ(VelmorGame::ActionMode, expected);
    // The game and the soldier each hold a mode of their own, and the two must agree after the
    // return.
    EXPECT_EQ(soldier->ActionMode, expected);
  }
}

TEST_F(TurnFlowTest, TurnsPassInTurnOrderAndTheCounterGrowsWithTheNeutrals) {
  VelmorGame& game = StartWithMission();
  ASSERT_TRUE(StepUntil(game, [] { return VelmorGame::IsWaiting() == 0; }));
  // With someone standing on both sides, neither the win nor the loss check ends the mission
  // during the six turns.
  AddActor("Soldier", 1);
  AddActor("Raider", 2);
  const int teams[] = {2, 0, 1, 2, 0, 1};
  // The counter goes up when the turn passes to team 0, not when it returns to the squad. The
  // first pass, to team 2, is still turn 1; the second, to team 0, begins turn 2, which lasts
  // through teams 1 and 2.
  const int numbers[] = {1, 2, 2, 2, 3, 3};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    VelmorGame::EndTurn();
    ASSERT_TRUE(VelmorGame::CurrentPlayer);
    EXPECT_EQ(VelmorGame::CurrentPlayer->Team, teams[i]);
    EXPECT_EQ(VelmorGame::TurnNumber, numbers[i]);
  }
  // The sixth pass gives the turn back to the squad in turn 3, and the captions tell the player
  // so.
  EXPECT_EQ(VelmorFadingMessage::BigWindowCaption, "Turn 3");
  EXPECT_EQ(VelmorFadingMessage::BigCaption, "Player Control");
  EXPECT_EQ(VelmorInterfaceManager::IsShown(VelmorInterfaceManager::MissionComplete), 0);
  EXPECT_EQ(VelmorInterfaceManager::IsShown(VelmorInterfaceManager::MissionFailed), 0);
}

TEST_F(TurnFlowTest, EndingATurnWithAllOpponentsDeadWinsAndKeepsTheTurnWithTheSquad) {
  VelmorGame& game = StartWithMission("ALLDEAD");
  ASSERT_TRUE(StepUntil(game, [] { return VelmorGame::IsWaiting() == 0; }));
  // The first settle already checks: there are no opponents at all.
  EXPECT_EQ(VelmorInterfaceManager::IsShown(VelmorInterfaceManager::MissionComplete), 1);
  EXPECT_EQ(VelmorGame::IsPaused(), 1);
  // The early win has paused the game and opened its screen. Both are undone by hand so that the
  // checks below can see a new win.
  VelmorGame::Resume();
  VelmorInterfaceManager::HideAndDisable(VelmorInterfaceManager::MissionComplete, 1);
  AddActor("Soldier", 1);
  AddActor("Raider", 2);
  // The raider is still alive, so this is an ordinary pass from team 1 to team 2.
  VelmorGame::EndTurn();
  EXPECT_EQ(VelmorGame::CurrentPlayer->Team, 2);
  EXPECT_EQ(VelmorInterfaceManager::IsShown(VelmorInterfaceManager::MissionComplete), 0);
  // Taking the raider out of the level leaves no opponent, which counts as all of them being dead.
  VelmorGame::CurrentLevel->ObjectList.erase("Raider");
  VelmorGame::EndTurn();
  EXPECT_EQ(VelmorInterfaceManager::IsShown(VelmorInterfaceManager::MissionComplete), 1);
  // The ordinary order would go from team 2 to team 0. After a win the turn goes to the squad
  // instead.
  EXPECT_EQ(VelmorGame::CurrentPlayer->Team, 1);
}

TEST_F(TurnFlowTest, AWonMissionsSquadCarriesItsItemsIntoTheNextMission) {
  // The next missions' levels have a soldier of the same name; one mission keeps inventories,
  // the other does not.
  const std::string level =
      "<VelmorLevel Name=\"Next\"><LevelItem><VelmorActor><Object ActorName=\"Soldier\" "
      "Team=\"1\" Enabled=\"True\"/></VelmorActor></LevelItem></VelmorLevel>";
  WriteFile(base_.File("Levels/Next/Level.xml"), level);
  // Keep.xml says nothing about inventories, so it shows that keeping them is the default.
  // Drop.xml switches it off with RetainInventory="False".
  WriteFile(base_.File("Missions/Keep.xml"),
            "<VelmorMission Name=\"Keep\" LevelFile=\"Levels/Next/Level.xml\" "
            "WinConditions=\"ALLDEAD\"/>");
  WriteFile(base_.File("Missions/Drop.xml"),
            "<VelmorMission Name=\"Drop\" LevelFile=\"Levels/Next/Level.xml\" "
            "RetainInventory=\"False\"/>");
  VelmorGame& game = StartWithMission("ALLDEAD");
  ASSERT_TRUE(StepUntil(game, [] { return VelmorGame::IsWaiting() == 0; }));
  auto soldier = AddActor("Soldier", 1);
  auto knife = std::make_shared<VelmorWeapon>();
  knife->setName("Knife");
  VelmorGame::CurrentLevel->AddObject(knife);
  // Puts the knife into the soldier's pack at 2, 3, the place where it is looked for after each
  // load.
  knife->TakeFromEntity(soldier, 2, 3, 1);
  // There are no opponents, so the check reports a win. It also takes the inventory off the
  // soldier to be carried over, which is why he has none afterwards.
  ASSERT_EQ(VelmorGame::CheckIfGameWon(), 1);
  EXPECT_FALSE(soldier->Inventory);

  VelmorGame::LoadMission("Missions/Keep.xml");
  game.Render();
  game.Update();
  ASSERT_EQ(VelmorGame::CurrentMission->Name, "Keep");
  // A different actor object, read from the next level. The shared name is what links him to the
  // soldier of the last mission.
  auto next = VelmorGame::CurrentLevel->GetActor("Soldier");
  ASSERT_TRUE(next && next->Inventory);
  // The very same knife is expected, not a copy. Its link to its carrier must point to the new
  // actor, and the new level must find it by name.
  EXPECT_EQ(next->Inventory->GetEntity(2, 3), knife);
  EXPECT_EQ(knife->LocationInventoryActor.lock(), next);
  EXPECT_EQ(VelmorGame::CurrentLevel->GetWeapon("Knife"), knife);

  // Won again and carried into a mission that keeps nothing: the knife is gone.
  ASSERT_EQ(VelmorGame::CheckIfGameWon(), 1);
  VelmorGame::LoadMission("Missions/Drop.xml");
  game.Render();
  game.Update();
  ASSERT_EQ(VelmorGame::CurrentMission->Name, "Drop");
  auto fresh = VelmorGame::CurrentLevel->GetActor("Soldier");
  // The new soldier does have an inventory here, but the place is empty and the level knows no
  // knife.
  ASSERT_TRUE(fresh && fresh->Inventory);
  EXPECT_FALSE(fresh->Inventory->GetEntity(2, 3));
  EXPECT_FALSE(VelmorGame::CurrentLevel->GetWeapon("Knife"));
}

TEST_F(TurnFlowTest, NoFitSoldierOfTheSquadLosesTheMission) {
  VelmorGame& game = StartWithMission();
  ASSERT_TRUE(StepUntil(game, [] { return VelmorGame::IsWaiting() == 0; }));
  auto soldier = AddActor("Soldier", 1);
  AddActor("Raider", 2);
  EXPECT_EQ(VelmorGame::CheckIfAllEnabledHumanActorsAreCrippled(), 0);
  // Nobody is marked as crippled. A disabled soldier is no longer fit to fight either, so the
  // check goes from 0 to 1.
  soldier->Enabled = 0;
  EXPECT_EQ(VelmorGame::CheckIfAllEnabledHumanActorsAreCrippled(), 1);
  VelmorGame::EndTurn();
  EXPECT_EQ(VelmorInterfaceManager::IsShown(VelmorInterfaceManager::MissionFailed), 1);
  EXPECT_EQ(VelmorGame::IsPaused(), 1);
  // A lost mission does not pass the turn on to the raider's team; it stays with the squad.
  EXPECT_EQ(VelmorGame::CurrentPlayer->Team, 1);
}

TEST_F(TurnFlowTest, NoEnabledActorAtAllIsNoLoss) {
  StartWithMission();
  // On an empty level nobody is left to be unfit, so this is no loss, while "all opponents dead"
  // holds because there are none.
  EXPECT_EQ(VelmorGame::CheckIfAllEnabledHumanActorsAreCrippled(), 0);
  EXPECT_EQ(VelmorGame::AllBaddiesDead(), 1);
  // A disabled raider still exists, so AllBaddiesDead() turns to 0. The variant for enabled ones
  // passes over him and stays at 1, and the count of enabled members is 0.
  AddActor("Raider", 2)->Enabled = 0;
  EXPECT_EQ(VelmorGame::AllBaddiesDead(), 0);
  EXPECT_EQ(VelmorGame::AllEnabledBaddiesDead(), 1);
  EXPECT_EQ(VelmorGame::CountEnabledTeamMembers(2), 0);
}

TEST_F(TurnFlowTest, HeldBackCutscenesPlayWhenTheBusyPhaseEndsOnTheSquadsTurn) {
  VelmorGame& game = StartWithMission();
  ASSERT_TRUE(StepUntil(game, [] { return VelmorGame::IsWaiting() == 0; }));
  // The script sets a global variable, so the assertion at the end can tell from the same script
  // engine that it ran.
  WriteFile(base_.File("Scripts/Cut.lua"), "CutscenePlayed = true\n");
  turns::StartPendAllCutscenes(1);
  // Between the two calls around it this request is stored instead of played, and ending the hold
  // does not play it either: the path is still pending afterwards.
  VelmorGame::PlayCutscene("Scripts/Cut.lua", 0);
  turns::EndPendAllCutscenes();
  EXPECT_EQ(VelmorGame::PendingCutscene, "Scripts/Cut.lua");
  // An empty busy phase is enough to set it off. The pending path is cleared by the time the wait
  // ends.
  VelmorGame::SetBusy(1);
  VelmorGame::CancelBusy();
  ASSERT_TRUE(StepUntil(game, [] { return VelmorGame::IsWaiting() == 0; }));
  EXPECT_EQ(VelmorGame::PendingCutscene, "");
  // RunLuaScriptFromString returns the error text, so an empty string means that the assertion in
  // the script held.
  EXPECT_EQ(VelmorGame::Game->Script->RunLuaScriptFromString("assert(CutscenePlayed)"), "");
}

TEST_F(TurnFlowTest, AModLoadsItsFirstMissionAndAnUnknownModChangesNothing) {
  WriteFile(base_.File("Mods/Demo/Yard/Module.xml"),
            "<Module Title=\"Yard\" Author=\"\" FirstMission=\"Missions/First.xml\"/>");
  // The mission file lies in the mod's folder, but the level it names is the base game's, so a
  // mod's mission can use levels from outside the mod.
  WriteFile(base_.File("Mods/Demo/Yard/Missions/First.xml"),
            "<VelmorMission Name=\"Modded\" LevelFile=\"Levels/Small/Level.xml\"/>");
  VelmorGame& game = Start();
  DrainWindowMessages();
  // Fills the list that the numbers below refer to. They start at 1, and with one mod present 2 is
  // out of range.
  VelmorAvailableMod::FindAll();
  EXPECT_EQ(VelmorGame::ModIsLoadable(1), 1);
  EXPECT_EQ(VelmorGame::ModIsLoadable(2), 0);
  VelmorGame::LoadMod(2);
  game.Render();
  game.Update();
  EXPECT_FALSE(VelmorGame::CurrentMission);
  EXPECT_EQ(VelmorInterfaceManager::IsShown(VelmorInterfaceManager::LoadingScreen), 1);
  VelmorGame::LoadMod(1);
  game.Render();
  game.Update();
  ASSERT_TRUE(VelmorGame::CurrentMission);
  EXPECT_EQ(VelmorGame::CurrentMission->Name, "Modded");
  EXPECT_EQ(VelmorAvailableMod::Current(), VelmorAvailableMod::GetByIndex(1));
}

TEST_F(TurnFlowTest, AChosenDifficultyGoesToTheNextMissionOnly) {
  WriteMission("NONE");
  VelmorGame& game = Start();
  DrainWindowMessages();
  // Chosen before any mission exists, so the value has to be held until the next load.
  VelmorGame::SetDifficultyLevel(2);
  VelmorGame::LoadMission("Missions/Small.xml");
  game.Render();
  game.Update();
  ASSERT_TRUE(VelmorGame::CurrentMission);
  EXPECT_EQ(VelmorGame::CurrentMission->DifficultyLevel, 2);
  // The load uses up the choice. The second load of the same file therefore comes out with level 0
  // and not 2.
  EXPECT_EQ(VelmorGame::DifficultyLevelSet, 0);
  VelmorGame::LoadMissionInGame("Missions/Small.xml");
  game.Render();
  game.Update();
  EXPECT_EQ(VelmorGame::CurrentMission->DifficultyLevel, 0);
}

TEST_F(TurnFlowTest, TheStartingScriptCanLoadAMissionThroughTheGamesFunctions) {
  WriteMission("NONE");
  VelmorGame& game = Start();
  DrainWindowMessages();
  // The script function files the same kind of request as LoadMission: the mission is pending here
  // and loads with the frame and step below.
  ASSERT_EQ(
      game.Script->RunLuaScriptFromString("VelmorGame_LoadVelmorMission(\"Missions/Small.xml\")"),
      "");
  EXPECT_EQ(VelmorGame::MissionLoadPending, 1);
  game.Render();
  game.Update();
  ASSERT_TRUE(VelmorGame::CurrentMission);
  ASSERT_TRUE(StepUntil(game, [] { return VelmorGame::IsWaiting() == 0; }));
  ASSERT_EQ(game.Script->RunLuaScriptFromString("VelmorGame_EndTurn()"), "");
  EXPECT_EQ(VelmorGame::CurrentPlayer->Team, 2);
  // Unlike a mission load, the main menu appears at once, with no frame or step in between.
  ASSERT_EQ(game.Script->RunLuaScriptFromString("VelmorGame_LoadMainMenu()"), "");
  EXPECT_EQ(VelmorInterfaceManager::IsShown(VelmorInterfaceManager::MainMenu), 1);
  EXPECT_EQ(VelmorGame::InGameMode, 0);
}

// An object that is never happy: asked from 0.5 s on, quietly up to 1.0 s and verbosely after,
// each refusal logged; after 5.0 s of asking its end is forced and the wait ends.
TEST_F(TurnFlowTest, AnUnhappyObjectIsForcedToEndTheTurnAfterFiveSecondsOfGameTime) {
  VelmorGame& game = StartWithMission();
  ASSERT_TRUE(StepUntil(game, [] { return VelmorGame::IsWaiting() == 0; }));
  auto stubborn = SettleWithStubbornObject();
  const float cancelledAt = VelmorGame::TurnTime;
  // A negative time means "not asked yet", as game time here is not below zero.
  float firstAsked = -1.0f;
  ASSERT_TRUE(StepUntil(game, [&] {
    // Runs before each step, so it notes the time at the end of the step in which the first
    // question came. That can be up to a step late, which the upper limit of 0.05 s allows for.
    if (firstAsked < 0.0f && !stubborn->Verbose.empty()) firstAsked = VelmorGame::TurnTime;
    return VelmorGame::IsWaiting() == 0;
  }));
  const float waited = VelmorGame::TurnTime - cancelledAt;
  EXPECT_GT(firstAsked - cancelledAt, VelmorGame::MinimumWaitTime);
  EXPECT_LT(firstAsked - cancelledAt, VelmorGame::MinimumWaitTime + 0.05f);
  // Measured from the end of the busy phase, the whole wait has to last a little more than 5.0 s
  // and less than 5.05 s.
  EXPECT_GT(waited, VelmorGame::MaximumWaitTime);
  EXPECT_LT(waited, VelmorGame::MaximumWaitTime + 0.05f);
  EXPECT_EQ(stubborn->Forced, 1);
  ASSERT_FALSE(stubborn->Verbose.empty());
  // The first question, shortly after 0.5 s, is a quiet one; the last, near 5.0 s, is verbose.
  EXPECT_EQ(stubborn->Verbose.front(), 0);
  EXPECT_EQ(stubborn->Verbose.back(), 1);
  int refusals = 0;
  for (const std::string& line : LogLines()) refusals += line == "Object: Stubborn says NO!";
  // Quiet questions are logged as well, so the number of refusals in the log equals the number of
  // questions.
  EXPECT_EQ(refusals, static_cast<int>(stubborn->Verbose.size()));
  // Happy is still 0, so the object would go on refusing if it stayed in the level.
  VelmorGame::CurrentLevel->ObjectList.erase("Stubborn");
}

TEST_F(TurnFlowTest, AnObjectThatBecomesHappyEndsTheWaitWithoutForcing) {
  VelmorGame& game = StartWithMission();
  ASSERT_TRUE(StepUntil(game, [] { return VelmorGame::IsWaiting() == 0; }));
  auto stubborn = SettleWithStubbornObject();
  // Forty-five steps take the wait past its 0.5 s minimum but not to the 5.0 s at which the object
  // would be forced.
  for (int i = 0; i < 45; ++i) game.Update();
  EXPECT_EQ(VelmorGame::IsWaiting(), 1);
  stubborn->Happy = 1;
  // One step is enough: the object is asked again, agrees, and the wait ends in that same step.
  game.Update();
  EXPECT_EQ(VelmorGame::IsWaiting(), 0);
  EXPECT_EQ(stubborn->Forced, 0);
  VelmorGame::CurrentLevel->ObjectList.erase("Stubborn");
}

TEST_F(TurnFlowTest, TheLevelsTurnEndFunctionHearsTheEndingTeam) {
  // Appends the team number it is given to a table, so both the order and the number of calls can
  // be checked.
  WriteFile(base_.File("Levels/Small/Small.lua"),
            "Ended = {}\nfunction Small_OnTurnEnd(team) Ended[#Ended + 1] = team end\n");
  // Written here and not through StartWithMission(), which would replace the file with one that
  // names no accompanying script.
  WriteFile(base_.File("Missions/Small.xml"),
            "<VelmorMission Name=\"Small\" LevelFile=\"Levels/Small/Level.xml\" "
            "AccompanyingScriptFile=\"Levels/Small/Small.lua\"/>");
  VelmorGame& game = Start();
  DrainWindowMessages();
  VelmorGame::LoadMission("Missions/Small.xml");
  game.Render();
  game.Update();
  ASSERT_TRUE(VelmorGame::CurrentLevel);
  // The XML does not name the function. The game has found it in the accompanying script under the
  // level's name, Small, followed by _OnTurnEnd.
  ASSERT_EQ(VelmorGame::CurrentLevel->OnTurnEndEventName, "Small_OnTurnEnd");
  VelmorGame::EndTurn();
  VelmorGame::EndTurn();
  VelmorGame::EndTurn();
  // Runs in the level's own script engine, where the table lives, and not in the game's. The
  // expected 1, 2, 0 are the teams whose turns end, not the ones that follow.
  EXPECT_EQ(VelmorGame::CurrentLevel->VM->RunLuaScriptFromString(
                "assert(#Ended == 3 and Ended[1] == 1 and Ended[2] == 2 and Ended[3] == 0)"),
            "");
}

TEST_F(TurnFlowTest, AMissionWhoseLevelIsMissingEndsAtTheMainMenu) {
  WriteFile(base_.File("Missions/NoLevel.xml"),
            "<VelmorMission Name=\"NoLevel\" LevelFile=\"Levels/None/Level.xml\"/>");
  VelmorGame& game = Start();
  DrainWindowMessages();
  VelmorGame::LoadMission("Missions/NoLevel.xml");
  game.Render();
  game.Update();
  // The mission file itself could be read, but without its level the mission is not kept either.
  EXPECT_FALSE(VelmorGame::CurrentMission);
  EXPECT_FALSE(VelmorGame::CurrentLevel);
  EXPECT_EQ(VelmorInterfaceManager::IsShown(VelmorInterfaceManager::MainMenu), 1);
  EXPECT_EQ(VelmorFadingMessage::SmallCaption,
            "Mission Missions/NoLevel.xml could not be loaded: its level is missing or broken");
  // Nothing is compared afterwards: the point is that the game can go on stepping with neither a
  // mission nor a level.
  for (int i = 0; i < 30; ++i) game.Update();
}

// A mistyped --mission path (the switch loads its mission this way) says that there is no such
// file, not only that the mission could not be loaded.
TEST_F(TurnFlowTest, AMissionFileThatIsNotThereSaysSo) {
  VelmorGame& game = Start();
  DrainWindowMessages();
  VelmorGame::LoadMission("Missions/Mispelt.xml");
  game.Render();
  game.Update();
  EXPECT_FALSE(VelmorGame::CurrentMission);
  EXPECT_EQ(VelmorInterfaceManager::IsShown(VelmorInterfaceManager::MainMenu), 1);
  // The reason after the colon differs from the one for a missing level, so the player can tell
  // which of the two files is absent.
  const std::string message =
      "Mission Missions/Mispelt.xml could not be loaded: there is no such file";
  EXPECT_EQ(VelmorFadingMessage::SmallCaption, message);
  // The same sentence goes to the screen and to the error log.
  EXPECT_NE(Errors().find(message), std::string::npos) << Errors();
}

// A misspelt LevelFile attribute leaves the mission without a level: the log names the attribute
// (the misspelt one as unknown, LevelFile as missing) rather than a level file of no name.
TEST_F(TurnFlowTest, AMissionWithoutItsLevelFileAttributeNamesIt) {
  WriteFile(base_.File("Missions/NoLevelFile.xml"),
            "<VelmorMission Name=\"Typo\" LevelFiel=\"Levels/Small/Level.xml\"/>");
  VelmorGame& game = Start();
  DrainWindowMessages();
  VelmorGame::LoadMission("Missions/NoLevelFile.xml");
  game.Render();
  game.Update();
  EXPECT_FALSE(VelmorGame::CurrentLevel);
  EXPECT_EQ(VelmorInterfaceManager::IsShown(VelmorInterfaceManager::MainMenu), 1);
  const std::string log = Log();
  // The warning gives the file, line and element, so the author of the mission can go straight to
  // the spot.
  EXPECT_NE(log.find("**Warning** - Missions/NoLevelFile.xml line 1: element VelmorMission: "
                     "attribute LevelFile "
                     "missing"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("**Warning** - Missions/NoLevelFile.xml line 1: element VelmorMission: "
                     "attribute LevelFiel is not one the game reads; ignored"),
            std::string::npos)
      << log;
  EXPECT_NE(Errors().find("Mission Typo: no level to load: its attribute LevelFile is missing, "
                          "empty or refused"),
            std::string::npos)
      << Errors();
  // The two spaces are intended: they are what an empty file name would leave in the message. The
  // search has to find nothing.
  EXPECT_EQ(Errors().find("Level file  not found"), std::string::npos) << Errors();
}

}  // namespace
}  // namespace velmor::test
