// The action queue played step by step on the manual clock: a planned walk, builders chained by
// hand, a walk cut short by a sighting, computer soldiers skipped behind the hidden-movement
// screen, and a queue whose actor has gone.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/shell/settings/VelmorGameSettings.h"
#include "game/tactics/VelmorAITrigger.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/VelmorPlayerController.h"
#include "tests/game/tactics/actions/ActionTestSupport.h"

namespace velmor::test {
namespace {

using Queue = VelmorActorActionQueue;
using State = VelmorProspectiveActorState;

class ActionQueueTest : public ActionWorld {};

struct Sample {
  std::string Event;
  float X, Z;
  int Direction;
};

std::string EventName(const std::shared_ptr<VelmorActorActionEvent>& event) {
  if (!event) return "-";
  if (std::dynamic_pointer_cast<VelmorActorMoveActionEvent>(event)) return "Move";
  if (std::dynamic_pointer_cast<VelmorActorTurnActionEvent>(event)) return "Turn";
  if (std::dynamic_pointer_cast<VelmorActorChangeStanceActionEvent>(event)) return "Stance";
  return "Other";
}

TEST_F(ActionQueueTest, PlannedWalkPlaysOutEventByEventAndStepByStep) {
  Use({"......", "......", "......"});
  auto mover = Soldier(0, 0, /*facing +z*/ 1);
  mover->CalculatePossiblePaths(0);
  // Three tiles along +x, then two along +z: a turn before each run.
  auto path = PathThrough({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}});
  const int endCost = static_cast<int>(std::ceil(grid().GetNode(3, 2)->Cost));
  ASSERT_GT(endCost, 0);

  mover->NewWalkAlongPath(path, mover->GetCurrentState(), 0, 0.0f);

  EXPECT_EQ(Queued(), (std::vector<std::string>{
                          "VelmorActorTurnActionEvent To:4 Turns:2",
                          "VelmorActorMoveActionEvent Steps:3 From:0,0 To:3,0",
                          "VelmorActorTurnActionEvent To:1 Turns:2",
                          "VelmorActorMoveActionEvent Steps:2 From:3,0 To:3,2",
                      }));
  EXPECT_EQ(calls, (std::vector<std::string>{"SetBusy(1)"}));
  EXPECT_EQ(mover->ActionMode, VelmorActor::ACTIONMODE_BUSY);
  EXPECT_EQ(mover->BusyMode, VelmorActor::BUSYMODE_PROCESSINGQUEUE);
  EXPECT_EQ(mover->ActionPoints, 40 - endCost);
  // Nothing has moved yet: planning only.
  EXPECT_FLOAT_EQ(mover->XPos, 0.5f);
  EXPECT_EQ(mover->StandardDirection, 1);

  std::vector<Sample> trace;
  for (int i = 0; i < 200 && Queue::IsProcessing() == 1; ++i) {
    const std::string playing = EventName(Queue::CurrentActionEvent());
    Step({mover});
    trace.push_back({playing, mover->XPos, mover->ZPos, mover->StandardDirection});
  }
  ASSERT_FALSE(Queue::IsProcessing());

  // Two 45-degree steps at 0.1 s each: 6 steps; 3 m at 0.5 s a metre: 45 steps; then 6 and 30.
  int turns1 = 0, moves1 = 0, turns2 = 0, moves2 = 0;
  std::size_t i = 0;
  for (; i < trace.size() && trace[i].Event == "Turn"; ++i) ++turns1;
  for (; i < trace.size() && trace[i].Event == "Move"; ++i) ++moves1;
  for (; i < trace.size() && trace[i].Event == "Turn"; ++i) ++turns2;
  for (; i < trace.size() && trace[i].Event == "Move"; ++i) ++moves2;
  EXPECT_EQ(i, trace.size());
  EXPECT_NEAR(turns1, 6, 1);
  EXPECT_NEAR(moves1, 45, 1);
  EXPECT_NEAR(turns2, 6, 1);
  EXPECT_NEAR(moves2, 30, 1);

