#pragma once
// The inventory screen's two sides: the acting soldier on the left and, on the right, the ground
// under him, a container or a second soldier (a theme names them). The manager binds the screen's
// slot gadgets once, fills them from the two grids (and the soldier's weapon and armour) when the
// screen opens and writes them back when it closes; between the two the player drags items from
// slot to slot (VelmorGUIInventoryItem).

#include <array>
#include <memory>
#include <string>

class VelmorActor;
class VelmorGUIGadget;
class VelmorGUIInventorySlot;
class VelmorInterface;
class VelmorArmor;
class VelmorEntity;
class VelmorInventory;
class VelmorInventoryEntity;
class VelmorPathNode;
class VelmorWeapon;

class VelmorInventoryTheme {
 public:
  std::string Name1, Name2;
  std::shared_ptr<VelmorInventory> Inventory1, Inventory2;
  int Type1 = 0, Type2 = 0;
  std::shared_ptr<VelmorActor> Actor1, Actor2;
  std::shared_ptr<VelmorPathNode> PathNode1, PathNode2;
  std::shared_ptr<VelmorEntity> Entity1, Entity2;

  static std::shared_ptr<VelmorInventoryTheme> CreateActorPathNode(
      const std::shared_ptr<VelmorActor>& actor, const std::shared_ptr<VelmorPathNode>& node);
  static std::shared_ptr<VelmorInventoryTheme> CreateActorEntity(
      const std::shared_ptr<VelmorActor>& actor, const std::shared_ptr<VelmorEntity>& entity);
  static std::shared_ptr<VelmorInventoryTheme> CreateActorActor(
      const std::shared_ptr<VelmorActor>& actor, const std::shared_ptr<VelmorActor>& other);
  int Clear();
};

class VelmorInventoryManager {
 public:
  static constexpr int SLOTTYPE_PLAYER = 1;
  static constexpr int SLOTTYPE_GROUND = 2;
  static constexpr int SLOTTYPE_WEAPON = 3;
  static constexpr int SLOTTYPE_ARMOR = 4;
  static constexpr int SLOTTYPE_ENTITY = 5;

  // The screen's slots by cell [x][y]; a gadget missing from the screen is none.
  using Grid = std::array<std::array<std::shared_ptr<VelmorGUIInventorySlot>, 5>, 3>;
  // The screen's gadgets, bound by InitInterface.
  struct Screen {
    std::shared_ptr<VelmorGUIGadget> PlayerNameLabel, GroundLabel;
    Grid InventorySlots{}, GroundSlots{};
    std::shared_ptr<VelmorGUIInventorySlot> WeaponSlot1, ArmorSlot1;
  };

  static int SetTheme(const std::shared_ptr<VelmorInventoryTheme>& theme);
  static std::shared_ptr<VelmorInventoryTheme> GetTheme();
  // Looks the screen's gadgets up by name: "PlayerNameLabel", "GroundLabel", "InventorySlot" and
  // "GroundSlot" + (x + 3y + 1) for column x and row y, "WeaponSlot1" and "ArmorSlot1".
  static int InitInterface(VelmorInterface* screen);
  static Screen& GetScreen();
  static int PopulateInventoryToInterface();
  static int PopulateInventoryFromInterface();
};
