#pragma once
// The inventory screen's two sides: the acting soldier on the left and, on the right, the ground
// under him, a container or a second soldier (a theme names them). The manager fills the screen's
// slots from the two grids (and the soldier's weapon and armour) when it opens and writes them back
// when it closes. The slots here are the screen's content; the slot gadgets that show them and
// take drags are the GUI's, and read and write these.

#include <array>
#include <memory>
#include <string>

class VelmorActor;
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

  // One slot of the screen: the item it shows and its kind.
  struct Slot {
    std::shared_ptr<VelmorInventoryEntity> Item;
    int SlotType = 0;
  };
  using Grid = std::array<std::array<Slot, 5>, 3>;
  // What the screen shows, filled by PopulateInventoryToInterface.
  struct Screen {
    std::string PlayerNameLabel, GroundLabel;
    Grid InventorySlots{}, GroundSlots{};
    Slot WeaponSlot1, ArmorSlot1;
  };

  static int SetTheme(const std::shared_ptr<VelmorInventoryTheme>& theme);
  static std::shared_ptr<VelmorInventoryTheme> GetTheme();
  static Screen& GetScreen();
  static int PopulateInventoryToInterface();
  static int PopulateInventoryFromInterface();
};
