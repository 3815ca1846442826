// The demo soldiers:
//
// - Load24: 24 soldiers read from their definition file, refreshed from their library entry and
//   instantiated for play with their base and shadow models, portrait, mouse-pick controllers and
//   ID card, beside BareLoad, the least the same loading can cost: the definition file parsed
//   and its models decoded, 24 times ("vs_bare").
// - Step24: one game step of animation for 24 soldiers: each chooses the category of its state
//   (idle or walk by stance and weapon), its models move on by the step and its triggers are
//   tested, beside BareStep: the same category choice, clock and trigger comparisons over plain
//   arrays ("vs_bare").

#include <benchmark/benchmark.h>

#include <filesystem>

#include <memory>
#include <string>
#include <vector>

#include "bench/BenchEngine.h"
#include "bench/BenchMain.h"
#include "bench/BenchSupport.h"
#include "engine/files/DataFiles.h"
#include "engine/render/entities/Velmor3DActor.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/xml/XmlDocument.h"
#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorActorObjectLibrary.h"
#include "game/shell/app/VelmorGame.h"
#include "platform/gfx/geometry/ModelFile.h"
#include "platform/os/Clock.h"

namespace {

using velmor::bench::BestSeconds;

constexpr int kSoldiers = 24;
constexpr const char* kDefinition = "Actors/BlueSoldier.xml";

struct Engine {
  Engine() {
    // Definition files name their models relative to the data folder, as the game runs.
    std::filesystem::current_path(velmor::bench::DemoData());
    VelmorGraphicsEngine::SetBaseFolder(velmor::bench::DemoData());
    VelmorActor::InitAnimationNames();
    // The library the soldiers name, loaded once as at the game's start.
    VelmorActorObjectLibrary::Main().LoadLibrary("Actors/ActorLibrary.xml");
  }
  velmor::bench::SceneEngine engine;
};

std::vector<std::shared_ptr<VelmorActor>> Load(int count) {
  std::vector<std::shared_ptr<VelmorActor>> soldiers;
  for (int i = 0; i < count; ++i) {
    auto s = VelmorActor::ImportFromFile(kDefinition);
    s->XPos = static_cast<float>(i % 6) * 1.5f;
    s->ZPos = static_cast<float>(i / 6) * 1.5f;
    s->Instantiate(1);
    soldiers.push_back(s);
  }
  return soldiers;
}

void Unload(std::vector<std::shared_ptr<VelmorActor>>& soldiers) {
  for (auto& s : soldiers) s->Destroy();
  soldiers.clear();
}

// The files' bytes and what decoding them costs at the least.
int BareLoad(int count) {
  int animations = 0;
  for (int i = 0; i < count; ++i) {
    const velmor::XmlDocument doc = velmor::datafiles::ParseXml(kDefinition);
    for (const char* model : {"Actors/Soldier.tva", "Actors/SoldierShadow.tva"}) {
      const auto bank = velmor::datafiles::LoadBank(model);
      if (!bank) continue;
      platform::gfx::ModelData data;
      std::string error;
      const std::string bytes(reinterpret_cast<const char*>(bank->Buf()), bank->Size());
      platform::gfx::ReadModel(bytes, platform::gfx::ModelFormat::kGlb, data, error);
      animations += static_cast<int>(data.clips.size());
    }
    animations += doc ? 1 : 0;
  }
  return animations;
}

void BM_Load24(benchmark::State& state) {
  Engine e;
  for (auto _ : state) {
    auto soldiers = Load(kSoldiers);
    benchmark::DoNotOptimize(soldiers.data());
    state.PauseTiming();
    Unload(soldiers);
    state.ResumeTiming();
  }
  const double loadSeconds = BestSeconds(
      [] {
        auto soldiers = Load(kSoldiers);
        Unload(soldiers);
      },
      3);
  const double bareSeconds = BestSeconds([] { return BareLoad(kSoldiers); }, 3);
  state.counters["ms_per_24"] = loadSeconds * 1e3;
  state.counters["vs_bare"] = loadSeconds / bareSeconds;
}
BENCHMARK(BM_Load24)->Unit(benchmark::kMillisecond)->Iterations(3);

void Step(std::vector<std::shared_ptr<VelmorActor>>& soldiers, int frame) {
  platform::os::Clock::Advance(1.0 / 30.0);
  for (std::size_t i = 0; i < soldiers.size(); ++i) {
    VelmorActor& s = *soldiers[i];
    // Every 60 steps the soldiers change between walking and idling.
    if (frame % 60 == static_cast<int>(i % 60)) {
      if (s.VisiblyIdling == 1) {
        s.BeginWalkAnimation(1.0f);
      } else {
        s.BeginIdleAnimation(0);
      }
    }
    s.BaseActor->Update();
    s.ShadowActor->Update();
    s.UpdateAnimationTriggers();
  }
}

// The same choice, clock and comparisons without models: each soldier's category, its time and
// its category's trigger times.
struct Bare {
  std::vector<int> category, idling, footsteps;
  std::vector<float> time, last;
  std::vector<std::vector<float>> triggers;
  explicit Bare(int n)
      : category(static_cast<std::size_t>(n)),
        idling(static_cast<std::size_t>(n), 1),
        footsteps(static_cast<std::size_t>(n)),
        time(static_cast<std::size_t>(n)),
        last(static_cast<std::size_t>(n)),
        triggers(132, std::vector<float>{8.0f, 23.0f}) {}
  int Step(int frame) {
    for (std::size_t i = 0; i < category.size(); ++i) {
      if (frame % 60 == static_cast<int>(i % 60)) {
        idling[i] = 1 - idling[i];
        category[i] = idling[i] == 1 ? 0 : 3;
        time[i] = last[i] = 0.0f;
      }
      time[i] += 1.0f;
      if (time[i] > 30.0f) time[i] -= 30.0f;
      for (float t : triggers[static_cast<std::size_t>(category[i])]) {
        const bool fired = last[i] > time[i] ? t <= time[i] : (last[i] < t && t <= time[i]);
        footsteps[i] += fired ? 1 : 0;
      }
      last[i] = time[i];
    }
    return footsteps[0];
  }
};

void BM_Step24(benchmark::State& state) {
  Engine e;
  platform::os::Clock::UseManual(0.0);
  auto soldiers = Load(kSoldiers);
  int frame = 0;
  for (auto _ : state) Step(soldiers, ++frame);
  const double stepSeconds = BestSeconds([&] {
    for (int k = 0; k < 100; ++k) Step(soldiers, ++frame);
  });
  Bare bare(kSoldiers);
  int bareFrame = 0;
  const double bareSeconds = BestSeconds([&] {
    int sum = 0;
    for (int k = 0; k < 100; ++k) sum += bare.Step(++bareFrame);
    return sum;
  });
  state.counters["us_per_step"] = stepSeconds / 100.0 * 1e6;
  state.counters["vs_bare"] = stepSeconds / bareSeconds;
  Unload(soldiers);
  platform::os::Clock::UseReal();
}
BENCHMARK(BM_Step24)->Unit(benchmark::kMicrosecond);

}  // namespace

VELMOR_BENCHMARK_MAIN();
