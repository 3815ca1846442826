// The level look-ups the tactical layer relies on: actors by name, areas by ground point, and the
// tiles an entity covers.

#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/VelmorArea.h"
#include "game/world/VelmorEntity.h"
#include "game/world/VelmorLevel.h"

std::shared_ptr<VelmorActor> VelmorLevel::GetActor(const std::string& name) const {
  auto it = ObjectList.find(name);
  if (it == ObjectList.end()) return nullptr;
  return std::dynamic_pointer_cast<VelmorActor>(it->second);
}

std::shared_ptr<VelmorArea> VelmorArea::FindByCoords(float x, float z) {
  const auto& level = VelmorGame::CurrentLevel;
  if (!level) return nullptr;
  for (const auto& [name, object] : level->ObjectList) {
    auto area = std::dynamic_pointer_cast<VelmorArea>(object);
    if (area && area->MinX < x && x <= area->MaxX && area->MinZ <= z && z <= area->MaxZ) {
      return area;
    }
  }
  return nullptr;
}

int VelmorEntity::PlotInPathSystem(int value) {
  const auto& level = VelmorGame::CurrentLevel;
  if (!level || !level->PathSystem) return 0;
  VelmorPathSystem& grid = *level->PathSystem;
  int minX = 0, minZ = 0, maxX = 0, maxZ = 0;
  grid.FindNodeIndexBoundary(XPos - FootprintHalfX, ZPos - FootprintHalfZ, XPos + FootprintHalfX,
                             ZPos + FootprintHalfZ, minX, minZ, maxX, maxZ);
  for (int x = minX; x <= maxX; ++x) {
    for (int z = minZ; z <= maxZ; ++z) {
      if (VelmorPathNode* node = grid.NodeAt(x, z)) node->OccupiedByEntity = value;
    }
  }
  return 0;
}
