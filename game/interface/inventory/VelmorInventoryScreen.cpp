/*
 * Moves items between the game's inventories and the slots of the inventory screen. InitInterface
 * binds the gadgets once into a single shared Screen, Show copies each side's entities into the
 * slots, and ReadBack takes them out again and writes them to the same sides. In between, the
 * slots hold the arrangement that ReadBack will store, so the two calls must come in pairs with
 * the same theme. Missing gadgets are tolerated throughout: nothing is shown in them, and nothing
 * is read back from them.
 */
#include "game/interface/inventory/VelmorInventoryScreen.h"

#include <string>

#include "foundation/core/ClassStateRegistry.h"
#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorInventory.h"
#include "game/actors/VelmorInventoryManager.h"
#include "game/interface/inventory/VelmorGUIInventoryItem.h"
#include "game/interface/inventory/VelmorGUIInventorySlot.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/items/VelmorArmor.h"
#include "game/world/items/VelmorInventoryEntity.h"
#include "game/world/items/VelmorWeapon.h"
#include "gui/gadgets/VelmorGUIGadget.h"
#include "gui/system/VelmorInterface.h"

namespace {

// A function-local static is built on first use, so it is ready for any caller, whatever the order
// in which the globals are initialised.
VelmorInventoryScreen::Screen& TheScreen() {
  static VelmorInventoryScreen::Screen screen;
  return screen;
}

// The screen's slots are toolkit gadgets bound to the game's inventories: they go with the other
// screens, before the game and the toolkit.
velmor::ClassStateReset g_reset("VelmorInventoryScreen", velmor::StateLayer::Screens,
                                [] { TheScreen() = VelmorInventoryScreen::Screen{}; });

// A side's grid: the soldier's or the container's inventory, or the tile's ground inventory.
std::shared_ptr<VelmorInventory> SideInventory(int type, const std::shared_ptr<VelmorActor>& actor,
                                               const std::shared_ptr<VelmorPathNode>& node,
                                               const std::shared_ptr<VelmorEntity>& entity) {
  // Only the holder that matches the type is looked at, and a missing holder gives none, which
  // makes the callers pass over that side's grid.
  switch (type) {
    case VelmorInventory::TYPE_ACTOR:
      return actor ? actor->Inventory : nullptr;
    case VelmorInventory::TYPE_ENTITY:
      return entity ? entity->Inventory : nullptr;
    case VelmorInventory::TYPE_PATHNODE:
      return node ? node->GroundInventory : nullptr;
    default:
      return nullptr;
  }
}

std::string SideLabel(int type, const std::shared_ptr<VelmorActor>& actor,
                      const std::shared_ptr<VelmorEntity>& entity) {
  if (type == VelmorInventory::TYPE_ACTOR && actor) return actor->GetDisplayName();
  // A container the level gives no name of its own (the shipped crates) still titles its side.
  if (type == VelmorInventory::TYPE_ENTITY && entity) {
    const std::string name = entity->GetDisplayName();
    return name.empty() ? "Contents" : name;
  }
  // The ground needs no node for its title, whereas a soldier or container that is missing falls
  // through to the empty label.
  if (type == VelmorInventory::TYPE_PATHNODE) return "Ground";
  return "";
}

// Everything but a container or the ground counts as a player slot, so a second soldier's grid on
// the right gets the same kind as the first one's.
int SlotKind(int type) {
  if (type == VelmorInventory::TYPE_ENTITY) return VelmorInventoryManager::SLOTTYPE_ENTITY;
  if (type == VelmorInventory::TYPE_PATHNODE) return VelmorInventoryManager::SLOTTYPE_GROUND;
  return VelmorInventoryManager::SLOTTYPE_PLAYER;
}

using SlotPtr = std::shared_ptr<VelmorGUIInventorySlot>;

// The slot's item gadget, when the screen has that slot.
VelmorGUIInventoryItem* ItemOf(const SlotPtr& slot) {
  // A slot can outlive its gadget, because the Screen holds it by shared pointer; Destroyed tells
  // that case apart. The raw pointer returned is good only while the slot keeps its item.
  return slot && slot->Item && slot->Destroyed == 0 ? slot->Item.get() : nullptr;
}

void ShowInSlot(const SlotPtr& slot, const std::shared_ptr<VelmorInventoryEntity>& entity) {
  if (VelmorGUIInventoryItem* item = ItemOf(slot)) item->SetItem(entity);
}

// What the slot shows, and the slot emptied.
std::shared_ptr<VelmorInventoryEntity> TakeShown(const SlotPtr& slot) {
  VelmorGUIInventoryItem* item = ItemOf(slot);
  if (!item) return nullptr;
  // Must be a copy: GetItem returns a reference to the item's own member, which the next line
  // empties.
  std::shared_ptr<VelmorInventoryEntity> shown = item->GetItem();
  item->SetItem(nullptr);
  return shown;
}

void SetLabel(const std::shared_ptr<VelmorGUIGadget>& label, const std::string& text) {
  if (label && label->Destroyed == 0) label->SetCaption(text);
}

// Empty cells are passed on as well, which clears whatever icon the slot showed before.
void Fill(VelmorInventoryScreen::Grid& slots, const VelmorInventory& grid, int type) {
  for (int x = 0; x < VelmorInventory::Columns; ++x) {
    for (int y = 0; y < VelmorInventory::Rows; ++y) {
      const SlotPtr& slot = slots[x][y];
      ShowInSlot(slot, grid.GetEntity(x, y));
      // The right-hand slots serve the ground, a container or a second soldier by turns, so their
      // kind is set anew at every filling.
      if (slot) slot->SlotType = SlotKind(type);
    }
  }
}

// The slots decide: an empty slot writes none into its cell. Since taking an item also empties its
// slot, a second read without a new filling would clear the grid.
void ReadBackGrid(VelmorInventoryScreen::Grid& slots, VelmorInventory& grid) {
  for (int x = 0; x < VelmorInventory::Columns; ++x) {
    for (int y = 0; y < VelmorInventory::Rows; ++y) {
      // A cell the screen has no slot for keeps its item.
      if (ItemOf(slots[x][y])) grid.SetEntity(x, y, TakeShown(slots[x][y]));
    }
  }
}

SlotPtr FindSlot(VelmorInterface& screen, const std::string& name) {
  VelmorGUIGadget* g = screen.GetGadgetByName(name);
  // A gadget of that name but of another class counts as missing, just as an absent one does.
  auto* slot = dynamic_cast<VelmorGUIInventorySlot*>(g);
  return slot ? std::static_pointer_cast<VelmorGUIInventorySlot>(slot->Self()) : nullptr;
}

}  // namespace

