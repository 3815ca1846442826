// A level's tile grid travels with the level, which players exchange. The first byte of the input
// picks the file it stands for; the rest replaces that file in a small grid the game saved itself,
// and the grid is read back as a level load reads it:
//   0 "PathSystem.xml"   1 "WeightMap.dat"   2 "FloorMapY1.dat"   3 "NodeMap.xml"
//   4 "AITriggers.xml" (against the saved grid)   5 a node list to remove from the saved grid
//   6 a soldier's AI info element (the root element of the input).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/xml/XmlDocument.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/ProgramFolder.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorAITrigger.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/level/VelmorLevel.h"

namespace {

// A 4 x 3 grid with a wall and a slope, saved once per process by the grid's own Save.
const std::string& SavedGrid() {
  static const std::string folder = [] {
    (void)velmor::fuzz::ProgramFolder();
    std::string saved = velmor::fuzz::ScratchFolder() + "Saved/";
    std::filesystem::create_directories(saved);
    auto grid = VelmorPathSystem::Create(4, 3, 1.5f);
    grid->GlobalOffSetX = grid->GlobalOffsetZ = 0.5f;
    for (int z = 0; z < 3; ++z) {
      for (int x = 0; x < 4; ++x) {
        const bool wall = x == 1 && z == 1;
        grid->WeightMap(x, z) = wall ? -1 : 2;
        if (wall) continue;
        const float y = 0.25f * static_cast<float>(x);
        grid->FloorMapY1(x, z) = grid->FloorMapY2(x, z) = grid->FloorMapY3(x, z) =
            grid->FloorMapY4(x, z) = y;
        grid->SetNode(VelmorPathNode::create(static_cast<float>(x) + 0.5f, y, y, y, y, y,
                                             static_cast<float>(z) + 0.5f, x, z));
      }
    }
    grid->PrecalculateCrawlQuaternions();
    grid->Save(saved, "");
    grid->Destroy();
    return saved;
  }();
  return folder;
}

// A fresh copy of the saved grid's files, for the input to replace one of.
std::string FreshLevelFolder() {
  std::string level = velmor::fuzz::ScratchFolder() + "Level/";
  std::filesystem::remove_all(level);
  std::filesystem::copy(SavedGrid(), level);
  return level;
}

// The saved grid as the current level's, for the readers that place things on it.
std::shared_ptr<VelmorPathSystem> LoadSavedGridIntoLevel() {
  auto level = std::make_shared<VelmorLevel>();
  level->PathSystem = VelmorPathSystem::Load(SavedGrid());
  VelmorGame::CurrentLevel = level;
  return level->PathSystem;
}

void LeaveLevel() {
  VelmorAITriggerManager::ClearAll();
  VelmorAITriggerManager::EmptyQueue();
  if (VelmorGame::CurrentLevel && VelmorGame::CurrentLevel->PathSystem)
    VelmorGame::CurrentLevel->PathSystem->Destroy();
  VelmorGame::CurrentLevel.reset();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int kind = data[0] % 7;
  ++data;
  --size;
  const std::string level = FreshLevelFolder();
  static const char* const kFiles[] = {"PathSystem.xml", "WeightMap.dat", "FloorMapY1.dat",
                                       "NodeMap.xml"};
  if (kind < 4) {
    (void)velmor::fuzz::WriteScratchFile(std::string("Level/") + kFiles[kind], data, size);
    if (auto grid = VelmorPathSystem::Load(level)) {
      int width = 0, height = 0;
      grid->GetMapDimensions(width, height);
      grid->Destroy();
    }
    return 0;
  }
  auto grid = LoadSavedGridIntoLevel();
  if (kind == 4) {
    (void)velmor::fuzz::WriteScratchFile("Level/AITriggers.xml", data, size);
    VelmorAITriggerManager::LoadAll(level);
  } else if (kind == 5) {
    if (grid) grid->NukeNodeList(velmor::fuzz::WriteScratchFile("Level/Nuke.txt", data, size));
  } else {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const velmor::XmlDocument doc = velmor::XmlDocument::Parse(bytes, "AIInfo.xml");
    if (doc) {
      if (auto info = VelmorActorAIInfo::LoadFromNode(doc.Root()))
        info->Instantiate(VelmorGame::CurrentLevel);
    }
  }
  LeaveLevel();
  return 0;
}
