// The look-ups the tactical layer relies on (areas by ground point, the tiles an entity covers),
// and what the level file writes of the world's least forms.

#include <libxml/tree.h>

#include "foundation/xml/XmlDocument.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/VelmorArea.h"
#include "game/world/VelmorEntity.h"
#include "game/world/VelmorLevel.h"
#include "game/world/VelmorLight.h"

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

// Until their own files come, the world's least forms write only their name: the level writes the
// shared base attributes after it.
namespace {
int SaveName(xmlNode* element, const std::string& name) {
  if (element) {
    xmlSetProp(element, reinterpret_cast<const xmlChar*>("Name"),
               reinterpret_cast<const xmlChar*>(name.c_str()));
  }
  return 0;
}
}  // namespace

int VelmorEntity::SaveToNode(xmlNode* element) {
  return SaveName(element, Name);
}

int VelmorArea::SaveToNode(xmlNode* element) {
  return SaveName(element, Name);
}

int VelmorLight::SaveToNode(xmlNode* element) {
  return SaveName(element, Name);
}

std::shared_ptr<VelmorLight> VelmorLight::CreateFromNode(xmlNode* element, int lightType) {
  auto light = std::make_shared<VelmorLight>(lightType);
  light->setName(velmor::xml::Attribute(element, "Name"));
  return light;
}
