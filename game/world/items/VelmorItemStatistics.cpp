/*
 * Refreshes a placed weapon or armour from the library prototype that shares its category and
 * name. A check looks the prototype up, extracts its values into a record, and copies that record
 * over the item; each stage can also be called by itself. The record holds a private item of the
 * same class, so both copy directions go through that class's own CopyRecordValuesTo. A failed
 * lookup leaves the item as it was.
 */
#include "game/world/items/VelmorItemStatistics.h"

#include "foundation/debug/TDebugger.h"
#include "game/shell/content/VelmorLibraryIndex.h"
#include "game/world/items/VelmorArmor.h"
#include "game/world/items/VelmorPersonalShield.h"
#include "game/world/items/VelmorWeapon.h"

std::shared_ptr<VelmorWeaponStatistics> VelmorWeaponStatistics::ExtractWeapon(
    const VelmorWeapon* weapon) {
  if (!weapon) return nullptr;
  auto record = std::make_shared<VelmorWeaponStatistics>();
  record->Values = std::make_shared<VelmorWeapon>();
  weapon->CopyRecordValuesTo(*record->Values);
  // CopyRecordValuesTo passes over the rounds loaded, which count as the weapon's own state, so
  // the record takes them separately. CopyToWeapon has no such line: a weapon with 7 rounds left
  // still has 7 after a refresh.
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
  // The looked-up weapon was needed only for its values. The record has its own copies by now, so
  // the entity is destroyed after the extraction and not before.
  weapon->Destroy();
  return record;
}

int VelmorWeaponStatistics::CopyToWeapon(VelmorWeapon& weapon,
                                         const VelmorWeaponStatistics& record) {
  // A record without values changes nothing.
  if (record.Values) record.Values->CopyRecordValuesTo(weapon);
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
    // Success returns 0 as well, so the log line is the one sign of a failed lookup.
    return 0;
  }
  return CopyToWeapon(weapon, *record);
}

std::shared_ptr<VelmorArmorStatistics> VelmorArmorStatistics::ExtractArmor(
    const VelmorArmor* armor) {
  if (!armor) return nullptr;
  auto record = std::make_shared<VelmorArmorStatistics>();
  record->Values = std::make_shared<VelmorArmor>();
  armor->CopyRecordValuesTo(*record->Values);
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
  record.Values->CopyRecordValuesTo(armor);
  // Tested after the copy, so that the flag and the size are read as the record leaves them. A
  // shield the armour already has is kept, along with its mesh and body.
  if (armor.HasPersonalShield == 1 && !armor.PersonalShield)
    armor.PersonalShield = VelmorPersonalShield::Create(armor.PersonalShieldSize);
  return 0;
}

int VelmorArmorStatistics::CheckArmorAgainstLibrary(VelmorArmor& armor, const std::string& category,
                                                    const std::string& name) {
  const auto record = LookUpArmor(category, name);
  return record ? CopyToArmor(armor, *record) : 0;
}
