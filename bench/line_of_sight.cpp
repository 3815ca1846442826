// Line of sight in a level of about 100,000 triangles: a floor of 224 x 224 cells (100,352
// triangles) over 112 x 112 tiles with 200 crates and 40 wall pieces, and two teams of 12 soldiers
// (BM_FullRecompute: 12, 24, 48 and 96 a side, each further twelve a column further back) facing
// each other across the middle, the debug log open (the cone test writes two lines per pair in
// reach). BM_FullRecomputeInReach: the same team sizes in two facing blocks of twelve rows, each
// further twelve a column further back, close enough that every pair is in reach and in the cone.
// Goals: a full recomputation for the 24 soldiers under 5 ms; planning a 20-tile walk of
// one soldier among them (every step predicted, none cut) under 15 ms.
//
// The bare baseline: the rays the run casts, recorded once, through a bare Embree scene of the
// triangles the world's rays meet (robust, as the world's scene is), built from a plain array of
// corners. The run and the bare rays are taken in turns, nine rounds each, each side timed on its
// second pass in a row, in this thread's processor time: "run ms" and "Embree ms" are the medians,
// "vs Embree" the one over the other (goal: at most 2.5 at every team size, in both layouts).
// A full recompute's rows check that bare baseline against a program of Embree alone: its rays and
// triangles go to a file that bench_sight_bare (bench/bare/, nothing of the project in it) times
// in a process of its own; "bare program ms" is its median and "Embree vs program" this program's
// bare median over it (1 when both measure the same thing). --dump-rays=DIR keeps those files
// (sight-rays-<per team>[-in-reach].bin) for running bench_sight_bare by hand.
//
// The rays go the game's own way (VelmorGame::GraphicsEngine's physics, CTVPhysics::RayBlocked,
// the any-hit query). Beside each run the same rays, recorded once, are cast through that ray
// query alone: "rays/s" is the rate inside the run, "bare rays/s" the rate of the query alone, and
// "ray share" the bare time of those rays over the run's time (1 would mean the run is nothing but
// its rays); "closest rays/s" casts them through the closest-hit query (AdvancedCollision) instead,
// and "any-hit vs closest" is the any-hit time over the closest-hit time. All are measured in this
// thread's processor time in the same program.
//
// What is realistic about the inputs: the level's size, its crates and walls and the two facing
// teams are those of a mission in play; the rays are the ones the game itself casts (eye to the
// nine points of each body box), so most meet a crate, a wall or the ground on the way.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchEmbree.h"
#include "bench/BenchMain.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/tv3d65/core/CTVScene.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "foundation/tv3d65/geometry/CTVPhysics.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/tactics/sight/VelmorLineOfSightEvent.h"
#include "game/tactics/sight/VelmorLineOfSightManager.h"
#include "game/world/level/VelmorLevel.h"

namespace {

using Manager = VelmorLineOfSightManager;

constexpr int kTiles = 112;
constexpr int kCells = 224;
constexpr int kCrates = 200;
constexpr int kWalls = 40;
constexpr int kWalk = 20;

struct World {
  int perTeam = 12;
  bool inReach = false;
  std::filesystem::path folder;
  std::shared_ptr<CTVScene> scene = CTVScene::create();
  std::shared_ptr<VelmorLevel> level = std::make_shared<VelmorLevel>();
  std::shared_ptr<VelmorPathSystem> grid;
  std::vector<std::shared_ptr<VelmorActor>> soldiers;
  int triangles = 0;

