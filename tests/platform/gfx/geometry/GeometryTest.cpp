// Mesh geometry and the triangle BVH of the 3D stand-in.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "platform/gfx/geometry/MeshGeometry.h"
#include "platform/gfx/geometry/TriangleBvh.h"
#include "tests/support/Expect3D.h"

using namespace platform::gfx;

namespace {

using velmor::test::ExpectNear;

MeshVertex At(const Vec3& p, const Vec3& n) {
  MeshVertex v;
  v.position = p;
  v.normal = n;
  return v;
}

// Closest hit by testing every triangle (Moller-Trumbore), the reference the BVH must match.
bool BruteForce(const MeshGeometry& g, const Vec3& o, const Vec3& d, float maxT, RayHit& hit) {
  bool found = false;
  for (int i = 0; i < g.TriangleCount(); ++i) {
    const MeshTriangle& t = g.triangles[i];
    Vec3 a = g.vertices[t.v[0]].position, e1 = g.vertices[t.v[1]].position - a,
         e2 = g.vertices[t.v[2]].position - a;
    Vec3 p = Cross(d, e2);
    float det = Dot(e1, p);
    // A zero determinant means the ray runs parallel to the triangle's plane or the triangle has
    // no area; skipping it avoids dividing by zero. The sign is not tested, so triangles are hit
    // from both sides.
    if (det == 0) continue;
    Vec3 s = o - a;
    float u = Dot(s, p) / det;
    Vec3 q = Cross(s, e1);
    float v = Dot(d, q) / det;
    float tt = Dot(e2, q) / det;
    // `u` and `v` are the weights of the second and third corner, so the point lies inside when
    // neither is negative and their sum is at most 1. `tt` counts in lengths of `d`.
    if (u < 0 || v < 0 || u + v > 1 || tt < 0 || tt > maxT) continue;
    // `found` is asked first because the caller's `hit.t` means nothing before the first hit. On
    // equal distances the lower triangle index stays.
    if (!found || tt < hit.t) {
      hit.t = tt;
      hit.triangle = i;
      found = true;
    }
  }
  return found;
}

}  // namespace

TEST(MeshGeometry, PrimitivesAreClosedAndFaceOutward) {
  struct Case {
    const char* name;
    MeshGeometry g;
  };
  std::vector<Case> cases;
  cases.push_back({"box", MakeBox(2, 4, 6)});
  cases.push_back({"sphere", MakeSphere(1.5f, 12, 8)});
  cases.push_back({"cylinder", MakeCylinder(1, 3, 10)});
  cases.push_back({"cone", MakeCone(1, 2, 10)});
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_GT(c.g.TriangleCount(), 0);
    EXPECT_EQ(c.g.GroupCount(), 1);
    for (int t = 0; t < c.g.TriangleCount(); ++t) {
      const MeshTriangle& tri = c.g.triangles[t];
      Vec3 centroid = (c.g.vertices[tri.v[0]].position + c.g.vertices[tri.v[1]].position +
                       c.g.vertices[tri.v[2]].position) /
                      3.0f;
      // In a convex solid around the origin, an outward normal points the same way as the line
      // from the origin to the face's centre. A new primitive that does not enclose its origin
      // could not be checked like this.
      EXPECT_GT(Dot(c.g.FaceNormal(t), centroid), 0) << "triangle " << t;
    }
  }
  Box b = cases[0].g.LocalBox();
  ExpectNear(b.min, {-1, -2, -3}, 1e-5f);
  ExpectNear(b.max, {1, 2, 3}, 1e-5f);
  // Six sides of two triangles each.
  EXPECT_EQ(cases[0].g.TriangleCount(), 12);
  EXPECT_NEAR(cases[1].g.LocalSphere().radius, 1.5f, 1e-4f);
}

