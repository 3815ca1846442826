// Capture and interpolation of 10,000 dynamic 3D entities: one logic step bracketed by the two
// capture walks plus one frame's tween walk, and the tween walk alone (frames outnumber steps).
// Goal: a whole step-and-frame under 1 ms on one core.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/tv3d65/core/CTVEngine.h"
#include "foundation/tv3d65/core/CTVMathLibrary.h"
#include "foundation/tv3d65/core/CTVScene.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"

namespace {

constexpr int kEntities = 10000;

struct World {
  World() {
    engine.TVEngine = CTVEngine::Create();
    engine.TVEngine->Init3DFullScreen(800, 600, 32, 1, 0, 0, 0, 0);
    engine.TVScene = CTVScene::create();
    engine.TVMathLibrary = CTVMathLibrary::create();
    meshes.reserve(kEntities);
    for (int i = 0; i < kEntities; ++i) {
      meshes.push_back(engine.CreateMesh("Bench"));
      meshes.back()->SetPosition(static_cast<float>(i), 0, 0);
    }
    Velmor3DEntity::CaptureAllDynamic_Begin();
    Velmor3DEntity::CaptureAllDynamic_End();
  }
  VelmorGraphicsEngine engine;
  std::vector<std::shared_ptr<Velmor3DMesh>> meshes;
};

World& TheWorld() {
  static World* world = new World;
  return *world;
}

void BM_StepCaptureAndFrameTween(benchmark::State& state) {
  World& w = TheWorld();
  float t = 0;
  for (auto _ : state) {
    Velmor3DEntity::CaptureAllDynamic_Begin();
    // The step moves a tenth of the entities, as a busy turn might.
    t += 0.01f;
    for (int i = 0; i < kEntities; i += 10)
      w.meshes[static_cast<std::size_t>(i)]->SetPosition(t, 0, t);
    Velmor3DEntity::CaptureAllDynamic_End();
    benchmark::DoNotOptimize(Velmor3DEntity::TweenAll(0.5f));
  }
  state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_StepCaptureAndFrameTween)->Unit(benchmark::kMicrosecond);

// The worst case: every entity moves and turns in every step.
void BM_StepAllTurningAndFrameTween(benchmark::State& state) {
  World& w = TheWorld();
  float t = 0;
  for (auto _ : state) {
    Velmor3DEntity::CaptureAllDynamic_Begin();
    t += 0.01f;
    const cTV_3DQUATERNION q{0, std::sin(t), 0, std::cos(t)};
    for (auto& m : w.meshes) {
      m->SetPosition(t, 0, t);
      m->SetQuaternion(q);
    }
    Velmor3DEntity::CaptureAllDynamic_End();
    benchmark::DoNotOptimize(Velmor3DEntity::TweenAll(0.5f));
  }
  state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_StepAllTurningAndFrameTween)->Unit(benchmark::kMicrosecond);

void BM_FrameTweenOnly(benchmark::State& state) {
  TheWorld();
  float f = 0;
  for (auto _ : state) {
    f = f > 0.9f ? 0.0f : f + 0.1f;
    benchmark::DoNotOptimize(Velmor3DEntity::TweenAll(f));
  }
  state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_FrameTweenOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
