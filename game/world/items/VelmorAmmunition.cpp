#include "game/world/items/VelmorAmmunition.h"

#include "foundation/xml/XmlDocument.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/objects/ObjectXml.h"

int VelmorAmmunition::ContainsMoreAmmoThanWeaponCanTake(const VelmorWeapon& weapon) const {
  return weapon.CurrentAmmo + Capacity > weapon.MaximumAmmo ? 1 : 0;
}

std::string VelmorAmmunition::GetInventoryDescription() {
  return Description + "\n\nCapacity: " + std::to_string(Capacity) + "\n";
}

int VelmorAmmunition::SaveEntitySpecificsToNode(xmlNode* node) {
  VelmorInventoryEntity::SaveEntitySpecificsToNode(node);
  velmor::world::SetAttribute(node, "Class", Class);
  velmor::world::SetAttribute(node, "Capacity", std::to_string(Capacity));
  return 0;
}

int VelmorAmmunition::LoadEntitySpecificsFromNode(xmlNode* node) {
  VelmorInventoryEntity::LoadEntitySpecificsFromNode(node);
  Class = velmor::xml::Attribute(node, "Class");
  Capacity = velmor::world::AttributeReader::Quiet(node).Int("Capacity", 0, false);
  return 0;
}

int VelmorAmmunition::CloneEntitySpecifics(VelmorEntity& target) {
  VelmorInventoryEntity::CloneEntitySpecifics(target);
  if (auto* clip = dynamic_cast<VelmorAmmunition*>(&target)) {
    clip->Class = Class;
    clip->Capacity = Capacity;
  }
  return 0;
}
