// Paths to one tile regardless of the points left, and the permissive search that ignores
// soldiers and, as a last resort, walks through hidden ones.

#include <gtest/gtest.h>

#include <ostream>

#include "game/tactics/VelmorProneStance.h"
#include "tests/game/tactics/grid/GridTestSupport.h"

namespace velmor::test {
namespace {

TEST_F(GridTest, ASpecificPathIsTheReachableAreaPathWithoutABudget) {
  Use({"......", ".####.", "......"});
  auto mover = Mover(0, 0);
  auto path = grid_->CalculateSpecificPath(*mover, mover->PathNode, 5, 2, 0);
  ASSERT_NE(path, nullptr);
  const std::string tiles = Tiles(path->List());
  grid_->CalculatePaths(1, mover->PathNode, *mover, 1000, 0, 0, 0);
  EXPECT_EQ(Tiles(grid_->GetPathAt(5, 2)->List()), tiles);
  EXPECT_EQ(tiles, "0,0 1,0 2,0 3,0 4,0 5,0 5,1 5,2");
  // Costs and display values of the reachable area are not the specific search's business.
  const float cost = grid_->NodeAt(3, 0)->Cost;
  grid_->CalculateSpecificPath(*mover, mover->PathNode, 0, 2, 0);
  EXPECT_FLOAT_EQ(grid_->NodeAt(3, 0)->Cost, cost);
}

TEST_F(GridTest, UnreachableTargetsGiveNoneAndAWarning) {
  Use({".#.", ".#.", ".#."});
  auto mover = Mover(0, 0);
  EXPECT_EQ(grid_->CalculateSpecificPath(*mover, mover->PathNode, 2, 2, 0), nullptr);
  EXPECT_EQ(grid_->CalculateSpecificPath(*mover, mover->PathNode, 9, 9, 1), nullptr);
  EXPECT_EQ(grid_->CalculateSpecificPath(*mover, mover->PathNode, 1, 1, 1), nullptr);
  EXPECT_NE(Log().find("**Warning** - Could not find desired path node in CalculateSpecificPath"),
            std::string::npos);
}

TEST_F(GridTest, ThePermissiveSearchPassesSoldiersAndHiddenOnesOnlyLast) {
  // A corridor with a seen enemy in it: blocked, unless soldiers are ignored.
  Use({"....."});
  auto mover = Mover(0, 0, 2);
  Place("Seen", 2, 0, 1, 1);
  EXPECT_EQ(grid_->CalculateSpecificPath(*mover, mover->PathNode, 4, 0, 0), nullptr);
  auto passed = grid_->CalculateSpecificPath(*mover, mover->PathNode, 4, 0, 1);
  ASSERT_NE(passed, nullptr);
  EXPECT_EQ(Tiles(passed->List()), "0,0 1,0 2,0 3,0 4,0");
  // A target held by a seen soldier is found only permissively.
  EXPECT_EQ(grid_->CalculateSpecificPath(*mover, mover->PathNode, 2, 0, 0), nullptr);
  EXPECT_NE(grid_->CalculateSpecificPath(*mover, mover->PathNode, 2, 0, 1), nullptr);

  // Two routes, the short one through a hidden soldier: the long way round is taken.
  Use({"...", "...", "..."});
  mover = Mover(0, 1, 2);
  level_->ObjectList.erase("Seen");
  Place("Hidden", 1, 1, 1, 0);
  auto around = grid_->CalculateSpecificPath(*mover, mover->PathNode, 2, 1, 1);
  ASSERT_NE(around, nullptr);
  EXPECT_EQ(around->Closed, 0);
  EXPECT_EQ(Tiles(around->List()), "0,1 1,0 2,1");

  // The only way is through the hidden soldier: last resort, and the walk goes through its tile.
  Use({"...", "###", "..."});
  grid_->WeightMap(1, 1) = 2;
  grid_->SetNode(VelmorPathNode::create(1.5f, 0, 0, 0, 0, 0, 1.5f, 1, 1));
  mover = Mover(1, 0, 2);
  level_->ObjectList.erase("Hidden");
  Place("Hidden", 1, 1, 1, 0);
  auto through = grid_->CalculateSpecificPath(*mover, mover->PathNode, 1, 2, 1);
  ASSERT_NE(through, nullptr);
  EXPECT_EQ(Tiles(through->List()), "1,0 1,1 1,2");
  // Without permission a hidden soldier of another team bars the way.
  EXPECT_EQ(grid_->CalculateSpecificPath(*mover, mover->PathNode, 1, 2, 0), nullptr);
  // ... and a target held by the hidden soldier is reached through its own tile.
  auto onto = grid_->CalculateSpecificPath(*mover, mover->PathNode, 1, 1, 1);
  ASSERT_NE(onto, nullptr);
  EXPECT_EQ(Tiles(onto->List()), "1,0 1,1");
}

// The last-resort list: each record keeps the claimed tile it is reached from, and the search
// takes the newest candidate first, passing over those whose tile it has claimed meanwhile.
TEST_F(GridTest, LastResortCandidatesAreTakenNewestFirstPassingClaimedTiles) {
  Use({"...", "...", "..."});
  grid_->LastResortList.clear();
  VelmorLastResortPath::List& list = grid_->LastResortList;
  EXPECT_EQ(VelmorLastResortPath::Create(list, 0, 1, grid_->GetNode(1, 1)).Link, 0u);
  EXPECT_EQ(VelmorLastResortPath::Create(list, 1, 0, grid_->GetNode(2, 1)).Link, 1u);
  EXPECT_EQ(VelmorLastResortPath::Create(list, 1, 2, grid_->GetNode(2, 2)).Link, 2u);
  grid_->ClosedMap(2, 2) = 1;
  auto first = grid_->FindFirstUntestedLastResortPath();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Node, grid_->GetNode(2, 1));
  EXPECT_EQ(first->PathMapX, 1);
  EXPECT_EQ(first->PathMapZ, 0);
  auto second = grid_->FindFirstUntestedLastResortPath();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->Node, grid_->GetNode(1, 1));
  EXPECT_FALSE(grid_->FindFirstUntestedLastResortPath());
  EXPECT_TRUE(list.empty());
}

