// The action queue on a 20-tile walk (four straight runs with turns between, on sloping ground):
//
// - PlanWalk20: planning the walk on prospective states and queuing its events (the least
//   planner: a turn before each run, one move per run), per walk.
// - PlayWalk20: the queued walk played out at 30 steps a second, per game step
//   ("ns_per_step"), beside BarePlay, the same positions and heights interpolated in a plain loop
//   over the same tiles and step times, measured in the same run ("vs_bare").

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/BenchMain.h"
#include "foundation/core/ClassStateRegistry.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/settings/VelmorGameSettings.h"
#include "game/tactics/VelmorAITrigger.h"
#include "game/tactics/actions/VelmorActorActionQueue.h"
#include "game/tactics/actions/VelmorWalkPlanner.h"
#include "game/tactics/grid/VelmorPath.h"
#include "game/tactics/grid/VelmorPathSystem.h"

namespace {

constexpr float kStep = 1.0f / 30.0f;

struct Walk {
  std::shared_ptr<VelmorPathSystem> grid;
  std::shared_ptr<VelmorActor> actor;
  std::shared_ptr<VelmorPath> path;
  std::vector<std::shared_ptr<VelmorPathNode>> tiles;
};

// 20 tile steps: 6 along +x, 4 diagonal (+x, +z), 6 along +x, 4 along +z, over a gentle slope.
Walk& TheWalk() {
  static Walk walk;
  if (walk.grid) return walk;
  const int size = 24;
  walk.grid = VelmorPathSystem::Create(size, size, 1.5f);
  walk.grid->GlobalOffSetX = walk.grid->GlobalOffsetZ = 0.5f;
  for (int x = 0; x < size; ++x) {
    for (int z = 0; z < size; ++z) {
      const float y = 0.05f * static_cast<float>(x + z);
      walk.grid->WeightMap(x, z) = 2;
      walk.grid->SetNode(VelmorPathNode::create(static_cast<float>(x) + 0.5f, y, y, y, y, y,
                                                static_cast<float>(z) + 0.5f, x, z));
    }
  }
  int x = 0, z = 0;
  walk.tiles.push_back(walk.grid->GetNode(x, z));
  auto go = [&](int dx, int dz, int n) {
    for (int i = 0; i < n; ++i) {
      x += dx;
      z += dz;
      walk.tiles.push_back(walk.grid->GetNode(x, z));
    }
  };
  go(1, 0, 6);
  go(1, 1, 4);
  go(1, 0, 6);
  go(0, 1, 4);
  walk.path = VelmorPath::CreateBlank();
  for (const auto& tile : walk.tiles) walk.path = walk.path->Create(tile);
  walk.actor = std::make_shared<VelmorActor>();
  walk.actor->Team = 1;
  walk.actor->StandingMoveTime = 0.5f;
  walk.actor->StandingTurnTime = 0.1f;
  return walk;
}

void PutBack(Walk& walk) {
  const auto& start = walk.tiles.front();
  if (!walk.actor->PathNode) {
    walk.actor->PathNode = start;
    start->Actor = walk.actor;
  }
  walk.actor->SetPathNode(start);
  walk.actor->SetPosition(start->X, start->Y[0], start->Z);
  walk.actor->StandardDirection = 4;
}

VelmorProspectiveActorState Plan(Walk& walk) {
  int finished = 0;
  return VelmorWalkPlanner::BreakWalkIntoActions(walk.actor, walk.path, finished,
                                                 walk.actor->GetCurrentState());
}

// The class-wide state as a game starts, with the soldier's own times (no fast movement).
void Fresh() {
  velmor::ResetClassWideState();
  VelmorGameSettings::DisableFastMovement();
}

void PlanWalk20(benchmark::State& state) {
  Fresh();
  Walk& walk = TheWalk();
  PutBack(walk);
  for (auto _ : state) {
    benchmark::DoNotOptimize(Plan(walk));
    VelmorActorActionQueue::Reset();
  }
  Plan(walk);
  state.counters["events"] = VelmorActorActionQueue::Count();
  VelmorActorActionQueue::Reset();
}
BENCHMARK(PlanWalk20)->Unit(benchmark::kMicrosecond);

// Plays the planned walk out; the number of game steps it took.
int PlayOnce(Walk& walk) {
  PutBack(walk);
  Plan(walk);
  VelmorActorActionQueue::Begin(walk.actor, 1);
  int steps = 0;
  while (VelmorActorActionQueue::IsProcessing() == 1) {
    VelmorActorActionQueue::Update(walk.actor, kStep);
    ++steps;
  }
  VelmorAITriggerManager::ClearAll();
  return steps;
}

// The bare baseline: the positions of the same walk, straight run by straight run, with the same
// centre-edge-centre heights, written to a plain record once a step.
struct Body {
  float x = 0, y = 0, z = 0;
};
int BarePlayOnce(const Walk& walk, Body& body) {
  const auto& tiles = walk.tiles;
  int steps = 0;
  std::size_t i = 0;
  int facing = 4;
  while (i + 1 < tiles.size()) {
    const int dx = tiles[i + 1]->MapX - tiles[i]->MapX, dz = tiles[i + 1]->MapZ - tiles[i]->MapZ;
    std::size_t j = i + 1;
    while (j + 1 < tiles.size() && tiles[j + 1]->MapX - tiles[j]->MapX == dx &&
           tiles[j + 1]->MapZ - tiles[j]->MapZ == dz) {
      ++j;
    }
    int direction = 0;
    for (int d = 1; d <= 8; ++d) {
      if (kDirectionStepX[d] == dx && kDirectionStepZ[d] == dz) direction = d;
    }
    if (direction != facing) {
      // The turn's steps of 0.1 s each, as the queue plays them.
      const auto turns = VelmorActor::NewDetermineTurnSteps(facing, direction).size();
      steps += static_cast<int>(std::ceil(0.1f * static_cast<float>(turns) / kStep));
      facing = direction;
    }
    const float distance = std::hypot(tiles[j]->X - tiles[i]->X, tiles[j]->Z - tiles[i]->Z);
    const int count = static_cast<int>(j - i);
    float time = 0.0f;
    for (;;) {
      time += kStep;
      ++steps;
      const float t = time / (0.5f * distance);
      if (t >= 1.0f) break;
      const int k = static_cast<int>(t * static_cast<float>(count));
      const float s = t * static_cast<float>(count) - static_cast<float>(k);
      const auto& a = *tiles[i + static_cast<std::size_t>(k)];
      const auto& b = *tiles[i + static_cast<std::size_t>(k) + 1];
      const auto d = static_cast<std::size_t>(direction);
      body.x = tiles[i]->X + t * (tiles[j]->X - tiles[i]->X);
      body.z = tiles[i]->Z + t * (tiles[j]->Z - tiles[i]->Z);
      body.y = s <= 0.5f ? a.Y[0] + (a.Y[d] - a.Y[0]) * 2.0f * s
                         : a.Y[d] + (b.Y[0] - a.Y[d]) * (s - 0.5f) * 2.0f;
      benchmark::DoNotOptimize(body);
    }
    body = {tiles[j]->X, tiles[j]->Y[0], tiles[j]->Z};
    i = j;
  }
  return steps;
}

template <typename Run>
double SecondsPerStep(Run run) {
  const auto begin = std::chrono::steady_clock::now();
  long long steps = 0;
  do {
    steps += run();
  } while (std::chrono::steady_clock::now() - begin < std::chrono::milliseconds(200));
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count() /
         static_cast<double>(steps);
}

void PlayWalk20(benchmark::State& state) {
  Fresh();
  Walk& walk = TheWalk();
  int steps = 0;
  for (auto _ : state) steps = PlayOnce(walk);
  const double queue = SecondsPerStep([&] { return PlayOnce(walk); });
  Body body;
  const double bare = SecondsPerStep([&] { return BarePlayOnce(walk, body); });
  state.counters["steps"] = steps;
  state.counters["ns_per_step"] = queue * 1e9;
  state.counters["bare_ns_per_step"] = bare * 1e9;
  state.counters["vs_bare"] = queue / bare;
}
BENCHMARK(PlayWalk20)->Unit(benchmark::kMicrosecond);

void BarePlay(benchmark::State& state) {
  Walk& walk = TheWalk();
  Body body;
  int steps = 0;
  for (auto _ : state) steps = BarePlayOnce(walk, body);
  state.counters["steps"] = steps;
}
BENCHMARK(BarePlay)->Unit(benchmark::kMicrosecond);

}  // namespace

VELMOR_BENCHMARK_MAIN();
