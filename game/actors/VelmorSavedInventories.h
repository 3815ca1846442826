#pragma once
// What the player's squad carries from one mission to the next: each soldier's inventory, weapon
// and armour, kept by his object name when a mission is won and handed back to the soldier of the
// same name when the next mission loads (unless the mission says otherwise).

#include <list>
#include <memory>
#include <string>
#include <vector>

class VelmorArmor;
class VelmorInventory;
class VelmorWeapon;

class VelmorSavedInventoryRecord {
 public:
  std::string Name;
  std::shared_ptr<VelmorInventory> Inventory;
  std::shared_ptr<VelmorWeapon> Weapon;
  std::shared_ptr<VelmorArmor> Armor;

  // Destroys the weapon, the armour and every item of the inventory.
  int DestroyObjects();
};

class VelmorSavedInventories {
 public:
  // Takes the equipment of every team-1 soldier of the current level out of the level.
  static int Save();
  // Hands each record to the soldier of its name in the current level unless the name is in
  // doNotRetain; the equipment of the others is destroyed. The list ends empty.
  static int Restore(const std::vector<std::string>& doNotRetain);
  static int Clear();
  static int Destroy();
  static int Dump() { return 0; }
  static int GetResourceUse();
  static const std::list<VelmorSavedInventoryRecord>& Records();
};
