// The grid and its tiles: look-ups from world points, the ring search, virtual points, costs, the
// crawl orientations and the node's own data.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/world/objects/VelmorBaseObject.h"
#include "tests/game/tactics/grid/GridTestSupport.h"

namespace velmor::test {
namespace {

TEST_F(GridTest, FindNodeSnapsToTileCentresAndWritesThemBack) {
  // Offsets 0.5: tile 0 is centred on 0.5.
  Use({"...", "...", "..."}, {{0, 0, 0}, {0, 1.5f, 0}, {0, 0, 0}});
  struct Case {
    float x, z, snappedX, snappedZ;
    int mapX, mapZ;
  };
  for (const Case& c : {Case{0.7f, 0.2f, 0.5f, 0.5f, 0, 0}, Case{1.9f, 1.1f, 1.5f, 1.5f, 1, 1},
                        Case{2.0f, 2.99f, 2.5f, 2.5f, 2, 2}}) {
    float x = c.x, y = -7.0f, z = c.z;
    auto node = grid_->FindNode(x, y, z, 0);
    ASSERT_NE(node, nullptr) << c.x << "," << c.z;
    EXPECT_EQ(node->MapX, c.mapX);
    EXPECT_EQ(node->MapZ, c.mapZ);
    EXPECT_FLOAT_EQ(x, c.snappedX);
    EXPECT_FLOAT_EQ(z, c.snappedZ);
    EXPECT_FLOAT_EQ(y, node->Y[0]);
  }
  // -0.3 and 0.0 snap to -0.5, off the grid; y is left alone without a node.
  for (float v : {-0.3f, 0.0f}) {
    float x = v, y = -7.0f, z = 1.5f;
    EXPECT_EQ(grid_->FindNode(x, y, z, 0), nullptr);
    EXPECT_FLOAT_EQ(x, -0.5f);
    EXPECT_FLOAT_EQ(y, -7.0f);
  }
  // Searching finds the nearest tile instead; far-off and non-numeric points do not break it.
  float x = -0.3f, y = 0.0f, z = 1.5f;
  auto near = grid_->FindNode(x, y, z, 1);
  ASSERT_NE(near, nullptr);
  EXPECT_EQ(near->MapX, 0);
  // A coordinate past the far limit counts as that limit, one that is no number as the far limit
  // below: from there the search takes the first tile of the nearest ring in its order (the ring
  // test below), here the corner (0, 0). Neither value is a tile's to write back, and y has no
  // node's height to take.
  float fx = 1e30f, fy = -7.0f, fz = NAN;
  const auto far = grid_->FindNode(fx, fy, fz, 1);
  ASSERT_NE(far, nullptr);
  EXPECT_EQ(far->MapX, 0);
  EXPECT_EQ(far->MapZ, 0);
  EXPECT_EQ(fx, 1e30f);
  EXPECT_TRUE(std::isnan(fz));
  EXPECT_EQ(fy, -7.0f);
}

TEST_F(GridTest, SearchForANodeScansWholeRingsBeforeGoingFurther) {
  Use({"#######", "#######", "#######", "#######", "#######", "#######", "######."});
  grid_->SetNode(VelmorPathNode::create(6.5f, 0, 0, 0, 0, 0, 6.5f, 6, 6));
  // The only node is at Chebyshev distance 3 from (3, 3).
  auto node = grid_->SearchForANode(3, 3, 0.1f, 0.1f);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->MapX, 6);

  // Two nodes on ring 1: the offsets decide which side is scanned first.
  Use({"...", "...", "..."});
  for (int x = 0; x < 3; ++x) {
    for (int z = 0; z < 3; ++z) {
      if (!((x == 0 && z == 1) || (x == 2 && z == 1))) grid_->NukeNode(x, z);
    }
  }
  // |dz| < |dx| scans rows (x = const) first, the low one (x = 0) first.
  EXPECT_EQ(grid_->SearchForANode(1, 1, 0.4f, 0.1f)->MapX, 0);
  // A search from far outside reaches the grid; an empty grid gives none and ends.
  EXPECT_NE(grid_->SearchForANode(100000, -100000, 0, 0), nullptr);
  grid_->NukeNode(0, 1);
  grid_->NukeNode(2, 1);
  EXPECT_EQ(grid_->SearchForANode(1, 1, 0, 0), nullptr);
  EXPECT_EQ(grid_->GetVirtualNode(1, 1), nullptr);
  float x = 1.5f, y = 0, z = 1.5f;
  EXPECT_EQ(grid_->FindNode(x, y, z, 1), nullptr);
}

TEST_F(GridTest, VirtualNodesComeFromTheNearestNodeOnTheEightLines) {
  Use({"...", "...", "..."});
  grid_->NukeNode(1, 1);
  // (1, 1) has no node: (0, 1) is found first and its point moved right by one.
  auto v = grid_->GetVirtualNode(1, 1);
  ASSERT_NE(v, nullptr);
  EXPECT_FLOAT_EQ(v->X, -0.5f);
  EXPECT_FLOAT_EQ(v->Z, 1.5f);
  auto direct = grid_->FindVirtualNode(2.2f, 0.0f, 0.7f);
  EXPECT_FLOAT_EQ(direct->X, 2.5f);
  EXPECT_FLOAT_EQ(direct->Z, 0.5f);
  // From far outside, the first node along +x is met at distance 50 and moved by it.
  EXPECT_FLOAT_EQ(grid_->GetVirtualNode(-50, 1)->X, 50.5f);
}

TEST_F(GridTest, NodesKnowTheirCornersDistancesAndCost) {
  auto node = VelmorPathNode::create(3.5f, 1.0f, 1.0f, 2.0f, 3.0f, 4.0f, 7.5f, 3, 7);
  EXPECT_FLOAT_EQ(node->Y[5], 1.0f);
  EXPECT_FLOAT_EQ(node->Y[6], 2.0f);
  EXPECT_FLOAT_EQ(node->Y[8], 3.0f);
  EXPECT_FLOAT_EQ(node->Y[7], 4.0f);
  EXPECT_FLOAT_EQ(node->Y[1], 1.5f);
  EXPECT_FLOAT_EQ(node->Y[2], 3.5f);
  EXPECT_FLOAT_EQ(node->Y[3], 2.5f);
  EXPECT_FLOAT_EQ(node->Y[4], 2.5f);
  EXPECT_FLOAT_EQ(node->GetDistanceToPoint(6.5f, 11.5f), 5.0f);
  node->Cost = 4.2f;
  EXPECT_EQ(VelmorPathSystem::GetMoveCost(*node), 5);
  node->Cost = 4.0f;
  EXPECT_EQ(VelmorPathSystem::GetMoveCost(*node), 4);
  const int live = VelmorPathNode::GetResourceCount();
  {
    auto copy = node->Clone();
    EXPECT_EQ(VelmorPathNode::GetResourceCount(), live + 1);
    EXPECT_EQ(copy->GroundInventory, node->GroundInventory);
    EXPECT_EQ(copy->IsEqualTo(*node), 1);
  }
  EXPECT_EQ(VelmorPathNode::GetResourceCount(), live);
}

// The angle between two orientations, in degrees (the direction table's entries are unit length
// only to the digits they are written with).
float AngleBetween(const cTV_3DQUATERNION& a, const cTV_3DQUATERNION& b) {
  const auto length = [](const cTV_3DQUATERNION& q) {
    return std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  };
  const float dot =
      std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w) / (length(a) * length(b));
  return 2.0f * std::acos(std::min(1.0f, dot)) * 180.0f / 3.14159265f;
}

