// Physics rays through a static level: the line-of-sight, cover and shot queries of the game.
// A rolling 112 x 112 unit terrain of 100,352 triangles with 200 crates standing on it, all static;
// rays of 5 to 30 units between points half a unit to two units above the ground, cast through
// the binding (CTVPhysics::AdvancedCollision) as the game casts them. Goal: 1,000,000 rays a
// second on one core.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "foundation/tv3d65/core/CTVScene.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "foundation/tv3d65/geometry/CTVPhysics.h"

namespace {

constexpr int kCells = 224;
constexpr float kCell = 0.5f;

float Height(float x, float z) {
  return 0.4f * std::sin(x * 0.35f) * std::cos(z * 0.27f);
}

struct Level {
  std::shared_ptr<CTVScene> scene = CTVScene::create();
  std::shared_ptr<CTVPhysics> physics = CTVPhysics::Create();
  std::vector<std::pair<cTV_3DVECTOR, cTV_3DVECTOR>> rays;
  int triangles = 0;

  Level() {
    physics->Initialize();
    auto ground = scene->CreateMeshBuilder("Ground");
    ground->AddFace(0);
    for (int i = 0; i < kCells; ++i)
      for (int j = 0; j < kCells; ++j) {
        float x0 = i * kCell, z0 = j * kCell, x1 = x0 + kCell, z1 = z0 + kCell;
        auto v = [&](float x, float z) {
          ground->AddVertex(x, Height(x, z), z, 0, 1, 0, 0, 0, 0, 0);
        };
        v(x0, z0), v(x0, z1), v(x1, z1);
        v(x0, z0), v(x1, z1), v(x1, z0);
      }
    triangles = ground->GetTriangleCount();
    physics->CreateStaticMeshBody(ground);
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> pos(2, kCells * kCell - 2);
    for (int c = 0; c < 200; ++c) {
      int b = physics->CreateBody(0);
      physics->AddBox(b, MakeVector3(-0.5f, 0, -0.5f), MakeVector3(0.5f, 1.2f, 0.5f));
      float x = pos(rng), z = pos(rng);
      physics->SetBodyPosition(b, x, Height(x, z), z);
    }
    std::uniform_real_distribution<float> len(5, 30), ang(0, 2 * 3.14159265f), up(0.5f, 2.0f);
    for (int r = 0; r < 4096; ++r) {
      float x = pos(rng), z = pos(rng), a = ang(rng), l = len(rng);
      float x2 = x + l * std::cos(a), z2 = z + l * std::sin(a);
      rays.push_back({MakeVector3(x, Height(x, z) + up(rng), z),
                      MakeVector3(x2, Height(x2, z2) + up(rng), z2)});
    }
  }
};

Level& TheLevel() {
  static Level level;
  return level;
}

void BM_PhysicsRay(benchmark::State& state) {
  Level& level = TheLevel();
  cTV_COLLISIONRESULT result;
  std::size_t i = 0;
  int hits = 0;
  for (auto _ : state) {
    const auto& ray = level.rays[i++ & 4095];
    level.physics->AdvancedCollision(ray.first, ray.second, result);
    hits += result.bHasCollided;
    benchmark::DoNotOptimize(result);
  }
  state.counters["rays/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
  state.counters["triangles"] = level.triangles;
}
BENCHMARK(BM_PhysicsRay);

}  // namespace

BENCHMARK_MAIN();
