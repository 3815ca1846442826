// Sight predicted while a walk is planned: where a sighting would start, the hidden-movement
// votes, the provisional counts and their events, and the replay at each tile and at the end.

#include <gtest/gtest.h>

#include "game/tactics/actions/VelmorActorActionQueue.h"
#include "game/tactics/actions/VelmorProspectiveActorState.h"
#include "game/tactics/actions/VelmorWalkPlanner.h"
#include "game/tactics/grid/VelmorPath.h"
#include "game/tactics/sight/VelmorLineOfSightEvent.h"
#include "game/tactics/sight/VelmorUnseenMesh.h"
#include "tests/game/tactics/sight/SightTestSupport.h"

namespace velmor::test {
namespace {

using Manager = VelmorLineOfSightManager;
using Events = VelmorLineOfSightEventManager;

class PredictionTest : public SightWorldTest {
 protected:
  // The mover at tile (x, z) facing `direction`, standing, as the planner would put it there.
  VelmorProspectiveActorState At(int x, int z, int direction = 4) const {
    return VelmorProspectiveActorState::Create(
        VelmorActor::STANCE_STANDING, direction,
        {static_cast<float>(x) + 0.5f, 0.0f, static_cast<float>(z) + 0.5f}, grid_->GetNode(x, z));
  }

  // The mover turns on the spot: the turn predicted, then replayed as the turn event does it; the
  // prediction's count.
  int Turn(const std::shared_ptr<VelmorActor>& mover, int direction) {
    const VelmorProspectiveActorState to =
        At(mover->PathNode->MapX, mover->PathNode->MapZ, direction);
    int show = 0, hide = 0;
    const int count = Manager::PretendUpdateActorLineOfSight(mover, to, 1, show, hide);
    mover->StandardDirection = direction;
    Manager::UpdateActorLineOfSight(mover, &to, 0, 1);
    return count;
  }

  struct Step {
    int x = -1;
    int count = 0, show = 0, hide = 0;
  };
  // Plans a walk along row z from x0 toward +x, tile by tile, and stops at the first tile whose
  // prediction interrupts; x is -1 when none does.
  Step PlanWalk(const std::shared_ptr<VelmorActor>& mover, int x0, int x1, int z) {
    for (int x = x0; x <= x1; ++x) {
      Step step;
      step.count = Manager::PretendUpdateActorLineOfSight(mover, At(x, z), 1, step.show, step.hide);
      if (step.count > 0 || step.show || step.hide) {
        step.x = x;
        return step;
      }
    }
    return {};
  }

  // A wall along z = 5.5 over the whole grid, 3 high, with a window over x 17..19 whose sill is
  // 1.0 high.
  void WallWithWindow() {
    Box(8.5f, 5.5f, 17.0f, 3.0f, 0.2f);
    Box(29.5f, 5.5f, 21.0f, 3.0f, 0.2f);
    Box(18.0f, 5.5f, 2.0f, 1.0f, 0.2f);
  }

