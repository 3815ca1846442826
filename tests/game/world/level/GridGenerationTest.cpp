// The tactical grid a level generates from its areas' floor meshes in a running (headless) 3D
// engine: its size and origin from the floors' bounds, the centre and corner heights of a flat
// floor and of a ramp, a gap and a notch in the floor that leave their tiles without a node, and
// compiling: refused for an unsaved level, done once, and again when forced.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/level/VelmorArea.h"
#include "game/world/level/VelmorLevel.h"
#include "platform/os/MessageBox.h"
#include "tests/support/GraphicsTestSupport.h"

namespace velmor::test {
namespace {

struct Rect {
  float x1, z1, x2, z2;
};

class GridGenerationTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    Start(800, 600, 1);
    // The game's engine reference, lent without ownership.
    VelmorGame::GraphicsEngine = std::shared_ptr<VelmorGraphicsEngine>(engine_.get(), [](auto*) {});
    level_ = std::make_shared<VelmorLevel>();
    VelmorGame::CurrentLevel = level_;
  }
  void TearDown() override {
    platform::os::SetMessageBoxHook(nullptr);
    VelmorGame::CurrentLevel.reset();
    level_->Destroy();
    level_.reset();
    VelmorGame::GraphicsEngine.reset();
    GraphicsTest::TearDown();
  }

  // An area whose floor mesh is made of flat rectangles at height 0.
  void Floor(const std::string& name, const std::vector<Rect>& parts) {
    auto mesh = engine_->CreateMesh(name);
    for (const Rect& r : parts) mesh->TVMeshHandle->AddFloor(0, r.x1, r.z1, r.x2, r.z2, 0);
    Area(name, mesh);
  }
  void Area(const std::string& name, const std::shared_ptr<Velmor3DMesh>& mesh) {
    auto area = std::make_shared<VelmorArea>();
    area->Name = name;
    area->FloorMesh = mesh;
    level_->ObjectList[name] = area;
  }
  VelmorPathSystem& Generate() {
    level_->CreatePathSystem();
    EXPECT_TRUE(level_->PathSystem);
    return *level_->PathSystem;
  }
  // The tile whose centre is (x, z).
  static std::pair<int, int> Tile(const VelmorPathSystem& grid, float x, float z) {
    return {static_cast<int>(x - grid.GlobalOffSetX), static_cast<int>(z - grid.GlobalOffsetZ)};
  }

  std::shared_ptr<VelmorLevel> level_;
};

TEST_F(GridGenerationTest, TheFloorsBoundsSetTheGridAndAFlatFloorIsFlatEverywhere) {
  Floor("Yard", {{0.3f, -4.6f, 9.8f, 5.2f}});
  VelmorPathSystem& grid = Generate();
  EXPECT_EQ(grid.MapWidth, 11);
  EXPECT_EQ(grid.MapHeight, 11);
  EXPECT_EQ(grid.GlobalOffSetX, 1.5f);
  EXPECT_EQ(grid.GlobalOffsetZ, -4.5f);
  EXPECT_EQ(level_->PathSystemCompiled, 1);
  EXPECT_NE(Log().find("AIMING TO PICK: Yard"), std::string::npos);
  // Every tile whose corners are all on the floor (centres 1.5 .. 9.5 by -3.5 .. 4.5) is walkable
  // and flat.
  int flat = 0;
  for (int j = 0; j < grid.MapWidth; ++j) {
    for (int i = 0; i < grid.MapHeight; ++i) {
      const float x = grid.GlobalOffSetX + static_cast<float>(j);
      const float z = grid.GlobalOffsetZ + static_cast<float>(i);
      if (x > 9.5f || z < -3.5f || z > 4.5f) continue;
      SCOPED_TRACE(std::to_string(j) + "," + std::to_string(i));
      ASSERT_EQ(grid.Weight(j, i), 2);
      const VelmorPathNode* node = grid.NodeAt(j, i);
      ASSERT_NE(node, nullptr);
      EXPECT_NEAR(node->Y[0], 0.0f, 1e-4f);
      for (const auto* map :
           {&grid.FloorMapY1, &grid.FloorMapY2, &grid.FloorMapY3, &grid.FloorMapY4}) {
        EXPECT_NEAR((*map)(j, i), 0.0f, 1e-4f);
      }
      ++flat;
    }
  }
  EXPECT_EQ(flat, 9 * 9);
}

