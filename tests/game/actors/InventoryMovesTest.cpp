// The inventory rules for an item dropped on another slot, played with real soldiers, items, a tile
// and a crate: for every pair of slot kinds, where the dragged item and the item that lay on the
// slot end up and whether the tutorial hears of a pick-up; then who takes a container's item in
// exchange for gear, and the steps that are skipped for a missing item, soldier or theme side.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/actors/InventoryMoves.h"
#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorInventory.h"
#include "game/actors/VelmorInventoryManager.h"
#include "game/script/VelmorTutorialSystem.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/items/VelmorArmor.h"
#include "game/world/items/VelmorInventoryEntity.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/objects/VelmorBaseObject.h"
#include "tests/support/FlatGrid.h"
#include "tests/support/ProgramFolderTestSupport.h"

namespace velmor::test {
namespace {

using Item = VelmorInventoryEntity;
using velmor::inventory::MoveSlot;

constexpr int kPlayer = VelmorInventoryManager::SLOTTYPE_PLAYER;
constexpr int kGround = VelmorInventoryManager::SLOTTYPE_GROUND;
constexpr int kWeapon = VelmorInventoryManager::SLOTTYPE_WEAPON;
constexpr int kArmor = VelmorInventoryManager::SLOTTYPE_ARMOR;
constexpr int kEntity = VelmorInventoryManager::SLOTTYPE_ENTITY;

// The two slots of a drag always have different cells, so that each item shows whose it took.
constexpr MoveSlot From(int kind, int set) {
  return {kind, 0, 1, set};
}
constexpr MoveSlot To(int kind, int set) {
  return {kind, 2, 3, set};
}

// The screens the game opens: Hale and his tile, Hale and the crate, Hale and Vance. The tile on
// the first side and the crate on the second is no screen of the game's, but the only way the
// ground and a container trade items.
enum Theme { kTile, kCrate, kSoldiers, kTileAndCrate, kNoTheme };

struct Case {
  MoveSlot from, to;
  Theme theme;
  const char* dragged;  // where the dragged item ends up
  const char* target;   // where the item that lay on `to` ends up
  bool pickedUp;        // the tutorial heard of an item picked up
  bool hasTarget = true;
  bool hasBound = true;
};

bool IsGear(int kind) {
  return kind == kWeapon || kind == kArmor;
}

class InventoryMovesTest : public ProgramFolderTest {
 protected:
  void TearDown() override {
    Clear();
    ProgramFolderTest::TearDown();
  }

  // A level with a 3 x 3 grid of tiles, Hale and Vance on the middle one and a crate, the screen's
  // theme, and the tutorial waiting for an item to be picked up.
  void World(Theme theme) {
    Clear();
    level_ = std::make_shared<VelmorLevel>();
    VelmorGame::CurrentLevel = level_;
    level_->PathSystem = FlatGrid(3, 3);
    tile_ = level_->PathSystem->GetNode(1, 1);
    hale_ = Soldier("Hale");
    vance_ = Soldier("Vance");
    crate_ = std::make_shared<VelmorGeneralEntity>();
    crate_->setName("Crate");
    crate_->HasInventory = 1;
    crate_->AddInventory();
    level_->AddObject(crate_);
    theme_ = theme;
    switch (theme) {
      case kTile:
        VelmorInventoryManager::SetTheme(VelmorInventoryTheme::CreateActorPathNode(hale_, tile_));
        break;
      case kCrate:
        VelmorInventoryManager::SetTheme(VelmorInventoryTheme::CreateActorEntity(hale_, crate_));
        break;
      case kSoldiers:
        VelmorInventoryManager::SetTheme(VelmorInventoryTheme::CreateActorActor(hale_, vance_));
        break;
      case kTileAndCrate: {
        auto both = VelmorInventoryTheme::CreateActorEntity(hale_, crate_);
        both->PathNode1 = tile_;
        VelmorInventoryManager::SetTheme(both);
        break;
      }
      case kNoTheme:
        break;
    }
    VelmorTutorialSystem::Activate();
    VelmorTutorialSystem::SetMode(VelmorTutorialSystem::MODE_PICKUPITEM);
  }

  void Clear() {
    VelmorTutorialSystem::Deactivate();
    VelmorInventoryManager::SetTheme(nullptr);
    if (level_) level_->Destroy();
    level_.reset();
    VelmorGame::CurrentLevel.reset();
  }

  std::shared_ptr<VelmorActor> Soldier(const char* name) {
    auto a = std::make_shared<VelmorActor>();
    a->setName(name);
    a->Team = VelmorActor::TEAM_GOODIES;
    a->PathNode = tile_;
    level_->AddObject(a);
    return a;
  }

