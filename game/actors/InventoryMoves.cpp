#include "game/actors/InventoryMoves.h"

#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorInventoryManager.h"
#include "game/script/VelmorTutorialSystem.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/items/VelmorInventoryEntity.h"

namespace velmor::inventory {

namespace {

using Entity = std::shared_ptr<VelmorInventoryEntity>;
using ActorPtr = std::shared_ptr<VelmorActor>;
using NodePtr = std::shared_ptr<VelmorPathNode>;

constexpr int kPlayer = VelmorInventoryManager::SLOTTYPE_PLAYER;
constexpr int kGround = VelmorInventoryManager::SLOTTYPE_GROUND;
constexpr int kWeapon = VelmorInventoryManager::SLOTTYPE_WEAPON;
constexpr int kArmor = VelmorInventoryManager::SLOTTYPE_ARMOR;
constexpr int kEntity = VelmorInventoryManager::SLOTTYPE_ENTITY;

// The side of the inventory theme a slot belongs to: its actor, container or tile. None for a
// set other than 1 or 2 or without a theme.
ActorPtr ThemeActor(int set) {
  const auto theme = VelmorInventoryManager::GetTheme();
  if (!theme) return nullptr;
  return set == 1 ? theme->Actor1 : set == 2 ? theme->Actor2 : nullptr;
}
std::shared_ptr<VelmorEntity> ThemeEntity(int set) {
  const auto theme = VelmorInventoryManager::GetTheme();
  if (!theme) return nullptr;
  return set == 1 ? theme->Entity1 : set == 2 ? theme->Entity2 : nullptr;
}
NodePtr ThemeNode(int set) {
  const auto theme = VelmorInventoryManager::GetTheme();
  if (!theme) return nullptr;
  return set == 1 ? theme->PathNode1 : set == 2 ? theme->PathNode2 : nullptr;
}

// An item picked up from the ground or out of a container: the tutorial hears of it.
void Notify() {
  VelmorTutorialSystem::ItemPickedUp();
}

// What a step does to its item. The item takes the step's slot's cell where it lands in a grid.
enum Op {
  kNoStep,     // ends a row's steps
  kSetCell,    // only the cell changes
  kDrop,       // onto a tile's ground, by the bound soldier
  kPickup,     // into a soldier's grid off the ground
  kUnequip,    // off the bound soldier (it stays where it is until a later step moves it)
  kEquip,      // onto a soldier
  kCarry,      // into a soldier's grid
  kPlaceInto,  // into a container from a soldier
  kPutIn,      // into a container from the ground
  kTakeFrom,   // into a soldier's grid out of a container
};

// The step's item.
enum Who { kDragged, kTarget };

// The slot whose cell the item takes.
enum Into { kNoSlot, kFromSlot, kToSlot };

// Where the soldier, container or tile the step needs comes from. A theme side gives the actor,
// the container or the tile of that side, whichever the operation needs.
enum Source {
  kNothing,
  kBound,      // the soldier the player controls
  kBoundTile,  // the tile he stands on, as it was when the move began
  kFromSide,   // the theme side of the slot the item was dragged from
  kToSide,     // the theme side of the slot it was dropped on
  kSide1,      // the theme's first side, whatever the slots show
  kTaker,      // the row's taker
};

struct Step {
  Op op = kNoStep;
  Who who = kDragged;
  Source source = kNothing;
  Into slot = kNoSlot;
};

constexpr int kMaxSteps = 4;
constexpr bool kTakerRequired = true;

struct Row {
  int from = 0, to = 0;
  Step steps[kMaxSteps];
  // Who takes the container's item when gear goes into a container: looked up once, before the
  // first step, and without him, when required, nothing moves at all.
  Source taker = kNothing;
  bool takerRequired = false;
};

// A row: when an item is dragged from a slot of kind `from` onto one of kind `to`, its steps run
// in order, each one operation on the dragged item or on the target (the item that was on `to`):
//   {operation, item, where its soldier / container / tile comes from, slot whose cell it takes}.
// A step is skipped when its item or what it needs from its source is missing; the rest still
// run. A pair of kinds with no row (a weapon onto the weapon slot, armour onto the armour slot)
// changes nothing.
// clang-format off
constexpr Row kRows[] = {
    // Within one grid only the cells change.
    {kPlayer, kPlayer, {{kSetCell,   kDragged, kNothing,   kToSlot},
                        {kSetCell,   kTarget,  kNothing,   kFromSlot}}},
    {kGround, kGround, {{kSetCell,   kDragged, kNothing,   kToSlot},
                        {kSetCell,   kTarget,  kNothing,   kFromSlot}}},
    {kEntity, kEntity, {{kSetCell,   kDragged, kNothing,   kToSlot},
                        {kSetCell,   kTarget,  kNothing,   kFromSlot}}},

    // Between the two gear slots each item comes off and goes back on, the dragged one first.
    {kWeapon, kArmor,  {{kUnequip,   kDragged},
                        {kEquip,     kDragged, kBound},
                        {kUnequip,   kTarget},
                        {kEquip,     kTarget,  kBound}}},
    {kArmor,  kWeapon, {{kUnequip,   kDragged},
                        {kEquip,     kDragged, kBound},
                        {kUnequip,   kTarget},
                        {kEquip,     kTarget,  kBound}}},

    // Out of the soldier's grid.
    {kPlayer, kGround, {{kDrop,      kDragged, kBoundTile, kToSlot},
                        {kPickup,    kTarget,  kBound,     kFromSlot}}},
    {kPlayer, kWeapon, {{kUnequip,   kTarget},
                        {kCarry,     kTarget,  kBound,     kFromSlot},
                        {kEquip,     kDragged, kBound}}},
    {kPlayer, kArmor,  {{kUnequip,   kTarget},
                        {kCarry,     kTarget,  kBound,     kFromSlot},
                        {kEquip,     kDragged, kBound}}},
    {kPlayer, kEntity, {{kPlaceInto, kDragged, kToSide,    kToSlot},
                        {kTakeFrom,  kTarget,  kFromSide,  kFromSlot}}},

    // Off the ground.
    {kGround, kPlayer, {{kPickup,    kDragged, kBound,     kToSlot},
                        {kDrop,      kTarget,  kBoundTile, kFromSlot}}},
    {kGround, kWeapon, {{kUnequip,   kTarget},
                        {kDrop,      kTarget,  kBoundTile, kFromSlot},
                        {kPickup,    kDragged, kBound,     kToSlot},
                        {kEquip,     kDragged, kBound}}},
    {kGround, kArmor,  {{kUnequip,   kTarget},
                        {kDrop,      kTarget,  kBoundTile, kFromSlot},
                        {kPickup,    kDragged, kBound,     kToSlot},
                        {kEquip,     kDragged, kBound}}},
    {kGround, kEntity, {{kPutIn,     kDragged, kToSide,    kToSlot},
                        {kDrop,      kTarget,  kFromSide,  kFromSlot}}},

    // Off the soldier's body.
    {kWeapon, kPlayer, {{kUnequip,   kDragged},
                        {kCarry,     kDragged, kBound,     kToSlot},
                        {kEquip,     kTarget,  kBound}}},
    {kArmor,  kPlayer, {{kUnequip,   kDragged},
                        {kCarry,     kDragged, kBound,     kToSlot},
                        {kEquip,     kTarget,  kBound}}},
    {kWeapon, kGround, {{kUnequip,   kDragged},
                        {kDrop,      kDragged, kBoundTile, kToSlot},
                        {kPickup,    kTarget,  kBound,     kFromSlot},
                        {kEquip,     kTarget,  kBound}}},
    {kArmor,  kGround, {{kUnequip,   kDragged},
                        {kDrop,      kDragged, kBoundTile, kToSlot},
                        {kPickup,    kTarget,  kBound,     kFromSlot},
                        {kEquip,     kTarget,  kBound}}},

    // Into a container, the container's item goes to the taker: for a weapon the soldier on the
    // weapon slot's side, and with none the weapon stays on; for armour the first side's soldier,
    // and with none the armour still goes.
    {kWeapon, kEntity, {{kUnequip,   kDragged},
                        {kPlaceInto, kDragged, kToSide,    kToSlot},
                        {kTakeFrom,  kTarget,  kTaker,     kFromSlot},
                        {kEquip,     kTarget,  kTaker}},
                       kFromSide, kTakerRequired},
    {kArmor,  kEntity, {{kUnequip,   kDragged},
                        {kPlaceInto, kDragged, kToSide,    kToSlot},
                        {kTakeFrom,  kTarget,  kTaker,     kFromSlot},
                        {kEquip,     kTarget,  kTaker}},
                       kSide1},

    // Out of a container. Gear is worn by the first side's soldier; a weapon is first carried by
    // the bound soldier, armour by the one who will wear it.
    {kEntity, kPlayer, {{kTakeFrom,  kDragged, kToSide,    kToSlot},
                        {kPlaceInto, kTarget,  kFromSide,  kFromSlot}}},
    {kEntity, kGround, {{kDrop,      kDragged, kToSide,    kToSlot},
                        {kPutIn,     kTarget,  kFromSide,  kFromSlot}}},
    {kEntity, kWeapon, {{kUnequip,   kTarget},
                        {kPlaceInto, kTarget,  kFromSide,  kFromSlot},
                        {kTakeFrom,  kDragged, kBound,     kToSlot},
                        {kEquip,     kDragged, kSide1}}},
    {kEntity, kArmor,  {{kUnequip,   kTarget},
                        {kPlaceInto, kTarget,  kFromSide,  kFromSlot},
                        {kTakeFrom,  kDragged, kSide1,     kToSlot},
                        {kEquip,     kDragged, kSide1}}},
};
// clang-format on
static_assert(kRows[0].from == kPlayer && kRows[0].to == kPlayer, "the first row is a grid's own");

const Row* FindRow(int from, int to) {
  for (const Row& row : kRows) {
    if (row.from == from && row.to == to) return &row;
  }
  // Two slots of one kind the rows do not name (a slot made by code before its kind is set) are
  // one grid too: only the cells change.
  if (from == to && from != kWeapon && from != kArmor) return &kRows[0];
  return nullptr;
}

// One move in progress: the two items and slots and the places looked up when it began.
struct Move {
  const Entity& dragged;
  const MoveSlot& from;
  const Entity& target;
  const MoveSlot& to;
  ActorPtr bound;
  NodePtr ground;
  ActorPtr taker;

