#include "game/world/items/VelmorItemStatistics.h"

#include "foundation/debug/TDebugger.h"
#include "game/shell/content/VelmorLibraryIndex.h"
#include "game/world/items/VelmorArmor.h"
#include "game/world/items/VelmorPersonalShield.h"
#include "game/world/items/VelmorWeapon.h"

void VelmorWeaponStatistics::CopyValues(const VelmorWeapon& f, VelmorWeapon& t) {
  t.MuzzleOffsetX = f.MuzzleOffsetX;
  t.MuzzleOffsetY = f.MuzzleOffsetY;
  t.MuzzleOffsetZ = f.MuzzleOffsetZ;
  t.MountOffsetX = f.MountOffsetX;
  t.MountOffsetY = f.MountOffsetY;
  t.MountOffsetZ = f.MountOffsetZ;
  t.WeaponType = f.WeaponType;
  t.FirearmType = f.FirearmType;
  t.AimedAPCost = f.AimedAPCost;
  t.SnapAPCost = f.SnapAPCost;
  t.AutoAPCost = f.AutoAPCost;
  t.MeleeAPCost = f.MeleeAPCost;
  t.MinimumDamage = f.MinimumDamage;
  t.MaximumDamage = f.MaximumDamage;
  t.Electrical = f.Electrical;
  t.DamageType = f.DamageType;
  t.NearAccuracy = f.NearAccuracy;
  t.MiddleAccuracy = f.MiddleAccuracy;
  t.FarAccuracy = f.FarAccuracy;
  t.NearRange = f.NearRange;
  t.MiddleRange = f.MiddleRange;
  t.FarRange = f.FarRange;
  t.UsesAmmo = f.UsesAmmo;
  t.MaximumAmmo = f.MaximumAmmo;
  t.ReloadAPCost = f.ReloadAPCost;
  t.AmmoClass = f.AmmoClass;
  t.bAutoFireAbility = f.bAutoFireAbility;
  t.Range = f.Range;
  t.ExplosionMeshBrushCategory = f.ExplosionMeshBrushCategory;
  t.ExplosionMeshBrushName = f.ExplosionMeshBrushName;
  t.ExplosionType = f.ExplosionType;
  t.ExplosionDuration = f.ExplosionDuration;
  t.ExplosionRadius = f.ExplosionRadius;
  t.ExplosionStrength = f.ExplosionStrength;
  t.ExplosionMassLimit = f.ExplosionMassLimit;
  t.BulletTrailBrushCategory = f.BulletTrailBrushCategory;
  t.BulletTrailBrushName = f.BulletTrailBrushName;
  t.HasBulletTrail = f.HasBulletTrail;
  t.BulletTrailLength = f.BulletTrailLength;
  t.MuzzleGroup0BrushCategory = f.MuzzleGroup0BrushCategory;
  t.MuzzleGroup0BrushName = f.MuzzleGroup0BrushName;
  t.MuzzleGroup1BrushCategory = f.MuzzleGroup1BrushCategory;
  t.MuzzleGroup1BrushName = f.MuzzleGroup1BrushName;
  t.MuzzleFlashFilenameAndPath = f.MuzzleFlashFilenameAndPath;
  t.MuzzleFlashScaleX = f.MuzzleFlashScaleX;
  t.MuzzleFlashScaleY = f.MuzzleFlashScaleY;
  t.MuzzleFlashScaleZ = f.MuzzleFlashScaleZ;
  t.HasMuzzleFlash = f.HasMuzzleFlash;
  t.MuzzleParticleEffectCategory = f.MuzzleParticleEffectCategory;
  t.MuzzleParticleEffectName = f.MuzzleParticleEffectName;
  t.ImpactParticleEffectCategory = f.ImpactParticleEffectCategory;
  t.ImpactParticleEffectName = f.ImpactParticleEffectName;
  t.TrajectoryParticleEffectCategory = f.TrajectoryParticleEffectCategory;
  t.TrajectoryParticleEffectName = f.TrajectoryParticleEffectName;
  t.FirearmFireSoundFilename = f.FirearmFireSoundFilename;
  t.FirearmReloadSoundFilename = f.FirearmReloadSoundFilename;
  t.ExplosionSoundFilename = f.ExplosionSoundFilename;
  t.NoiseVolume = f.NoiseVolume;
  t.NoiseRadius = f.NoiseRadius;
  t.InventoryImageName = f.InventoryImageName;
  t.InventoryImageSection.U1 = f.InventoryImageSection.U1;
  t.InventoryImageSection.V1 = f.InventoryImageSection.V1;
  t.InventoryImageSection.U2 = f.InventoryImageSection.U2;
  t.InventoryImageSection.V2 = f.InventoryImageSection.V2;
  t.DisplayName = f.DisplayName;
  t.Description = f.Description;
  t.BulletSpeed = f.BulletSpeed;
  t.TargetsAllies = f.TargetsAllies;
  t.CausesNoPain = f.CausesNoPain;
  t.CannotMiss = f.CannotMiss;
  t.EvaluateAutoShotsOnce = f.EvaluateAutoShotsOnce;
}

