#pragma once
// The inventory screen's gadgets for the two sides the inventory manager's theme names: the
// soldier's grid, weapon and armour slots on the left, the ground's, the container's or the second
// soldier's grid on the right, and a name label over each. Bound once when the standard screens
// load; filled from the theme when the screen opens and read back into it when it closes (the
// inventory manager tells the screens both through ScreenNotices).

#include <array>
#include <memory>

class VelmorGUIGadget;
class VelmorGUIInventorySlot;
class VelmorInterface;
class VelmorInventoryTheme;

class VelmorInventoryScreen {
 public:
  VelmorInventoryScreen() = delete;

  // The screen's slots by cell [x][y]; a gadget missing from the screen is none.
  using Grid = std::array<std::array<std::shared_ptr<VelmorGUIInventorySlot>, 5>, 3>;
  // The screen's gadgets, bound by InitInterface.
  struct Screen {
    std::shared_ptr<VelmorGUIGadget> PlayerNameLabel, GroundLabel;
    Grid InventorySlots{}, GroundSlots{};
    std::shared_ptr<VelmorGUIInventorySlot> WeaponSlot1, ArmorSlot1;
  };

  // Looks the screen's gadgets up by name: "PlayerNameLabel", "GroundLabel", "InventorySlot" and
  // "GroundSlot" + (x + 3y + 1) for column x and row y, "WeaponSlot1" and "ArmorSlot1".
  static int InitInterface(VelmorInterface* screen);
  static Screen& GetScreen();
  // The theme's two sides into the slots, their names onto the labels.
  static int Show(const VelmorInventoryTheme& theme);
  // What the slots show back into the theme's two sides; the slots are emptied.
  static int ReadBack(const VelmorInventoryTheme& theme);
};
