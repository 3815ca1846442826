// The level editor's operations on an area's four meshes, on the demo level's wall and floor:
// offsets and scales (and the baked flag they clear), baking, the one-mesh and box switches,
// saving and reloading the meshes, turning, and ToggleEnabled.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/entities/Velmor3DMesh.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/level/VelmorArea.h"
#include "game/world/level/VelmorLevel.h"
#include "platform/gfx/geometry/SceneMeshes.h"
#include "tests/support/DemoDataGraphicsTest.h"
#include "tests/support/TempDir.h"

namespace velmor::test {
namespace {

// Runs an area's editing operations against the demo level, which is loaded anew for each test and
// also set as the game's current level. A table of callables gives the base, shadow, floor and
// physics meshes one common shape, so a single loop can put each through offset, scale, switching
// and baking. The save test reuses the rows that name the wall, while the last test calls the
// floor area directly. Changes are checked on both sides: in the area's own values and in the mesh
// or pivot that carries them.
class AreaMeshEditingTest : public DemoDataGraphicsTest {
 protected:
  void SetUp() override {
    DemoDataGraphicsTest::SetUp();
    level_ = VelmorLevel::ImportFromFile("Levels/Demo/Level.xml", "Levels/Demo/Demo.lua");
    ASSERT_TRUE(level_);
    VelmorGame::CurrentLevel = level_;
    // For editing: every mesh stays in the scene.
    level_->Instantiate(0);
  }
  void TearDown() override {
    VelmorGame::CurrentLevel.reset();
    // The level can be null here: when the import fails, the assertion leaves SetUp early, yet
    // gtest still runs TearDown. The level is destroyed before the base class takes down what its
    // own SetUp prepared.
    if (level_) level_->Destroy();
    level_.reset();
    DemoDataGraphicsTest::TearDown();
  }

  // Reads the flag from the scene's mesh table, not from the area. A handle the table doesn't hold
  // gives -1, which matches neither 0 nor 1, so a lost mesh fails the shown check and the hidden
  // check alike.
  static int BoxShown(const std::shared_ptr<Velmor3DMesh>& mesh) {
    auto* object = platform::gfx::MeshTable().Find(mesh->TVMeshHandle.get()->WrapperHandle);
    return object ? object->boundingBoxShown : -1;
  }

