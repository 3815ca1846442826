// velmor_compile_level: compiles a level's tile grid as the game does and writes it into the
// level's PathSystem folder. Run in the data folder with the level file's path inside it:
//     cd data && ../build/debug/tools/velmor_compile_level Levels/Demo/Level.xml
// The level's areas are instantiated on a headless 3D engine, the grid is cast onto their floor
// meshes with the level's own compilation, and PathSystem.xml, its maps and NodeMap.xml are saved.
// The engine's settings and logs go to a scratch folder that is removed afterwards. Exit code 0
// on success, 1 when the level cannot be read or yields no walkable tile, 2 for a bad command line.

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/ini/INIFileManager.h"
#include "game/shell/app/GameEngineHost.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/VelmorArea.h"
#include "game/world/VelmorLevel.h"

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

int Compile(const std::string& file, const std::string& scratch) {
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

  int result = 1;
  if (auto level = VelmorLevel::ImportFromFile(file, "")) {
    VelmorGame::CurrentLevel = level;
    // The floors are all that compiling reads: only the areas are made.
    for (const auto& [name, object] : level->ObjectList) {
      if (auto* area = dynamic_cast<VelmorArea*>(object.get())) area->Instantiate(1);
    }
    level->Compile(1);
    const int walkable = level->PathSystem ? WalkableTiles(*level->PathSystem) : 0;
    if (walkable > 0) {
      level->SavePathSystem("");
      std::cout << file << ": " << level->PathSystem->MapWidth << " x "
                << level->PathSystem->MapHeight << " tiles, " << walkable << " walkable, saved in "
                << level->SaveFolder << "/PathSystem/\n";
      result = 0;
    } else {
      std::cerr << file << ": no walkable tile (does an area have a floor mesh?)\n";
    }
    VelmorGame::CurrentLevel.reset();
    level->Destroy();
  } else {
    std::cerr << file << ": the level could not be read (see " << scratch << "SeriousErrors.txt)\n";
    return 1;  // the scratch folder stays for its log
  }
  VelmorGame::GraphicsEngine.reset();
  engine->Shutdown();
  engine->ReleaseAll();
  TDebugger::Flush();
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: velmor_compile_level <level file inside the current data folder>\n";
    return 2;
  }
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("velmor_compile_level." + std::to_string(getpid()));
  std::filesystem::create_directories(scratch);
  const int result = Compile(argv[1], scratch.string() + "/");
  if (result == 0) {
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
  }
  return result;
}
