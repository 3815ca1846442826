#pragma once
// A clip of rounds of one ammunition class, used to reload weapons of that class.

#include <string>

#include "game/world/items/VelmorInventoryEntity.h"

class VelmorWeapon;

class VelmorAmmunition : public VelmorInventoryEntity {
 public:
  VelmorAmmunition() { EntityType = ENTITYTYPE_AMMO; }

  std::string Class;
  int Capacity = 0;

  const std::string& GetClass() const { return Class; }
  // Nothing in the game calls it; it completes the class's operations.
  int GetCapacity() const { return Capacity; }
  // 1 when the clip holds more rounds than the weapon's magazine has room for.
  int ContainsMoreAmmoThanWeaponCanTake(const VelmorWeapon& weapon) const;
  std::string GetInventoryDescription() override;

  int SaveEntitySpecificsToNode(xmlNode* node) override;
  int LoadEntitySpecificsFromNode(xmlNode* node) override;
  int CloneEntitySpecifics(VelmorEntity& target) override;
};
