// Items on the ground: the physics bodies a mission's load makes for n items, built call by call
// as an item builds its body (a box of mass 1, placed, set to freeze, given the Metal material and
// continuous collision, put to rest), then the steps of half a second of play, the first of which
// takes them in, and all of them destroyed again. Items meet items as the shipped material library
// says (Metal against Metal collides) and meet the floor. The items lie on a floor either spread
// over a 12 x 12 grid of tiles or all on one spot. The bare baseline is Bullet alone on the same
// task under the same collision rules (every body meets every other): a dynamics world, one
// sleeping box body per item added once, the same steps, removed again.
//
// "us/item" is each one's time per item; near linear when it stays flat as n doubles. "vs bare" is
// the binding's time over the bare world's (above 1: slower); the goal for 2,000 items on one spot
// is 1.5 at most.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench/BenchMain.h"
#include "platform/gfx/geometry/MeshGeometry.h"
#include "platform/gfx/physics/PhysicsWorld.h"

namespace {

namespace gfx = platform::gfx;
using Clock = std::chrono::steady_clock;

constexpr float kHalf = 0.15f;  // an item's half size
constexpr float kStep = 1.0f / 60;
constexpr int kSteps = 30;  // half a second of play: the load, then the heap settles

gfx::Vec3 Place(int i, bool spread) {
  if (!spread) return {3.5f, kHalf, 3.5f};
  return {1.5f + static_cast<float>(i % 12), kHalf, 1.5f + static_cast<float>((i / 12) % 12)};
}

double GameItems(int n, bool spread) {
  const auto start = Clock::now();
  gfx::PhysicsWorld world;
  world.SetGravity({0, -9.81f, 0});
  const int metal = world.CreateMaterialGroup("Metal");
  // The shipped library's Metal/Metal row: the items of a heap meet one another.
  world.Interaction(metal, metal).collide = true;
  gfx::MeshGeometry floor;
  floor.groupNames = {"floor"};
  floor.AddQuad({-20, 0, -20}, {-20, 0, 20}, {20, 0, 20}, {20, 0, -20}, 0);
  world.CreateStaticMeshBody(floor, gfx::Mat4::Identity());
  std::vector<int> bodies;
  for (int i = 0; i < n; ++i) {
    const int b = world.CreateBody(1);
    world.SetTag(b, "Item");
    world.SetAutoFreeze(b, true, 0.1f, 0.5f, 2);
    world.AddBox(b, {-kHalf, -kHalf, -kHalf}, {kHalf, kHalf, kHalf});
    world.SetPosition(b, Place(i, spread));
    world.Freeze(b);
    world.SetAutoFreeze(b, true, 0.001f, 0.5f, 2);
    world.SetContinuousCollision(b, true);
    world.SetMaterialGroup(b, metal);
    bodies.push_back(b);
  }
  for (int s = 0; s < kSteps; ++s) world.Simulate(kStep);
  for (const int b : bodies) world.DestroyBody(b);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double BareItems(int n, bool spread) {
  const auto start = Clock::now();
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  btBoxShape floorShape(btVector3(20, 0.05f, 20));
  btRigidBody floor(0, nullptr, &floorShape);
  floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.05f, 0)));
  world.addRigidBody(&floor);
  btBoxShape box(btVector3(kHalf, kHalf, kHalf));
  btVector3 inertia;
  box.calculateLocalInertia(1, inertia);
  std::vector<std::unique_ptr<btDefaultMotionState>> motions;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  for (int i = 0; i < n; ++i) {
    const gfx::Vec3 p = Place(i, spread);
    motions.push_back(std::make_unique<btDefaultMotionState>(
        btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z))));
    bodies.push_back(std::make_unique<btRigidBody>(1, motions.back().get(), &box, inertia));
    bodies.back()->setActivationState(ISLAND_SLEEPING);
    world.addRigidBody(bodies.back().get());
  }
  for (int s = 0; s < kSteps; ++s) world.stepSimulation(kStep, 1, kStep);
  for (auto& b : bodies) world.removeRigidBody(b.get());
  world.removeRigidBody(&floor);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_ItemsOnTheGround(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool spread = state.range(1) == 1;
  double game = 0, bare = 0;
  for (auto _ : state) {
    const double seconds = GameItems(n, spread);
    game += seconds;
    bare += BareItems(n, spread);
    state.SetIterationTime(seconds);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["us/item"] = game / runs / n * 1e6;
  state.counters["bare us/item"] = bare / runs / n * 1e6;
  state.counters["vs bare"] = bare > 0 ? game / bare : 0;
}
BENCHMARK(BM_ItemsOnTheGround)
    ->ArgNames({"items", "spread"})
    ->ArgsProduct({{1000, 2000, 4000}, {1, 0}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

VELMOR_BENCHMARK_MAIN();
