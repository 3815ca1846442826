#pragma once
// A 3 x 5 grid of items: a soldier's inventory, a container's, or the items lying on a tile. The
// items and their moves come with the actor rules; the path grid makes one per tile and saves it.

#include <array>
#include <memory>
#include <string>

#include "game/world/VelmorBaseObject.h"

class VelmorInventory {
 public:
  // Rows 0 to 2, columns 0 to 4.
  std::array<std::array<std::shared_ptr<VelmorBaseObject>, 5>, 3> Inventory{};
};