  // During the first run x grows by 1/15 m a step along z = 0.5, facing +x.
  const Sample& tenth = trace[static_cast<std::size_t>(turns1) + 9];
  EXPECT_NEAR(tenth.X, 0.5f + 10.0f / 15.0f, 1e-3f);
  EXPECT_FLOAT_EQ(tenth.Z, 0.5f);
  EXPECT_EQ(tenth.Direction, 4);
  for (std::size_t k = 1; k < trace.size(); ++k) {
    EXPECT_GE(trace[k].X + 1e-5f, trace[k - 1].X);
    EXPECT_GE(trace[k].Z + 1e-5f, trace[k - 1].Z);
  }

  // At the end: on the last tile, facing +z, the tiles' occupant moved along, the game told to
  // leave its busy state once, the soldier idle again.
  EXPECT_FLOAT_EQ(mover->XPos, 3.5f);
  EXPECT_FLOAT_EQ(mover->ZPos, 2.5f);
  EXPECT_EQ(mover->StandardDirection, 1);
  EXPECT_EQ(mover->PathNode, grid().GetNode(3, 2));
  EXPECT_EQ(grid().GetNode(3, 2)->Actor, mover);
  EXPECT_EQ(grid().GetNode(0, 0)->Actor, nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"SetBusy(1)", "CancelBusy"}));
  EXPECT_EQ(mover->ActionMode, VelmorActor::ACTIONMODE_NONE);
  EXPECT_EQ(mover->BusyMode, VelmorActor::BUSYMODE_NONE);
  EXPECT_EQ(mover->VisiblyIdling, 1);
  EXPECT_EQ(Queue::Count(), 0);
}

TEST_F(ActionQueueTest, MoveUpdatesSightPerTileAsItsSegmentsBeginAndAtTheEnd) {
  Use({"....."});
  auto mover = Soldier(0, 0, 4);
  const auto start = mover->GetCurrentState();
  Queue::QueueMove(
      mover,
      {grid().GetNode(0, 0), grid().GetNode(1, 0), grid().GetNode(2, 0), grid().GetNode(3, 0)}, 3,
      3.0f, start);
  Queue::Begin(mover, 0);
  PlayOut({mover});
  std::vector<int> tiles;
  for (const auto& call : sight) {
    if (!call.Full) tiles.push_back(call.MapX);
  }
  EXPECT_EQ(tiles, (std::vector<int>{0, 1, 2, 3}));
  // The queue's own finish updates sight from where the soldier stands.
  ASSERT_FALSE(sight.empty());
  EXPECT_TRUE(sight.back().Full);
}

