// The computer players' controller: which soldier it drives, the order of the state functions it
// calls, its bounded turns, the script-fault lines and the hidden-movement flag.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/shell/content/VelmorFadingMessage.h"
#include "tests/game/tactics/control/AITestSupport.h"
#include "tests/support/Logs.h"

namespace velmor::test {
namespace {

class AIPlayerControllerTest : public LoggedFolderTest, public AIWorld {
 protected:
  void SetUp() override {
    LoggedFolderTest::SetUp();
    BeginAI();
    Use({"........", "........", "........", "........"});
  }
  void TearDown() override {
    VelmorAIPlayerController::MaxDecisionsPerSoldier = 40;
    EndAI();
    LoggedFolderTest::TearDown();
  }

  // Script functions for the prefix that append their own name to Calls; each ChangeState answers
  // from its table of states (the state it is in when the table has no answer).
  void RecordingScripts(const std::string& prefix) {
    Script(
        "Calls = {} Answers = {} "
        "local function record(name) Calls[#Calls + 1] = name end "
        "for _, group in ipairs({'Global', 'Static', 'Attack', 'Defend', 'Protect', 'Flank', "
        "    'FindSniperPoint', 'Snipe', 'FindAmbushPoint', 'Ambush', 'FindHidePoint', 'Hide', "
        "    'Flee', 'Hunt', 'Sneak', 'Lure', 'Scout', 'ReachPoint'}) do "
        "  for _, step in ipairs({'TransitionIn', 'TransitionOut', 'Update'}) do "
        "    local name = group .. '_' .. step "
        "    _G['" +
        prefix +
        "_' .. name] = function() record(name) end "
        "  end "
        "  local name = group .. '_ChangeState' "
        "  _G['" +
        prefix +
        "_' .. name] = function() record(name) "
        "    local answer = Answers[name] "
        "    if type(answer) == 'table' then answer = table.remove(answer, 1) end "
        "    if answer == nil then return GetState() end "
        "    return answer end "
        "end");
  }
  std::string Calls() { return Value("table.concat(Calls, ' ')"); }

