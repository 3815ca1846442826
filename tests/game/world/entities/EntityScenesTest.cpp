// The demo level's props in a running (headless) 3D engine with its physics world, loaded from the
// data folder as the game loads them: the tile grid the game compiles from the floor, a crate
// that falls onto the floor area and comes to rest, a barrel's blast throwing the crates beside
// it, the door freeing the doorway's tile when it opens, and sight lines stopped by the wall and
// passing through its window.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/physics/VelmorRigidBody.h"
#include "engine/render/physics/VelmorStaticBody.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "foundation/tv3d65/geometry/CTVPhysics.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/level/VelmorArea.h"
#include "game/world/level/VelmorLevel.h"
#include "tests/support/DemoDataGraphicsTest.h"

namespace velmor::test {
namespace {

using Mechanism = VelmorEntityControlMechanism;
constexpr float kStep = 1.0f / 30.0f;

class EntityScenesTest : public DemoLevelGraphicsTest {
 protected:
  // The demo level made current and instantiated; mode 0 keeps the entities' physics meshes, from
  // which a controlled body is measured.
  VelmorLevel& Demo(int mode) { return LoadDemo(mode); }

  // One game step of the physics world and the entities.
  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) {
      engine_->UpdatePhysics(kStep);
      VelmorEntity::UpdateAll(kStep);
    }
  }

  // The entity's own controlled box, of its mass, where it stands now.
  static VelmorRigidBody* Controlled(VelmorEntity& e) {
    e.SetPhysicsControlAutoBoundingBox(e.XPos, e.YPos, e.ZPos, 1, 0);
    VelmorRigidBody* body = e.PhysicsControlMechanism->RigidBody.get();
    if (body) body->Unfreeze();
    return body;
  }

  static float GroundDistance(const VelmorEntity& a, float x, float z) {
    return std::hypot(a.XPos - x, a.ZPos - z);
  }
};

TEST_F(EntityScenesTest, EveryPropLoadsStandingOnItsPivotWithItsSize) {
  struct Prop {
    const char* file;
    cTV_3DVECTOR min, max;
  };
  const Prop props[] = {
      {"Meshes/Props/FloorTile.x", {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}},
      {"Meshes/Props/Wall.x", {-2.0f, 0.0f, -0.1f}, {2.0f, 2.5f, 0.1f}},
      {"Meshes/Props/Door.x", {-0.48f, 0.0f, -0.04f}, {0.48f, 2.0f, 0.04f}},
      {"Meshes/Props/Crate.x", {-0.4f, 0.0f, -0.4f}, {0.4f, 0.8f, 0.4f}},
      {"Meshes/Props/Barrel.x", {-0.3f, 0.0f, -0.3f}, {0.3f, 0.9f, 0.3f}},
      {"Meshes/Props/BarrelPhysics.x", {-0.3f, 0.0f, -0.3f}, {0.3f, 0.9f, 0.3f}},
      {"Levels/Demo/Floor.x", {0.0f, 0.0f, 0.0f}, {12.0f, 0.0f, 12.0f}},
  };
  for (const Prop& p : props) {
    SCOPED_TRACE(p.file);
    auto mesh = engine_->LoadMesh(p.file, p.file, 0, 0);
    ASSERT_TRUE(mesh);
    EXPECT_GT(mesh->TVMeshHandle->GetTriangleCount(), 0);
    cTV_3DVECTOR min, max;
    mesh->GetBoundingBox(min, max, 1);
    EXPECT_NEAR(min.x, p.min.x, 1e-3f);
    EXPECT_NEAR(min.y, p.min.y, 1e-3f);
    EXPECT_NEAR(min.z, p.min.z, 1e-3f);
    EXPECT_NEAR(max.x, p.max.x, 1e-3f);
    EXPECT_NEAR(max.y, p.max.y, 1e-3f);
    EXPECT_NEAR(max.z, p.max.z, 1e-3f);
  }
}