TEST_F(ActionQueueTest, TurnAndStanceChangeBetweenMovesChainTheirStates) {
  Use({"....", "....", "...."});
  auto mover = Soldier(0, 0, 4);
  const State start = mover->GetCurrentState();

  const State afterMove = Queue::QueueMove(
      mover, {grid().GetNode(0, 0), grid().GetNode(1, 0), grid().GetNode(2, 0)}, 2, 2.0f, start);
  const State afterTurn = Queue::QueueTurn(mover, 4, 1, 2, afterMove);
  const State afterDuck = Queue::QueueStanceChange(0, 1, afterTurn);
  const State afterMove2 =
      Queue::QueueMove(mover, {grid().GetNode(2, 0), grid().GetNode(2, 1), grid().GetNode(2, 2)}, 2,
                       2.0f, afterDuck);

  // Each builder changes only what its event changes, and leaves the given state alone.
  EXPECT_EQ(start.PathNode, grid().GetNode(0, 0));
  EXPECT_EQ(afterMove.PathNode, grid().GetNode(2, 0));
  EXPECT_FLOAT_EQ(afterMove.Position.x, 2.5f);
  EXPECT_EQ(afterMove.StandardDirection, 4);
  EXPECT_EQ(afterTurn.StandardDirection, 1);
  EXPECT_EQ(afterTurn.PathNode, afterMove.PathNode);
  EXPECT_EQ(afterTurn.Stance, 0);
  EXPECT_EQ(afterDuck.Stance, 1);
  EXPECT_EQ(afterDuck.StandardDirection, 1);
  EXPECT_FLOAT_EQ(afterDuck.Position.x, afterTurn.Position.x);
  EXPECT_EQ(afterMove2.PathNode, grid().GetNode(2, 2));

  // The ducked move takes the ducked time: 1 s a metre.
  auto second = std::dynamic_pointer_cast<VelmorActorMoveActionEvent>(Queue::Events().back());
  ASSERT_TRUE(second);
  EXPECT_EQ(second->Stance, 1);
  EXPECT_FLOAT_EQ(second->MoveTime[1], 1.0f);

  Queue::Begin(mover, 0);
  std::vector<std::string> played;
  std::vector<int> stanceAtEventStart;
  std::shared_ptr<VelmorActorActionEvent> last;
  for (int i = 0; i < 400 && Queue::IsProcessing() == 1; ++i) {
    if (Queue::CurrentActionEvent() != last) {
      last = Queue::CurrentActionEvent();
      played.push_back(EventName(last));
      stanceAtEventStart.push_back(mover->Stance);
    }
    Step({mover});
  }
  EXPECT_EQ(played, (std::vector<std::string>{"Move", "Turn", "Stance", "Move"}));
  EXPECT_EQ(stanceAtEventStart, (std::vector<int>{0, 0, 0, 1}));
  EXPECT_EQ(mover->Stance, 1);
  EXPECT_EQ(mover->StandardDirection, 1);
  EXPECT_FLOAT_EQ(mover->XPos, 2.5f);
  EXPECT_FLOAT_EQ(mover->ZPos, 2.5f);
}