TEST_F(GridTest, PathsShareTheirParentsTiles) {
  Use({"........"});
  auto mover = Mover(0, 0);
  auto path = grid_->CalculateSpecificPath(*mover, mover->PathNode, 7, 0, 0);
  ASSERT_NE(path, nullptr);
  auto shorter = grid_->GetPathAt(3, 0);
  EXPECT_EQ(path->ListSize(), 8);
  EXPECT_EQ(shorter->ListSize(), 4);
  // Extending leaves the original as it was.
  auto longer = shorter->Create(grid_->GetNode(4, 0));
  EXPECT_EQ(shorter->ListSize(), 4);
  EXPECT_EQ(Tiles(longer->List()), "0,0 1,0 2,0 3,0 4,0");
  auto closedCopy = shorter->CreateClosed(grid_->GetNode(4, 0))->Create(grid_->GetNode(5, 0));
  EXPECT_EQ(closedCopy->Closed, 1);
  EXPECT_EQ(Tiles(closedCopy->List()), "0,0 1,0 2,0 3,0");
  EXPECT_EQ(closedCopy->DisplayListSize(), 6);
  EXPECT_EQ(Tiles(closedCopy->Clone()->DisplayList()), Tiles(closedCopy->DisplayList()));
}

TEST_F(GridTest, ALongPathIsReleasedWithoutDeepRecursion) {
  std::shared_ptr<VelmorPath> path = VelmorPath::CreateBlank();
  auto node = VelmorPathNode::create(0.5f, 0, 0, 0, 0, 0, 0.5f, 0, 0);
  for (int i = 0; i < 200000; ++i) path = path->Create(node);
  EXPECT_EQ(path->ListSize(), 200000);
  path.reset();
}

// ---- Prone stance ----

struct ProneCase {
  const char* name;
  std::vector<std::string> map;
  int x, z, direction;
  int otherX, otherZ, otherDirection;  // a prone soldier there (otherX -1: none)
  int expected;
};

// Cases print as their names.
void PrintTo(const ProneCase& c, std::ostream* os) {
  *os << c.name;
}

class ProneTable : public GridTest, public ::testing::WithParamInterface<ProneCase> {};

TEST_P(ProneTable, ChecksTheBodysTilesAndHeadToHead) {
  const ProneCase& c = GetParam();
  Use(c.map);
  if (c.otherX >= 0) {
    auto other = Place("Other", c.otherX, c.otherZ, 2, 1);
    other->Stance = VelmorActor::STANCE_PRONE;
    other->StandardDirection = c.otherDirection;
  }
  EXPECT_EQ(VelmorProneStance::CheckIfProneStanceChangePossible(c.x, c.z, c.direction), c.expected);
  EXPECT_EQ(VelmorProneStance::NewCheckIfProneStanceChangePossible(c.x, c.z, c.direction),
            c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Tiles, ProneTable,
    ::testing::Values(ProneCase{"Straight", {"...", "...", "..."}, 1, 1, 1, -1, 0, 0, 1},
                      ProneCase{"EdgeBehind", {"...", "...", "..."}, 1, 0, 1, -1, 0, 0, 0},
                      ProneCase{"AlongTheEdge", {"...", "...", "..."}, 1, 0, 3, -1, 0, 0, 1},
                      ProneCase{"WallAhead", {"...", "...", ".#."}, 1, 1, 1, -1, 0, 0, 0},
                      ProneCase{"HeadToHead", {"...", "...", "..."}, 1, 1, 1, 1, 2, 2, 0},
                      ProneCase{"SameAxisBehind", {"...", "...", "..."}, 1, 1, 1, 1, 2, 1, 0},
                      ProneCase{"Crosswise", {"...", "...", "..."}, 1, 1, 1, 1, 2, 3, 1},
                      ProneCase{"Diagonal", {"...", "...", "..."}, 1, 1, 6, -1, 0, 0, 1},
                      ProneCase{"DiagonalSideBlocked", {"...", "..#", "..."}, 1, 1, 6, -1, 0, 0, 0},
                      ProneCase{
                          "DiagonalBackSideBlocked", {"...", "#..", "..."}, 1, 1, 6, -1, 0, 0, 0},
                      ProneCase{"DiagonalHeadToHead", {"...", "...", "..."}, 1, 1, 6, 2, 2, 7, 0},
                      ProneCase{"DiagonalSameWay", {"...", "...", "..."}, 1, 1, 6, 2, 2, 6, 1},
                      ProneCase{"NoDirection", {"#"}, 0, 0, 0, -1, 0, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmor::test