TEST_F(EntityScenesTest, TheSavedGridIsWhatTheGameCompilesFromTheFloor) {
  VelmorLevel& level = Demo(1);
  ASSERT_TRUE(level.PathSystem);
  const std::shared_ptr<VelmorPathSystem> saved = level.PathSystem;
  // The floor spans 0 to 12 on both axes: two columns past it, starting one tile in.
  EXPECT_EQ(saved->MapWidth, 14);
  EXPECT_EQ(saved->MapHeight, 14);
  EXPECT_EQ(saved->GlobalOffSetX, 1.5f);
  EXPECT_EQ(saved->GlobalOffsetZ, 1.5f);
  level.PathSystem = nullptr;  // compiling destroys the grid it replaces; this one is compared
  level.CreatePathSystem();
  ASSERT_TRUE(level.PathSystem);
  const VelmorPathSystem& fresh = *level.PathSystem;
  ASSERT_EQ(fresh.MapWidth, saved->MapWidth);
  ASSERT_EQ(fresh.MapHeight, saved->MapHeight);
  int walkable = 0;
  for (int j = 0; j < fresh.MapWidth; ++j) {
    for (int i = 0; i < fresh.MapHeight; ++i) {
      SCOPED_TRACE(std::to_string(j) + "," + std::to_string(i));
      EXPECT_EQ(fresh.Weight(j, i), saved->Weight(j, i));
      const VelmorPathNode* node = fresh.NodeAt(j, i);
      ASSERT_EQ(node != nullptr, saved->NodeAt(j, i) != nullptr);
      if (!node) continue;
      ++walkable;
      EXPECT_NEAR(node->Y[0], saved->NodeAt(j, i)->Y[0], 1e-4f);
      EXPECT_NEAR(node->Y[0], 0.0f, 1e-4f);
    }
  }
  // Every floor tile but the first row and column, less the three the wall stands on; the
  // doorway's tile is floor.
  EXPECT_EQ(walkable, 11 * 11 - 3);
  EXPECT_EQ(fresh.NodeAt(5, 3), nullptr);    // wall, tile (6, 4)
  EXPECT_NE(fresh.NodeAt(6, 3), nullptr);    // doorway, tile (7, 4)
  EXPECT_EQ(fresh.NodeAt(8, 3), nullptr);    // window, tile (9, 4)
  EXPECT_EQ(fresh.NodeAt(11, 11), nullptr);  // past the floor
  saved->Destroy();
}

TEST_F(EntityScenesTest, ACrateWithAControlledBodyFallsAndComesToRestOnTheFloor) {
  VelmorLevel& level = Demo(0);
  auto crate = level.GetEntity("Crate");
  ASSERT_TRUE(crate && crate->Pivot);
  // Read from the file, the box follows its entity and never moves it.
  EXPECT_EQ(crate->PhysicsControlMechanism->BodyType,
            Mechanism::PHYSICSBODYTYPE_NOCONTROLBOUNDINGBOX);
  crate->SetPosition(5.5f, 2.0f, 8.5f);
  ASSERT_TRUE(Controlled(*crate));
  EXPECT_EQ(crate->PhysicsControlMechanism->BodyType, Mechanism::PHYSICSBODYTYPE_BOUNDINGBOX);
  Step(10);
  EXPECT_LT(crate->YPos, 2.0f);  // falling, and the entity goes with its body
  int steps = 0;
  while (crate->IsNotWaking() == 0 && steps < 300) {
    Step();
    ++steps;
  }
  EXPECT_LT(steps, 300) << "still moving";
  // On the floor area's body, where it fell.
  EXPECT_NEAR(crate->YPos, 0.0f, 0.05f);
  EXPECT_NEAR(crate->XPos, 5.5f, 0.05f);
  EXPECT_NEAR(crate->ZPos, 8.5f, 0.05f);
  float x = 0, y = 0, z = 0;
  crate->GetGlobalPosition(x, y, z);
  EXPECT_NEAR(y, crate->YPos, 1e-4f);
}

TEST_F(EntityScenesTest, ABarrelExplodesAndThrowsTheCratesBesideIt) {
  VelmorLevel& level = Demo(0);
  auto barrel = level.GetEntity("Barrel");
  auto crate = level.GetEntity("Crate");
  auto crate1 = level.GetEntity("Crate1");
  ASSERT_TRUE(barrel && crate && crate1);
  ASSERT_TRUE(Controlled(*crate));
  ASSERT_TRUE(Controlled(*crate1));
  const float bx = barrel->XPos, bz = barrel->ZPos;
  const float before = GroundDistance(*crate, bx, bz);
  const float before1 = GroundDistance(*crate1, bx, bz);
  ASSERT_LT(before, barrel->ExplosionRadius);
  ASSERT_LT(before1, barrel->ExplosionRadius);

  const int soldierHitPoints = level.GetActor("Soldier")->HitPoints;
  barrel->Explode();
  EXPECT_EQ(barrel->IsExploding(), 1);
  Step(5);  // the blast lands a quarter of the way into its half second
  EXPECT_EQ(level.GetEntity("Barrel"), nullptr);
  Step(20);
  EXPECT_GT(GroundDistance(*crate, bx, bz), before + 0.3f);
  EXPECT_GT(GroundDistance(*crate1, bx, bz), before1 + 0.3f);
  // The soldiers stand far outside the blast.
  EXPECT_EQ(level.GetActor("Soldier")->HitPoints, soldierHitPoints);
}

