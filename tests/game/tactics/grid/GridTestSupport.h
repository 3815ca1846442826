#pragma once
// Small grids drawn as text for the path-system tests: one string per row, row 0 is MapZ 0, column
// is MapX. '.' a walkable tile (weight 2), '#' impassable, a digit d a walkable tile of weight d.
// The level is the current one, with the movement costs of the demo's game definition.

#include <memory>
#include <string>
#include <vector>

#include "engine/files/DataFiles.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/level/VelmorLevel.h"
#include "tests/support/DemoData.h"
#include "tests/support/Logs.h"
#include "tests/support/TempDir.h"

namespace velmor::test {

inline std::string DemoDataFolder() {
  return DemoDataCopy();
}

// A grid drawn as rows of text, flat at height 0 unless heights are given (one per tile, rows as
// the map), offsets 0.5 so that tile (x, z) is centred on world (x + 0.5, z + 0.5).
inline std::shared_ptr<VelmorPathSystem> MakeGrid(
    const std::vector<std::string>& rows, const std::vector<std::vector<float>>& heights = {}) {
  const int height = static_cast<int>(rows.size());
  const int width = height ? static_cast<int>(rows[0].size()) : 0;
  auto grid = VelmorPathSystem::Create(width, height, 1.5f);
  grid->GlobalOffSetX = grid->GlobalOffsetZ = 0.5f;
  for (int z = 0; z < height; ++z) {
    for (int x = 0; x < width; ++x) {
      const char c = rows[static_cast<std::size_t>(z)][static_cast<std::size_t>(x)];
      const int w = c == '#' ? -1 : (c >= '0' && c <= '9') ? c - '0' : 2;
      grid->WeightMap(x, z) = w;
      if (w < 0) continue;
      const float y = heights.empty()
                          ? 0.0f
                          : heights[static_cast<std::size_t>(z)][static_cast<std::size_t>(x)];
      grid->FloorMapY1(x, z) = grid->FloorMapY2(x, z) = grid->FloorMapY3(x, z) =
          grid->FloorMapY4(x, z) = y;
      grid->SetNode(VelmorPathNode::create(static_cast<float>(x) + 0.5f, y, y, y, y, y,
                                           static_cast<float>(z) + 0.5f, x, z));
    }
  }
  return grid;
}

// A current level with the demo's movement costs, a grid drawn as text and the soldiers on it.
class GridWorld {
 protected:
  void BeginWorld() {
    {
      // The game reads its definition from its program folder.
      WorkingFolder program(DemoDataFolder());
      VelmorGame::LoadGameXML();
    }
    level_ = std::make_shared<VelmorLevel>();
    VelmorGame::CurrentLevel = level_;
  }
  void EndWorld() {
    if (grid_) grid_->Destroy();
    VelmorGame::CurrentLevel.reset();
    VelmorGame::CurrentPlayer.reset();
  }

  VelmorPathSystem& Use(const std::vector<std::string>& rows,
                        const std::vector<std::vector<float>>& heights = {}) {
    // Nodes and the soldiers on them hold each other until the grid is destroyed.
    if (grid_) grid_->Destroy();
    grid_ = MakeGrid(rows, heights);
    level_->PathSystem = grid_;
    return *grid_;
  }

  // An actor standing on tile (x, z), in the level's list and parented to the level, and enabled,
  // as a soldier read from a level is.
  std::shared_ptr<VelmorActor> Place(const std::string& name, int x, int z, int team = 2,
                                     int visible = 1) {
    auto actor = std::make_shared<VelmorActor>();
    actor->Name = name;
    actor->Team = team;
    actor->Visible = visible;
    actor->Enabled = 1;
    actor->PathNode = grid_->GetNode(x, z);
    actor->XPos = static_cast<float>(x) + 0.5f;
    actor->ZPos = static_cast<float>(z) + 0.5f;
    if (actor->PathNode) actor->PathNode->Actor = actor;
    actor->ParentToLevel(level_);
    level_->ObjectList[name] = actor;
    return actor;
  }

  // The mover: bound to the current player's controller, so the search leaves its own tile alone.
  std::shared_ptr<VelmorActor> Mover(int x, int z, int team = 1) {
    auto actor = Place("Mover", x, z, team);
    auto player = std::make_shared<VelmorPlayer>();
    player->Team = team;
    player->Controller = VelmorPlayerController::CreateLocal();
    player->Controller->BoundActor = actor;
    VelmorGame::CurrentPlayer = player;
    return actor;
  }

  // The reached tiles drawn like the map: 'S' start, 'o' reached (closed), '.' not, '#' impassable.
  std::vector<std::string> Reached() const {
    std::vector<std::string> rows;
    for (int z = 0; z < grid_->MapHeight; ++z) {
      std::string row;
      for (int x = 0; x < grid_->MapWidth; ++x) {
        const bool start =
            grid_->StartNode && grid_->StartNode->MapX == x && grid_->StartNode->MapZ == z;
        row += start ? 'S' : grid_->WeightMap(x, z) < 0 ? '#' : grid_->ClosedMap(x, z) ? 'o' : '.';
      }
      rows.push_back(row);
    }
    return rows;
  }

  // The walk list of a tile's path as "x,z x,z ...".
  static std::string Tiles(const VelmorPath::NodeList& list) {
    std::string text;
    for (const auto& node : list) {
      if (!text.empty()) text += ' ';
      text += std::to_string(node->MapX) + "," + std::to_string(node->MapZ);
    }
    return text;
  }

  std::shared_ptr<VelmorLevel> level_;
  std::shared_ptr<VelmorPathSystem> grid_;
};

class GridTest : public LoggedFolderTest, public GridWorld {
 protected:
  void SetUp() override {
    LoggedFolderTest::SetUp();
    BeginWorld();
  }
  void TearDown() override {
    EndWorld();
    LoggedFolderTest::TearDown();
  }
};

}  // namespace velmor::test
