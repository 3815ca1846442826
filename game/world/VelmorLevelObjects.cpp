// What the level file writes of the world's least forms.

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

int VelmorLight::SaveToNode(xmlNode* element) {
  return SaveName(element, Name);
}

std::shared_ptr<VelmorLight> VelmorLight::CreateFromNode(xmlNode* element, int lightType) {
  auto light = std::make_shared<VelmorLight>(lightType);
  light->setName(velmor::xml::Attribute(element, "Name"));
  return light;
}
