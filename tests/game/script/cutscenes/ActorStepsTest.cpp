// The actor steps of a cutscene on a small grid: the planner that chains one actor's steps, a
// walk's progress, a prone placing, and what skipping a step that never ran or ran halfway does.

#include <gtest/gtest.h>

#include <memory>

#include "game/script/cutscenes/VelmorCutscene.h"
#include "game/script/cutscenes/VelmorCutsceneActorEvents.h"
#include "game/tactics/actions/VelmorActorActionQueue.h"
#include "tests/game/tactics/actions/ActionTestSupport.h"

namespace velmor::test {
namespace {

using Cutscene = VelmorCutscene;
constexpr float kDt = 1.0f / 30.0f;

class ActorStepsTest : public ActionWorld {
 protected:
  void SetUp() override {
    ActionWorld::SetUp();
    Use({"......", "......", "......", "......"});
    actor = Soldier(1, 1, 1);
    actor->SetPosition(1.5f, 0.0f, 1.5f);
  }
  // The timeline for this many steps of 1/30 s.
  static void Play(int steps) {
    for (int i = 0; i < steps; ++i) Cutscene::UpdateAll(kDt);
  }
  std::shared_ptr<VelmorActor> actor;
};

TEST_F(ActorStepsTest, ThePlannerSeesPlaceFacingAndStanceStepsInTimeOrderAndNothingElse) {
  const float walked = Cutscene::ActorWalk(0.0f, actor, 2, 0);
  EXPECT_FLOAT_EQ(walked, 1.0f);  // two tiles at half a second each
  Cutscene::ActorEnable(0.5f, actor);
  Cutscene::ActorDie(0.6f, actor);
  Cutscene::ActorSetAttackMode(0.7f, actor, 2);
  const float turned = Cutscene::ActorTurn(walked, actor, 1, 4, 2);
  EXPECT_FLOAT_EQ(turned, 1.2f);
  const float ducked = Cutscene::ActorChangeStance(turned, actor, 0, 1);
  Cutscene::ActorPosition(ducked + 1.0f, actor, 0, 3);
  Cutscene::ActorDirection(ducked + 2.0f, actor, 7);

  struct Case {
    float time;
    int mapX, mapZ, direction, stance;
  };
  for (const Case& c :
       {Case{-1.0f, 1, 1, 1, 0}, Case{0.0f, 3, 1, 1, 0}, Case{1.0f, 3, 1, 4, 0},
        Case{1.2f, 3, 1, 4, 1}, Case{ducked + 1.0f, 0, 3, 4, 1}, Case{ducked + 2.0f, 0, 3, 7, 1}}) {
    SCOPED_TRACE(c.time);
    const VelmorProspectiveActorState state = Cutscene::GetActorStateAtTime(actor, c.time);
    ASSERT_TRUE(state.PathNode);
    EXPECT_EQ(state.PathNode->MapX, c.mapX);
    EXPECT_EQ(state.PathNode->MapZ, c.mapZ);
    EXPECT_FLOAT_EQ(state.Position.x, state.PathNode->X);
    EXPECT_EQ(state.StandardDirection, c.direction);
    EXPECT_EQ(state.Stance, c.stance);
  }
  // Another actor's planned state is its own, untouched.
  auto other = Place("Other", 4, 2);
  const VelmorProspectiveActorState state = Cutscene::GetActorStateAtTime(other, 10.0f);
  EXPECT_EQ(state.PathNode, other->PathNode);
}

// A cutscene's walk along a path is laid into the timeline: a turn before each straight run that
// does not start in the planned facing, then the run, each step 0.1 s after the one before; the
// end time of the last step is returned, and nothing is paid or queued for play.
TEST_F(ActorStepsTest, ACutscenesWalkAlongAPathIsLaidIntoTheTimelineRunByRun) {
  const int points = actor->ActionPoints;
  const auto path = PathThrough({{1, 1}, {2, 1}, {3, 1}, {3, 2}, {3, 3}});
  const float end = actor->NewWalkAlongPath(path, actor->GetCurrentState(), 1, 1.0f);
  // A quarter turn of two 0.1 s steps, two tiles at 0.5 s each, again, with 0.1 s between steps.
  EXPECT_FLOAT_EQ(end, 3.7f);
  EXPECT_EQ(Cutscene::QueuedEvents().size(), 4u);
  EXPECT_EQ(VelmorActorActionQueue::Count(), 0);
  EXPECT_EQ(actor->ActionPoints, points);
  struct Case {
    float time;
    int mapX, mapZ, direction;
  };
  // Each step as planned from the moment it starts (a little after, clear of rounding).
  for (const Case& c : {Case{0.95f, 1, 1, 1}, Case{1.05f, 1, 1, 4}, Case{1.35f, 3, 1, 4},
                        Case{2.45f, 3, 1, 1}, Case{2.75f, 3, 3, 1}, Case{10.0f, 3, 3, 1}}) {
    SCOPED_TRACE(c.time);
    const VelmorProspectiveActorState state = Cutscene::GetActorStateAtTime(actor, c.time);
    ASSERT_TRUE(state.PathNode);
    EXPECT_EQ(state.PathNode->MapX, c.mapX);
    EXPECT_EQ(state.PathNode->MapZ, c.mapZ);
    EXPECT_EQ(state.StandardDirection, c.direction);
  }
  // Played out, the soldier ends on the path's last tile.
  Play(4 * 30);
  EXPECT_EQ(actor->PathNode, grid().GetNode(3, 3));
  EXPECT_EQ(actor->StandardDirection, 1);
  // No path: nothing is laid.
  EXPECT_FLOAT_EQ(actor->NewWalkAlongPath(nullptr, actor->GetCurrentState(), 1, 5.0f), 0.0f);
  EXPECT_TRUE(Cutscene::QueuedEvents().empty());
}

// A prone soldier whose turn would sweep a facing he may not lie in on his tile (across a one-row
// corridor) gets up for the turn and lies down again, the new facing allowing it, before the run.
TEST_F(ActorStepsTest, ACutscenesProneWalkGetsUpToTurnAndLiesDownAgain) {
  Use({"....."});
  auto crawler = Soldier(2, 0, 3);
  crawler->Stance = VelmorActor::STANCE_PRONE;
  const float end = crawler->NewWalkAlongPath(PathThrough({{2, 0}, {3, 0}, {4, 0}}),
                                              crawler->GetCurrentState(), 1, 0.0f);
  EXPECT_EQ(Cutscene::QueuedEvents().size(), 4u);
  const VelmorProspectiveActorState state = Cutscene::GetActorStateAtTime(crawler, end);
  ASSERT_TRUE(state.PathNode);
  EXPECT_EQ(state.PathNode, grid().GetNode(4, 0));
  EXPECT_EQ(state.StandardDirection, 4);
  EXPECT_EQ(state.Stance, VelmorActor::STANCE_PRONE);
  // Up for the turn: unable to lie prone while it turns.
  bool rose = false;
  for (float t = 0.0f; t < end; t += 0.05f) {
    rose = rose ||
           Cutscene::GetActorStateAtTime(crawler, t).Stance == VelmorActor::STANCE_UNABLETOLIEPRONE;
  }
  EXPECT_TRUE(rose);
}

TEST_F(ActorStepsTest, AWalkMovesBetweenTheTilesAndTakesTheEndTileOnlyWhenItEnds) {
  actor->StandingMoveTime = 0.6f;
  EXPECT_FLOAT_EQ(Cutscene::ActorWalk(0.0f, actor, 1, 0), 0.6f);
  Play(1 + 9);  // the start, then 0.3 s of walking
  EXPECT_NEAR(actor->XPos, 2.0f, 1e-4f);
  EXPECT_EQ(actor->PathNode, grid().GetNode(1, 1));
  Play(15);
  EXPECT_EQ(actor->PathNode, grid().GetNode(2, 1));
  EXPECT_FLOAT_EQ(actor->XPos, 2.5f);
  EXPECT_EQ(actor->UnseenPathNode, grid().GetNode(2, 1));
  EXPECT_TRUE(Cutscene::ActiveEvents().empty());

  // A walk of no length ends in its first update, on its own tile.
  Cutscene::ActorWalk(0.0f, actor, 0, 0);
  Play(2);
  EXPECT_TRUE(Cutscene::ActiveEvents().empty());
  EXPECT_EQ(actor->PathNode, grid().GetNode(2, 1));
}

TEST_F(ActorStepsTest, APronePlacingTakesTheTilesFirstCrawlOrientationWhateverTheFacing) {
  auto node = grid().GetNode(3, 2);
  node->CrawlQuat[0] = {0.0f, 0.38268343f, 0.0f, 0.9238795f};
  node->CrawlQuat[6] = {0.0f, 1.0f, 0.0f, 0.0f};
  actor->Stance = VelmorActor::STANCE_PRONE;
  actor->StandardDirection = 6;
  Cutscene::ActorPosition(0.0f, actor, 3, 2);
  Play(1);
  EXPECT_EQ(actor->PathNode, node);
  EXPECT_FLOAT_EQ(actor->Quaternion.y, 0.38268343f);
  EXPECT_FLOAT_EQ(actor->Quaternion.w, 0.9238795f);
}

TEST_F(ActorStepsTest, SkippingAWalkThatNeverStartedMovesTheActorFromWhereItStandsThen) {
  Cutscene::ActorWalk(5.0f, actor, 1, 1);
  // Something else put the actor elsewhere before the skip.
  actor->SetPathNode(grid().GetNode(3, 0));
  Cutscene::SkipToEnd();
  EXPECT_EQ(actor->PathNode, grid().GetNode(4, 1));
  EXPECT_FLOAT_EQ(actor->XPos, 4.5f);
  EXPECT_FLOAT_EQ(actor->ZPos, 1.5f);
}

TEST_F(ActorStepsTest, SkippingAStanceChangeSetsTheStanceButNeitherOrientationNorHeight) {
  actor->SetQuaternion({0.0f, 0.0f, 0.0f, 1.0f});
  Cutscene::ActorChangeStance(0.0f, actor, 0, 2);
  Play(2);  // started and once updated: on its way down
  const cTV_3DQUATERNION midway = actor->Quaternion;
  const float height = actor->YPos;
  Cutscene::SkipToEnd();
  EXPECT_EQ(actor->Stance, VelmorActor::STANCE_PRONE);
  EXPECT_FLOAT_EQ(actor->Quaternion.y, midway.y);
  EXPECT_FLOAT_EQ(actor->Quaternion.w, midway.w);
  EXPECT_FLOAT_EQ(actor->YPos, height);
}

}  // namespace
}  // namespace velmor::test
