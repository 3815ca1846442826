// Rays of the physics world through a level: static triangle meshes, boxes standing on them, and
// what changes between two rays (bodies added, removed, moved, switched off, given more shapes).

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "platform/gfx/physics/PhysicsWorld.h"

using namespace platform::gfx;

namespace {

float Height(float x, float z) {
  return 2.0f * std::sin(x * 0.35f) * std::cos(z * 0.27f);
}

// A hilly 30 x 30 terrain of 0.75-unit cells, in world space.
MeshGeometry Terrain() {
  MeshGeometry g;
  g.groupNames = {"ground"};
  constexpr int kCells = 40;
  constexpr float kCell = 0.75f;
  for (int i = 0; i < kCells; ++i)
    for (int j = 0; j < kCells; ++j) {
      float x0 = static_cast<float>(i) * kCell, z0 = static_cast<float>(j) * kCell;
      float x1 = x0 + kCell, z1 = z0 + kCell;
      g.AddQuad({x0, Height(x0, z0), z0}, {x0, Height(x0, z1), z1}, {x1, Height(x1, z1), z1},
                {x1, Height(x1, z0), z0}, 0);
    }
  return g;
}

MeshGeometry Floor() {
  MeshGeometry g;
  g.groupNames = {"floor"};
  g.AddQuad({-20, 0, -20}, {-20, 0, 20}, {20, 0, 20}, {20, 0, -20}, 0);
  return g;
}

// The crate's exact answer: the box [min, max] met where the segment enters it, or where it leaves
// it for a segment that starts inside. -1 for a miss, else the parameter along the segment.
float CrossBox(const Vec3& from, const Vec3& to, const Vec3& min, const Vec3& max) {
  double lo = -1e30, hi = 1e30;
  for (int k = 0; k < 3; ++k) {
    const double o = from[k], d = static_cast<double>(to[k]) - o;
    if (d == 0) {
      if (o < min[k] || o > max[k]) return -1;
      continue;
    }
    double a = (min[k] - o) / d, b = (max[k] - o) / d;
    if (a > b) std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
  }
  if (lo > hi) return -1;
  const double t = lo >= 0 ? lo : hi;
  return t >= 0 && t <= 1 ? static_cast<float>(t) : -1;
}

// The same terrain in a bare Bullet world: the ground's answer every ray must agree with.
struct BareWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  btTriangleMesh mesh{true, false};
  std::unique_ptr<btBvhTriangleMeshShape> ground;
  btBoxShape box{btVector3(0.5f, 0.6f, 0.5f)};
  std::vector<std::unique_ptr<btCollisionObject>> objects;

  explicit BareWorld(const MeshGeometry& g) {
    for (const MeshTriangle& t : g.triangles) {
      auto p = [&](int k) {
        const Vec3& v = g.vertices[static_cast<std::size_t>(t.v[k])].position;
        return btVector3(v.x, v.y, v.z);
      };
      mesh.addTriangle(p(0), p(1), p(2), false);
    }
    ground = std::make_unique<btBvhTriangleMeshShape>(&mesh, true, true);
    Add(ground.get(), {0, 0, 0});
  }
  ~BareWorld() {
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }
  void Add(btCollisionShape* shape, const Vec3& at) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape);
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
    o->setUserIndex(static_cast<int>(objects.size()));
    world.addCollisionObject(o.get());
    objects.push_back(std::move(o));
  }
  // -1 for a miss; else the object's index (0 the ground, then the crates in order).
  int Ray(const Vec3& from, const Vec3& to, Vec3& impact, Vec3& normal) const {
    btVector3 a(from.x, from.y, from.z), b(to.x, to.y, to.z);
    btCollisionWorld::ClosestRayResultCallback cb(a, b);
    world.rayTest(a, b, cb);
    if (!cb.hasHit()) return -1;
    impact = {cb.m_hitPointWorld.x(), cb.m_hitPointWorld.y(), cb.m_hitPointWorld.z()};
    normal =
        Normalize(Vec3{cb.m_hitNormalWorld.x(), cb.m_hitNormalWorld.y(), cb.m_hitNormalWorld.z()});
    return cb.m_collisionObject->getUserIndex();
  }
};

}  // namespace

