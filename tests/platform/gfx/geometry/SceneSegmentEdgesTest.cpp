// The frozen scene's shared ray structure against each mesh's own tree on the segments where two
// ways of finding triangles part most easily: through corners and along edges that triangles
// share, in the plane of faces (two coplanar meshes among them), starting or ending exactly on a
// face, straight along an axis (direction components of +0 and -0), grazing a face, and among
// turned and scaled meshes with a group whose collision is off. Every answer must be the tree's.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "platform/gfx/geometry/MeshGeometry.h"
#include "platform/gfx/geometry/SceneMeshes.h"
#include "platform/gfx/geometry/SceneSegmentSnapshot.h"
#include "platform/os/PlatformState.h"
#include "tests/support/FreshState.h"

using namespace platform::gfx;

namespace {

class SceneSegmentEdges : public velmor::test::FreshPlatformTest {
 protected:
  void SetUp() override {
    FreshPlatformTest::SetUp();
    // Hills of whole and half units over a 12 x 12 grid, each quad split along a diagonal that
    // alternates, at the world's origin: the corners below are the very numbers the tree holds.
    MeshGeometry& hills = Mesh("Hills").EditGeometry();
    auto height = [](int i, int j) { return 0.5f * static_cast<float>((i * 7 + j * 3) % 5); };
    for (int i = 0; i < 12; ++i) {
      for (int j = 0; j < 12; ++j) {
        const Vec3 a{float(i), height(i, j), float(j)}, b{float(i), height(i, j + 1), float(j + 1)};
        const Vec3 c{float(i + 1), height(i + 1, j + 1), float(j + 1)};
        const Vec3 d{float(i + 1), height(i + 1, j), float(j)};
        if ((i + j) % 2 == 0) {
          hills.AddTriangle(a, b, c, 0), hills.AddTriangle(a, c, d, 0);
        } else {
          hills.AddTriangle(b, c, d, 0), hills.AddTriangle(b, d, a, 0);
        }
        corners_.insert(corners_.end(), {a, b, c, d});
      }
    }
    // Two walls in the plane x = 3, overlapping on part of their length, and one in x = 0.
    for (const auto& [name, z0, z1] : {std::tuple{"WallA", 2.0f, 6.0f}, {"WallB", 4.0f, 8.0f}}) {
      MeshGeometry& wall = Mesh(name).EditGeometry();
      wall.AddQuad({3, 0, z0}, {3, 4, z0}, {3, 4, z1}, {3, 0, z1}, 0);
    }
    Mesh("WallZero").EditGeometry().AddQuad({0, 0, 1}, {0, 3, 1}, {0, 3, 5}, {0, 0, 5}, 0);
    // Two boxes sharing a face, turned and scaled; the second group of the second has no
    // collision.
    for (int k = 0; k < 2; ++k) {
      MeshObject& box = Mesh(k == 0 ? "BoxA" : "BoxB");
      box.EditGeometry() = MakeBox(1, 1, 1);
      if (k == 1) {
        MeshGeometry& g = box.EditGeometry();
        const int hidden = g.BeginGroup("hidden");
        g.AddQuad({-2, -2, 0}, {-2, 2, 0}, {2, 2, 0}, {2, -2, 0}, hidden);
        box.Groups()[hidden].collision[kTestAccurate] = 0;
      }
      box.transform.SetScale({1.5f, 0.75f, 1.25f});
      box.transform.SetRotation(QuatFromAxisAngle(Normalize(Vec3{1, 2, 3}), 0.6f));
      box.transform.SetPosition({6.0f + 1.5f * static_cast<float>(k), 2.0f, 6.0f});
    }
  }

  MeshObject& Mesh(const char* name) { return *MeshTable().Find(CreateMeshObject(name)); }

  // Checks one segment; counts the blocked ones, those the shared structure answered and those
  // it answered otherwise than the trees (keeping the first of them for the report).
  void Check(const SceneSegmentSnapshot& s, const Vec3& from, const Vec3& to) {
    const bool tree = s.HitsMeshByMesh(from, to);
    if (s.Hits(from, to) != tree && mismatches_++ == 0) {
      firstMismatch_ =
          ::testing::PrintToString(std::vector<float>{from.x, from.y, from.z, to.x, to.y, to.z});
    }
    hits_ += tree;
    covered_ += s.Covers(from, to);
    ++count_;
  }

