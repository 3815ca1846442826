// The level editor's operations on an entity's meshes, on the demo level's crate: each mesh's
// offset and scale, the switches that show one mesh or the boxes, baking the transforms into the
// vertices, saving and reloading the meshes, turning, and the control mechanism kept in a stream.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "engine/render/entities/Velmor3DMesh.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/level/VelmorLevel.h"
#include "platform/gfx/geometry/SceneMeshes.h"
#include "tests/support/DemoDataGraphicsTest.h"
#include "tests/support/TempDir.h"

namespace velmor::test {
namespace {

using MeshOf = std::function<std::shared_ptr<Velmor3DMesh>(VelmorEntity&)>;

// Runs the editing calls of an entity against the demo level's crate, loaded in mode 0 so that its
// base, shadow and physics meshes are all there. A table pairs each mesh with the calls that move,
// scale, switch and bake it, and the tests loop over its rows so that the three are held to the
// same rules. Each crate test calls Crate() once and keeps the reference, since another call would
// go through LoadDemo again. The stream test at the end needs no level and stands outside the
// fixture.
class EntityMeshEditingTest : public DemoLevelGraphicsTest {
 protected:
  // The demo's crate, instantiated for editing (mode 0 keeps all three meshes).
  VelmorEntity& Crate() { return *LoadDemo(0, false).GetEntity("Crate"); }

