// Loading a level file as a mission load does (parse, read every object, run and scan the level
// script, name the companion folders), for the demo level and for a level of 2,000 objects, from
// the disk and from a data archive. The bare baseline in the same iteration is libxml2 parsing the
// same bytes alone; the counters give both times and their ratio ("ratio": the level's load over
// the bare parse). A row fails when the level loaded fewer objects than it ships (the demo at
// least its 22, a floor written here and not read from the file it loads, so an emptied demo
// level cannot pass) or when its script did not run (its turn-end function is neither bound nor
// defined in the level's script machine).

#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchEngine.h"
#include "bench/BenchMain.h"
#include "bench/BenchPaths.h"
#include "engine/files/VelmorArchive.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/zipengine/ZipEngine.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/world/level/VelmorLevel.h"

namespace {

constexpr int kBigObjects = 2000;
// The objects the demo level ships (data/Levels/Demo/Level.xml, made by tools/make_demo_level.py).
constexpr std::size_t kDemoObjects = 22;

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The objects a level file holds: one per LevelItem element.
std::size_t LevelItems(const std::string& xml) {
  std::size_t n = 0;
  for (std::size_t at = xml.find("<LevelItem>"); at != std::string::npos;
       at = xml.find("<LevelItem>", at + 1))
    ++n;
  return n;
}

// A level of kBigObjects objects: entities, areas and actors spread over a 100 x 100 map, every
// one with all the shared base attributes, as the level writer writes them.
std::string BigLevel() {
  static const char* const kTypes[] = {"VelmorEntity", "VelmorEntity", "VelmorArea", "VelmorActor"};
  std::string xml =
      "<?xml version=\"1.0\"?>\n<VelmorLevel Name=\"Big\" Tutorial=\"False\" "
      "MaxMapHeight=\"12.0000000\" Compiled=\"False\">\n";
  for (int i = 0; i < kBigObjects; ++i) {
    const char* type = kTypes[i % 4];
    char line[640];
    std::snprintf(line, sizeof line,
                  "  <LevelItem>\n    <%s>\n      <Object Name=\"Object%d\" XPosition=\"%#.9g\" "
                  "YPosition=\"%#.9g\" ZPosition=\"%#.9g\" XOrientation=\"%#.9g\" "
                  "YOrientation=\"%#.9g\" ZOrientation=\"%#.9g\" WOrientation=\"%#.9g\" "
                  "XScale=\"%#.9g\" YScale=\"%#.9g\" ZScale=\"%#.9g\" StandardDirection=\"Down\" "
                  "ShadowReceivingEnabled=\"True\" ShadowCastingEnabled=\"False\"/>\n    </%s>\n"
                  "  </LevelItem>\n",
                  type, i, (i % 100) + 0.5, 0.0, (i / 20) + 0.5, 0.0, 0.38268343, 0.0, 0.9238795,
                  1.0, 1.0 + (i % 3) * 0.5, 1.0, type);
    xml += line;
  }
  return xml + "</VelmorLevel>\n";
}

// A program folder with both levels on disk (under Disk/) and in an attached archive (the same
// data names without Disk/, which only the archive holds).
struct BenchFolder {
  velmor::bench::ProgramFolder folder{"level"};
  std::unique_ptr<VelmorGraphicsEngine> engine;
  std::string demoBytes, bigBytes;

  BenchFolder() {
    const std::filesystem::path demo = std::filesystem::path(VELMOR_DATA_DIR) / "Levels/Demo";
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& file : std::filesystem::recursive_directory_iterator(demo)) {
      if (!file.is_regular_file()) continue;
      files.emplace_back(
          "Levels/Demo/" + std::filesystem::relative(file.path(), demo).generic_string(),
          ReadAll(file.path()));
    }
    bigBytes = BigLevel();
    files.emplace_back("Levels/Big/Level.xml", bigBytes);
    files.emplace_back("Levels/Big/Big.lua",
                       "function Big_Object1_OnUse() end\nfunction Big_OnTurnEnd() end\n");
    demoBytes = ReadAll(demo / "Level.xml");

    ZipWriter writer;
    writer.OpenZip((folder / "Levels.pak").string(), 0);
    for (const auto& [name, bytes] : files) {
      std::filesystem::create_directories((folder / "Disk" / name).parent_path());
      std::ofstream(folder / "Disk" / name, std::ios::binary) << bytes;
      ZipRamStream stream(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
      writer.AddStream(&stream, name, "");
    }
    writer.CloseZip();

    engine = std::make_unique<VelmorGraphicsEngine>();
    engine->Archive = std::make_shared<VelmorArchive>();
    engine->Archive->AttachArchive("Levels.pak");
  }
  ~BenchFolder() { engine.reset(); }
};

BenchFolder& Folder() {
  static BenchFolder folder;
  return folder;
}

// Argument 0: 0 the demo level, 1 the big one; argument 1: 0 from the disk, 1 from the archive.
void BM_LoadLevel(benchmark::State& state) {
  BenchFolder& bench = Folder();
  const bool big = state.range(0) == 1;
  const bool archive = state.range(1) == 1;
  const std::string name = big ? "Big" : "Demo";
  const std::string prefix = archive ? "" : "Disk/";
  const std::string path = prefix + "Levels/" + name + "/Level.xml";
  const std::string script = prefix + "Levels/" + name + "/" + name + ".lua";
  const std::string& bytes = big ? bench.bigBytes : bench.demoBytes;
  using Clock = std::chrono::steady_clock;
  double levelTotal = 0, bareTotal = 0;
  std::size_t objects = 0;
  bool scriptRan = true;
  for (auto _ : state) {
    const auto start = Clock::now();
    auto level = VelmorLevel::ImportFromFile(path, script);
    const auto loaded = Clock::now();
    xmlDoc* doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), path.c_str(), nullptr,
                                XML_PARSE_NONET);
    benchmark::DoNotOptimize(doc);
    xmlFreeDoc(doc);
    const auto parsed = Clock::now();
    objects = level ? level->ObjectList.size() : 0;
    // The script ran when its turn-end function is bound to the level and defined in its machine.
    const std::string turnEnd = name + "_OnTurnEnd";
    scriptRan =
        scriptRan && level && level->OnTurnEndEventName == turnEnd && level->VM &&
        level->VM->RunLuaScriptFromString("assert(type(" + turnEnd + ") == 'function')").empty();
    if (level) level->Destroy();
    const double levelTime = std::chrono::duration<double>(loaded - start).count();
    levelTotal += levelTime;
    bareTotal += std::chrono::duration<double>(parsed - loaded).count();
    state.SetIterationTime(levelTime);
  }
  // Every object of the file, and the two directional lights the root makes. The demo level may
  // grow (its objects then counted in its file) but never fall below what it ships.
  const std::size_t items = big ? kBigObjects : std::max(LevelItems(bytes), kDemoObjects);
  const std::size_t expected = items + 2;
  if (objects != expected) {
    const std::string error =
        "the level loaded " + std::to_string(objects) + " objects of " + std::to_string(expected);
    state.SkipWithError(error.c_str());
  } else if (!scriptRan) {
    state.SkipWithError(("the level script " + script + " did not run").c_str());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["objects"] = static_cast<double>(objects);
  state.counters["level_ms"] = levelTotal / n * 1e3;
  state.counters["bare_parse_ms"] = bareTotal / n * 1e3;
  state.counters["ratio"] = bareTotal > 0 ? levelTotal / bareTotal : 0;
  state.counters["script ran"] = scriptRan ? 1 : 0;
}
BENCHMARK(BM_LoadLevel)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"big", "archive"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

VELMOR_BENCHMARK_MAIN();
