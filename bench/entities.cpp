// Capture and interpolation of dynamic 3D entities (1,000, 10,000 and 100,000 meshes): one logic
// step bracketed by the two capture walks plus one frame's tween walk, with a tenth of them moving
// and with all of them moving and turning; and the tween walk alone (frames outnumber steps).
// "ns/entity" is the cost per entity of the whole step and frame, the game's own moves of its
// entities included; "walks ns/entity" is the engine's part alone (the two capture walks and the
// tween walk, each timed on its own). The bare baseline does the same copies, lerps and slerps on
// plain contiguous arrays of the same size, and like the engine it tweens only the entities that
// moved or turned in the last step, passing over the still ones ("vs bare": the engine's whole
// time over the baseline's). "step us" is the median over 101 rounds of the whole step and frame
// (the game's moves included) in this thread's processor time, "bare step us" the baseline's
// median taken in turns with it, "step vs bare" the one over the other. Goal, as a ratio a loaded
// machine can check: "step vs bare" within 2.5 at 1,000, 10,000 and 100,000 entities all moving
// and turning (the time of its own, under 0.5 ms at 10,000, holds on a quiet machine only).
//
// "B/mesh" (BM_MemoryPerMesh) is the heap that 100,000 meshes made as the rows below make theirs
// hold per mesh, each with its tween record and transform; "bare B/entity" is the bare arrays' per
// entity; "mem vs bare" the one over the other.
//
// What is realistic about the inputs: the entities are the engine's own meshes, moved and turned
// through the same calls the game's walks and turns make, a small turn per step as a soldier's
// facing changes; the tenth-moving case is a level in play, where most props stand still.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/BenchEngine.h"
#include "bench/BenchMain.h"
#include "bench/BenchSupport.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "platform/gfx/math/GfxMath.h"

namespace {

namespace gfx = platform::gfx;

struct World {
  explicit World(int count) {
    meshes.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      meshes.push_back(engine->CreateMesh("Bench"));
      meshes.back()->SetPosition(static_cast<float>(i), 0, 0);
    }
    Velmor3DEntity::CaptureAllDynamic_Begin();
    Velmor3DEntity::CaptureAllDynamic_End();
  }
  ~World() {
    for (auto& m : meshes) m->Destroy(0, 0);
    meshes.clear();
  }
  velmor::bench::SceneEngine engine;
  std::vector<std::shared_ptr<Velmor3DMesh>> meshes;
};

// The least the same step and frame can cost: state in plain arrays, the same arithmetic.
struct Bare {
  std::vector<gfx::Vec3> pos, from, to, result;
  std::vector<gfx::Quat> rot, rotFrom, rotTo, rotResult;
  // 1 for the entities whose two captured poses differ: the only ones a tween has work for.
  std::vector<std::uint8_t> moving;
  explicit Bare(int n)
      : pos(static_cast<std::size_t>(n)),
        from(pos),
        to(pos),
        result(pos),
        rot(static_cast<std::size_t>(n), gfx::Quat{0, 0, 1, 0}),
        rotFrom(rot),
        rotTo(rot),
        rotResult(rot),
        moving(static_cast<std::size_t>(n), 0) {}
  void Step(float t, int stride, bool turn) {
    const std::size_t n = pos.size();
    for (std::size_t i = 0; i < n; ++i) from[i] = to[i], rotFrom[i] = rotTo[i];
    const gfx::Quat q{0, std::sin(t), 0, std::cos(t)};
    for (std::size_t i = 0; i < n; i += static_cast<std::size_t>(stride)) {
      pos[i] = {t, 0, t};
      if (turn) rot[i] = q;
    }
    for (std::size_t i = 0; i < n; ++i) {
      to[i] = pos[i], rotTo[i] = rot[i];
      moving[i] = from[i] != to[i] || rotFrom[i] != rotTo[i] ? 1 : 0;
    }
  }
  void Tween(float f) {
    for (std::size_t i = 0; i < pos.size(); ++i) {
      if (moving[i] == 0) continue;
      result[i] = from[i] + (to[i] - from[i]) * f;
      const gfx::Quat &a = rotFrom[i], &b = rotTo[i];
      rotResult[i] = (a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w)
                         ? b
                         : gfx::Slerp(gfx::Normalize(a), gfx::Normalize(b), f);
    }
    benchmark::DoNotOptimize(result.data());
    benchmark::DoNotOptimize(rotResult.data());
  }
};

