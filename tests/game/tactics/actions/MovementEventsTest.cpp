// The movement events over the step clock: heights along slopes, the prone body following the
// ground, turns in 45-degree steps with their sight updates, and stance changes.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/world/objects/VelmorBaseObject.h"
#include "platform/gfx/math/GfxMath.h"
#include "tests/game/tactics/actions/ActionTestSupport.h"

namespace velmor::test {
namespace {

using Queue = VelmorActorActionQueue;
using State = VelmorProspectiveActorState;

class MovementEventsTest : public ActionWorld {
 protected:
  void StepTimes(const std::shared_ptr<VelmorActor>& actor, int n) {
    for (int i = 0; i < n; ++i) Step({actor});
  }
  static void ExpectQuat(const cTV_3DQUATERNION& a, const cTV_3DQUATERNION& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
    EXPECT_NEAR(a.w, b.w, 1e-4f);
  }
  std::vector<int> SightDirections() const {
    std::vector<int> out;
    for (const auto& call : sight) {
      if (!call.Full) out.push_back(call.Direction);
    }
    return out;
  }
};

TEST_F(MovementEventsTest, StandingMoverClimbsFromCentreToEdgeToNextCentre) {
  Use({"...."}, {{0.0f, 1.0f, 2.0f, 2.0f}});
  auto mover = Soldier(0, 0, 4);
  const cTV_3DQUATERNION facing = VelmorBaseObject::StandardDirectionQuats()[4];
  mover->Quaternion = facing;
  Queue::QueueMove(mover, {grid().GetNode(0, 0), grid().GetNode(1, 0), grid().GetNode(2, 0)}, 2,
                   2.0f, mover->GetCurrentState());
  Queue::Begin(mover, 0);

  // 2 m at 0.5 s a metre: t = step / 30.
  struct Expected {
    int Step;
    float X, Y;
  };
  const std::vector<Expected> table = {
      {6, 0.9f, 0.0f},   // first half of the first step: level with its own tile
      {12, 1.3f, 0.6f},  // second half: from its edge toward the next tile's centre
      {18, 1.7f, 1.0f},
      {24, 2.1f, 1.2f},
  };
  int done = 0;
  for (const auto& row : table) {
    StepTimes(mover, row.Step - done);
    done = row.Step;
    EXPECT_NEAR(mover->XPos, row.X, 2e-3f) << "step " << row.Step;
    EXPECT_NEAR(mover->YPos, row.Y, 2e-3f) << "step " << row.Step;
    EXPECT_FLOAT_EQ(mover->ZPos, 0.5f);
    ExpectQuat(mover->Quaternion, facing);
  }
  PlayOut({mover});
  EXPECT_FLOAT_EQ(mover->XPos, 2.5f);
  EXPECT_FLOAT_EQ(mover->YPos, 2.0f);
  ExpectQuat(mover->Quaternion, facing);
}

TEST_F(MovementEventsTest, ProneMoverDownASlopeTiltsTileByTileOnTheCrawlHeights) {
  Use({"....", "....", "...."},
      {{3.0f, 2.0f, 1.0f, 0.0f}, {3.0f, 2.0f, 1.0f, 0.0f}, {3.0f, 2.0f, 1.0f, 0.0f}});
  grid().PrecalculateCrawlQuaternions();
  auto mover = Soldier(0, 1, 4);
  mover->Stance = State::STANCE_PRONE;
  const auto a = grid().GetNode(0, 1);
  const auto b = grid().GetNode(1, 1);
  const auto c = grid().GetNode(2, 1);
  const State end = Queue::QueueMove(mover, {a, b, c}, 2, 2.0f, mover->GetCurrentState());
  EXPECT_FLOAT_EQ(end.Position.y, c->Y[0] + c->CrawlYOffset[4]);
  Queue::Begin(mover, 0);

  // Prone: 2 s a metre, 4 s for the run, 120 steps. A quarter into the first step: s = 0.25.
  StepTimes(mover, 15);
  const float s = 0.25f;
  EXPECT_NEAR(mover->YPos,
              a->Y[0] + a->CrawlYOffset[0] +
                  (a->Y[4] + a->CrawlYOffset[4] - a->Y[0] - a->CrawlYOffset[0]) * (2.0f * s),
              2e-3f);
  const auto expected =
      FromGfx(platform::gfx::Slerp(ToGfx(a->CrawlQuat[4]), ToGfx(b->CrawlQuat[4]), s));
  EXPECT_NEAR(mover->Quaternion.x, expected.x, 2e-3f);
  EXPECT_NEAR(mover->Quaternion.w, expected.w, 2e-3f);
  // The body is tilted off the upright facing.
  const auto upright = VelmorBaseObject::StandardDirectionQuats()[4];
  EXPECT_GT(std::abs(mover->Quaternion.x - upright.x) + std::abs(mover->Quaternion.z - upright.z),
            1e-3f);

  PlayOut({mover});
  ExpectQuat(mover->Quaternion, c->CrawlQuat[4]);
  EXPECT_FLOAT_EQ(mover->YPos, c->Y[0] + c->CrawlYOffset[4]);
}

TEST_F(MovementEventsTest, TurnToTheOppositeDirectionUpdatesSightPerStepAndAtItsEnd) {
  Use({"..."});
  auto mover = Soldier(1, 0, 1);
  Queue::QueueTurn(mover, 1, 2, 4, mover->GetCurrentState());
  Queue::Begin(mover, 0);
  auto turn = std::dynamic_pointer_cast<VelmorActorTurnActionEvent>(Queue::CurrentActionEvent());
  ASSERT_TRUE(turn);
  EXPECT_EQ(turn->TurnDirections, (std::vector<int>{5, 3, 7, 2}));

  // 0.4 s in all; after 7 of its 12 steps the body has turned 7/12 of the way.
  StepTimes(mover, 7);
  const auto from = VelmorBaseObject::StandardDirectionQuats()[1];
  const auto to = VelmorBaseObject::StandardDirectionQuats()[2];
  const auto part = FromGfx(platform::gfx::Slerp(ToGfx(from), ToGfx(to), 7.0f / 12.0f));
  EXPECT_NEAR(mover->Quaternion.y, part.y, 1e-2f);
  EXPECT_NEAR(mover->Quaternion.w, part.w, 1e-2f);
  EXPECT_EQ(SightDirections(), (std::vector<int>{5}));

  PlayOut({mover});
  EXPECT_EQ(mover->StandardDirection, 2);
  ExpectQuat(mover->Quaternion, to);
  EXPECT_EQ(SightDirections(), (std::vector<int>{5, 3, 7, 2}));
}

TEST_F(MovementEventsTest, ProneTurnFollowsTheSlopeHeight) {
  Use({"...", "...", "..."}, {{0.0f, 1.0f, 2.0f}, {0.0f, 1.0f, 2.0f}, {0.0f, 1.0f, 2.0f}});
  grid().PrecalculateCrawlQuaternions();
  auto mover = Soldier(1, 1, 4);
  mover->Stance = State::STANCE_PRONE;
  const auto tile = grid().GetNode(1, 1);
  mover->YPos = tile->Y[0] + tile->CrawlYOffset[4];
  Queue::QueueTurn(mover, 4, 1, 2, mover->GetCurrentState());
  auto turn = std::dynamic_pointer_cast<VelmorActorTurnActionEvent>(Queue::Events().back());
  EXPECT_EQ(turn->DoPos, 1);
  ExpectQuat(turn->FromQuat, tile->CrawlQuat[4]);
  Queue::Begin(mover, 0);
  StepTimes(mover, 3);  // Tween 0.5
  EXPECT_NEAR(mover->YPos, (tile->CrawlYOffset[4] + tile->CrawlYOffset[1]) / 2.0f + tile->Y[0],
              2e-3f);
  PlayOut({mover});
  EXPECT_FLOAT_EQ(mover->YPos, tile->Y[0] + tile->CrawlYOffset[1]);
  ExpectQuat(mover->Quaternion, tile->CrawlQuat[1]);
}

TEST_F(MovementEventsTest, LyingDownLowersTheBodyOverTheTransitionAndGettingUpRaisesIt) {
  Use({"...", "...", "..."});
  auto mover = Soldier(1, 1, 4);
  const auto tile = grid().GetNode(1, 1);
  tile->CrawlYOffset[4] = 0.3f;
  tile->CrawlQuat[4] = VelmorBaseObject::TiltQuats()[4];
  mover->StanceChangeAnimationTime = 0.5f;
  State state = Queue::QueueStanceChange(0, 2, mover->GetCurrentState());
  Queue::QueueStanceChange(2, 0, state);
  Queue::Begin(mover, 0);

  StepTimes(mover, 6);  // Tween 0.4
  EXPECT_NEAR(mover->YPos, 0.3f * 0.4f, 2e-3f);
  EXPECT_EQ(mover->Stance, 0);
  StepTimes(mover, 10);
  // Lying: on the crawl height in the crawl orientation.
  EXPECT_EQ(mover->Stance, 2);
  EXPECT_FLOAT_EQ(mover->YPos, 0.3f);
  ExpectQuat(mover->Quaternion, VelmorBaseObject::TiltQuats()[4]);

  PlayOut({mover});
  EXPECT_EQ(mover->Stance, 0);
  EXPECT_FLOAT_EQ(mover->YPos, 0.0f);
  ExpectQuat(mover->Quaternion, VelmorBaseObject::StandardDirectionQuats()[4]);
}

TEST_F(MovementEventsTest, InstantStanceChangesFinishInTheirFirstStep) {
  Use({"..."});
  struct Row {
    int From, To;
  };
  for (const Row row : {Row{3, 0}, Row{0, 3}, Row{4, 1}, Row{1, 4}}) {
    auto mover = Soldier(1, 0, 4);
    mover->Stance = row.From;
    Queue::QueueStanceChange(row.From, row.To, mover->GetCurrentState());
    Queue::Begin(mover, 0);
    EXPECT_EQ(PlayOut({mover}), 1) << row.From << " -> " << row.To;
    EXPECT_EQ(mover->Stance, row.To);
  }
}

// Every start and end facing: the facings a turn passes, the target last. Rows are the start,
// columns the target; half turns sweep 1 and 2 through 3, 3 and 4 through 2, 5 and 8 through 1
// and 4, 6 and 7 through 1 and 3.
TEST(TurnSteps, FollowTheTurnStepTableForEveryPairOfFacings) {
  using Steps = std::vector<int>;
  const std::vector<std::vector<Steps>> table = {
      {{}, {5, 3, 7, 2}, {5, 3}, {6, 4}, {5}, {6}, {5, 3, 7}, {6, 4, 8}},
      {{7, 3, 5, 1}, {}, {7, 3}, {8, 4}, {7, 3, 5}, {8, 4, 6}, {7}, {8}},
      {{5, 1}, {7, 2}, {}, {7, 2, 8, 4}, {5}, {5, 1, 6}, {7}, {7, 2, 8}},
      {{6, 1}, {8, 2}, {8, 2, 7, 3}, {}, {6, 1, 5}, {6}, {8, 2, 7}, {8}},
      {{1}, {3, 7, 2}, {3}, {1, 6, 4}, {}, {1, 6}, {3, 7}, {1, 6, 4, 8}},
      {{1}, {4, 8, 2}, {1, 5, 3}, {4}, {1, 5}, {}, {1, 5, 3, 7}, {4, 8}},
      {{3, 5, 1}, {2}, {3}, {2, 8, 4}, {3, 5}, {3, 5, 1, 6}, {}, {2, 8}},
      {{4, 6, 1}, {2}, {2, 7, 3}, {4}, {4, 6, 1, 5}, {4, 6}, {2, 7}, {}},
  };
  for (int from = 1; from <= 8; ++from) {
    for (int to = 1; to <= 8; ++to) {
      EXPECT_EQ(VelmorActor::NewDetermineTurnSteps(from, to),
                table[static_cast<std::size_t>(from - 1)][static_cast<std::size_t>(to - 1)])
          << from << " -> " << to;
    }
  }
  // Directions outside 1..8 give no steps.
  for (const auto& [from, to] : {std::pair{0, 3}, std::pair{3, 9}, std::pair{-1, 2}}) {
    EXPECT_EQ(VelmorActor::NewDetermineTurnSteps(from, to), Steps{}) << from << " -> " << to;
  }
}

TEST_F(MovementEventsTest, ProneSoldierThatCannotTurnOnItsTileGetsUpFirst) {
  // One row: nothing ahead or behind when facing along z, so lying that way is refused.
  Use({"....."});
  auto mover = Soldier(2, 0, 4);
  mover->Stance = State::STANCE_PRONE;
  mover->TurnTo(1);
  EXPECT_EQ(Queued(), (std::vector<std::string>{"VelmorActorChangeStanceActionEvent From:2 To:4",
                                                "VelmorActorTurnActionEvent To:1 Turns:2"}));
  PlayOut({mover});
  EXPECT_EQ(mover->StandardDirection, 1);
  EXPECT_EQ(mover->Stance, State::STANCE_UNABLETOLIEPRONE);

  // Asked to lie down facing along z there, it ducks as unable to lie prone: no change.
  mover->NewSetStance(State::STANCE_PRONE, 0, 0);
  EXPECT_EQ(Queue::Count(), 0);
  // Already facing: no turn.
  mover->TurnTo(1);
  EXPECT_EQ(Queue::Count(), 0);
}

// A prone soldier lies on (2, 2) of an open field; another lies on (3, 3), the tile ahead when
// facing 6, facing 7: head to head, so facing 6 is the one facing our soldier may not lie in.
class ProneTurningTest : public MovementEventsTest {
 protected:
  void SetUp() override {
    MovementEventsTest::SetUp();
    Use({".....", ".....", ".....", ".....", "....."});
    auto other = Place("Other", 3, 3, 1);
    other->Stance = State::STANCE_PRONE;
    other->StandardDirection = 7;
  }
};

TEST_F(ProneTurningTest, EveryFacingTheTurnSweepsMustAllowLyingProne) {
  struct Row {
    int From, To, Expected;
  };
  const VelmorPathNode* node = level_->PathSystem->GetNode(2, 2).get();
  for (const Row row :
       {// The half turns that roll the other way round lying down: 1 to 2 sweeps 6, 4, 8
        // (standing it would sweep 5, 3, 7, all allowed), 3 to 4 sweeps 5, 1, 6, 4 to 3
        // sweeps 6, 1, 5; 6 to 7 sweeps 4, 8, 2.
        Row{1, 2, 0}, Row{3, 4, 0}, Row{4, 3, 0}, Row{6, 7, 1},
        // Every other turn sweeps its own steps: 2 to 1 through 7, 3, 5; 1 to 4 through 6.
        Row{2, 1, 1}, Row{1, 3, 1}, Row{1, 4, 0}, Row{8, 5, 0}, Row{7, 6, 0}, Row{5, 8, 0},
        // Equal or invalid directions.
        Row{1, 1, 0}, Row{0, 3, 0}, Row{3, 9, 0}}) {
    EXPECT_EQ(VelmorActor::NewIsProneTurningPossible(row.From, row.To, node), row.Expected)
        << row.From << " -> " << row.To;
  }
}

// The soldier's own forms answer for the tile he lies on: the same sweep test and the same steps.
TEST_F(ProneTurningTest, TheSoldiersOwnFormsAnswerForHisTile) {
  auto soldier = Soldier(2, 2, 1);
  soldier->Stance = State::STANCE_PRONE;
  EXPECT_EQ(soldier->IsProneTurningPossible(1, 2), 0);
  EXPECT_EQ(soldier->IsProneTurningPossible(6, 7), 1);
  EXPECT_EQ(soldier->CalculateTurnSteps(1, 4), (std::vector<int>{6, 4}));
  const VelmorPathNode* node = soldier->PathNode.get();
  for (int from = 0; from <= 9; ++from) {
    for (int to = 0; to <= 9; ++to) {
      EXPECT_EQ(soldier->IsProneTurningPossible(from, to),
                VelmorActor::NewIsProneTurningPossible(from, to, node))
          << from << " -> " << to;
      EXPECT_EQ(soldier->CalculateTurnSteps(from, to), VelmorActor::NewDetermineTurnSteps(from, to))
          << from << " -> " << to;
    }
  }
}

TEST_F(ProneTurningTest, AProneSoldierGetsUpToTurnAndLiesDownAgainWhereTheNewFacingAllows) {
  auto mover = Soldier(2, 2, 1);
  mover->Stance = State::STANCE_PRONE;
  mover->TurnTo(2);
  EXPECT_EQ(Queued(), (std::vector<std::string>{"VelmorActorChangeStanceActionEvent From:2 To:4",
                                                "VelmorActorTurnActionEvent To:2 Turns:4",
                                                "VelmorActorChangeStanceActionEvent From:4 To:2"}));
  PlayOut({mover});
  EXPECT_EQ(mover->StandardDirection, 2);
  EXPECT_EQ(mover->Stance, State::STANCE_PRONE);

  // Turning back the other way sweeps only facings it may lie in: it stays down.
  mover->TurnTo(1);
  EXPECT_EQ(Queued(), (std::vector<std::string>{"VelmorActorTurnActionEvent To:1 Turns:4"}));
}

}  // namespace
}  // namespace velmor::test