TEST_F(ActionQueueTest, WalkIsCutWhereAnEnemyWouldComeIntoView) {
  Use({"......"});
  auto mover = Soldier(0, 0, 4);
  mover->CalculatePossiblePaths(0);
  // An enemy would be seen from tile 2.
  VelmorWalkPlanner::Sightings() = [](const std::shared_ptr<VelmorActor>&, const State& state) {
    return state.PathNode && state.PathNode->MapX == 2 ? 1 : 0;
  };
  int finished = -1;
  auto path = PathThrough({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
  const State end =
      VelmorWalkPlanner::BreakWalkIntoActions(mover, path, finished, mover->GetCurrentState());
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(end.PathNode, grid().GetNode(2, 0));
  EXPECT_EQ(Queued(), (std::vector<std::string>{
                          "VelmorActorMoveActionEvent Steps:2 From:0,0 To:2,0",
                          "VelmorActorLOSUpdateActionEvent",
                      }));
  Queue::Begin(mover, 0);
  PlayOut({mover});
  EXPECT_EQ(mover->PathNode, grid().GetNode(2, 0));
  EXPECT_FLOAT_EQ(mover->XPos, 2.5f);
  // The interruption's own full sight update, then the queue's at its end.
  int full = 0;
  for (const auto& call : sight) full += call.Full ? 1 : 0;
  EXPECT_EQ(full, 2);

  // Through the order: paid only up to the tile where the walk stops.
  Queue::Reset();
  auto& hooks = Queue::Hooks();
  hooks.CancelBusy = [] { return 0; };
  VelmorWalkPlanner::Sightings() = [](const std::shared_ptr<VelmorActor>&, const State& state) {
    return state.PathNode && state.PathNode->MapX == 4 ? 1 : 0;
  };
  mover->CalculatePossiblePaths(0);
  const int before = mover->ActionPoints;
  const int costToFour = static_cast<int>(std::lround(grid().GetNode(4, 0)->Cost));
  const int costToFive = static_cast<int>(std::lround(grid().GetNode(5, 0)->Cost));
  ASSERT_LT(costToFour, costToFive);
  mover->NewWalkAlongPath(PathThrough({{2, 0}, {3, 0}, {4, 0}, {5, 0}}), mover->GetCurrentState(),
                          0, 0.0f);
  EXPECT_EQ(mover->ActionPoints, before - costToFour);
}

TEST_F(ActionQueueTest, TurnIsCutAtTheStepThatBringsAnEnemyIntoView) {
  Use({"..."});
  auto mover = Soldier(1, 0, 1);
  VelmorWalkPlanner::Sightings() = [](const std::shared_ptr<VelmorActor>&, const State& state) {
    return state.StandardDirection == 3 ? 1 : 0;
  };
  int interrupted = 0;
  const State end =
      VelmorWalkPlanner::QueueTurnSteps(mover, 2, mover->GetCurrentState(), interrupted);
  EXPECT_EQ(interrupted, 1);
  EXPECT_EQ(end.StandardDirection, 3);
  EXPECT_EQ(Queued(), (std::vector<std::string>{"VelmorActorTurnActionEvent To:3 Turns:2",
                                                "VelmorActorLOSUpdateActionEvent"}));
}

// The planner's steps by name: the direction between two tiles, whether a tile is the next in a
// direction, how far a straight run may be walked and how far a turn may go.
TEST_F(ActionQueueTest, ThePlanningStepsAnswerForTheirPartOfAWalkOrATurn) {
  using Planner = VelmorWalkPlanner;
  Use({".....", ".....", "....."});
  const auto& centre = *grid().GetNode(2, 1);
  struct Step {
    int dx, dz, direction;
  };
  for (const Step s : {Step{0, 1, 1}, Step{0, -1, 2}, Step{-1, 0, 3}, Step{1, 0, 4}, Step{-1, 1, 5},
                       Step{1, 1, 6}, Step{-1, -1, 7}, Step{1, -1, 8}}) {
    const auto& next = *grid().GetNode(2 + s.dx, 1 + s.dz);
    EXPECT_EQ(Planner::GetDirectionFromNodes(centre, next), s.direction);
    EXPECT_EQ(Planner::NodeIsInRightDirection(s.direction, centre, next), 1);
    EXPECT_EQ(Planner::NodeIsInRightDirection(s.direction % 8 + 1, centre, next), 0);
  }
  // Two tiles apart: not the next tile in any direction, though the line between them has one.
  EXPECT_EQ(Planner::NodeIsInRightDirection(4, centre, *grid().GetNode(4, 1)), 0);
  EXPECT_EQ(Planner::GetDirectionFromNodes(centre, *grid().GetNode(4, 1)), 4);
  EXPECT_EQ(Planner::NodeIsInRightDirection(0, centre, centre), 0);

  auto mover = Soldier(0, 1, 4);
  VelmorWalkPlanner::Sightings() = [](const std::shared_ptr<VelmorActor>&, const State& state) {
    return (state.PathNode && state.PathNode->MapX == 3) || state.StandardDirection == 8 ? 1 : 0;
  };
  const Planner::NodeArray run{grid().GetNode(0, 1), grid().GetNode(1, 1), grid().GetNode(2, 1),
                               grid().GetNode(3, 1), grid().GetNode(4, 1)};
  int los = 0, trigger = 0, showHM = 0, hideHM = 0, back = 0, rise = 0;
  Planner::NodeArray walked = Planner::CalculatePermittedMove(
      mover, run, mover->GetCurrentState(), los, trigger, showHM, hideHM, back, rise, 0);
  ASSERT_EQ(walked.size(), 4u) << "up to and including the tile the enemy is seen from";
  EXPECT_EQ(walked.back(), grid().GetNode(3, 1));
  EXPECT_EQ(los, 1);
  EXPECT_EQ(trigger + back + rise, 0);
  los = 0;
  walked = Planner::CalculatePermittedMove(mover, run, mover->GetCurrentState(), los, trigger,
                                           showHM, hideHM, back, rise, 1);
  EXPECT_EQ(walked.size(), run.size()) << "unchecked, the whole run";
  EXPECT_EQ(los, 0);

  // Facing +x, a turn to -z sweeps 8 then 2 and stops at 8, where the enemy is seen.
  int target = 2;
  EXPECT_EQ(Planner::CalculatePermittedTurnDirection(mover, 4, target, mover->GetCurrentState(),
                                                     los, trigger, showHM, hideHM, 0),
            1);
  EXPECT_EQ(target, 8);
  EXPECT_EQ(los, 1);
  los = 0;
  EXPECT_EQ(Planner::DetermineTurnInterruptions(mover, {6, 1}, mover->GetCurrentState(), los,
                                                showHM, hideHM, 0),
            (std::vector<int>{6, 1}));
  EXPECT_EQ(los, 0);
  target = 4;
  EXPECT_EQ(Planner::CalculatePermittedTurnDirection(mover, 4, target, mover->GetCurrentState(),
                                                     los, trigger, showHM, hideHM, 0),
            0)
      << "no turn";
}

// The turn order queues a sight update only where the turn is cut by a sighting: the turn's own
// steps update the soldier's sight as it turns.
TEST_F(ActionQueueTest, TheTurnOrderQueuesASightUpdateOnlyWhenCut) {
  Use({"..."});
  auto mover = Soldier(1, 0, 1);
  mover->TurnTo(4);
  EXPECT_EQ(Queued(), (std::vector<std::string>{"VelmorActorTurnActionEvent To:4 Turns:2"}));
  PlayOut({mover});
  VelmorWalkPlanner::Sightings() = [](const std::shared_ptr<VelmorActor>&, const State& state) {
    return state.StandardDirection == 6 ? 1 : 0;
  };
  mover->TurnTo(1);
  EXPECT_EQ(Queued(), (std::vector<std::string>{"VelmorActorTurnActionEvent To:6 Turns:1",
                                                "VelmorActorLOSUpdateActionEvent"}));
}

TEST_F(ActionQueueTest, ComputerSoldierBehindTheHiddenMovementScreenIsResolvedOneEventAStep) {
  Use({"....."});
  auto enemy = Soldier(0, 0, 4, /*team*/ 2);
  VelmorGame::CurrentPlayer->Controller->HMInterfaceShowing = 1;
  Queue::QueueMove(enemy, {grid().GetNode(0, 0), grid().GetNode(1, 0), grid().GetNode(2, 0)}, 2,
                   2.0f, enemy->GetCurrentState());
  Queue::QueueTurn(enemy, 4, 1, 2, enemy->GetCurrentState());
  Queue::Begin(enemy, 0);
  EXPECT_EQ(Queue::CanSkip(), 1);

  Step({enemy});
  // The whole move in one step, without a walk in between.
  EXPECT_FLOAT_EQ(enemy->XPos, 2.5f);
  EXPECT_EQ(enemy->PathNode, grid().GetNode(2, 0));
  Step({enemy});
  EXPECT_EQ(enemy->StandardDirection, 1);
  EXPECT_FALSE(Queue::IsProcessing());
  EXPECT_NE(enemy->CurrentAnimationCategory, enemy->WalkCategory());

  // Sight went over every tile of the run (the start included), then the end tile again after
  // the move's finish; the turn went over both of its directions.
  std::vector<std::pair<int, int>> seen;
  for (const auto& call : sight) {
    if (!call.Full) seen.emplace_back(call.MapX, call.Direction);
  }
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{
                      {0, 4}, {1, 4}, {2, 4}, {2, 4}, {2, 6}, {2, 1}, {2, 1}}));
}

