#pragma once
// The inventory screen's gadget kinds as the GUI toolkit meets them: the interface files' slot
// kinds, registered with the toolkit's gadget factory at the game's start-up, and the slots and
// items made by code in an interface.

#include <memory>

class VelmorGUIGadget;
class VelmorGUIInventoryItem;
class VelmorGUIInventorySlot;
class VelmorInterface;

namespace velmor::inventory {

// Makes the gadget factory read "PlayerInventorySlot", "GroundInventorySlot",
// "WeaponInventorySlot", "ArmorInventorySlot" and "EntityInventorySlot" elements as slots of
// their type, and pass over the "InventoryItem" a written slot carries.
void RegisterGadgetTypes();

// A slot of the type at (x, y) in the interface with the grid indices set. A slot is always
// 64 x 64: w and h are not used.
// Nothing in the game calls these; they complete the class's operations.
std::shared_ptr<VelmorGUIInventorySlot> AddGroundInventorySlot(VelmorInterface& layout, int x,
                                                               int y, int w, int h,
                                                               VelmorGUIGadget* parent, int xIndex,
                                                               int yIndex);
std::shared_ptr<VelmorGUIInventorySlot> AddPlayerInventorySlot(VelmorInterface& layout, int x,
                                                               int y, int w, int h,
                                                               VelmorGUIGadget* parent, int xIndex,
                                                               int yIndex);
std::shared_ptr<VelmorGUIInventorySlot> AddWeaponInventorySlot(VelmorInterface& layout, int x,
                                                               int y, int w, int h,
                                                               VelmorGUIGadget* parent, int xIndex,
                                                               int yIndex);
std::shared_ptr<VelmorGUIInventorySlot> AddArmorInventorySlot(VelmorInterface& layout, int x, int y,
                                                              int w, int h, VelmorGUIGadget* parent,
                                                              int xIndex, int yIndex);
std::shared_ptr<VelmorGUIInventorySlot> AddEntityInventorySlot(VelmorInterface& layout, int x,
                                                               int y, int w, int h,
                                                               VelmorGUIGadget* parent, int xIndex,
                                                               int yIndex);
// An item of 64 x 64 at (x, y) in the interface (w and h are not used).
// Nothing in the game calls it; it completes the class's operations.
std::shared_ptr<VelmorGUIInventoryItem> AddInventoryItem(VelmorInterface& layout, int x, int y,
                                                         int w, int h, VelmorGUIGadget* parent);

}  // namespace velmor::inventory
