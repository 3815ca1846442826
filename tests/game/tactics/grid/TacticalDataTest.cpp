// Cover, visibility and exits measured with rays through the physics world of a small box world,
// and the AI scores read from them.

#include <gtest/gtest.h>

#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/physics/VelmorStaticBody.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "foundation/tv3d65/geometry/CTVPhysics.h"
#include "game/tactics/grid/VelmorTacticalPathNodeData.h"
#include "tests/game/tactics/grid/GridTestSupport.h"
#include "tests/support/GraphicsTestSupport.h"

namespace velmor::test {
namespace {

class TacticalDataTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    Start(800, 600, 1);
    // The measurements cast their rays into this engine's physics world.
    VelmorTacticalPathNodeData::SetRayFunction(
        [this](const cTV_3DVECTOR& p, const cTV_3DVECTOR& q, float& distance) {
          cTV_COLLISIONRESULT hit;
          engine_->TVPhysics->AdvancedCollision(p, q, hit);
          distance = hit.fDistance;
          return hit.bHasCollided == 1;
        });
  }
  void TearDown() override {
    if (grid_) grid_->Destroy();
    bodies_.clear();
    GraphicsTest::TearDown();
  }
  // A static box of the given size with its base centred at (x, 0, z).
  void Box(float x, float z, float width, float height, float depth) {
    auto mesh = engine_->CreateBox(width, height, depth, 0);
    mesh->TVMeshHandle->SetPosition(x, height / 2.0f, z);
    bodies_.push_back(engine_->CreateStaticBodyFromMesh(*mesh, 0, 0));
    meshes_.push_back(mesh);
  }
  const VelmorTacticalPathNodeData& Data(int x, int z) {
    return *grid_->NodeAt(x, z)->StaticTacticalData;
  }
  std::shared_ptr<VelmorPathSystem> grid_;
  std::vector<std::shared_ptr<VelmorStaticBody>> bodies_;
  std::vector<std::shared_ptr<Velmor3DMesh>> meshes_;
};

TEST_F(TacticalDataTest, RaysFindTheBoxesAroundEachTile) {
  grid_ = MakeGrid(std::vector<std::string>(20, std::string(20, '.')));
  // A closed room of 3-unit walls 2 units from the centre of tile (4, 4) at (4.5, 4.5).
  Box(2.5f, 4.5f, 0.2f, 3.0f, 4.2f);
  Box(6.5f, 4.5f, 0.2f, 3.0f, 4.2f);
  Box(4.5f, 2.5f, 4.2f, 3.0f, 0.2f);
  Box(4.5f, 6.5f, 4.2f, 3.0f, 0.2f);
  // A crate 0.8 high one unit east of tile (15, 4): it covers a lying soldier only.
  Box(17.0f, 4.5f, 1.0f, 0.8f, 1.0f);
  grid_->CalculateStaticTacticalData();

  const auto& room = Data(4, 4);
  EXPECT_FLOAT_EQ(room.StandingCover, 1.0f);
  EXPECT_FLOAT_EQ(room.CrouchedCover, 1.0f);
  EXPECT_FLOAT_EQ(room.LyingCover, 1.0f);
  EXPECT_FLOAT_EQ(room.Cover, 1.0f);
  // Every sight line ends on a wall between 1.9 and 2.9 units away.
  EXPECT_GT(room.Visibility, 0.19f);
  EXPECT_LT(room.Visibility, 0.29f);

  const auto& crate = Data(15, 4);
  EXPECT_FLOAT_EQ(crate.LyingCover, 0.125f);
  EXPECT_FLOAT_EQ(crate.CrouchedCover, 0.0f);
  EXPECT_FLOAT_EQ(crate.StandingCover, 0.0f);
  EXPECT_FLOAT_EQ(crate.Cover, 0.125f / 3.0f);
  // Only the westward sight line meets the room, on the outer face of its east wall 8.9 away.
  EXPECT_NEAR(crate.Visibility, 23.89f / 24.0f, 1e-3f);

  const auto& open = Data(15, 15);
  EXPECT_FLOAT_EQ(open.Cover, 0.0f);
  EXPECT_FLOAT_EQ(open.Visibility, 1.0f);
  EXPECT_FLOAT_EQ(open.Exits, 1.0f);
  // Two tiles from the west edge: no exit toward -x (three directions).
  EXPECT_FLOAT_EQ(Data(2, 10).Exits, 0.625f);
  EXPECT_NE(grid_->NodeAt(2, 10)->DynamicTacticalData, nullptr);
}

TEST_F(TacticalDataTest, ACorridorHasTwoExits) {
  grid_ = MakeGrid({"#######", ".......", "#######"});
  grid_->CalculateStaticTacticalData();
  EXPECT_FLOAT_EQ(Data(3, 1).Exits, 0.25f);
  EXPECT_FLOAT_EQ(Data(2, 1).Exits, 0.125f);
}

TEST_F(TacticalDataTest, ScoresReadTheStoredValues) {
  auto node = VelmorPathNode::create(10.5f, 0, 0, 0, 0, 0, 0.5f, 10, 0);
  auto data = std::make_shared<VelmorTacticalPathNodeData>();
  data->Cover = 0.5f;
  data->CrouchedCover = 0.25f;
  data->Visibility = 0.75f;
  data->Exits = 0.375f;
  node->StaticTacticalData = data;
  VelmorActor shooter, target;
  shooter.ActionPoints = 20;
  // Unarmed, the range factor is the melee skill: 1.0 at every distance.
  shooter.MeleeSkill = 100;
  target.XPos = 13.5f;
  target.ZPos = 4.5f;
  node->Cost = 9.2f;
  EXPECT_FLOAT_EQ(node->GetSafetyScore(), 0.5f);
  EXPECT_FLOAT_EQ(node->GetVisibilityScore(), 0.75f);
  EXPECT_FLOAT_EQ(node->GetCorneredScore(), 0.375f);
  EXPECT_FLOAT_EQ(node->GetAmbushScore(shooter),
                  10.0f / 20.0f * 0.6f + 0.25f * 0.15f + 0.05f + 0.15f);
  // 3 less the range factor 1.0, over ceil(9.2).
  EXPECT_FLOAT_EQ(node->GetHPAPValue(shooter, target, 3.0f), 0.2f);
  node->Cost = 0.0f;
  EXPECT_FLOAT_EQ(node->GetHPAPValue(shooter, target, 3.0f), 2.0f);
  EXPECT_FLOAT_EQ(node->GetHPAPValue(shooter, target, 1.005f), 1.0f);
  EXPECT_FLOAT_EQ(node->GetAttackingScore(shooter, target, 3.0f, 0.0f),
                  2.0f * 0.8f + 0.25f * 0.025f + 0.05f + 0.75f * 0.075f);

  // Facing +x from (0.5, 0.5): a tile 10 ahead is in view, one behind is not, 30.5 away never.
  VelmorActor watcher;
  watcher.XPos = 0.5f;
  watcher.ZPos = 0.5f;
  watcher.StandardDirection = 4;
  EXPECT_EQ(node->IsInActorsConeOfView(watcher), 1);
  watcher.XPos = 20.5f;
  EXPECT_EQ(node->IsInActorsConeOfView(watcher), 0);
  watcher.XPos = -20.0f;
  EXPECT_EQ(node->IsInActorsConeOfView(watcher), 0);
}

}  // namespace
}  // namespace velmor::test