// Asking for the mode a soldier is in changes nothing: its busy mode and the modes it would go back
// to stay. Another mode keeps the old one to go back to and, unless it is busy, ends the busy mode.
// A walk pays its end tile's cost rounded up to whole points, what the path preview shows.
TEST_F(ActionQueueTest, AWalkPaysItsCostRoundedUp) {
  for (const float cost : {7.2f, 7.0f, 0.5f}) {
    Use({"...."});
    auto mover = Soldier(0, 0, /*facing +x*/ 4);
    mover->CalculatePossiblePaths(0);
    auto path = PathThrough({{0, 0}, {1, 0}, {2, 0}});
    grid().GetNode(2, 0)->Cost = cost;
    const int before = mover->ActionPoints;
    mover->NewWalkAlongPath(path, mover->GetCurrentState(), 0, 0.0f);
    EXPECT_EQ(before - mover->ActionPoints, static_cast<int>(std::ceil(cost))) << cost;
    EXPECT_EQ(before - mover->ActionPoints, VelmorPathSystem::GetMoveCost(*grid().GetNode(2, 0)));
    PlayOut({mover});
  }
}

TEST(ActorActionModeTest, TheCurrentModeChangesNothingAnotherIsRemembered) {
  auto a = std::make_shared<VelmorActor>();
  a->SetActionMode(VelmorActor::ACTIONMODE_BUSY);
  a->SetBusyMode(VelmorActor::BUSYMODE_HIT);
  a->SetBusyMode(VelmorActor::BUSYMODE_USE);
  a->SetActionMode(VelmorActor::ACTIONMODE_BUSY);
  EXPECT_EQ(a->BusyMode, VelmorActor::BUSYMODE_USE);
  EXPECT_EQ(a->OldBusyMode, VelmorActor::BUSYMODE_HIT);
  EXPECT_EQ(a->OldActionMode, VelmorActor::ACTIONMODE_NONE);

  a->SetActionMode(VelmorActor::ACTIONMODE_SHOOT);
  EXPECT_EQ(a->ActionMode, VelmorActor::ACTIONMODE_SHOOT);
  EXPECT_EQ(a->OldActionMode, VelmorActor::ACTIONMODE_BUSY);
  EXPECT_EQ(a->BusyMode, VelmorActor::BUSYMODE_NONE);
  EXPECT_EQ(a->OldBusyMode, VelmorActor::BUSYMODE_USE);

  a->SetBusyMode(VelmorActor::BUSYMODE_TURN);
  a->SetActionMode(VelmorActor::ACTIONMODE_SHOOT);
  EXPECT_EQ(a->BusyMode, VelmorActor::BUSYMODE_TURN);
  EXPECT_EQ(a->OldActionMode, VelmorActor::ACTIONMODE_BUSY);
}

