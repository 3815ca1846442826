// One logic step (capture, world update, capture end) plus one frame of the graphics engine on the
// stand-in's null renderer, with an empty scene and with 1,000 and 10,000 box meshes in the draw
// lists. The bare baseline walks the same number of meshes in a plain array, composing each one's
// world matrix (the least a frame must do per mesh); "vs bare" is the frame's time over it. Goals:
// a frame of 10,000 meshes under 2 ms; an empty step and frame under 20 us.
//
// "allocs/frame" counts the heap allocations of one step and frame (every operator new of the
// program is counted): a frame should allocate nothing per mesh it draws.
//
// What is realistic about the inputs: the meshes are the engine's own boxes, placed on a 40-wide
// grid as a level's props stand, each drawn once per frame through the game's draw lists; the
// scene has no shaders, so the per-mesh work is the draw and its log entry.
//
// "Stand-in clear" measures the stand-in's own back-buffer fill on its own (a clear and a present
// of the device) so it can be told apart from the engine's work.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/BenchEngine.h"
#include "bench/BenchMain.h"
#include "bench/BenchSupport.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/tv3d65/core/CTVEngine.h"
#include "game/shell/app/VelmorGame.h"
#include "platform/gfx/math/GfxMath.h"

namespace {

std::atomic<std::uint64_t> g_allocations{0};

}  // namespace

// Counted so that the benchmark can tell how many allocations a frame makes. Not under
// AddressSanitizer, which keeps its own allocator and tells a pair of ours from a pair of its own
// (the count is then not taken; the figures of such a build mean nothing anyway).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kCountingAllocations = false;
#else
constexpr bool kCountingAllocations = true;
// The compiler sees a new-expression's memory reach free() once these are inlined into a caller;
// it is malloc's memory, as operator new below hands out.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t /*size*/) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop
#endif

namespace {

struct FrameEngine {
  VelmorGame game;
  velmor::bench::BenchEngine engine{"frame", velmor::bench::EngineSetup().Size(1024, 768)};
  std::vector<std::shared_ptr<Velmor3DMesh>> meshes;

  explicit FrameEngine(int meshCount) {
    VelmorGame::InGameMode = 1;
    engine->InitGUI();
    for (int i = 0; i < meshCount; ++i) {
      auto mesh = engine->CreateBox(1, 1, 1, 0);
      mesh->SetPosition(static_cast<float>(i % 40), 0, static_cast<float>(i / 40));
      meshes.push_back(mesh);
    }
  }

  void StepAndFrame() {
    engine->CaptureWorld_Begin();
    engine->UpdateWorld(1.0f / 60.0f, 1);
    engine->CaptureWorld_End();
    engine->RenderWorld(0.5f);
  }
};

using velmor::bench::BestSeconds;

void BareWalk(std::vector<platform::gfx::Mat4>& worlds) {
  for (std::size_t i = 0; i < worlds.size(); ++i)
    worlds[i] = platform::gfx::Compose({1, 1, 1}, platform::gfx::Quat::Identity(),
                                       {static_cast<float>(i % 40), 0, static_cast<float>(i / 40)});
  benchmark::DoNotOptimize(worlds.data());
}

void StepAndFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  FrameEngine bench(count);
  for (auto _ : state) bench.StepAndFrame();
  state.counters["meshes"] = static_cast<double>(count);
  const std::uint64_t before = g_allocations.load(std::memory_order_relaxed);
  constexpr int kCountedFrames = 10;
  for (int frame = 0; frame < kCountedFrames; ++frame) bench.StepAndFrame();
  if (kCountingAllocations) {
    state.counters["allocs/frame"] =
        static_cast<double>(g_allocations.load(std::memory_order_relaxed) - before) /
        kCountedFrames;
  }
  if (count > 0) {
    std::vector<platform::gfx::Mat4> worlds(static_cast<std::size_t>(count));
    state.counters["vs bare"] =
        BestSeconds([&] { bench.StepAndFrame(); }) / BestSeconds([&] { BareWalk(worlds); });
  }
}
BENCHMARK(StepAndFrame)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void StandInClear(benchmark::State& state) {
  FrameEngine bench(0);
  for (auto _ : state) {
    bench.engine->TVEngine->Clear(0);
    bench.engine->TVEngine->RenderToScreen();
  }
}
BENCHMARK(StandInClear)->Unit(benchmark::kMicrosecond);

}  // namespace

VELMOR_BENCHMARK_MAIN();
