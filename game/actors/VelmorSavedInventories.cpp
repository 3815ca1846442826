/*
 * Carries the squad's equipment across a change of level in one list of records shared by the
 * whole program. Save moves inventories, weapons and armour from the soldiers into the list and
 * detaches the items from the old level. Once the next level is current, Restore matches records
 * to soldiers by name, attaches the items to that level and empties the list. Equipment that finds
 * no owner is destroyed.
 */
#include "game/actors/VelmorSavedInventories.h"

#include <algorithm>

#include "foundation/core/ClassStateRegistry.h"
#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorInventory.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/items/VelmorArmor.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorLevel.h"

namespace {

std::list<VelmorSavedInventoryRecord>& List() {
  static std::list<VelmorSavedInventoryRecord> records;
  return records;
}

velmor::ClassStateReset g_reset("VelmorSavedInventories", velmor::StateLayer::Game,
                                [] { List().clear(); });

// Visits filled cells column by column, so an item at (0, 4) comes before one at (1, 0). A null
// inventory has no items.
template <class Action>
void ForEachItem(const std::shared_ptr<VelmorInventory>& inventory, Action action) {
  if (!inventory) return;
  for (const auto& column : inventory->Inventory) {
    for (const auto& item : column) {
      if (item) action(item);
    }
  }
}

}  // namespace

// The record still holds its pointers afterwards; callers reset them or drop the record.
int VelmorSavedInventoryRecord::DestroyObjects() {
  if (Weapon) Weapon->Destroy();
  if (Armor) Armor->Destroy();
  ForEachItem(Inventory,
              [](const std::shared_ptr<VelmorInventoryEntity>& item) { item->Destroy(); });
  return 0;
}

const std::list<VelmorSavedInventoryRecord>& VelmorSavedInventories::Records() {
  return List();
}

int VelmorSavedInventories::GetResourceUse() {
  return static_cast<int>(List().size());
}

int VelmorSavedInventories::Save() {
  // Earlier records go first, so without a current level the list ends empty.
  List().clear();
  const auto& level = VelmorGame::CurrentLevel;
  if (!level) return 0;
  // Collects the items so that detaching can wait until the walk over ObjectList is over; removing
  // objects from the level during the walk could upset the iteration.
  std::vector<std::shared_ptr<VelmorInventoryEntity>> kept;
  for (const auto& [name, object] : level->ObjectList) {
    auto actor = std::dynamic_pointer_cast<VelmorActor>(object);
    if (!actor || actor->Team != VelmorActor::TEAM_GOODIES || !actor->Inventory) continue;
    VelmorSavedInventoryRecord record;
    record.Name = actor->getName();
    record.Inventory = actor->Inventory;
    record.Weapon = actor->Weapon;
    record.Armor = actor->Armor;
    ForEachItem(record.Inventory, [&kept](const std::shared_ptr<VelmorInventoryEntity>& item) {
      item->StoreLocationData();
      kept.push_back(item);
    });
    // A soldier may lack a weapon or armour; casting a null pointer gives null, which the loop
    // skips.
    for (const std::shared_ptr<VelmorInventoryEntity>& item :
         {std::static_pointer_cast<VelmorInventoryEntity>(record.Weapon),
          std::static_pointer_cast<VelmorInventoryEntity>(record.Armor)}) {
      if (!item) continue;
      item->StoreLocationData();
      kept.push_back(item);
    }
    // The soldier gives up his references, leaving the record to hold the equipment when the old
    // level goes.
    actor->Weapon.reset();
    actor->Armor.reset();
    actor->Inventory.reset();
    List().push_back(std::move(record));
  }
  // Out of the level, so that they outlive its destruction.
  for (const auto& item : kept) item->DetachFromLevel();
  return 0;
}

int VelmorSavedInventories::Restore(const std::vector<std::string>& doNotRetain) {
  const std::shared_ptr<VelmorLevel> level = VelmorGame::CurrentLevel;
  for (VelmorSavedInventoryRecord& record : List()) {
    auto actor = level ? level->GetActor(record.Name) : nullptr;
    const bool dropped =
        std::find(doNotRetain.begin(), doNotRetain.end(), record.Name) != doNotRetain.end();
    // Reached with no level, no soldier of that name, or a name in doNotRetain. A soldier on that
    // list keeps whatever the new level gave him.
    if (!actor || dropped) {
      record.DestroyObjects();
      record.Weapon.reset();
      record.Armor.reset();
      record.Inventory.reset();
      continue;
    }
    // Replaces what the level gave him, even with null: a soldier saved without a weapon starts
    // without one.
    actor->Weapon = record.Weapon;
    actor->Armor = record.Armor;
    actor->Inventory = record.Inventory;
    if (record.Weapon) {
      record.Weapon->ForceOcclusionOff();
      record.Weapon->AttachToLevel(level);
    }
    if (record.Armor) {
      // A shield drained in the last mission starts the next one recharged.
      if (record.Armor->PersonalShield) record.Armor->RechargePersonalShield();
      record.Armor->ForceOcclusionOff();
      record.Armor->AttachToLevel(level);
    }
    ForEachItem(record.Inventory, [&level](const std::shared_ptr<VelmorInventoryEntity>& item) {
      item->ForceOcclusionOff();
      item->AttachToLevel(level);
      item->PostInstantiate(1);
    });
  }
  List().clear();
  return 0;
}

int VelmorSavedInventories::Clear() {
  // Only drops the references; Destroy also destroys the objects before emptying the list.
  List().clear();
  return 0;
}

int VelmorSavedInventories::Destroy() {
  for (VelmorSavedInventoryRecord& record : List()) record.DestroyObjects();
  List().clear();
  return 0;
}
