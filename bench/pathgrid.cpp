// The tile grid's searches and displays, as the game makes them:
//
// - ReachableArea: the reachable-area search of a walking soldier from the grid's centre with 20,
//   50 and 100 action points on 64, 128 and 256 tiles a side, with the graphics engine up, so
//   that each search rebuilds the tile overlay as it does in play: asked again for the same
//   soldier ("moved" 0: the overlay's tiles stay and are rewritten only where they changed) and
//   for a soldier that moved between searches ("moved" 1: the overlay is built anew each time).
//   Beside it BareDijkstra, a plain Dijkstra over the same weights, costs, corner rule and budget
//   that records a cost and a parent per tile and, like the game's search, puts back only the tiles
//   its last run reached. Goal: within 1.5x of the bare search ("vs_bare", both timed in this
//   thread's processor time, one right after the other in the same run).
// - SpecificPathAcrossMaze: a path from one corner of a 256 x 256 maze to the other.
// - OverlayRebuild: the tile overlay rebuilt from the display map (the reachable area of 100
//   points, and every tile of a 128 x 128 grid), beside BareOverlay, the same 68-byte vertices
//   stored field by field into storage sized beforehand, the fastest plain code for the work.
//   Goal: within 3x ("vs_bare").
// - TacticalData: cover, visibility and exits of every tile of a 128 x 128 level with 400 crates,
//   through the stand-in's physics world.
//
// Counters, one vocabulary for the whole program (a CSV report wants every row's counters among
// the first row's): "tiles", the tiles a search reached (the path's tiles for
// SpecificPathAcrossMaze); "overlay_vertices", the overlay's vertices; "bare_us", the baseline's
// time; "vs_bare", the ratio to it.
//
// What is realistic about the inputs: the fields are levels as the editor leaves them, open ground
// of weight 2 with patches of rough ground (weights 3 and 4), wall runs of 3 to 12 tiles and single
// blocked tiles (crates), drawn from a fixed seed; the mazes are one-tile corridors, the worst case
// for a search's frontier. The movement costs are the demo's game definition (data/Game.XML). The
// demo level's own grid is 14 x 14, too small to time, so the grids are made here at the sizes of
// full levels.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchEngine.h"
#include "bench/BenchMain.h"
#include "bench/BenchSupport.h"
#include "engine/files/DataFiles.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/physics/VelmorStaticBody.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/tactics/grid/VelmorTacticalPathNodeData.h"
#include "platform/gfx/geometry/MeshGeometry.h"