  std::vector<Vec3> corners_;
  int hits_ = 0, covered_ = 0, count_ = 0, mismatches_ = 0;
  std::string firstMismatch_;
};

TEST_F(SceneSegmentEdges, CornersEdgesAndFacePlanesAnswerAsEachMeshsTree) {
  const SceneSegmentSnapshot s(SegmentStructure::kAlways);
  ASSERT_EQ(s.MeshCount(), 6);
  const Vec3 axes[] = {{0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1},    {-0.0f, 1, -0.0f},
                       {1, 1, 0}, {0, 1, 1},  {1, 0, 1}, {-1, 0.5f, 0}};
  // Through every corner of the hills: along the axes and the grid's diagonals, through the
  // corner, from it and onto it.
  for (const Vec3& c : corners_) {
    for (const Vec3& d : axes) {
      Check(s, c - d * 0.5f, c + d * 0.5f);
      Check(s, c, c + d);
      Check(s, c - d, c);
    }
  }
  // Along and across the edges the hills' triangles share, from points on them.
  for (std::size_t k = 0; k + 1 < corners_.size(); k += 2) {
    const Vec3 a = corners_[k], b = corners_[k + 1];
    for (const float f : {0.25f, 0.5f, 0.75f}) {
      const Vec3 p = a + (b - a) * f;
      Check(s, p - (b - a), p + (b - a));
      Check(s, p + Vec3{0, 1, 0}, p - Vec3{0, 1, 0});
      Check(s, p + Vec3{0.25f, 0.001f, 0}, p - Vec3{0.25f, 0.001f, 0});  // grazing
    }
  }
  // In the walls' planes, through both walls where they overlap and beside them; and the wall in
  // x = 0 met by segments whose x runs from +0 to -0 or stays -0.
  for (float y = -0.5f; y <= 4.5f; y += 0.25f) {
    Check(s, {3, y, 0}, {3, y, 10});
    Check(s, {3, 0, y + 1}, {3, 5, y + 1});
    Check(s, {2, y, 5}, {4, y, 5});
    Check(s, {0.0f, y, 3}, {-0.0f, y + 0.5f, 3});
    Check(s, {-0.0f, y, 0}, {-0.0f, y, 6});
    Check(s, {-0.0f, 1, y}, {-0.0f, 2, y + 1});
  }
  // Round the turned boxes, across the face they share, and at random.
  std::mt19937 rng(17);
  std::uniform_real_distribution<float> near(4, 10), anywhere(-1, 13);
  for (int i = 0; i < 4000; ++i) {
    const Vec3 from{near(rng), near(rng) - 4, near(rng)};
    Check(s, from, {near(rng), near(rng) - 4, near(rng)});
    Check(s, {anywhere(rng), anywhere(rng) - 4, anywhere(rng)},
          {anywhere(rng), anywhere(rng) - 4, anywhere(rng)});
  }
  EXPECT_EQ(mismatches_, 0) << "first: " << firstMismatch_;
  // Both answers are well represented, and the shared structure answered nearly all of them.
  EXPECT_GT(hits_, count_ / 5);
  EXPECT_LT(hits_, count_ * 9 / 10);
  EXPECT_GT(covered_, count_ * 9 / 10);
}

TEST_F(SceneSegmentEdges, SegmentsFromFarAwayStillAnswerAsTheTrees) {
  const SceneSegmentSnapshot s(SegmentStructure::kAlways);
  const Vec3 far{5.5f, 5e6f, 5.5f}, target{5.5f, -1, 5.5f};
  EXPECT_FALSE(s.Covers(far, target));
  EXPECT_TRUE(s.Covers({5, 3, 5}, target));
  Check(s, far, target);
  EXPECT_EQ(hits_, 1);  // down through the hills
  Check(s, far, {-5e6f, 5e6f, 6});
  Check(s, target, {target.x, target.y, 1e30f});
  Check(s, {5, 3, 5}, {5, std::nanf(""), 5});
  EXPECT_EQ(mismatches_, 0) << "first: " << firstMismatch_;
  EXPECT_FALSE(s.Hits({1, 1, 1}, {1, 1, 1}));
}

TEST_F(SceneSegmentEdges, TheSharedStructureIsBuiltWhereItPays) {
  const Vec3 from{5, 3, 5}, to{5, -1, 5};
  // Six meshes of some three hundred triangles: the trees alone answer sooner.
  EXPECT_FALSE(SceneSegmentSnapshot().Covers(from, to));
  EXPECT_TRUE(SceneSegmentSnapshot(SegmentStructure::kAlways).Covers(from, to));
  // Among sixteen meshes the structure pays; asked for none, there is none.
  for (int k = 0; k < 10; ++k) {
    MeshObject& crate = Mesh("Crate");
    crate.EditGeometry() = MakeBox(0.5f, 0.5f, 0.5f);
    crate.transform.SetPosition({1.0f + static_cast<float>(k), 3, 11});
  }
  const SceneSegmentSnapshot many;
  EXPECT_TRUE(many.Covers(from, to));
  EXPECT_TRUE(many.Hits(from, to));
  EXPECT_FALSE(SceneSegmentSnapshot(SegmentStructure::kNever).Covers(from, to));
}

TEST_F(SceneSegmentEdges, AnEmptySceneHasNothingToMeet) {
  platform::os::ResetPlatformState();
  const SceneSegmentSnapshot s(SegmentStructure::kAlways);
  EXPECT_EQ(s.MeshCount(), 0);
  EXPECT_FALSE(s.Covers({0, 0, 0}, {1, 1, 1}));
  EXPECT_FALSE(s.Hits({0, 0, 0}, {1, 1, 1}));
}

}  // namespace