  // Finds the scene object behind the mesh through its handle. A missing object gives -1, which
  // can pass neither for a shown box (1) nor for a hidden one (0).
  static int BoxShown(const std::shared_ptr<Velmor3DMesh>& mesh) {
    auto* object = platform::gfx::MeshTable().Find(mesh->TVMeshHandle.get()->WrapperHandle);
    return object ? object->boundingBoxShown : -1;
  }
};

// One row per mesh. The mesh is fetched from the entity at each call rather than stored, so a row
// still gives the right one after the entity has replaced its meshes.
struct MeshKind {
  const char* name;
  MeshOf mesh;
  std::function<int(VelmorEntity&, float, float, float)> setOffset;
  std::function<cTV_3DVECTOR(VelmorEntity&)> getOffset;
  std::function<int(VelmorEntity&, float)> setScale;
  std::function<float(VelmorEntity&)> getScale;
  // Rows are filled in declaration order and these three share a signature, so two lambdas swapped
  // in a row would still compile.
  std::function<int(VelmorEntity&)> enable, disable, finalize;
};

const MeshKind kKinds[] = {
    {"base", [](VelmorEntity& e) { return e.BaseMesh; },
     [](VelmorEntity& e, float x, float y, float z) { return e.SetBaseMeshOffset(x, y, z); },
     [](VelmorEntity& e) { return e.GetBaseMeshOffset(); },
     [](VelmorEntity& e, float s) { return e.SetBaseMeshScale(s); },
     [](VelmorEntity& e) { return e.GetBaseMeshScale(); },
     [](VelmorEntity& e) { return e.EnableBase(); },
     [](VelmorEntity& e) { return e.DisableBase(); },
     [](VelmorEntity& e) { return e.FinalizeBaseTransforms(); }},
    {"shadow", [](VelmorEntity& e) { return e.ShadowMesh; },
     [](VelmorEntity& e, float x, float y, float z) { return e.SetShadowMeshOffset(x, y, z); },
     [](VelmorEntity& e) { return e.GetShadowMeshOffset(); },
     [](VelmorEntity& e, float s) { return e.SetShadowMeshScale(s); },
     [](VelmorEntity& e) { return e.GetShadowMeshScale(); },
     [](VelmorEntity& e) { return e.EnableShadow(); },
     [](VelmorEntity& e) { return e.DisableShadow(); },
     [](VelmorEntity& e) { return e.FinalizeShadowTransforms(); }},
    {"physics", [](VelmorEntity& e) { return e.PhysicsMesh; },
     [](VelmorEntity& e, float x, float y, float z) { return e.SetPhysicsMeshOffset(x, y, z); },
     [](VelmorEntity& e) { return e.GetPhysicsMeshOffset(); },
     [](VelmorEntity& e, float s) { return e.SetPhysicsMeshScale(s); },
     [](VelmorEntity& e) { return e.GetPhysicsMeshScale(); },
     [](VelmorEntity& e) { return e.EnablePhysics(); },
     [](VelmorEntity& e) { return e.DisablePhysics(); },
     [](VelmorEntity& e) { return e.FinalizePhysicsTransforms(); }},
};

TEST_F(EntityMeshEditingTest, EachMeshTakesItsOwnOffsetScaleAndSwitch) {
  VelmorEntity& crate = Crate();
  // The object's own scale plays no part in a mesh's scale set here.
  crate.XScale = 3.0f;
  for (const MeshKind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    const std::shared_ptr<Velmor3DMesh> mesh = kind.mesh(crate);
    ASSERT_TRUE(mesh);
    // Three different values, one of them negative, would show swapped axes or a lost sign. All
    // are exact in binary, so the getter can be compared with EXPECT_EQ.
    kind.setOffset(crate, 0.25f, 0.5f, -0.75f);
    const cTV_3DVECTOR offset = kind.getOffset(crate);
    EXPECT_EQ(offset.x, 0.25f);
    EXPECT_EQ(offset.y, 0.5f);
    EXPECT_EQ(offset.z, -0.75f);
    float x = 0.0f, y = 0.0f, z = 0.0f;
    // Read from the mesh itself: the offset has to reach what is drawn, not only the entity's own
    // fields.
    mesh->GetPosition(x, y, z);
    EXPECT_FLOAT_EQ(x, 0.25f);
    EXPECT_FLOAT_EQ(z, -0.75f);
    // With the crate's XScale at 3, a scale that took it in would read 6 here instead of 2.
    kind.setScale(crate, 2.0f);
    EXPECT_EQ(kind.getScale(crate), 2.0f);
    mesh->GetScale(x, y, z);
    EXPECT_FLOAT_EQ(x, 2.0f);
    EXPECT_FLOAT_EQ(y, 2.0f);
    kind.disable(crate);
    EXPECT_EQ(mesh->Enabled, 0);
    // Switching back on also leaves all three meshes enabled after the loop, which the check on
    // the shadow alone relies on.
    kind.enable(crate);
    EXPECT_EQ(mesh->Enabled, 1);
  }
  // Only the switched mesh changes.
  crate.DisableShadow();
  EXPECT_EQ(crate.BaseMesh->Enabled, 1);
  EXPECT_EQ(crate.PhysicsMesh->Enabled, 1);
}

TEST_F(EntityMeshEditingTest, BoxesAndTheWholeEntityAreSwitchedTogether) {
  VelmorEntity& crate = Crate();
  crate.EnableBoundingBoxes();
  for (const MeshKind& kind : kKinds) EXPECT_EQ(BoxShown(kind.mesh(crate)), 1) << kind.name;
  crate.HideBoundingBox();
  for (const MeshKind& kind : kKinds) EXPECT_EQ(BoxShown(kind.mesh(crate)), 0) << kind.name;

  // The toggles below depend on this start: the first must switch off and the second on again.
  ASSERT_EQ(crate.Enabled, 1);
  crate.ToggleEnabled();
  EXPECT_EQ(crate.IsEnabled(), 0);
  EXPECT_EQ(crate.BaseMesh->Enabled, 0);
  crate.ToggleEnabled();
  EXPECT_EQ(crate.IsEnabled(), 1);
  EXPECT_EQ(crate.BaseMesh->Enabled, 1);
}

TEST_F(EntityMeshEditingTest, FinalizingBakesTheScaleAndOffsetIntoTheVertices) {
  VelmorEntity& crate = Crate();
  for (const MeshKind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    const std::shared_ptr<Velmor3DMesh> mesh = kind.mesh(crate);
    cTV_3DVECTOR lo, hi;
    // Measured before any change, as the expected box is worked out from this one.
    mesh->GetBoundingBox(lo, hi, 1);
    kind.setScale(crate, 2.0f);
    kind.setOffset(crate, 0.0f, 1.0f, 0.0f);
    kind.finalize(crate);
    cTV_3DVECTOR lo2, hi2;
    mesh->GetBoundingBox(lo2, hi2, 1);
    // The 0.8 high crate is 1.6 high now, lifted by 1.
    EXPECT_NEAR(hi2.y - lo2.y, 2.0f * (hi.y - lo.y), 1e-4f);
    // The scale acts about the mesh's origin and the offset is added afterwards. For a bottom at 0
    // that gives 2 * 0 + 1 = 1; lifting first and scaling then would give 2.
    EXPECT_NEAR(lo2.y, 2.0f * lo.y + 1.0f, 1e-4f);
  }
}

TEST_F(EntityMeshEditingTest, SavedMeshesAreReloadedFromTheirNewFiles) {
  VelmorEntity& crate = Crate();
  TempDir out;
  // Doubling and baking before the save makes the saved file differ from the demo's own, 1.6 high
  // instead of 0.8, so the reload shows which file it read.
  crate.SetBaseMeshScale(2.0f);
  crate.FinalizeBaseTransforms();
  const std::string base = out.File("BigCrate.tvm");
  const std::string shadow = out.File("CrateShadow.tvm");
  // Saving returns 0 and also points the entity at the new file, which is how ReloadMeshes comes
  // to read it.
  ASSERT_EQ(crate.SaveBaseMesh(base), 0);
  ASSERT_EQ(crate.SaveShadowMesh(shadow), 0);
  EXPECT_EQ(crate.BaseMeshFilenameAndPath, base);
  EXPECT_EQ(crate.ShadowMeshFilenameAndPath, shadow);
  EXPECT_TRUE(std::filesystem::exists(base));
  EXPECT_TRUE(std::filesystem::exists(shadow));

  // Holding the old mesh keeps its address in use, so the comparison after the reload cannot be
  // fooled by a new mesh placed at the same address.
  const auto old = crate.BaseMesh;
  // With the scale at 1 the height measured below comes from the saved vertices alone; a scale of
  // 2 on top of them would give 3.2.
  crate.SetBaseMeshScale(1.0f);
  crate.ReloadMeshes();
  ASSERT_TRUE(crate.BaseMesh);
  EXPECT_NE(crate.BaseMesh, old);
  cTV_3DVECTOR lo, hi;
  crate.BaseMesh->GetBoundingBox(lo, hi, 1);
  EXPECT_NEAR(hi.y - lo.y, 1.6f, 1e-4f);
  EXPECT_TRUE(crate.ShadowMesh);
  EXPECT_TRUE(crate.PhysicsMesh);
}

TEST_F(EntityMeshEditingTest, TurningByAnAxisKeepsTheStoredOrientationTurningByAnglesDoesNot) {
  VelmorEntity& crate = Crate();
  crate.TurnByAxis(0.0f, 1.0f, 0.0f, 90.0f);
  const cTV_3DQUATERNION pivot = crate.Pivot->GetQuaternion();
  EXPECT_FLOAT_EQ(crate.YOrientation, pivot.y);
  EXPECT_FLOAT_EQ(crate.WOrientation, pivot.w);
  // A turn of 90 degrees about Y has the quaternion y = sin(45°), about 0.7071. The sign is left
  // open because a quaternion and its negative are the same rotation.
  EXPECT_NEAR(std::abs(crate.YOrientation), 0.70710678f, 1e-4f);

  const float storedY = crate.YOrientation;
  crate.Turn(0.0f, 90.0f, 0.0f);
  EXPECT_EQ(crate.YOrientation, storedY);
  // The pivot did turn: another 90 degrees brings y to about 1 in size, or to 0 if it turns back,
  // and both are more than 0.1 from the stored value.
  EXPECT_GT(std::abs(crate.Pivot->GetQuaternion().y - storedY), 0.1f);
}

TEST(EntityControlMechanismStream, TheBodyTypeGoesThroughAStreamAsFourBytes) {
  for (const int type : {VelmorEntityControlMechanism::PHYSICSBODYTYPE_NONE,
                         VelmorEntityControlMechanism::PHYSICSBODYTYPE_BOUNDINGCYLINDER,
                         VelmorEntityControlMechanism::PHYSICSBODYTYPE_STATICCONVEXHULL}) {
    VelmorEntityControlMechanism saved;
    saved.BodyType = type;
    std::stringstream stream;
    ASSERT_EQ(saved.Save(stream), 0);
    EXPECT_EQ(stream.str().size(), 4u);
    // The low byte comes first: these types all fit in one byte, so the first byte alone equals
    // the type.
    EXPECT_EQ(static_cast<unsigned char>(stream.str()[0]), static_cast<unsigned char>(type));
    VelmorEntityControlMechanism loaded;
    // A value none of the cases uses, so a Load that set nothing would be noticed.
    loaded.BodyType = -7;
    ASSERT_EQ(loaded.Load(stream), 0);
    EXPECT_EQ(loaded.BodyType, type);
  }
  // A stream that ends early leaves the mechanism as it was.
  std::stringstream shortStream(std::string("\x03\x00", 2));
  VelmorEntityControlMechanism m;
  // Only two of the four bytes are there, the first being 3. That 5 remains shows that a partial
  // read is not stored.
  m.BodyType = 5;
  EXPECT_EQ(m.Load(shortStream), -1);
  EXPECT_EQ(m.BodyType, 5);
}

}  // namespace
}  // namespace velmor::test