// Skipping leaves the walk's noises and the finish that follows leaves them again.
TEST_F(ActionQueueTest, SkippedMoveLeavesItsFootstepsTwice) {
  Use({"....."});
  auto enemy = Soldier(0, 0, 4, 2);
  VelmorGame::CurrentPlayer->Controller->HMInterfaceShowing = 1;
  Queue::QueueMove(
      enemy,
      {grid().GetNode(0, 0), grid().GetNode(1, 0), grid().GetNode(2, 0), grid().GetNode(3, 0)}, 3,
      3.0f, enemy->GetCurrentState());
  Queue::Begin(enemy, 0);
  PlayOut({enemy});
  ASSERT_EQ(VelmorAITriggerManager::SoundTriggers().size(), 8u);
  // Newest first; standing: radius 8, volume 0.3.
  EXPECT_EQ(VelmorAITriggerManager::SoundTriggers().front()->PathNode, grid().GetNode(3, 0));
  EXPECT_FLOAT_EQ(VelmorAITriggerManager::SoundTriggers().front()->Radius, 8.0f);
  auto newest = std::dynamic_pointer_cast<VelmorSoundAITrigger>(
      VelmorAITriggerManager::SoundTriggers().front());
  ASSERT_TRUE(newest);
  EXPECT_FLOAT_EQ(newest->Volume, 0.3f);
}

TEST_F(ActionQueueTest, PlayerSoldierIsAlwaysAnimated) {
  Use({"...."});
  auto mover = Soldier(0, 0, 4, 1);
  VelmorGame::CurrentPlayer->Controller->HMInterfaceShowing = 1;
  Queue::QueueMove(mover, {grid().GetNode(0, 0), grid().GetNode(1, 0)}, 1, 1.0f,
                   mover->GetCurrentState());
  Queue::Begin(mover, 0);
  Step({mover});
  EXPECT_TRUE(Queue::IsProcessing());
  EXPECT_NEAR(mover->XPos, 0.5f + 1.0f / 15.0f, 1e-4f);
  EXPECT_NEAR(PlayOut({mover}), 14, 1);
}