// The memory the program holds, in bytes: its resident pages. Not what the heap says it handed
// out: the entity blocks are asked for aligned to their size, which the heap maps twice as large,
// leaving the half it never touches out of the memory the program holds.
std::size_t ResidentBytes() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<std::size_t>(resident) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// The heap a mesh holds, against the bare arrays' per entity. The first row of the program: the
// engine keeps the places of meshes that went for the next ones (its entity and transform pools,
// the tween records' arrays), so meshes made after other rows' would seem to cost nothing.
void BM_MemoryPerMesh(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::size_t meshBytes = 0, bareBytes = 0;
  // The bare arrays first: the heap hands pages it has back to the system (arrays this large are
  // mapped apart), where the meshes' would stay with it and serve the arrays.
  {
    const std::size_t before = ResidentBytes();
    const Bare bare(count);
    bareBytes = ResidentBytes() - before;
    benchmark::DoNotOptimize(bare.pos.data());
  }
  {
    velmor::bench::SceneEngine engine;
    std::vector<std::shared_ptr<Velmor3DMesh>> meshes;
    meshes.reserve(static_cast<std::size_t>(count));
    const std::size_t before = ResidentBytes();
    for (int i = 0; i < count; ++i) {
      meshes.push_back(engine->CreateMesh("Bench"));
      meshes.back()->SetPosition(static_cast<float>(i), 0, 0);
    }
    Velmor3DEntity::CaptureAllDynamic_Begin();
    Velmor3DEntity::CaptureAllDynamic_End();
    meshBytes = ResidentBytes() - before;
    for (auto _ : state) benchmark::DoNotOptimize(Velmor3DEntity::TweenAll(0.5f));
    for (auto& m : meshes) m->Destroy(0, 0);
  }
  state.counters["B/mesh"] = static_cast<double>(meshBytes) / count;
  state.counters["bare B/entity"] = static_cast<double>(bareBytes) / count;
  state.counters["mem vs bare"] = static_cast<double>(meshBytes) / static_cast<double>(bareBytes);
}
BENCHMARK(BM_MemoryPerMesh)->Arg(100000)->Iterations(1)->Unit(benchmark::kMicrosecond);

void EngineStep(World& w, float t, int stride, bool turn) {
  Velmor3DEntity::CaptureAllDynamic_Begin();
  const cTV_3DQUATERNION q{0, std::sin(t), 0, std::cos(t)};
  for (std::size_t i = 0; i < w.meshes.size(); i += static_cast<std::size_t>(stride)) {
    w.meshes[i]->SetPosition(t, 0, t);
    if (turn) w.meshes[i]->SetQuaternion(q);
  }
  Velmor3DEntity::CaptureAllDynamic_End();
  benchmark::DoNotOptimize(Velmor3DEntity::TweenAll(0.5f));
}

// The same step, timing only the engine's walks (wall clock: a thread-time reading costs far more
// than the walks of a thousand entities).
double EngineWalkSeconds(World& w, float t, int stride, bool turn) {
  using Clock = std::chrono::steady_clock;
  const auto t0 = Clock::now();
  Velmor3DEntity::CaptureAllDynamic_Begin();
  const auto t1 = Clock::now();
  const cTV_3DQUATERNION q{0, std::sin(t), 0, std::cos(t)};
  for (std::size_t i = 0; i < w.meshes.size(); i += static_cast<std::size_t>(stride)) {
    w.meshes[i]->SetPosition(t, 0, t);
    if (turn) w.meshes[i]->SetQuaternion(q);
  }
  const auto t2 = Clock::now();
  Velmor3DEntity::CaptureAllDynamic_End();
  benchmark::DoNotOptimize(Velmor3DEntity::TweenAll(0.5f));
  const auto t3 = Clock::now();
  return std::chrono::duration<double>((t1 - t0) + (t3 - t2)).count();
}

using velmor::bench::BestSeconds;