  // An item fit for the gear slot it leaves or enters, else a plain one.
  std::shared_ptr<Item> MakeItem(int own, int other, const char* name) {
    const int kind = IsGear(own) ? own : other;
    std::shared_ptr<Item> item;
    if (kind == kWeapon) {
      item = std::make_shared<VelmorWeapon>();
    } else if (kind == kArmor) {
      item = std::make_shared<VelmorArmor>();
    } else {
      item = std::make_shared<Item>();
    }
    item->setName(name);
    level_->AddObject(item);
    return item;
  }

  // The soldier a side's grid or gear belongs to: Vance is the second side only on the soldiers'
  // screen; any other side's gear is Hale's.
  std::shared_ptr<VelmorActor> SoldierOf(int set) const {
    return set == 2 && theme_ == kSoldiers ? vance_ : hale_;
  }

  // The item where a slot of that kind and side shows it.
  void Place(const std::shared_ptr<Item>& item, const MoveSlot& slot) {
    const int x = slot.XIndex, y = slot.YIndex;
    switch (slot.Kind) {
      case kPlayer:
        item->TakeFromEntity(SoldierOf(slot.Set), x, y, 1);
        break;
      case kGround:
        tile_->GroundInventory->SetEntity(x, y, item);
        item->Drop(tile_, hale_, x, y);
        break;
      case kEntity:
        item->PlaceIntoEntity(crate_, x, y, 1);
        break;
      case kWeapon:
        SoldierOf(slot.Set)->EquipWeapon(std::static_pointer_cast<VelmorWeapon>(item), 0);
        break;
      case kArmor:
        SoldierOf(slot.Set)->EquipArmor(std::static_pointer_cast<VelmorArmor>(item));
        break;
    }
  }

  static std::string NameOf(const std::shared_ptr<VelmorBaseObject>& holder) {
    return holder ? holder->getName() : "nobody";
  }

  // "Hale 0,1" (his grid), "tile 2,3", "Crate 0,1", "Hale's weapon", "Vance's armour".
  std::string Where(const Item& item) const {
    const std::string cell =
        " " + std::to_string(item.LocationXIndex) + "," + std::to_string(item.LocationYIndex);
    switch (item.Location) {
      case Item::LOCATION_GROUNDSLOT:
        return (item.LocationGroundPathNode.lock() == tile_ ? "tile" : "another tile") + cell;
      case Item::LOCATION_INVENTORYSLOT:
        return NameOf(item.LocationInventoryActor.lock()) + cell;
      case Item::LOCATION_ENTITYSLOT:
        return NameOf(item.LocationEntityEntity.lock()) + cell;
      case Item::LOCATION_WEAPONSLOT: {
        const auto a = item.LocationWeaponActor.lock();
        return NameOf(a) + (a && a->Weapon.get() == &item ? "'s weapon" : "'s weapon, not held");
      }
      case Item::LOCATION_ARMORSLOT: {
        const auto a = item.LocationArmorActor.lock();
        return NameOf(a) + (a && a->Armor.get() == &item ? "'s armour" : "'s armour, not worn");
      }
      default:
        return "nowhere";
    }
  }

  // Each case in a fresh world: the dragged item in `from`, the target in `to`, and Hale the bound
  // soldier unless the case has none.
  void Check(const Case& c) {
    SCOPED_TRACE("from kind " + std::to_string(c.from.Kind) + " side " +
                 std::to_string(c.from.Set) + " to kind " + std::to_string(c.to.Kind) + " side " +
                 std::to_string(c.to.Set));
    World(c.theme);
    const auto dragged = MakeItem(c.from.Kind, c.to.Kind, "Dragged");
    Place(dragged, c.from);
    std::shared_ptr<Item> target;
    if (c.hasTarget) {
      target = MakeItem(c.to.Kind, c.from.Kind, "Target");
      Place(target, c.to);
    }
    velmor::inventory::MoveEntities(dragged, c.from, target, c.to, c.hasBound ? hale_ : nullptr);
    EXPECT_EQ(Where(*dragged), c.dragged);
    if (target) {
      EXPECT_EQ(Where(*target), c.target);
    }
    EXPECT_EQ(VelmorTutorialSystem::GetDone(VelmorTutorialSystem::MODE_PICKUPITEM),
              c.pickedUp ? 1 : 0);
  }

