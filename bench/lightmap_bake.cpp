// Lightmapping the demo level as the level compiler does: both areas' base meshes baked at 128 x
// 128 with 42 occlusion rays a texel, on 1, 2, 4 and 8 threads, with the frozen scene's rays found
// whichever way pays ("structure" 0: here mesh by mesh through each mesh's tree, the demo's two
// meshes being small) and through the shared structure (1). The rows' times are the bakes';
// "rays/s" counts every scene ray the bake casts and "vs 1 thread" is the one-thread row's time
// over this row's (the scaling). Beside it, in the same run and on the bake's own occlusion
// segments, the bare baseline: one Embree scene of the very triangles the bake's rays meet (every
// collidable mesh of the scene placed in the world), built from a plain array of corners,
// answering each segment with rtcOccluded1. On the one-thread rows, in this thread's processor
// time, best of five:
// - "bake ns/ray" and "Embree ns/ray": the whole bake (texel search, normals, hemisphere, blur,
//   gap fill and files included) per ray it casts, and the bare scene per segment;
// - "vs Embree": their ratio (goal: at most 1.5);
// - "fans vs Embree": the segment test as the bake casts it, each texel's rays together through
//   the frozen scene's CountHits, over the bare scene's; "rays vs Embree" the frozen scene's Hits
//   one segment at a time; "trees vs Embree" and "structure vs Embree" the two ways;
// - "differ": segments the ways answer differently and texels whose count differs from their
//   segments' (must be 0), "differ from Embree" segments the bare scene answers otherwise (edge
//   and corner ties).
// The hills rows (BM_HillSegments, below) measure the two ways on scenes where the structure pays.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchEmbree.h"
#include "bench/BenchEngine.h"
#include "bench/BenchMain.h"
#include "bench/BenchSupport.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/lightmap/VelmorGeosphere.h"
#include "engine/render/lightmap/VelmorLightmapTriangle.h"
#include "engine/render/lightmap/VelmorLightmapper.h"
#include "engine/render/lightmap/VelmorLowLevelLightmapper.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/level/VelmorArea.h"
#include "game/world/level/VelmorLevel.h"
#include "platform/gfx/geometry/MeshGeometry.h"
#include "platform/gfx/geometry/SceneMeshes.h"
#include "platform/gfx/geometry/SceneSegmentSnapshot.h"

namespace {

using LLL = VelmorLowLevelLightmapper;
namespace gfx = platform::gfx;

struct DemoBake {
  // A copy of the demo data to run from: the baker writes its two files where the process
  // stands, and the data folder's files are read from there.
  velmor::bench::BenchEngine engine{"lightmap",
                                    velmor::bench::EngineSetup().RunFromData().CopyData({""})};
  velmor::bench::BenchLevel level;
  std::vector<VelmorArea*> areas;
  std::vector<std::pair<gfx::Vec3, gfx::Vec3>> segments;  // the bake's occlusion rays
  // The same rays as the bake hands them over, a texel's together: each texel's start, and the
  // ends of its rays one texel after another.
  std::vector<gfx::Vec3> fanStarts, fanEnds;
  std::unique_ptr<velmor::bench::BareEmbreeScene> bare;
  double oneThreadSeconds[2] = {0, 0};  // per way of finding the triangles

  DemoBake() {
    TDebugger::Initialize(engine.Dir() + "VDebug.txt", engine.Dir() + "SeriousErrors.txt");
    level.Load("");
    for (const auto& [name, object] : level->ObjectList) {
      if (auto* area = dynamic_cast<VelmorArea*>(object.get())) {
        area->Instantiate(1);
        if (area->BaseMesh) {
          area->BaseMesh->EnableCollision(-1, 3);
          areas.push_back(area);
        }
      }
    }
    VelmorLightmapper::DisableDiffusePass();
    // The segments are gathered once, outside the timed bakes: gathering them is the benchmark's
    // own work, which would otherwise count as the bake's.
    Bake(1, true);
    bare = std::make_unique<velmor::bench::BareEmbreeScene>(WorldCorners(), RTC_SCENE_FLAG_NONE,
                                                            false);
  }