// Rays from eye height toward other eye points over hills with crates: the ground as Bullet's own
// answer on the same triangles (impact and normal, from either side), the crates as the exact
// boxes (Bullet's ray against a box is approximate), whichever is closer.
TEST(PhysicsRays, AgreeWithBulletOnTerrainAndCrates) {
  const MeshGeometry terrain = Terrain();
  PhysicsWorld w;
  BareWorld bare(terrain);
  const int ground = w.CreateStaticMeshBody(terrain, Mat4::Identity());
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(1, 29), eye(1.0f, 1.8f), len(2, 20), ang(0, 6.2831f);
  std::vector<int> crates;
  std::vector<Vec3> corners;
  for (int c = 0; c < 20; ++c) {
    float x = pos(rng), z = pos(rng);
    crates.push_back(w.CreateBody(0));
    w.AddBox(crates.back(), {-0.5f, 0, -0.5f}, {0.5f, 1.2f, 0.5f});
    w.SetPosition(crates.back(), {x, Height(x, z), z});
    corners.push_back(Vec3{x, Height(x, z), z} + Vec3{-0.5f, 0, -0.5f});
  }
  int groundHits = 0, crateHits = 0, misses = 0, inside = 0;
  for (int r = 0; r < 3000; ++r) {
    float x = pos(rng), z = pos(rng), a = ang(rng), l = len(rng);
    float x2 = x + l * std::cos(a), z2 = z + l * std::sin(a);
    // Every tenth ray starts below the ground and looks up through it.
    float y = r % 10 == 0 ? Height(x, z) - 0.5f : Height(x, z) + eye(rng);
    Vec3 from{x, y, z}, to{x2, Height(x2, z2) + eye(rng), z2};
    Vec3 impact, normal;
    int expected = bare.Ray(from, to, impact, normal);
    float best = expected >= 0 ? Length(impact - from) / Length(to - from) : 2;
    for (std::size_t c = 0; c < corners.size(); ++c) {
      const float t = CrossBox(from, to, corners[c], corners[c] + Vec3{1, 1.2f, 1});
      if (t >= 0 && t < best) {
        best = t;
        expected = static_cast<int>(c) + 1;
        impact = from + (to - from) * t;
        const Vec3 lo = corners[c], hi = corners[c] + Vec3{1, 1.2f, 1};
        inside += from.x > lo.x && from.y > lo.y && from.z > lo.z && from.x < hi.x &&
                  from.y < hi.y && from.z < hi.z;
      }
    }
    PhysicsRayHit hit = w.RayCast(from, to);
    EXPECT_EQ(w.RayBlocked(from, to), expected >= 0);
    SCOPED_TRACE(r);
    ASSERT_EQ(hit.hit, expected >= 0);
    if (!hit.hit) {
      ++misses;
      continue;
    }
    ASSERT_EQ(hit.body, expected == 0 ? ground : crates[static_cast<std::size_t>(expected - 1)]);
    if (expected != 0) {
      ++crateHits;
      EXPECT_NEAR(Length(hit.impact - impact), 0, 1e-4f);
      EXPECT_NEAR(hit.distance, Length(impact - from), 1e-4f);
      continue;
    }
    ++groundHits;
    EXPECT_NEAR(Length(hit.impact - impact), 0, 1e-3f);
    EXPECT_NEAR(hit.distance, Length(impact - from), 1e-3f);
    EXPECT_NEAR(Dot(hit.normal, normal), 1, 1e-4f);
  }
  // The rays meet the ground, the crates and nothing, all three.
  EXPECT_GT(groundHits, 300);
  EXPECT_GT(crateHits, 30);
  EXPECT_GT(misses, 300);
  EXPECT_GT(inside, 0);  // some start inside a crate and meet its exit face
}

TEST(PhysicsRays, SeeBodiesAddedRemovedAndSwitchedBetweenTwoRays) {
  PhysicsWorld w;
  const Vec3 from{0, 0.5f, -10}, to{0, 0.5f, 10};
  const Vec3 down{3, 10, 3}, below{3, -10, 3};
  EXPECT_FALSE(w.RayCast(down, below).hit);

  // A floor added after a first ray is met by the next one; a crate on it in front of the floor.
  const int floor = w.CreateStaticMeshBody(Floor(), Mat4::Identity());
  PhysicsRayHit hit = w.RayCast(down, below);
  ASSERT_TRUE(hit.hit);
  EXPECT_EQ(hit.body, floor);
  const int crate = w.CreateBody(0);
  w.AddBox(crate, {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f});
  w.SetPosition(crate, {3, 0, 3});
  hit = w.RayCast(down, below);
  ASSERT_TRUE(hit.hit);
  EXPECT_EQ(hit.body, crate);
  EXPECT_NEAR(hit.impact.y, 1, 1e-4f);

  // A second floor higher up; switched off, then removed: the rays fall through to the first.
  Mat4 raised = Translation({0, 4, 0});
  const int upper = w.CreateStaticMeshBody(Floor(), raised);
  hit = w.RayCast(down, below);
  EXPECT_EQ(hit.body, upper);
  EXPECT_NEAR(hit.impact.y, 4, 1e-4f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
  EXPECT_NEAR(w.RayCast(below, down).normal.y, -1, 1e-4f);  // facing the ray's start
  w.SetCollidable(upper, false);
  EXPECT_EQ(w.RayCast(down, below).body, crate);
  w.SetCollidable(upper, true);
  EXPECT_EQ(w.RayCast(down, below).body, upper);
  EXPECT_TRUE(w.DestroyBody(upper));
  EXPECT_EQ(w.RayCast(down, below).body, crate);
  EXPECT_TRUE(w.DestroyBody(crate));
  EXPECT_EQ(w.RayCast(down, below).body, floor);
  w.SetCollidable(floor, false);
  EXPECT_FALSE(w.RayCast(down, below).hit);
  w.SetCollidable(floor, true);

  // A level mesh moved or turned after creation is met where it now stands.
  w.SetPosition(floor, {0, -2, 0});
  hit = w.RayCast(down, below);
  ASSERT_TRUE(hit.hit);
  EXPECT_NEAR(hit.impact.y, -2, 1e-4f);
  w.SetRotation(floor, QuatFromAxisAngle({1, 0, 0}, kPi / 2));  // now a wall in the z = 0 plane
  EXPECT_FALSE(w.RayCast(down, below).hit);
  hit = w.RayCast(from, to);
  ASSERT_TRUE(hit.hit);
  EXPECT_EQ(hit.body, floor);
  EXPECT_NEAR(hit.impact.z, 0, 1e-4f);
  EXPECT_NEAR(hit.normal.z, -1, 1e-4f);

  // A level mesh given a further shape answers for both.
  w.SetRotation(floor, Quat::Identity());
  w.SetPosition(floor, {0, 0, 0});
  w.AddBox(floor, {-1, 0, -1}, {1, 2, 1});
  hit = w.RayCast({0, 10, 0}, {0, -10, 0});
  ASSERT_TRUE(hit.hit);
  EXPECT_EQ(hit.body, floor);
  EXPECT_NEAR(hit.impact.y, 2, 1e-3f);
  hit = w.RayCast(down, below);
  ASSERT_TRUE(hit.hit);
  EXPECT_EQ(hit.body, floor);
  EXPECT_NEAR(hit.impact.y, 0, 1e-3f);
}

namespace {

// Two worlds holding the same shapes at the same place, one body still (no mass: the level's
// props) and one that moves (a mass, never stepped): every ray must meet both alike.
struct StillAndMoving {
  PhysicsWorld still, moving;
  int stillBody = 0, movingBody = 0;
  StillAndMoving() {
    stillBody = still.CreateBody(0);
    movingBody = moving.CreateBody(5);
    moving.SetGravity({0, 0, 0});
  }
  template <typename Add>
  void Both(Add add) {
    add(still, stillBody);
    add(moving, movingBody);
  }
};

// Rays toward points about the centre from all round, some starting inside.
std::vector<std::pair<Vec3, Vec3>> RaysAround(const Vec3& centre, float reach, int count) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> u(-1, 1);
  std::vector<std::pair<Vec3, Vec3>> rays;
  for (int i = 0; i < count; ++i) {
    const Vec3 aim = centre + Vec3{u(rng), u(rng), u(rng)} * (reach * 0.8f);
    const Vec3 dir = Normalize(Vec3{u(rng), u(rng), u(rng)});
    const Vec3 from =
        i % 8 == 0 ? centre + Vec3{u(rng), u(rng), u(rng)} * 0.2f : aim - dir * (reach * 3);
    rays.push_back({from, aim + dir * (reach * 3)});
  }
  return rays;
}

}  // namespace

