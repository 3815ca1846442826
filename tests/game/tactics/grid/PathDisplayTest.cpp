// The tile overlay and the path line as real meshes of the 3D stand-in: what they hold, which
// quadrant of the atlas each tile shows, and that floor clicks pick the overlay and never the line.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/entities/Velmor3DMesh.h"
#include "foundation/tv3d65/surfaces/CTVMaterialFactory.h"
#include "game/shell/settings/VelmorGameSettings.h"
#include "tests/game/tactics/grid/GridTestSupport.h"
#include "tests/support/GraphicsTestSupport.h"

namespace velmor::test {
namespace {

class PathDisplayTest : public GraphicsTest, public GridWorld {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    Start(800, 600, 1);
    BeginWorld();
    // The game's engine reference, lent without ownership.
    VelmorGame::GraphicsEngine = std::shared_ptr<VelmorGraphicsEngine>(engine_.get(), [](auto*) {});
    // The overlay's texture comes from the demo's data, as the game finds it.
    WorkingFolder program(DemoDataFolder());
    VelmorPathSystem::Init();
  }
  void TearDown() override {
    EndWorld();
    VelmorPathSystem::Shutdown();
    VelmorGame::GraphicsEngine.reset();
    GraphicsTest::TearDown();
  }
  struct Vertex {
    float x, y, z, u, v;
  };
  static Vertex VertexOf(Velmor3DMesh& mesh, int i) {
    Vertex out{};
    float nx, ny, nz, u2, v2;
    int colour;
    mesh.GetVertex(i, out.x, out.y, out.z, nx, ny, nz, out.u, out.v, u2, v2, colour);
    return out;
  }
  // A floor click: a vertical pick of the kind the overlay answers (3).
  std::shared_ptr<cTV_COLLISIONRESULT> FloorPick(float x, float z) {
    return engine_->ComplexLinePick(x, 5.0f, z, x, -5.0f, z, 0, 3);
  }
  bool FloorPickHits(float x, float z) { return FloorPick(x, z) != nullptr; }
};

TEST_F(PathDisplayTest, TheOverlayCoversTheReachableTilesByShotLeft) {
  Use({"....."}, {{0.0f, 0.25f, 0.5f, 0.5f, 0.5f}});
  auto mover = Mover(0, 0);
  VelmorGameSettings::DisableTileMesh();
  // Steps of 8: 12 left after one (aimed 10), 4 after two (snap 3), none after three at 0.
  grid_->CalculatePaths(1, mover->PathNode, *mover, 20, 10, 3, 0);
  auto mesh = VelmorPathSystem::TileMesh();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->getName(), "TileMesh");
  EXPECT_NE(mesh->GetTexture(0), 0);
  ASSERT_EQ(mesh->GetVertexCount(), 12);
  // Tile (1, 0): aimed quadrant, corners at its floor height raised a little.
  const Vertex first = VertexOf(*mesh, 0);
  EXPECT_FLOAT_EQ(first.x, 1.0f);
  EXPECT_FLOAT_EQ(first.z, 0.0f);
  EXPECT_FLOAT_EQ(first.y, 0.2505f);
  EXPECT_FLOAT_EQ(first.u, 0.0f);
  EXPECT_FLOAT_EQ(first.v, 1.0f);
  // Tile (2, 0): snap quadrant.
  const Vertex snap = VertexOf(*mesh, 8);
  EXPECT_FLOAT_EQ(snap.u, 1.0f);
  EXPECT_FLOAT_EQ(snap.v, 0.0f);
  // The setting is off: built, hidden, and still picked by floor clicks; the start tile is not
  // part of it.
  EXPECT_EQ(VelmorGameSettings::IsTileMeshEnabled(), 0);
  EXPECT_EQ(mesh->Enabled, 0);
  EXPECT_TRUE(FloorPickHits(1.5f, 0.5f));
  EXPECT_FALSE(FloorPickHits(0.5f, 0.5f));
  EXPECT_FALSE(FloorPickHits(3.5f, 0.5f));
  // With the setting on, the rebuilt overlay is shown.
  VelmorGameSettings::EnableTileMesh();
  grid_->CalculatePaths(1, mover->PathNode, *mover, 20, 10, 3, 0);
  EXPECT_EQ(VelmorPathSystem::TileMesh()->Enabled, 1);
}

