// One GUI step and frame on the stand-in's null renderer: the GUI's input step (mouse and
// keyboard), then the surface pass and the screen pass, with the theme and fonts of the demo data
// and a draw-every-gadget operation that draws 200 skin pieces and 20 captions into the surface.
// Two cases: nothing changed (the surface is reused: one quad for the GUI, one for the cursor) and
// a redraw asked for before every frame. The bare baseline is the same 200 pieces and 20 captions
// drawn alone; "vs bare" is each case's time over it, and "vs redraw" the unchanged frame's time
// over the redrawn one's (what redrawing only after a change saves).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/BenchEngine.h"
#include "bench/BenchMain.h"
#include "bench/BenchSupport.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/resources/VelmorTexture.h"
#include "game/shell/app/VelmorGame.h"
#include "gui/input/VelmorMouseState.h"
#include "gui/system/GUIHost.h"
#include "gui/system/qnGUISystem.h"
#include "gui/text/qnGUIFont.h"

namespace {

constexpr int kPieces = 200;
constexpr int kCaptions = 20;

// Nothing above the toolkit but the benchmark's own mouse state, which the GUI's mouse reads.
class BenchGUIHost final : public velmor::GUIHost {
 public:
  VelmorMouseState* MouseState() override { return &mouse; }
  VelmorMouseState mouse;
};

struct BenchGui {
  std::filesystem::path previous = std::filesystem::current_path();
  // Data paths are relative to the program folder.
  velmor::bench::BenchEngine engine{"gui", velmor::bench::EngineSetup()
                                               .Size(1024, 768)
                                               .EngineFolder(velmor::bench::DemoData())
                                               .RunFromData()};
  std::shared_ptr<qnUVSection> piece;
  int font = 0;
  BenchGUIHost host;

  BenchGui() {
    velmor::GUIHost::Install(&host);
    engine->InitGUI();
    piece = qnGUISystem::GetThemeImage("Button_middle_un.png");
    if (auto bold = qnGUIFont::GetFontByName("VeraBoldFont")) font = bold->FontID;
    qnGUISystem::SetRenderAllGadgetsCallback([this] { return DrawGadgets(); });
  }
  ~BenchGui() {
    velmor::GUIHost::Install(nullptr);
    std::filesystem::current_path(previous);
  }

  int DrawGadgets() {
    if (!piece || !qnGUISystem::ThemeTexture) return 0;
    const VelmorTexture& theme = *qnGUISystem::ThemeTexture;
    for (int i = 0; i < kPieces; ++i) {
      const float x = static_cast<float>((i % 20) * 50), y = static_cast<float>((i / 20) * 70);
      engine->DrawTexture2D(theme, x, y, x + 48, y + 32, -1, -2, -2, -2, piece->U1, piece->V1,
                            piece->U2, piece->V2);
    }
    for (int i = 0; i < kCaptions; ++i) {
      engine->DrawText2D("Start the mission", 10, static_cast<float>(i * 36), -1, font);
    }
    return 1;
  }

  void StepAndFrame(bool changed) {
    host.mouse.Update();
    qnGUISystem::UpdateInput(1.0f / 30.0f);
    if (changed) engine->TellGUIToRedraw();
    engine->RenderWorld(0.0f);
  }
};

using velmor::bench::BestSeconds;

void GuiStepAndFrame(benchmark::State& state) {
  const bool changed = state.range(0) != 0;
  BenchGui bench;
  for (auto _ : state) bench.StepAndFrame(changed);
  const double frame = BestSeconds([&] { bench.StepAndFrame(changed); });
  state.counters["vs bare"] = frame / BestSeconds([&] { return bench.DrawGadgets(); });
  if (!changed)
    state.counters["vs redraw"] = frame / BestSeconds([&] { bench.StepAndFrame(true); });
}
BENCHMARK(GuiStepAndFrame)->ArgName("changed")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

VELMOR_BENCHMARK_MAIN();
