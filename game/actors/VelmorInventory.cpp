// The 3 x 5 item grid and its saved form.

#include "game/actors/VelmorInventory.h"

#include <libxml/tree.h>

#include "foundation/debug/TDebugger.h"
#include "foundation/xml/XmlDocument.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/world/items/VelmorAmmunition.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/objects/ObjectXml.h"

// Keeps items in a fixed grid of shared pointers, indexed column first, where a null cell is an
// empty one. Cell access by coordinates goes through a bounds check, so a position outside the
// grid reads as empty and a write there is dropped, still returning 0. The searches walk the cells
// directly. Saving writes just names and cells, and reading looks those names up among the current
// level's objects, so the level must hold its items before an inventory is read. The three
// factories share one reader and differ in the inventory type and in how each item is told its new
// place.
int VelmorInventory::SetEntity(int x, int y, const std::shared_ptr<VelmorInventoryEntity>& item) {
  if (InGrid(x, y)) Inventory[x][y] = item;
  return 0;
}

std::shared_ptr<VelmorInventoryEntity> VelmorInventory::GetEntity(int x, int y) const {
  return InGrid(x, y) ? Inventory[x][y] : nullptr;
}

std::string VelmorInventory::GetEntityName(int x, int y) const {
  const auto item = GetEntity(x, y);
  return item ? item->getName() : "";
}

// Scans row by row, so the first row fills before the second: with (0,0) and (1,0) taken it gives
// x = 2, y = 0. When the grid is full it returns 0 and leaves x and y untouched.
int VelmorInventory::FindEmptySlot(int& x, int& y) const {
  for (int row = 0; row < Rows; ++row) {
    for (int column = 0; column < Columns; ++column) {
      if (Inventory[column][row]) continue;
      x = column;
      y = row;
      return 1;
    }
  }
  return 0;
}

// Compares addresses, not names, so a different item with an equal name does not count.
int VelmorInventory::ContainsEntity(const VelmorInventoryEntity* entity) const {
  if (!entity) return 0;
  for (const auto& column : Inventory) {
    for (const auto& item : column) {
      if (item.get() == entity) return 1;
    }
  }
  return 0;
}

int VelmorInventory::ContainsAmmoClass(const std::string& ammoClass) const {
  for (const auto& column : Inventory) {
    for (const auto& item : column) {
      // The cast gives null both for an empty cell and for an item that is not ammunition, so one
      // test covers both.
      const auto* clip = dynamic_cast<const VelmorAmmunition*>(item.get());
      if (clip && clip->Class == ammoClass) return 1;
    }
  }
  return 0;
}

// Loads the weapon with the first clip of its ammo class, searching column by column. The result
// is 0 whether or not a clip was found, so callers should ask ContainsAmmoClass first.
int VelmorInventory::UseAmmunition(const std::shared_ptr<VelmorWeapon>& weapon) {
  if (!weapon) return 0;
  for (const auto& column : Inventory) {
    for (const auto& item : column) {
      auto clip = std::dynamic_pointer_cast<VelmorAmmunition>(item);
      if (!clip || clip->Class != weapon->GetAmmoClass()) continue;
      // This is the current player's bound actor, not necessarily the holder of this inventory,
      // and it stays null without a player or controller.
      std::shared_ptr<VelmorActor> actor;
      if (VelmorGame::CurrentPlayer && VelmorGame::CurrentPlayer->Controller)
        actor = VelmorGame::CurrentPlayer->Controller->BoundActor;
      weapon->Reload(clip, actor);
      return 0;
    }
  }
  TDebugger::DebugLog("Tried to use Ammunition with Class:" + weapon->GetAmmoClass() +
                          " but we are not carrying any. Clearly we did not check we had some "
                          "beforehand, and we should have done!",
                      1);
  return 0;
}

