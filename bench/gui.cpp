// One GUI step and one full draw of every interface with the demo's main menu open and 200 more
// gadgets on it (buttons, labels and canvases in windows), against a bare baseline on the same
// started engine: the same count of plain 2D textured quads and texts drawn directly. The ratio
// counter is GUI time over baseline time, in this thread's processor time of the same run.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/BenchEngine.h"
#include "bench/BenchMain.h"
#include "bench/BenchPaths.h"
#include "bench/BenchSupport.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "game/shell/app/VelmorGame.h"
#include "gui/system/VelmorGUIScripts.h"
#include "gui/system/VelmorGUISystem.h"
#include "gui/system/VelmorInterface.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "gui/system/qnGUISystem.h"

namespace {

namespace fs = std::filesystem;

constexpr int kGadgets = 200;

struct MenuGame {
  velmor::bench::LaunchedGame launched{
      "menu",
      [](const fs::path& base) { fs::copy(VELMOR_DATA_DIR, base, fs::copy_options::recursive); }};

  MenuGame() {
    VelmorGame::Game->RunStartingScript();
    auto menu = VelmorInterfaceManager::Get(VelmorInterfaceManager::MainMenu);
    // 200 more gadgets: per window a label, a button and a canvas-free select button.
    for (int i = 0; i < kGadgets / 4; ++i) {
      const int x = (i % 10) * 100, y = 160 + (i / 10) * 110;
      auto window = menu->AddWindow("W" + std::to_string(i), x, y, 100, 100, nullptr);
      menu->AddLabel("Label " + std::to_string(i), x + 10, y + 30, window.get(), 1);
      menu->AddButton("B" + std::to_string(i), x + 10, y + 50, 80, window.get());
      menu->AddSelectButton(x + 10, y + 75, 80, window.get())->AddGadgetItem("Item", "", "");
    }
  }
};

int GuiStepAndDraw() {
  VelmorGUISystem::Update(1.0f / 30.0f);
  return VelmorGUISystem::RenderAllGadgets();
}

// The same number of quads (three skin pieces a gadget) and texts, drawn straight.
int BareDraws() {
  VelmorGraphicsEngine& engine = *VelmorGame::GraphicsEngine;
  const VelmorTexture* theme = qnGUISystem::ThemeTexture.get();
  const int font = velmor::gui::FontId(velmor::gui::FindFont("VeraBoldFont"));
  engine.Begin2D();
  for (int i = 0; i < kGadgets * 3; ++i) {
    if (theme) {
      engine.DrawTexture2D(*theme, 10.0f, 10.0f, 90.0f, 30.0f, -1, -2, -2, -2, 0.0f, 0.0f, 0.1f,
                           0.1f);
    }
  }
  engine.End2D();
  engine.BeginText();
  for (int i = 0; i < kGadgets; ++i) engine.DrawText2D("Label", 10.0f, 10.0f, -1, font);
  engine.EndText();
  return kGadgets;
}

void GuiStepAndDrawWithMenu(benchmark::State& state) {
  MenuGame game;
  for (auto _ : state) benchmark::DoNotOptimize(GuiStepAndDraw());
  const double gui = velmor::bench::BestSeconds(GuiStepAndDraw);
  const double bare = velmor::bench::BestSeconds(BareDraws);
  state.counters["gui_us"] = gui * 1e6;
  state.counters["bare_us"] = bare * 1e6;
  state.counters["ratio"] = bare > 0.0 ? gui / bare : 0.0;
}
BENCHMARK(GuiStepAndDrawWithMenu)->Unit(benchmark::kMicrosecond);

// Wrapping a briefing of N characters into the briefing's 360-pixel lines, against a bare
// baseline of measuring the whole text once: the ratio stays about the same as N grows when the
// wrapping takes time in proportion to the text (it grew with the cube of N before).
void WrapLongBriefing(benchmark::State& state) {
  MenuGame game;
  const int font = velmor::gui::FontId(velmor::gui::FindFont("VeraBoldFont"));
  std::string text;
  while (text.size() < static_cast<std::size_t>(state.range(0))) {
    text += "patrol" + std::to_string(text.size() % 89) + " ";
  }
  const auto wrap = [&] { return velmor::gui::WrapText(text, font, 360.0f).size(); };
  const auto measure = [&] {
    float w = 0.0f, h = 0.0f;
    velmor::gui::TextSize(text, font, w, h);
    return w;
  };
  for (auto _ : state) benchmark::DoNotOptimize(wrap());
  const double wrapped = velmor::bench::BestSeconds(wrap);
  const double bare = velmor::bench::BestSeconds(measure);
  state.counters["wrap_us"] = wrapped * 1e6;
  state.counters["bare_us"] = bare * 1e6;
  state.counters["ratio"] = bare > 0.0 ? wrapped / bare : 0.0;
}
BENCHMARK(WrapLongBriefing)->Arg(1000)->Arg(6000)->Arg(30000)->Unit(benchmark::kMicrosecond);

}  // namespace

VELMOR_BENCHMARK_MAIN();
