// Reading the entity and area elements of a big level (500 entities, 200 areas) beside parsing the
// same text alone; one occlusion pass that hides and shows 200 areas with their objects beside a
// bare loop over the same flags; compiling the tile grid of a 128 x 128 level (one floor area of
// 128 x 128 tiles, two triangles each) beside the bare segment picks of the same probes over the
// same floor (a centre and four corner probes per tile of the 130 x 130 grid).

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "bench/BenchSupport.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/tv3d65/core/CTVScene.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "foundation/xml/XmlDocument.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/level/VelmorArea.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/level/VelmorOcclusionManager.h"
#include "game/world/objects/VelmorBoundingBox.h"

namespace {

using Clock = std::chrono::steady_clock;

// Builds the text in memory, so no disk access enters the timing. The elements of a kind differ
// only in the number in their name: Crate0 to Crate499, then Area0 to Area199, all under one Items
// root.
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

// The read span covers parsing the text and making an object from each element, so its ratio to
// the bare parse includes a parse of its own. What lies above 1 is roughly the cost of walking the
// tree and building the objects.
void BM_ReadEntitiesAndAreas(benchmark::State& state) {
  const std::string text = LevelText();
  double readTotal = 0, bareTotal = 0;
  std::size_t objects = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    const velmor::XmlDocument doc = velmor::XmlDocument::Parse(text, "Level.xml");
    std::vector<std::shared_ptr<VelmorBaseObject>> read;
    for (xmlNode* e : velmor::xml::ChildElements(doc.Root())) {
      // LevelText writes just two element names, so whatever is not an entity can be taken as an
      // area. A third kind added to the text would need its own branch here.
      if (velmor::xml::IsElement(e, "VelmorEntity")) {
        read.push_back(VelmorEntity::CreateFromNode(e));
      } else {
        read.push_back(VelmorArea::CreateFromNode(e));
      }
    }
    const auto done = Clock::now();
    // The text is passed with its length, and "Level.xml" serves libxml2 merely as the document's
    // name; no file is opened. The span also takes in freeing the tree, while the objects and
    // document of the read above live until the iteration ends, past both spans.
    xmlDoc* bare = xmlReadMemory(text.data(), static_cast<int>(text.size()), "Level.xml", nullptr,
                                 XML_PARSE_NONET);
    benchmark::DoNotOptimize(bare);
    xmlFreeDoc(bare);
    const auto parsed = Clock::now();
    objects = read.size();
    const double t = std::chrono::duration<double>(done - start).count();
    readTotal += t;
    bareTotal += std::chrono::duration<double>(parsed - done).count();
    // With UseManualTime the framework counts just the time given here, so the bare parse in the
    // same iteration stays out of the reported time.
    state.SetIterationTime(t);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["objects"] = static_cast<double>(objects);
  state.counters["read_ms"] = readTotal / n * 1e3;
  state.counters["bare_parse_ms"] = bareTotal / n * 1e3;
  // Both totals cover the same iterations, so their quotient equals that of the means; a zero
  // baseline gives 0 instead of a division by zero.
  state.counters["ratio"] = bareTotal > 0 ? readTotal / bareTotal : 0;
}
BENCHMARK(BM_ReadEntitiesAndAreas)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_OcclusionPass(benchmark::State& state) {
  auto level = std::make_shared<VelmorLevel>();
  std::vector<std::shared_ptr<VelmorArea>> areas;
  std::vector<std::shared_ptr<VelmorEntity>> crates;
  // The current level is global state: it is set before the crates are registered and reset at the
  // end, so that it does not carry over into a later benchmark.
  VelmorGame::CurrentLevel = level;
  for (int i = 0; i < 200; ++i) {
    auto area = std::make_shared<VelmorArea>();
    // Areas lie in 10 rows of 20, each 4 x 4 units, covering 0 to 80 in x and 0 to 40 in z. Area
    // 27 has column 7 and row 1, so its corner is at (28, 4).
    const float x = static_cast<float>(i % 20) * 4.0f, z = static_cast<float>(i / 20) * 4.0f;
    area->GlobalBoundingBox = VelmorBoundingBox::Create({x, 0, z}, {x + 4, 3, z + 4});
    area->GlobalBoundingBox->SetBox({x, 0, z}, {x + 4, 3, z + 4});
    // Counting from 1000 gives all names the same length, so their text order is also their number
    // order.
    level->ObjectList["Area" + std::to_string(1000 + i)] = area;
    areas.push_back(area);
  }
  VelmorBoundingBox box;
  box.SetBox({-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f});
  for (int i = 0; i < 500; ++i) {
    auto crate = std::make_shared<VelmorGeneralEntity>();
    // The 25 x 20 crates stand at x from 1 to 77.8 and z from 1 to 39, so each one's position
    // falls inside the area grid. Crate 26, at (4.2, 3), stands in area 1.
    crate->XPos = static_cast<float>(i % 25) * 3.2f + 1.0f;
    crate->ZPos = static_cast<float>(i / 25) * 2.0f + 1.0f;
    VelmorOcclusionManager::RegisterAutomatically(*crate, box);
    // Registration is handed a plain reference, so this vector keeps the crates alive while the
    // passes run.
    crates.push_back(crate);
  }
  std::vector<int> flags(areas.size(), 0);
  double passTotal = 0, bareTotal = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    // All areas are hidden before the first is shown again, and the second sweep undoes the first,
    // so the next iteration starts with the areas shown.
    for (auto& area : areas) VelmorOcclusionManager::OccludeArea(*area);
    for (auto& area : areas) VelmorOcclusionManager::UnOccludeArea(*area);
    const auto done = Clock::now();
    for (int& f : flags) f = 1;
    for (int& f : flags) f = 0;
    // Lets the address of the flags escape, so the compiler cannot discard the final writes as
    // unused.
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

// A floor of `tiles` x `tiles` unit squares at height 0 from (0, 0), as an area's floor mesh.
std::shared_ptr<Velmor3DMesh> FloorMesh(CTVScene& scene, int tiles) {
  auto mesh = std::make_shared<Velmor3DMesh>();
  mesh->TVMeshHandle = scene.CreateMeshBuilder("Floor");
  CTVMesh& m = *mesh->TVMeshHandle;
  m.AddFace(0);
  for (int i = 0; i < tiles; ++i) {
    for (int j = 0; j < tiles; ++j) {
      const auto x0 = static_cast<float>(i), z0 = static_cast<float>(j);
      const auto v = [&m](float x, float z) { m.AddVertex(x, 0, z, 0, 1, 0, 0, 0, 0, 0); };
      // Both triangles share the diagonal from (x0, z0) to the opposite corner and wind the same
      // way, their edges' cross product pointing up along +y. The comma operator keeps the calls
      // in this corner order. 128 tiles a side give 32,768 triangles.
      v(x0, z0), v(x0, z0 + 1), v(x0 + 1, z0 + 1);
      v(x0, z0), v(x0 + 1, z0 + 1), v(x0 + 1, z0);
    }
  }
  return mesh;
}

void BM_Compile128(benchmark::State& state) {
  constexpr int kTiles = 128;
  auto engine = std::make_shared<VelmorGraphicsEngine>();
  engine->TVScene = CTVScene::create();
  VelmorGame::GraphicsEngine = engine;
  auto level = std::make_shared<VelmorLevel>();
  auto area = std::make_shared<VelmorArea>();
  area->setName("Floor");
  area->FloorMesh = FloorMesh(*engine->TVScene, kTiles);
  level->ObjectList["Floor"] = area;
  // The probes of a compilation with every tile hit: the centre, then a quarter tile along each
  // diagonal, over the grid compiling makes (two tiles past the floor, from 1.5).
  const auto bare = [&engine] {
    // Casts 130 x 130 x 5 = 84,500 vertical probes from height 10 to -10 through the floor at 0.
    // Centres run from 1.5 to 130.5 while the floor ends at 128, so the last three rows and
    // columns probe past its edge.
    int hits = 0;
    for (int i = 0; i < kTiles + 2; ++i) {
      for (int j = 0; j < kTiles + 2; ++j) {
        const float x = 1.5f + static_cast<float>(j), z = 1.5f + static_cast<float>(i);
        static constexpr float kAt[5][2] = {
            {0, 0}, {-0.25f, -0.25f}, {-0.25f, 0.25f}, {0.25f, 0.25f}, {0.25f, -0.25f}};
        for (const auto& d : kAt) {
          if (engine->ComplexLinePick(x + d[0], 10, z + d[1], x + d[0], -10, z + d[1], 1, 3)) {
            ++hits;
          }
        }
      }
    }
    return hits;
  };
  double compileTotal = 0, bareTotal = 0;
  int walkable = 0;
  for (auto _ : state) {
    // The same level is compiled again in each iteration, so its compiled mark is cleared first,
    // outside the timed span.
    level->PathSystemCompiled = 0;
    // Measures this thread's processor time, unlike the steady clock of the benchmarks above, so
    // time spent waiting is not counted.
    const double t0 = velmor::bench::ThreadSeconds();
    level->CreatePathSystem();
    const double t = velmor::bench::ThreadSeconds() - t0;
    compileTotal += t;
    state.SetIterationTime(t);
    // The floor is hidden again after compiling; the bare picks see it as compiling did.
    area->FloorMesh->Enable();
    area->FloorMesh->EnableCollision(-1, 3);
    const double b0 = velmor::bench::ThreadSeconds();
    benchmark::DoNotOptimize(bare());
    bareTotal += velmor::bench::ThreadSeconds() - b0;
    // Puts the floor back as compiling left it, so that the bare picks do not change what the next
    // compile starts from.
    area->FloorMesh->Disable(1);
    area->FloorMesh->DisableCollision(-1, 3);
    // Starts again from zero so that the counter describes one grid, the last compiled, and not a
    // sum over the iterations.
    walkable = 0;
    for (int j = 0; j < level->PathSystem->MapWidth; ++j) {
      for (int i = 0; i < level->PathSystem->MapHeight; ++i) {
        if (level->PathSystem->NodeAt(j, i)) ++walkable;
      }
    }
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["walkable"] = walkable;
  state.counters["compile_ms"] = compileTotal / n * 1e3;
  state.counters["bare_picks_ms"] = bareTotal / n * 1e3;
  state.counters["ratio"] = bareTotal > 0 ? compileTotal / bareTotal : 0;
  // The grid, the object list and the floor mesh are let go while the local engine pointer still
  // holds the engine and its scene.
  if (level->PathSystem) level->PathSystem->Destroy();
  level->ObjectList.clear();
  area->FloorMesh.reset();
  VelmorGame::GraphicsEngine.reset();
}
// A fixed count of three compiles replaces the framework's own choice of iterations; the means
// above are taken over these three.
BENCHMARK(BM_Compile128)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

VELMOR_BENCHMARK_MAIN();
