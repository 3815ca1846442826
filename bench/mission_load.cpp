// Loading the demo mission as a new game does: the mission file read, its level file read with the
// level's objects made and its script machine built and bound, the win script run, then everything
// destroyed again. The bare baseline is libxml2 parsing the same two files alone, in the same
// iteration; the counters give both times and their ratio. Both are run with the files on disk and
// with them in a data archive.

#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "bench/BenchEngine.h"
#include "bench/BenchMain.h"
#include "bench/BenchPaths.h"
#include "engine/files/VelmorArchive.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/zipengine/ZipEngine.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/mission/VelmorMission.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The demo mission and its level in a temporary base folder, either as they are in data/ or packed
// into the archives "Missions.pak" and "Levels.pak".
struct BenchFolder {
  velmor::bench::ProgramFolder folder{"mission"};
  std::string missionBytes, levelBytes;
  std::unique_ptr<VelmorGraphicsEngine> engine;

  explicit BenchFolder(bool archived) {
    const fs::path data = VELMOR_DATA_DIR;
    missionBytes = ReadAll(data / "Missions/Demo/Mission.xml");
    levelBytes = ReadAll(data / "Levels/Demo/Level.xml");
    if (archived) {
      Pack("Missions.pak", data, "Missions/Demo");
      Pack("Levels.pak", data, "Levels/Demo");
    } else {
      fs::create_directories(folder / "Missions");
      fs::create_directories(folder / "Levels");
      fs::copy(data / "Missions/Demo", folder / "Missions/Demo", fs::copy_options::recursive);
      fs::copy(data / "Levels/Demo", folder / "Levels/Demo", fs::copy_options::recursive);
    }
    engine = std::make_unique<VelmorGraphicsEngine>();
    engine->Archive = std::make_shared<VelmorArchive>();
    if (archived) {
      engine->Archive->AttachArchive("Missions.pak");
      engine->Archive->AttachArchive("Levels.pak");
    }
  }
  ~BenchFolder() { engine.reset(); }

  // Every file below data/<tree> as an entry of the archive `name` in the base folder.
  void Pack(const std::string& name, const fs::path& data, const std::string& tree) const {
    ZipWriter writer;
    writer.OpenZip((folder / name).string(), 0);
    for (const auto& entry : fs::recursive_directory_iterator(data / tree)) {
      if (!entry.is_regular_file()) continue;
      const std::string bytes = ReadAll(entry.path());
      ZipRamStream stream(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
      writer.AddStream(&stream, fs::relative(entry.path(), data).generic_string(), "");
    }
    writer.CloseZip();
  }
};

void BM_LoadDemoMission(benchmark::State& state) {
  BenchFolder bench(state.range(0) == 1);
  using Clock = std::chrono::steady_clock;
  double missionTotal = 0, bareTotal = 0;
  std::size_t objects = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    auto mission = VelmorMission::ImportFromFile("Missions/Demo/Mission.xml");
    auto level = mission ? mission->LoadLevel("") : nullptr;
    objects = level ? level->ObjectList.size() : 0;
    if (mission) mission->Destroy();
    mission.reset();
    level.reset();
    const auto loaded = Clock::now();
    for (const std::string* bytes : {&bench.missionBytes, &bench.levelBytes}) {
      xmlDoc* doc = xmlReadMemory(bytes->data(), static_cast<int>(bytes->size()), "file.xml",
                                  nullptr, XML_PARSE_NONET);
      benchmark::DoNotOptimize(doc);
      xmlFreeDoc(doc);
    }
    const auto parsed = Clock::now();
    const double missionTime = std::chrono::duration<double>(loaded - start).count();
    missionTotal += missionTime;
    bareTotal += std::chrono::duration<double>(parsed - loaded).count();
    state.SetIterationTime(missionTime);
  }
  if (objects == 0) state.SkipWithError("the demo mission's level did not load");
  const double n = static_cast<double>(state.iterations());
  state.counters["objects"] = static_cast<double>(objects);
  state.counters["mission_ms"] = missionTotal / n * 1e3;
  state.counters["bare_parse_ms"] = bareTotal / n * 1e3;
  state.counters["ratio"] = bareTotal > 0 ? missionTotal / bareTotal : 0;
}
BENCHMARK(BM_LoadDemoMission)
    ->ArgName("archived")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

VELMOR_BENCHMARK_MAIN();
