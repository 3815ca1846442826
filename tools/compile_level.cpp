// velmor_compile_level: compiles a level's tile grid as the game does and writes it into the
// level's PathSystem folder. Run in the data folder with the level file's path inside it:
//     cd data && ../build/debug/tools/velmor_compile_level Levels/Demo/Level.xml
// The level's areas are instantiated on a headless 3D engine, the grid is cast onto their floor
// meshes with the level's own compilation, and PathSystem.xml, its maps and NodeMap.xml are saved.
//
// With --lightmaps the level's areas are lightmapped instead, as the level editor does: each
// area's base mesh is baked into AreaLMMesh<n>.tvm and AreaLightmap<n>.png beside the level file,
// its lightmapped fallback brushes go into Brushes/BrushLibrary.xml (category Areas\<level>\),
// and the level file is written again naming them. --threads N lights texels on N threads (the
// machine's cores by default). Progress lines go to the console.
//
// The level is read as the game reads it, with the particle library its weather is looked up in.
// The engine's settings and logs go to a scratch folder that is removed afterwards; the mistakes
// the reading said there (the log's warnings) are repeated on the standard error stream, as
// whoever compiles the level is the one to mend them. Exit code 0
// on success, 1 when the level cannot be read, its floors span more than a grid may (the message
// names the largest span) or it yields no walkable tile (or, lightmapping, has no area), 2 for a
// bad command line.

#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/lightmap/VelmorLowLevelLightmapper.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/ini/INIFileManager.h"
#include "game/shell/app/GameEngineHost.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/level/VelmorArea.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/particles/VelmorParticleSystemObjectLibrary.h"

namespace {

int WalkableTiles(const VelmorPathSystem& grid) {
  int count = 0;
  for (int x = 0; x < grid.MapWidth; ++x) {
    for (int z = 0; z < grid.MapHeight; ++z) {
      if (grid.NodeAt(x, z)) ++count;
    }
  }
  return count;
}

// Saves the grid the level compiled; 0, or 1 when it made none or one without a walkable tile.
int Grid(VelmorLevel& level, const std::string& file) {
  const int walkable = level.PathSystem ? WalkableTiles(*level.PathSystem) : 0;
  if (!level.PathSystem && !level.GridRefusal.empty()) {
    std::cerr << file << ": no tile grid: " << level.GridRefusal << "\n";
    return 1;
  }
  if (walkable == 0) {
    std::cerr << file << ": no walkable tile (does an area have a floor mesh?)\n";
    return 1;
  }
  level.SavePathSystem("");
  std::cout << file << ": " << level.PathSystem->MapWidth << " x " << level.PathSystem->MapHeight
            << " tiles, " << walkable << " walkable, saved in " << level.SaveFolder
            << "/PathSystem/\n";
  return 0;
}

// Bakes the level's areas and writes the level file again; 0, or 1 when nothing could be baked.
int Lightmap(VelmorLevel& level, const std::string& file) {
  int areas = 0;
  for (const auto& [name, object] : level.ObjectList) {
    if (auto* area = dynamic_cast<VelmorArea*>(object.get()); area && area->BaseMesh) ++areas;
  }
  if (areas == 0) {
    std::cerr << file << ": no area with a base mesh to lightmap\n";
    return 1;
  }
  VelmorLowLevelLightmapper::ProgressConsole = &std::cout;
  level.Lightmap(1);
  VelmorLowLevelLightmapper::ProgressConsole = nullptr;
  if (level.Export(file) != 0) {
    std::cerr << file << ": the level file could not be written\n";
    return 1;
  }
  std::cout << file << ": " << areas << " areas lightmapped into " << level.SaveFolder << "/\n";
  return 0;
}

// The log's warnings, each line as it stands, on the standard error stream.
void RepeatWarnings(const std::string& log) {
  std::ifstream in(log, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with("**Warning**")) std::cerr << line << '\n';
  }
}

int Compile(const std::string& file, const std::string& scratch, bool lightmaps) {
  INIFileManager::Initialize(scratch);
  TDebugger::Initialize(scratch + "VDebug.txt", scratch + "SeriousErrors.txt");
  VelmorGame::MODE_GAME = 1;
  VelmorGame::DataFolder = scratch;
  velmor::InstallGameEngineHost();
  auto engine = std::make_shared<VelmorGraphicsEngine>();
  const std::string data = std::filesystem::current_path().string() + "/";
  engine->Initialize(data, 800, 600, 1, 32, 0, 1, 0, 0, nullptr, nullptr);
  VelmorGraphicsEngine::SetBaseFolder(data);
  VelmorGame::GraphicsEngine = engine;
  // Without it every level with weather would be said to name a system the libraries lack.
  VelmorParticleSystemObjectLibrary::Main().LoadLibrary();

  int result = 1;
  if (auto level = VelmorLevel::ImportFromFile(file, "")) {
    VelmorGame::CurrentLevel = level;
    try {
      // The floors are all that compiling reads: only the areas are made.
      for (const auto& [name, object] : level->ObjectList) {
        if (auto* area = dynamic_cast<VelmorArea*>(object.get())) area->Instantiate(1);
      }
      if (lightmaps) {
        result = Lightmap(*level, file);
      } else {
        level->Compile(1);
        result = Grid(*level, file);
      }
    } catch (const std::exception& e) {
      // A level whose area mesh is missing or broken, say: a failure like any other level that
      // cannot be compiled, with its reason, and the level given up in order as below.
      std::cerr << file << ": the level could not be compiled: " << e.what() << " (see " << scratch
                << "SeriousErrors.txt)\n";
      result = 1;
    }
    VelmorGame::CurrentLevel.reset();
    level->Destroy();
  } else {
    TDebugger::Flush();
    RepeatWarnings(scratch + "VDebug.txt");
    std::cerr << file << ": the level could not be read (see " << scratch << "SeriousErrors.txt)\n";
    return 1;  // the scratch folder stays for its log
  }
  VelmorGame::GraphicsEngine.reset();
  engine->Shutdown();
  engine->ReleaseAll();
  TDebugger::Flush();
  RepeatWarnings(scratch + "VDebug.txt");
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  bool lightmaps = false;
  std::string file;
  bool bad = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--lightmaps") {
      lightmaps = true;
    } else if (arg == "--threads" && i + 1 < argc) {
      char* end = nullptr;
      const long n = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || n < 1 || n > 1024) bad = true;
      VelmorLowLevelLightmapper::ThreadCount = static_cast<int>(n);
    } else if (file.empty() && !arg.empty() && arg[0] != '-') {
      file = arg;
    } else {
      bad = true;
    }
  }
  if (bad || file.empty()) {
    std::cerr << "usage: velmor_compile_level [--lightmaps [--threads N]] <level file inside the "
                 "current data folder>\n";
    return 2;
  }
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("velmor_compile_level." + std::to_string(getpid()));
  std::filesystem::create_directories(scratch);
  const int result = Compile(file, scratch.string() + "/", lightmaps);
  if (result == 0) {
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
  }
  return result;
}
