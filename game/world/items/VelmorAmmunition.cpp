/*
 * Checks a clip against a weapon's magazine, describes it for the inventory, and saves, loads and
 * clones it through one field table, each time after the base item's own part, so those three stay
 * in step.
 */
#include "game/world/items/VelmorAmmunition.h"

#include "game/world/items/VelmorWeapon.h"
#include "game/world/objects/ObjectXml.h"

namespace {

using Kind = velmor::world::FieldKind;

// The clip's attributes after the item's, in the order they are written; a clone takes them all.
const velmor::world::Field<VelmorAmmunition> kClipFields[] = {
    {"Class", &VelmorAmmunition::Class, Kind::kText},
    {"Capacity", &VelmorAmmunition::Capacity, Kind::kInt},
};

}  // namespace

// An exact fit is not too much: with 20 of 30 rounds loaded, a clip of 10 gives 0 and a clip of 11
// gives 1.
int VelmorAmmunition::ContainsMoreAmmoThanWeaponCanTake(const VelmorWeapon& weapon) const {
  return weapon.CurrentAmmo + Capacity > weapon.MaximumAmmo ? 1 : 0;
}

std::string VelmorAmmunition::GetInventoryDescription() {
  return Description + "\n\nCapacity: " + std::to_string(Capacity) + "\n";
}

int VelmorAmmunition::SaveEntitySpecificsToNode(xmlNode* node) {
  VelmorInventoryEntity::SaveEntitySpecificsToNode(node);
  velmor::world::SaveFields(node, *this, kClipFields);
  return 0;
}

int VelmorAmmunition::LoadEntitySpecificsFromNode(xmlNode* node) {
  VelmorInventoryEntity::LoadEntitySpecificsFromNode(node);
  velmor::world::LoadFields(velmor::world::AttributeReader::Quiet(node), *this, kClipFields);
  return 0;
}

int VelmorAmmunition::CloneEntitySpecifics(VelmorEntity& target) {
  VelmorInventoryEntity::CloneEntitySpecifics(target);
  // A target that is not a clip receives only the base item's values.
  if (auto* clip = dynamic_cast<VelmorAmmunition*>(&target))
    velmor::world::CopyFields(*this, *clip, kClipFields, velmor::world::kCloneCopy);
  return 0;
}