int VelmorInventory::SaveToNode(xmlNode* parent, const std::string& name) const {
  if (!parent) return 0;
  xmlNode* element =
      xmlNewChild(parent, nullptr, reinterpret_cast<const xmlChar*>(name.c_str()), nullptr);
  for (int x = 0; x < Columns; ++x) {
    for (int y = 0; y < Rows; ++y) {
      // Empty cells are left out, which is why each item carries its own coordinates.
      if (!Inventory[x][y]) continue;
      xmlNode* item =
          xmlNewChild(element, nullptr, reinterpret_cast<const xmlChar*>("Item"), nullptr);
      velmor::world::SetAttribute(item, "Name", Inventory[x][y]->getName());
      velmor::world::SetAttribute(item, "IX", std::to_string(x));
      velmor::world::SetAttribute(item, "IY", std::to_string(y));
    }
  }
  return 0;
}

namespace {

// Every "Item" of the element that names an item of the current level and a cell of the grid,
// taken from where it was and handed to `place`. Anything else is reported and skipped.
template <class Place>
std::shared_ptr<VelmorInventory> ReadGrid(xmlNode* node, int type, Place place) {
  auto inventory = std::make_shared<VelmorInventory>();
  inventory->InventoryType = type;
  // A null node still yields an empty inventory of the right type, so callers get an object either
  // way.
  if (!node) return inventory;
  const auto& level = VelmorGame::CurrentLevel;
  for (xmlNode* child : velmor::xml::ChildElements(node)) {
    const std::string name = velmor::xml::Attribute(child, "Name");
    const velmor::world::AttributeReader cell(child, "inventory item \"" + name + "\"");
    const int x = cell.Int("IX", 0, false);
    const int y = cell.Int("IY", 0, false);
    std::shared_ptr<VelmorInventoryEntity> item;
    // Without a current level no name can be resolved, and each entry falls through to the warning
    // below.
    if (level) {
      const auto found = level->ObjectList.find(name);
      if (found != level->ObjectList.end())
        item = std::dynamic_pointer_cast<VelmorInventoryEntity>(found->second);
    }
    if (!item || !VelmorInventory::InGrid(x, y)) {
      TDebugger::DebugLog("**Warning** - " + velmor::world::PlaceOf(child) + ": inventory item \"" +
                          name + "\" at " + std::to_string(x) + "," + std::to_string(y) +
                          " is not an item of the level or not in the grid; skipped");
      continue;
    }
    // The item leaves its old place before the new one is recorded; done afterwards, the removal
    // would act on the new location instead.
    item->RemoveFromCurrentLocation();
    inventory->SetEntity(x, y, item);
    // The grid now points to the item; this records the other direction, the item's own location.
    place(*item, x, y);
  }
  return inventory;
}

}  // namespace

// Capturing by reference is enough here because ReadGrid calls the lambda before it returns and
// does not keep it.
std::shared_ptr<VelmorInventory> VelmorInventory::CreateGroundFromNode(
    xmlNode* node, const std::shared_ptr<VelmorPathNode>& pathNode) {
  return ReadGrid(node, TYPE_PATHNODE, [&](VelmorInventoryEntity& item, int x, int y) {
    item.SetCurrentLocationGround(pathNode, x, y);
  });
}

std::shared_ptr<VelmorInventory> VelmorInventory::CreateEntityFromNode(
    xmlNode* node, const std::shared_ptr<VelmorEntity>& entity) {
  return ReadGrid(node, TYPE_ENTITY, [&](VelmorInventoryEntity& item, int x, int y) {
    item.SetCurrentLocationEntity(entity, x, y);
  });
}

// The items learn their holder here, but the grid itself is only returned; attaching it to the
// actor is left to the caller.
std::shared_ptr<VelmorInventory> VelmorInventory::CreateActorFromNode(
    xmlNode* node, const std::shared_ptr<VelmorActor>& actor) {
  return ReadGrid(node, TYPE_ACTOR, [&](VelmorInventoryEntity& item, int x, int y) {
    item.SetCurrentLocationInventory(actor, x, y);
  });
}
