/*
 * Fills a level's table of object readers, keyed by XML element name, with those for lights and
 * prefabs. The three light elements share one reader body that differs only in the type it passes
 * on.
 */
#include "game/world/level/VelmorLightAndPrefabReaders.h"

#include <memory>
#include <utility>

#include "foundation/xml/XmlDocument.h"
#include "game/world/lights/VelmorLight.h"
#include "game/world/prefabs/VelmorPrefab.h"

namespace velmor::world {

void RegisterLightAndPrefabReaders(std::map<std::string, VelmorLevel::ObjectReader>& readers) {
  const std::pair<const char*, int> lights[] = {
      {"VelmorPointLight", VelmorLight::LIGHTTYPE_POINT},
      {"VelmorSpotLight", VelmorLight::LIGHTTYPE_SPOT},
      {"VelmorDirectionalLight", VelmorLight::LIGHTTYPE_DIRECTIONAL}};
  for (const auto& [element, lightType] : lights) {
    // The reader outlives this function and its local table, so it holds its own copy of the type.
    const int type = lightType;
    // emplace keeps a reader already registered under the same element name.
    readers.emplace(element, [type](xmlNode* e) -> std::shared_ptr<VelmorBaseObject> {
      std::shared_ptr<VelmorLight> light = VelmorLight::CreateFromNode(e, type);
      // Levels written before lights had their own element name them by "Name" only.
      if (light && light->getName().empty()) light->setName(xml::Attribute(e, "Name"));
      return light;
    });
  }
  readers.emplace("VelmorPrefab", [](xmlNode* e) -> std::shared_ptr<VelmorBaseObject> {
    return VelmorPrefab::CreateMemberFromNode(e);
  });
}

}  // namespace velmor::world