  World(int soldiersPerTeam, bool allInReach) : perTeam(soldiersPerTeam), inReach(allInReach) {
    folder =
        std::filesystem::temp_directory_path() / ("velmor-bench-los-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    TDebugger::Initialize((folder / "VDebug.txt").string(),
                          (folder / "SeriousErrors.txt").string());

    auto engine = std::make_shared<VelmorGraphicsEngine>();
    engine->TVPhysics = CTVPhysics::Create();
    engine->TVPhysics->Initialize();
    VelmorGame::GraphicsEngine = engine;
    BuildGeometry(*engine->TVPhysics);
    BuildGrid();
    PlaceSoldiers();
    VelmorGame::CurrentLevel = level;
    Manager::FinalizeTeamVisibility(3);
  }
  ~World() {
    // The game's own references (the current level, the graphics engine) outlive every other
    // static, and with them the class-wide lists and the physics their soldiers need: they are
    // given up here, while all of that is still there.
    soldiers.clear();
    grid.reset();
    VelmorGame::CurrentLevel.reset();
    level->Destroy();
    level.reset();
    VelmorGame::GraphicsEngine.reset();
    TDebugger::Shutdown();
    std::filesystem::remove_all(folder);
  }

  // The floor lies a little under the tiles (soldiers stand at 0), so that rays to their feet
  // do not graze it.
  void BuildGeometry(CTVPhysics& physics) {
    const float cell = static_cast<float>(kTiles) / kCells;
    auto floor = scene->CreateMeshBuilder("Floor");
    floor->AddFace(0);
    const auto height = [](float x, float z) {
      return -0.1f + 0.05f * std::sin(x * 0.7f) * std::cos(z * 0.5f);
    };
    for (int i = 0; i < kCells; ++i) {
      for (int j = 0; j < kCells; ++j) {
        const float x0 = static_cast<float>(i) * cell, z0 = static_cast<float>(j) * cell;
        const float x1 = x0 + cell, z1 = z0 + cell;
        const auto v = [&](float x, float z) {
          floor->AddVertex(x, height(x, z), z, 0, 1, 0, 0, 0, 0, 0);
        };
        v(x0, z0), v(x0, z1), v(x1, z1);
        v(x0, z0), v(x1, z1), v(x1, z0);
      }
    }
    triangles = floor->GetTriangleCount();
    physics.CreateStaticMeshBody(floor);

    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(20.0f, 92.0f), len(2.0f, 6.0f);
    for (int c = 0; c < kCrates + kWalls; ++c) {
      const bool wall = c >= kCrates;
      const float x = pos(rng), z = pos(rng);
      const float w = wall ? (c % 2 ? len(rng) : 0.2f) : 0.5f;
      const float d = wall ? (c % 2 ? 0.2f : len(rng)) : 0.5f;
      const float h = wall ? 3.0f : 1.2f;
      const int body = physics.CreateBody(0);
      physics.AddBox(body, MakeVector3(-w, 0, -d), MakeVector3(w, h, d));
      physics.SetBodyPosition(body, x, 0, z);
    }
  }

  void BuildGrid() {
    grid = VelmorPathSystem::Create(kTiles, kTiles, 1.5f);
    grid->GlobalOffSetX = grid->GlobalOffsetZ = 0.5f;
    for (int z = 0; z < kTiles; ++z) {
      for (int x = 0; x < kTiles; ++x) {
        grid->WeightMap(x, z) = 2;
        grid->SetNode(VelmorPathNode::create(static_cast<float>(x) + 0.5f, 0, 0, 0, 0, 0,
                                             static_cast<float>(z) + 0.5f, x, z));
      }
    }
    level->PathSystem = grid;
  }