TEST(MeshGeometry, VertexStreamsBuildTrianglesPerGroup) {
  MeshGeometry g;
  g.BeginGroup("floor");
  for (Vec3 p :
       {Vec3{0, 0, 0}, Vec3{0, 0, 1}, Vec3{1, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 0, 1}, Vec3{1, 0, 1}})
    g.AddVertex(At(p, {0, 1, 0}));
  g.BeginGroup("strip");
  g.SetPrimitiveType(PrimitiveType::kTriangleStrip);
  // The points zigzag (0,0), (0,1), (1,0), (1,1), (2,0), (2,1), so six vertices give four
  // triangles. Every second one has to be turned round, or its normal would flip.
  for (int i = 0; i < 6; ++i)
    g.AddVertex(At({static_cast<float>(i / 2), static_cast<float>(i % 2), 5}, {0, 0, -1}));
  EXPECT_EQ(g.GroupCount(), 2);
  EXPECT_EQ(g.TriangleCountOfGroup(0), 2);
  EXPECT_EQ(g.TriangleCountOfGroup(1), 4);
  // Every strip triangle faces the same way (towards -z here).
  for (int t = 2; t < g.TriangleCount(); ++t) EXPECT_LT(g.FaceNormal(t).z, 0) << t;

  // Welding joins the two shared corners of the floor; compacting drops nothing else.
  EXPECT_EQ(g.Weld(0.001f, 0.01f), 2);
  EXPECT_EQ(g.VertexCountOfGroup(0), 4);
  g.Compact(true);
  EXPECT_EQ(g.TriangleCount(), 6);
  // Four welded floor corners and the strip's six, which are all distinct.
  EXPECT_EQ(g.VertexCount(), 10);
}

