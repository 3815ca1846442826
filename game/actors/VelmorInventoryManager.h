#pragma once
// The inventory screen's two sides: the acting soldier on the left and, on the right, the ground
// under him, a container or a second soldier (a theme names them). The manager keeps the theme and
// tells the screens (ScreenNotices) when the screen opens, to fill its slots from the two grids
// (and the soldier's weapon and armour), and when it closes, to write them back; between the two
// the player drags items from slot to slot (VelmorGUIInventoryItem). The slots themselves are the
// screen's (VelmorInventoryScreen).

#include <memory>
#include <string>

class VelmorActor;
class VelmorEntity;
class VelmorInventory;
class VelmorPathNode;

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

  static int SetTheme(const std::shared_ptr<VelmorInventoryTheme>& theme);
  static std::shared_ptr<VelmorInventoryTheme> GetTheme();
  // With a theme set, the screens show its two sides (the screen opens) or write what they show
  // back into them (it closes); nothing without a theme.
  static int PopulateInventoryToInterface();
  static int PopulateInventoryFromInterface();
};