  // Team 1 in a column around x = 40 facing +x, team 2 around x = 62 facing -x; each further twelve
  // a column of its own behind (three tiles further from the middle).
  void PlaceSoldiers() {
    for (int team = 1; team <= 2; ++team) {
      for (int i = 0; i < perTeam; ++i) {
        auto actor = std::make_shared<VelmorActor>();
        actor->Name = "Soldier" + std::to_string(team) + "_" + std::to_string(i);
        actor->Team = team;
        // Soldiers in play are enabled; a disabled one is left out of every sight test.
        actor->Enabled = 1;
        const int back = 3 * (i / 12);
        int x = team == 1 ? 38 + (i % 3) * 2 - back : 64 - (i % 3) * 2 + back;
        int z = 34 + (i % 12) * 4;
        if (inReach) {
          // Blocks 13 tiles apart, 8 columns and 12 rows at most: at most 29.2 apart and 40
          // degrees off the facing.
          x = team == 1 ? 47 - i / 12 : 60 + i / 12;
          z = 50 + i % 12;
        }
        actor->PathNode = grid->GetNode(x, z);
        actor->XPos = static_cast<float>(x) + 0.5f;
        actor->ZPos = static_cast<float>(z) + 0.5f;
        actor->StandardDirection = team == 1 ? 4 : 3;
        level->ObjectList[actor->Name] = actor;
        soldiers.push_back(actor);
      }
    }
  }

  // The walk: the first soldier of team 1 heads +x across the middle, tile by tile.
  Manager::Place WalkStep(int k) const {
    const auto& mover = soldiers.front();
    Manager::Place place;
    place.Tile = grid->GetNode(mover->PathNode->MapX + 1 + k, mover->PathNode->MapZ);
    place.Direction = 4;
    place.Stance = VelmorActor::STANCE_STANDING;
    place.Position = {place.Tile->X, 0.0f, place.Tile->Z};
    return place;
  }

  int PlanWalk() const {
    int count = 0;
    for (int k = 0; k < kWalk; ++k) {
      int show = 0, hide = 0;
      count += Manager::PretendUpdateActorLineOfSight(soldiers.front(), WalkStep(k), 1, show, hide);
    }
    return count;
  }

  // Takes the planned walk back: its events and their provisional counts.
  void ForgetPlan() const {
    auto& events = VelmorLineOfSightEventManager::Events();
    const std::vector<std::shared_ptr<VelmorLineOfSightEvent>> pending(events.begin(),
                                                                       events.end());
    for (const auto& event : pending) {
      event->RemovePretendUpdates();
      event->Unlink();
    }
    for (const auto& soldier : soldiers) soldier->LOSEventMap.clear();
  }

