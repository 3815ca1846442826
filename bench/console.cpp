// One console line added to a transcript that is already full (the console's text area at its
// caption limit, so each line also pushes the oldest out), against a bare baseline on the same
// started game: the line's own width measured once, character by character, as breaking it into
// rows needs at least. The ratio counter is console time over baseline time, in this thread's
// processor time of the same run; it should not grow with the transcript, nor with the length of
// its last row.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/BenchEngine.h"
#include "bench/BenchMain.h"
#include "bench/BenchPaths.h"
#include "bench/BenchSupport.h"
#include "game/script/console/VelmorConsole.h"
#include "game/shell/app/VelmorGame.h"
#include "gui/gadgets/GadgetSkin.h"
#include "gui/system/VelmorGUIScripts.h"

namespace {

namespace fs = std::filesystem;

const std::string kLine = "Actor:Soldier7:31,44:North East|";

// The line's width taken for each of its prefixes, as the row breaking measures it.
float BareMeasure() {
  float width = 0.0f;
  for (std::size_t k = 1; k <= kLine.size(); ++k)
    width += velmor::gui::BoldTextWidth(kLine.substr(0, k));
  return width;
}

void ConsoleLineOnAFullTranscript(benchmark::State& state) {
  velmor::bench::LaunchedGame launched{
      "console",
      [](const fs::path& base) { fs::copy(VELMOR_DATA_DIR, base, fs::copy_options::recursive); }};
  while (VelmorConsole::Transcript().size() + kLine.size() <= velmor::gui::kMaxCaptionLength) {
    VelmorConsole::AddLineToConsole(kLine);
  }
  const auto add = [] { return VelmorConsole::AddLineToConsole(kLine); };
  for (auto _ : state) benchmark::DoNotOptimize(add());
  const double console = velmor::bench::BestSeconds(add);
  const double bare = velmor::bench::BestSeconds(BareMeasure);
  state.counters["console_us"] = console * 1e6;
  state.counters["bare_us"] = bare * 1e6;
  state.counters["ratio"] = bare > 0.0 ? console / bare : 0.0;
}
BENCHMARK(ConsoleLineOnAFullTranscript)->Unit(benchmark::kMicrosecond);

// The same line after one output of characters the font draws with no width, as long as the
// transcript holds: the last row is that whole output, and each line breaks it into rows again.
void ConsoleLineAfterARowOfNoWidth(benchmark::State& state) {
  velmor::bench::LaunchedGame launched{
      "console",
      [](const fs::path& base) { fs::copy(VELMOR_DATA_DIR, base, fs::copy_options::recursive); }};
  VelmorConsole::AddLineToConsole(std::string(velmor::gui::kMaxCaptionLength, '\1'));
  const auto add = [] { return VelmorConsole::AddLineToConsole("y"); };
  for (auto _ : state) benchmark::DoNotOptimize(add());
  const double console = velmor::bench::BestSeconds(add);
  const double bare = velmor::bench::BestSeconds(BareMeasure);
  state.counters["console_us"] = console * 1e6;
  state.counters["bare_us"] = bare * 1e6;
  state.counters["ratio"] = bare > 0.0 ? console / bare : 0.0;
}
BENCHMARK(ConsoleLineAfterARowOfNoWidth)->Unit(benchmark::kMicrosecond);

}  // namespace

VELMOR_BENCHMARK_MAIN();
