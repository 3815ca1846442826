// Loading a brush library of 500 brushes (every brush with its texture names, material colours and
// half of them with a shader effect) through the brush library, against a bare libxml2 parse of
// the same file in the same iteration. The library adds the backup rotation, the category tree
// and building every brush; the counters give both times and their ratio.

#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "bench/BenchEngine.h"
#include "bench/BenchMain.h"
#include "engine/render/brushes/VelmorBrushObjectLibrary.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"

namespace {

// Generates a brush file as text, writes it to disk under a program folder and keeps the same
// bytes in memory, then times two ways of reading it. The fixture has to exist before the loop,
// because LoadLibrary takes no path and the file must already be in place. Each iteration builds a
// fresh library, and only its load counts as iteration time.
constexpr int kBrushes = 500;

std::string BrushElement(int i) {
  char colours[512];
  // The # flag keeps trailing zeros, so 0.1 is written as 0.100000000. SpecularR cycles through
  // five values: i = 7 gives 0.2 + 2 * 0.1 = 0.4.
  std::snprintf(colours, sizeof colours,
                "AmbientR=\"%#.9g\" AmbientG=\"%#.9g\" AmbientB=\"%#.9g\" AmbientA=\"%#.9g\" "
                "DiffuseR=\"%#.9g\" DiffuseG=\"%#.9g\" DiffuseB=\"%#.9g\" DiffuseA=\"%#.9g\" "
                "SpecularR=\"%#.9g\" SpecularG=\"%#.9g\" SpecularB=\"%#.9g\" SpecularA=\"%#.9g\" "
                "SpecularPower=\"%#.9g\"",
                0.1, 0.1, 0.1, 1.0, 0.8, 0.8, 0.8, 1.0, 0.2 + i % 5 * 0.1, 0.2, 0.2, 1.0, 20.0);
  std::ostringstream out;
  // Integer division puts 50 brushes in each category, Set0 to Set9; brush 120 lands in
  // \Bench\Set2\.
  out << "  <VelmorBrush LibraryCategory=\"\\Bench\\Set" << i / 50 << "\\\" LibraryName=\"Brush"
      << i << "\" LightingMode=\"" << i % 3
      << "\" MeshFormat=\"0\" SimpleBlendingMode=\"0\" SourceBlendingMode=\"0\" "
         "DestBlendingMode=\"0\" IgnoreGlow=\"False\" GlowEnabled=\"False\" "
         "MotionBlurEnabled=\"False\" "
      << colours
      << " AlphaTest=\"False\" AlphaRef=\"0\" DepthWrite=\"True\" "
         "BaseTextureFilename=\"Textures/Surfaces/Wall"
      << i << ".png\" NormalTextureFilename=\"Textures/Surfaces/Wall" << i
      << "N.png\" Stage0TextureType=\"0\" TextureClamping=\"False\"";
  // The start tag is still open here: odd brushes close it around a child element, even ones close
  // themselves.
  if (i % 2) return out.str() + ">\n    <BrushEffect EffectType=\"36\"/>\n  </VelmorBrush>\n";
  return out.str() + "/>\n";
}

struct BenchFolder {
  velmor::bench::ProgramFolder folder{"brushes"};
  std::string bytes;
  std::unique_ptr<VelmorGraphicsEngine> engine;

  BenchFolder() {
    std::filesystem::create_directories(folder / "Brushes");
    bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BrushLibrary>\n";
    for (int i = 0; i < kBrushes; ++i) bytes += BrushElement(i);
    bytes += "</BrushLibrary>\n";
    // The temporary stream closes at the end of this statement, so the file is flushed before the
    // engine is built.
    std::ofstream(folder / "Brushes/BrushLibrary.xml", std::ios::binary) << bytes;
    engine = std::make_unique<VelmorGraphicsEngine>();
  }
  // Ends the engine while the folder member is still alive.
  ~BenchFolder() { engine.reset(); }
};

void BM_LoadBrushLibrary(benchmark::State& state) {
  BenchFolder bench;
  using Clock = std::chrono::steady_clock;
  double libraryTotal = 0, bareTotal = 0;
  int brushes = 0;
  for (auto _ : state) {
    VelmorBrushObjectLibrary library;
    const auto start = Clock::now();
    library.LoadLibrary();
    const auto loaded = Clock::now();
    xmlDoc* doc = xmlReadMemory(bench.bytes.data(), static_cast<int>(bench.bytes.size()),
                                "BrushLibrary.xml", nullptr, XML_PARSE_NONET);
    benchmark::DoNotOptimize(doc);
    // Freeing the document falls inside the bare time.
    xmlFreeDoc(doc);
    const auto parsed = Clock::now();
    const double libraryTime = std::chrono::duration<double>(loaded - start).count();
    libraryTotal += libraryTime;
    bareTotal += std::chrono::duration<double>(parsed - loaded).count();
    state.SetIterationTime(libraryTime);
    // A null Library counts as 0, which trips the check after the loop; only the last iteration's
    // count is kept.
    brushes = library.Library ? library.Library->CountEntries() : 0;
  }
  if (brushes != kBrushes) state.SkipWithError("the library did not load every brush");
  const double n = static_cast<double>(state.iterations());
  state.counters["brushes"] = brushes;
  state.counters["library_ms"] = libraryTotal / n * 1e3;
  state.counters["bare_parse_ms"] = bareTotal / n * 1e3;
  state.counters["ratio"] = bareTotal > 0 ? libraryTotal / bareTotal : 0;
}
// Manual time makes the benchmark use the SetIterationTime value, keeping the bare parse out of
// the reported time.
BENCHMARK(BM_LoadBrushLibrary)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

VELMOR_BENCHMARK_MAIN();