TEST_F(ActionQueueTest, NextEventStartsInTheStepTheLastEndedAndFirstUpdatesInTheNext) {
  Use({"...."});
  auto mover = Soldier(0, 0, 4);
  mover->StandingMoveTime = 0.0f;  // the move completes in its first update
  Queue::QueueMove(mover, {grid().GetNode(0, 0), grid().GetNode(1, 0)}, 1, 1.0f,
                   mover->GetCurrentState());
  Queue::QueueTurn(mover, 4, 1, 2, mover->GetCurrentState());
  Queue::Begin(mover, 0);
  Step({mover});
  auto turn = std::dynamic_pointer_cast<VelmorActorTurnActionEvent>(Queue::CurrentActionEvent());
  ASSERT_TRUE(turn);
  EXPECT_TRUE(turn->StartState.has_value());
  EXPECT_FLOAT_EQ(turn->Time, 0.0f);
  EXPECT_EQ(turn->TurnDirections, (std::vector<int>{6, 1}));
}

TEST_F(ActionQueueTest, QueueEndsWithItsActorGoneWithoutFinishingTheDroppedEvents) {
  Use({"....."});
  auto mover = Soldier(0, 0, 4);
  Queue::QueueMove(mover, {grid().GetNode(0, 0), grid().GetNode(1, 0), grid().GetNode(2, 0)}, 2,
                   2.0f, mover->GetCurrentState());
  Queue::QueueTurn(mover, 4, 1, 2, mover->GetCurrentState());
  Queue::Begin(mover, 0);
  Step({mover});
  std::weak_ptr<VelmorActorActionEvent> move = Queue::CurrentActionEvent();
  std::weak_ptr<VelmorActorActionEvent> turn = Queue::Events().back();
  Queue::SetPendingCutscene("Cutscenes/Ambush.lua");

  // The soldier leaves the level mid-walk: nobody processes the queue and no one is bound.
  VelmorGame::CurrentPlayer->Controller->BoundActor.reset();
  Step({});

  EXPECT_FALSE(Queue::IsProcessing());
  EXPECT_EQ(Queue::Count(), 0);
  EXPECT_TRUE(move.expired());
  EXPECT_TRUE(turn.expired());
  // Not finished: no footsteps were left.
  EXPECT_TRUE(VelmorAITriggerManager::SoundTriggers().empty());
  // The game leaves its busy state and gets the pending cutscene.
  EXPECT_EQ(calls, (std::vector<std::string>{"SetBusy(1)", "CancelBusy",
                                             "SetPendingCutscene(Cutscenes/Ambush.lua)"}));
  EXPECT_TRUE(Queue::PendingCutscene().empty());
  EXPECT_EQ(Queue::CameraFlag(), 1);
  // Later steps find nothing to do.
  Step({});
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(ActionQueueTest, WithNoProcessingActorTheBoundActorPlaysTheQueue) {
  Use({"...."});
  auto mover = Soldier(0, 0, 4);
  Queue::QueueMove(mover, {grid().GetNode(0, 0), grid().GetNode(1, 0)}, 1, 1.0f,
                   mover->GetCurrentState());
  Queue::Begin(mover, 0);
  Step({});
  EXPECT_NEAR(mover->XPos, 0.5f + 1.0f / 15.0f, 1e-4f);
}

TEST_F(ActionQueueTest, FinishCurrentEndsTheEventAtItsNextStep) {
  Use({"....."});
  auto mover = Soldier(0, 0, 4);
  Queue::QueueMove(
      mover,
      {grid().GetNode(0, 0), grid().GetNode(1, 0), grid().GetNode(2, 0), grid().GetNode(3, 0)}, 3,
      3.0f, mover->GetCurrentState());
  Queue::Begin(mover, 0);
  Step({mover});
  Queue::FinishCurrent();
  Step({mover});
  EXPECT_FALSE(Queue::IsProcessing());
  // Cut short where it was; its finish still moves the soldier's tile to the run's end.
  EXPECT_LT(mover->XPos, 1.0f);
  EXPECT_EQ(mover->PathNode, grid().GetNode(3, 0));
}

TEST_F(ActionQueueTest, QuietQueueLeavesTheBusyStateAlone) {
  Use({"...."});
  auto mover = Soldier(0, 0, 4);
  Queue::QueueMove(mover, {grid().GetNode(0, 0), grid().GetNode(1, 0)}, 1, 1.0f,
                   mover->GetCurrentState());
  Queue::Begin(mover, 1);
  PlayOut({mover});
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(mover->ActionMode, VelmorActor::ACTIONMODE_NONE);
}

TEST_F(ActionQueueTest, CameraFlagFollowsEventsThatKeepTheCameraAndComesBack) {
  struct Framed : VelmorActorActionEvent {
    int Update(const std::shared_ptr<VelmorActor>&, float) override { return 1; }
    int Skip(const std::shared_ptr<VelmorActor>&) override { return 0; }
    int PreventCameraMovingToBoundActor() override { return 1; }
    std::string DebugMe() override { return "Framed"; }
  };
  Use({"...."});
  auto mover = Soldier(0, 0, 4);
  EXPECT_EQ(Queue::QueueAction(std::make_shared<Framed>()), 0);
  EXPECT_EQ(Queue::QueueAction(std::make_shared<Framed>()), 1);
  EXPECT_EQ(Queue::CameraFlag(), 0);
  Queue::Begin(mover, 0);
  PlayOut({mover});
  EXPECT_EQ(calls.front(), "SetBusy(0)");
  EXPECT_EQ(Queue::CameraFlag(), 1);
}

TEST_F(ActionQueueTest, FastMovementHalvesMoveAndTurnTimes) {
  Use({"...."});
  auto mover = Soldier(0, 0, 4);
  VelmorGameSettings::EnableFastMovement();
  Queue::QueueMove(mover, {grid().GetNode(0, 0), grid().GetNode(1, 0)}, 1, 1.0f,
                   mover->GetCurrentState());
  Queue::QueueTurn(mover, 4, 1, 2, mover->GetCurrentState());
  auto move = std::dynamic_pointer_cast<VelmorActorMoveActionEvent>(Queue::Events().front());
  auto turn = std::dynamic_pointer_cast<VelmorActorTurnActionEvent>(Queue::Events().back());
  EXPECT_FLOAT_EQ(move->MoveTime[0], 0.25f);
  EXPECT_FLOAT_EQ(move->MoveTime[4], 0.5f);
  EXPECT_FLOAT_EQ(turn->TurnTime[2], 0.05f);
}

}  // namespace
}  // namespace velmor::test