  Theme theme_ = kNoTheme;
  std::shared_ptr<VelmorLevel> level_;
  std::shared_ptr<VelmorPathNode> tile_;
  std::shared_ptr<VelmorActor> hale_, vance_;
  std::shared_ptr<VelmorEntity> crate_;
};

TEST_F(InventoryMovesTest, EveryPairOfSlotKindsSendsBothItemsWhereTheyWereDropped) {
  const Case cases[] = {
      // Within one grid only the cells change.
      {From(kPlayer, 1), To(kPlayer, 1), kTile, "Hale 2,3", "Hale 0,1", false},
      {From(kGround, 2), To(kGround, 2), kTile, "tile 2,3", "tile 0,1", false},
      {From(kEntity, 2), To(kEntity, 2), kCrate, "Crate 2,3", "Crate 0,1", false},
      // Gear onto gear of its own kind stays; onto the other kind it comes off and goes back on.
      {From(kWeapon, 1), To(kWeapon, 2), kSoldiers, "Hale's weapon", "Vance's weapon", false},
      {From(kArmor, 1), To(kArmor, 2), kSoldiers, "Hale's armour", "Vance's armour", false},
      {From(kWeapon, 1), To(kArmor, 1), kTile, "Hale's weapon", "Hale's armour", false},
      {From(kArmor, 1), To(kWeapon, 1), kTile, "Hale's armour", "Hale's weapon", false},
      // Out of the soldier's grid.
      {From(kPlayer, 1), To(kGround, 2), kTile, "tile 2,3", "Hale 0,1", true},
      {From(kPlayer, 1), To(kWeapon, 1), kTile, "Hale's weapon", "Hale 0,1", false},
      {From(kPlayer, 1), To(kArmor, 1), kTile, "Hale's armour", "Hale 0,1", false},
      {From(kPlayer, 1), To(kEntity, 2), kCrate, "Crate 2,3", "Hale 0,1", true},
      // Off the ground.
      {From(kGround, 2), To(kPlayer, 1), kTile, "Hale 2,3", "tile 0,1", true},
      {From(kGround, 2), To(kWeapon, 1), kTile, "Hale's weapon", "tile 0,1", true},
      {From(kGround, 2), To(kArmor, 1), kTile, "Hale's armour", "tile 0,1", true},
      {From(kGround, 1), To(kEntity, 2), kTileAndCrate, "Crate 2,3", "tile 0,1", false},
      // Off the soldier's body.
      {From(kWeapon, 1), To(kPlayer, 1), kTile, "Hale 2,3", "Hale's weapon", false},
      {From(kArmor, 1), To(kPlayer, 1), kTile, "Hale 2,3", "Hale's armour", false},
      {From(kWeapon, 1), To(kGround, 2), kTile, "tile 2,3", "Hale's weapon", true},
      {From(kArmor, 1), To(kGround, 2), kTile, "tile 2,3", "Hale's armour", true},
      {From(kWeapon, 1), To(kEntity, 2), kCrate, "Crate 2,3", "Hale's weapon", true},
      {From(kArmor, 1), To(kEntity, 2), kCrate, "Crate 2,3", "Hale's armour", true},
      // Out of the crate.
      {From(kEntity, 2), To(kPlayer, 1), kCrate, "Hale 2,3", "Crate 0,1", true},
      {From(kEntity, 2), To(kGround, 1), kTileAndCrate, "tile 2,3", "Crate 0,1", false},
      {From(kEntity, 2), To(kWeapon, 1), kCrate, "Hale's weapon", "Crate 0,1", true},
      {From(kEntity, 2), To(kArmor, 1), kCrate, "Hale's armour", "Crate 0,1", true},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(InventoryMovesTest, MissingItemsSoldiersAndSidesSkipTheirStepsAlone) {
  const Case cases[] = {
      // A weapon from a side without a soldier to take the crate's item stays where it is;
      // armour goes, and the first side's soldier wears the crate's.
      {From(kWeapon, 2), To(kEntity, 2), kCrate, "Hale's weapon", "Crate 2,3", false},
      {From(kArmor, 2), To(kEntity, 2), kCrate, "Crate 2,3", "Hale's armour", true},
      // Dropped on an empty cell: nothing comes back, so nothing is picked up.
      {From(kPlayer, 1), To(kGround, 2), kTile, "tile 2,3", "", false, false},
      {From(kGround, 2), To(kWeapon, 1), kTile, "Hale's weapon", "", true, false},
      // Without a bound soldier only the steps through the theme's sides run.
      {From(kPlayer, 1), To(kEntity, 2), kCrate, "Crate 2,3", "Hale 0,1", true, true, false},
      {From(kGround, 2), To(kPlayer, 1), kTile, "tile 0,1", "Hale 2,3", false, true, false},
      // Without a theme nothing goes into or out of the crate.
      {From(kPlayer, 1), To(kEntity, 2), kNoTheme, "Hale 0,1", "Crate 2,3", false},
  };
  for (const Case& c : cases) Check(c);
}

// A slot made by code whose kind was never set is still a grid: items dropped between two such
// slots trade cells and go nowhere else.
TEST_F(InventoryMovesTest, TwoSlotsOfAKindNoRuleNamesTradeCells) {
  World(kTile);
  const auto dragged = MakeItem(0, 0, "Clip");
  const auto target = MakeItem(0, 0, "Grenade");
  velmor::inventory::MoveEntities(dragged, From(0, 1), target, To(0, 1), hale_);
  EXPECT_EQ(dragged->LocationXIndex, 2);
  EXPECT_EQ(dragged->LocationYIndex, 3);
  EXPECT_EQ(target->LocationXIndex, 0);
  EXPECT_EQ(target->LocationYIndex, 1);
}

}  // namespace
}  // namespace velmor::test