std::shared_ptr<VelmorWeaponStatistics> VelmorWeaponStatistics::ExtractWeapon(
    const VelmorWeapon* weapon) {
  if (!weapon) return nullptr;
  auto record = std::make_shared<VelmorWeaponStatistics>();
  record->Values = std::make_shared<VelmorWeapon>();
  CopyValues(*weapon, *record->Values);
  record->Values->CurrentAmmo = weapon->CurrentAmmo;
  return record;
}

std::shared_ptr<VelmorWeaponStatistics> VelmorWeaponStatistics::LookUpWeapon(
    const std::string& category, const std::string& name) {
  auto weapon =
      std::dynamic_pointer_cast<VelmorWeapon>(VelmorEntityLibraryIndex::GetEntity(category, name));
  if (!weapon) {
    TDebugger::DebugLog("**Warning** Unable to find weapon in EntityLibrary - " + category + name);
    return nullptr;
  }
  auto record = ExtractWeapon(weapon.get());
  weapon->Destroy();
  return record;
}

int VelmorWeaponStatistics::CopyToWeapon(VelmorWeapon& weapon,
                                         const VelmorWeaponStatistics& record) {
  if (record.Values) CopyValues(*record.Values, weapon);
  return 0;
}

int VelmorWeaponStatistics::CheckWeaponAgainstLibrary(VelmorWeapon& weapon,
                                                      const std::string& category,
                                                      const std::string& name) {
  const auto record = LookUpWeapon(category, name);
  if (!record) {
    TDebugger::DebugLog("VelmorWeaponStatistics->CheckWeaponAgainstLibrary: *FAILED* Category:" +
                            category + " Name:" + name + " Weapon:" + weapon.getName(),
                        1);
    return 0;
  }
  return CopyToWeapon(weapon, *record);
}

void VelmorArmorStatistics::CopyValues(const VelmorArmor& f, VelmorArmor& t) {
  t.FrontArmor_Projectile = f.FrontArmor_Projectile;
  t.FrontArmor_Energy = f.FrontArmor_Energy;
  t.FrontArmor_Edged = f.FrontArmor_Edged;
  t.FrontArmor_Blunt = f.FrontArmor_Blunt;
  t.FrontArmor_Incendiary = f.FrontArmor_Incendiary;
  t.FrontArmor_Explosive = f.FrontArmor_Explosive;
  t.RearArmor_Projectile = f.RearArmor_Projectile;
  t.RearArmor_Energy = f.RearArmor_Energy;
  t.RearArmor_Edged = f.RearArmor_Edged;
  t.RearArmor_Blunt = f.RearArmor_Blunt;
  t.RearArmor_Incendiary = f.RearArmor_Incendiary;
  t.RearArmor_Explosive = f.RearArmor_Explosive;
  t.HasPersonalShield = f.HasPersonalShield;
  t.PersonalShieldSize = f.PersonalShieldSize;
  t.PersonalShieldBrushName = f.PersonalShieldBrushName;
  t.PersonalShieldBrushCategory = f.PersonalShieldBrushCategory;
  t.PersonalShieldOpenSound = f.PersonalShieldOpenSound;
  t.PersonalShieldCloseSound = f.PersonalShieldCloseSound;
  t.PersonalShieldHitSound = f.PersonalShieldHitSound;
  t.PersonalShieldHitParticleEffectCategory = f.PersonalShieldHitParticleEffectCategory;
  t.PersonalShieldHitParticleEffectName = f.PersonalShieldHitParticleEffectName;
  t.PersonalShieldDamageCapacityTotal = f.PersonalShieldDamageCapacityTotal;
  t.PersonalShieldDamageCapacityRemaining = f.PersonalShieldDamageCapacityRemaining;
  t.PersonalShieldEnergyCapacity = f.PersonalShieldEnergyCapacity;
  t.PersonalShieldEnergyReserves = f.PersonalShieldEnergyReserves;
  t.PersonalShieldEnergyCostPerTurn = f.PersonalShieldEnergyCostPerTurn;
}

std::shared_ptr<VelmorArmorStatistics> VelmorArmorStatistics::ExtractArmor(
    const VelmorArmor* armor) {
  if (!armor) return nullptr;
  auto record = std::make_shared<VelmorArmorStatistics>();
  record->Values = std::make_shared<VelmorArmor>();
  CopyValues(*armor, *record->Values);
  return record;
}

std::shared_ptr<VelmorArmorStatistics> VelmorArmorStatistics::LookUpArmor(
    const std::string& category, const std::string& name) {
  auto armor =
      std::dynamic_pointer_cast<VelmorArmor>(VelmorEntityLibraryIndex::GetEntity(category, name));
  return armor ? ExtractArmor(armor.get()) : nullptr;
}

int VelmorArmorStatistics::CopyToArmor(VelmorArmor& armor, const VelmorArmorStatistics& record) {
  if (!record.Values) return 0;
  CopyValues(*record.Values, armor);
  if (armor.HasPersonalShield == 1 && !armor.PersonalShield)
    armor.PersonalShield = VelmorPersonalShield::Create(armor.PersonalShieldSize);
  return 0;
}

int VelmorArmorStatistics::CheckArmorAgainstLibrary(VelmorArmor& armor, const std::string& category,
                                                    const std::string& name) {
  const auto record = LookUpArmor(category, name);
  return record ? CopyToArmor(armor, *record) : 0;
}