TEST_F(PathDisplayTest, EachSearchLeavesOnlyItsOwnOverlay) {
  Use({"......"});
  auto mover = Mover(0, 0);
  VelmorGameSettings::EnableTileMesh();
  // Every tile costs 8: 40 points reach all five other tiles, 16 only two.
  grid_->CalculatePaths(1, mover->PathNode, *mover, 40, 0, 0, 0);
  EXPECT_EQ(VelmorPathSystem::TileMesh()->GetVertexCount(), 5 * 6);
  EXPECT_TRUE(FloorPickHits(5.5f, 0.5f));
  const int firstTexture = VelmorPathSystem::TileMesh()->GetTexture(0);
  // Searches are made on every click and turn: rebuilding the overlay makes no new materials.
  const int materials = engine_->TVMaterialFactory->GetActiveCount();
  // A smaller search, then one that is not shown: no overlay of an earlier search answers a
  // floor click on a tile the latest one does not reach.
  grid_->CalculatePaths(1, mover->PathNode, *mover, 16, 0, 0, 0);
  EXPECT_EQ(VelmorPathSystem::TileMesh()->GetVertexCount(), 2 * 6);
  EXPECT_TRUE(FloorPickHits(2.5f, 0.5f));
  EXPECT_FALSE(FloorPickHits(3.5f, 0.5f));
  EXPECT_FALSE(FloorPickHits(5.5f, 0.5f));
  grid_->CalculatePaths(0, mover->PathNode, *mover, 40, 0, 0, 0);
  EXPECT_EQ(VelmorPathSystem::TileMesh()->Enabled, 0);
  EXPECT_FALSE(FloorPickHits(2.5f, 0.5f));
  // Shown again after a hidden one, as a new overlay is: drawn and picked.
  grid_->CalculatePaths(1, mover->PathNode, *mover, 24, 0, 0, 0);
  EXPECT_EQ(VelmorPathSystem::TileMesh()->Enabled, 1);
  EXPECT_EQ(VelmorPathSystem::TileMesh()->GetVertexCount(), 3 * 6);
  EXPECT_TRUE(FloorPickHits(3.5f, 0.5f));
  EXPECT_FALSE(FloorPickHits(4.5f, 0.5f));
  EXPECT_EQ(engine_->TVMaterialFactory->GetActiveCount(), materials);
  EXPECT_EQ(VelmorPathSystem::TileMesh()->GetTexture(0), firstTexture);
  // Taken down when the walk is confirmed: nothing of it is left to pick.
  grid_->DestroyTileMesh();
  EXPECT_FALSE(FloorPickHits(1.5f, 0.5f));
  // The next turn's overlay is made anew and still wears the tile atlas.
  grid_->CalculatePaths(1, mover->PathNode, *mover, 24, 0, 0, 0);
  EXPECT_EQ(VelmorPathSystem::TileMesh()->GetTexture(0), firstTexture);
}

