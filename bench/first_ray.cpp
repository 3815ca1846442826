// The first ray on a big level: a level of 1,002,528 ground triangles (708 x 708 cells over a
// 112 x 112 unit terrain with hills of +-2 units) and 200 crates, loaded as the engine loads a
// level's static geometry (a static mesh body from the mesh, put in place, a static box body per
// crate), then the ray scene prepared as the game does behind the loading screen
// (CTVPhysics::PrepareRays). Timed per load, in this thread's processor time: the load itself,
// the preparing, the first sight ray (RayBlocked) and the 100th. Beside it, in the same program on
// the same rays: the same load with nothing prepared (the first ray then pays the build, as every
// level did before), and the bare baseline, an Embree scene of the same triangles built from a
// plain array of corners at the world's settings (dynamic, robust, high quality), with its first
// and 100th ray. Counters are medians over the rounds (5 loads each). Goals: "first vs 100th" near
// 1 (the first ray costs what the 100th does), "prepare vs bare build" near 1 (loading grows by no
// more than the build).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "bench/BenchEmbree.h"
#include "bench/BenchMain.h"
#include "bench/BenchSupport.h"
#include "foundation/tv3d65/core/CTVScene.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "foundation/tv3d65/geometry/CTVPhysics.h"

namespace {

constexpr float kExtent = 112;
constexpr int kCells = 708;
constexpr int kCrates = 200;
constexpr int kRounds = 5;
constexpr int kRays = 100;

float Height(float x, float z) {
  return 2.0f * std::sin(x * 0.35f) * std::cos(z * 0.27f);
}

using velmor::bench::ThreadSeconds;

struct Crate {
  float x, z;
};

// The level's mesh and its plain corners, made once: a load reads them.
struct LevelData {
  std::shared_ptr<CTVScene> scene = CTVScene::create();
  std::shared_ptr<CTVMesh> ground;
  std::vector<float> corners;  // x y z per corner, three corners a triangle, crates after ground
  std::vector<Crate> crates;
  std::vector<std::pair<cTV_3DVECTOR, cTV_3DVECTOR>> rays;
  int triangles = 0;

