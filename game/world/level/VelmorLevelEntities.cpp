/*
 * Wraps the entity and area classes' own node readers for the level's reader table, filling in a
 * name they left empty.
 */
#include "game/world/level/VelmorLevelEntities.h"

#include <memory>

#include "foundation/xml/XmlDocument.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/level/VelmorArea.h"

namespace velmor::world {

namespace {

// Levels written before entities and areas had their own element name them by "Name" only.
void NameFromObject(VelmorBaseObject& object, const xmlNode* element) {
  // A name already read is kept; the level later keys the object by its name in AddObject.
  if (object.getName().empty()) object.setName(xml::Attribute(element, "Name"));
}

}  // namespace

void RegisterEntityAndAreaReaders(std::map<std::string, VelmorLevel::ObjectReader>& readers) {
  // emplace keeps a reader already registered under this element name, whereas
  // RegisterObjectReader replaces it.
  readers.emplace("VelmorEntity", [](xmlNode* e) -> std::shared_ptr<VelmorBaseObject> {
    auto entity = VelmorEntity::CreateFromNode(e);
    // A null result is passed on, and the level logs and skips that element.
    if (entity) NameFromObject(*entity, e);
    return entity;
  });
  readers.emplace("VelmorArea", [](xmlNode* e) -> std::shared_ptr<VelmorBaseObject> {
    auto area = VelmorArea::CreateFromNode(e);
    if (area) NameFromObject(*area, e);
    return area;
  });
}

}  // namespace velmor::world