void Report(benchmark::State& state, int count, double engineSeconds, double bareSeconds) {
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["ns/entity"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * count,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
  state.counters["vs bare"] = engineSeconds / bareSeconds;
}

// range(0): entities; range(1): every how many moves (1: all); range(2): 1 when movers turn.
void BM_StepCaptureAndFrameTween(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const int stride = static_cast<int>(state.range(1));
  const bool turn = state.range(2) != 0;
  World w(count);
  Bare bare(count);
  float t = 0;
  for (auto _ : state) EngineStep(w, t += 0.01f, stride, turn);
  const double engineSeconds = BestSeconds([&] { EngineStep(w, t += 0.01f, stride, turn); });
  const double bareSeconds = BestSeconds([&] {
    bare.Step(t += 0.01f, stride, turn);
    bare.Tween(0.5f);
  });
  Report(state, count, engineSeconds, bareSeconds);
  // Medians of the whole step and of the baseline's, taken in turns.
  std::vector<double> steps, bareSteps;
  for (int round = 0; round < 101; ++round) {
    double t0 = velmor::bench::ThreadSeconds();
    EngineStep(w, t += 0.01f, stride, turn);
    steps.push_back(velmor::bench::ThreadSeconds() - t0);
    t0 = velmor::bench::ThreadSeconds();
    bare.Step(t, stride, turn);
    bare.Tween(0.5f);
    bareSteps.push_back(velmor::bench::ThreadSeconds() - t0);
  }
  std::sort(steps.begin(), steps.end());
  std::sort(bareSteps.begin(), bareSteps.end());
  state.counters["step us"] = steps[steps.size() / 2] * 1e6;
  state.counters["bare step us"] = bareSteps[bareSteps.size() / 2] * 1e6;
  state.counters["step vs bare"] = steps[steps.size() / 2] / bareSteps[bareSteps.size() / 2];
  double walks = 1e30;
  for (int round = 0; round < 20; ++round)
    walks = std::min(walks, EngineWalkSeconds(w, t += 0.01f, stride, turn));
  state.counters["walks us"] = walks * 1e6;
  state.counters["walks ns/entity"] = walks * 1e9 / count;
}
BENCHMARK(BM_StepCaptureAndFrameTween)
    ->ArgNames({"entities", "every", "turn"})
    ->Args({1000, 10, 0})
    ->Args({10000, 10, 0})
    ->Args({100000, 10, 0})
    ->Args({1000, 1, 1})
    ->Args({10000, 1, 1})
    ->Args({100000, 1, 1})
    ->Unit(benchmark::kMicrosecond);

// What the whole step of BM_StepCaptureAndFrameTween (all moving and turning) spends where: the
// medians over 101 rounds of each part in this thread's processor time, in microseconds ("begin":
// the capture walk before the step, "moves": the game's own moves and turns, "end": the capture
// walk after it, "tween": one frame's tween walk). At 100,000 the moves were the part that grew:
// each read its entity's first line (the virtual table pointer, the transform it knew), which no
// walk touches and which by then had left the caches. A mesh's move is now a direct call (the
// kind is final) that reads the transform it knows from sixteen side bytes of its place, lying
// beside the next mesh's (Velmor3DEntityMemory.h): 1.84 ms of moves at 100,000 became 0.65 ms,
// pinned, at load 7-9, the other parts as they were. Measured as not the cause before that: large
// pages for every array (the entity blocks have them; the transforms' and tween records' too,
// through the heap) left every part as it was; so did a move that read nothing of the transform's
// line.
void BM_StepParts(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  World w(count);
  float t = 0;
  for (auto _ : state) EngineStep(w, t += 0.01f, 1, true);
  std::vector<double> parts[4];
  for (int round = 0; round < 101; ++round) {
    t += 0.01f;
    const double t0 = velmor::bench::ThreadSeconds();
    Velmor3DEntity::CaptureAllDynamic_Begin();
    const double t1 = velmor::bench::ThreadSeconds();
    const cTV_3DQUATERNION q{0, std::sin(t), 0, std::cos(t)};
    for (auto& mesh : w.meshes) {
      mesh->SetPosition(t, 0, t);
      mesh->SetQuaternion(q);
    }
    const double t2 = velmor::bench::ThreadSeconds();
    Velmor3DEntity::CaptureAllDynamic_End();
    const double t3 = velmor::bench::ThreadSeconds();
    benchmark::DoNotOptimize(Velmor3DEntity::TweenAll(0.5f));
    const double t4 = velmor::bench::ThreadSeconds();
    parts[0].push_back(t1 - t0);
    parts[1].push_back(t2 - t1);
    parts[2].push_back(t3 - t2);
    parts[3].push_back(t4 - t3);
  }
  const char* names[4] = {"begin us", "moves us", "end us", "tween us"};
  for (int k = 0; k < 4; ++k) {
    std::sort(parts[k].begin(), parts[k].end());
    state.counters[names[k]] = parts[k][parts[k].size() / 2] * 1e6;
  }
}
BENCHMARK(BM_StepParts)
    ->ArgName("entities")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

void BM_FrameTweenOnly(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  World w(count);
  Bare bare(count);
  float f = 0;
  for (auto _ : state) {
    f = f > 0.9f ? 0.0f : f + 0.1f;
    benchmark::DoNotOptimize(Velmor3DEntity::TweenAll(f));
  }
  const double engineSeconds = BestSeconds([&] { Velmor3DEntity::TweenAll(0.5f); });
  const double bareSeconds = BestSeconds([&] { bare.Tween(0.5f); });
  Report(state, count, engineSeconds, bareSeconds);
}
BENCHMARK(BM_FrameTweenOnly)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

VELMOR_BENCHMARK_MAIN();