  // Both areas baked as the level does; the rays cast.
  std::uint64_t Bake(int threads, bool collect = false) {
    LLL::ThreadCount = threads;
    const std::uint64_t before = LLL::RaysCast.load();
    if (collect) segments.clear(), fanStarts.clear(), fanEnds.clear();
    for (VelmorArea* area : areas) {
      float x = 0, y = 0, z = 0;
      area->GetGlobalPosition(x, y, z);
      std::string texture, mesh;
      area->BaseMesh->GenerateLightmap(128, 128, 1, 0, 1, 1, texture, mesh, x, y, z);
      if (collect) CollectSegments({x, y, z});
    }
    return LLL::RaysCast.load() - before;
  }

  // The occlusion segments of the mesh just baked, texel by texel as the bake made them.
  void CollectSegments(const cTV_3DVECTOR& offset) {
    VelmorGeosphere sphere = *LLL::Geosphere;
    const auto& triangles = VelmorLightmapTriangle::All();
    for (int y = 0; y < LLL::Height; ++y) {
      for (int x = 0; x < LLL::Width; ++x) {
        const float u = (x + 0.5f) / LLL::Width, v = (y + 0.5f) / LLL::Height;
        const VelmorLightmapTriangle* t = nullptr;
        for (const auto& c : triangles) {
          if (LLL::PointInBox(u, v, c->MinU, c->MinV, c->MaxU, c->MaxV) == 1 &&
              LLL::PointInTri(u, v, c->TB1.X, c->TB1.Y, c->TB2.X, c->TB2.Y, c->TB3.X, c->TB3.Y))
            t = c.get();
        }
        if (!t) continue;
        const cTV_3DVECTOR p = t->OriginWS3.Plus(t->DeltaU.Multiply(static_cast<float>(x)))
                                   .Minus(t->DeltaV.Multiply(static_cast<float>(y)));
        cTV_3DVECTOR n;
        LLL::CalculatePixelNormal(n, p, t->P1, t->P2, t->P3, t->N1, t->N2, t->N3, t->SurfaceNormal);
        const cTV_3DVECTOR origin = p.Plus(n.Multiply(0.001f)).Plus(offset);
        sphere.RotateFromNormaltoNormal({0, 1, 0}, n);
        fanStarts.push_back(ToGfx(origin));
        for (const cTV_3DVECTOR& d : sphere.RotatedVectors) {
          segments.push_back({ToGfx(origin), ToGfx(origin.Plus(d.Multiply(0.2f)))});
          fanEnds.push_back(segments.back().second);
        }
      }
    }
  }

  // The corners of every collidable mesh's triangles placed in the world, as the bare scene
  // takes them.
  static std::vector<float> WorldCorners() {
    std::vector<float> corners;
    gfx::MeshTable().ForEach([&](int, gfx::MeshObject& m) {
      if (!m.enabled || m.geometry->TriangleCount() == 0) return;
      if (gfx::CollisionFilter(m.groups, m.geometry->GroupCount(), gfx::kTestAccurate).none) return;
      const gfx::Mat4 world = m.World();
      for (const gfx::MeshTriangle& t : m.geometry->triangles) {
        for (int k = 0; k < 3; ++k) {
          const gfx::Vec3 p = gfx::TransformCoord(m.geometry->vertices[t.v[k]].position, world);
          corners.insert(corners.end(), {p.x, p.y, p.z});
        }
      }
    });
    return corners;
  }

