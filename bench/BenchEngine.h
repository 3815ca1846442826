#pragma once
// The bring-up every benchmark of the engine needs, in one place: a scratch folder of the
// process's own, the game's settings and engine host, the graphics engine on the null renderer,
// and the demo level as the game loads it; each torn down in the order the game's class-wide
// state requires (before the statics it depends on go at exit).

#include <unistd.h>

#include <cstdlib>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "bench/BenchPaths.h"
#include "engine/host/EngineHost.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/ini/INIFileManager.h"
#include "foundation/tv3d65/core/CTVEngine.h"
#include "foundation/tv3d65/core/CTVMathLibrary.h"
#include "foundation/tv3d65/core/CTVScene.h"
#include "game/shell/app/GameEngineHost.h"
#include "game/shell/app/VelmorEngineModule.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/app/VelmorLauncher.h"
#include "game/world/level/VelmorLevel.h"
#include "platform/audio/AudioTesting.h"

namespace velmor::bench {

// A fresh folder under the system's temporary one, named by the benchmark and the process, and
// removed with everything in it when done.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& tag)
      : path_(std::filesystem::temp_directory_path() /
              ("velmor-bench-" + tag + "-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    // A benchmark that ran from inside the folder must not keep it.
    if (std::filesystem::current_path(ignored).string().rfind(path_.string(), 0) == 0)
      std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The folder with its trailing slash, as the engine and the settings take folders.
  std::string Dir() const { return path_.string() + "/"; }

 private:
  std::filesystem::path path_;
};

// The demo data for a benchmark that runs from it as the game runs from its folder: a copy of the
// source tree's data/ made once per process in a scratch folder of its own (removed at exit), so
// what the game writes beside its data (the libraries' rotating backups, the 3D engine's log when
// no user folder is set) stays out of the source tree. Ends with "/".
inline const std::string& DemoData() {
  static const ScratchFolder copy("demo-data");
  static const std::string dir = [] {
    std::filesystem::copy(VELMOR_DATA_DIR, copy.Path(), std::filesystem::copy_options::recursive);
    return copy.Dir();
  }();
  return dir;
}

// A scratch folder the process runs from, as the game runs from its program folder: the working
// folder and the engine's base folder for data paths. The working folder before it comes back.
class ProgramFolder {
 public:
  explicit ProgramFolder(const std::string& tag)
      : scratch_(tag), previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(scratch_.Path());
    VelmorGraphicsEngine::SetBaseFolder(scratch_.Dir());
  }
  ~ProgramFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;

  const std::filesystem::path& Path() const { return scratch_.Path(); }
  std::filesystem::path operator/(const std::filesystem::path& name) const {
    return scratch_.Path() / name;
  }

 private:
  ScratchFolder scratch_;
  std::filesystem::path previous_;
};

// How a benchmark's engine is brought up: the game's way unless said otherwise.
struct EngineSetup {
  int width = 800, height = 600;
  // The game's settings, data folder and test audio devices in the scratch folder: what the game
  // has before it starts its engine.
  bool gameSettings = true;
  // The game's mode flag (the game, not one of its tools).
  bool gameMode = true;
  // The game's own engine host; false: the engine's default one (unless `host` names another).
  bool gameHost = true;
  EngineHost* host = nullptr;
  // The engine's folder: the scratch folder unless named (or the copy below).
  std::string engineFolder;
  // Run from the demo data as the game runs from its folder: the working folder and the
  // engine's base folder for data paths are set to the demo data's copy (DemoData, or the copy
  // below).
  bool runFromData = false;
  // Parts of the demo data (folders or files; "" for all of it) copied into the scratch folder's
  // "data/" before the engine starts, for benchmarks that write beside what they read; the copy
  // is then the engine's folder and the one run from.
  std::vector<std::string> copyData;

  EngineSetup& Size(int w, int h) {
    width = w;
    height = h;
    return *this;
  }
  // The engine alone, as the game's tools bring it up: no settings, mode flag or game host.
  EngineSetup& EngineOnly() {
    gameSettings = gameMode = gameHost = false;
    return *this;
  }
  EngineSetup& NotTheGame() {
    gameMode = false;
    return *this;
  }
  EngineSetup& Host(EngineHost* other) {
    host = other;
    return *this;
  }
  EngineSetup& EngineFolder(const std::string& folder) {
    engineFolder = folder;
    return *this;
  }
  EngineSetup& RunFromData() {
    runFromData = true;
    return *this;
  }
  EngineSetup& CopyData(std::vector<std::string> parts) {
    copyData = std::move(parts);
    return *this;
  }
};

// The graphics engine on the stand-in's null renderer, set as the game's, with its scratch folder.
class BenchEngine {
 public:
  explicit BenchEngine(const std::string& tag, const EngineSetup& setup = {}) : scratch_(tag) {
    std::string data = setup.runFromData && setup.copyData.empty() ? DemoData() : "";
    std::string engineFolder = setup.engineFolder.empty() ? scratch_.Dir() : setup.engineFolder;
    if (!setup.copyData.empty()) {
      const std::filesystem::path copy = scratch_.Path() / "data";
      for (const std::string& part : setup.copyData) {
        std::filesystem::create_directories((copy / part).parent_path());
        std::filesystem::copy(std::filesystem::path(VELMOR_DATA_DIR) / part, copy / part,
                              std::filesystem::copy_options::recursive);
      }
      data = engineFolder = copy.string() + "/";
    }
    if (setup.runFromData) {
      std::filesystem::current_path(data);
      VelmorGraphicsEngine::SetBaseFolder(data);
    }
    // The settings folder is the scratch folder even for the engine alone: with none set, the
    // engine's capability cache ("Game.ini") goes to the working folder, the data run from.
    INIFileManager::Initialize(scratch_.Dir());
    if (setup.gameSettings) {
      VelmorGame::DataFolder = scratch_.Dir();
      platform::audio::testing::UseTestDevices({"Speakers"});
    }
    if (setup.gameMode) VelmorGame::MODE_GAME = 1;
    if (setup.host) {
      EngineHost::Install(setup.host);
      ownHost_ = true;
    } else if (setup.gameHost) {
      InstallGameEngineHost();
    }
    engine_ = std::make_shared<VelmorGraphicsEngine>();
    engine_->Initialize(engineFolder, setup.width, setup.height, 1, 32, 0, 1, 0, 0, nullptr,
                        nullptr);
    VelmorGame::GraphicsEngine = engine_;
  }
  ~BenchEngine() {
    VelmorGame::GraphicsEngine.reset();
    engine_->Shutdown();
    engine_->ReleaseAll();
    engine_.reset();
    if (ownHost_) EngineHost::Install(nullptr);
    ResetClassWideState();
  }
  BenchEngine(const BenchEngine&) = delete;
  BenchEngine& operator=(const BenchEngine&) = delete;

