// One game step of 50 running particle systems of the current level (two looping emitters each, at
// their steady state of some 90 live particles per system): the class-wide update that follows each
// pivot and advances every emitter, beside a bare baseline that does the same particle arithmetic
// (age, drop the dead, emit at the emitters' rates) on plain arrays ("ratio": the engine's time
// over the baseline's).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchEngine.h"
#include "bench/BenchMain.h"
#include "bench/BenchSupport.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/particles/VelmorParticleEmitter.h"
#include "game/world/particles/VelmorParticleSystem.h"

namespace {

constexpr int kSystems = 50;
constexpr float kStep = 1.0f / 30.0f;
struct EmitterSetting {
  float power, lifetime;
  int max;
};
constexpr EmitterSetting kEmitters[] = {{30.0f, 2.0f, 200}, {15.0f, 2.0f, 200}};

struct World {
  World() {
    level = std::make_shared<VelmorLevel>();
    VelmorGame::CurrentLevel = level;
    for (int i = 0; i < kSystems; ++i) {
      auto system = std::make_shared<VelmorParticleSystem>();
      system->Name = "Smoke" + std::to_string(i);
      for (const EmitterSetting& s : kEmitters) {
        auto e = system->CreateEmitter(VelmorParticleEmitter::EMITTERTYPE_BILLBOARD, s.max);
        e->SetPower(s.power, s.lifetime);
        e->SetLooping(1);
      }
      system->SetPosition(static_cast<float>(i), 0, 0);
      level->AddObject(system);
      system->Instantiate(1);
      system->Play();
    }
    for (int i = 0; i < 90; ++i) VelmorParticleSystem::UpdateAll(kStep);
  }
  ~World() {
    level->Destroy();
    VelmorGame::CurrentLevel.reset();
  }
  velmor::bench::SceneEngine engine;
  std::shared_ptr<VelmorLevel> level;
};

// The same emitters as plain data in one flat array.
struct BareEmitter {
  std::vector<float> ages;
  float pending = 0;
  float power = 0, lifetime = 0;
  int max = 0;
};

void BareStep(std::vector<BareEmitter>& emitters, float seconds) {
  for (BareEmitter& e : emitters) {
    for (float& age : e.ages) age += seconds;
    const float life = e.lifetime;
    auto dead = [life](float a) { return a >= life; };
    e.ages.erase(std::remove_if(e.ages.begin(), e.ages.end(), dead), e.ages.end());
    const float interval = 1.0f / e.power;
    float t = (1.0f - e.pending) * interval;
    while (t <= seconds + 1e-6f) {
      if (static_cast<int>(e.ages.size()) < e.max) e.ages.push_back(std::max(seconds - t, 0.0f));
      t += interval;
    }
    e.pending = 1.0f - (t - seconds) / interval;
  }
}

void BM_ParticleStep(benchmark::State& state) {
  World world;
  std::vector<BareEmitter> bare;
  for (int i = 0; i < kSystems; ++i) {
    for (const EmitterSetting& s : kEmitters) bare.push_back({{}, 0, s.power, s.lifetime, s.max});
  }
  for (int i = 0; i < 90; ++i) BareStep(bare, kStep);
  double engineTotal = 0, bareTotal = 0;
  for (auto _ : state) {
    const double t0 = velmor::bench::ThreadSeconds();
    VelmorParticleSystem::UpdateAll(kStep);
    const double t1 = velmor::bench::ThreadSeconds();
    BareStep(bare, kStep);
    benchmark::DoNotOptimize(bare.data());
    const double t2 = velmor::bench::ThreadSeconds();
    engineTotal += t1 - t0;
    bareTotal += t2 - t1;
    state.SetIterationTime(t1 - t0);
  }
  int particles = 0;
  for (const auto& [name, object] : world.level->ObjectList) {
    if (auto* s = dynamic_cast<VelmorParticleSystem*>(object.get())) {
      particles += s->GetParticleCount();
    }
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["systems"] = kSystems;
  state.counters["particles"] = particles;
  state.counters["step_us"] = engineTotal / n * 1e6;
  state.counters["bare_us"] = bareTotal / n * 1e6;
  state.counters["ratio"] = bareTotal > 0 ? engineTotal / bareTotal : 0;
}
BENCHMARK(BM_ParticleStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

VELMOR_BENCHMARK_MAIN();
