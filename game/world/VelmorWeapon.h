#pragma once
// A weapon as the path system and the soldiers read it: the action points an aimed and a snap
// attack cost, its kind and damage type, and its range bands with their accuracies. The weapon's
// rules (its file, attacks and ammunition) come with the world's items.

#include "game/world/VelmorBaseObject.h"

class VelmorWeapon : public VelmorBaseObject {
 public:
  static constexpr int WEAPONTYPE_MELEE = 1;
  static constexpr int WEAPONTYPE_FIREARM = 2;
  static constexpr int WEAPONTYPE_PROJECTILE = 4;
  static constexpr int FIREARMTYPE_NONE = 0;
  static constexpr int FIREARMTYPE_HANDGUN = 1;
  static constexpr int FIREARMTYPE_RIFLE = 2;
  static constexpr int DAMAGETYPE_BLUNT = 0;
  static constexpr int DAMAGETYPE_EDGED = 1;
  static constexpr int DAMAGETYPE_ENERGY = 2;
  static constexpr int DAMAGETYPE_EXPLOSIVE = 3;
  static constexpr int DAMAGETYPE_INCENDIARY = 4;
  static constexpr int DAMAGETYPE_PROJECTILE = 5;

  int AimedAPCost = 0;
  int SnapAPCost = 0;
  int WeaponType = 0;
  int FirearmType = FIREARMTYPE_NONE;
  int DamageType = DAMAGETYPE_BLUNT;
  int CannotMiss = 0;
  float NearAccuracy = 0.0f, MiddleAccuracy = 0.0f, FarAccuracy = 0.0f;
  float NearRange = 0.0f, MiddleRange = 0.0f, FarRange = 0.0f;
  float Range = 0.0f;
};
