// An accurate mouse pick on the tactical tile overlay: one flat mesh of 131,072 triangles (a
// 256 x 256 grid of tiles, two triangles each) seen by a camera looking down on the level at an
// angle, with 0, 1,000 or 10,000 props (small boxes) standing on it, picked at points all over an
// 800 x 600 view through the scene's MousePickTo, as the game picks every frame.
// The bare baseline is one triangle tree over everything the pick can meet, the overlay and every
// prop placed in the world, answering the same segments directly (what a pick cannot do with
// less); "vs bare" is the pick's time over the baseline's, "prop hits" the share of picks that
// end on a prop rather than the overlay. Goal: under 0.1 ms a pick with 10,000 props.
//
// What is realistic about the inputs: the overlay is a full level's tile grid, the props stand on
// it at random like a level's crates and barrels, and the pick points cover the whole view the
// way a player's mouse does, so most picks meet the overlay and some a prop.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "bench/BenchMain.h"
#include "bench/BenchSupport.h"
#include "foundation/tv3d65/core/CTVCollisionResult.h"
#include "foundation/tv3d65/core/CTVScene.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "platform/gfx/core/Engine.h"
#include "platform/gfx/geometry/Picking.h"
#include "platform/gfx/geometry/SceneMeshes.h"
#include "platform/gfx/geometry/TriangleBvh.h"

namespace {

constexpr int kTiles = 256;
constexpr int kPoints = 4096;
constexpr std::size_t kRatioPoints = 256;

struct Overlay {
  std::shared_ptr<CTVScene> scene = CTVScene::create();
  std::shared_ptr<CTVCollisionResult> result = CTVCollisionResult::create();
  std::shared_ptr<CTVMesh> overlay;
  std::vector<std::shared_ptr<CTVMesh>> props;
  std::vector<std::pair<int, int>> points;
  std::vector<std::pair<platform::gfx::Vec3, platform::gfx::Vec3>> segments;
  int triangles = 0;
  // The bare baseline's tree: the overlay's triangles and the props' in world space.
  platform::gfx::TriangleBvh everything;

  Overlay() {
    int engine = platform::gfx::CreateEngine();
    platform::gfx::InitFullScreen(*platform::gfx::EngineTable().Find(engine), 800, 600, 32, 0);
    overlay = scene->CreateMeshBuilder("TileOverlay");
    overlay->AddFloorGrid(0, 0, 0, kTiles, kTiles, kTiles, kTiles, 0.01f, kTiles, kTiles);
    triangles = overlay->GetTriangleCount();
    scene->SetCamera(kTiles / 2.0f, 40, kTiles / 2.0f - 40, kTiles / 2.0f, 0, kTiles / 2.0f);
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> x(0, 799), y(0, 599);
    for (int i = 0; i < kPoints; ++i) {
      points.push_back({x(rng), y(rng)});
      platform::gfx::Vec3 from, to;
      platform::gfx::MousePickSegment(points.back().first, points.back().second, 0, from, to);
      segments.push_back({from, to});
    }
    scene->MousePickTo(result, 400, 300, 1, 3);  // builds the BVH once, as the first frame would
  }

  // Props scattered over the whole overlay, in place before the benchmark starts.
  void SetProps(int count) {
    while (static_cast<int>(props.size()) > count) {
      scene->DestroyMesh(props.back());
      props.pop_back();
    }
    std::mt19937 rng(static_cast<unsigned>(props.size()) + 11);
    std::uniform_real_distribution<float> pos(1, kTiles - 1);
    while (static_cast<int>(props.size()) < count) {
      auto p = scene->CreateMeshBuilder("Prop");
      p->CreateBox(0.6f, 0.9f, 0.6f);
      p->SetPosition(pos(rng), 0.45f, pos(rng));
      props.push_back(p);
    }
    std::vector<platform::gfx::Vec3> a, b, c;
    auto add = [&](const platform::gfx::MeshObject& m) {
      const platform::gfx::Mat4 world = m.World();
      for (const platform::gfx::MeshTriangle& t : m.geometry->triangles) {
        a.push_back(platform::gfx::TransformCoord(m.geometry->vertices[t.v[0]].position, world));
        b.push_back(platform::gfx::TransformCoord(m.geometry->vertices[t.v[1]].position, world));
        c.push_back(platform::gfx::TransformCoord(m.geometry->vertices[t.v[2]].position, world));
      }
    };
    add(*platform::gfx::MeshTable().Find(overlay->GetMeshIndex()));
    for (const auto& p : props) add(*platform::gfx::MeshTable().Find(p->GetMeshIndex()));
    everything = platform::gfx::TriangleBvh();
    everything.Build(a, b, c, std::vector<int>(a.size(), 0));
  }

  // The ratio's passes take the first kRatioPoints points only: picks among 10,000 props used to
  // cost milliseconds each.
  int PickPass() {
    int hits = 0;
    for (std::size_t i = 0; i < kRatioPoints; ++i) {
      const auto& p = points[i];
      scene->MousePickTo(result, p.first, p.second, 1, 3);
      hits += result->IsCollision();
    }
    return hits;
  }

  int BarePass() const {
    int hits = 0;
    for (std::size_t i = 0; i < kRatioPoints; ++i) {
      const auto& s = segments[i];
      platform::gfx::RayHit hit;
      hits += everything.Intersect(s.first, s.second - s.first, 1.0f, hit);
    }
    return hits;
  }
};

Overlay& TheOverlay() {
  static Overlay overlay;
  return overlay;
}

using velmor::bench::BestSeconds;

void BM_AccurateMousePick(benchmark::State& state) {
  Overlay& o = TheOverlay();
  o.SetProps(static_cast<int>(state.range(0)));
  o.PickPass();  // whatever a first pick builds, the first frame would have built
  std::size_t i = 0;
  int hits = 0;
  for (auto _ : state) {
    const auto& p = o.points[i++ & (kPoints - 1)];
    o.scene->MousePickTo(o.result, p.first, p.second, 1, 3);
    hits += o.result->IsCollision();
  }
  state.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
  int propHits = 0;
  const int overlayIndex = o.overlay->GetMeshIndex();
  for (const auto& p : o.points) {
    o.scene->MousePickTo(o.result, p.first, p.second, 1, 3);
    const auto mesh = o.result->IsCollision() ? o.result->GetCollisionMesh() : nullptr;
    propHits += mesh && mesh->GetMeshIndex() != overlayIndex ? 1 : 0;
  }
  state.counters["prop hits"] = static_cast<double>(propHits) / kPoints;
  state.counters["triangles"] = o.triangles;
  state.counters["props"] = static_cast<double>(state.range(0));
  state.counters["vs bare"] =
      BestSeconds([&] { return o.PickPass(); }, 3) / BestSeconds([&] { return o.BarePass(); }, 3);
}
BENCHMARK(BM_AccurateMousePick)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_BareOverlayTree(benchmark::State& state) {
  Overlay& o = TheOverlay();
  std::size_t i = 0;
  int hits = 0;
  const platform::gfx::TriangleBvh& bvh =
      platform::gfx::MeshTable().Find(o.overlay->GetMeshIndex())->geometry->Bvh();
  for (auto _ : state) {
    const auto& s = o.segments[i++ & (kPoints - 1)];
    platform::gfx::RayHit hit;
    hits += bvh.Intersect(s.first, s.second - s.first, 1.0f, hit);
  }
  state.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BareOverlayTree)->Unit(benchmark::kMicrosecond);

}  // namespace

VELMOR_BENCHMARK_MAIN();