  LevelData() {
    ground = scene->CreateMeshBuilder("Ground");
    ground->AddFace(0);
    const float cell = kExtent / static_cast<float>(kCells);
    auto corner = [&](float x, float z) {
      ground->AddVertex(x, Height(x, z), z, 0, 1, 0, 0, 0, 0, 0);
      corners.insert(corners.end(), {x, Height(x, z), z});
    };
    for (int i = 0; i < kCells; ++i)
      for (int j = 0; j < kCells; ++j) {
        const float x0 = static_cast<float>(i) * cell, z0 = static_cast<float>(j) * cell;
        const float x1 = x0 + cell, z1 = z0 + cell;
        corner(x0, z0), corner(x0, z1), corner(x1, z1);
        corner(x0, z0), corner(x1, z1), corner(x1, z0);
      }
    triangles = ground->GetTriangleCount();
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> pos(2, kExtent - 2);
    for (int c = 0; c < kCrates; ++c) {
      const float x = pos(rng), z = pos(rng), y = Height(x, z);
      crates.push_back({x, z});
      const float lo[3] = {x - 0.5f, y, z - 0.5f}, hi[3] = {x + 0.5f, y + 1.2f, z + 0.5f};
      static constexpr int kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                           {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
      for (const auto& f : kFaces)
        for (int k : {0, 1, 2, 0, 2, 3})
          corners.insert(corners.end(), {f[k] & 1 ? hi[0] : lo[0], f[k] & 2 ? hi[1] : lo[1],
                                         f[k] & 4 ? hi[2] : lo[2]});
    }
    std::uniform_real_distribution<float> len(5, 30), ang(0, 2 * 3.14159265f), eye(1.0f, 1.8f);
    while (static_cast<int>(rays.size()) < kRays) {
      const float x = pos(rng), z = pos(rng), a = ang(rng), l = len(rng);
      const float x2 = x + l * std::cos(a), z2 = z + l * std::sin(a);
      if (x2 < 0 || z2 < 0 || x2 > kExtent || z2 > kExtent) continue;
      rays.push_back({MakeVector3(x, Height(x, z) + eye(rng), z),
                      MakeVector3(x2, Height(x2, z2) + eye(rng), z2)});
    }
  }
};

LevelData& Data() {
  static LevelData data;
  return data;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Times {
  std::vector<double> load, prepare, first, hundredth;
  int hits = 0;
};

// The first ray alone, the next 98 untimed, the 100th alone; the answers counted.
template <class Ray>
void TimeRays(const LevelData& data, Ray&& ray, Times& t) {
  t.hits = 0;
  double t0 = ThreadSeconds();
  t.hits += ray(data.rays[0]);
  t.first.push_back(ThreadSeconds() - t0);
  for (int i = 1; i < kRays - 1; ++i) t.hits += ray(data.rays[static_cast<std::size_t>(i)]);
  t0 = ThreadSeconds();
  t.hits += ray(data.rays[kRays - 1]);
  t.hundredth.push_back(ThreadSeconds() - t0);
}

// One load through the engine; `prepare` as the game does once the level has loaded.
void EngineLoad(const LevelData& data, bool prepare, Times& t) {
  auto physics = CTVPhysics::Create();
  physics->Initialize();
  double t0 = ThreadSeconds();
  const int ground = physics->CreateStaticMeshBody(data.ground);
  // Entities and areas put their static body where the object stands, after making it.
  physics->SetBodyPosition(ground, 0, 0, 0);
  for (const Crate& c : data.crates) {
    const int b = physics->CreateBody(0);
    physics->AddBox(b, MakeVector3(-0.5f, 0, -0.5f), MakeVector3(0.5f, 1.2f, 0.5f));
    physics->SetBodyPosition(b, c.x, Height(c.x, c.z), c.z);
  }
  t.load.push_back(ThreadSeconds() - t0);
  t0 = ThreadSeconds();
  if (prepare) physics->PrepareRays();
  t.prepare.push_back(ThreadSeconds() - t0);
  TimeRays(
      data, [&](const auto& r) { return physics->RayBlocked(r.first, r.second); }, t);
}

// The bare baseline: the same triangles from a plain array into one Embree scene (its device
// made with it, a few milliseconds at most).
void BareLoad(const LevelData& data, Times& t) {
  const double t0 = ThreadSeconds();
  const velmor::bench::BareEmbreeScene scene(
      data.corners, static_cast<RTCSceneFlags>(RTC_SCENE_FLAG_DYNAMIC | RTC_SCENE_FLAG_ROBUST),
      true);
  t.load.push_back(0);
  t.prepare.push_back(ThreadSeconds() - t0);
  TimeRays(
      data, [&](const auto& r) { return scene.Any(r.first, r.second); }, t);
}

void BM_FirstRay(benchmark::State& state) {
  const LevelData& data = Data();
  Times prepared, lazy, bare;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      // In turns, so that a change in the machine's load falls on every side alike.
      EngineLoad(data, true, prepared);
      EngineLoad(data, false, lazy);
      BareLoad(data, bare);
    }
    state.SetIterationTime(Median(prepared.first));
  }
  if (prepared.hits != bare.hits || lazy.hits != bare.hits)
    state.SkipWithError("the engine and the bare scene disagree on the rays");
  auto ms = [](const std::vector<double>& v) { return Median(v) * 1e3; };
  auto us = [](const std::vector<double>& v) { return Median(v) * 1e6; };
  state.counters["triangles"] = data.triangles + 12 * kCrates;
  state.counters["load ms"] = ms(prepared.load);
  state.counters["prepare ms"] = ms(prepared.prepare);
  state.counters["first us"] = us(prepared.first);
  state.counters["100th us"] = us(prepared.hundredth);
  state.counters["first vs 100th"] = Median(prepared.first) / Median(prepared.hundredth);
  state.counters["lazy first ms"] = ms(lazy.first);
  state.counters["bare build ms"] = ms(bare.prepare);
  state.counters["bare first us"] = us(bare.first);
  state.counters["bare 100th us"] = us(bare.hundredth);
  state.counters["prepare vs bare build"] = Median(prepared.prepare) / Median(bare.prepare);
  state.counters["first vs bare first"] = Median(prepared.first) / Median(bare.first);
}
BENCHMARK(BM_FirstRay)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

VELMOR_BENCHMARK_MAIN();
