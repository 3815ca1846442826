// Reading the entity and area elements of a big level (500 entities, 200 areas) beside parsing the
// same text alone; one occlusion pass that hides and shows 200 areas with their objects beside a
// bare loop over the same flags.

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "foundation/xml/XmlDocument.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/VelmorArea.h"
#include "game/world/VelmorBoundingBox.h"
#include "game/world/VelmorEntity.h"
#include "game/world/VelmorLevel.h"
#include "game/world/VelmorOcclusionManager.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string LevelText() {
  std::string text = "<Items>";
  for (int i = 0; i < 500; ++i) {
    text += "<VelmorEntity EntityName=\"Crate" + std::to_string(i) +
            "\" EntityType=\"None\" BaseMeshFilenameAndPath=\"Meshes/Props/Crate.tvm\" "
            "BaseScale=\"1.0\" HitPoints=\"10\" ObstructPaths=\"True\" Mass=\"5\">"
            "<ControlMechanism BodyType=\"BOX\"/><BrushProperties><Brush0 BrushName=\"Wood\" "
            "BrushCategory=\"Props\"/></BrushProperties></VelmorEntity>";
  }
  for (int i = 0; i < 200; ++i) {
    text += "<VelmorArea AreaName=\"Area" + std::to_string(i) +
            "\" BaseMeshFilenameAndPath=\"Meshes/Demo/Floor.tvm\" BaseScale=\"1.0\" "
            "FloorMeshFilenameAndPath=\"Meshes/Demo/Floor.tvm\"><BrushProperties><Brush0 "
            "BrushName=\"Tiles\" BrushCategory=\"Floors\"/></BrushProperties></VelmorArea>";
  }
  return text + "</Items>";
}

void BM_ReadEntitiesAndAreas(benchmark::State& state) {
  const std::string text = LevelText();
  double readTotal = 0, bareTotal = 0;
  std::size_t objects = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    const velmor::XmlDocument doc = velmor::XmlDocument::Parse(text, "Level.xml");
    std::vector<std::shared_ptr<VelmorBaseObject>> read;
    for (xmlNode* e : velmor::xml::ChildElements(doc.Root())) {
      if (velmor::xml::IsElement(e, "VelmorEntity")) {
        read.push_back(VelmorEntity::CreateFromNode(e));
      } else {
        read.push_back(VelmorArea::CreateFromNode(e));
      }
    }
    const auto done = Clock::now();
    xmlDoc* bare = xmlReadMemory(text.data(), static_cast<int>(text.size()), "Level.xml", nullptr,
                                 XML_PARSE_NONET);
    benchmark::DoNotOptimize(bare);
    xmlFreeDoc(bare);
    const auto parsed = Clock::now();
    objects = read.size();
    const double t = std::chrono::duration<double>(done - start).count();
    readTotal += t;
    bareTotal += std::chrono::duration<double>(parsed - done).count();
    state.SetIterationTime(t);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["objects"] = static_cast<double>(objects);
  state.counters["read_ms"] = readTotal / n * 1e3;
  state.counters["bare_parse_ms"] = bareTotal / n * 1e3;
  state.counters["ratio"] = bareTotal > 0 ? readTotal / bareTotal : 0;
}
BENCHMARK(BM_ReadEntitiesAndAreas)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_OcclusionPass(benchmark::State& state) {
  auto level = std::make_shared<VelmorLevel>();
  std::vector<std::shared_ptr<VelmorArea>> areas;
  std::vector<std::shared_ptr<VelmorEntity>> crates;
  VelmorGame::CurrentLevel = level;
  for (int i = 0; i < 200; ++i) {
    auto area = std::make_shared<VelmorArea>();
    const float x = static_cast<float>(i % 20) * 4.0f, z = static_cast<float>(i / 20) * 4.0f;
    area->GlobalBoundingBox = VelmorBoundingBox::Create({x, 0, z}, {x + 4, 3, z + 4});
    area->GlobalBoundingBox->SetBox({x, 0, z}, {x + 4, 3, z + 4});
    level->ObjectList["Area" + std::to_string(1000 + i)] = area;
    areas.push_back(area);
  }
  VelmorBoundingBox box;
  box.SetBox({-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f});
  for (int i = 0; i < 500; ++i) {
    auto crate = std::make_shared<VelmorGeneralEntity>();
    crate->XPos = static_cast<float>(i % 25) * 3.2f + 1.0f;
    crate->ZPos = static_cast<float>(i / 25) * 2.0f + 1.0f;
    VelmorOcclusionManager::RegisterAutomatically(*crate, box);
    crates.push_back(crate);
  }
  std::vector<int> flags(areas.size(), 0);
  double passTotal = 0, bareTotal = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    for (auto& area : areas) VelmorOcclusionManager::OccludeArea(*area);
    for (auto& area : areas) VelmorOcclusionManager::UnOccludeArea(*area);
    const auto done = Clock::now();
    for (int& f : flags) f = 1;
    for (int& f : flags) f = 0;
    benchmark::DoNotOptimize(flags.data());
    const auto bare = Clock::now();
    const double t = std::chrono::duration<double>(done - start).count();
    passTotal += t;
    bareTotal += std::chrono::duration<double>(bare - done).count();
    state.SetIterationTime(t);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["pass_us"] = passTotal / n * 1e6;
  state.counters["bare_us"] = bareTotal / n * 1e6;
  state.counters["ratio"] = bareTotal > 0 ? passTotal / bareTotal : 0;
  VelmorGame::CurrentLevel.reset();
}
BENCHMARK(BM_OcclusionPass)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