  CTVPhysics* Physics() const { return VelmorGame::GraphicsEngine->TVPhysics.get(); }
  // The recorded rays through the query the game casts them with (the any-hit one).
  int BareRays(const std::vector<Manager::Ray>& rays) const {
    int hits = 0;
    for (const auto& [from, to] : rays)
      hits += VelmorGame::GraphicsEngine->TVPhysics->RayBlocked(from, to);
    return hits;
  }
  // The same rays asking for the closest hit, as sight asked before it needed only a yes or no.
  int ClosestRays(const std::vector<Manager::Ray>& rays) const {
    cTV_COLLISIONRESULT result;
    int hits = 0;
    for (const auto& [from, to] : rays) {
      VelmorGame::GraphicsEngine->TVPhysics->AdvancedCollision(from, to, result);
      hits += result.bHasCollided;
    }
    return hits;
  }
};

// One world at a time, made afresh for another team size. It is given up before the program's
// exit (main, below): the game's class-wide state it uses (the sight tables among them) is made
// while the world is built, so as statics it would go first and leave the world's own teardown
// reaching into freed tables.
std::unique_ptr<World> world;

World& TheWorld(int perTeam = 12, bool inReach = false) {
  if (!world || world->perTeam != perTeam || world->inReach != inReach) {
    world.reset();
    world = std::make_unique<World>(perTeam, inReach);
  }
  return *world;
}

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The best of a few rounds, in this thread's processor time: other processes on the machine
// stretch the wall clock of both sides of a ratio differently.
template <class F>
double BestSeconds(F&& pass) {
  double best = 1e30;
  for (int round = 0; round < 5; ++round) {
    const double t0 = ThreadSeconds();
    pass();
    best = std::min(best, ThreadSeconds() - t0);
  }
  return best;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Where --dump-rays=DIR keeps each recompute's rays (sight-rays-<per team>.bin); empty: they go to
// a file of the run's own, given up once the bare program has read it.
std::filesystem::path dumpFolder;

// The rays of one recompute and the triangles they meet, as bench_sight_bare reads them (its
// opening comment has the layout).
bool WriteRays(const std::filesystem::path& file, int perTeam, const std::vector<float>& corners,
               const std::vector<Manager::Ray>& rays, int blocked) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  const std::uint32_t head[4] = {
      static_cast<std::uint32_t>(perTeam), static_cast<std::uint32_t>(corners.size() / 9),
      static_cast<std::uint32_t>(rays.size()), static_cast<std::uint32_t>(blocked)};
  out.write("VSIGHT1\n", 8);
  out.write(reinterpret_cast<const char*>(head), sizeof head);
  out.write(reinterpret_cast<const char*>(corners.data()),
            static_cast<std::streamsize>(corners.size() * sizeof(float)));
  for (const auto& [from, to] : rays) {
    const float segment[6] = {from.x, from.y, from.z, to.x, to.y, to.z};
    out.write(reinterpret_cast<const char*>(segment), sizeof segment);
  }
  return static_cast<bool>(out.flush());
}

// Runs bench_sight_bare (beside this program) on a dump and answers the median it prints, in its
// thread's processor time; a negative number when it could not be run or failed.
double BareProgramMs(const std::filesystem::path& dump) {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return -1;
  const std::string program = (self.parent_path() / "bench_sight_bare").string();
  const std::string file = dump.string();
  int pipe[2];
  if (::pipe(pipe) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe[0]);
  char* const args[] = {const_cast<char*>(program.c_str()), const_cast<char*>(file.c_str()),
                        nullptr};
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, args, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe[1]);
  std::string output;
  char buffer[512];
  for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
    output.append(buffer, static_cast<std::size_t>(got));
  ::close(pipe[0]);
  if (spawned != 0) return -1;
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return -1;
  const std::size_t at = output.find(" passes ");
  return at == std::string::npos ? -1 : std::strtod(output.c_str() + at + 8, nullptr);
}

template <class F>
void Report(benchmark::State& state, const World& world, F&& run, bool withBareProgram = false) {
  std::vector<Manager::Ray> rays;
  Manager::RecordRaysInto(&rays);
  run();
  Manager::RecordRaysInto(nullptr);
  // The bare baseline: the same rays through a bare Embree scene of the triangles the world's
  // rays meet (robust, as the world's scene is), the run and the bare rays taken in turns, the
  // median of each. Each side is timed on its second pass in a row: the first pass after the other
  // side's brings its own scene and data back into the processor's caches (some 3 to 12 percent
  // more, measured), a cost of the switch that neither a run in play nor a program casting these
  // rays alone pays, and that, charged to the bare side, made it slower here than in
  // bench_sight_bare.
  const std::vector<float> corners = velmor::bench::WorldCorners(*world.Physics(), nullptr);
  const velmor::bench::BareEmbreeScene bare(corners, RTC_SCENE_FLAG_ROBUST, false);
  int embreeHits = 0;
  const auto bareRays = [&] {
    embreeHits = 0;
    for (const auto& [from, to] : rays) embreeHits += bare.Any(from, to);
  };
  std::vector<double> runTimes, embreeTimes;
  for (int round = 0; round < 9; ++round) {
    run();
    double t0 = ThreadSeconds();
    run();
    runTimes.push_back(ThreadSeconds() - t0);
    bareRays();
    t0 = ThreadSeconds();
    bareRays();
    embreeTimes.push_back(ThreadSeconds() - t0);
  }
  const int gameBlocked = world.BareRays(rays);
  if (embreeHits != gameBlocked)
    state.SkipWithError("the world and the bare Embree scene disagree on the rays");
  state.counters["run ms"] = Median(runTimes) * 1e3;
  state.counters["Embree ms"] = Median(embreeTimes) * 1e3;
  state.counters["vs Embree"] = Median(runTimes) / Median(embreeTimes);
  if (withBareProgram) {
    const bool keep = !dumpFolder.empty();
    const std::filesystem::path folder = keep ? dumpFolder : world.folder;
    const auto file = folder / ("sight-rays-" + std::to_string(world.perTeam) +
                                (world.inReach ? "-in-reach" : "") + ".bin");
    if (!WriteRays(file, world.perTeam, corners, rays, gameBlocked)) {
      state.SkipWithError("the rays could not be written for the bare program");
      return;
    }
    const double ms = BareProgramMs(file);
    if (!keep) std::filesystem::remove(file);
    if (ms < 0) {
      state.SkipWithError("bench_sight_bare did not run, or answered the rays differently");
      return;
    }
    state.counters["bare program ms"] = ms;
    state.counters["Embree vs program"] = Median(embreeTimes) * 1e3 / ms;
  }
  const double runSeconds = BestSeconds(run);
  const double bareSeconds = BestSeconds([&] { benchmark::DoNotOptimize(world.BareRays(rays)); });
  const double n = static_cast<double>(rays.size());
  state.counters["rays"] = n;
  state.counters["rays/s"] = n / runSeconds;
  state.counters["bare rays/s"] = n / bareSeconds;
  state.counters["ray share"] = bareSeconds / runSeconds;
  const double closestSeconds =
      BestSeconds([&] { benchmark::DoNotOptimize(world.ClosestRays(rays)); });
  state.counters["closest rays/s"] = n / closestSeconds;
  state.counters["any-hit vs closest"] = bareSeconds / closestSeconds;
}