const cTV_3DQUATERNION& Facing(int d) {
  return VelmorBaseObject::StandardDirectionQuats()[static_cast<std::size_t>(d)];
}

TEST_F(GridTest, CrawlOrientationsFollowTheSlope) {
  // A ramp rising along +z by 1 per tile, flat across.
  Use({"...", "...", "..."});
  for (int x = 0; x < 3; ++x) {
    for (int z = 0; z < 3; ++z) {
      const float lo = static_cast<float>(z), hi = lo + 1.0f;
      grid_->SetNode(VelmorPathNode::create(x + 0.5f, lo + 0.5f, hi, hi, lo, lo, z + 0.5f, x, z));
    }
  }
  grid_->PrecalculateCrawlQuaternions();
  const VelmorPathNode& middle = *grid_->NodeAt(1, 1);
  EXPECT_EQ(middle.CrawlQuatsPresent, 1);
  // Up or down the slope the soldier is pitched by the slope between the neighbours' centres.
  EXPECT_NEAR(AngleBetween(middle.CrawlQuat[1], Facing(1)), 45.0f, 0.1f);
  EXPECT_NEAR(AngleBetween(middle.CrawlQuat[2], Facing(2)), 45.0f, 0.1f);
  // On the lowest row the missing tile ahead is replaced by the tile's own edge height.
  EXPECT_NEAR(AngleBetween(grid_->NodeAt(1, 0)->CrawlQuat[2], Facing(2)), 36.87f, 0.1f);
  // Across the slope the soldier rolls; its body rises to the mean of its sides.
  EXPECT_GT(AngleBetween(middle.CrawlQuat[3], Facing(3)), 1.0f);
  EXPECT_FLOAT_EQ(middle.CrawlYOffset[3], 0.0f);

  // A flat grid: every orientation is the facing and no offset, edges included.
  Use({"..", ".."});
  grid_->PrecalculateCrawlQuaternions();
  for (int d = 1; d <= 8; ++d) {
    const VelmorPathNode& n = *grid_->NodeAt(0, 0);
    EXPECT_NEAR(AngleBetween(n.CrawlQuat[static_cast<std::size_t>(d)], Facing(d)), 0.0f, 0.05f)
        << d;
    EXPECT_FLOAT_EQ(n.CrawlYOffset[static_cast<std::size_t>(d)], 0.0f);
  }
}

TEST_F(GridTest, NukedTilesLeaveTheGrid) {
  Use({"...", "...", "..."});
  const std::string file = dir.File("nuke.txt");
  {
    std::FILE* f = std::fopen(file.c_str(), "w");
    std::fputs("1\n1\n9\n9\n0\n", f);  // the last x has no z
    std::fclose(f);
  }
  grid_->NukeNodeList(file);
  EXPECT_EQ(grid_->NodeAt(1, 1), nullptr);
  EXPECT_EQ(grid_->WeightMap(1, 1), -1);
  EXPECT_NE(grid_->NodeAt(0, 0), nullptr);
  grid_->NukeNodeList(dir.File("missing.txt"));
}

TEST_F(GridTest, EntityFootprintsAreTheirsToMark) {
  Use({"....", "....", "...."});
  int minX = 0, minZ = 0, maxX = 0, maxZ = 0;
  grid_->FindNodeIndexBoundary(1.2f, 0.1f, 2.9f, 1.6f, minX, minZ, maxX, maxZ);
  EXPECT_EQ(minX, 1);
  EXPECT_EQ(minZ, 0);
  EXPECT_EQ(maxX, 2);
  EXPECT_EQ(maxZ, 1);
  grid_->FindNodeIndexBoundary(3.0f, 2.0f, 1.0f, 1.0f, minX, minZ, maxX, maxZ);
  EXPECT_EQ(maxX, minX);
  EXPECT_EQ(maxZ, minZ);
}

}  // namespace
}  // namespace velmor::test
