// One empty game step plus one frame of the started game on the stand-in's null renderer: the
// whole start-up from a small game definition (no level, no actors), then the body of one loop
// pass that runs one step: identity cards, unit scanner, capture, input, the step, the per-step
// hook, the capture's end and the frame with its timing line in the debug log.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/core/ClassStateRegistry.h"
#include "game/shell/app/VelmorEngineModule.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/app/VelmorLauncher.h"
#include "gui/VelmorActorIDCard.h"
#include "gui/VelmorUnitScanner.h"
#include "platform/audio/AudioTesting.h"

namespace {

namespace fs = std::filesystem;

struct StartedGame {
  fs::path folder;
  fs::path oldCwd;

  StartedGame() {
    folder = fs::temp_directory_path() / ("velmor-bench-game-" + std::to_string(::getpid()));
    fs::create_directories(folder / "base" / "Scripts");
    std::ofstream(folder / "base" / "Game.XML")
        << "<Game Title=\"Bench\" Main=\"Scripts/Start.lua\" PublisherNameFolder=\"Bench\" "
           "GameNameFolder=\"Game\"/>";
    std::ofstream(folder / "base" / "Scripts" / "Start.lua") << "-- nothing to do\n";
    ::setenv("XDG_DATA_HOME", (folder / "home").c_str(), 1);
    fs::create_directories(folder / "home");
    oldCwd = fs::current_path();
    fs::current_path(folder / "base");
    platform::audio::testing::UseTestDevices({"Speakers"});
    EngineModuleInit();
    VelmorLauncher::Initialize(0, 0, nullptr);
    VelmorGame::Game->InitGame();
    VelmorGame::Game->SetUpdateCallback(&VelmorGame::MainLoop);
    // Let the window settle so that each world update steps at once.
    for (int i = 0; i < 100 && VelmorGame::GraphicsEngine->UpdateTVWindow() == 0; ++i) {
    }
  }
  ~StartedGame() {
    VelmorGame::Game->ShutdownGame();
    VelmorGame::Shutdown();
    velmor::ResetClassWideState();
    fs::current_path(oldCwd);
    std::error_code ec;
    fs::remove_all(folder, ec);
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

BENCHMARK_MAIN();
