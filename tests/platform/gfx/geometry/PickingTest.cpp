// Picks among the scene's meshes: every pick sees the scene as it stands, whatever changed since
// the pick before (the meshes' world matrices and boxes are kept between picks).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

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
    m->transform.SetPosition(at);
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
  m.transform.SetPosition({5, 0, 0});
  EXPECT_FALSE(Pick(0, 0).hit);
  EXPECT_TRUE(Pick(5, 0).hit);
  m.transform.SetPosition({0, 0, 3});
  EXPECT_NEAR(Pick(0, 0).impact.z, 2.5f, 1e-4f);

  // Scaled: the near face moves and the box reaches further out, for every test type.
  m.transform.SetScale({4, 4, 4});
  for (int type : {kTestAccurate, kTestBoundingBox}) {
    SCOPED_TRACE(type);
    hit = Pick(1.5f, 0, type);
    ASSERT_TRUE(hit.hit);
    EXPECT_NEAR(hit.impact.z, 1, 1e-4f);
  }
  m.transform.SetScale({1, 1, 1});
  EXPECT_FALSE(Pick(1.5f, 0).hit);

  // Turned 45 degrees about y: the ray meets an edge-on corner nearer than the face was.
  m.transform.SetRotation(QuatFromAxisAngle({0, 1, 0}, kPi / 4));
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
  c.transform.SetPosition({0, 2, 0});
  EXPECT_FALSE(Pick(0, 0).hit);
  AttachTransform(c.transform, 1, parent, -1, false, false);
  MeshTable().Find(parent)->transform.SetPosition({0, -2, 0});
  EXPECT_EQ(Pick(0, 0).meshId, child);
  MeshTable().Find(parent)->transform.SetPosition({3, -2, 0});
  EXPECT_FALSE(Pick(0, 0).hit);
  EXPECT_EQ(Pick(3, 0).meshId, child);
  AttachTransform(c.transform, 0, 0, -1, false, false);
  EXPECT_FALSE(Pick(3, 0).hit);
  EXPECT_EQ(Pick(0, 2).meshId, child);

  // The geometry edited in place, or replaced by another of the same version number.
  c.transform.SetPosition({0, 0, 0});
  c.EditGeometry() = MakeBox(6, 6, 6);
  c.geometry->Changed();
  EXPECT_EQ(Pick(2.5f, 0).meshId, child);
  c.SetGeometry(std::make_shared<MeshGeometry>(MakeBox(1, 1, 1)));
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

// The same scene asked mesh by mesh: what every pick must answer, whatever it keeps between picks.
// (Sphere tests are left out: a pick passes over a mesh whose box the segment misses, though its
// sphere, reaching past the box's faces, is on it.)
std::vector<PickHit> EveryMesh(const Vec3& from, const Vec3& to, int testType) {
  std::vector<PickHit> hits;
  for (int id : MeshTable().Ids()) {
    const MeshObject& m = *MeshTable().Find(id);
    if (!m.enabled || m.geometry->TriangleCount() == 0) continue;
    PickHit h = PickMesh(id, m, from, to, testType);
    if (h.hit) hits.push_back(h);
  }
  std::stable_sort(hits.begin(), hits.end(),
                   [](const PickHit& a, const PickHit& b) { return a.distance < b.distance; });
  return hits;
}

TEST_F(Picking, ManyMeshesMovedFarAwayArePickedAtTheirNewPlace) {
  std::vector<int> boxes;
  for (int x = 0; x < 20; ++x)
    for (int y = 0; y < 20; ++y) boxes.push_back(Box({x * 3.0f, y * 3.0f, 0}));
  EXPECT_EQ(Pick(30, 30).meshId, boxes[10 * 20 + 10]);

  // Far off the grid, then back into a gap of it: the pick finds it at each place.
  MeshObject& m = *MeshTable().Find(boxes[10 * 20 + 10]);
  m.transform.SetPosition({500, -400, 0});
  EXPECT_FALSE(Pick(30, 30).hit);
  EXPECT_EQ(Pick(500, -400).meshId, boxes[10 * 20 + 10]);
  m.transform.SetPosition({31.5f, 31.5f, 0});
  EXPECT_EQ(Pick(31.5f, 31.5f).meshId, boxes[10 * 20 + 10]);

  // Its geometry grown in place (no new geometry object): the pick sees the new size at once.
  MeshObject& corner = *MeshTable().Find(boxes[0]);
  EXPECT_FALSE(Pick(-5, 0).hit);
  corner.EditGeometry() = MakeBox(12, 1, 1);
  EXPECT_EQ(Pick(-5, 0).meshId, boxes[0]);
}