namespace {

// A field (walls, crates and rough ground on open ground), or a maze of one-tile corridors (cells
// on odd tiles, walls between, carved by a seeded depth-first walk). Every run sees the same grid.
std::shared_ptr<VelmorPathSystem> MakeGrid(int size, bool maze) {
  auto grid = VelmorPathSystem::Create(size, size, 1.5f);
  grid->GlobalOffSetX = grid->GlobalOffsetZ = 0.5f;
  std::mt19937 random(12345);
  for (int x = 0; x < size; ++x) {
    for (int z = 0; z < size; ++z) grid->WeightMap(x, z) = maze ? -1 : 2;
  }
  const int c = size / 2;
  if (maze) {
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
  } else {
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // Rough ground in patches of up to 6 x 6.
    for (int patch = 0; patch < size * size / 64; ++patch) {
      const int px = pick(size), pz = pick(size), w = 1 + pick(6), d = 1 + pick(6);
      const int weight = pick(3) == 0 ? 4 : 3;
      for (int x = px; x < std::min(size, px + w); ++x) {
        for (int z = pz; z < std::min(size, pz + d); ++z) grid->WeightMap(x, z) = weight;
      }
    }
    // Wall runs along either axis and single crates.
    for (int wall = 0; wall < size * size / 200; ++wall) {
      const int px = pick(size), pz = pick(size), length = 3 + pick(10);
      const bool alongX = pick(2) == 0;
      for (int k = 0; k < length; ++k) {
        const int x = alongX ? px + k : px, z = alongX ? pz : pz + k;
        if (x < size && z < size) grid->WeightMap(x, z) = -1;
      }
    }
    for (int crate = 0; crate < size * size / 40; ++crate)
      grid->WeightMap(pick(size), pick(size)) = -1;
    grid->WeightMap(c, c) = 2;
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
  std::filesystem::current_path(velmor::bench::DemoData());
  VelmorGame::LoadGameXML();
  std::filesystem::current_path(previous);
}

// The walkable tile nearest the centre.
std::shared_ptr<VelmorPathNode> CentreNode(const VelmorPathSystem& grid) {
  const int c = grid.MapWidth / 2;
  float x = c + 0.5f, y = 0, z = c + 0.5f;
  return const_cast<VelmorPathSystem&>(grid).FindNode(x, y, z, 1);
}

// The bare baseline: Dijkstra with a binary heap over the weight map. Like the game's search it
// keeps its arrays between runs and puts back only the tiles its last run reached, so a small
// search never pays for the whole grid.
struct BareDijkstraSearch {
  std::vector<float> cost;
  std::vector<int> parent;
  std::vector<int> reached;
  std::vector<std::pair<float, int>> heap;
  void Run(const VelmorPathSystem& grid, int startX, int startZ, float budget, float straight,
           float diagonal) {
    const int w = grid.MapWidth, h = grid.MapHeight;
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    if (cost.size() != count) {
      cost.assign(count, std::numeric_limits<float>::infinity());
      parent.assign(count, -1);
    }
    for (int i : reached) {
      cost[static_cast<std::size_t>(i)] = std::numeric_limits<float>::infinity();
      parent[static_cast<std::size_t>(i)] = -1;
    }
    reached.clear();
    heap.clear();
    const std::int32_t* weight = grid.WeightMap.Data();
    const int start = startX * h + startZ;
    cost[static_cast<std::size_t>(start)] = 0;
    reached.push_back(start);
    heap.emplace_back(0.0f, start);
    constexpr int sx[8] = {-1, 1, 0, 0, -1, -1, 1, 1}, sz[8] = {0, 0, -1, 1, -1, 1, -1, 1};
    while (!heap.empty()) {
      std::pop_heap(heap.begin(), heap.end(), std::greater<>());
      auto [c, i] = heap.back();
      heap.pop_back();
      if (c > cost[static_cast<std::size_t>(i)]) continue;
      const int x = i / h, z = i % h;
      for (int k = 0; k < 8; ++k) {
        const int nx = x + sx[k], nz = z + sz[k];
        if (nx < 0 || nz < 0 || nx >= w || nz >= h) continue;
        const int n = nx * h + nz;
        if (weight[n] < 0) continue;
        if (k >= 4 && (weight[nx * h + z] < 0 || weight[x * h + nz] < 0)) continue;
        const float nc = c + static_cast<float>(weight[n]) * (k >= 4 ? diagonal : straight);
        auto& best = cost[static_cast<std::size_t>(n)];
        if (nc > budget || nc >= best) continue;
        if (std::isinf(best)) reached.push_back(n);
        best = nc;
        parent[static_cast<std::size_t>(n)] = i;
        heap.emplace_back(nc, n);
        std::push_heap(heap.begin(), heap.end(), std::greater<>());
      }
    }
  }
};

// Seconds per call of `run` in this thread's processor time: the best of several batches, each
// long enough (about 2 ms) that the clock's own cost does not count.
template <class F>
double SecondsPerRun(F&& run) {
  int batch = 1;
  for (;;) {
    const double t0 = velmor::bench::ThreadSeconds();
    for (int k = 0; k < batch; ++k) run();
    if (velmor::bench::ThreadSeconds() - t0 > 0.002 || batch >= (1 << 20)) break;
    batch *= 2;
  }
  return velmor::bench::BestSeconds(
             [&] {
               for (int k = 0; k < batch; ++k) run();
             },
             7) /
         batch;
}

// A graphics engine on the stand-in's null renderer with the tile overlay set up, as in play.
struct GridEngine {
  VelmorGame game;
  velmor::bench::BenchEngine engine{"grid"};
  GridEngine() {
    // The overlay's texture, from the demo's data as the game finds it.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(velmor::bench::DemoData());
    VelmorPathSystem::Init();
    std::filesystem::current_path(previous);
    LoadCosts();
  }
  GridEngine(const GridEngine&) = delete;
  GridEngine& operator=(const GridEngine&) = delete;
  ~GridEngine() { VelmorPathSystem::Shutdown(); }
};

struct Inputs {
  std::shared_ptr<VelmorPathSystem> grid;
  std::shared_ptr<VelmorActor> actor;
  std::shared_ptr<VelmorPathNode> start;
};

Inputs& SearchInputs(int size, bool maze) {
  static std::map<std::pair<int, bool>, Inputs> cache;
  auto& in = cache[{size, maze}];
  if (!in.grid) {
    in.grid = MakeGrid(size, maze);
    in.actor = std::make_shared<VelmorActor>();
    in.actor->Team = 1;
    in.start = CentreNode(*in.grid);
  }
  return in;
}

// A walkable tile up to `steps` tiles from the start along a row or a column (the farthest
// first), never the start itself unless it has no walkable neighbour that way.
std::shared_ptr<VelmorPathNode> NodeBeside(VelmorPathSystem& grid, const VelmorPathNode& start,
                                           int steps) {
  constexpr int dx[4] = {1, -1, 0, 0}, dz[4] = {0, 0, 1, -1};
  for (int d = steps; d > 0; --d) {
    for (int k = 0; k < 4; ++k) {
      if (auto node = grid.GetNode(start.MapX + d * dx[k], start.MapZ + d * dz[k])) return node;
    }
  }
  return grid.GetNode(start.MapX, start.MapZ);
}

// range(3): 0, the same soldier asked again (a HUD refresh, a cancelled order, the turn's next
// click), so the overlay keeps its tiles and only their pictures may change; 1, the soldier moved
// three tiles between searches, so every search reaches other tiles and the overlay is built anew.
void ReachableArea(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const bool maze = state.range(1) != 0;
  const int ap = static_cast<int>(state.range(2));
  const bool moved = state.range(3) != 0;
  GridEngine bench;
  Inputs& in = SearchInputs(size, maze);
  VelmorGame::CurrentLevel.reset();
  const std::shared_ptr<VelmorPathNode> starts[2] = {
      in.start, moved ? NodeBeside(*in.grid, *in.start, 3) : in.start};
  int turn = 0;
  auto search = [&] {
    turn ^= 1;
    in.grid->CalculatePaths(1, starts[turn], *in.actor, ap, 10, 5, 0);
  };
  for (auto _ : state) search();
  BareDijkstraSearch bare;
  auto bareRun = [&] {
    turn ^= 1;
    bare.Run(*in.grid, starts[turn]->MapX, starts[turn]->MapZ, static_cast<float>(ap),
             VelmorGame::MoveAPCostStraight[0], VelmorGame::MoveAPCostDiagonal[0]);
  };
  const double searchSeconds = SecondsPerRun(search);
  const double bareSeconds = SecondsPerRun(bareRun);
  // Both once more from the first start, so that the counts below describe one search (timing
  // leaves each on whichever start its last run took).
  in.grid->CalculatePaths(1, starts[0], *in.actor, ap, 10, 5, 0);
  bare.Run(*in.grid, starts[0]->MapX, starts[0]->MapZ, static_cast<float>(ap),
           VelmorGame::MoveAPCostStraight[0], VelmorGame::MoveAPCostDiagonal[0]);
  state.counters["tiles"] = static_cast<double>(bare.reached.size());
  state.counters["overlay_vertices"] = VelmorPathSystem::TileMesh()->GetVertexCount();
  state.counters["bare_us"] = bareSeconds * 1e6;
  state.counters["vs_bare"] = searchSeconds / bareSeconds;
}

void BareDijkstra(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const bool maze = state.range(1) != 0;
  const int ap = static_cast<int>(state.range(2));
  LoadCosts();
  Inputs& in = SearchInputs(size, maze);
  BareDijkstraSearch bare;
  for (auto _ : state) {
    bare.Run(*in.grid, in.start->MapX, in.start->MapZ, static_cast<float>(ap),
             VelmorGame::MoveAPCostStraight[0], VelmorGame::MoveAPCostDiagonal[0]);
    benchmark::DoNotOptimize(bare.cost.data());
  }
  state.counters["tiles"] = static_cast<double>(bare.reached.size());
}

void SearchArgs(benchmark::internal::Benchmark* b) {
  for (int size : {64, 128, 256}) {
    for (int maze : {0, 1}) {
      for (int ap : {20, 50, 100}) b->Args({size, maze, ap});
    }
  }
  b->ArgNames({"size", "maze", "ap"})->Unit(benchmark::kMicrosecond);
}
void ReachableAreaArgs(benchmark::internal::Benchmark* b) {
  for (int moved : {0, 1}) {
    for (int size : {64, 128, 256}) {
      for (int maze : {0, 1}) {
        for (int ap : {20, 50, 100}) b->Args({size, maze, ap, moved});
      }
    }
  }
  b->ArgNames({"size", "maze", "ap", "moved"})->Unit(benchmark::kMicrosecond);
}
BENCHMARK(ReachableArea)->Apply(ReachableAreaArgs);
BENCHMARK(BareDijkstra)->Apply(SearchArgs);

void SpecificPathAcrossMaze(benchmark::State& state) {
  LoadCosts();
  Inputs& in = SearchInputs(256, true);
  VelmorGame::CurrentLevel.reset();
  auto corner = in.grid->GetNode(1, 1);
  std::shared_ptr<VelmorPath> path;
  for (auto _ : state) {
    path = in.grid->CalculateSpecificPath(*in.actor, corner, 253, 253, 0);
    benchmark::DoNotOptimize(path.get());
  }
  state.counters["tiles"] = path ? path->ListSize() : 0;
}
BENCHMARK(SpecificPathAcrossMaze)->Unit(benchmark::kMillisecond);

// The overlay's vertices written the plainest way: the same tiles in the same order, every field
// of the mesh's 68-byte vertex stored once, straight into storage sized for the whole grid before
// the timing (the engine's overlay also keeps its storage from one build to the next). No vertex
// is built and copied, no push checks its room.
struct BareOverlay {
  std::vector<platform::gfx::MeshVertex> vertices;
  std::size_t Run(const VelmorPathSystem& grid) {
    platform::gfx::MeshVertex* out = vertices.data();
    const std::int32_t* display = grid.DisplayMap.Data();
    const float* y1 = grid.FloorMapY1.Data();
    const float* y2 = grid.FloorMapY2.Data();
    const float* y3 = grid.FloorMapY3.Data();
    const float* y4 = grid.FloorMapY4.Data();
    const auto h = static_cast<std::size_t>(grid.MapHeight);
    for (int z = 0; z < grid.MapHeight; ++z) {
      for (int x = 0; x < grid.MapWidth; ++x) {
        const std::size_t i = static_cast<std::size_t>(x) * h + static_cast<std::size_t>(z);
        const int value = display[i];
        if (value == 0) continue;
        const float u = value == 2 ? 0.5f : 0.0f, v = value == 3 ? 0.5f : 0.0f;
        const float fx = static_cast<float>(x) + grid.GlobalOffSetX;
        const float fz = static_cast<float>(z) + grid.GlobalOffsetZ;
        const float a = y1[i] + 0.0005f, b = y2[i] + 0.0005f, c = y3[i] + 0.0005f,
                    d = y4[i] + 0.0005f;
        const float corner[6][5] = {
            {fx - 0.5f, a, fz - 0.5f, u, v + 0.5f},        {fx - 0.5f, b, fz + 0.5f, u, v},
            {fx + 0.5f, c, fz + 0.5f, u + 0.5f, v},        {fx + 0.5f, c, fz + 0.5f, u + 0.5f, v},
            {fx + 0.5f, d, fz - 0.5f, u + 0.5f, v + 0.5f}, {fx - 0.5f, a, fz - 0.5f, u, v + 0.5f}};
        for (const auto& k : corner) {
          out->position = {k[0], k[1], k[2]};
          out->normal = {0, -1, 0};
          out->uv0 = {k[3], k[4]};
          out->uv1 = {0, 0};
          out->color = 0xFFFFFFFFu;
          out->bones = {};
          out->weights = {};
          ++out;
        }
      }
    }
    return static_cast<std::size_t>(out - vertices.data());
  }
};

void OverlayRebuild(benchmark::State& state) {
  GridEngine bench;
  auto grid = MakeGrid(128, false);
  auto actor = std::make_shared<VelmorActor>();
  grid->CalculatePaths(1, CentreNode(*grid), *actor, 100, 10, 5, 0);
  if (state.range(0) == 1) {
    for (int x = 0; x < 128; ++x) {
      for (int z = 0; z < 128; ++z) grid->DisplayMap(x, z) = 1 + (x + z) % 3;
    }
  }
  for (auto _ : state) grid->CreateTileMesh();
  BareOverlay bare;
  bare.vertices.resize(128 * 128 * 6);
  const double rebuild = SecondsPerRun([&] { grid->CreateTileMesh(); });
  const double bareSeconds = SecondsPerRun([&] { benchmark::DoNotOptimize(bare.Run(*grid)); });
  state.counters["overlay_vertices"] = VelmorPathSystem::TileMesh()->GetVertexCount();
  state.counters["bare_us"] = bareSeconds * 1e6;
  state.counters["vs_bare"] = rebuild / bareSeconds;
  grid->Destroy();
}
BENCHMARK(OverlayRebuild)->Arg(0)->Arg(1)->ArgName("whole_grid")->Unit(benchmark::kMicrosecond);

void TacticalData(benchmark::State& state) {
  GridEngine bench;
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

VELMOR_BENCHMARK_MAIN();