TEST_F(GridGenerationTest, ARampsCornersLieAQuarterBelowAndAboveItsCentre) {
  // Rising 0.5 per unit along x, from x 0 to 6 and z 0 to 4.
  auto mesh = engine_->CreateMesh("Ramp");
  mesh->TVMeshHandle->AddTriangle(0, 0, 0, 0, 0, 0, 4, 6, 3, 4);
  mesh->TVMeshHandle->AddTriangle(0, 0, 0, 0, 6, 3, 4, 6, 3, 0);
  Area("Ramp", mesh);
  VelmorPathSystem& grid = Generate();
  for (const float x : {1.5f, 2.5f, 4.5f}) {
    const auto [j, i] = Tile(grid, x, 1.5f);
    SCOPED_TRACE(x);
    const VelmorPathNode* node = grid.NodeAt(j, i);
    ASSERT_NE(node, nullptr);
    const float h = 0.5f * x;
    EXPECT_NEAR(node->Y[0], h, 1e-3f);
    EXPECT_NEAR(grid.FloorMapY1(j, i), h - 0.25f, 1e-3f);
    EXPECT_NEAR(grid.FloorMapY2(j, i), h - 0.25f, 1e-3f);
    EXPECT_NEAR(grid.FloorMapY3(j, i), h + 0.25f, 1e-3f);
    EXPECT_NEAR(grid.FloorMapY4(j, i), h + 0.25f, 1e-3f);
  }
}

// A floor from 0 to 6 with a gap where the tile centred at (3.5, 1.5) lies, and a notch cut out of
// the (+x, +z) corner of the tile centred at (3.5, 3.5): neither tile gets a node, their
// neighbours do, and the corners the probes could not find are logged.
TEST_F(GridGenerationTest, AGapAndANotchInTheFloorLeaveTheirTilesWithoutANode) {
  Floor("Yard", {{0, 0, 6, 1},
                 {0, 1, 3, 2},
                 {4, 1, 6, 2},
                 {0, 2, 6, 3.6f},
                 {0, 3.6f, 3.6f, 4},
                 {4, 3.6f, 6, 4},
                 {0, 4, 6, 6}});
  VelmorPathSystem& grid = Generate();
  const auto gap = Tile(grid, 3.5f, 1.5f);
  const auto notched = Tile(grid, 3.5f, 3.5f);
  for (const auto& [j, i] : {gap, notched}) {
    SCOPED_TRACE(std::to_string(j) + "," + std::to_string(i));
    EXPECT_EQ(grid.Weight(j, i), -1);
    EXPECT_EQ(grid.NodeAt(j, i), nullptr);
  }
  for (const auto& [x, z] : std::vector<std::pair<float, float>>{
           {2.5f, 1.5f}, {4.5f, 1.5f}, {3.5f, 2.5f}, {4.5f, 4.5f}, {2.5f, 3.5f}}) {
    const auto [j, i] = Tile(grid, x, z);
    EXPECT_NE(grid.NodeAt(j, i), nullptr) << x << "," << z;
  }
  // The gap's first two corners are written to the serious log, the notched corner (Y3) to the
  // ordinary one.
  EXPECT_NE(Errors().find("PATH MESH IS TOO BROKEN TO PICK"), std::string::npos);
  EXPECT_NE(Log().find("PATH MESH IS TOO FUCKED TO PICK"), std::string::npos);
}

TEST_F(GridGenerationTest, CompilingAsksForASavedLevelRunsOnceAndAgainWhenForced) {
  Floor("Yard", {{0, 0, 4, 4}});
  std::vector<std::string> shown;
  platform::os::SetMessageBoxHook([&](const std::string& caption, const std::string& text) {
    shown.push_back(caption + "|" + text);
  });
  VelmorGame::Title = "Velmor";
  // The box's text also goes to standard error: caught here, not printed by a passing test.
  testing::internal::CaptureStderr();
  EXPECT_EQ(level_->Compile(0), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Velmor: You must save the level before you can compile it!\n");
  EXPECT_EQ(
      shown,
      (std::vector<std::string>{"Velmor|You must save the level before you can compile it!"}));
  EXPECT_EQ(level_->Compiled, 0);
  EXPECT_FALSE(level_->PathSystem);

  level_->SaveFolder = dir.Dir() + "Yard";
  level_->SaveName = "Yard";
  level_->Compile(0);
  EXPECT_EQ(level_->Compiled, 1);
  ASSERT_TRUE(level_->PathSystem);
  // A mark on the grid tells whether it was generated again.
  level_->PathSystem->WeightMap(1, 1) = 7;
  level_->Compile(0);
  ASSERT_TRUE(level_->PathSystem);
  EXPECT_EQ(level_->PathSystem->Weight(1, 1), 7) << "compiled already: nothing is done";
  level_->Compile(1);
  ASSERT_TRUE(level_->PathSystem);
  EXPECT_EQ(level_->PathSystem->Weight(1, 1), 2) << "forced: the grid is generated again";
  EXPECT_EQ(level_->PathSystem->MapWidth, 6);
  EXPECT_EQ(shown.size(), 1u);
}

}  // namespace
}  // namespace velmor::test