TEST(MeshGeometry, CompactDropsDegenerateTrianglesUnusedVerticesAndEmptyGroups) {
  // Group "a" never gets a triangle, so "b" is expected to move from index 1 to 0, and the
  // surviving triangle's group number has to move with it.
  MeshGeometry g;
  g.BeginGroup("a");
  g.BeginGroup("b");
  g.AddTriangle({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, 1);
  g.AddTriangle({0, 0, 0}, {1, 1, 1}, {2, 2, 2}, 1);  // collinear
  g.vertices.push_back(MeshVertex{});                 // loose
  g.Compact(true);
  EXPECT_EQ(g.GroupCount(), 1);
  EXPECT_EQ(g.groupNames[0], "b");
  EXPECT_EQ(g.TriangleCount(), 1);
  EXPECT_EQ(g.VertexCount(), 3);
  EXPECT_EQ(g.triangles[0].group, 0);
}

TEST(TriangleBvh, RayThroughBoxHitsNearFaceWithItsNormal) {
  MeshGeometry box = MakeBox(2, 2, 2);
  RayHit hit;
  // The near face lies at z = -1, so a ray from z = -10 meets it at 9, and the limit of 8.9
  // further down falls just short.
  ASSERT_TRUE(box.Bvh().Intersect({0.25f, 0.5f, -10}, {0, 0, 1}, 100, hit));
  EXPECT_NEAR(hit.t, 9.0f, 1e-5f);
  ExpectNear(box.FaceNormal(hit.triangle), {0, 0, -1}, 1e-5f);
  // A segment that stops short misses; one from inside hits the far face.
  EXPECT_FALSE(box.Bvh().Intersect({0.25f, 0.5f, -10}, {0, 0, 1}, 8.9f, hit));
  ASSERT_TRUE(box.Bvh().Intersect({0, 0, 0}, {1, 0, 0}, 100, hit));
  EXPECT_NEAR(hit.t, 1.0f, 1e-5f);
}

TEST(TriangleBvh, GroupFilterSkipsDisabledGroups) {
  MeshGeometry g;
  g.groupNames = {"near", "far"};
  g.AddQuad({-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, 0);
  g.AddQuad({-1, -1, 5}, {-1, 1, 5}, {1, 1, 5}, {1, -1, 5}, 1);
  RayHit hit;
  // One byte per group, indexed by group number; zero leaves that group's triangles out of the
  // query.
  std::vector<std::uint8_t> both{1, 1}, farOnly{0, 1}, none{0, 0};
  ASSERT_TRUE(g.Bvh().Intersect({0, 0, -5}, {0, 0, 1}, 100, hit, &both));
  EXPECT_EQ(hit.group, 0);
  // With the near quad masked, the ray must go on to z = 5 and report 10, not stop at the closer
  // quad.
  ASSERT_TRUE(g.Bvh().Intersect({0, 0, -5}, {0, 0, 1}, 100, hit, &farOnly));
  EXPECT_EQ(hit.group, 1);
  EXPECT_NEAR(hit.t, 10, 1e-5f);
  EXPECT_FALSE(g.Bvh().Intersect({0, 0, -5}, {0, 0, 1}, 100, hit, &none));
  EXPECT_FALSE(g.Bvh().Occluded({0, 0, -5}, {0, 0, 1}, 100, &none));
  EXPECT_TRUE(g.Bvh().Occluded({0, 0, -5}, {0, 0, 1}, 100, &farOnly));
}

TEST(TriangleBvh, MatchesBruteForceOnRandomRays) {
  MeshGeometry g = MakeSphere(3, 24, 16);
  // The box reaches 3.5 up and down at x = 2, where the sphere is only about 2.2 high, so it
  // sticks out and the two surfaces compete for the nearest hit.
  MeshGeometry box = MakeBox(1, 7, 1);
  box.Translate({2, 0, 0});
  for (const MeshVertex& v : box.vertices) g.vertices.push_back(v);
  // The box's vertices are already appended, so subtracting their number gives the index where
  // they start, which is what its triangle indices must be raised by.
  auto base = static_cast<std::uint32_t>(g.vertices.size() - box.vertices.size());
  for (MeshTriangle t : box.triangles) {
    for (auto& v : t.v) v += base;
    g.triangles.push_back(t);
  }
  // The arrays were extended directly, so the mesh is told before the tree is asked for.
  g.Changed();
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-6, 6);
  int hits = 0;
  for (int i = 0; i < 300; ++i) {
    Vec3 o{u(rng), u(rng), u(rng)};
    // Unit directions make `t` a plain distance. Origins lie at most about 10.4 from the centre
    // and the shapes reach less than 5, so the limit of 20 never decides a result.
    Vec3 d = Normalize(Vec3{u(rng), u(rng), u(rng)});
    RayHit a, b;
    bool ha = g.Bvh().Intersect(o, d, 20, a);
    bool hb = BruteForce(g, o, d, 20, b);
    ASSERT_EQ(ha, hb) << i;
    if (ha) {
      ++hits;
      // Distances are compared and not triangle indices, since a ray through a shared edge may
      // rightly name either neighbour.
      EXPECT_NEAR(a.t, b.t, 1e-4f) << i;
    }
  }
  // Without this, a scene that every ray missed would pass the loop having compared no distances.
  EXPECT_GT(hits, 50);
}

TEST(TriangleBvh, EmptyGeometryNeverHits) {
  MeshGeometry g;
  RayHit hit;
  EXPECT_FALSE(g.Bvh().Intersect({0, 0, 0}, {0, 0, 1}, 10, hit));
  EXPECT_TRUE(g.Bvh().Empty());
}

// A model with a NaN or infinite corner builds a tree of its other triangles: those are still met
// exactly, the broken ones never, and the tree's box stays finite.
TEST(TriangleBvh, NonFiniteCornersStayOutOfTheTree) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const float big = std::numeric_limits<float>::max();
  std::vector<Vec3> a, b, c;
  std::vector<int> groups;
  // Keeps the three corner arrays and the group array the same length, as one index describes one
  // triangle across all four.
  auto add = [&](const Vec3& p, const Vec3& q, const Vec3& r) {
    a.push_back(p);
    b.push_back(q);
    c.push_back(r);
    groups.push_back(0);
  };
  for (int i = 0; i < 40; ++i) {
    const auto z = static_cast<float>(i);
    add({-1, -1, z}, {1, -1, z}, {0, 1, z});  // a stack of triangles facing -z
    if (i % 4 == 0) add({nan, 0, z}, {1, 0, z}, {0, 1, z});
    if (i % 4 == 1) add({-inf, 0, z}, {1, 0, z}, {0, 1, z});
    // A quarter of the largest float keeps even the widest edge, twice that, within range, so
    // these ten count as finite.
    if (i % 4 == 2) add({-big / 4, 0, z}, {big / 4, 0, z}, {0, big / 4, z});
  }
  TriangleBvh bvh;
  bvh.Build(a, b, c, groups);
  EXPECT_EQ(bvh.TriangleCount(), 40 + 10);  // the huge but finite ones stay
  RayHit hit;
  ASSERT_TRUE(bvh.Intersect({0, -0.5f, -5}, {0, 0, 1}, 100, hit));
  EXPECT_NEAR(hit.t, 5, 1e-5f);
  EXPECT_EQ(hit.triangle, 0);
  // Starting at z = 10.5, between two layers, the ray still has the layers from 11 on ahead of it.
  EXPECT_TRUE(bvh.Occluded({0, -0.5f, 10.5f}, {0, 0, 1}, 100));
  EXPECT_FALSE(bvh.Occluded({-5, -5, -5}, {0, 0, 1}, 100));
}
