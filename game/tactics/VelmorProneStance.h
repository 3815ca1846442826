#pragma once
// Whether a soldier may lie prone on a tile facing a direction: the tiles ahead and behind (for a
// diagonal also the straight tiles beside them) must exist and be passable, and no other prone
// soldier may lie head to head with it on the tile ahead. Answers on the current level's grid.

class VelmorProneStance {
 public:
  VelmorProneStance() = delete;
  // 1 when possible, else 0.
  static int CheckIfProneStanceChangePossible(int mapX, int mapZ, int direction);
  // The same test, the entry of the walk and turn planners.
  static int NewCheckIfProneStanceChangePossible(int mapX, int mapZ, int direction);
};
