// Picks among the scene's meshes: every pick sees the scene as it stands, whatever changed since
// the pick before (the meshes' world matrices and boxes are kept between picks).

#include <gtest/gtest.h>

#include "platform/gfx/geometry/MeshGeometry.h"
#include "platform/gfx/geometry/Picking.h"
#include "platform/gfx/geometry/SceneMeshes.h"
#include "tests/support/FreshState.h"

using namespace platform::gfx;

namespace {

class Picking : public velmor::test::FreshPlatformTest {
 protected:
  // A unit box mesh standing at `at`.
  static int Box(const Vec3& at) {
    int id = CreateMeshObject("Box");
    MeshObject* m = MeshTable().Find(id);
    m->EditGeometry() = MakeBox(1, 1, 1);
    m->transform.position = at;
    return id;
  }
  // The pick straight down the z axis from z = -10, through (x, y).
  static PickHit Pick(float x, float y, int testType = kTestAccurate) {
    return PickSceneClosest({x, y, -10}, {x, y, 10}, 0, testType);
  }
};

TEST_F(Picking, SeesMovedScaledAndTurnedMeshes) {
  const int box = Box({0, 0, 0});
  MeshObject& m = *MeshTable().Find(box);
  PickHit hit = Pick(0, 0);
  ASSERT_TRUE(hit.hit);
  EXPECT_EQ(hit.meshId, box);
  EXPECT_NEAR(hit.impact.z, -0.5f, 1e-4f);

  // Moved off the line, then back and further away.
  m.transform.position = {5, 0, 0};
  EXPECT_FALSE(Pick(0, 0).hit);
  EXPECT_TRUE(Pick(5, 0).hit);
  m.transform.position = {0, 0, 3};
  EXPECT_NEAR(Pick(0, 0).impact.z, 2.5f, 1e-4f);

  // Scaled: the near face moves and the box reaches further out, for every test type.
  m.transform.scale = {4, 4, 4};
  for (int type : {kTestAccurate, kTestBoundingBox}) {
    SCOPED_TRACE(type);
    hit = Pick(1.5f, 0, type);
    ASSERT_TRUE(hit.hit);
    EXPECT_NEAR(hit.impact.z, 1, 1e-4f);
  }
  m.transform.scale = {1, 1, 1};
  EXPECT_FALSE(Pick(1.5f, 0).hit);

  // Turned 45 degrees about y: the ray meets an edge-on corner nearer than the face was.
  m.transform.rotation = QuatFromAxisAngle({0, 1, 0}, kPi / 4);
  hit = Pick(0, 0);
  ASSERT_TRUE(hit.hit);
  EXPECT_NEAR(hit.impact.z, 3 - 0.7071f, 1e-3f);
}

TEST_F(Picking, SeesParentsMovingAndGeometryEdited) {
  const int parent = Box({0, 0, 0});
  const int child = Box({0, 0, 0});
  MeshObject& c = *MeshTable().Find(child);
  MeshTable().Find(parent)->enabled = false;
  EXPECT_EQ(Pick(0, 0).meshId, child);

  // Re-parented: the child stands at its parent's place plus its own offset, and follows the
  // parent when only the parent moves.
  c.transform.position = {0, 2, 0};
  EXPECT_FALSE(Pick(0, 0).hit);
  AttachTransform(c.transform, 1, parent, -1, false, false);
  MeshTable().Find(parent)->transform.position = {0, -2, 0};
  EXPECT_EQ(Pick(0, 0).meshId, child);
  MeshTable().Find(parent)->transform.position = {3, -2, 0};
  EXPECT_FALSE(Pick(0, 0).hit);
  EXPECT_EQ(Pick(3, 0).meshId, child);
  AttachTransform(c.transform, 0, 0, -1, false, false);
  EXPECT_FALSE(Pick(3, 0).hit);
  EXPECT_EQ(Pick(0, 2).meshId, child);

  // The geometry edited in place, or replaced by another of the same version number.
  c.transform.position = {0, 0, 0};
  c.EditGeometry() = MakeBox(6, 6, 6);
  c.geometry->Changed();
  EXPECT_EQ(Pick(2.5f, 0).meshId, child);
  c.geometry = std::make_shared<MeshGeometry>(MakeBox(1, 1, 1));
  EXPECT_FALSE(Pick(2.5f, 0).hit);
}

TEST_F(Picking, SeesCollisionSwitchesAndEnableBetweenPicks) {
  const int front = Box({0, 0, 0});
  const int back = Box({0, 0, 4});
  MeshObject& f = *MeshTable().Find(front);
  EXPECT_EQ(Pick(0, 0).meshId, front);
  f.Groups()[0].collision[kTestAccurate] = 0;
  EXPECT_EQ(Pick(0, 0).meshId, back);
  EXPECT_EQ(Pick(0, 0, kTestBoundingBox).meshId, front);
  f.Groups()[0].collision[kTestAccurate] = 1;
  EXPECT_EQ(Pick(0, 0).meshId, front);
  f.enabled = false;
  EXPECT_EQ(Pick(0, 0).meshId, back);
  f.enabled = true;
  MeshTable().Destroy(front);
  EXPECT_EQ(Pick(0, 0).meshId, back);
  const int again = Box({0, 0, 0});
  EXPECT_EQ(Pick(0, 0).meshId, again);
}

}  // namespace