void BM_FullRecompute(benchmark::State& state) {
  World& world = TheWorld(static_cast<int>(state.range(0)));
  for (auto _ : state) Manager::CalculateAllTeamsLineOfSight(0);
  Report(
      state, world, [] { Manager::CalculateAllTeamsLineOfSight(0); }, true);
  state.counters["triangles"] = world.triangles;
}
BENCHMARK(BM_FullRecompute)
    ->ArgName("per_team")
    ->Arg(12)
    ->Arg(24)
    ->Arg(48)
    ->Arg(96)
    ->Unit(benchmark::kMillisecond);

void BM_FullRecomputeInReach(benchmark::State& state) {
  World& world = TheWorld(static_cast<int>(state.range(0)), true);
  for (auto _ : state) Manager::CalculateAllTeamsLineOfSight(0);
  Report(
      state, world, [] { Manager::CalculateAllTeamsLineOfSight(0); }, true);
  state.counters["triangles"] = world.triangles;
}
BENCHMARK(BM_FullRecomputeInReach)
    ->ArgName("per_team")
    ->Arg(12)
    ->Arg(24)
    ->Arg(48)
    ->Arg(96)
    ->Unit(benchmark::kMillisecond);

void BM_PlanWalk20Tiles24(benchmark::State& state) {
  World& world = TheWorld();
  Manager::CalculateAllTeamsLineOfSight(0);
  int interruptions = 0;
  for (auto _ : state) {
    interruptions = world.PlanWalk();
    world.ForgetPlan();
  }
  Report(state, world, [&] {
    world.PlanWalk();
    world.ForgetPlan();
  });
  state.counters["interrupting"] = interruptions;
  state.counters["triangles"] = world.triangles;
}
BENCHMARK(BM_PlanWalk20Tiles24)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // --dump-rays=DIR is this program's own flag, taken off before Google Benchmark reads the rest.
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--dump-rays=", 12) == 0) {
      dumpFolder = argv[i] + 12;
      std::filesystem::create_directories(dumpFolder);
    } else {
      argv[kept++] = argv[i];
    }
  }
  argv[kept] = nullptr;
  const int status = velmor::bench::RunBenchmarks(kept, argv);
  world.reset();
  return status;
}