int VelmorInventoryScreen::InitInterface(VelmorInterface* screen) {
  Screen& s = TheScreen();
  // Old bindings go first, so even a null screen leaves no gadget of an earlier one bound.
  s = Screen{};
  if (!screen) return 0;
  if (VelmorGUIGadget* g = screen->GetGadgetByName("PlayerNameLabel"))
    s.PlayerNameLabel = g->Self();
  if (VelmorGUIGadget* g = screen->GetGadgetByName("GroundLabel")) s.GroundLabel = g->Self();
  for (int y = 0; y < VelmorInventory::Rows; ++y) {
    for (int x = 0; x < VelmorInventory::Columns; ++x) {
      // Numbers run along the rows from 1: column 2 of row 1 is 2 + 3 + 1 = 6, and the last cell,
      // column 2 of row 4, is 15.
      const std::string n = std::to_string(x + 3 * y + 1);
      s.InventorySlots[x][y] = FindSlot(*screen, "InventorySlot" + n);
      s.GroundSlots[x][y] = FindSlot(*screen, "GroundSlot" + n);
    }
  }
  s.WeaponSlot1 = FindSlot(*screen, "WeaponSlot1");
  s.ArmorSlot1 = FindSlot(*screen, "ArmorSlot1");
  return 0;
}

VelmorInventoryScreen::Screen& VelmorInventoryScreen::GetScreen() {
  return TheScreen();
}

int VelmorInventoryScreen::Show(const VelmorInventoryTheme& t) {
  Screen& s = TheScreen();
  SetLabel(s.PlayerNameLabel, SideLabel(t.Type1, t.Actor1, t.Entity1));
  // A side without an inventory leaves its slots as they were; only its label changes.
  if (auto grid = SideInventory(t.Type1, t.Actor1, t.PathNode1, t.Entity1))
    Fill(s.InventorySlots, *grid, t.Type1);
  SetLabel(s.GroundLabel, SideLabel(t.Type2, t.Actor2, t.Entity2));
  if (auto grid = SideInventory(t.Type2, t.Actor2, t.PathNode2, t.Entity2))
    Fill(s.GroundSlots, *grid, t.Type2);
  // Weapon and armour belong to the first side alone, and only when it is a soldier. They are held
  // on the actor itself, outside its grid.
  if (t.Type1 == VelmorInventory::TYPE_ACTOR && t.Actor1) {
    ShowInSlot(s.WeaponSlot1, t.Actor1->Weapon);
    ShowInSlot(s.ArmorSlot1, t.Actor1->Armor);
  }
  return 0;
}

// Must get the theme that Show was given, as the sides are looked up afresh from it and the items
// land wherever it points.
int VelmorInventoryScreen::ReadBack(const VelmorInventoryTheme& t) {
  Screen& s = TheScreen();
  if (auto grid = SideInventory(t.Type1, t.Actor1, t.PathNode1, t.Entity1))
    ReadBackGrid(s.InventorySlots, *grid);
  if (auto grid = SideInventory(t.Type2, t.Actor2, t.PathNode2, t.Entity2))
    ReadBackGrid(s.GroundSlots, *grid);
  if (t.Type1 == VelmorInventory::TYPE_ACTOR && t.Actor1) {
    // Set directly: what the screen shows is already where it belongs. A screen without the slot
    // leaves the soldier's own.
    if (ItemOf(s.WeaponSlot1)) {
      // The slot hands out a general inventory entity, so it is cast back to the actor's own type;
      // an empty slot leaves the soldier without a weapon.
      t.Actor1->Weapon = std::dynamic_pointer_cast<VelmorWeapon>(TakeShown(s.WeaponSlot1));
    }
    if (ItemOf(s.ArmorSlot1)) {
      t.Actor1->Armor = std::dynamic_pointer_cast<VelmorArmor>(TakeShown(s.ArmorSlot1));
    }
  }
  return 0;
}
