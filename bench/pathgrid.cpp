// The tile grid's searches and displays, on open fields and mazes:
//
// - ReachableArea: the reachable-area search of a walking soldier from the grid's centre with 20,
//   50 and 100 action points on 64, 128 and 256 tiles a side, beside BareDijkstra, a plain
//   Dijkstra over the same weights, costs and corner rule with the same budget that records a cost
//   and a parent per tile, on the same inputs in the same run. Goal: within 1.5x of the bare
//   search ("vs_bare" on the search's rows), and under 2 ms at 128 x 128 with 50 points.
// - SpecificPathAcrossMaze: a path from one corner of a 256 x 256 maze to the other.
// - OverlayRebuild: the tile overlay mesh built anew from the display map in the stand-in (goal
//   under 5 ms), for the reachable area of 100 points and for every tile of a 128 x 128 grid.
// - TacticalData: cover, visibility and exits of every tile of a 128 x 128 level with 400 crates,
//   through the stand-in's physics world.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "engine/files/DataFiles.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/physics/VelmorStaticBody.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/ini/INIFileManager.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/GameEngineHost.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/tactics/grid/VelmorTacticalPathNodeData.h"
#include "platform/audio/AudioTesting.h"

namespace {

// An open field, or a maze of one-tile corridors (cells on odd tiles, walls between, carved by a
// seeded depth-first walk so every run sees the same maze).
std::shared_ptr<VelmorPathSystem> MakeGrid(int size, bool maze) {
  auto grid = VelmorPathSystem::Create(size, size, 1.5f);
  grid->GlobalOffSetX = grid->GlobalOffsetZ = 0.5f;
  for (int x = 0; x < size; ++x) {
    for (int z = 0; z < size; ++z) grid->WeightMap(x, z) = maze ? -1 : 2;
  }
  if (maze) {
    std::mt19937 random(12345);
    std::vector<std::pair<int, int>> stack{{1, 1}};
    grid->WeightMap(1, 1) = 2;
    const int dx[4] = {2, -2, 0, 0}, dz[4] = {0, 0, 2, -2};
    while (!stack.empty()) {
      auto [cx, cz] = stack.back();
      std::vector<int> open;
      for (int k = 0; k < 4; ++k) {
        const int nx = cx + dx[k], nz = cz + dz[k];
        if (nx > 0 && nz > 0 && nx < size - 1 && nz < size - 1 && grid->WeightMap(nx, nz) < 0) {
          open.push_back(k);
        }
      }
      if (open.empty()) {
        stack.pop_back();
        continue;
      }
      const int k = open[random() % open.size()];
      grid->WeightMap(cx + dx[k] / 2, cz + dz[k] / 2) = 2;
      grid->WeightMap(cx + dx[k], cz + dz[k]) = 2;
      stack.emplace_back(cx + dx[k], cz + dz[k]);
    }
  }
  for (int x = 0; x < size; ++x) {
    for (int z = 0; z < size; ++z) {
      if (grid->WeightMap(x, z) < 0) continue;
      grid->SetNode(VelmorPathNode::create(x + 0.5f, 0, 0, 0, 0, 0, z + 0.5f, x, z));
    }
  }
  return grid;
}

// The movement costs of the demo's game definition.
void LoadCosts() {
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(VELMOR_DATA_DIR);
  VelmorGame::LoadGameXML();
  std::filesystem::current_path(previous);
}

// The walkable tile nearest the centre.
std::shared_ptr<VelmorPathNode> CentreNode(const VelmorPathSystem& grid) {
  const int c = grid.MapWidth / 2;
  float x = c + 0.5f, y = 0, z = c + 0.5f;
  return const_cast<VelmorPathSystem&>(grid).FindNode(x, y, z, 1);
}

// The bare baseline: Dijkstra with a binary heap over the weight map.
struct BareDijkstraSearch {
  std::vector<float> cost;
  std::vector<int> parent;
  void Run(const VelmorPathSystem& grid, int startX, int startZ, float budget, float straight,
           float diagonal) {
    const int w = grid.MapWidth, h = grid.MapHeight;
    cost.assign(static_cast<std::size_t>(w) * h, std::numeric_limits<float>::infinity());
    parent.assign(cost.size(), -1);
    const std::int32_t* weight = grid.WeightMap.Data();
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    const int start = startX * h + startZ;
    cost[static_cast<std::size_t>(start)] = 0;
    open.emplace(0.0f, start);
    constexpr int sx[8] = {-1, 1, 0, 0, -1, -1, 1, 1}, sz[8] = {0, 0, -1, 1, -1, 1, -1, 1};
    while (!open.empty()) {
      auto [c, i] = open.top();
      open.pop();
      if (c > cost[static_cast<std::size_t>(i)]) continue;
      const int x = i / h, z = i % h;
      for (int k = 0; k < 8; ++k) {
        const int nx = x + sx[k], nz = z + sz[k];
        if (nx < 0 || nz < 0 || nx >= w || nz >= h) continue;
        const int n = nx * h + nz;
        if (weight[n] < 0) continue;
        if (k >= 4 && (weight[nx * h + z] < 0 || weight[x * h + nz] < 0)) continue;
        const float nc = c + static_cast<float>(weight[n]) * (k >= 4 ? diagonal : straight);
        if (nc > budget || nc >= cost[static_cast<std::size_t>(n)]) continue;
        cost[static_cast<std::size_t>(n)] = nc;
        parent[static_cast<std::size_t>(n)] = i;
        open.emplace(nc, n);
      }
    }
  }
};

struct Inputs {
  std::shared_ptr<VelmorLevel> level;
  std::shared_ptr<VelmorPathSystem> grid;
  std::shared_ptr<VelmorActor> actor;
  std::shared_ptr<VelmorPathNode> start;
};

Inputs& SearchInputs(int size, bool maze) {
  static std::map<std::pair<int, bool>, Inputs> cache;
  auto& in = cache[{size, maze}];
  if (!in.grid) {
    LoadCosts();
    in.grid = MakeGrid(size, maze);
    in.actor = std::make_shared<VelmorActor>();
    in.actor->Team = 1;
    in.start = CentreNode(*in.grid);
  }
  return in;
}

// Seconds per run of the bare baseline on the same input, measured beside the search.
double BareSeconds(const VelmorPathSystem& grid, const VelmorPathNode& start, float budget) {
  BareDijkstraSearch bare;
  const float straight = VelmorGame::MoveAPCostStraight[0],
              diagonal = VelmorGame::MoveAPCostDiagonal[0];
  const auto begin = std::chrono::steady_clock::now();
  int runs = 0;
  do {
    bare.Run(grid, start.MapX, start.MapZ, budget, straight, diagonal);
    ++runs;
  } while (std::chrono::steady_clock::now() - begin < std::chrono::milliseconds(200));
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count() / runs;
}

void ReachableArea(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const bool maze = state.range(1) != 0;
  const int ap = static_cast<int>(state.range(2));
  Inputs& in = SearchInputs(size, maze);
  VelmorGame::CurrentLevel.reset();
  for (auto _ : state) {
    in.grid->CalculatePaths(0, in.start, *in.actor, ap, 10, 5, 0);
  }
  // The ratio compares both searches timed the same way, one right after the other.
  const auto begin = std::chrono::steady_clock::now();
  int runs = 0;
  do {
    in.grid->CalculatePaths(0, in.start, *in.actor, ap, 10, 5, 0);
    ++runs;
  } while (std::chrono::steady_clock::now() - begin < std::chrono::milliseconds(200));
  const double searchSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count() / runs;
  const double bareSeconds = BareSeconds(*in.grid, *in.start, static_cast<float>(ap));
  state.counters["tiles"] = static_cast<double>(in.grid->ViableNodes.size() + 1);
  state.counters["vs_bare"] = searchSeconds / bareSeconds;
}

void BareDijkstra(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const bool maze = state.range(1) != 0;
  const int ap = static_cast<int>(state.range(2));
  Inputs& in = SearchInputs(size, maze);
  BareDijkstraSearch bare;
  for (auto _ : state) {
    bare.Run(*in.grid, in.start->MapX, in.start->MapZ, static_cast<float>(ap),
             VelmorGame::MoveAPCostStraight[0], VelmorGame::MoveAPCostDiagonal[0]);
    benchmark::DoNotOptimize(bare.cost.data());
  }
}

void SearchArgs(benchmark::internal::Benchmark* b) {
  for (int size : {64, 128, 256}) {
    for (int maze : {0, 1}) {
      for (int ap : {20, 50, 100}) b->Args({size, maze, ap});
    }
  }
  b->ArgNames({"size", "maze", "ap"})->Unit(benchmark::kMicrosecond);
}
BENCHMARK(ReachableArea)->Apply(SearchArgs);
BENCHMARK(BareDijkstra)->Apply(SearchArgs);

void SpecificPathAcrossMaze(benchmark::State& state) {
  Inputs& in = SearchInputs(256, true);
  VelmorGame::CurrentLevel.reset();
  auto corner = in.grid->GetNode(1, 1);
  std::shared_ptr<VelmorPath> path;
  for (auto _ : state) {
    path = in.grid->CalculateSpecificPath(*in.actor, corner, 253, 253, 0);
    benchmark::DoNotOptimize(path.get());
  }
  state.counters["path_tiles"] = path ? path->ListSize() : 0;
}
BENCHMARK(SpecificPathAcrossMaze)->Unit(benchmark::kMillisecond);

// A graphics engine on the stand-in's null renderer, for the overlay and the physics rays.
struct BenchEngine {
  std::filesystem::path folder;
  VelmorGame game;
  std::shared_ptr<VelmorGraphicsEngine> engine;
  BenchEngine() {
    folder = std::filesystem::temp_directory_path() /
             ("velmor-bench-grid-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string dir = folder.string() + "/";
    INIFileManager::Initialize(dir);
    VelmorGame::DataFolder = dir;
    VelmorGame::MODE_GAME = 1;
    platform::audio::testing::UseTestDevices({"Speakers"});
    velmor::InstallGameEngineHost();
    engine = std::make_shared<VelmorGraphicsEngine>();
    engine->Initialize(dir, 800, 600, 1, 32, 0, 1, 0, 0, nullptr, nullptr);
    VelmorGame::GraphicsEngine = engine;
    VelmorPathSystem::Init();
  }
  ~BenchEngine() {
    VelmorPathSystem::Shutdown();
    VelmorGame::GraphicsEngine.reset();
    engine->Shutdown();
    engine->ReleaseAll();
    engine.reset();
    velmor::ResetClassWideState();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

void OverlayRebuild(benchmark::State& state) {
  BenchEngine bench;
  LoadCosts();
  auto grid = MakeGrid(128, false);
  auto actor = std::make_shared<VelmorActor>();
  grid->CalculatePaths(1, CentreNode(*grid), *actor, 100, 10, 5, 0);
  if (state.range(0) == 1) {
    for (int x = 0; x < 128; ++x) {
      for (int z = 0; z < 128; ++z) grid->DisplayMap(x, z) = 1 + (x + z) % 3;
    }
  }
  for (auto _ : state) grid->CreateTileMesh();
  state.counters["vertices"] = VelmorPathSystem::TileMesh()->GetVertexCount();
  grid->Destroy();
}
BENCHMARK(OverlayRebuild)->Arg(0)->Arg(1)->ArgName("whole_grid")->Unit(benchmark::kMicrosecond);

void TacticalData(benchmark::State& state) {
  BenchEngine bench;
  auto grid = MakeGrid(128, false);
  std::vector<std::shared_ptr<Velmor3DMesh>> meshes;
  std::vector<std::shared_ptr<VelmorStaticBody>> bodies;
  std::mt19937 random(7);
  for (int i = 0; i < 400; ++i) {
    auto mesh = bench.engine->CreateBox(1, 1.2f, 1, 0);
    mesh->TVMeshHandle->SetPosition(static_cast<float>(random() % 128), 0.6f,
                                    static_cast<float>(random() % 128));
    bodies.push_back(bench.engine->CreateStaticBodyFromMesh(*mesh, 0, 0));
    meshes.push_back(mesh);
  }
  for (auto _ : state) grid->CalculateStaticTacticalData();
  state.counters["tiles"] = 128.0 * 128.0;
  grid->Destroy();
}
BENCHMARK(TacticalData)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
