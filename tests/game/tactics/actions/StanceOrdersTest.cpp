// Stance orders and the inventory order as the HUD's buttons give them, the stance changed at once
// outside the queue, and walks and turns stopped before their end, played on the manual clock.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/actions/VelmorMovementActionEvents.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "tests/game/tactics/actions/ActionTestSupport.h"

namespace velmor::test {
namespace {

using Queue = VelmorActorActionQueue;
using State = VelmorProspectiveActorState;
using Strings = std::vector<std::string>;
using A = VelmorActor;

class StanceOrdersTest : public ActionWorld {
 protected:
  void SetUp() override {
    ActionWorld::SetUp();
    Use({"......", "......", "......", "......"});
    VelmorGame::MODE_GAME = 1;
  }

  // One game step of the soldiers' own update, which plays the queue and the busy states.
  static void GameStep() { VelmorActor::UpdateAll(VelmorGame::CurrentPlayer, 1.0f / 30.0f); }

  // The walk costs the reachable-area search would leave: `cost` per tile along the tiles.
  void CostsAlong(const std::vector<std::pair<int, int>>& tiles, float cost) {
    float total = 0.0f;
    for (const auto& [x, z] : tiles) {
      grid().GetNode(x, z)->Cost = total;
      total += cost;
    }
  }
};

// ---- Stance orders through the queue ----

TEST_F(StanceOrdersTest, AStanceOrderPlaysItsTransitionFreeOfPointsAndEndsInTheNewStanceIdling) {
  struct Row {
    int From, To, Transition, EndStance, Idle;
  };
  for (const Row row : {
           Row{State::STANCE_STANDING, State::STANCE_DUCKED, A::ANIMCATEGORY_MELEE_STANDINGTODUCKED,
               State::STANCE_DUCKED, A::ANIMCATEGORY_MELEE_DUCKED_IDLE},
           Row{State::STANCE_STANDING, State::STANCE_PRONE, A::ANIMCATEGORY_MELEE_STANDINGTOPRONE,
               State::STANCE_PRONE, A::ANIMCATEGORY_MELEE_PRONE_IDLE},
           Row{State::STANCE_PRONE, State::STANCE_STANDING, A::ANIMCATEGORY_MELEE_PRONETOSTANDING,
               State::STANCE_STANDING, A::ANIMCATEGORY_MELEE_STANDING_IDLE},
           Row{State::STANCE_DUCKED, State::STANCE_RUNNING, A::ANIMCATEGORY_MELEE_DUCKEDTOSTANDING,
               State::STANCE_RUNNING, A::ANIMCATEGORY_MELEE_STANDING_IDLE},
       }) {
    Use({"......", "......", "......", "......"});
    auto mover = Soldier(2, 1, 1);
    mover->Stance = row.From;
    mover->NewSetStance(row.To, 1, 0);
    EXPECT_EQ(Queued(), Strings{"VelmorActorChangeStanceActionEvent From:" +
                                std::to_string(row.From) + " To:" + std::to_string(row.To)});
    EXPECT_EQ(mover->CurrentAnimationCategory, row.Transition) << row.From << "->" << row.To;
    PlayOut({mover});
    EXPECT_EQ(mover->Stance, row.EndStance);
    EXPECT_EQ(mover->CurrentAnimationCategory, row.Idle) << row.From << "->" << row.To;
    EXPECT_EQ(mover->ActionPoints, 40) << "a stance change costs no points";
  }
}

TEST_F(StanceOrdersTest, WithTheInventoryFlagTheInventoryOpensAfterTheChangeAndIsPaidThen) {
  auto mover = Soldier(2, 1, 1);
  mover->NewSetStance(State::STANCE_DUCKED, 0, 1);
  EXPECT_EQ(Queued(), (Strings{"VelmorActorChangeStanceActionEvent From:0 To:1",
                               "VelmorActorOpenInventoryActionEvent"}));
  EXPECT_EQ(mover->ActionPoints, 40);
  for (int i = 0; i < 60; ++i) GameStep();
  // Ducked, and the queue waits at the open inventory it has paid for.
  EXPECT_EQ(mover->Stance, State::STANCE_DUCKED);
  EXPECT_EQ(Queued(), Strings{"VelmorActorOpenInventoryActionEvent"});
  EXPECT_EQ(mover->ActionPoints, 35);
  Queue::FinishCurrent();
  GameStep();
  EXPECT_FALSE(Queue::IsProcessing());

  // Already ducked: nothing is queued, not even the inventory.
  mover->NewSetStance(State::STANCE_DUCKED, 0, 1);
  EXPECT_EQ(Queue::Count(), 0);
  EXPECT_EQ(mover->ActionPoints, 35);

  // Four points left: the soldier stands up, and the inventory does not open.
  mover->ActionPoints = 4;
  mover->NewSetStance(State::STANCE_STANDING, 0, 1);
  PlayOut({mover});
  EXPECT_EQ(mover->Stance, State::STANCE_STANDING);
  EXPECT_EQ(mover->ActionPoints, 4);
}

TEST_F(StanceOrdersTest, TheInventoryOrderIsQueuedOnlyWhenAffordable) {
  auto mover = Soldier(2, 1, 1);
  mover->ActionPoints = 4;
  mover->OpenInventory();
  EXPECT_FALSE(Queue::IsProcessing());
  EXPECT_EQ(Queue::Count(), 0);
  mover->ActionPoints = 5;
  mover->OpenInventory();
  EXPECT_EQ(Queued(), Strings{"VelmorActorOpenInventoryActionEvent"});
  EXPECT_EQ(mover->ActionPoints, 0);
  Queue::FinishCurrent();
  PlayOut({mover});
}

// ---- The stance changed at once ----

TEST_F(StanceOrdersTest, SetStanceChangesAtOncePlaysTheTransitionAndHoldsTheGameUntilItEnds) {
  struct Row {
    int From, To, ProneRefusal, OpenInventory;
    int Stance, Transition, Busy;
  };
  constexpr int kNone = -1;
  for (const Row row : {
           Row{State::STANCE_STANDING, State::STANCE_DUCKED, 0, 0, State::STANCE_DUCKED,
               A::ANIMCATEGORY_MELEE_STANDINGTODUCKED, A::BUSYMODE_CHANGESTANCE},
           Row{State::STANCE_PRONE, State::STANCE_DUCKED, 0, 1, State::STANCE_DUCKED,
               A::ANIMCATEGORY_MELEE_PRONETODUCKED, A::BUSYMODE_CHANGESTANCEANDOPENINVENTORY},
           Row{State::STANCE_UNABLETOLIEPRONE, State::STANCE_PRONE, 0, 0, State::STANCE_PRONE,
               A::ANIMCATEGORY_MELEE_DUCKEDTOPRONE, A::BUSYMODE_CHANGESTANCE},
           // Refused: nothing changes at all.
           Row{State::STANCE_UNABLETOLIEPRONE, State::STANCE_PRONE, 1, 0,
               State::STANCE_UNABLETOLIEPRONE, kNone, A::BUSYMODE_NONE},
           // No transition between the two ducked stances: only the stance changes.
           Row{State::STANCE_DUCKED, State::STANCE_UNABLETOLIEPRONE, 0, 0,
               State::STANCE_UNABLETOLIEPRONE, kNone, A::BUSYMODE_NONE},
           Row{State::STANCE_DUCKED, State::STANCE_DUCKED, 0, 0, State::STANCE_DUCKED, kNone,
               A::BUSYMODE_NONE},
       }) {
    Use({"......", "......", "......", "......"});
    auto mover = Soldier(2, 1, 1);
    mover->Stance = row.From;
    mover->CurrentAnimationCategory = kNone;
    mover->SetStance(row.To, row.ProneRefusal, row.OpenInventory);
    const std::string label = std::to_string(row.From) + "->" + std::to_string(row.To);
    EXPECT_EQ(mover->Stance, row.Stance) << label;
    EXPECT_EQ(mover->CurrentAnimationCategory, row.Transition) << label;
    EXPECT_EQ(mover->BusyMode, row.Busy) << label;
    EXPECT_EQ(Queue::Count(), 0) << label;
    if (row.Busy == A::BUSYMODE_NONE) continue;
    EXPECT_EQ(mover->ActionMode, A::ACTIONMODE_BUSY) << label;
    EXPECT_EQ(mover->OldStance, row.From) << label;
    // Without a model the transition has nothing to play: it ends in the next step, and the
    // inventory asked for is then opened through the queue and paid.
    GameStep();
    EXPECT_EQ(mover->StanceChangeAnimEnded, 1) << label;
    EXPECT_NE(mover->BusyMode, row.Busy) << label;
    if (row.OpenInventory == 1) {
      EXPECT_EQ(Queued(), Strings{"VelmorActorOpenInventoryActionEvent"}) << label;
      EXPECT_EQ(mover->ActionPoints, 35) << label;
      Queue::FinishCurrent();
      PlayOut({mover});
    } else {
      EXPECT_EQ(mover->ActionPoints, 40) << label;
    }
  }
}

TEST_F(StanceOrdersTest, SetStanceToProneWhereTheTileRefusesItDucksUnableToLieProne) {
  // One row: facing along z there is nothing ahead or behind to lie on.
  Use({"....."});
  auto mover = Soldier(2, 0, 1);
  mover->SetStance(State::STANCE_PRONE, 0, 0);
  EXPECT_EQ(mover->Stance, State::STANCE_UNABLETOLIEPRONE);
  EXPECT_EQ(mover->CurrentAnimationCategory, A::ANIMCATEGORY_MELEE_STANDINGTODUCKED);
}

// ---- Walks and turns stopped early ----

TEST_F(StanceOrdersTest, AWalkStoppedEarlyEndsOnTheTileReachedPayingOnlyTheStepsTaken) {
  const std::vector<std::pair<int, int>> tiles{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}};
  CostsAlong(tiles, 2.0f);
  auto mover = Soldier(0, 1, /*facing +x*/ 4);
  mover->NewWalkAlongPath(PathThrough(tiles), mover->GetCurrentState(), 0, 0.0f);
  EXPECT_EQ(mover->ActionPoints, 32);
  // Four tiles at half a second each: after 0.7 s the soldier is past (1, 1), short of (2, 1).
  for (int i = 0; i < 21; ++i) GameStep();
  ASSERT_TRUE(Queue::IsProcessing());
  calls.clear();
  mover->StopWalkingEarly();
  EXPECT_FALSE(Queue::IsProcessing());
  EXPECT_EQ(Queue::Count(), 0);
  EXPECT_EQ(mover->PathNode, grid().GetNode(1, 1));
  EXPECT_FLOAT_EQ(mover->XPos, 1.5f);
  EXPECT_FLOAT_EQ(mover->ZPos, 1.5f);
  EXPECT_EQ(mover->ActionPoints, 38) << "one step of 2 points taken";
  EXPECT_EQ(calls, Strings{"CancelBusy"});
  EXPECT_FALSE(mover->WalkingPath);
  EXPECT_FALSE(mover->RefundingPath);
  // Nothing more moves it, and the next order starts from there.
  for (int i = 0; i < 30; ++i) GameStep();
  EXPECT_EQ(mover->PathNode, grid().GetNode(1, 1));
  EXPECT_EQ(mover->ActionPoints, 38);
}

TEST_F(StanceOrdersTest, AWalkPlayedToItsEndLeavesNothingToGiveBack) {
  const std::vector<std::pair<int, int>> tiles{{0, 1}, {1, 1}, {2, 1}};
  CostsAlong(tiles, 2.0f);
  auto mover = Soldier(0, 1, 4);
  mover->NewWalkAlongPath(PathThrough(tiles), mover->GetCurrentState(), 0, 0.0f);
  PlayOut({mover});
  EXPECT_EQ(mover->PathNode, grid().GetNode(2, 1));
  mover->StopWalkingEarly();
  EXPECT_EQ(mover->ActionPoints, 36);
  EXPECT_EQ(mover->PathNode, grid().GetNode(2, 1));
}

TEST_F(StanceOrdersTest, ATurnStoppedEarlyKeepsTheFacingOfItsLastWholeStepAndGivesBackTheRest) {
  // Two tiles along +x, then a quarter turn to +z (through 6) and two tiles on.
  const std::vector<std::pair<int, int>> tiles{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}};
  CostsAlong(tiles, 2.0f);
  auto mover = Soldier(0, 0, 4);
  mover->NewWalkAlongPath(PathThrough(tiles), mover->GetCurrentState(), 0, 0.0f);
  EXPECT_EQ(mover->ActionPoints, 32);
  // Until the turn has made its first 45-degree step.
  std::shared_ptr<VelmorActorTurnActionEvent> turn;
  for (int i = 0; i < 200; ++i) {
    GameStep();
    turn = std::dynamic_pointer_cast<VelmorActorTurnActionEvent>(Queue::CurrentActionEvent());
    if (turn && turn->Tween >= 0.5f) break;
  }
  ASSERT_TRUE(turn);
  ASSERT_LT(turn->Tween, 1.0f);
  mover->StopTurningEarly();
  EXPECT_FALSE(Queue::IsProcessing());
  EXPECT_EQ(mover->PathNode, grid().GetNode(2, 0));
  EXPECT_EQ(mover->StandardDirection, 6);
  EXPECT_EQ(mover->ActionPoints, 36) << "two steps of 2 points taken";
  EXPECT_EQ(mover->ActionMode, mover->OldActionMode);
}

TEST_F(StanceOrdersTest, StoppingWithNothingInPlayOnlySettlesTheSoldier) {
  auto mover = Soldier(2, 1, 4);
  mover->StopWalkingEarly();
  mover->StopTurningEarly();
  EXPECT_EQ(mover->PathNode, grid().GetNode(2, 1));
  EXPECT_EQ(mover->StandardDirection, 4);
  EXPECT_EQ(mover->ActionPoints, 40);
  EXPECT_EQ(mover->VisiblyIdling, 1);
}

}  // namespace
}  // namespace velmor::test
