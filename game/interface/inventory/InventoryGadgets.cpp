/*
 * Brings the inventory's slots and items into the GUI toolkit by two routes. RegisterGadgetTypes
 * ties element names to the functions that build slots from interface files, and the Add functions
 * build the same gadgets directly from code. The slot versions differ only in the type they pass
 * to AddSlot.
 */
#include "game/interface/inventory/InventoryGadgets.h"

#include "game/interface/inventory/VelmorGUIInventoryItem.h"
#include "game/interface/inventory/VelmorGUIInventorySlot.h"
#include "gui/system/VelmorGUISystem.h"

namespace velmor::inventory {
namespace {

// Creates the slot without a picture or picture section of its own, then sets what Create does not
// take. The type and indices must be right before an icon is dropped here, since the drop hands
// them to the inventory rules to say where an entity goes.
std::shared_ptr<VelmorGUIInventorySlot> AddSlot(VelmorInterface& layout, int slotType, int x, int y,
                                                VelmorGUIGadget* parent, int xIndex, int yIndex) {
  auto slot = VelmorGUIInventorySlot::Create(&layout, nullptr, nullptr, x, y, 64, 64, parent);
  slot->SlotType = slotType;
  slot->SetIndices(xIndex, yIndex);
  return slot;
}

}  // namespace

// Has to run before an interface file holding these elements is read. The names are part of the
// file format, so they must stay as the files spell them.
void RegisterGadgetTypes() {
  // Every slot makes its own item: the item a written slot carries is expected, not an error.
  VelmorGUISystem::RegisterGadgetType("InventoryItem", nullptr);
  // The slot's type is not an argument: each name has a creation function of its own.
  VelmorGUISystem::RegisterGadgetType("PlayerInventorySlot",
                                      &VelmorGUIInventorySlot::CreatePlayerSlotFromNode);
  VelmorGUISystem::RegisterGadgetType("GroundInventorySlot",
                                      &VelmorGUIInventorySlot::CreateGroundSlotFromNode);
  VelmorGUISystem::RegisterGadgetType("WeaponInventorySlot",
                                      &VelmorGUIInventorySlot::CreateWeaponSlotFromNode);
  VelmorGUISystem::RegisterGadgetType("ArmorInventorySlot",
                                      &VelmorGUIInventorySlot::CreateArmorSlotFromNode);
  VelmorGUISystem::RegisterGadgetType("EntityInventorySlot",
                                      &VelmorGUIInventorySlot::CreateEntitySlotFromNode);
}

// For this type the icon's drop handler has no check on the kind of entity.
std::shared_ptr<VelmorGUIInventorySlot> AddGroundInventorySlot(VelmorInterface& layout, int x,
                                                               int y, int /*w*/, int /*h*/,
                                                               VelmorGUIGadget* parent, int xIndex,
                                                               int yIndex) {
  return AddSlot(layout, VelmorGUIInventorySlot::SLOTTYPE_GROUND, x, y, parent, xIndex, yIndex);
}

std::shared_ptr<VelmorGUIInventorySlot> AddPlayerInventorySlot(VelmorInterface& layout, int x,
                                                               int y, int /*w*/, int /*h*/,
                                                               VelmorGUIGadget* parent, int xIndex,
                                                               int yIndex) {
  return AddSlot(layout, VelmorGUIInventorySlot::SLOTTYPE_PLAYER, x, y, parent, xIndex, yIndex);
}

// An icon dropped here must hold a weapon or nothing. Matching ammunition reloads the weapon in
// the slot, and its icon goes back to where it came from.
std::shared_ptr<VelmorGUIInventorySlot> AddWeaponInventorySlot(VelmorInterface& layout, int x,
                                                               int y, int /*w*/, int /*h*/,
                                                               VelmorGUIGadget* parent, int xIndex,
                                                               int yIndex) {
  return AddSlot(layout, VelmorGUIInventorySlot::SLOTTYPE_WEAPON, x, y, parent, xIndex, yIndex);
}

// Takes armour only; the drop handler sends the icon of anything else back to its slot.
std::shared_ptr<VelmorGUIInventorySlot> AddArmorInventorySlot(VelmorInterface& layout, int x, int y,
                                                              int /*w*/, int /*h*/,
                                                              VelmorGUIGadget* parent, int xIndex,
                                                              int yIndex) {
  return AddSlot(layout, VelmorGUIInventorySlot::SLOTTYPE_ARMOR, x, y, parent, xIndex, yIndex);
}

std::shared_ptr<VelmorGUIInventorySlot> AddEntityInventorySlot(VelmorInterface& layout, int x,
                                                               int y, int /*w*/, int /*h*/,
                                                               VelmorGUIGadget* parent, int xIndex,
                                                               int yIndex) {
  return AddSlot(layout, VelmorGUIInventorySlot::SLOTTYPE_ENTITY, x, y, parent, xIndex, yIndex);
}

std::shared_ptr<VelmorGUIInventoryItem> AddInventoryItem(VelmorInterface& layout, int x, int y,
                                                         int /*w*/, int /*h*/,
                                                         VelmorGUIGadget* parent) {
  return VelmorGUIInventoryItem::Create(&layout, nullptr, nullptr, x, y, 64, 64, parent);
}

}  // namespace velmor::inventory