TEST_F(Picking, MeshesAddedAndDestroyedBetweenPicks) {
  std::vector<int> boxes;
  for (int i = 0; i < 100; ++i) boxes.push_back(Box({i * 2.0f, 0, 0}));
  EXPECT_EQ(Pick(100, 0).meshId, boxes[50]);
  for (int i = 0; i < 100; i += 2) MeshTable().Destroy(boxes[i]);
  EXPECT_FALSE(Pick(100, 0).hit);
  EXPECT_EQ(Pick(102, 0).meshId, boxes[51]);
  // As many made as destroyed: the count stands but the meshes are others.
  std::vector<int> fresh;
  for (int i = 0; i < 50; ++i) fresh.push_back(Box({i * 2.0f, 5, 0}));
  EXPECT_FALSE(Pick(100, 0).hit);
  EXPECT_EQ(Pick(20, 5).meshId, fresh[10]);
  EXPECT_EQ(Pick(102, 0).meshId, boxes[51]);
}

// Random changes of every kind between picks, each pick checked against the meshes one by one:
// the whole list of hits, in order, for each test type.
TEST_F(Picking, AnswersAsTheMeshesOneByOneWhateverChangedBetweenPicks) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> place(0, 40), unit(0, 1);
  std::vector<int> boxes;
  for (int i = 0; i < 150; ++i) boxes.push_back(Box({place(rng), place(rng), place(rng) - 20}));
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(round);
    for (int change = 0; change < 12; ++change) {
      const int id = boxes[static_cast<std::size_t>(rng() % boxes.size())];
      MeshObject* m = MeshTable().Find(id);
      if (!m) continue;
      switch (rng() % 9) {
        case 0:
          m->transform.SetPosition({place(rng), place(rng), place(rng) - 20});
          break;
        case 1:
          m->transform.SetScale({unit(rng) * 4, unit(rng) * 4, unit(rng) * 4});
          break;
        case 2:
          m->transform.SetRotation(QuatFromAxisAngle({0, 1, 0}, unit(rng) * 6));
          break;
        case 3:
          m->enabled = !m->enabled;
          break;
        case 4:
          m->Groups()[0].collision[kTestAccurate] ^= 1;
          break;
        case 5:
          AttachTransform(m->transform, rng() % 2 ? 1 : 0,
                          boxes[static_cast<std::size_t>(rng() % boxes.size())], -1, false, false);
          break;
        case 6:
          m->EditGeometry() = MakeBox(unit(rng) * 3, unit(rng) * 3, 1);
          break;
        case 7:
          MeshTable().Destroy(id);
          break;
        default:
          boxes.push_back(Box({place(rng), place(rng), place(rng) - 20}));
          break;
      }
    }
    for (int pick = 0; pick < 10; ++pick) {
      const Vec3 from{place(rng), place(rng), -30}, to{place(rng), place(rng), 30};
      for (int type : {kTestAccurate, kTestBoundingBox}) {
        const std::vector<PickHit> want = EveryMesh(from, to, type);
        const std::vector<PickHit> got = PickScene(from, to, kObjectMesh, type, 0);
        ASSERT_EQ(got.size(), want.size()) << "type " << type;
        for (std::size_t i = 0; i < got.size(); ++i) {
          EXPECT_EQ(got[i].meshId, want[i].meshId);
          EXPECT_EQ(got[i].distance, want[i].distance);
        }
      }
    }
  }
}

}  // namespace