  // The theme side a source names; 0 (no side) for the others.
  int SideOf(Source source) const {
    switch (source) {
      case kFromSide:
        return from.Set;
      case kToSide:
        return to.Set;
      case kSide1:
        return 1;
      default:
        return 0;
    }
  }
  // The theme is looked up at each step, as the step runs.
  ActorPtr ActorOf(Source source) const {
    if (source == kBound) return bound;
    if (source == kTaker) return taker;
    return ThemeActor(SideOf(source));
  }
  std::shared_ptr<VelmorEntity> ContainerOf(Source source) const {
    return ThemeEntity(SideOf(source));
  }
  NodePtr TileOf(Source source) const {
    if (source == kBoundTile) return ground;
    return ThemeNode(SideOf(source));
  }

  void Run(const Step& step) const {
    const Entity& e = step.who == kDragged ? dragged : target;
    const MoveSlot& slot = step.slot == kFromSlot ? from : to;
    switch (step.op) {
      case kNoStep:
        return;
      case kSetCell:
        if (!e) return;
        e->LocationXIndex = slot.XIndex;
        e->LocationYIndex = slot.YIndex;
        return;
      case kDrop: {
        const NodePtr node = TileOf(step.source);
        if (e && node) e->Drop(node, bound, slot.XIndex, slot.YIndex);
        return;
      }
      case kPickup: {
        const ActorPtr actor = ActorOf(step.source);
        if (!e || !actor) return;
        Notify();
        e->Pickup(actor, slot.XIndex, slot.YIndex);
        return;
      }
      case kUnequip:
        if (e) e->Unequip(bound, 0);
        return;
      case kEquip: {
        const ActorPtr actor = ActorOf(step.source);
        if (e && actor) e->Equip(actor);
        return;
      }
      case kCarry: {
        const ActorPtr actor = ActorOf(step.source);
        if (e && actor) e->SetCurrentLocationInventory(actor, slot.XIndex, slot.YIndex);
        return;
      }
      case kPlaceInto: {
        const std::shared_ptr<VelmorEntity> box = ContainerOf(step.source);
        if (e && box) e->PlaceIntoEntity(box, slot.XIndex, slot.YIndex, 0);
        return;
      }
      case kPutIn: {
        const std::shared_ptr<VelmorEntity> box = ContainerOf(step.source);
        if (e && box) e->PutInEntity(box, slot.XIndex, slot.YIndex, 0);
        return;
      }
      case kTakeFrom: {
        const ActorPtr actor = ActorOf(step.source);
        if (!e || !actor) return;
        Notify();
        e->TakeFromEntity(actor, slot.XIndex, slot.YIndex, 0);
        return;
      }
    }
  }
};

}  // namespace

void MoveEntities(const Entity& dragged, const MoveSlot& from, const Entity& target,
                  const MoveSlot& to, const ActorPtr& bound) {
  const Row* row = FindRow(from.Kind, to.Kind);
  if (!row) return;
  Move move{dragged, from, target, to, bound, bound ? bound->PathNode : nullptr, nullptr};
  if (row->taker != kNothing) {
    move.taker = move.ActorOf(row->taker);
    if (row->takerRequired && !move.taker) return;
  }
  for (const Step& step : row->steps) {
    if (step.op == kNoStep) break;
    move.Run(step);
  }
}

}  // namespace velmor::inventory