TEST_F(PathDisplayTest, SelectingATileDrawsThePathAndTheCost) {
  Use({"...", "...", "..."});
  auto mover = Mover(0, 0);
  grid_->CalculatePaths(1, mover->PathNode, *mover, 100, 0, 0, 0);
  // The start tile is no target.
  EXPECT_EQ(grid_->SelectTargetNode(grid_->GetNode(0, 0)), 0);
  EXPECT_EQ(grid_->CurrentEndNode, nullptr);
  EXPECT_EQ(grid_->CurrentPathMesh, nullptr);

  grid_->NodeAt(1, 0)->Cost = 3.2f;
  ASSERT_EQ(grid_->SelectTargetNode(grid_->GetNode(1, 0)), 1);
  EXPECT_EQ(grid_->APCostText, "Move: 4AP");
  ASSERT_NE(grid_->CurrentPathMesh, nullptr);
  EXPECT_EQ(grid_->CurrentPathMesh->getName(), "PathMesh");
  // One straight step: two quads.
  EXPECT_EQ(grid_->CurrentPathMesh->GetVertexCount(), 12);

  // A diagonal step adds the square round its midpoint; the line never takes a floor click.
  ASSERT_EQ(grid_->SelectTargetNode(grid_->GetNode(1, 1)), 1);
  EXPECT_EQ(grid_->CurrentPathMesh->GetVertexCount(), 18);
  grid_->EnableTileMesh();
  auto hit = FloorPick(1.03f, 1.03f);
  ASSERT_NE(hit, nullptr);
  EXPECT_NEAR(hit->vCollisionImpact.y, 0.0005f, 1e-4f);

  // Disable clears the selection and the line and takes the overlay off the picks.
  grid_->Disable();
  EXPECT_EQ(grid_->CurrentPath, nullptr);
  EXPECT_EQ(grid_->CurrentPathMesh, nullptr);
  EXPECT_TRUE(grid_->APCostText.empty());
  EXPECT_EQ(VelmorPathSystem::TileMeshShown(), 0);
  EXPECT_FALSE(FloorPickHits(1.5f, 1.5f));
}

TEST_F(PathDisplayTest, TheRibbonStaysOnTheTileTops) {
  auto node = VelmorPathNode::create(0.5f, 1.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0, 0);
  // A raised centre above its corners: the ribbon keeps the centre's height.
  EXPECT_FLOAT_EQ(VelmorPathSystem::CalculateYTileHeight(9.0f, 0.05f, 0.0f, *node, 1, 1), 1.0f);
  // A dip: a tenth of the way toward the corner on the offset's side.
  auto dip = VelmorPathNode::create(0.5f, 0.0f, 1.0f, 2.0f, 0.0f, 0.0f, 0.5f, 0, 0);
  EXPECT_FLOAT_EQ(VelmorPathSystem::CalculateYTileHeight(9.0f, 0.05f, 0.0f, *dip, 1, 1), 0.2f);
  EXPECT_FLOAT_EQ(VelmorPathSystem::CalculateYTileHeight(9.0f, -0.05f, 0.0f, *dip, 1, 1), 0.1f);
  EXPECT_FLOAT_EQ(VelmorPathSystem::CalculateYTileHeight(9.0f, 0.0f, 0.0f, *dip, 0, 1), 9.0f);
  EXPECT_FLOAT_EQ(VelmorPathSystem::CalculateYTileHeight(9.0f, 0.0f, 0.0f, *dip, 1, 4), 9.0f);
}

