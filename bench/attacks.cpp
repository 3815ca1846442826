// Attacks on the demo level, loaded and instantiated as a mission loads it (its floor, wall, door,
// crates and barrel in the physics world), with 24 target soldiers spread over its open tiles.
// Goals: the hit-chance preview of one attacker against the 24 targets (what the attack mode shows
// over every target) under 1 ms; a whole automatic burst (five rounds resolved, their trails flown
// to the end) measured beside it.
//
// Beside each run the same rays, recorded once, are cast bare through the physics query the game
// uses (CTVPhysics::AdvancedCollision): "rays" counts the rays of one run, "bare rays/s" is the
// rate of the query alone and "ray share" the bare time of those rays over the run's time. The same
// rays are cast through a bare Embree scene of the triangles the query meets (bench/BenchEmbree.h:
// "query vs Embree" is the query's rate over the bare scene's). All are measured in this thread's
// processor time in the same program.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/BenchEmbree.h"
#include "bench/BenchEngine.h"
#include "bench/BenchMain.h"
#include "bench/BenchSupport.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/core/Random.h"
#include "foundation/tv3d65/geometry/CTVPhysics.h"
#include "game/actors/VelmorActor.h"
#include "game/combat/VelmorAttackResult.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/particles/VelmorBulletTrail.h"
#include "tests/support/Soldiers.h"

namespace {

using velmor::bench::BestSeconds;

constexpr int kTargets = 24;

struct DemoLevel {
  velmor::bench::BenchEngine engine{"attacks",
                                    velmor::bench::EngineSetup().EngineOnly().RunFromData()};
  velmor::bench::BenchLevel level;
  std::shared_ptr<VelmorActor> attacker;
  std::vector<std::shared_ptr<VelmorActor>> targets;

  DemoLevel() {
    VelmorActor::InitAnimationNames();
    level.Load();
    level->PreloadResources(0);
    level->Instantiate(0);
    attacker = Soldier("Attacker", 1.5f, 1.5f, 1);
    attacker->Weapon = Rifle();
    attacker->AttackMode = VelmorActor::ATTACKMODE_AIMED;
    // The targets on the open tiles of the level's far half: some behind the crates, the barrel
    // or the wall, most in the open.
    for (int i = 0; i < kTargets; ++i) {
      const float x = 0.5f + static_cast<float>(i % 8) * 1.5f;
      const float z = 5.5f + static_cast<float>(i / 8) * 2.0f;
      targets.push_back(Soldier("Target" + std::to_string(i), x, z, 2));
    }
  }
  ~DemoLevel() { VelmorBulletTrail::Reset(); }

  std::shared_ptr<VelmorActor> Soldier(const std::string& name, float x, float z, int team) {
    auto a = velmor::test::AddSoldier(*level, name, team, x, z);
    a->HitPoints = a->MaximumHitPoints = 100000;
    a->RifleSkill = 70;
    a->AgilitySkill = a->SpeedSkill = a->MeleeSkill = 40;
    return a;
  }

