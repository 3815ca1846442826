// One empty game step plus one frame of the started game on the stand-in's null renderer: the
// whole start-up from a small game definition (no level, no actors), then the body of one loop
// pass that runs one step: identity cards, unit scanner, capture, input, the step, the per-step
// hook, the capture's end and the frame with its timing line in the debug log.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/BenchEngine.h"
#include "bench/BenchMain.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "game/interface/VelmorActorIDCard.h"
#include "game/interface/VelmorUnitScanner.h"
#include "game/shell/app/VelmorGame.h"

namespace {

namespace fs = std::filesystem;

struct StartedGame {
  velmor::bench::LaunchedGame launched{
      "game", [](const fs::path& base) {
        fs::create_directories(base / "Scripts");
        std::ofstream(base / "Game.XML") << "<Game Title=\"Bench\" Main=\"Scripts/Start.lua\" "
                                            "PublisherNameFolder=\"Bench\" "
                                            "GameNameFolder=\"Game\"/>";
        std::ofstream(base / "Scripts" / "Start.lua") << "-- nothing to do\n";
      }};

  StartedGame() {
    VelmorGame::Game->SetUpdateCallback(&VelmorGame::MainLoop);
    // Let the window settle so that each world update steps at once.
    for (int i = 0; i < 100 && VelmorGame::GraphicsEngine->UpdateTVWindow() == 0; ++i) {
    }
  }

  void StepAndFrame() {
    VelmorGame& game = *VelmorGame::Game;
    VelmorGraphicsEngine& engine = *VelmorGame::GraphicsEngine;
    const double dt = VelmorGame::FixedDelta;
    VelmorActorIDCard::UpdateAll();
    VelmorUnitScanner::Update();
    engine.CaptureWorld_Begin();
    VelmorGame::UpdateInput(static_cast<float>(dt));
    game.Update();
    game.UpdateCallback(dt);
    engine.CaptureWorld_End();
    VelmorGame::TweenFactor = 0.5f;
    game.Render();
  }
};

void GameStepAndFrame(benchmark::State& state) {
  StartedGame game;
  for (auto _ : state) game.StepAndFrame();
}
BENCHMARK(GameStepAndFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

VELMOR_BENCHMARK_MAIN();