  static int Pretend(int team, const VelmorActor& actor) {
    auto entry = Entry(team, actor);
    return entry ? entry->PretendNumberOfActors : 0;
  }
};

TEST_F(PredictionTest, AWalkPastAWindowStopsAtTheFirstTileWhereTheEnemyComesIntoView) {
  WallWithWindow();
  auto mover = Soldier("Mover", 2, 2, 1, 4);
  auto enemy = Soldier("Enemy", 24, 9, 2, 2);
  Manager::CalculateAllTeamsLineOfSight(0);
  ASSERT_TRUE(mover->InvisibleActors.count("Enemy"));

  // Where the mover would first see the enemy, found by standing it on each tile in turn.
  int truth = -1;
  for (int x = 2; x <= 30 && truth < 0; ++x) {
    MoveTo(*mover, x, 2);
    if (Manager::ActorIsInActorsConeOfView(*enemy, *mover) &&
        Manager::ActorCanSeeActor(*enemy, *mover)) {
      truth = x;
    }
  }
  MoveTo(*mover, 2, 2);
  ASSERT_GT(truth, 2) << "not in view from the start";

  const Step step = PlanWalk(mover, 2, 30, 2);
  EXPECT_EQ(step.x, truth);
  EXPECT_EQ(step.count, 1);
  EXPECT_EQ(step.show + step.hide, 0) << "the player's own soldier casts no vote";
  EXPECT_EQ(Manager::GetActorStateForTeam(*enemy, 1), 1) << "predicted visible";
  EXPECT_EQ(Seeing(1, *enemy), 0) << "nothing happens before the move plays";
  ASSERT_EQ(Events::Events().size(), 1u);

  // Replaying on an earlier tile runs nothing; on that tile the enemy comes into view.
  EXPECT_EQ(Manager::UpdateActorLineOfSight(mover, nullptr, 0, 1), 0);
  MoveTo(*mover, truth, 2);
  const VelmorProspectiveActorState there = At(truth, 2);
  EXPECT_EQ(Manager::UpdateActorLineOfSight(mover, &there, 0, 1), 1);
  EXPECT_EQ(Seeing(1, *enemy), 1);
  EXPECT_EQ(Pretend(1, *enemy), 0) << "the provisional count is taken back";
  EXPECT_EQ(enemy->Visible, 1);
  EXPECT_TRUE(mover->VisibleActors.count("Enemy"));
  EXPECT_TRUE(Events::Events().empty());
  EXPECT_EQ(Manager::CheckTeamVisibilityVersusUnitVisibility(), 1);
}

TEST_F(PredictionTest, ThePlannerCutsTheWalkThereAndTheQueueReplaysTheSightingOnArrival) {
  WallWithWindow();
  Manager::InstallQueueHooks();
  auto mover = Soldier("Mover", 2, 2, 1, 4);
  auto enemy = Soldier("Enemy", 24, 9, 2, 2);
  Manager::CalculateAllTeamsLineOfSight(0);
  auto path = VelmorPath::CreateBlank();
  for (int x = 2; x <= 30; ++x) path = VelmorPath::Extend(path, grid_->GetNode(x, 2), 0);

  int finished = 1;
  const VelmorProspectiveActorState end =
      VelmorWalkPlanner::BreakWalkIntoActions(mover, path, finished, mover->GetCurrentState());
  EXPECT_EQ(finished, 0);
  ASSERT_NE(end.PathNode, nullptr);
  const int cut = end.PathNode->MapX;
  EXPECT_GT(cut, 2);
  EXPECT_LT(cut, 24);
  EXPECT_EQ(Seeing(1, *enemy), 0);

  VelmorActorActionQueue::Begin(mover, 0);
  for (int step = 0; step < 3000 && VelmorActorActionQueue::Count() > 0; ++step) {
    VelmorActorActionQueue::Update(mover, 1.0f / 30.0f);
  }
  EXPECT_EQ(VelmorActorActionQueue::Count(), 0);
  EXPECT_EQ(mover->PathNode->MapX, cut);
  EXPECT_EQ(Seeing(1, *enemy), 1);
  EXPECT_EQ(enemy->Visible, 1);
  EXPECT_EQ(Pretend(1, *enemy), 0);
  EXPECT_TRUE(VelmorLineOfSightEventManager::Events().empty());
}

TEST_F(PredictionTest, AComputerSoldierWalkingIntoViewVotesToHideTheHiddenMovementScreen) {
  WallWithWindow();
  // The player's sentry looks through the window at the enemy's row.
  auto sentry = Soldier("Sentry", 18, 9, 1, 2);
  auto mover = Soldier("Mover", 2, 2, 2, 4);
  Manager::CalculateAllTeamsLineOfSight(0);
  ASSERT_TRUE(sentry->InvisibleActors.count("Mover"));

  const Step step = PlanWalk(mover, 2, 30, 2);
  ASSERT_GT(step.x, 2);
  EXPECT_LE(step.x, 18);
  EXPECT_EQ(step.count, 1);
  EXPECT_EQ(step.hide, 1);
  EXPECT_EQ(step.show, 0);

  // Walking on past the sentry's view: it loses the mover and votes to show the screen again.
  MoveTo(*mover, step.x, 2);
  const VelmorProspectiveActorState there = At(step.x, 2);
  Manager::UpdateActorLineOfSight(mover, &there, 0, 1);
  ASSERT_EQ(Seeing(1, *mover), 1);
  const Step away = PlanWalk(mover, step.x + 1, 39, 2);
  EXPECT_GT(away.x, step.x);
  EXPECT_EQ(away.show, 1);
  EXPECT_EQ(away.count, 1);
}

TEST_F(PredictionTest, ThePlayersSoldierSeenByAnEnemyQueuesTheEventWithoutCuttingTheWalk) {
  // The enemy looks down the row from behind the mover, past the end of a wall; the mover walks
  // away from it and never sees it.
  auto enemy = Soldier("Enemy", 6, 9, 2, 8);
  auto mover = Soldier("Mover", 10, 2, 1, 4);
  Box(6.5f, 5.5f, 13.0f, 3.0f, 0.2f);
  Manager::CalculateAllTeamsLineOfSight(0);
  ASSERT_TRUE(enemy->InvisibleActors.count("Mover"));

  const Step step = PlanWalk(mover, 10, 30, 2);
  EXPECT_EQ(step.x, -1) << "not cut";
  EXPECT_FALSE(Events::Events().empty()) << "the enemy's sighting is queued";
  EXPECT_EQ(Events::Events().front()->SeeingActor, enemy);
  // At the end of the queue every pending event runs: the enemy team knows of the mover.
  MoveTo(*mover, 30, 2);
  Manager::UpdateActorLineOfSight(mover, nullptr, 1, 0);
  EXPECT_TRUE(Events::Events().empty());
  EXPECT_EQ(Seeing(2, *mover) + Remembering(2, *mover), 1);
}

TEST_F(PredictionTest, NeutralsNeverVote) {
  WallWithWindow();
  auto neutral = Soldier("Neutral", 18, 9, 0, 2);
  auto mover = Soldier("Mover", 2, 2, 2, 4);
  Manager::CalculateAllTeamsLineOfSight(0);
  const Step step = PlanWalk(mover, 2, 30, 2);
  EXPECT_GT(step.x, 2) << "being seen still interrupts";
  EXPECT_EQ(step.count, 1);
  EXPECT_EQ(step.show + step.hide, 0);
}

TEST_F(PredictionTest, RemeetingARememberedEnemyCutsTheWalkOnlyWhenItHasMoved) {
  auto mover = Soldier("Mover", 2, 2, 1, 4);
  auto enemy = Soldier("Enemy", 10, 2, 2, 3);
  Manager::CalculateAllTeamsLineOfSight(0);
  // The mover turned away: the enemy became unseen, its marker at (10, 2).
  Turn(mover, 3);
  ASSERT_EQ(Remembering(1, *enemy), 1);
  ASSERT_EQ(enemy->UnseenVisible, 1);

  // Turning back: the enemy still stands there, so it is seen again without a cut.
  int show = 0, hide = 0;
  EXPECT_EQ(Manager::PretendUpdateActorLineOfSight(mover, At(2, 2, 4), 1, show, hide), 0);
  ASSERT_EQ(Events::Events().size(), 1u);
  EXPECT_EQ(Events::Events().front()->GetEventType(),
            VelmorLineOfSightEvent::VELMORLOSEVENTTYPE_UBV);
  mover->StandardDirection = 4;
  const VelmorProspectiveActorState back = At(2, 2, 4);
  Manager::UpdateActorLineOfSight(mover, &back, 0, 1);
  EXPECT_EQ(Seeing(1, *enemy), 1);
  EXPECT_EQ(enemy->Visible, 1);

  // Lost again, and the enemy moves a tile while unseen: seeing it again cuts.
  Turn(mover, 3);
  ASSERT_EQ(Remembering(1, *enemy), 1);
  MoveTo(*enemy, 10, 3);
  EXPECT_EQ(Turn(mover, 4), 1);
  EXPECT_EQ(Seeing(1, *enemy), 1);
}

TEST_F(PredictionTest, ASecondEventOfAPairWithTheSameEndIsDroppedWithItsProvisionalCount) {
  auto mover = Soldier("Mover", 2, 2, 1, 4);
  auto enemy = Soldier("Enemy", 10, 2, 2, 3);
  Manager::CalculateAllTeamsLineOfSight(0);
  const auto tile = grid_->GetNode(3, 2);
  // Two predictions of the same sighting: the second event is a clone.
  Manager::PretendTeamVisibleActorBecomesUnseen(1, enemy);
  Events::VisibleActorBecomesUnseen(mover, enemy, tile, 4, 0);
  Manager::PretendTeamVisibleActorBecomesUnseen(1, enemy);
  Events::VisibleActorBecomesUnseen(mover, enemy, grid_->GetNode(4, 2), 4, 0);
  EXPECT_EQ(Events::Events().size(), 1u);
  auto entry = Entry(1, *enemy);
  EXPECT_EQ(entry->PretendNumberOfActors, -1);
  EXPECT_EQ(entry->PretendNumberOfUnseenActors, 1);
  // Only the events keyed by the tile, direction and stance run.
  EXPECT_EQ(Events::ProcessAll(tile.get(), 4, 1, 0), 0);
  EXPECT_EQ(Events::ProcessAll(tile.get(), 3, 0, 0), 0);
  EXPECT_EQ(Events::ProcessAll(tile.get(), 4, 0, 0), 1);
  EXPECT_EQ(entry->PretendNumberOfActors, 0);
  EXPECT_EQ(entry->PretendNumberOfUnseenActors, 0);
  EXPECT_EQ(entry->NumberOfUnseenActors, 1);
}

TEST_F(PredictionTest, ADyingSoldierTakesItsPendingEventsAlong) {
  auto mover = Soldier("Mover", 2, 2, 1, 4);
  auto enemy = Soldier("Enemy", 10, 2, 2, 3);
  Manager::CalculateAllTeamsLineOfSight(0);
  int show = 0, hide = 0;
  Manager::PretendUpdateActorLineOfSight(mover, At(2, 2, 3), 1, show, hide);
  ASSERT_FALSE(Events::Events().empty());
  Manager::ActorDies(enemy);
  EXPECT_TRUE(Events::Events().empty());
  // Replaying afterwards brings nothing of the dead soldier back.
  Manager::UpdateActorLineOfSight(mover, nullptr, 1, 0);
  EXPECT_EQ(Entry(1, *enemy), nullptr);
}

}  // namespace
}  // namespace velmor::test