  VelmorGraphicsEngine& Engine() const { return *engine_; }
  VelmorGraphicsEngine* operator->() const { return engine_.get(); }
  const std::shared_ptr<VelmorGraphicsEngine>& Shared() const { return engine_; }
  const ScratchFolder& Scratch() const { return scratch_; }
  std::string Dir() const { return scratch_.Dir(); }

 private:
  ScratchFolder scratch_;
  std::shared_ptr<VelmorGraphicsEngine> engine_;
  bool ownHost_ = false;
};

// The engine's scene objects alone, with no window, settings, host or files: for benchmarks of
// the entities and their maths. Set as the game's engine, since the game's objects reach it there.
class SceneEngine {
 public:
  SceneEngine() : engine_(std::make_shared<VelmorGraphicsEngine>()) {
    engine_->TVEngine = CTVEngine::Create();
    engine_->TVEngine->Init3DFullScreen(800, 600, 32, 1, 0, 0, 0, 0);
    engine_->TVScene = CTVScene::create();
    engine_->TVMathLibrary = CTVMathLibrary::create();
    VelmorGame::GraphicsEngine = engine_;
  }
  ~SceneEngine() {
    VelmorGame::GraphicsEngine.reset();
    engine_->ReleaseAll();
    engine_.reset();
    ResetClassWideState();
  }
  SceneEngine(const SceneEngine&) = delete;
  SceneEngine& operator=(const SceneEngine&) = delete;

  VelmorGraphicsEngine* operator->() const { return engine_.get(); }
  const std::shared_ptr<VelmorGraphicsEngine>& Shared() const { return engine_; }

 private:
  std::shared_ptr<VelmorGraphicsEngine> engine_;
};

// The demo level, read from the working folder as the game reads it and made the current level;
// destroyed (and no longer current, nor the player whose turn it was) before the engine under it
// goes.
class BenchLevel {
 public:
  BenchLevel() = default;
  ~BenchLevel() {
    VelmorGame::CurrentPlayer.reset();
    VelmorGame::CurrentLevel.reset();
    if (level_) level_->Destroy();
  }
  BenchLevel(const BenchLevel&) = delete;
  BenchLevel& operator=(const BenchLevel&) = delete;

  // Once the engine and whatever the level's objects need of the game are up.
  void Load(const std::string& script = "Levels/Demo/Demo.lua",
            const std::string& file = "Levels/Demo/Level.xml") {
    level_ = VelmorLevel::ImportFromFile(file, script);
    VelmorGame::CurrentLevel = level_;
  }

  VelmorLevel* operator->() const { return level_.get(); }
  VelmorLevel& operator*() const { return *level_; }

 private:
  std::shared_ptr<VelmorLevel> level_;
};

// The game started as its launcher starts it, from the program folder "base" in a scratch
// folder, which `prepare` fills with the game's files first; the user's data folder is the
// scratch folder's "home". The game is shut down and the working folder before it restored.
class LaunchedGame {
 public:
  template <class Prepare>
  LaunchedGame(const std::string& tag, Prepare&& prepare)
      : scratch_(tag), previous_(std::filesystem::current_path()) {
    const std::filesystem::path base = scratch_.Path() / "base";
    std::filesystem::create_directories(base);
    std::filesystem::create_directories(scratch_.Path() / "home");
    prepare(base);
    ::setenv("XDG_DATA_HOME", (scratch_.Path() / "home").c_str(), 1);
    std::filesystem::current_path(base);
    platform::audio::testing::UseTestDevices({"Speakers"});
    EngineModuleInit();
    VelmorLauncher::Initialize(0, 0, nullptr);
    VelmorGame::Game->InitGame();
  }
  ~LaunchedGame() {
    VelmorGame::Game->ShutdownGame();
    VelmorGame::Shutdown();
    ResetClassWideState();
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }
  LaunchedGame(const LaunchedGame&) = delete;
  LaunchedGame& operator=(const LaunchedGame&) = delete;

 private:
  ScratchFolder scratch_;
  std::filesystem::path previous_;
};

}  // namespace velmor::bench
