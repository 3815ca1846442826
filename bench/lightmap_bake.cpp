// Lightmapping the demo level as the level compiler does: both areas' base meshes baked at 128 x
// 128 with 42 occlusion rays a texel, on 1, 2, 4 and 8 threads ("rays/s" counts every scene ray
// the bake casts; compare the thread counts' rates for the scaling). Beside it, in the same run
// and on the same segments, the bare ray core: one triangle tree over every collidable mesh of
// the scene, in world space, answering the bake's own occlusion segments one after another. "vs
// bare" is the one-thread bake's processor time per ray over the bare core's (goal: within 1.5,
// the bake's texel search, normals, blur, gap fill and files included).

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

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
#include "platform/gfx/geometry/SceneMeshes.h"
#include "platform/gfx/geometry/TriangleBvh.h"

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
  gfx::TriangleBvh everything;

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
    BuildBareTree();
  }

  // Both areas baked as the level does; the rays cast.
  std::uint64_t Bake(int threads, bool collect = false) {
    LLL::ThreadCount = threads;
    const std::uint64_t before = LLL::RaysCast.load();
    if (collect) segments.clear();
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
        for (const cTV_3DVECTOR& d : sphere.RotatedVectors) {
          segments.push_back({ToGfx(origin), ToGfx(origin.Plus(d.Multiply(0.2f)))});
        }
      }
    }
  }

  // Every collidable mesh of the scene in world space, in one tree.
  void BuildBareTree() {
    std::vector<gfx::Vec3> a, b, c;
    gfx::MeshTable().ForEach([&](int, gfx::MeshObject& m) {
      if (!m.enabled || m.geometry->TriangleCount() == 0) return;
      if (gfx::CollisionFilter(m.groups, m.geometry->GroupCount(), gfx::kTestAccurate).none) return;
      const gfx::Mat4 world = m.World();
      for (const gfx::MeshTriangle& t : m.geometry->triangles) {
        a.push_back(gfx::TransformCoord(m.geometry->vertices[t.v[0]].position, world));
        b.push_back(gfx::TransformCoord(m.geometry->vertices[t.v[1]].position, world));
        c.push_back(gfx::TransformCoord(m.geometry->vertices[t.v[2]].position, world));
      }
    });
    everything.Build(a, b, c, std::vector<int>(a.size(), 0));
  }

  int BarePass() const {
    int hits = 0;
    for (const auto& [from, to] : segments) hits += everything.Occluded(from, to - from, 1.0f);
    return hits;
  }
};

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
  std::uint64_t rays = 0;
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    rays += d.Bake(threads);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.counters["threads"] = threads;
  state.counters["rays/s"] = static_cast<double>(rays) / seconds;
  if (threads == 1) {
    // Processor time of both sides, so that other work on the machine stretches neither.
    std::uint64_t bakeRays = 0;
    const double bake = velmor::bench::BestSeconds([&] { bakeRays = d.Bake(1); }, 5);
    const double bare = velmor::bench::BestSeconds([&] { return d.BarePass(); }, 5);
    state.counters["bare rays/s"] = static_cast<double>(d.segments.size()) / bare;
    state.counters["vs bare"] =
        (bake / static_cast<double>(bakeRays)) / (bare / static_cast<double>(d.segments.size()));
  }
}
BENCHMARK(BM_DemoLevelBake)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  const int status = velmor::bench::RunBenchmarks(argc, argv);
  Bake().reset();
  return status;
}