// Searches are made again and again over the same tiles (every click, turn and HUD refresh): the
// overlay they leave is the one a search on a fresh overlay leaves, vertex for vertex, whatever
// came before, and floor clicks pick it where it now lies.
TEST_F(PathDisplayTest, ARepeatedSearchDrawsWhatAFreshOverlayDraws) {
  struct Step {
    const char* what;
    int ap, aimed, snap, show;
    std::function<void(VelmorPathSystem&)> change;
  };
  const std::vector<Step> steps = {
      {"first search", 40, 0, 0, 1, nullptr},
      {"the same again", 40, 0, 0, 1, nullptr},
      {"other shot costs", 40, 30, 20, 1, nullptr},
      {"a raised floor corner", 40, 30, 20, 1,
       [](VelmorPathSystem& g) { g.FloorMapY3(2, 1) = 0.75f; }},
      {"not shown", 40, 30, 20, 0, nullptr},
      {"shown again", 40, 10, 20, 1, nullptr},
      {"fewer points", 16, 10, 20, 1, nullptr},
      {"more points again", 40, 10, 20, 1, nullptr},
      {"the grid moved", 40, 10, 20, 1, [](VelmorPathSystem& g) { g.GlobalOffSetX = 1.5f; }},
  };
  using Records = std::vector<std::array<float, 10>>;
  auto records = [] {
    Records out;
    auto mesh = VelmorPathSystem::TileMesh();
    for (int i = 0; i < mesh->GetVertexCount(); ++i) {
      std::array<float, 10> r{};
      int colour = 0;
      mesh->GetVertex(i, r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], r[9], colour);
      EXPECT_EQ(colour, -1);
      out.push_back(r);
    }
    return out;
  };
  // Each step once in sequence on the one overlay, then each on an overlay made anew.
  std::vector<Records> kept, fresh;
  for (bool anew : {false, true}) {
    Use({"......", "......", "..#..."});
    auto mover = Mover(1, 1);
    VelmorGameSettings::EnableTileMesh();
    for (const Step& step : steps) {
      SCOPED_TRACE(step.what);
      if (step.change) step.change(*grid_);
      if (anew) grid_->DestroyTileMesh();
      grid_->CalculatePaths(step.show, mover->PathNode, *mover, step.ap, step.aimed, step.snap, 0);
      EXPECT_EQ(VelmorPathSystem::TileMesh()->Enabled, step.show);
      (anew ? fresh : kept).push_back(records());
      if (!anew && step.show == 1) {
        // Picked where the rebuilt overlay lies: on the raised corner's side of its tile.
        const float x = 2.9f + grid_->GlobalOffSetX - 0.5f;
        const auto hit = FloorPick(x, 1.9f);
        ASSERT_NE(hit, nullptr);
        EXPECT_GT(hit->vCollisionImpact.y, grid_->FloorMapY3(2, 1) * 0.5f);
        EXPECT_FALSE(FloorPickHits(grid_->GlobalOffSetX + 2.0f, 2.5f));
      }
    }
  }
  ASSERT_EQ(kept.size(), fresh.size());
  for (std::size_t i = 0; i < kept.size(); ++i) {
    SCOPED_TRACE(steps[i].what);
    EXPECT_FALSE(kept[i].empty());
    EXPECT_EQ(kept[i], fresh[i]);
  }
  // The shot costs changed the atlas quadrants and the corner the heights.
  EXPECT_NE(kept[1], kept[2]);
  EXPECT_NE(kept[2], kept[3]);
  EXPECT_NE(kept[5], kept[6]);
}

TEST_F(PathDisplayTest, ASearchsOverlayHoldsItsTilesInTheWholeGridsOrder) {
  // The overlay of a search is built from the tiles it claimed, the whole grid's overlay from
  // every tile: the same tiles in the same order, whether the claimed tiles fill their box (open
  // ground) or leave most of it empty (a corridor round a corner).
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    int x, z, ap;
    int tiles;
  };
  const std::string corridor = "###########.";
  const std::vector<Case> cases = {
      {"open ground", {"......", ".3..#.", "...#..", "......", "2....."}, 2, 2, 40, 0},
      {"a corridor round a corner",
       {"............", corridor, corridor, corridor, corridor, corridor, corridor, corridor,
        corridor, corridor, corridor, corridor},
       0,
       0,
       400,
       22},
  };
  auto records = [] {
    std::vector<Vertex> out;
    auto mesh = VelmorPathSystem::TileMesh();
    for (int i = 0; i < mesh->GetVertexCount(); ++i) out.push_back(VertexOf(*mesh, i));
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Use(c.rows);
    auto mover = Mover(c.x, c.z);
    VelmorGameSettings::EnableTileMesh();
    grid_->CalculatePaths(1, mover->PathNode, *mover, c.ap, 30, 20, 0);
    const auto searched = records();
    grid_->CreateTileMesh();
    const auto whole = records();
    ASSERT_FALSE(searched.empty());
    if (c.tiles > 0) {
      EXPECT_EQ(searched.size(), static_cast<std::size_t>(c.tiles) * 6);
    }
    ASSERT_EQ(searched.size(), whole.size());
    for (std::size_t i = 0; i < whole.size(); ++i) {
      const Vertex& a = searched[i];
      const Vertex& b = whole[i];
      EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z && a.u == b.u && a.v == b.v)
          << "vertex " << i;
    }
  }
}

}  // namespace
}  // namespace velmor::test
