#pragma once
// The game values of a weapon or an armour as its library entry holds them, so that an item placed
// in a level or carried through saved play can be refreshed from the library: the item's values
// are replaced by those of the prototype with the same catalogue category and name. A record keeps
// the values in an item of its own class that never enters a level.

#include <memory>
#include <string>

class VelmorArmor;
class VelmorWeapon;

class VelmorWeaponStatistics {
 public:
  std::shared_ptr<VelmorWeapon> Values;

  // The record of the entity library's prototype, or null (with a warning line) when there is none.
  static std::shared_ptr<VelmorWeaponStatistics> LookUpWeapon(const std::string& category,
                                                              const std::string& name);
  static std::shared_ptr<VelmorWeaponStatistics> ExtractWeapon(const VelmorWeapon* weapon);
  // Every value but the rounds in the magazine.
  static int CopyToWeapon(VelmorWeapon& weapon, const VelmorWeaponStatistics& record);
  static int CheckWeaponAgainstLibrary(VelmorWeapon& weapon, const std::string& category,
                                       const std::string& name);
};

class VelmorArmorStatistics {
 public:
  std::shared_ptr<VelmorArmor> Values;

  static std::shared_ptr<VelmorArmorStatistics> LookUpArmor(const std::string& category,
                                                            const std::string& name);
  static std::shared_ptr<VelmorArmorStatistics> ExtractArmor(const VelmorArmor* armor);
  // An armour given a shield by the record gets a shield object of its size.
  static int CopyToArmor(VelmorArmor& armor, const VelmorArmorStatistics& record);
  static int CheckArmorAgainstLibrary(VelmorArmor& armor, const std::string& category,
                                      const std::string& name);
};