// A body that stays where it is put holds its boxes and hulls as triangles; one that moves holds
// them as exact shapes. Both give the same body, distance, impact and normal on every ray, for a
// turned box, a hull and a box off the body's origin.
TEST(PhysicsRays, StillBodiesAnswerAsMovingOnesDo) {
  const Mat4 turned = Compose({1, 1, 1}, QuatFromAxisAngle(Normalize(Vec3{1, 2, 3}), 0.7f), {});
  const std::vector<Vec3> hull = {
      {-1, 0, -1}, {1, 0, -1}, {0, 0, 1.5f}, {0, 2, 0}, {0.3f, -1, 0.2f}};
  const struct {
    const char* name;
    void (*add)(PhysicsWorld&, int, const Mat4&, const std::vector<Vec3>&);
  } cases[] = {
      {"turned box",
       [](PhysicsWorld& w, int b, const Mat4& m, const std::vector<Vec3>&) {
         w.AddBox(b, {-1, -0.5f, -0.75f}, {1, 0.5f, 0.75f}, m);
       }},
      {"hull", [](PhysicsWorld& w, int b, const Mat4& m,
                  const std::vector<Vec3>& points) { w.AddConvexHull(b, points, m); }},
      {"two boxes, one off the origin",
       [](PhysicsWorld& w, int b, const Mat4&, const std::vector<Vec3>&) {
         w.AddBox(b, {-0.5f, 0, -0.5f}, {0.5f, 1.2f, 0.5f});
         w.AddBox(b, {1, 0, 1}, {2, 3, 1.5f}, Translation({0.5f, 0, 0}));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StillAndMoving pair;
    pair.Both([&](PhysicsWorld& w, int b) {
      c.add(w, b, turned, hull);
      w.SetPosition(b, {4, 1, -2});
      w.SetRotation(b, QuatFromAxisAngle({0, 1, 0}, 0.4f));
    });
    int hits = 0;
    for (const auto& [from, to] : RaysAround({4, 1, -2}, 2.5f, 600)) {
      const PhysicsRayHit s = pair.still.RayCast(from, to);
      const PhysicsRayHit m = pair.moving.RayCast(from, to);
      ASSERT_EQ(s.hit, m.hit);
      EXPECT_EQ(pair.still.RayBlocked(from, to), m.hit);
      if (!s.hit) continue;
      ++hits;
      EXPECT_EQ(s.body, pair.stillBody);
      EXPECT_NEAR(s.distance, m.distance, 1e-4f);
      EXPECT_NEAR(Length(s.impact - m.impact), 0, 1e-4f);
      EXPECT_NEAR(Dot(s.normal, m.normal), 1, 1e-4f);
    }
    EXPECT_GT(hits, 100);
  }
}

// A still body moved, turned, switched off, given mass or left movable again is met where and as
// it now is, and a still mesh moved over and over keeps being met where it now stands.
TEST(PhysicsRays, StillBodiesFollowEveryChange) {
  PhysicsWorld w;
  w.SetGravity({0, -10, 0});
  const int crate = w.CreateBody(0);
  w.AddBox(crate, {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f});
  w.SetPosition(crate, {0, 5, 0});
  const Vec3 top{0, 20, 0}, bottom{0, -20, 0};
  EXPECT_NEAR(w.RayCast(top, bottom).impact.y, 6, 1e-4f);

  w.SetPosition(crate, {0, 2, 0});
  PhysicsRayHit hit = w.RayCast(top, bottom);
  ASSERT_TRUE(hit.hit);
  EXPECT_EQ(hit.body, crate);
  EXPECT_NEAR(hit.impact.y, 3, 1e-4f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
  EXPECT_FALSE(w.RayBlocked({0, 5, -5}, {0, 5, 5}));  // where it stood before

  w.SetRotation(crate, QuatFromAxisAngle({0, 0, 1}, kPi / 2));  // now lying along -x
  hit = w.RayCast({-5, 2.25f, 0}, {5, 2.25f, 0});
  ASSERT_TRUE(hit.hit);
  EXPECT_NEAR(hit.impact.x, -1, 1e-4f);
  EXPECT_NEAR(hit.normal.x, -1, 1e-4f);

  w.SetCollidable(crate, false);
  EXPECT_FALSE(w.RayBlocked(top, bottom));
  EXPECT_FALSE(w.RayCast(top, bottom).hit);
  w.SetCollidable(crate, true);
  EXPECT_TRUE(w.RayBlocked(top, bottom));

  // Given a mass it falls, and rays follow it as a moving body; made still again, as a still one.
  w.SetRotation(crate, Quat::Identity());
  w.SetMass(crate, 2);
  w.Simulate(0.5f);
  const float fallen = w.Position(crate).y;
  ASSERT_LT(fallen, 1.5f);
  EXPECT_NEAR(w.RayCast(top, bottom).impact.y, fallen + 1, 1e-3f);
  w.SetMovable(crate, false);
  w.SetPosition(crate, {0, 7, 0});
  EXPECT_NEAR(w.RayCast(top, bottom).impact.y, 8, 1e-4f);

  // A mesh of many triangles moved at every turn: each ray meets it where it now stands.
  MeshGeometry big;
  big.groupNames = {"big"};
  for (int i = 0; i < 20; ++i)
    for (int j = 0; j < 20; ++j) {
      const auto x = static_cast<float>(i), z = static_cast<float>(j);
      big.AddQuad({x, 0, z}, {x, 0, z + 1}, {x + 1, 0, z + 1}, {x + 1, 0, z}, 0);
    }
  const int floor = w.CreateStaticMeshBody(big, Translation({-10, 0, -10}));
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    w.SetPosition(floor, {0, -3.0f - static_cast<float>(k), 0});
    hit = w.RayCast({3, -1, 3}, {3, -20, 3});
    ASSERT_TRUE(hit.hit);
    EXPECT_EQ(hit.body, floor);
    EXPECT_NEAR(hit.impact.y, -3.0f - static_cast<float>(k), 1e-4f);
  }
}

// Rays through the corners and edges that the ground's triangles share, straight down and
// slanted: none slips through between two triangles, in the level's form and once it moves often.
TEST(PhysicsRays, NoRaySlipsBetweenTrianglesOfTheGround) {
  MeshGeometry ground;
  ground.groupNames = {"ground"};
  constexpr int kCells = 24;
  for (int i = 0; i < kCells; ++i)
    for (int j = 0; j < kCells; ++j) {
      const float x = static_cast<float>(i) * 0.7f, z = static_cast<float>(j) * 0.7f;
      ground.AddQuad({x, 0, z}, {x, 0, z + 0.7f}, {x + 0.7f, 0, z + 0.7f}, {x + 0.7f, 0, z}, 0);
    }
  PhysicsWorld w;
  const int body = w.CreateStaticMeshBody(ground, Mat4::Identity());
  int missed = 0;
  auto sweep = [&](float height) {
    int rays = 0;
    for (int i = 1; i < kCells; ++i)
      for (int j = 1; j < kCells; ++j)
        for (const Vec3& offset :
             {Vec3{0, 0, 0}, Vec3{0.35f, 0, 0}, Vec3{0, 0, 0.35f}, Vec3{0.35f, 0, 0.35f}}) {
          const Vec3 at =
              Vec3{static_cast<float>(i) * 0.7f, height, static_cast<float>(j) * 0.7f} + offset;
          for (const Vec3& from : {at + Vec3{0, 3, 0}, at + Vec3{1.3f, 2, -0.9f}}) {
            const Vec3 to = at + (at - from);
            ++rays;
            const PhysicsRayHit hit = w.RayCast(from, to);
            missed += !hit.hit || !w.RayBlocked(from, to);
            if (!hit.hit) continue;
            EXPECT_EQ(hit.body, body);
            EXPECT_NEAR(hit.impact.y, height, 1e-4f);
          }
        }
    return rays;
  };
  EXPECT_GT(sweep(0), 4000);
  // Moved twice: the mesh is placed by an instance from then on.
  w.SetPosition(body, {0, 1, 0});
  sweep(1);
  w.SetPosition(body, {0, -2, 0});
  sweep(-2);
  EXPECT_EQ(missed, 0);
}

// A level loaded as the game loads one (static meshes and props made, then put in place), with its
// rays prepared behind the loading screen: every ray answers exactly as in the same level whose
// first ray built the scene, and what moves after the preparing is still met where it now stands.
TEST(PhysicsRays, PreparedLevelAnswersAsTheFirstRayWouldHave) {
  const MeshGeometry terrain = Terrain();
  struct Level {
    PhysicsWorld w;
    int ground = 0, crate = 0;
    Level(const MeshGeometry& terrain, bool prepare) {
      ground = w.CreateStaticMeshBody(terrain, Mat4::Identity());
      w.SetPosition(ground, {0, 0, 0});
      w.SetRotation(ground, Quat::Identity());
      for (int c = 0; c < 10; ++c) {
        crate = w.CreateBody(0);
        w.AddBox(crate, {-0.5f, 0, -0.5f}, {0.5f, 1.2f, 0.5f});
        const float x = 2.0f + 2.5f * static_cast<float>(c);
        w.SetPosition(crate, {x, Height(x, 15), 15});
      }
      if (prepare) w.PrepareRays();
    }
  };
  Level prepared(terrain, true), lazy(terrain, false);
  // The preparing is idempotent: a second call with nothing changed changes nothing.
  prepared.w.PrepareRays();
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> pos(1, 29), up(-1, 3);
  int hits = 0;
  for (int r = 0; r < 2000; ++r) {
    const Vec3 from{pos(rng), up(rng), pos(rng)}, to{pos(rng), up(rng), pos(rng)};
    const PhysicsRayHit a = prepared.w.RayCast(from, to), b = lazy.w.RayCast(from, to);
    SCOPED_TRACE(r);
    ASSERT_EQ(a.hit, b.hit);
    EXPECT_EQ(prepared.w.RayBlocked(from, to), lazy.w.RayBlocked(from, to));
    if (!a.hit) continue;
    ++hits;
    EXPECT_EQ(a.body, b.body);
    EXPECT_EQ(a.distance, b.distance);
    EXPECT_EQ(a.normal.x, b.normal.x);
    EXPECT_EQ(a.normal.y, b.normal.y);
    EXPECT_EQ(a.normal.z, b.normal.z);
  }
  EXPECT_GT(hits, 500);

  // Moved after the preparing, the last crate is met where it stands now and not where it stood.
  prepared.w.SetPosition(prepared.crate, {15, 10, 15});
  const PhysicsRayHit hit = prepared.w.RayCast({15, 20, 15}, {15, -5, 15});
  ASSERT_TRUE(hit.hit);
  EXPECT_EQ(hit.body, prepared.crate);
  EXPECT_NEAR(hit.impact.y, 11.2f, 1e-4f);
  EXPECT_FALSE(prepared.w.RayBlocked({24, Height(24.5f, 15) + 1.1f, 14},
                                     {25, Height(24.5f, 15) + 1.1f, 16}));
}

// The triangles the rays meet, for a bare scene beside the world's: a box where its body stands,
// a mesh's triangles, nothing of a body switched off, and a curved shape counted, not given.
TEST(PhysicsRays, RayTrianglesAreTheBodiesWhereTheyStand) {
  PhysicsWorld w;
  const int crate = w.CreateBody(0);
  w.AddBox(crate, {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f});
  w.SetPosition(crate, {10, 0, 0});
  const int floor = w.CreateStaticMeshBody(Floor(), Mat4::Identity());
  const int hidden = w.CreateBody(0);
  w.AddBox(hidden, {0, 0, 0}, {1, 1, 1});
  w.SetCollidable(hidden, false);
  const int ball = w.CreateBody(1);
  w.AddSphere(ball, 0.5f, Mat4::Identity());
  ASSERT_TRUE(w.IsBody(floor));

  int curved = -1;
  const std::vector<Vec3> corners = w.RayTriangles(&curved);
  EXPECT_EQ(curved, 1);
  ASSERT_EQ(corners.size(), 3u * (12 + 2));
  // The crate's corners lie on its box at x 9.5 to 10.5; the floor's at y 0 within +-20.
  for (std::size_t i = 0; i < 36; ++i) {
    EXPECT_TRUE(corners[i].x == 9.5f || corners[i].x == 10.5f) << i;
    EXPECT_TRUE(corners[i].y == 0 || corners[i].y == 1) << i;
  }
  for (std::size_t i = 36; i < corners.size(); ++i) {
    EXPECT_EQ(corners[i].y, 0) << i;
    EXPECT_EQ(std::abs(corners[i].x), 20) << i;
  }
}

// A still body of boxes and meshes in turn, moved and moved again: each piece is met where it now
// stands, its triangles whole (the meshes' corners are read again at each placing, in between the
// boxes').
TEST(PhysicsRays, StillBodyOfBoxesAndMeshesFollowsItsMoves) {
  PhysicsWorld w;
  const int body = w.CreateBody(0);
  MeshGeometry plate;
  plate.groupNames = {"plate"};
  plate.AddQuad({-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}, 0);
  w.AddBox(body, {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f});                          // at x 0
  w.AddTriangleMesh(body, plate, Translation({4, 2, 0}));                      // at x 4, height 2
  w.AddBox(body, {-0.5f, 0, -0.5f}, {0.5f, 3, 0.5f}, Translation({8, 0, 0}));  // at x 8
  w.AddTriangleMesh(body, plate, Translation({12, 5, 0}));                     // at x 12, height 5
  const struct { float x, top; } pieces[] = {{0, 1}, {4, 2}, {8, 3}, {12, 5}};
  for (const Vec3& at : {Vec3{0, 0, 0}, Vec3{3, -1, 2}, Vec3{-7, 4, 1}}) {
    SCOPED_TRACE(at.x);
    w.SetPosition(body, at);
    for (const auto& p : pieces)
      for (const float dx : {-0.4f, 0.0f, 0.3f}) {
        const Vec3 top{at.x + p.x + dx, at.y + 20, at.z + 0.2f};
        const PhysicsRayHit hit = w.RayCast(top, top - Vec3{0, 40, 0});
        ASSERT_TRUE(hit.hit) << p.x << " " << dx;
        EXPECT_EQ(hit.body, body);
        EXPECT_NEAR(hit.impact.y, at.y + p.top, 1e-4f) << p.x << " " << dx;
      }
  }
}

// Bodies moved, switched off and on, and stepped between two rays: after each change every ray
// answers as a world built afresh with each body where it now stands does. The ground (enough
// triangles to be held apart from the small bodies) is itself moved and switched, crates are moved
// and switched, and a box of mass falls step by step. Then a crate goes, one made once the level
// was prepared is moved and switched off, and the level is taken down and another one loaded,
// hills of many triangles then placed in it in play.
TEST(PhysicsRays, ChangesBetweenRaysAnswerAsAWorldBuiltAfresh) {
  const MeshGeometry terrain = Terrain();
  constexpr int kCrates = 6;
  struct Placing {
    Vec3 at;
    Quat turn = Quat::Identity();
    bool on = true;
  };
  // Bodies in the order they are made: the ground, the crates, the falling box.
  auto build = [&](PhysicsWorld& w, const std::vector<Placing>& bodies) {
    const int ground = w.CreateStaticMeshBody(terrain, Mat4::Identity());
    std::vector<int> ids{ground};
    for (int c = 0; c < kCrates; ++c) {
      ids.push_back(w.CreateBody(0));
      w.AddBox(ids.back(), {-0.5f, 0, -0.5f}, {0.5f, 1.2f, 0.5f});
    }
    ids.push_back(w.CreateBody(1));
    w.AddBox(ids.back(), {-0.4f, -0.4f, -0.4f}, {0.4f, 0.4f, 0.4f});
    for (std::size_t i = 0; i < ids.size(); ++i) {
      w.SetPosition(ids[i], bodies[i].at);
      w.SetRotation(ids[i], bodies[i].turn);
      w.SetCollidable(ids[i], bodies[i].on);
    }
    return ids;
  };
  std::vector<Placing> now{{{0, 0, 0}}};
  for (int c = 0; c < kCrates; ++c) {
    const float x = 3.0f + 4.0f * static_cast<float>(c);
    now.push_back({{x, Height(x, 12), 12}});
  }
  now.push_back({{15, Height(15, 15) + 4, 15}});
  PhysicsWorld live;
  const std::vector<int> ids = build(live, now);
  live.PrepareRays();
  const std::size_t faller = ids.size() - 1;

  struct Change {
    const char* what;
    std::size_t body;  // index into the bodies; the falling box for a step
    enum { kMove, kOff, kOn, kStep } kind;
    Vec3 to;
  };
  const Change changes[] = {
      {"crate moved", 3, Change::kMove, {15, 3, 15}},
      {"crate switched off", 5, Change::kOff, {}},
      {"steps", faller, Change::kStep, {}},
      {"crate switched on", 5, Change::kOn, {}},
      {"ground switched off", 0, Change::kOff, {}},
      {"ground switched on", 0, Change::kOn, {}},
      {"ground moved", 0, Change::kMove, {0.5f, -0.5f, 0.25f}},
      {"ground switched off again", 0, Change::kOff, {}},
      {"ground switched on again", 0, Change::kOn, {}},
      {"crate moved again", 3, Change::kMove, {20, Height(20, 20), 20}},
      {"steps again", faller, Change::kStep, {}},
  };
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> pos(1, 29), up(-1, 4);
  int hits = 0;
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    const int id = ids[c.body];
    switch (c.kind) {
      case Change::kMove:
        live.SetPosition(id, c.to);
        break;
      case Change::kOff:
      case Change::kOn:
        live.SetCollidable(id, c.kind == Change::kOn);
        break;
      case Change::kStep:
        for (int s = 0; s < 10; ++s) live.Simulate(1.0f / 60);
        break;
    }
    now[c.body].on = c.kind == Change::kOff ? false : c.kind == Change::kOn || now[c.body].on;
    now[c.body].at = live.Position(id);
    now[c.body].turn = live.Rotation(id);
    PhysicsWorld fresh;
    build(fresh, now);
    for (int r = 0; r < 300; ++r) {
      const Vec3 from{pos(rng), up(rng), pos(rng)}, to{pos(rng), up(rng), pos(rng)};
      const PhysicsRayHit a = live.RayCast(from, to), b = fresh.RayCast(from, to);
      SCOPED_TRACE(r);
      ASSERT_EQ(a.hit, b.hit);
      EXPECT_EQ(live.RayBlocked(from, to), fresh.RayBlocked(from, to));
      if (!a.hit) continue;
      ++hits;
      EXPECT_EQ(a.body, b.body);
      EXPECT_NEAR(a.distance, b.distance, 1e-4f);
      EXPECT_NEAR(a.normal.x, b.normal.x, 1e-4f);
      EXPECT_NEAR(a.normal.y, b.normal.y, 1e-4f);
      EXPECT_NEAR(a.normal.z, b.normal.z, 1e-4f);
    }
  }
  EXPECT_GT(hits, 1000);

  // Straight down onto a crate's place: the crate where it stands, the ground where it stood.
  const auto downOnto = [&live](float x) { return live.RayCast({x, 20, 12}, {x, -20, 12}).body; };
  const float moved = 3.0f + 4.0f * 2, gone = 3.0f + 4.0f * 1;  // crates 3 and 2 stood here
  EXPECT_EQ(downOnto(moved), ids[0]);
  ASSERT_EQ(downOnto(gone), ids[2]);
  // A crate that goes, and one made after the level was prepared, moved and switched off.
  live.DestroyBody(ids[2]);
  EXPECT_EQ(downOnto(gone), ids[0]);
  const int added = live.CreateBody(0);
  live.AddBox(added, {-0.5f, 0, -0.5f}, {0.5f, 1.2f, 0.5f});
  live.SetPosition(added, {gone, Height(gone, 12), 12});
  EXPECT_EQ(downOnto(gone), added);
  live.SetPosition(added, {gone, Height(gone, 12) + 0.5f, 12});
  const PhysicsRayHit top = live.RayCast({gone, 20, 12}, {gone, -20, 12});
  EXPECT_EQ(top.body, added);
  EXPECT_NEAR(top.impact.y, Height(gone, 12) + 1.7f, 1e-4f);
  live.SetCollidable(added, false);
  EXPECT_EQ(downOnto(gone), ids[0]);

  // The level taken down body by body, as between two missions, and another one loaded.
  for (const int id : ids) live.DestroyBody(id);
  live.DestroyBody(added);
  EXPECT_FALSE(live.RayCast({15, 20, 15}, {15, -20, 15}).hit);
  const int floor = live.CreateStaticMeshBody(Floor(), Mat4::Identity());
  const int crate = live.CreateBody(0);
  live.AddBox(crate, {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f});
  live.SetPosition(crate, {3, 0, 3});
  live.PrepareRays();
  EXPECT_EQ(live.RayCast({3, 10, 3}, {3, -10, 3}).body, crate);
  live.SetPosition(crate, {6, 0, 6});
  EXPECT_EQ(live.RayCast({3, 10, 3}, {3, -10, 3}).body, floor);
  EXPECT_EQ(live.RayCast({6, 10, 6}, {6, -10, 6}).body, crate);
  // Hills of many triangles placed in play, raised over the floor, then switched off.
  const int hills = live.CreateStaticMeshBody(terrain, Translation({0, 5, 0}));
  const PhysicsRayHit onHills = live.RayCast({3, 20, 3}, {3, -10, 3});
  EXPECT_EQ(onHills.body, hills);
  EXPECT_NEAR(onHills.impact.y, 5 + Height(3, 3), 0.05f);
  live.SetCollidable(hills, false);
  EXPECT_EQ(live.RayCast({3, 20, 3}, {3, -10, 3}).body, floor);
}

// Detailed level pieces (still bodies of more triangles than a prop, fewer than the ground) moved,
// switched off and on, moved while off, destroyed and made in play after the level was prepared:
// after each change every ray answers as a world built afresh with each body where it now stands
// does. The ground then moves too (most of the level: the level's triangles are laid out again),
// and the pieces change once more. One wall carries a ball (a curved shape beside its triangles):
// switched off where it stands, its ball goes with it. Then, on fresh levels, bodies of more
// triangles than a quarter of the level (the ground, and hills over it) change first in every
// way a body can (moved, turned, switched off, destroyed), then again, with a wall between.
TEST(PhysicsRays, LargeBodiesChangedBetweenRaysAnswerAsAWorldBuiltAfresh) {
  const MeshGeometry terrain = Terrain();
  // A wall 6 wide and 3 high of 12 x 15 cells (360 triangles), bulging a little, in its own frame.
  MeshGeometry wall;
  wall.groupNames = {"wall"};
  const auto bulge = [](float x, float y) { return Vec3{x, y, 0.1f * std::sin(x * 3 + y * 2)}; };
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 15; ++j) {
      const float x0 = 0.5f * static_cast<float>(i), y0 = 0.2f * static_cast<float>(j);
      const float x1 = x0 + 0.5f, y1 = y0 + 0.2f;
      wall.AddQuad(bulge(x0, y0), bulge(x0, y1), bulge(x1, y1), bulge(x1, y0), 0);
    }
  ASSERT_GT(wall.triangles.size(), 256u);
  struct Placing {
    bool wall;  // else the ground
    Vec3 at;
    bool on = true;
    bool exists = true;
    bool ball = false;  // a ball of radius 1 in front of the wall
    float yaw = 0;      // turned about the vertical
  };
  std::vector<Placing> now{{false, {0, 0, 0}},
                           {true, {5, Height(5, 10), 10}},
                           {true, {15, Height(15, 18), 18}},
                           {true, {8, Height(8, 22), 22}},
                           {true, {20, Height(20, 6), 6}, true, true, true}};
  // The bodies that exist, made in order; ids[i] is body i's, -1 for one destroyed.
  auto build = [&](PhysicsWorld& w, const std::vector<Placing>& bodies) {
    std::vector<int> ids;
    for (const Placing& p : bodies) {
      if (!p.exists) {
        ids.push_back(-1);
        continue;
      }
      ids.push_back(w.CreateStaticMeshBody(p.wall ? wall : terrain, Mat4::Identity()));
      if (p.ball) w.AddSphere(ids.back(), 1, Translation({3, 1.5f, -1.5f}));
      w.SetPosition(ids.back(), p.at);
      if (p.yaw != 0) w.SetRotation(ids.back(), QuatFromAxisAngle({0, 1, 0}, p.yaw));
      w.SetCollidable(ids.back(), p.on);
    }
    return ids;
  };
  PhysicsWorld live;
  std::vector<int> ids = build(live, now);
  live.PrepareRays();

  struct Change {
    const char* what;
    std::size_t body;
    enum { kMove, kOff, kOn, kDestroy, kMake, kTurn } kind;
    Vec3 to;
  };
  const Change changes[] = {
      {"a wall moved", 1, Change::kMove, {6, 1, 12}},
      {"the wall with a ball switched off", 4, Change::kOff, {}},
      {"the wall with a ball switched on", 4, Change::kOn, {}},
      {"another wall switched off", 2, Change::kOff, {}},
      {"a third wall destroyed", 3, Change::kDestroy, {}},
      {"the second switched on", 2, Change::kOn, {}},
      {"the second switched off again", 2, Change::kOff, {}},
      {"the second moved while off", 2, Change::kMove, {16, 0.5f, 20}},
      {"the second switched on where it now stands", 2, Change::kOn, {}},
      {"the first moved again", 1, Change::kMove, {10, 0.5f, 14}},
      {"the wall with a ball moved", 4, Change::kMove, {19, 1, 8}},
      {"a wall made in play", 5, Change::kMake, {12, 0, 8}},
      {"the ground moved", 0, Change::kMove, {0.5f, -0.25f, 0.25f}},
      {"the second moved", 2, Change::kMove, {14, 1, 16}},
      {"the first switched off", 1, Change::kOff, {}},
  };
  std::mt19937 rng(23);
  std::uniform_real_distribution<float> pos(1, 29), up(-1, 4);
  int hits = 0, wallHits = 0;
  const auto play = [&](PhysicsWorld& live, std::vector<int>& ids, std::vector<Placing>& now,
                        const Change& c) {
    SCOPED_TRACE(c.what);
    switch (c.kind) {
      case Change::kMove:
        live.SetPosition(ids[c.body], c.to);
        now[c.body].at = c.to;
        break;
      case Change::kOff:
      case Change::kOn:
        live.SetCollidable(ids[c.body], c.kind == Change::kOn);
        now[c.body].on = c.kind == Change::kOn;
        break;
      case Change::kDestroy:
        live.DestroyBody(ids[c.body]);
        ids[c.body] = -1;
        now[c.body].exists = false;
        break;
      case Change::kMake:
        ids.push_back(live.CreateStaticMeshBody(wall, Mat4::Identity()));
        live.SetPosition(ids.back(), c.to);
        now.push_back({true, c.to});
        break;
      case Change::kTurn:
        live.SetRotation(ids[c.body], QuatFromAxisAngle({0, 1, 0}, c.to.y));
        now[c.body].yaw = c.to.y;
        break;
    }
    PhysicsWorld fresh;
    const std::vector<int> freshIds = build(fresh, now);
    const auto index = [](const std::vector<int>& in, int id) {
      return std::find(in.begin(), in.end(), id) - in.begin();
    };
    // Random rays, then a few through the ball's middle from around it.
    const Vec3 ball = now[4].at + Vec3{3, 1.5f, -1.5f};
    for (int r = 0; r < 306; ++r) {
      Vec3 from{pos(rng), up(rng), pos(rng)}, to{pos(rng), up(rng), pos(rng)};
      if (r >= 300) {
        const float a = static_cast<float>(r) * 1.1f;
        from = ball + Vec3{4 * std::cos(a), 0.5f, 4 * std::sin(a)};
        to = ball + (ball - from);
      }
      const PhysicsRayHit a = live.RayCast(from, to), b = fresh.RayCast(from, to);
      SCOPED_TRACE(r);
      ASSERT_EQ(a.hit, b.hit);
      EXPECT_EQ(live.RayBlocked(from, to), fresh.RayBlocked(from, to));
      if (!a.hit) continue;
      ++hits;
      EXPECT_EQ(index(ids, a.body), index(freshIds, b.body));
      wallHits += index(ids, a.body) != 0;
      EXPECT_NEAR(a.distance, b.distance, 1e-4f);
      EXPECT_NEAR(a.normal.x, b.normal.x, 1e-4f);
      EXPECT_NEAR(a.normal.y, b.normal.y, 1e-4f);
      EXPECT_NEAR(a.normal.z, b.normal.z, 1e-4f);
    }
  };
  for (const Change& c : changes) play(live, ids, now, c);
  EXPECT_GT(hits, 1000);
  EXPECT_GT(wallHits, 50) << "the rays meet the walls";

  // Past the load's budget of scenes of their own (a quarter of the level's triangles): the ground
  // and hills over it, each two fifths of the level, beside the four walls.
  const std::vector<Placing> level{{false, {0, 0, 0}},
                                   {true, {5, Height(5, 10), 10}},
                                   {true, {15, Height(15, 18), 18}},
                                   {true, {8, Height(8, 22), 22}},
                                   {true, {20, Height(20, 6), 6}, true, true, true},
                                   {false, {3, 2.5f, -2}, true, true, false, 0.3f}};
  struct FirstChange {
    const char* what;
    std::size_t body;
    Change first;
  };
  const FirstChange firsts[] = {
      {"the ground moved first", 0, {"moved", 0, Change::kMove, {0.5f, -0.25f, 0.25f}}},
      {"the ground turned first", 0, {"turned", 0, Change::kTurn, {0, 0.2f, 0}}},
      {"the ground switched off first", 0, {"switched off", 0, Change::kOff, {}}},
      {"the ground destroyed first", 0, {"destroyed", 0, Change::kDestroy, {}}},
      {"the hills moved first", 5, {"moved", 5, Change::kMove, {2, 2, -1}}},
      {"the hills switched off first", 5, {"switched off", 5, Change::kOff, {}}},
  };
  for (const FirstChange& f : firsts) {
    SCOPED_TRACE(f.what);
    std::vector<Placing> now2 = level;
    PhysicsWorld live2;
    std::vector<int> ids2 = build(live2, now2);
    live2.PrepareRays();
    // Met before it changes: its first change is what the rays see next.
    ASSERT_TRUE(live2.RayCast({10, 20, 10}, {10, -20, 10}).hit);
    const bool gone = f.first.kind == Change::kDestroy;
    const Change later[] = {
        f.first,
        {"a wall moved", 1, Change::kMove, {6, 1, 12}},
        {"the wall with a ball switched off", 4, Change::kOff, {}},
        {"the other moved", f.body == 0 ? 5U : 0U, Change::kMove, {0.25f, 0.5f, -0.5f}},
        gone ? Change{"the wall with a ball switched on", 4, Change::kOn, {}}
             : Change{"moved again", f.body, Change::kMove, {1, 0.5f, -1}},
        gone ? Change{"a wall made", 6, Change::kMake, {12, 0, 8}}
             : Change{"switched off again", f.body, Change::kOff, {}},
        gone ? Change{"the first wall switched off", 1, Change::kOff, {}}
             : Change{"switched on where it now stands", f.body, Change::kOn, {}},
    };
    for (const Change& c : later) play(live2, ids2, now2, c);
  }
}
