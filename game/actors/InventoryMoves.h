#pragma once
// What dropping an item on another slot of the inventory screen does in the game. The dragged item
// goes to the slot it was dropped on and the item that lay there, if any, to the slot the drag
// started from; how each of them gets there (a new cell in the same grid, dropped on the ground,
// picked up, equipped, put into or taken out of a container) depends on the two slots' kinds. The
// screen swaps its icons; these rules move the items themselves.

#include <memory>

class VelmorActor;
class VelmorInventoryEntity;

namespace velmor::inventory {

// A slot as the rules see it: its kind (VelmorInventoryManager::SLOTTYPE_*), its cell, and the
// side of the inventory theme it shows (1 or 2).
struct MoveSlot {
  int Kind = 0;
  int XIndex = 0, YIndex = 0;
  int Set = 0;
};

// `dragged` leaves `from` for `to` and `target`, the item that was on `to`, goes the other way;
// either may be none. `bound` is the soldier the player controls: he takes off what leaves a gear
// slot, picks up and drops, and the ground is his tile's. Each step is skipped when its item or
// the soldier, container or tile it needs is missing; the others still run.
void MoveEntities(const std::shared_ptr<VelmorInventoryEntity>& dragged, const MoveSlot& from,
                  const std::shared_ptr<VelmorInventoryEntity>& target, const MoveSlot& to,
                  const std::shared_ptr<VelmorActor>& bound);

}  // namespace velmor::inventory
