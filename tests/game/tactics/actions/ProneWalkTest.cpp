// A crawl across tiles where a body cannot lie: the soldier stops on the tile before such a tile,
// gets up (unable to lie prone), walks on, and lies down again on the first later tile where lying
// is possible; the walk order pays the tile where the planned walk ends and the queue plays it.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/tactics/grid/VelmorPathSystem.h"
#include "tests/game/tactics/actions/ActionTestSupport.h"

namespace velmor::test {
namespace {

using State = VelmorProspectiveActorState;

// A wall tile at (4, 3). Lying facing 6 (up and right) needs the tiles ahead, behind and on the
// four sides free, so the diagonal through (1, 1) .. (6, 6) cannot be lain on at (3, 3) and (4, 4)
// and can everywhere else inside the field.
const std::vector<std::string> kField = {".......", ".......", ".......", "....#..",
                                         ".......", ".......", "......."};

class ProneWalkTest : public ActionWorld {
 protected:
  void SetUp() override {
    ActionWorld::SetUp();
    Use(kField);
  }
  std::shared_ptr<VelmorActor> Crawler(int x, int z) {
    auto mover = Soldier(x, z, 6);
    mover->Stance = State::STANCE_PRONE;
    return mover;
  }
  std::shared_ptr<VelmorPath> Diagonal(int from, int to) {
    std::vector<std::pair<int, int>> tiles;
    for (int d = from; d <= to; ++d) tiles.emplace_back(d, d);
    return PathThrough(tiles);
  }
};

TEST_F(ProneWalkTest, ACrawlGetsUpBeforeATileItCannotLieOnAndLiesDownWhereItCanAgain) {
  struct Case {
    const char* What;
    int From, To;
    std::vector<std::string> Events;
    int EndStance;
  };
  const std::vector<Case> cases = {
      {"up before (3, 3), down again on (5, 5)",
       1,
       5,
       {"VelmorActorMoveActionEvent Steps:1 From:1,1 To:2,2",
        "VelmorActorChangeStanceActionEvent From:2 To:4",
        "VelmorActorMoveActionEvent Steps:3 From:2,2 To:5,5",
        "VelmorActorChangeStanceActionEvent From:4 To:2"},
       State::STANCE_PRONE},
      {"the first tile cannot be lain on: up where it lies",
       2,
       5,
       {"VelmorActorChangeStanceActionEvent From:2 To:4",
        "VelmorActorMoveActionEvent Steps:3 From:2,2 To:5,5",
        "VelmorActorChangeStanceActionEvent From:4 To:2"},
       State::STANCE_PRONE},
      {"the path ends before lying is possible again: it stays up",
       1,
       4,
       {"VelmorActorMoveActionEvent Steps:1 From:1,1 To:2,2",
        "VelmorActorChangeStanceActionEvent From:2 To:4",
        "VelmorActorMoveActionEvent Steps:2 From:2,2 To:4,4"},
       State::STANCE_UNABLETOLIEPRONE},
      {"the field's edge ahead of (6, 6): up on (5, 5)",
       4,
       6,
       {"VelmorActorMoveActionEvent Steps:1 From:4,4 To:5,5",
        "VelmorActorChangeStanceActionEvent From:2 To:4",
        "VelmorActorMoveActionEvent Steps:1 From:5,5 To:6,6"},
       State::STANCE_UNABLETOLIEPRONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    VelmorActorActionQueue::Reset();
    Use(kField);
    auto mover = Crawler(c.From, c.From);
    int finished = -1;
    const State end = VelmorWalkPlanner::BreakWalkIntoActions(mover, Diagonal(c.From, c.To),
                                                              finished, mover->GetCurrentState());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Queued(), c.Events);
    EXPECT_EQ(end.Stance, c.EndStance);
    EXPECT_EQ(end.PathNode, grid().GetNode(c.To, c.To));
  }

  // Along a row every tile can be lain on: one crawl, no stance change.
  VelmorActorActionQueue::Reset();
  Use(kField);
  auto mover = Soldier(1, 5, 4);
  mover->Stance = State::STANCE_PRONE;
  int finished = -1;
  VelmorWalkPlanner::BreakWalkIntoActions(mover, PathThrough({{1, 5}, {2, 5}, {3, 5}, {4, 5}}),
                                          finished, mover->GetCurrentState());
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(Queued(),
            (std::vector<std::string>{"VelmorActorMoveActionEvent Steps:3 From:1,5 To:4,5"}));
}

TEST_F(ProneWalkTest, TheWalkOrderPaysTheEndTileAndThePlayedWalkLeavesTheSoldierLyingThere) {
  auto mover = Crawler(1, 1);
  // As the last reachable-area search left it; a part of a point is paid whole.
  const auto target = grid().GetNode(5, 5);
  target->Cost = 7.2f;
  const int cost = 8;
  mover->NewWalkAlongPath(Diagonal(1, 5), mover->GetCurrentState(), 0, 0.0f);
  EXPECT_EQ(mover->ActionPoints, 40 - cost);

  std::vector<int> stances;
  int last = -1;
  for (int step = 0; step < 2000 && VelmorActorActionQueue::IsProcessing() == 1; ++step) {
    Step({mover});
    if (mover->Stance != last) stances.push_back(last = mover->Stance);
  }
  EXPECT_EQ(VelmorActorActionQueue::IsProcessing(), 0);
  EXPECT_EQ(mover->PathNode, target);
  EXPECT_EQ(mover->StandardDirection, 6);
  // Lying, up on (2, 2), lying again on (5, 5).
  EXPECT_EQ(stances, (std::vector<int>{State::STANCE_PRONE, State::STANCE_UNABLETOLIEPRONE,
                                       State::STANCE_PRONE}));
}

}  // namespace
}  // namespace velmor::test