TEST_F(EntityScenesTest, TheDoorOpensAndUnblocksItsTileAndClosesAgain) {
  VelmorLevel& level = Demo(1);
  auto door = level.GetEntity("Door");
  ASSERT_TRUE(door && level.PathSystem);
  VelmorPathSystem& grid = *level.PathSystem;
  VelmorPathNode* doorway = grid.NodeAt(6, 3);
  ASSERT_TRUE(doorway);
  // Used from the tile in front of it, on the near side.
  ASSERT_TRUE(door->GetUseNode(1));
  EXPECT_EQ(door->GetUseNode(0)->MapX, 6);
  EXPECT_EQ(door->GetUseNode(0)->MapZ, 2);
  // The searches plot the entities: the door's tile cannot be entered while it is shut.
  const auto blocked = [&grid, doorway] {
    grid.PlotEntities();
    const int occupied = doorway->OccupiedByEntity;
    grid.UnPlotEntities();
    return occupied;
  };
  EXPECT_EQ(blocked(), 1);
  // The level's open function frees the doorway; its close function blocks it again.
  door->Open();
  EXPECT_EQ(door->IsOpen(), 1);
  EXPECT_EQ(door->ObstructPaths, 0);
  EXPECT_EQ(blocked(), 0);
  door->Close();
  EXPECT_EQ(door->ObstructPaths, 1);
  EXPECT_EQ(blocked(), 1);
}

// In play an entity keeps no physics mesh: the body is built from it, and an empty pivot takes
// its place at the physics offset. Editing (mode 0) keeps the mesh.
TEST_F(EntityScenesTest, InPlayThePhysicsMeshGivesWayToAPivotAtThePhysicsOffset) {
  ImportDemo();
  ASSERT_TRUE(level_);
  auto crate = level_->GetEntity("Crate");
  ASSERT_TRUE(crate);
  crate->PhysicsOffsetY = 0.25f;
  level_->PreloadResources(0);
  level_->Instantiate(1);
  ASSERT_TRUE(crate->PhysicsMesh && crate->Pivot);
  EXPECT_EQ(crate->PhysicsMesh->getName(), "VelmorEntity_PhysicsMeshPivot");
  float px = 0, py = 0, pz = 0, x = 0, y = 0, z = 0;
  crate->Pivot->GetGlobalPosition(px, py, pz);
  crate->PhysicsMesh->GetGlobalPosition(x, y, z);
  EXPECT_NEAR(x, px, 1e-4f);
  EXPECT_NEAR(y, py + 0.25f, 1e-4f);
  EXPECT_NEAR(z, pz, 1e-4f);
  // The body built from the mesh stays.
  EXPECT_TRUE(crate->PhysicsControlMechanism->RigidBody ||
              crate->PhysicsControlMechanism->StaticBody);
  EXPECT_EQ(crate->PhysicsMesh->TVMeshHandle->IsEnabled(), 0);
  VelmorGame::CurrentLevel.reset();
  level_->Destroy();

  VelmorLevel& editing = Demo(0);
  auto edited = editing.GetEntity("Crate");
  ASSERT_TRUE(edited && edited->PhysicsMesh);
  EXPECT_NE(edited->PhysicsMesh->getName(), "VelmorEntity_PhysicsMeshPivot");
}

TEST_F(EntityScenesTest, ASightLineIsStoppedByTheWallAndPassesThroughTheWindow) {
  VelmorLevel& level = Demo(1);
  auto blue = level.GetActor("Soldier");
  auto red = level.GetActor("Raider");
  auto wall = level.GetArea("Wall");
  ASSERT_TRUE(blue && red && wall && wall->StaticBody);
  // Across the solid wall.
  blue->SetPosition(6.5f, 0.0f, 2.5f);
  red->SetPosition(6.5f, 0.0f, 6.5f);
  EXPECT_EQ(blue->HasPhysicsLineOfSightToActor(*red), 0);
  // Through the window: the opening is a hole in the wall's physics mesh.
  blue->SetPosition(9.5f, 0.0f, 2.5f);
  red->SetPosition(9.5f, 0.0f, 6.5f);
  EXPECT_EQ(blue->HasPhysicsLineOfSightToActor(*red), 1);
  EXPECT_EQ(red->HasPhysicsLineOfSightToActor(*blue), 1);
  // Rays at eye heights across the window's tile: below the sill and above the lintel they meet
  // the wall's body, inside the opening nothing.
  CTVPhysics& physics = *engine_->TVPhysics;
  for (const float y : {0.5f, 1.1f, 1.4f, 1.7f, 2.2f}) {
    SCOPED_TRACE(y);
    cTV_COLLISIONRESULT hit;
    physics.AdvancedCollision(cTV_3DVECTOR::create(9.5f, y, 2.5f),
                              cTV_3DVECTOR::create(9.5f, y, 6.5f), hit);
    const bool opening = y > 1.0f && y < 1.8f;
    EXPECT_EQ(hit.bHasCollided != 0, !opening);
    if (!opening) {
      EXPECT_EQ(hit.iEntityID, wall->StaticBody->TVPhysicsHandle);
      EXPECT_NEAR(hit.vCollisionImpact.z, 4.4f, 1e-3f);
    }
  }
}

}  // namespace
}  // namespace velmor::test
