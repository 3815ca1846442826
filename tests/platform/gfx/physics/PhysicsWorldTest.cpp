// The rigid-body world of the 3D stand-in.

#include <gtest/gtest.h>

#include "platform/gfx/physics/PhysicsWorld.h"

using namespace platform::gfx;

namespace {

// A static floor of two triangles, 40 units square, its top at y = 0.
int Floor(PhysicsWorld& w) {
  MeshGeometry g;
  g.groupNames = {"floor"};
  g.AddQuad({-20, 0, -20}, {-20, 0, 20}, {20, 0, 20}, {20, 0, -20}, 0);
  return w.CreateStaticMeshBody(g, Mat4::Identity());
}

int Crate(PhysicsWorld& w, const Vec3& at) {
  int b = w.CreateBody(10);
  w.AddBox(b, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
  w.SetPosition(b, at);
  return b;
}

}  // namespace

TEST(PhysicsWorld, BodyFallsOntoStaticFloorAndFreezes) {
  PhysicsWorld w;
  w.SetGravity({0, -10, 0});
  int floor = Floor(w);
  int crate = Crate(w, {0, 3, 0});
  EXPECT_EQ(floor, 1);
  EXPECT_EQ(crate, 2);
  EXPECT_FALSE(w.IsFrozen(crate));
  w.Simulate(0.25f);
  EXPECT_LT(w.Position(crate).y, 3.0f);
  EXPECT_LT(w.LinearVelocity(crate, false).y, -1.0f);
  for (int i = 0; i < 300 && !w.IsFrozen(crate); ++i) w.Simulate(1.0f / 30);
  EXPECT_TRUE(w.IsFrozen(crate));
  EXPECT_NEAR(w.Position(crate).y, 0.5f, 0.05f);
  EXPECT_EQ(w.ActiveBodyCount(), 0);
  EXPECT_EQ(w.BodyCount(), 2);

  // An impulse wakes it; freezing by hand stops it at once.
  w.AddImpulse(crate, {0, 50, 0}, false);
  EXPECT_FALSE(w.IsFrozen(crate));
  w.Simulate(0.1f);
  EXPECT_GT(w.Position(crate).y, 0.6f);
  w.Freeze(crate);
  EXPECT_TRUE(w.IsFrozen(crate));
  float y = w.Position(crate).y;
  w.Simulate(0.5f);
  EXPECT_FLOAT_EQ(w.Position(crate).y, y);
}

TEST(PhysicsWorld, RayReportsBodyNumberTagImpactAndNormal) {
  PhysicsWorld w;
  Floor(w);
  int crate = Crate(w, {0, 0.5f, 5});
  w.SetTag(crate, "Crate01");
  PhysicsRayHit hit = w.RayCast({0, 0.5f, 0}, {0, 0.5f, 20});
  ASSERT_TRUE(hit.hit);
  EXPECT_EQ(hit.body, crate);
  EXPECT_EQ(w.Tag(hit.body), "Crate01");
  EXPECT_NEAR(hit.impact.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

  // Down onto the floor; a ray that ends short of everything misses.
  hit = w.RayCast({3, 10, 3}, {3, -10, 3});
  ASSERT_TRUE(hit.hit);
  EXPECT_EQ(hit.body, 1);
  EXPECT_NEAR(hit.impact.y, 0, 1e-4f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
  EXPECT_FALSE(w.RayCast({3, 10, 3}, {3, 5, 3}).hit);

  // A body taken out of collisions is not hit; a destroyed one neither, and its number stays used.
  w.SetCollidable(crate, false);
  EXPECT_FALSE(w.RayCast({0, 0.5f, 0}, {0, 0.5f, 20}).hit);
  w.SetCollidable(crate, true);
  EXPECT_TRUE(w.RayCast({0, 0.5f, 0}, {0, 0.5f, 20}).hit);
  EXPECT_TRUE(w.DestroyBody(crate));
  EXPECT_FALSE(w.RayCast({0, 0.5f, 0}, {0, 0.5f, 20}).hit);
  EXPECT_EQ(w.CreateBody(1), 3);
  EXPECT_EQ(w.Tag(crate), "");
}

// An item put away in a pocket keeps a body out of collisions: it must stay where it was put, not
// fall through the floor it no longer meets, and fall again once it is back in the world.
TEST(PhysicsWorld, BodyOutOfCollisionsIsHeldUntilBackInTheWorld) {
  PhysicsWorld w;
  Floor(w);
  int crate = Crate(w, {0, 3, 0});
  w.Simulate(0.1f);
  w.SetCollidable(crate, false);
  const Vec3 held = w.Position(crate);
  for (int i = 0; i < 60; ++i) w.Simulate(1.0f / 30);
  EXPECT_NEAR(w.Position(crate).y, held.y, 1e-4f);
  EXPECT_NEAR(w.LinearVelocity(crate, false).y, 0.0f, 1e-4f);
  // The world's gravity set meanwhile is not the held body's either.
  w.SetGravity({0, -20, 0});
  w.Simulate(0.5f);
  EXPECT_NEAR(w.Position(crate).y, held.y, 1e-4f);

  w.SetCollidable(crate, true);
  for (int i = 0; i < 300 && !w.IsFrozen(crate); ++i) w.Simulate(1.0f / 30);
  EXPECT_TRUE(w.IsFrozen(crate));
  EXPECT_NEAR(w.Position(crate).y, 0.5f, 0.05f);
}

TEST(PhysicsWorld, ShapesHaveTheirSize) {
  PhysicsWorld w;
  struct Case {
    const char* name;
    int body;
    float nearFace;  // where a ray along +z from z = -10 meets the body at the origin
  };
  int sphere = w.CreateBody(0);
  w.AddSphere(sphere, 2, Mat4::Identity());
  int cylinder = w.CreateBody(0);
  w.AddCylinder(cylinder, 1.5f, 4, Mat4::Identity());
  int capsule = w.CreateBody(0);
  w.AddCapsule(capsule, 1, 4, Mat4::Identity());
  int cone = w.CreateBody(0);
  w.AddCone(cone, 1, 2, Mat4::Identity());
  int ellipsoid = w.CreateBody(0);
  w.AddEllipsoid(ellipsoid, {1, 1, 3}, Mat4::Identity());
  int hull = w.CreateBody(0);
  w.AddConvexHull(hull, {{-1, -1, -2.5f}, {1, -1, -2.5f}, {0, 1, -2.5f}, {0, 0, 2}},
                  Mat4::Identity());
  int box = w.CreateBody(0);
  w.AddBox(box, {-1, -1, -1}, {1, 1, 1}, Translation({0, 0, 1}));
  std::vector<Case> cases{
      {"sphere", sphere, -2}, {"cylinder", cylinder, -1.5f}, {"capsule", capsule, -1},
      {"cone", cone, -0.5f},  {"ellipsoid", ellipsoid, -3},  {"hull", hull, -2.5f},
      {"box", box, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const Case& o : cases) w.SetCollidable(o.body, o.body == c.body);
    PhysicsRayHit hit = w.RayCast({0, 0, -10}, {0, 0, 10});
    ASSERT_TRUE(hit.hit);
    EXPECT_EQ(hit.body, c.body);
    EXPECT_NEAR(hit.impact.z, c.nearFace, 0.06f);
  }
}

TEST(PhysicsWorld, MaterialGroupsCountFromOneAndControlCollisions) {
  PhysicsWorld w;
  EXPECT_EQ(w.MaterialGroupByName("default"), 0);
  EXPECT_EQ(w.CreateMaterialGroup("Metal"), 1);
  EXPECT_EQ(w.CreateMaterialGroup("Wood"), 2);
  EXPECT_EQ(w.MaterialGroupByName("Wood"), 2);
  EXPECT_EQ(w.MaterialGroupByName("Glass"), -1);

  w.SetGravity({0, -10, 0});
  int floor = Floor(w);
  int crate = Crate(w, {0, 1, 0});
  w.SetMaterialGroup(floor, 1);
  w.SetMaterialGroup(crate, 2);
  EXPECT_EQ(w.MaterialGroup(crate), 2);
  w.Simulate(0.5f);  // resting on the floor: the pair already touches
  EXPECT_NEAR(w.Position(crate).y, 0.5f, 0.05f);
  w.Interaction(1, 2).collide = false;
  w.Simulate(1.0f);
  EXPECT_LT(w.Position(crate).y, -2.0f);  // fell through

  w.SetMaterialGroup(crate, -1);  // cleared: default group
  EXPECT_EQ(w.MaterialGroup(crate), 0);
}

// Crates dropped onto a crate of their own kin group fall through it to the floor; one of another
// group stays on top.
TEST(PhysicsWorld, BodiesOfOneKinGroupPassThroughEachOtherButNotTheRest) {
  PhysicsWorld w;
  w.SetGravity({0, -10, 0});
  Floor(w);
  const int below = Crate(w, {0, 0.5f, 0});
  const int kin = Crate(w, {0, 2, 0});
  const int stranger = Crate(w, {3, 2, 0});
  const int underStranger = Crate(w, {3, 0.5f, 0});
  for (const int crate : {below, kin, underStranger}) w.SetKinGroup(crate, 1);
  w.SetKinGroup(stranger, 2);
  for (int i = 0; i < 90; ++i) w.Simulate(1.0f / 30);
  EXPECT_NEAR(w.Position(kin).y, 0.5f, 0.1f);
  EXPECT_NEAR(w.Position(below).y, 0.5f, 0.1f);
  EXPECT_NEAR(w.Position(stranger).y, 1.5f, 0.1f);
}

TEST(PhysicsWorld, CollisionEventsForPairsThatAskForThem) {
  PhysicsWorld w;
  w.SetGravity({0, -10, 0});
  int metal = w.CreateMaterialGroup("Metal");
  int floor = Floor(w);
  int crate = Crate(w, {0, 1, 0});
  w.SetMaterialGroup(crate, metal);
  w.Simulate(1.0f);
  EXPECT_EQ(w.PollEvents(), 0);  // the pair asked for none

  w.Interaction(0, metal).events = true;
  w.SetPosition(crate, {0, 2, 0});
  w.SetLinearVelocity(crate, {0, 0, 0}, false);
  w.Simulate(1.5f);
  int n = w.PollEvents();
  ASSERT_GT(n, 0);
  const PhysicsCollisionEvent* e = w.Event(0);
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE((e->body1 == crate && e->body2 == floor) || (e->body1 == floor && e->body2 == crate));
  EXPECT_GT(e->normalSpeed, 1.0f);
  EXPECT_EQ(w.PollEvents(), 0);  // each event is reported once
  EXPECT_EQ(w.Event(0), nullptr);
}

TEST(PhysicsWorld, ExplosionPushesNearBodiesAwayAndSparesHeavyAndFar) {
  PhysicsWorld w;
  w.SetGravity({0, 0, 0});
  int nearBody = Crate(w, {2, 0, 0});
  int farBody = Crate(w, {20, 0, 0});
  int heavy = Crate(w, {-2, 0, 0});
  w.SetMass(heavy, 1000);
  EXPECT_EQ(w.Explosion({0, 0, 0}, 10, 100, 500), 1);
  EXPECT_GT(w.LinearVelocity(nearBody, false).x, 1.0f);
  EXPECT_FLOAT_EQ(w.LinearVelocity(farBody, false).x, 0);
  EXPECT_FLOAT_EQ(w.LinearVelocity(heavy, false).x, 0);
}

TEST(PhysicsWorld, UnknownBodiesAreRefusedQuietly) {
  PhysicsWorld w;
  EXPECT_FALSE(w.IsBody(0));
  EXPECT_FALSE(w.AddBox(7, {0, 0, 0}, {1, 1, 1}));
  EXPECT_FALSE(w.SetPosition(-1, {0, 0, 0}));
  EXPECT_EQ(w.Tag(99), "");
  EXPECT_FALSE(w.DestroyBody(1));
  EXPECT_FALSE(w.RayCast({0, 0, 0}, {0, 0, 0}).hit);
}

// A crate in a fluid whose surface is y = 0: the fluid holds up the part of it below the surface,
// so a crate half as dense as the fluid comes to rest half in it, one denser than the fluid sinks,
// and out of the fluid it falls as before.
TEST(PhysicsWorld, ABuoyantBodyFloatsAsDeepAsItsDensityAndTheFluidsSay) {
  PhysicsWorld w;
  w.SetGravity({0, -10, 0});
  const int light = Crate(w, {0, 2, 0});  // 10 kg in 1 cubic metre
  const int heavy = Crate(w, {5, 2, 0});
  w.SetMass(heavy, 40);
  const int dry = Crate(w, {-5, 2, 0});
  EXPECT_TRUE(w.SetBuoyancy(light, true, 20, 5, 2, {0, 1, 0}, 0));
  EXPECT_TRUE(
      w.SetBuoyancy(heavy, true, 20, 2, 2, {0, 2, 0}, 0));  // the normal's length is not its
  EXPECT_TRUE(w.SetBuoyancy(dry, true, 20, 2, 2, {0, 1, 0}, 0));
  EXPECT_TRUE(w.SetBuoyancy(dry, false, 0, 0, 0, {0, 1, 0}, 0));
  EXPECT_FALSE(w.SetBuoyancy(99, true, 20, 2, 2, {0, 1, 0}, 0));
  for (int i = 0; i < 300; ++i) w.Simulate(1.0f / 30);
  EXPECT_NEAR(w.Position(light).y, 0.0f, 0.05f) << "half of it in a fluid twice as dense";
  EXPECT_NEAR(w.LinearVelocity(light, false).y, 0.0f, 0.05f);
  EXPECT_LT(w.Position(heavy).y, -10.0f) << "denser than the fluid";
  EXPECT_LT(w.Position(dry).y, w.Position(heavy).y) << "the fluid slows the sinking one";
}

TEST(PhysicsWorld, CoriolisForcesAreABodysOwnSwitch) {
  PhysicsWorld w;
  const int crate = Crate(w, {0, 2, 0});
  EXPECT_TRUE(w.CoriolisForces(crate));
  EXPECT_TRUE(w.SetCoriolisForces(crate, false));
  EXPECT_FALSE(w.CoriolisForces(crate));
  EXPECT_TRUE(w.SetCoriolisForces(crate, true));
  EXPECT_TRUE(w.CoriolisForces(crate));
  EXPECT_FALSE(w.SetCoriolisForces(99, true));
}

// A world 20 units across: a crate that falls out of it stops there, one inside keeps moving,
// and one placed back inside moves again.
TEST(PhysicsWorld, ABodyThatLeavesTheWorldsBoundsStopsThere) {
  PhysicsWorld w;
  w.SetGravity({0, -10, 0});
  w.SetWorldSize({10, 10, 10}, {-10, -10, -10});  // corners in either order
  const int crate = Crate(w, {0, 0, 0});
  for (int i = 0; i < 120; ++i) w.Simulate(1.0f / 30);
  const float stopped = w.Position(crate).y;
  EXPECT_LT(stopped, -10.5f);
  EXPECT_GT(stopped, -12.0f) << "it stopped once wholly outside";
  EXPECT_NEAR(w.LinearVelocity(crate, false).y, 0.0f, 1e-4f);
  w.Simulate(0.5f);
  EXPECT_FLOAT_EQ(w.Position(crate).y, stopped);

  w.SetPosition(crate, {0, 5, 0});
  w.Simulate(0.5f);
  EXPECT_LT(w.Position(crate).y, 4.0f) << "back inside, it falls again";
}

// Level grounds of many triangles (each a flat grid 20 units square, stacked a unit apart):
// destroyed one after another while a crate falls from one onto the next and rays look down, then
// a second level's are destroyed all at once and the world goes straight after. Every ray answers
// the ground left on top, and nothing of the grounds gone is read again or left behind.
TEST(PhysicsWorld, GroundsOfManyTrianglesDestroyedThenTheWorldGoneLeaveNothingBehind) {
  constexpr int kGrounds = 4;
  constexpr int kCells = 96;  // 18,432 triangles a ground
  MeshGeometry grid;
  grid.groupNames = {"ground"};
  const auto at = [](int i) { return -10 + 20 * static_cast<float>(i) / kCells; };
  for (int i = 0; i < kCells; ++i)
    for (int j = 0; j < kCells; ++j)
      grid.AddQuad({at(i), 0, at(j)}, {at(i), 0, at(j + 1)}, {at(i + 1), 0, at(j + 1)},
                   {at(i + 1), 0, at(j)}, 0);
  const auto grounds = [&grid](PhysicsWorld& w) {
    std::vector<int> ids;
    for (int k = 0; k < kGrounds; ++k)
      ids.push_back(w.CreateStaticMeshBody(grid, Translation({0, static_cast<float>(k), 0})));
    return ids;
  };
  {
    PhysicsWorld w;
    w.SetGravity({0, -10, 0});
    const std::vector<int> ids = grounds(w);
    w.PrepareRays();
    const int crate = Crate(w, {0.3f, kGrounds + 1.0f, 0.2f});
    // Awake throughout: it falls onto the next ground as each goes.
    w.SetAutoFreeze(crate, false, 0.1f, 0.1f, 10);
    for (int k = kGrounds - 1; k >= 0; --k) {
      SCOPED_TRACE(k);
      const PhysicsRayHit down = w.RayCast({2.1f, 20, -3.7f}, {2.1f, -20, -3.7f});
      EXPECT_EQ(down.body, ids[static_cast<std::size_t>(k)]);
      EXPECT_NEAR(down.impact.y, static_cast<float>(k), 1e-4f);
      w.Simulate(1.0f);
      EXPECT_NEAR(w.Position(crate).y, static_cast<float>(k) + 0.5f, 0.05f) << "it rests on it";
      EXPECT_TRUE(w.DestroyBody(ids[static_cast<std::size_t>(k)]));
      EXPECT_FALSE(w.IsBody(ids[static_cast<std::size_t>(k)]));
    }
    EXPECT_FALSE(w.RayCast({2.1f, 20, -3.7f}, {2.1f, -20, -3.7f}).hit);
    EXPECT_EQ(w.BodyCount(), 1);
  }
  PhysicsWorld w;
  const std::vector<int> ids = grounds(w);
  w.PrepareRays();
  for (const int id : ids) EXPECT_TRUE(w.DestroyBody(id));
  EXPECT_EQ(w.BodyCount(), 0);
}
