// Sight rays through a static level: the line-of-sight, cover and shot queries of the game.
// A 112 x 112 unit terrain with hills of +-2 units, in three densities (about 10,000, 100,000 and
// 1,000,000 triangles), and 200 crates standing on it, all static; rays of 5 to 30 units from eye
// height (1.0 to 1.8 above the ground) toward another eye point, so that most of them strike the
// ground, a crate or the target. Cast through the binding (CTVPhysics::AdvancedCollision) as the
// game casts them, and, on the same rays in the same program, through a bare Bullet collision
// world holding the same triangles and crates. "vs bare" is the binding's speed over the bare
// world's (above 1: faster). Goal: 1,000,000 rays a second on one core, 1.5 x the bare world.

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "bench/BenchSupport.h"
#include "foundation/tv3d65/core/CTVScene.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "foundation/tv3d65/geometry/CTVPhysics.h"

namespace {

constexpr float kExtent = 112;
constexpr int kCrates = 200;
constexpr int kRays = 4096;

float Height(float x, float z) {
  return 2.0f * std::sin(x * 0.35f) * std::cos(z * 0.27f);
}

struct Crate {
  float x, y, z;
};

// The bare baseline: one collision world, one triangle-mesh object, one box object per crate.
struct BareWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  btTriangleMesh mesh{true, false};
  std::unique_ptr<btBvhTriangleMeshShape> ground;
  btBoxShape box{btVector3(0.5f, 0.6f, 0.5f)};
  std::vector<std::unique_ptr<btCollisionObject>> objects;

  ~BareWorld() {
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }

  void Add(btCollisionShape* shape, const btVector3& at) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape);
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    world.addCollisionObject(o.get());
    objects.push_back(std::move(o));
  }

  bool Ray(const cTV_3DVECTOR& a, const cTV_3DVECTOR& b) const {
    btVector3 from(a.x, a.y, a.z), to(b.x, b.y, b.z);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    world.rayTest(from, to, cb);
    return cb.hasHit();
  }
};

struct Level {
  std::shared_ptr<CTVScene> scene = CTVScene::create();
  std::shared_ptr<CTVPhysics> physics = CTVPhysics::Create();
  BareWorld bare;
  std::vector<std::pair<cTV_3DVECTOR, cTV_3DVECTOR>> rays;
  int triangles = 0;

  explicit Level(int cells) {
    physics->Initialize();
    const float cell = kExtent / static_cast<float>(cells);
    auto ground = scene->CreateMeshBuilder("Ground");
    ground->AddFace(0);
    for (int i = 0; i < cells; ++i)
      for (int j = 0; j < cells; ++j) {
        float x0 = static_cast<float>(i) * cell, z0 = static_cast<float>(j) * cell;
        float x1 = x0 + cell, z1 = z0 + cell;
        auto v = [&](float x, float z) {
          ground->AddVertex(x, Height(x, z), z, 0, 1, 0, 0, 0, 0, 0);
        };
        v(x0, z0), v(x0, z1), v(x1, z1);
        v(x0, z0), v(x1, z1), v(x1, z0);
        auto p = [](float x, float z) { return btVector3(x, Height(x, z), z); };
        bare.mesh.addTriangle(p(x0, z0), p(x0, z1), p(x1, z1), false);
        bare.mesh.addTriangle(p(x0, z0), p(x1, z1), p(x1, z0), false);
      }
    triangles = ground->GetTriangleCount();
    physics->CreateStaticMeshBody(ground);
    bare.ground = std::make_unique<btBvhTriangleMeshShape>(&bare.mesh, true, true);
    bare.Add(bare.ground.get(), btVector3(0, 0, 0));

    std::mt19937 rng(42);
    std::uniform_real_distribution<float> pos(2, kExtent - 2);
    for (int c = 0; c < kCrates; ++c) {
      float x = pos(rng), z = pos(rng);
      int b = physics->CreateBody(0);
      physics->AddBox(b, MakeVector3(-0.5f, 0, -0.5f), MakeVector3(0.5f, 1.2f, 0.5f));
      physics->SetBodyPosition(b, x, Height(x, z), z);
      bare.Add(&bare.box, btVector3(x, Height(x, z) + 0.6f, z));
    }
    std::uniform_real_distribution<float> len(5, 30), ang(0, 2 * 3.14159265f), eye(1.0f, 1.8f);
    while (static_cast<int>(rays.size()) < kRays) {
      float x = pos(rng), z = pos(rng), a = ang(rng), l = len(rng);
      float x2 = x + l * std::cos(a), z2 = z + l * std::sin(a);
      if (x2 < 0 || z2 < 0 || x2 > kExtent || z2 > kExtent) continue;
      rays.push_back({MakeVector3(x, Height(x, z) + eye(rng), z),
                      MakeVector3(x2, Height(x2, z2) + eye(rng), z2)});
    }
  }

  int BindingPass() {
    cTV_COLLISIONRESULT result;
    int hits = 0;
    for (const auto& r : rays) {
      physics->AdvancedCollision(r.first, r.second, result);
      hits += result.bHasCollided;
    }
    return hits;
  }
  int BarePass() {
    int hits = 0;
    for (const auto& r : rays) hits += bare.Ray(r.first, r.second);
    return hits;
  }
};

Level& TheLevel(int cells) {
  static std::map<int, std::unique_ptr<Level>> levels;
  auto& l = levels[cells];
  if (!l) l = std::make_unique<Level>(cells);
  return *l;
}

using velmor::bench::BestSeconds;

// Cells per side: 71 -> 10,082 triangles, 224 -> 100,352, 708 -> 1,002,528.
void BM_SightRays(benchmark::State& state) {
  Level& level = TheLevel(static_cast<int>(state.range(0)));
  int hits = 0;
  for (auto _ : state) hits = level.BindingPass();
  state.SetItemsProcessed(state.iterations() * kRays);
  state.counters["rays/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kRays,
                                                benchmark::Counter::kIsRate);
  state.counters["hit share"] = static_cast<double>(hits) / kRays;
  state.counters["triangles"] = level.triangles;
  state.counters["vs bare"] = BestSeconds([&] { return level.BarePass(); }) /
                              BestSeconds([&] { return level.BindingPass(); });
}
BENCHMARK(BM_SightRays)->Arg(71)->Arg(224)->Arg(708)->Unit(benchmark::kMicrosecond);

void BM_SightRaysBareBullet(benchmark::State& state) {
  Level& level = TheLevel(static_cast<int>(state.range(0)));
  int hits = 0;
  for (auto _ : state) hits = level.BarePass();
  state.counters["rays/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kRays,
                                                benchmark::Counter::kIsRate);
  state.counters["hit share"] = static_cast<double>(hits) / kRays;
  state.counters["triangles"] = level.triangles;
}
BENCHMARK(BM_SightRaysBareBullet)->Arg(71)->Arg(224)->Arg(708)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
