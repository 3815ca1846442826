// Rays of the physics world against every kind of body, compared with the analytic answer: hits,
// misses, grazing rays, rays that start inside (met at the exit face), turned, scaled and moved
// bodies. The normal is the face's, turned toward the ray's start.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "platform/gfx/physics/PhysicsRayShapes.h"
#include "platform/gfx/physics/PhysicsWorld.h"

using namespace platform::gfx;

namespace {

struct RayCase {
  const char* name;
  std::function<int(PhysicsWorld&)> make;  // returns the body the ray must meet
  Vec3 from, to;
  bool hit;
  float distance = 0;
  Vec3 normal;  // zero: not checked (a grazing ray along an edge has two faces to choose from)
};

Mat4 Turn(const Vec3& axis, float degrees) {
  return Compose({1, 1, 1}, QuatFromAxisAngle(axis, degrees * kPi / 180), {});
}

int Static(PhysicsWorld& w) {
  return w.CreateBody(0);
}

// The corners of a box of half extents `h`: a hull given as points, the way a scaled mesh arrives.
std::vector<Vec3> BoxPoints(const Vec3& h) {
  std::vector<Vec3> p;
  for (int i = 0; i < 8; ++i)
    p.push_back({i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
  return p;
}

const float kRoot2 = std::sqrt(2.0f);

std::vector<RayCase> Cases() {
  const Vec3 x0{-5, 0, 0}, x1{5, 0, 0};
  auto box = [](PhysicsWorld& w) {
    int b = Static(w);
    w.AddBox(b, {-1, -0.5f, -2}, {1, 0.5f, 2});
    return b;
  };
  auto sphere = [](PhysicsWorld& w) {
    int b = Static(w);
    w.AddSphere(b, 1, Mat4::Identity());
    return b;
  };
  auto cylinder = [](PhysicsWorld& w) {  // radius 1, from y = -2 to 2
    int b = Static(w);
    w.AddCylinder(b, 1, 4, Mat4::Identity());
    return b;
  };
  auto cone = [](PhysicsWorld& w) {  // base radius 1 at y = -1, apex at y = 1
    int b = Static(w);
    w.AddCone(b, 1, 2, Mat4::Identity());
    return b;
  };
  auto capsule = [](PhysicsWorld& w) {  // radius 0.5, from y = -1.5 to 1.5
    int b = Static(w);
    w.AddCapsule(b, 0.5f, 3, Mat4::Identity());
    return b;
  };
  auto octahedron = [](PhysicsWorld& w) {  // |x| + |y| + |z| <= 1
    int b = Static(w);
    w.AddConvexHull(b, {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}},
                    Mat4::Identity());
    return b;
  };
  const float coneSide = 1 / std::sqrt(5.0f);  // the cone's outward normal is (2, 1, 0) / sqrt 5
  return {
      // Boxes.
      {"box hit", box, x0, x1, true, 4, {-1, 0, 0}},
      {"box miss above", box, {-5, 0.51f, 0}, {5, 0.51f, 0}, false, 0, {}},
      {"box grazing its top", box, {-5, 0.5f, 0}, {5, 0.5f, 0}, true, 4, {}},
      {"box from inside", box, {0, 0, 0}, x1, true, 1, {-1, 0, 0}},
      {"box short of it", box, x0, {-1.01f, 0, 0}, false, 0, {}},
      {"box turned",
       [](PhysicsWorld& w) {
         int b = Static(w);
         w.AddBox(b, {-1, -0.5f, -2}, {1, 0.5f, 2});
         w.SetRotation(b, QuatFromAxisAngle({0, 1, 0}, kPi / 2));
         return b;
       },
       x0,
       x1,
       true,
       3,
       {-1, 0, 0}},
      {"box placed turned in its body",
       [](PhysicsWorld& w) {
         int b = Static(w);
         w.AddBox(b, {-1, -0.5f, -2}, {1, 0.5f, 2}, Turn({0, 0, 1}, 90));
         return b;
       },
       {0, -5, 0},
       {0, 5, 0},
       true,
       4,
       {0, -1, 0}},
      {"box moved",
       [](PhysicsWorld& w) {
         int b = Static(w);
         w.AddBox(b, {-1, -0.5f, -2}, {1, 0.5f, 2});
         w.SetPosition(b, {0, 0, 10});
         return b;
       },
       {-5, 0, 10},
       {5, 0, 10},
       true,
       4,
       {-1, 0, 0}},
      {"box moved away",
       [](PhysicsWorld& w) {
         int b = Static(w);
         w.AddBox(b, {-1, -0.5f, -2}, {1, 0.5f, 2});
         w.SetPosition(b, {0, 0, 10});
         return b;
       },
       x0,
       x1,
       false,
       0,
       {}},
      // Spheres and ellipsoids.
      {"sphere hit", sphere, x0, x1, true, 4, {-1, 0, 0}},
      {"sphere off centre",
       sphere,
       {-5, 0.5f, 0},
       {5, 0.5f, 0},
       true,
       5 - std::sqrt(0.75f),
       {-std::sqrt(0.75f), 0.5f, 0}},
      {"sphere grazing inside",
       sphere,
       {-5, 0.999f, 0},
       {5, 0.999f, 0},
       true,
       5 - std::sqrt(1 - 0.999f * 0.999f),
       {}},
      {"sphere grazing outside", sphere, {-5, 1.001f, 0}, {5, 1.001f, 0}, false, 0, {}},
      {"sphere from inside", sphere, {0, 0, 0}, {0, 5, 0}, true, 1, {0, -1, 0}},
      {"ellipsoid scaled",
       [](PhysicsWorld& w) {
         int b = Static(w);
         w.AddEllipsoid(b, {2, 1, 1}, Mat4::Identity());
         return b;
       },
       x0,
       x1,
       true,
       3,
       {-1, 0, 0}},
      {"ellipsoid scaled and turned",
       [](PhysicsWorld& w) {
         int b = Static(w);
         w.AddEllipsoid(b, {2, 1, 1}, Turn({0, 0, 1}, 90));
         return b;
       },
       {0, -5, 0},
       {0, 5, 0},
       true,
       3,
       {0, -1, 0}},
      {"ellipsoid scaled side",
       [](PhysicsWorld& w) {
         int b = Static(w);
         w.AddEllipsoid(b, {2, 1, 1}, Mat4::Identity());
         return b;
       },
       {0, 0, -5},
       {0, 0, 5},
       true,
       4,
       {0, 0, -1}},
      // Cylinders.
      {"cylinder side", cylinder, x0, x1, true, 4, {-1, 0, 0}},
      {"cylinder cap", cylinder, {0, 5, 0}, {0, -5, 0}, true, 3, {0, 1, 0}},
      {"cylinder over its cap", cylinder, {-5, 2.01f, 0}, {5, 2.01f, 0}, false, 0, {}},
      {"cylinder grazing its side",
       cylinder,
       {-5, 0, 0.999f},
       {5, 0, 0.999f},
       true,
       5 - std::sqrt(1 - 0.999f * 0.999f),
       {}},
      {"cylinder from inside", cylinder, {0, 0, 0}, {0, 5, 0}, true, 2, {0, -1, 0}},
      {"cylinder turned",
       [](PhysicsWorld& w) {
         int b = Static(w);
         w.AddCylinder(b, 1, 4, Turn({1, 0, 0}, 90));
         return b;
       },
       {0, 0, -5},
       {0, 0, 5},
       true,
       3,
       {0, 0, -1}},
      // Cones.
      {"cone apex", cone, {0, 5, 0}, {0, -5, 0}, true, 4, {}},
      {"cone side", cone, x0, x1, true, 4.5f, {-2 * coneSide, coneSide, 0}},
      {"cone base", cone, {0, -5, 0}, {0, 5, 0}, true, 4, {0, -1, 0}},
      {"cone from inside", cone, {0, 0, 0}, x1, true, 0.5f, {-2 * coneSide, -coneSide, 0}},
      {"cone miss near apex", cone, {-5, 0.9f, 0.2f}, {5, 0.9f, 0.2f}, false, 0, {}},
      {"cone miss through the upper nappe", cone, {-5, 2, 0}, {5, 2, 0}, false, 0, {}},
      // Capsules.
      {"capsule cap top", capsule, {0, 5, 0}, {0, -5, 0}, true, 3.5f, {0, 1, 0}},
      {"capsule side", capsule, x0, x1, true, 4.5f, {-1, 0, 0}},
      {"capsule cap side", capsule, {-5, 1.3f, 0}, {5, 1.3f, 0}, true, 4.6f, {-0.8f, 0.6f, 0}},
      {"capsule from inside", capsule, {0, 0, 0}, {0, 5, 0}, true, 1.5f, {0, -1, 0}},
      {"capsule miss", capsule, {-5, 0, 0.51f}, {5, 0, 0.51f}, false, 0, {}},
      // Hulls.
      {"hull hit", octahedron, x0, x1, true, 4, {}},
      {"hull face",
       octahedron,
       {-5, 0.5f, 0.1f},
       {5, 0.5f, 0.1f},
       true,
       4.6f,
       Vec3{-1, 1, 1} / std::sqrt(3.0f)},
      {"hull from inside", octahedron, {0, 0, 0}, {5, 5, 0}, true, 0.5f * kRoot2, {}},
      {"hull miss", octahedron, {-5, 0.6f, 0.6f}, {5, 0.6f, 0.6f}, false, 0, {}},
      {"hull scaled and turned",
       [](PhysicsWorld& w) {
         int b = Static(w);
         w.AddConvexHull(b, BoxPoints({3, 1, 1}), Turn({0, 1, 0}, 45));
         return b;
       },
       {-10, 0, 0},
       {10, 0, 0},
       true,
       10 - kRoot2,
       {}},
      {"hull of a moving body's mesh",
       [](PhysicsWorld& w) {
         int b = w.CreateBody(5);
         MeshGeometry g;
         g.AddQuad({-1, -1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, 0);
         g.AddQuad({-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, 0);
         w.AddTriangleMesh(b, g, Mat4::Identity());
         return b;
       },
       {0, 5, 0},
       {0, -5, 0},
       true,
       4,
       {0, 1, 0}},
      {"flat hull",
       [](PhysicsWorld& w) {
         int b = Static(w);
         w.AddConvexHull(b, {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, Mat4::Identity());
         return b;
       },
       {0.5f, 3, 0.5f},
       {0.5f, -3, 0.5f},
       true,
       3,
       {0, 1, 0}},
      // Triangle meshes.
      {"mesh turned",
       [](PhysicsWorld& w) {
         MeshGeometry g;
         g.AddQuad({-2, 0, -2}, {-2, 0, 2}, {2, 0, 2}, {2, 0, -2}, 0);
         int b = Static(w);
         w.AddTriangleMesh(b, g, Turn({0, 0, 1}, 90));
         w.SetPosition(b, {1, 0, 0});
         return b;
       },
       x0,
       x1,
       true,
       6,
       {-1, 0, 0}},
      {"level mesh from below",
       [](PhysicsWorld& w) {
         MeshGeometry g;
         g.AddQuad({-2, 0, -2}, {-2, 0, 2}, {2, 0, 2}, {2, 0, -2}, 0);
         return w.CreateStaticMeshBody(g, Translation({0, 1, 0}));
       },
       {0, -5, 0},
       {0, 5, 0},
       true,
       6,
       {0, -1, 0}},
  };
}

}  // namespace

TEST(PhysicsRayShapes, EveryBodyKindAgreesWithTheAnalyticAnswer) {
  for (const RayCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    PhysicsWorld w;
    const int body = c.make(w);
    // A first ray before the body settles in, so a later change has to reach the ray scene.
    const PhysicsRayHit hit = w.RayCast(c.from, c.to);
    EXPECT_EQ(w.RayBlocked(c.from, c.to), c.hit);
    ASSERT_EQ(hit.hit, c.hit);
    if (!c.hit) {
      continue;
    }
    EXPECT_EQ(hit.body, body);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    const Vec3 expected = c.from + Normalize(c.to - c.from) * c.distance;
    EXPECT_NEAR(Length(hit.impact - expected), 0, 1e-4f);
    if (!(c.normal == Vec3{})) {
      EXPECT_NEAR(Dot(hit.normal, Normalize(c.normal)), 1, 1e-4f);
    }
  }
}

// A body moved by the simulation, by its setters, switched off and given more shapes between two
// rays is met where and as it now is.
TEST(PhysicsRayShapes, FollowBodiesThatMoveBetweenRays) {
  PhysicsWorld w;
  w.SetGravity({0, -10, 0});
  const int ball = w.CreateBody(1);
  w.AddSphere(ball, 0.5f, Mat4::Identity());
  w.SetPosition(ball, {0, 10, 0});
  w.SetAutoFreeze(ball, false, 0, 0, 1);
  const Vec3 top{0, 20, 0}, bottom{0, -20, 0};
  EXPECT_NEAR(w.RayCast(top, bottom).impact.y, 10.5f, 1e-4f);
  w.Simulate(0.5f);
  const float y = w.Position(ball).y;
  ASSERT_LT(y, 9.0f);
  PhysicsRayHit hit = w.RayCast(top, bottom);
  ASSERT_TRUE(hit.hit);
  EXPECT_NEAR(hit.impact.y, y + 0.5f, 1e-4f);
  // Turned on its side by a matrix, an off-centre capsule follows.
  w.SetGravity({0, 0, 0});
  const int rod = w.CreateBody(0);
  w.AddCapsule(rod, 0.5f, 3, Translation({0, 1, 0}));
  const Mat4 place = Compose({1, 1, 1}, QuatFromAxisAngle({0, 0, 1}, kPi / 2), {0, 0, 5});
  w.SetMatrix(rod, place);
  const Vec3 centre = TransformCoord({0, 1, 0}, place);  // on the x axis, one unit off
  ASSERT_NEAR(std::abs(centre.x), 1, 1e-5f);
  hit = w.RayCast({-10, 0, 5}, {10, 0, 5});
  ASSERT_TRUE(hit.hit);
  EXPECT_EQ(hit.body, rod);
  EXPECT_NEAR(hit.impact.x, centre.x - 1.5f, 1e-4f);
  // Its centre of mass moved: the shapes shift the other way, back onto the body's origin.
  w.SetCenterOfMass(rod, {0, 1, 0});
  hit = w.RayCast({-10, 0, 5}, {10, 0, 5});
  ASSERT_TRUE(hit.hit);
  EXPECT_NEAR(hit.impact.x, -1.5f, 1e-4f);
  w.SetCollidable(rod, false);
  EXPECT_FALSE(w.RayCast({-10, 0, 5}, {10, 0, 5}).hit);
  EXPECT_FALSE(w.RayBlocked({-10, 0, 5}, {10, 0, 5}));
  w.SetCollidable(rod, true);
  // A box five units along the rod's axis, the far side from where the ray comes.
  w.AddBox(rod, {-1, -1, -1}, {1, 1, 1}, Translation({0, centre.x > 0 ? -5.0f : 5.0f, 0}));
  hit = w.RayCast({-10, 0, 5}, {10, 0, 5});
  EXPECT_NEAR(hit.impact.x, -6, 1e-4f);
  EXPECT_TRUE(w.DestroyBody(rod));
  EXPECT_FALSE(w.RayBlocked({-10, 0, 5}, {10, 0, 5}));
}

// Shapes with a NaN or infinite size, and segments with one, answer nothing and do not crash.
TEST(PhysicsRayShapes, NonFiniteInputMissesQuietly) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  PhysicsWorld w;
  const int b = w.CreateBody(0);
  w.AddSphere(b, nan, Mat4::Identity());
  w.AddBox(b, {-inf, 0, 0}, {1, 1, 1});
  w.AddConvexHull(b, {{nan, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, Mat4::Identity());
  (void)w.RayCast({-5, 0.5f, 0.5f}, {5, 0.5f, 0.5f});
  EXPECT_FALSE(w.RayCast({nan, 0, 0}, {5, 0, 0}).hit);
  EXPECT_FALSE(w.RayBlocked({0, inf, 0}, {5, 0, 0}));
  // Finite but beyond what the ray core takes: a position read as the largest Float, and ends
  // whose difference overflows.
  const float largest = std::numeric_limits<float>::max();
  const float beyond = PhysicsWorld::kLargestRayCoordinate * 2.0f;
  const int crate = w.CreateBody(0);
  w.AddBox(crate, {-1, -1, -1}, {1, 1, 1});
  ASSERT_TRUE(w.RayBlocked({-5, 0.5f, 0.5f}, {5, 0.5f, 0.5f}));
  for (const auto& [from, to] :
       std::vector<std::pair<Vec3, Vec3>>{{{-largest, 0.5f, 0.5f}, {5, 0.5f, 0.5f}},
                                          {{-5, 0.5f, 0.5f}, {largest, 0.5f, 0.5f}},
                                          {{-largest, 0, 0}, {largest, 0, 0}},
                                          {{-beyond, 0.5f, 0.5f}, {beyond, 0.5f, 0.5f}},
                                          {{0, 0.5f, 0.5f}, {0, 0.5f, 1e30f}}}) {
    EXPECT_FALSE(w.RayCast(from, to).hit);
    EXPECT_FALSE(w.RayBlocked(from, to));
  }
  physics::RayShape s;
  s.kind = physics::RayShapeKind::kCone;
  s.size = {nan, 1, nan};
  physics::RayShapeHit h;
  EXPECT_FALSE(physics::IntersectRayShape(s, {-5, 0, 0}, {10, 0, 0}, 1, h));
}

// The ends every query checks before it casts, each coordinate of either end on its own: one not a
// number or beyond kLargestRayCoordinate misses, one at it is cast, and a segment of no length
// (+0 and -0 the same place) meets nothing even inside a box.
TEST(PhysicsRayShapes, EveryCoordinateOfEitherEndIsChecked) {
  PhysicsWorld w;
  const int crate = w.CreateBody(0);
  w.AddBox(crate, {-1, -1, -1}, {1, 1, 1});
  const float far = PhysicsWorld::kLargestRayCoordinate;
  const float beyond = std::nextafter(far, std::numeric_limits<float>::infinity());
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (int end = 0; end < 2; ++end)
    for (int axis = 0; axis < 3; ++axis) {
      // Along the axis through the box, the checked coordinate set on the end that leaves from
      // the far side: at the limit the segment still passes through the box.
      auto segment = [&](float value) {
        Vec3 from{0.25f, 0.25f, 0.25f}, to{0.25f, 0.25f, 0.25f};
        float* f = axis == 0 ? &from.x : axis == 1 ? &from.y : &from.z;
        float* t = axis == 0 ? &to.x : axis == 1 ? &to.y : &to.z;
        *f = end == 0 ? -value : -5;
        *t = end == 0 ? 5 : value;
        return std::pair{from, to};
      };
      SCOPED_TRACE(testing::Message() << "end " << end << " axis " << axis);
      for (const float v : {far, 5.0f}) {
        const auto [from, to] = segment(v);
        EXPECT_TRUE(w.RayBlocked(from, to));
        EXPECT_TRUE(w.RayCast(from, to).hit);
      }
      for (const float v : {beyond, nan, std::numeric_limits<float>::infinity()}) {
        const auto [from, to] = segment(v);
        EXPECT_FALSE(w.RayBlocked(from, to));
        EXPECT_FALSE(w.RayCast(from, to).hit);
      }
    }
  for (const auto& [from, to] : std::vector<std::pair<Vec3, Vec3>>{
           {{0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}}, {{-0.0f, 0.0f, -0.0f}, {0.0f, -0.0f, 0.0f}}}) {
    EXPECT_FALSE(w.RayBlocked(from, to));
    EXPECT_FALSE(w.RayCast(from, to).hit);
  }
  // Apart in one coordinate only: a segment, cast.
  for (int axis = 0; axis < 3; ++axis) {
    Vec3 to{0.5f, 0.5f, 0.5f};
    (axis == 0 ? to.x : axis == 1 ? to.y : to.z) = 5;
    EXPECT_TRUE(w.RayBlocked({0.5f, 0.5f, 0.5f}, to)) << axis;
    EXPECT_TRUE(w.RayCast({0.5f, 0.5f, 0.5f}, to).hit) << axis;
  }
}

// A world with no bodies, or whose only body has no shapes, answers every ray "no hit" and says
// nothing: the ray core is never asked about a scene it was not given.
TEST(PhysicsRayShapes, EmptyWorldMissesQuietly) {
  testing::internal::CaptureStderr();
  PhysicsWorld empty;
  EXPECT_FALSE(empty.RayCast({0, 5, 0}, {0, -5, 0}).hit);
  EXPECT_FALSE(empty.RayBlocked({0, 5, 0}, {0, -5, 0}));
  PhysicsWorld shapeless;
  shapeless.CreateBody(0);
  EXPECT_FALSE(shapeless.RayBlocked({0, 5, 0}, {0, -5, 0}));
  EXPECT_FALSE(shapeless.RayCast({0, 5, 0}, {0, -5, 0}).hit);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}