namespace velmor::test {
namespace {

TEST_F(ActionQueueTest, ActorsPerStepUpdatePlaysTheQueueForTheProcessingSoldierUnlessPaused) {
  Use({".....", "....."});
  // The soldiers step only in game mode.
  VelmorGame::MODE_GAME = 1;
  auto bystander = Place("Bystander", 4, 1, 1);
  auto mover = Soldier(0, 0, 4);
  mover->NewWalkAlongPath(PathThrough({{0, 0}, {1, 0}, {2, 0}}), mover->GetCurrentState(), 0, 0.0f);
  VelmorGame::Paused = 1;
  VelmorActor::UpdateAll(VelmorGame::CurrentPlayer, 1.0f / 30.0f);
  EXPECT_FLOAT_EQ(mover->XPos, 0.5f);
  VelmorGame::Paused = 0;
  int steps = 0;
  while (VelmorActorActionQueue::IsProcessing() == 1 && steps < 100) {
    VelmorActor::UpdateAll(VelmorGame::CurrentPlayer, 1.0f / 30.0f);
    ++steps;
  }
  EXPECT_NEAR(steps, 30, 1);
  EXPECT_EQ(mover->PathNode, grid().GetNode(2, 0));
  EXPECT_FLOAT_EQ(bystander->XPos, 4.5f);
}

}  // namespace
}  // namespace velmor::test