  static std::shared_ptr<VelmorWeapon> Rifle() {
    auto w = velmor::test::MakeBandedRifle("BenchRifle", {5.0f, 10.0f, 20.0f, 40.0f});
    w->MinimumDamage = 20;
    w->MaximumDamage = 40;
    w->HasBulletTrail = 1;
    w->BulletSpeed = 0.5f;
    w->BulletTrailLength = 1.0f;
    w->EvaluateAutoShotsOnce = 1;
    return w;
  }
};

// Casts the rays a run cast, recorded as start and end pairs, bare: through the game's physics
// query, and beside it through a bare Embree scene of the triangles that query meets.
struct RayRecorder {
  velmor::bench::Segments rays;
  double Bare(CTVPhysics& physics) const {
    return BestSeconds([&] { return velmor::bench::QueryHits(physics, rays); });
  }
};

// The preview's rays, as it casts them: the line of fire, then the eight corners of each target.
RayRecorder PreviewRays(const DemoLevel& demo) {
  RayRecorder rec;
  cTV_3DVECTOR from;
  demo.attacker->GetThreeQuarterPoint(from.x, from.y, from.z);
  for (const auto& t : demo.targets) {
    cTV_3DVECTOR to;
    t->GetThreeQuarterPoint(to.x, to.y, to.z);
    rec.rays.emplace_back(from, to);
    for (int c = 0; c < 8; ++c) {
      const cTV_3DVECTOR corner{t->XPos + ((c & 1) ? t->StaticBoxMax.x : t->StaticBoxMin.x),
                                t->YPos + ((c & 2) ? t->StaticBoxMax.y : t->StaticBoxMin.y),
                                t->ZPos + ((c & 4) ? t->StaticBoxMax.z : t->StaticBoxMin.z)};
      rec.rays.emplace_back(from, corner);
    }
  }
  return rec;
}

void BM_HitChancePreview24(benchmark::State& state) {
  DemoLevel demo;
  std::uint64_t rays = 0;
  for (auto _ : state) {
    const std::uint64_t before = VelmorAttackResult::RaysCast();
    auto previews = VelmorAttackResult::PreviewHitChances(demo.attacker);
    rays = VelmorAttackResult::RaysCast() - before;
    benchmark::DoNotOptimize(previews.data());
  }
  const double run =
      BestSeconds([&] { return VelmorAttackResult::PreviewHitChances(demo.attacker); });
  const RayRecorder rec = PreviewRays(demo);
  const double bare = rec.Bare(*demo.engine->TVPhysics);
  state.counters["targets"] = static_cast<double>(demo.targets.size());
  state.counters["rays"] = static_cast<double>(rays);
  state.counters["run ms"] = run * 1e3;
  state.counters["bare rays/s"] = static_cast<double>(rec.rays.size()) / bare;
  state.counters["ray share"] = bare / run;
  velmor::bench::CompareWithEmbree(*demo.engine->TVPhysics, rec.rays, state);
}
BENCHMARK(BM_HitChancePreview24)->Unit(benchmark::kMicrosecond);

// Five rounds at one target in the open, their trails flown until the last has gone.
void BM_AutomaticBurst(benchmark::State& state) {
  DemoLevel demo;
  const auto target = demo.targets[10];
  velmor::Random::Seed(45);
  std::uint64_t rays = 0;
  const auto burst = [&] {
    VelmorWeapon& rifle = *demo.attacker->Weapon;
    rifle.AttackAuto(demo.attacker, VelmorActor::ATTACKOBJECT_ACTOR, target, nullptr);
    for (int k = 1; k <= 4; ++k) {
      VelmorBulletTrail::UpdateAll();
      VelmorBulletTrail::RenderAll();
      rifle.UsePrecalculatedAutoAttack(k, nullptr);
    }
    int steps = 0;
    while (VelmorBulletTrail::AnyExist() == 1) {
      VelmorBulletTrail::UpdateAll();
      VelmorBulletTrail::RenderAll();
      ++steps;
    }
    return steps;
  };
  for (auto _ : state) {
    const std::uint64_t before = VelmorAttackResult::RaysCast();
    benchmark::DoNotOptimize(burst());
    rays = VelmorAttackResult::RaysCast() - before;
  }
  const double run = BestSeconds(burst);
  // Bare: the rays the burst casts. Its chance (the line of fire and the eight corner rays at the
  // target) and its first shot's line are resolved once; the other four rounds replay copies of
  // the first round's record and cast none.
  const RayRecorder all = PreviewRays(demo);
  RayRecorder rec;
  rec.rays.assign(all.rays.begin() + 90, all.rays.begin() + 99);
  rec.rays.push_back(all.rays[90]);
  const double bare = rec.Bare(*demo.engine->TVPhysics);
  state.counters["rays"] = static_cast<double>(rays);
  state.counters["run us"] = run * 1e6;
  state.counters["bare rays/s"] = static_cast<double>(rec.rays.size()) / bare;
  state.counters["ray share"] = bare / run;
  velmor::bench::CompareWithEmbree(*demo.engine->TVPhysics, rec.rays, state);
}
BENCHMARK(BM_AutomaticBurst)->Unit(benchmark::kMicrosecond);

}  // namespace

VELMOR_BENCHMARK_MAIN();
