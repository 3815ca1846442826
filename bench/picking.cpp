// An accurate mouse pick on the tactical tile overlay: one flat mesh of 131,072 triangles (a
// 256 x 256 grid of tiles, two triangles each) seen by a camera looking down on the level at an
// angle, picked at points all over an 800 x 600 view through the scene's MousePickTo, as the game
// picks every frame. Goal: under 0.1 ms a pick.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "foundation/tv3d65/core/CTVCollisionResult.h"
#include "foundation/tv3d65/core/CTVScene.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "platform/gfx/core/Engine.h"

namespace {

constexpr int kTiles = 256;

struct Overlay {
  std::shared_ptr<CTVScene> scene = CTVScene::create();
  std::shared_ptr<CTVCollisionResult> result = CTVCollisionResult::create();
  std::vector<std::pair<int, int>> points;
  int triangles = 0;

  Overlay() {
    int engine = platform::gfx::CreateEngine();
    platform::gfx::InitFullScreen(*platform::gfx::EngineTable().Find(engine), 800, 600, 32, 0);
    auto overlay = scene->CreateMeshBuilder("TileOverlay");
    overlay->AddFloorGrid(0, 0, 0, kTiles, kTiles, kTiles, kTiles, 0.01f, kTiles, kTiles);
    triangles = overlay->GetTriangleCount();
    scene->SetCamera(kTiles / 2.0f, 40, kTiles / 2.0f - 40, kTiles / 2.0f, 0, kTiles / 2.0f);
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> x(0, 799), y(0, 599);
    for (int i = 0; i < 4096; ++i) points.push_back({x(rng), y(rng)});
    scene->MousePickTo(result, 400, 300, 1, 3);  // builds the BVH once, as the first frame would
  }
};

Overlay& TheOverlay() {
  static Overlay overlay;
  return overlay;
}

void BM_AccurateMousePick(benchmark::State& state) {
  Overlay& o = TheOverlay();
  std::size_t i = 0;
  int hits = 0;
  for (auto _ : state) {
    const auto& p = o.points[i++ & 4095];
    o.scene->MousePickTo(o.result, p.first, p.second, 1, 3);
    hits += o.result->IsCollision();
  }
  state.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
  state.counters["triangles"] = o.triangles;
}
BENCHMARK(BM_AccurateMousePick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