  std::shared_ptr<VelmorLevel> level_;
};

// One row per mesh kind. The area is named in the row because the floor mesh is tested on a
// different area from the other three.
struct Kind {
  const char* name;
  const char* area;
  std::function<std::shared_ptr<Velmor3DMesh>(VelmorArea&)> mesh;
  std::function<int(VelmorArea&, float, float, float)> setOffset;
  std::function<int(VelmorArea&, float&, float&, float&)> getOffset;
  std::function<int(VelmorArea&, float)> setScale;
  std::function<float(VelmorArea&)> getScale;
  std::function<int(VelmorArea&)> enable, disable, finalize;
  std::function<int(VelmorArea&, const std::string&)> save;
  // A pointer to member, so that the loop can both set and read the flag belonging to this row's
  // mesh.
  int VelmorArea::*updated;
};

const Kind kKinds[] = {
    {"base", "Wall", [](VelmorArea& a) { return a.BaseMesh; },
     [](VelmorArea& a, float x, float y, float z) { return a.SetBaseMeshOffset(x, y, z); },
     [](VelmorArea& a, float& x, float& y, float& z) { return a.GetBaseMeshOffset(x, y, z); },
     [](VelmorArea& a, float s) { return a.SetBaseMeshScale(s); },
     [](VelmorArea& a) { return a.GetBaseMeshScale(); },
     [](VelmorArea& a) { return a.EnableBase(); }, [](VelmorArea& a) { return a.DisableBase(); },
     [](VelmorArea& a) { return a.FinalizeBaseTransforms(); },
     [](VelmorArea& a, const std::string& f) { return a.SaveBaseMesh(f); },
     &VelmorArea::BaseMeshUpdated},
    {"shadow", "Wall", [](VelmorArea& a) { return a.ShadowMesh; },
     [](VelmorArea& a, float x, float y, float z) { return a.SetShadowMeshOffset(x, y, z); },
     [](VelmorArea& a, float& x, float& y, float& z) { return a.GetShadowMeshOffset(x, y, z); },
     [](VelmorArea& a, float s) { return a.SetShadowMeshScale(s); },
     [](VelmorArea& a) { return a.GetShadowMeshScale(); },
     [](VelmorArea& a) { return a.EnableShadow(); },
     [](VelmorArea& a) { return a.DisableShadow(); },
     [](VelmorArea& a) { return a.FinalizeShadowTransforms(); },
     [](VelmorArea& a, const std::string& f) { return a.SaveShadowMesh(f); },
     &VelmorArea::ShadowMeshUpdated},
    {"floor", "Floor", [](VelmorArea& a) { return a.FloorMesh; },
     [](VelmorArea& a, float x, float y, float z) { return a.SetFloorMeshOffset(x, y, z); },
     [](VelmorArea& a, float& x, float& y, float& z) { return a.GetFloorMeshOffset(x, y, z); },
     [](VelmorArea& a, float s) { return a.SetFloorMeshScale(s); },
     [](VelmorArea& a) { return a.GetFloorMeshScale(); },
     [](VelmorArea& a) { return a.EnableFloor(); }, [](VelmorArea& a) { return a.DisableFloor(); },
     [](VelmorArea& a) { return a.FinalizeFloorTransforms(); },
     [](VelmorArea& a, const std::string& f) { return a.SaveFloorMesh(f); },
     &VelmorArea::FloorMeshUpdated},
    {"physics", "Wall", [](VelmorArea& a) { return a.PhysicsMesh; },
     [](VelmorArea& a, float x, float y, float z) { return a.SetPhysicsMeshOffset(x, y, z); },
     [](VelmorArea& a, float& x, float& y, float& z) { return a.GetPhysicsMeshOffset(x, y, z); },
     [](VelmorArea& a, float s) { return a.SetPhysicsMeshScale(s); },
     [](VelmorArea& a) { return a.GetPhysicsMeshScale(); },
     [](VelmorArea& a) { return a.EnablePhysics(); },
     [](VelmorArea& a) { return a.DisablePhysics(); },
     [](VelmorArea& a) { return a.FinalizePhysicsTransforms(); },
     [](VelmorArea& a, const std::string& f) { return a.SavePhysicsMesh(f); },
     &VelmorArea::PhysicsMeshUpdated},
};

// The steps build on each other: the offset and scale set first are still in force when the
// transforms are baked, and the final box is checked against both.
TEST_F(AreaMeshEditingTest, EachMeshTakesItsOffsetScaleSwitchAndBaking) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    VelmorArea& area = *level_->GetArea(kind.area);
    const std::shared_ptr<Velmor3DMesh> mesh = kind.mesh(area);
    ASSERT_TRUE(mesh);
    // Measured before anything is changed, as the reference for the baked box.
    cTV_3DVECTOR lo, hi;
    mesh->GetBoundingBox(lo, hi, 1);

    // Raised by hand so that the 0 expected afterwards can only come from the setter; the scale
    // step does the same.
    area.*kind.updated = 1;
    kind.setOffset(area, 0.0f, 1.0f, 0.5f);
    EXPECT_EQ(area.*kind.updated, 0);
    float x = 0.0f, y = 0.0f, z = 0.0f;
    kind.getOffset(area, x, y, z);
    EXPECT_EQ(y, 1.0f);
    EXPECT_EQ(z, 0.5f);
    mesh->GetPosition(x, y, z);
    EXPECT_FLOAT_EQ(y, 1.0f);

    area.*kind.updated = 1;
    kind.setScale(area, 2.0f);
    EXPECT_EQ(area.*kind.updated, 0);
    EXPECT_EQ(kind.getScale(area), 2.0f);
    float sx = 0.0f, sy = 0.0f, sz = 0.0f;
    mesh->GetScale(sx, sy, sz);
    EXPECT_FLOAT_EQ(sz, 2.0f);