  bool TurnPassed() const { return VelmorGame::CurrentPlayer != computer; }
};

TEST_F(AIPlayerControllerTest, ANewGlobalStateRunsItsFunctionsInTheirOrder) {
  auto guard = Computer("Guard", 1, 1, "Guard");
  RecordingScripts("Guard");
  Script("Answers.Global_ChangeState = {STATE_ATTACK} Answers.Attack_ChangeState = {STATE_AMBUSH}");
  ASSERT_EQ(controller->Update(1.0f / 30.0f), 0);
  EXPECT_EQ(Calls(),
            "Global_ChangeState Global_TransitionOut Attack_TransitionIn Global_Update "
            "Attack_ChangeState Attack_TransitionOut Ambush_TransitionIn");
  EXPECT_EQ(guard->State, 8);
  EXPECT_EQ(controller->GetBoundActor(), guard);
  // Only the global change is noted: Attack is not the static state.
  ASSERT_EQ(controller->StateChangeList.size(), 1u);
  EXPECT_EQ(controller->StateChangeList.front()->StateFrom, 0);
  EXPECT_EQ(controller->StateChangeList.front()->StateTo, 1);

  // Ambush has its own step: unchanged, it updates.
  Script("Calls = {}");
  controller->Update(1.0f / 30.0f);
  EXPECT_EQ(Calls(), "Global_ChangeState Global_Update Ambush_ChangeState Ambush_Update");
}

TEST_F(AIPlayerControllerTest, StatesWithoutAStepOfTheirOwnRunOnlyTheGlobalFunctions) {
  auto guard = Computer("Guard", 1, 1, "Guard");
  RecordingScripts("Guard");
  for (int state : {3, 4, 5, 6, 7, 9, 10, 11, 13, 14}) {
    SCOPED_TRACE(state);
    guard->State = state;
    Script("Calls = {}");
    controller->Update(1.0f / 30.0f);
    EXPECT_EQ(Calls(), "Global_ChangeState Global_Update");
  }
  // A failed ChangeState reads as 0: the soldier goes back to the static state.
  guard->State = 10;
  Script("Guard_Global_ChangeState = function() error('broken') end Calls = {}");
  controller->Update(1.0f / 30.0f);
  EXPECT_EQ(guard->State, 0);
  EXPECT_EQ(Calls(),
            "Global_TransitionOut Static_TransitionIn Global_Update Static_ChangeState "
            "Static_Update");
  EXPECT_NE(Errors().find("Guard_Global_ChangeState"), std::string::npos);
}

TEST_F(AIPlayerControllerTest, TheFirstSoldierInObjectOrderStillToActIsDriven) {
  auto stunned = Computer("Able", 1, 1, "Able");
  auto disabled = Computer("Baker", 2, 1, "Baker");
  auto ended = Computer("Charlie", 3, 1, "Charlie");
  auto human = Computer("Delta", 4, 1, "Delta", 1);
  auto ready = Computer("Echo", 5, 1, "Echo");
  stunned->Stunned = 1;
  disabled->Enabled = 0;
  ended->TurnHasEnded = 1;
  for (const char* prefix : {"Able", "Baker", "Charlie", "Delta", "Echo"}) RecordingScripts(prefix);
  controller->Update(1.0f / 30.0f);
  EXPECT_EQ(controller->GetBoundActor(), ready);
  EXPECT_FALSE(TurnPassed());

  // With none left the computer's turn ends, without a script call.
  ready->TurnHasEnded = 1;
  Script("Calls = {}");
  controller->Update(1.0f / 30.0f);
  EXPECT_TRUE(TurnPassed());
  EXPECT_EQ(Calls(), "");
}

TEST_F(AIPlayerControllerTest, AnyActionModeButNoneEndsTheComputersTurnAtOnce) {
  Computer("Guard", 1, 1, "Guard");
  RecordingScripts("Guard");
  VelmorGame::ActionMode = VelmorGame::ACTIONMODE_MOVE;
  controller->Update(1.0f / 30.0f);
  EXPECT_TRUE(TurnPassed());
  EXPECT_EQ(Calls(), "");
}

TEST_F(AIPlayerControllerTest, ASoldierThatNeverEndsItsTurnHasItEndedForIt) {
  VelmorAIPlayerController::MaxDecisionsPerSoldier = 3;
  auto idle = Computer("Idler", 1, 1, "Idler");
  auto looping = Computer("Looper", 2, 1, "Looper");
  // One decides and orders nothing; the other's script never returns.
  RecordingScripts("Idler");
  RecordingScripts("Looper");
  Script("Looper_Global_Update = function() while true do end end");
  machine->SetInstructionLimit(200000);

  for (int i = 0; i < 3; ++i) controller->Update(1.0f / 30.0f);
  EXPECT_EQ(idle->TurnHasEnded, 0);
  controller->Update(1.0f / 30.0f);
  EXPECT_EQ(idle->TurnHasEnded, 1);
  EXPECT_NE(Errors().find("AI soldier Idler (Idler) did not end its turn within 3 decisions; its "
                          "turn is ended for it. Level:Levels/Yard/Level.xml"),
            std::string::npos)
      << Errors();

  // The endless script is stopped each time as a script error, and the same bound ends the turn.
  for (int i = 0; i < 4; ++i) controller->Update(1.0f / 30.0f);
  EXPECT_EQ(looping->TurnHasEnded, 1);
  EXPECT_NE(Errors().find("Looper_Global_Update"), std::string::npos);
  EXPECT_NE(Errors().find("AI soldier Looper (Looper) did not end its turn"), std::string::npos);
  EXPECT_FALSE(TurnPassed());
  controller->Update(1.0f / 30.0f);
  EXPECT_TRUE(TurnPassed());
}

TEST_F(AIPlayerControllerTest, ScriptFaultsAreWrittenToTheSeriousErrorLog) {
  controller->NoteStateChange(1, 0);
  controller->NoteStateChange(0, 1);
  controller->CheckStateChanges();
  const std::string level = "Levels/Yard/Level.xml";
  EXPECT_EQ(
      ErrorLines(),
      (std::vector<std::string>{
          "*Warning* - Multiple AI State changes without any action. Level:" + level + "Listing:",
          "StateChange - From:0 To:1", "StateChange - From:1 To:0"}));
  // Listing does not empty the list; an action does, without counting when it is kind 0.
  EXPECT_EQ(controller->StateChangeList.size(), 2u);
  controller->NoteAction(0);
  EXPECT_TRUE(controller->StateChangeList.empty());
  EXPECT_EQ(controller->ActionsSinceQueueProcessed, 0);

  const std::string multiple =
      "Multiple Actions Queued in the AI Scripts! Only one action should be queued at a time. The "
      "queue must be permitted to start and empty before queueing another:" +
      level;
  const auto count = [&] {
    int n = 0;
    for (const std::string& line : ErrorLines()) n += line == multiple ? 1 : 0;
    return n;
  };
  controller->NoteAction(1);
  EXPECT_EQ(count(), 0);
  controller->NoteAction(1);
  EXPECT_EQ(count(), 1);
  controller->NoteAction(1);
  EXPECT_EQ(count(), 2);
  controller->NoteQueueProcessing();
  controller->NoteAction(1);
  EXPECT_EQ(count(), 2);
}

TEST_F(AIPlayerControllerTest, BindingShowsHiddenMovementForSoldiersThePlayerCannotSee) {
  auto unseen = Computer("Hidden", 1, 1, "Guard");
  auto seen = Computer("Seen", 2, 1, "Guard");
  unseen->Visible = 0;
  seen->Visible = 1;
  controller->BindActor(unseen);
  EXPECT_EQ(controller->HMInterfaceShowing, 1);
  controller->BindActor(seen);
  EXPECT_EQ(controller->HMInterfaceShowing, 0);
  // Binding the same soldier again changes neither the flag nor the noted state changes.
  controller->NoteStateChange(1, 0);
  seen->Visible = 0;
  controller->BindActor(seen);
  EXPECT_EQ(controller->HMInterfaceShowing, 0);
  EXPECT_EQ(controller->StateChangeList.size(), 1u);
  // Another soldier empties them.
  controller->BindActor(unseen);
  EXPECT_TRUE(controller->StateChangeList.empty());
  EXPECT_EQ(controller->HMInterfaceShowing, 1);

  // A stunned soldier is refused with a message and the bound one stays.
  auto stunned = Computer("Stunned", 3, 1, "Guard");
  stunned->DisplayName = "Private Stone";
  stunned->Stunned = 1;
  controller->BindActor(stunned);
  EXPECT_EQ(controller->GetBoundActor(), unseen);
  EXPECT_EQ(VelmorFadingMessage::SmallCaption, "Private Stone is stunned.");

  controller->BindActor(nullptr);
  EXPECT_EQ(controller->GetBoundActor(), nullptr);
  EXPECT_EQ(controller->HMInterfaceShowing, 0);
  const std::string log = Log();
  EXPECT_NE(log.find("BindActor:Hidden"), std::string::npos);
  EXPECT_NE(log.find("HMInterfaceShowing Becomes True"), std::string::npos);
  EXPECT_NE(log.find("HMInterfaceShowing Becomes False"), std::string::npos);
}

// A whole computer turn through the AI functions: the soldier walks to the right-most tile it can
// reach, then ends its turn, and with no soldier left the turn passes.
TEST_F(AIPlayerControllerTest, AComputerTurnMovesAndEnds) {
  auto scout = Computer("Scout", 1, 1, "Scout");
  Script(
      "function Scout_Global_ChangeState() return STATE_STATIC end "
      "function Scout_Global_Update() end "
      "function Scout_Static_ChangeState() return STATE_STATIC end "
      "function Scout_Static_Update() "
      "  local node = FindRightMostViablePathNode() "
      "  if node ~= nil and not PathNodesAreEqual(node, GetCurrentPathNode()) "
      "      and CanAffordToMoveTo(node) then WalkToNode(node) else EndTurn() end "
      "end");
  controller->Update(1.0f / 30.0f);
  EXPECT_EQ(VelmorGame::ActionMode, VelmorGame::ACTIONMODE_BUSY);
  EXPECT_EQ(VelmorActorActionQueue::IsProcessing(), 1);
  // The decision saw the tiles the soldier's points reach this turn.
  int rightMost = -1;
  for (const auto& node : grid_->ViableNodes) rightMost = std::max(rightMost, node->MapX);
  EXPECT_GT(rightMost, 2);
  PlayOrder({scout});
  ASSERT_TRUE(scout->PathNode);
  EXPECT_EQ(scout->PathNode->MapX, rightMost);
  EXPECT_LT(scout->ActionPoints, 40);
  EXPECT_EQ(scout->TurnHasEnded, 0);

  controller->Update(1.0f / 30.0f);
  EXPECT_EQ(scout->TurnHasEnded, 1);
  EXPECT_EQ(controller->ActionsSinceQueueProcessed, 0);
  EXPECT_FALSE(TurnPassed());
  controller->Update(1.0f / 30.0f);
  EXPECT_TRUE(TurnPassed());
  EXPECT_EQ(Errors(), "");
}

}  // namespace
}  // namespace velmor::test
