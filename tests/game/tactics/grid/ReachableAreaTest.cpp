// The reachable area: which tiles a soldier reaches within its action points, at what cost, by
// which path, and what the overlay shows there. Costs come from the demo's game definition:
// walking 4 straight and 6 diagonal, times the tile weight (2 on ordinary tiles).

#include <gtest/gtest.h>

#include <ostream>

#include "tests/game/tactics/grid/GridTestSupport.h"

namespace velmor::test {
namespace {

struct ReachCase {
  const char* name;
  std::vector<std::string> map;
  int startX, startZ, ap, stance;
  std::vector<std::string> expected;
};

// Cases print as their names.
void PrintTo(const ReachCase& c, std::ostream* os) {
  *os << c.name;
}

class ReachTable : public GridTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(ReachTable, ClaimsExactlyTheAffordableTiles) {
  const ReachCase& c = GetParam();
  Use(c.map);
  auto mover = Mover(c.startX, c.startZ);
  grid_->CalculatePaths(1, mover->PathNode, *mover, c.ap, 100, 100, c.stance);
  EXPECT_EQ(Reached(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    SmallGrids, ReachTable,
    ::testing::Values(
        // One straight step costs 8, a diagonal one 12: with 12 points the ring around the start.
        ReachCase{"OpenField",
                  {".....", ".....", ".....", ".....", "....."},
                  2,
                  2,
                  12,
                  0,
                  {".....", ".ooo.", ".oSo.", ".ooo.", "....."}},
        // Running steps cost 4 and 6: two rings with 12 points (a corner of the second ring is
        // two diagonal steps).
        ReachCase{"OpenFieldRunning",
                  {".....", ".....", ".....", ".....", "....."},
                  2,
                  2,
                  12,
                  3,
                  {"ooooo", "ooooo", "ooSoo", "ooooo", "ooooo"}},
        // Prone: 20 a step, so 19 points reach nothing.
        ReachCase{"ProneTooDear", {"...", "...", "..."}, 1, 1, 19, 2, {"...", ".S.", "..."}},
        // The wall is passed only through its gap; no corner of it is cut (20 points would pay
        // the diagonal from the gap, 8 + 12).
        ReachCase{"WallWithGap", {".#.", "...", ".#."}, 0, 1, 20, 0, {"o#.", "Soo", "o#."}},
        ReachCase{"WallWithGapFarSide", {".#.", "...", ".#."}, 0, 1, 24, 0, {"o#o", "Soo", "o#o"}},
        // A diagonal step beside an impassable tile is refused even though the target is free.
        ReachCase{"DiagonalCorner", {".#", ".."}, 0, 0, 12, 0, {"S#", "o."}},
        ReachCase{"DiagonalCornerAround", {".#", ".."}, 0, 0, 16, 0, {"S#", "oo"}},
        // A tile of weight 4 (a step up) costs twice as much; weight 0 costs nothing.
        ReachCase{"HeavyTile", {"...", ".4.", "..."}, 0, 1, 8, 0, {"o..", "S..", "o.."}},
        ReachCase{"HeavyTilePaid", {"...", ".4.", "..."}, 0, 1, 16, 0, {"oo.", "So.", "oo."}},
        ReachCase{"FreeTiles", {"000", "0#0", "000"}, 0, 0, 0, 0, {"Soo", "o#o", "ooo"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridTest, CostsPathsAndDisplayValuesFollowTheWeaponCosts) {
  Use({"......"});
  auto mover = Mover(0, 0);
  // 20 points, aimed 8, snap 4: after one step 12 are left (aimed), after two 4 (snap).
  grid_->CalculatePaths(1, mover->PathNode, *mover, 20, 8, 4, 0);
  EXPECT_FLOAT_EQ(grid_->NodeAt(1, 0)->Cost, 8.0f);
  EXPECT_FLOAT_EQ(grid_->NodeAt(2, 0)->Cost, 16.0f);
  EXPECT_EQ(grid_->DisplayMap(0, 0), VelmorPathSystem::DISPLAYMAP_UNREACHABLE);
  EXPECT_EQ(grid_->DisplayMap(1, 0), VelmorPathSystem::DISPLAYMAP_AIMED);
  EXPECT_EQ(grid_->DisplayMap(2, 0), VelmorPathSystem::DISPLAYMAP_SNAP);
  EXPECT_EQ(grid_->DisplayMap(3, 0), VelmorPathSystem::DISPLAYMAP_UNREACHABLE);
  EXPECT_EQ(Tiles(grid_->GetPathAt(2, 0)->List()), "0,0 1,0 2,0");
  // Viable tiles: newest first, never the start.
  ASSERT_EQ(grid_->ViableNodes.size(), 2u);
  EXPECT_EQ(grid_->ViableNodes.front()->MapX, 2);
  EXPECT_EQ(grid_->GetMoveToNodeCost(2, 0), 16);

  // With 3 left after the step, aimed 4 and snap 2 show a snap shot; with 1 left, none.
  grid_->CalculatePaths(1, mover->PathNode, *mover, 11, 4, 2, 0);
  EXPECT_EQ(grid_->DisplayMap(1, 0), VelmorPathSystem::DISPLAYMAP_SNAP);
  grid_->CalculatePaths(1, mover->PathNode, *mover, 9, 4, 2, 0);
  EXPECT_EQ(grid_->DisplayMap(1, 0), VelmorPathSystem::DISPLAYMAP_NONE);
  // A second search forgets what the first claimed.
  EXPECT_EQ(grid_->ClosedMap(2, 0), 0);
  EXPECT_EQ(grid_->GetPathAt(2, 0), nullptr);
  EXPECT_FLOAT_EQ(grid_->NodeAt(2, 0)->Cost, 0.0f);
}

TEST_F(GridTest, ThePathFollowsTheFirstParentInNeighbourOrder) {
  Use({"...", "...", "..."});
  auto mover = Mover(0, 0);
  grid_->CalculatePaths(1, mover->PathNode, *mover, 100, 0, 0, 0);
  // (2, 2) is reached first from (1, 1), the diagonal claimed in the first wave.
  EXPECT_EQ(Tiles(grid_->GetPathAt(2, 2)->List()), "0,0 1,1 2,2");
  EXPECT_FLOAT_EQ(grid_->NodeAt(2, 2)->Cost, 24.0f);
  // (2, 1): (1, 0), claimed first in the first wave, is the first open tile to reach it.
  EXPECT_EQ(Tiles(grid_->GetPathAt(2, 1)->List()), "0,0 1,0 2,1");
}

TEST_F(GridTest, OccupiedTilesBlockByWhoHoldsThemAndWhoMoves) {
  Use({"....."});
  Place("Seen", 1, 0, 2, 1);
  auto mover = Mover(0, 0);
  grid_->CalculatePaths(1, mover->PathNode, *mover, 100, 0, 0, 0);
  EXPECT_EQ(Reached(), (std::vector<std::string>{"S...."}));
  // The marks of the search are gone afterwards.
  EXPECT_EQ(grid_->NodeAt(1, 0)->OccupiedByVisibleActor, 0);

  // An enemy the goodies cannot see: its tile and the tiles beyond are shown, but the walk stops
  // before it.
  level_->ObjectList.erase("Seen");
  Place("Hidden", 2, 0, 2, 0);
  grid_->CalculatePaths(1, mover->PathNode, *mover, 100, 0, 0, 0);
  EXPECT_EQ(Reached(), (std::vector<std::string>{"Soooo"}));
  auto beyond = grid_->GetPathAt(4, 0);
  EXPECT_EQ(beyond->Closed, 1);
  EXPECT_EQ(Tiles(beyond->List()), "0,0 1,0");
  EXPECT_EQ(Tiles(beyond->DisplayList()), "0,0 1,0 2,0 3,0 4,0");

  // Right beside the mover, the walk to every tile beyond ends where it starts: none is viable.
  level_->GetActor("Hidden")->PathNode = grid_->GetNode(1, 0);
  grid_->CalculatePaths(1, mover->PathNode, *mover, 100, 0, 0, 0);
  EXPECT_EQ(Reached(), (std::vector<std::string>{"Soooo"}));
  EXPECT_EQ(Tiles(grid_->GetPathAt(3, 0)->List()), "0,0");
  EXPECT_TRUE(grid_->ViableNodes.empty());
  level_->GetActor("Hidden")->PathNode = grid_->GetNode(2, 0);

  // A soldier of another team cannot enter it at all.
  mover->Team = 2;
  VelmorGame::CurrentPlayer->Team = 2;
  grid_->CalculatePaths(1, mover->PathNode, *mover, 100, 0, 0, 0);
  EXPECT_EQ(Reached(), (std::vector<std::string>{"So..."}));

  // A last-known position blocks like a seen soldier.
  auto remembered = level_->GetActor("Hidden");
  remembered->UnseenVisible = 1;
  remembered->UnseenPathNode = grid_->GetNode(1, 0);
  grid_->CalculatePaths(1, mover->PathNode, *mover, 100, 0, 0, 0);
  EXPECT_EQ(Reached(), (std::vector<std::string>{"S...."}));
}

TEST_F(GridTest, ABroadActorNeedsItsWholeFootprintFree) {
  Use({".....", ".....", ".....", ".....", "....."});
  auto mover = Mover(2, 2);
  mover->AdditionalPathRadius = 1;
  grid_->CalculatePaths(1, mover->PathNode, *mover, 100, 0, 0, 0);
  // Tiles on the edge would put the footprint outside the grid.
  EXPECT_EQ(Reached(), (std::vector<std::string>{".....", ".ooo.", ".oSo.", ".ooo.", "....."}));
  Place("Crate", 3, 3, 2, 1);
  grid_->CalculatePaths(1, mover->PathNode, *mover, 100, 0, 0, 0);
  // Every tile whose 3 x 3 square holds the visible soldier is refused.
  EXPECT_EQ(Reached(), (std::vector<std::string>{".....", ".ooo.", ".oS..", ".o...", "....."}));
}

TEST_F(GridTest, NothingAffordableEndsWithTheStartAlone) {
  Use({"..."});
  auto mover = Mover(1, 0);
  grid_->CalculatePaths(1, mover->PathNode, *mover, 0, 0, 0, 0);
  EXPECT_EQ(Reached(), (std::vector<std::string>{".S."}));
  EXPECT_TRUE(grid_->ViableNodes.empty());
}

TEST_F(GridTest, AViableTileWithAnActorIsReportedForComputerTeams) {
  Use({"..."});
  auto mover = Mover(0, 0, 2);
  grid_->AddViableNode(grid_->GetNode(2, 0));
  grid_->NodeAt(2, 0)->OccupiedByInvisibleActor = 1;
  grid_->CheckViableNodesHaveNoActors();
  EXPECT_NE(ReadErrors(dir.Dir()).find("Viable Node Has An Actor:2,0"), std::string::npos);
}

}  // namespace
}  // namespace velmor::test