    kind.disable(area);
    EXPECT_EQ(mesh->Enabled, 0);
    kind.enable(area);
    EXPECT_EQ(mesh->Enabled, 1);

    kind.finalize(area);
    EXPECT_EQ(area.*kind.updated, 1);
    cTV_3DVECTOR lo2, hi2;
    mesh->GetBoundingBox(lo2, hi2, 1);
    // The offset moves both ends equally, so only the scale of 2 shows in the width: a mesh 3 wide
    // becomes 6 wide.
    EXPECT_NEAR(hi2.x - lo2.x, 2.0f * (hi.x - lo.x), 1e-4f);
    // Scale applies before offset: a lower edge at -2 lands at 2 * -2 + 1 = -3. The other order
    // would give 2 * (-2 + 1) = -2.
    EXPECT_NEAR(lo2.y, 2.0f * lo.y + 1.0f, 1e-4f);
  }
}

TEST_F(AreaMeshEditingTest, SavedMeshesReloadFromTheirNewFiles) {
  TempDir out;
  VelmorArea& wall = *level_->GetArea("Wall");
  for (const Kind& kind : kKinds) {
    // All saves go to one area so that a single reload covers them, which leaves out the floor
    // row.
    if (std::string(kind.area) != "Wall") continue;
    SCOPED_TRACE(kind.name);
    const std::string file = out.File(std::string(kind.name) + ".tvm");
    ASSERT_EQ(kind.save(wall, file), 0);
    EXPECT_TRUE(std::filesystem::exists(file));
  }
  EXPECT_EQ(wall.BaseMeshFilenameAndPath, out.File("base.tvm"));
  // Holding the old meshes keeps them alive through the reload, so a new mesh can't reuse an old
  // address and pass for the same one.
  const auto oldBase = wall.BaseMesh;
  const auto oldPhysics = wall.PhysicsMesh;
  wall.ReloadMeshes();
  ASSERT_TRUE(wall.BaseMesh && wall.ShadowMesh && wall.PhysicsMesh);
  EXPECT_NE(wall.BaseMesh, oldBase);
  EXPECT_NE(wall.PhysicsMesh, oldPhysics);
  // Reloading without keeping brushes paints every group with the standard brush again.
  ASSERT_FALSE(wall.BaseBrushNameInfo.empty());
  EXPECT_EQ(wall.AllOneBaseBrush, 1);
}

TEST_F(AreaMeshEditingTest, BoxesTogglingAndTurning) {
  VelmorArea& floor = *level_->GetArea("Floor");
  floor.EnableBoundingBoxes();
  for (const auto& mesh : {floor.BaseMesh, floor.PhysicsMesh, floor.FloorMesh}) {
    EXPECT_EQ(BoxShown(mesh), 1);
  }
  floor.DisableBoundingBoxes();
  for (const auto& mesh : {floor.BaseMesh, floor.PhysicsMesh, floor.FloorMesh}) {
    EXPECT_EQ(BoxShown(mesh), 0);
  }

  const int was = floor.IsEnabled();
  floor.ToggleEnabled();
  // Relies on the switch being exactly 0 or 1, and works from either starting state: 1 goes to 0,
  // then back to 1.
  EXPECT_EQ(floor.IsEnabled(), 1 - was);
  EXPECT_EQ(floor.BaseMesh->Enabled, 1 - was);
  floor.ToggleEnabled();
  EXPECT_EQ(floor.IsEnabled(), was);
  EXPECT_EQ(floor.BaseMesh->Enabled, was);

  floor.TurnByAxis(0.0f, 1.0f, 0.0f, 90.0f);
  // A quarter turn about Y has sin(90° / 2) = 0.7071 as its quaternion's y. The absolute value
  // accepts either sign.
  EXPECT_NEAR(std::abs(floor.YOrientation), 0.70710678f, 1e-4f);
  EXPECT_FLOAT_EQ(floor.YOrientation, floor.Pivot->GetQuaternion().y);
}

}  // namespace
}  // namespace velmor::test
