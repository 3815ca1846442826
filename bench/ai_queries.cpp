// The AI queries on the demo level, loaded and instantiated as a mission loads it (its floor, wall,
// door, crates and barrel in the physics world, its tile grid with the tactical data saved with
// it), with a team of 12 computer soldiers facing 6 enemies that every one of them sees.
//
// - Decision: for each of the 12 soldiers in turn, what one decision of its behaviour script asks:
//   its reachable area (as its controller computes it when the soldier's turn comes), the enemy
//   count and the closest enemy, the most direct, the closest and the best tile to attack that
//   enemy from (up to five path-to-one-tile searches and a hit chance), the safest tile, the best
//   and the nearer safe ambush tiles, the closest target in range and the unexpected attacks.
//   "ms/soldier" is the processor time of one soldier's decision (goal: under 50 ms); "answers"
//   sums the counts and the tiles and soldiers found over the team.
// - Beside it, in the same run and on the same inputs, the same searches and rays done bare: the
//   reachable-area search, the path-to-one-tile searches with the arguments the queries pass, and
//   the hit chance's rays (the line of fire and the eight corners of the target's box) cast
//   straight through the physics query the game uses. "vs_bare" is the decision's time over the
//   bare time (goal: within 3x). The bare pass's rays are also cast through a bare Embree scene
//   of the triangles the physics query meets (bench/BenchEmbree.h: "query vs Embree" is the
//   query's rate over the bare scene's). All times are this thread's processor time.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchEmbree.h"
#include "bench/BenchEngine.h"
#include "bench/BenchMain.h"
#include "bench/BenchSupport.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/tv3d65/geometry/CTVPhysics.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/ai/ActorBeliefs.h"
#include "game/tactics/ai/VelmorAIFunctions.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorLevel.h"
#include "tests/support/Soldiers.h"

namespace {

using velmor::bench::BestSeconds;
using AI = VelmorAIFunctions;

constexpr std::size_t kTeam = 12;
constexpr std::size_t kEnemies = 6;
constexpr int kActionPoints = 60;

struct DemoLevel {
  velmor::bench::BenchEngine engine{"ai", velmor::bench::EngineSetup().EngineOnly().RunFromData()};
  velmor::bench::BenchLevel level;
  std::vector<std::shared_ptr<VelmorActor>> team, enemies;

  DemoLevel() {
    VelmorGame::LoadGameXML();
    VelmorActor::InitAnimationNames();
    level.Load();
    level->PreloadResources(0);
    level->Instantiate(0);
    level->LoadPathSystem();
    // The enemies on the grid's first free tiles (low z), the team on its last ones, every third
    // tile so that they have room to move between them.
    std::vector<std::shared_ptr<VelmorPathNode>> free;
    VelmorPathSystem& grid = *level->PathSystem;
    for (int z = 0; z < grid.MapHeight; ++z) {
      for (int x = 0; x < grid.MapWidth; ++x) {
        auto node = grid.GetNode(x, z);
        if (node && grid.Weight(x, z) >= 0) free.push_back(node);
      }
    }
    for (std::size_t i = 0; i < kEnemies; ++i) {
      enemies.push_back(Soldier("Enemy" + std::to_string(i), free[i * 3], 1));
    }
    for (std::size_t i = 0; i < kTeam; ++i) {
      team.push_back(Soldier("Soldier" + std::to_string(i), free[free.size() - 1 - i * 3], 2));
      for (const auto& e : enemies) team.back()->VisibleActors[e->Name] = e;
    }
    auto player = std::make_shared<VelmorPlayer>();
    player->Team = 2;
    player->Controller = VelmorPlayerController::CreateAI();
    VelmorGame::CurrentPlayer = player;
  }
  DemoLevel(const DemoLevel&) = delete;
  DemoLevel& operator=(const DemoLevel&) = delete;
  ~DemoLevel() {
    for (const auto& a : team) a->VisibleActors.clear();
  }

  std::shared_ptr<VelmorActor> Soldier(const std::string& name,
                                       const std::shared_ptr<VelmorPathNode>& tile, int team) {
    auto a = velmor::test::AddSoldier(*level, name, team, tile->X, tile->Z);
    a->Visible = 1;
    a->PathNode = tile;
    tile->Actor = a;
    a->YPos = tile->Y[0];
    a->StandardDirection = team == 1 ? 1 : 2;
    a->HitPoints = a->MaximumHitPoints = 100;
    a->ActionPoints = a->MaximumActionPoints = kActionPoints;
    a->RifleSkill = 70;
    a->AgilitySkill = a->SpeedSkill = a->MeleeSkill = 40;
    a->AttackMode = VelmorActor::ATTACKMODE_AIMED;
    a->Weapon = Rifle();
    return a;
  }

  static std::shared_ptr<VelmorWeapon> Rifle() {
    auto w = velmor::test::MakeBandedRifle("BenchRifle", {3.0f, 5.0f, 8.0f, 10.0f});
    w->AimedAPCost = 10;
    w->SnapAPCost = 6;
    w->AutoAPCost = 14;
    w->bAutoFireAbility = 1;
    w->UsesAmmo = 1;
    w->CurrentAmmo = w->MaximumAmmo = 30;
    return w;
  }

