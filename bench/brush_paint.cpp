// Painting 1,000 meshes once, each with its own clone of a brush of one of the effect families
// (the first paint of a clone instantiates it: material, textures, effect), against the bare
// work underneath: the 3D engine's painting calls for the same meshes made directly. The "ratio"
// counter is the brush painting's time over the bare calls' time, both measured in this run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchEngine.h"
#include "bench/BenchMain.h"
#include "engine/render/brushes/VelmorBrush.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "foundation/xml/XmlDocument.h"
#include "game/shell/app/VelmorGame.h"

namespace {

constexpr int kMeshes = 1000;
// One brush per family: lit, light-count, lightmapped, alpha-tested, water, depth, shadow
// receiving, and an own-shader effect.
const char* const kBrushes[] = {
    R"(<VelmorBrush><BrushEffect EffectType="19" SpecularPower="4"/></VelmorBrush>)",
    R"(<VelmorBrush><BrushEffect EffectType="17" Technique="3"/></VelmorBrush>)",
    R"(<VelmorBrush><BrushEffect EffectType="2" Technique="1"/></VelmorBrush>)",
    R"(<VelmorBrush AlphaTest="True" AlphaRef="128"><BrushEffect EffectType="41"/></VelmorBrush>)",
    R"(<VelmorBrush><BrushEffect EffectType="42" Speed="25"/></VelmorBrush>)",
    R"(<VelmorBrush><BrushEffect EffectType="32"/></VelmorBrush>)",
    R"(<VelmorBrush><BrushEffect EffectType="33" Technique="1"/></VelmorBrush>)",
    R"(<VelmorBrush><BrushEffect EffectType="5" ColorFactor="0.3"/></VelmorBrush>)",
};

struct PaintEngine {
  VelmorGame game;
  // The game's own shader files, in the engine's folder.
  velmor::bench::BenchEngine engine{
      "brush", velmor::bench::EngineSetup().Size(1024, 768).NotTheGame().CopyData({"Shaders"})};
  std::vector<std::shared_ptr<Velmor3DMesh>> meshes;
  std::vector<std::shared_ptr<VelmorBrush>> library;

  PaintEngine() {
    for (int i = 0; i < kMeshes; ++i) meshes.push_back(engine->CreateBox(1, 1, 1, 0));
    for (const char* text : kBrushes) {
      velmor::XmlDocument doc = velmor::XmlDocument::Parse(text, "bench");
      library.push_back(engine->CreateBrushFromNode(doc.Root()));
    }
  }
};

void PaintThousandMeshes(benchmark::State& state) {
  PaintEngine bench;
  using Clock = std::chrono::steady_clock;
  Clock::duration brushTime{}, bareTime{};
  const std::size_t families = bench.library.size();
  for (auto _ : state) {
    const auto start = Clock::now();
    for (std::size_t i = 0; i < bench.meshes.size(); ++i) {
      bench.meshes[i]->Paint(bench.library[i % families]->Clone(), -1, 0);
    }
    const auto middle = Clock::now();
    // The bare calls: the shader, textures, material and modes of each mesh set directly.
    for (std::size_t i = 0; i < bench.meshes.size(); ++i) {
      CTVMesh& m = *bench.meshes[i]->TVMeshHandle;
      m.SetShaderEx(nullptr, 0, -1);
      for (int layer = 0; layer < 4; ++layer) m.SetTextureEx(layer, 0, -1);
      m.SetMaterial(0, -1);
      m.SetTextureClamping(0);
      m.SetLightingMode(0, 2, 2);
      m.SetBlendingMode(0, -1);
      m.SetMeshFormat(18);
    }
    const auto end = Clock::now();
    brushTime += middle - start;
    bareTime += end - middle;
  }
  state.counters["meshes"] = kMeshes;
  state.counters["brush_us"] =
      std::chrono::duration<double, std::micro>(brushTime).count() / state.iterations();
  state.counters["bare_us"] =
      std::chrono::duration<double, std::micro>(bareTime).count() / state.iterations();
  state.counters["ratio"] =
      bareTime.count() > 0 ? static_cast<double>(brushTime.count()) / bareTime.count() : 0.0;
}
BENCHMARK(PaintThousandMeshes)->Unit(benchmark::kMillisecond);

}  // namespace

VELMOR_BENCHMARK_MAIN();