  int BarePass() const {
    int hits = 0;
    for (const auto& [from, to] : segments) hits += bare->Any(from, to);
    return hits;
  }
  // Every texel's rays through CountHits, as the bake casts them; the count for each texel.
  std::vector<int> FanPass(const gfx::SceneSegmentSnapshot& snapshot) const {
    std::vector<int> counts;
    counts.reserve(fanStarts.size());
    const std::size_t per = fanEnds.size() / std::max<std::size_t>(1, fanStarts.size());
    for (std::size_t i = 0; i < fanStarts.size(); ++i)
      counts.push_back(snapshot.CountHits(fanStarts[i], {fanEnds.data() + i * per, per}));
    return counts;
  }
  template <class Test>
  int SnapshotPass(Test&& test) const {
    int hits = 0;
    for (const auto& [from, to] : segments) hits += test(from, to);
    return hits;
  }
};

double WallSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The bake's rays over a bigger scene than the demo's, where one structure for every mesh pays:
// hills of +-2 units in `cells` x `cells` quads over 64 x 64 units (2 cells^2 triangles) and 60
// crates on them, with 4,096 texels' hemispheres of 42 rays, 0.2 units long, cast from points on
// the hills as the bake casts them. Per segment, in this thread's processor time, best of seven
// rounds: the frozen scene through its shared structure ("structure vs Embree", goal at most 1.5)
// and mesh by mesh ("trees vs Embree"), over the bare Embree scene of the same triangles; "differ"
// counts the segments the two ways answer differently (must be 0); "structure build ms" is the
// snapshot's taking with the structure, the meshes' own trees standing already. A bake pays both,
// so the whole is set beside the bare whole too: "whole ms" a snapshot taken with the structure and
// every segment cast through it, "bare whole ms" the bare Embree scene built from a plain array of
// the same corners and every segment cast through it, "whole vs bare" the one over the other (both
// wall clock, best of five rounds taken in turns).
void BM_HillSegments(benchmark::State& state) {
  const int cells = static_cast<int>(state.range(0));
  const int crates = static_cast<int>(state.range(1));
  constexpr float kSide = 64;
  auto height = [](float x, float z) { return 2.0f * std::sin(x * 0.35f) * std::cos(z * 0.27f); };
  std::vector<int> made;
  auto mesh = [&made](const char* name) -> gfx::MeshObject& {
    made.push_back(gfx::CreateMeshObject(name));
    return *gfx::MeshTable().Find(made.back());
  };
  gfx::MeshGeometry& hills = mesh("Hills").EditGeometry();
  const float step = kSide / static_cast<float>(cells);
  for (int i = 0; i < cells; ++i) {
    for (int j = 0; j < cells; ++j) {
      auto at = [&](int a, int b) {
        const float x = step * static_cast<float>(a), z = step * static_cast<float>(b);
        return gfx::Vec3{x, height(x, z), z};
      };
      hills.AddQuad(at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j), 0);
    }
  }
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> spot(1, kSide - 1), unit(0, 1);
  for (int k = 0; k < crates; ++k) {
    gfx::MeshObject& crate = mesh("Crate");
    crate.EditGeometry() = gfx::MakeBox(0.6f, 0.6f, 0.6f);
    const float x = spot(rng), z = spot(rng);
    crate.transform.SetPosition({x, height(x, z) + 0.2f, z});
  }
  std::vector<std::pair<gfx::Vec3, gfx::Vec3>> segments;
  VelmorGeosphere sphere = *VelmorGeosphere::Create(1);
  for (int texel = 0; texel < 4096; ++texel) {
    const float x = spot(rng), z = spot(rng), e = 0.01f;
    const gfx::Vec3 p{x, height(x, z), z};
    const gfx::Vec3 n = gfx::Normalize(gfx::Cross(gfx::Vec3{0, height(x, z + e) - p.y, e},
                                                  gfx::Vec3{e, height(x + e, z) - p.y, 0}));
    const gfx::Vec3 origin = p + n * 0.001f;
    sphere.RotateFromNormaltoNormal({0, 1, 0}, {n.x, n.y, n.z});
    for (const cTV_3DVECTOR& d : sphere.RotatedVectors)
      segments.push_back({origin, origin + gfx::Vec3{d.x, d.y, d.z} * 0.2f});
  }
  const gfx::SceneSegmentSnapshot structure(gfx::SegmentStructure::kAlways);
  const gfx::SceneSegmentSnapshot trees(gfx::SegmentStructure::kNever);
  const std::vector<float> corners = DemoBake::WorldCorners();
  const velmor::bench::BareEmbreeScene bare(corners, RTC_SCENE_FLAG_NONE, false);
  // What taking a snapshot with the structure costs once the meshes' trees stand (each bake takes
  // one): wall clock, the ray core building on threads of its own.
  const auto buildStart = std::chrono::steady_clock::now();
  { const gfx::SceneSegmentSnapshot again(gfx::SegmentStructure::kAlways); }
  const double buildSeconds = WallSince(buildStart);
  auto pass = [&segments](auto&& test) {
    int hits = 0;
    for (const auto& [a, b] : segments) hits += test(a, b);
    return hits;
  };
  for (auto _ : state)
    benchmark::DoNotOptimize(pass([&](auto& a, auto& b) { return structure.Hits(a, b); }));
  // The three ways take turns, so that a change in the machine's pace between them weighs on all
  // three alike; each keeps its best round.
  double fast = 1e30, slow = 1e30, base = 1e30;
  double whole = 1e30, bareWhole = 1e30;
  for (int round = 0; round < 5; ++round) {
    auto start = std::chrono::steady_clock::now();
    {
      const gfx::SceneSegmentSnapshot taken(gfx::SegmentStructure::kAlways);
      benchmark::DoNotOptimize(pass([&](auto& a, auto& b) { return taken.Hits(a, b); }));
    }
    whole = std::min(whole, WallSince(start));
    start = std::chrono::steady_clock::now();
    {
      const velmor::bench::BareEmbreeScene built(corners, RTC_SCENE_FLAG_NONE, false);
      benchmark::DoNotOptimize(pass([&](auto& a, auto& b) { return built.Any(a, b); }));
    }
    bareWhole = std::min(bareWhole, WallSince(start));
  }
  for (int round = 0; round < 7; ++round) {
    fast = std::min(
        fast, velmor::bench::BestSeconds(
                  [&] { return pass([&](auto& a, auto& b) { return structure.Hits(a, b); }); }, 1));
    slow = std::min(
        slow, velmor::bench::BestSeconds(
                  [&] { return pass([&](auto& a, auto& b) { return trees.Hits(a, b); }); }, 1));
    base = std::min(base,
                    velmor::bench::BestSeconds(
                        [&] { return pass([&](auto& a, auto& b) { return bare.Any(a, b); }); }, 1));
  }
  int differ = 0, hits = 0;
  for (const auto& [a, b] : segments) {
    const bool hit = structure.Hits(a, b);
    differ += hit != trees.Hits(a, b);
    hits += hit;
  }
  const auto n = static_cast<double>(segments.size());
  state.counters["triangles"] = 2.0 * cells * cells + crates * 12;
  state.counters["meshes"] = 1 + crates;
  state.counters["Embree ns/ray"] = base / n * 1e9;
  state.counters["structure vs Embree"] = fast / base;
  state.counters["trees vs Embree"] = slow / base;
  state.counters["differ"] = differ;
  state.counters["blocked"] = hits / n;
  state.counters["structure build ms"] = buildSeconds * 1e3;
  state.counters["whole ms"] = whole * 1e3;
  state.counters["bare whole ms"] = bareWhole * 1e3;
  state.counters["whole vs bare"] = whole / bareWhole;
  for (int id : made) gfx::MeshTable().Destroy(id);
}
BENCHMARK(BM_HillSegments)
    ->ArgsProduct({{16, 64, 256, 512}, {0, 60}})
    ->ArgNames({"cells", "crates"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

std::unique_ptr<DemoBake>& Bake() {
  static std::unique_ptr<DemoBake> bake;
  return bake;
}

DemoBake& TheBake() {
  if (!Bake()) Bake() = std::make_unique<DemoBake>();
  return *Bake();
}

void BM_DemoLevelBake(benchmark::State& state) {
  DemoBake& d = TheBake();
  const int threads = static_cast<int>(state.range(0));
  const int always = static_cast<int>(state.range(1));
  LLL::RayStructure = always ? gfx::SegmentStructure::kAlways : gfx::SegmentStructure::kWhenItPays;
  std::uint64_t rays = 0;
  double seconds = 0;
  int rounds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    rays += d.Bake(threads);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++rounds;
  }
  state.counters["threads"] = threads;
  state.counters["rays/s"] = static_cast<double>(rays) / seconds;
  if (threads == 1) d.oneThreadSeconds[always] = seconds / rounds;
  if (d.oneThreadSeconds[always] > 0)
    state.counters["vs 1 thread"] = d.oneThreadSeconds[always] / (seconds / rounds);
  if (threads != 1) return;
  // Processor time of every side, so that other work on the machine stretches none of them; the
  // sides take turns, so that a change in the machine's pace (another program on the processor's
  // other half, say) weighs on all of them alike, and each keeps its best of five rounds.
  std::uint64_t bakeRays = 0;
  const auto n = static_cast<double>(d.segments.size());
  const gfx::SceneSegmentSnapshot frozen;
  const gfx::SceneSegmentSnapshot structure(gfx::SegmentStructure::kAlways);
  double bake = 1e30, bare = 1e30, fast = 1e30, trees = 1e30, fans = 1e30, shared = 1e30;
  auto round = [](double& best, auto&& pass) {
    best = std::min(best, velmor::bench::BestSeconds(pass, 1));
  };
  for (int k = 0; k < 5; ++k) {
    round(bake, [&] { bakeRays = d.Bake(1); });
    round(bare, [&] { return d.BarePass(); });
    round(fast,
          [&] { return d.SnapshotPass([&](auto& a, auto& b) { return frozen.Hits(a, b); }); });
    round(trees, [&] {
      return d.SnapshotPass([&](auto& a, auto& b) { return frozen.HitsMeshByMesh(a, b); });
    });
    round(fans, [&] { return d.FanPass(frozen).size(); });
    round(shared,
          [&] { return d.SnapshotPass([&](auto& a, auto& b) { return structure.Hits(a, b); }); });
  }
  int differ = 0, differFromEmbree = 0;
  for (const auto& [a, b] : d.segments) {
    const bool hit = frozen.Hits(a, b);
    differ += hit != frozen.HitsMeshByMesh(a, b) || hit != structure.Hits(a, b);
    differFromEmbree += hit != d.bare->Any(a, b);
  }
  // A texel's count through CountHits against its rays one by one.
  const std::vector<int> counts = d.FanPass(frozen);
  const std::size_t per = d.segments.size() / std::max<std::size_t>(1, counts.size());
  for (std::size_t i = 0; i < counts.size(); ++i) {
    int one = 0;
    for (std::size_t k = i * per; k < (i + 1) * per; ++k)
      one += frozen.Hits(d.segments[k].first, d.segments[k].second) ? 1 : 0;
    differ += counts[i] != one;
  }
  const double bakePerRay = bake / static_cast<double>(bakeRays), barePerRay = bare / n;
  state.counters["bake ns/ray"] = bakePerRay * 1e9;
  state.counters["Embree ns/ray"] = barePerRay * 1e9;
  state.counters["vs Embree"] = bakePerRay / barePerRay;
  state.counters["rays vs Embree"] = fast / bare;
  state.counters["fans vs Embree"] = fans / bare;
  state.counters["trees vs Embree"] = trees / bare;
  state.counters["structure vs Embree"] = shared / bare;
  state.counters["differ"] = differ;
  state.counters["differ from Embree"] = differFromEmbree;
  state.counters["segments"] = n;
  state.counters["meshes"] = frozen.MeshCount();
  state.counters["triangles"] = static_cast<double>(DemoBake::WorldCorners().size() / 9);
}
BENCHMARK(BM_DemoLevelBake)
    ->ArgsProduct({{1, 2, 4, 8}, {0, 1}})
    ->ArgNames({"threads", "structure"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  const int status = velmor::bench::RunBenchmarks(argc, argv);
  Bake().reset();
  return status;
}