  // The soldier's reachable area, as its controller has it computed when its turn comes.
  void Reach(VelmorActor& a) const {
    a.ActionPoints = kActionPoints;
    level->PathSystem->CalculatePaths(0, a.PathNode, a, a.ActionPoints, a.Weapon->AimedAPCost,
                                      a.Weapon->SnapAPCost, a.Stance);
  }
};

// One decision of the bound soldier; what it returns is kept from the optimiser.
std::size_t Decide(const DemoLevel& demo, const std::shared_ptr<VelmorActor>& soldier) {
  VelmorGame::CurrentPlayer->Controller->BoundActor = soldier;
  demo.Reach(*soldier);
  std::size_t found = static_cast<std::size_t>(AI::CountVisibleEnemies(1));
  const auto enemy = AI::GetClosestVisibleEnemy(1);
  found += AI::FindMostDirectViablePathNodeToAttack(enemy) != nullptr;
  found += AI::FindClosestViablePathNodeToAttack(enemy) != nullptr;
  found += AI::FindBestViablePathNodeToAttack(enemy) != nullptr;
  found += AI::FindSafestViablePathNode() != nullptr;
  found += AI::FindBestAmbushNode() != nullptr;
  found += AI::FindNearerSafeAmbushNode() != nullptr;
  found += AI::GetClosestViableTargetActor(0) != nullptr;
  found += static_cast<std::size_t>(AI::CountUnexpectedAttacks());
  return found;
}

// What a decision asks of the path system and the physics world, recorded from one decision of
// each soldier so that the bare pass repeats it with the same arguments.
struct BareWork {
  struct Soldier {
    std::shared_ptr<VelmorActor> actor, enemy;
    std::shared_ptr<VelmorPathNode> nearest;  // the answer of the nearest-tile search
    std::vector<std::pair<cTV_3DVECTOR, cTV_3DVECTOR>> rays;
  };
  std::vector<Soldier> soldiers;

  explicit BareWork(const DemoLevel& demo) {
    for (const auto& actor : demo.team) {
      VelmorGame::CurrentPlayer->Controller->BoundActor = actor;
      demo.Reach(*actor);
      Soldier s;
      s.actor = actor;
      s.enemy = AI::GetClosestVisibleEnemy(1);
      s.nearest = AI::FindNearestViablePathNodeToNode(
          velmor::ai::GetBelievedPathNode(*s.enemy, *actor), actor->PathNode);
      cTV_3DVECTOR from, to;
      actor->GetThreeQuarterPoint(from.x, from.y, from.z);
      s.enemy->GetThreeQuarterPoint(to.x, to.y, to.z);
      s.rays.emplace_back(from, to);
      const VelmorActor& t = *s.enemy;
      for (int c = 0; c < 8; ++c) {
        const cTV_3DVECTOR corner{t.XPos + ((c & 1) ? t.StaticBoxMax.x : t.StaticBoxMin.x),
                                  t.YPos + ((c & 2) ? t.StaticBoxMax.y : t.StaticBoxMin.y),
                                  t.ZPos + ((c & 4) ? t.StaticBoxMax.z : t.StaticBoxMin.z)};
        s.rays.emplace_back(from, corner);
      }
      soldiers.push_back(std::move(s));
    }
  }

  // The searches toward the enemy's tile: soldiers blocking, then, when that finds nothing,
  // through them.
  static void TowardEnemy(VelmorPathSystem& grid, const Soldier& s) {
    const VelmorPathNode& target = *s.enemy->PathNode;
    if (!grid.CalculateSpecificPath(*s.actor, s.actor->PathNode, target.MapX, target.MapZ, 0)) {
      grid.CalculateSpecificPath(*s.actor, s.actor->PathNode, target.MapX, target.MapZ, 1);
    }
  }

  int Run(const DemoLevel& demo) const {
    VelmorPathSystem& grid = *demo.level->PathSystem;
    CTVPhysics& physics = *demo.engine->TVPhysics;
    int hits = 0;
    for (const Soldier& s : soldiers) {
      VelmorGame::CurrentPlayer->Controller->BoundActor = s.actor;
      demo.Reach(*s.actor);
      // The most direct tile: the nearest-tile search and the path to its answer; then the
      // closest tile's own search.
      TowardEnemy(grid, s);
      if (s.nearest) {
        grid.CalculateSpecificPath(*s.actor, s.actor->PathNode, s.nearest->MapX, s.nearest->MapZ,
                                   0);
      }
      TowardEnemy(grid, s);
      hits += velmor::bench::QueryHits(physics, s.rays);
    }
    return hits;
  }
};

void Decision(benchmark::State& state) {
  DemoLevel demo;
  auto turn = [&] {
    std::size_t found = 0;
    for (const auto& soldier : demo.team) found += Decide(demo, soldier);
    return found;
  };
  for (auto _ : state) benchmark::DoNotOptimize(turn());
  const BareWork bare(demo);
  const double decided = BestSeconds(turn);
  const double bareSeconds = BestSeconds([&] { return bare.Run(demo); });
  state.counters["soldiers"] = static_cast<double>(kTeam);
  // Enemies counted and tiles and targets found over the team: a decision that finds nothing
  // measures nothing.
  state.counters["answers"] = static_cast<double>(turn());
  state.counters["grid tiles"] =
      static_cast<double>(demo.level->PathSystem->MapWidth) * demo.level->PathSystem->MapHeight;
  state.counters["ms/soldier"] = decided * 1e3 / static_cast<double>(kTeam);
  state.counters["bare ms/soldier"] = bareSeconds * 1e3 / static_cast<double>(kTeam);
  state.counters["vs_bare"] = decided / bareSeconds;
  // The bare pass's rays alone, through the game's physics query and through a bare Embree scene
  // of the triangles that query meets.
  velmor::bench::Segments rays;
  for (const auto& s : bare.soldiers) rays.insert(rays.end(), s.rays.begin(), s.rays.end());
  velmor::bench::CompareWithEmbree(*demo.engine->TVPhysics, rays, state);
}
BENCHMARK(Decision)->Unit(benchmark::kMillisecond);

}  // namespace

VELMOR_BENCHMARK_MAIN();
