#pragma once
// A 3 x 5 grid of items: a soldier's inventory, a container's, or the items lying on a tile. Cell
// (x, y) has column x 0..2 and row y 0..4; an empty cell holds null.

#include <array>
#include <memory>
#include <string>

struct _xmlNode;
typedef struct _xmlNode xmlNode;

class VelmorActor;
class VelmorEntity;
class VelmorInventoryEntity;
class VelmorPathNode;
class VelmorWeapon;

class VelmorInventory {
 public:
  static constexpr int TYPE_ACTOR = 1;
  static constexpr int TYPE_PATHNODE = 2;
  static constexpr int TYPE_ENTITY = 3;
  static constexpr int Columns = 3;
  static constexpr int Rows = 5;

  int InventoryType = 0;
  // Indexed [x][y].
  std::array<std::array<std::shared_ptr<VelmorInventoryEntity>, Rows>, Columns> Inventory{};

  // True for a cell inside the grid; the grid's operations ignore any other.
  static bool InGrid(int x, int y) { return x >= 0 && x < Columns && y >= 0 && y < Rows; }

  int SetEntity(int x, int y, const std::shared_ptr<VelmorInventoryEntity>& item);
  std::shared_ptr<VelmorInventoryEntity> GetEntity(int x, int y) const;
  std::string GetEntityName(int x, int y) const;
  // Rows first: the first empty cell in reading order; 0 (out-parameters untouched) when full.
  int FindEmptySlot(int& x, int& y) const;
  int ContainsEntity(const VelmorInventoryEntity* entity) const;
  int ContainsAmmoClass(const std::string& ammoClass) const;
  // Reloads the weapon from the first clip of its class, columns first.
  int UseAmmunition(const std::shared_ptr<VelmorWeapon>& weapon);

  // One element `name` under parent with an "Item" (Name, IX, IY) per filled cell.
  int SaveToNode(xmlNode* parent, const std::string& name) const;
  // Nothing in the game calls these; they complete the class's operations.
  static std::shared_ptr<VelmorInventory> CreateGroundFromNode(
      xmlNode* node, const std::shared_ptr<VelmorPathNode>& pathNode);
  static std::shared_ptr<VelmorInventory> CreateEntityFromNode(
      xmlNode* node, const std::shared_ptr<VelmorEntity>& entity);
  static std::shared_ptr<VelmorInventory> CreateActorFromNode(
      xmlNode* node, const std::shared_ptr<VelmorActor>& actor);
};
