/*
 * Judges a prone position from the grid around one tile, without changing anything. The step of
 * the facing gives the tile ahead and its negation the tile behind; Passable rules on the ground
 * and HeadToHead on a soldier already lying ahead.
 */
#include "game/tactics/VelmorProneStance.h"

#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/level/VelmorLevel.h"

namespace {

bool Passable(const VelmorPathSystem& grid, int x, int z) {
  // InGrid comes first so that Weight is asked only about tiles on the grid.
  return grid.InGrid(x, z) && grid.Weight(x, z) != -1;
}

// The prone soldier on the tile whose facing makes it lie head to head with us.
bool HeadToHead(const VelmorPathSystem& grid, int x, int z, int direction) {
  const VelmorPathNode* ahead = grid.NodeAt(x, z);
  if (!ahead || !ahead->Actor || ahead->Actor->Stance != VelmorActor::STANCE_PRONE) return false;
  const int other = ahead->Actor->StandardDirection;
  // Directions 1 and 2 block each other and themselves, as do 3 and 4; a diagonal is blocked only
  // by its counterpart, 5 with 8 and 6 with 7.
  switch (direction) {
    case 1:
    case 2:
      return other == 1 || other == 2;
    case 3:
    case 4:
      return other == 3 || other == 4;
    case 5:
      return other == 8;
    case 6:
      return other == 7;
    case 7:
      return other == 6;
    case 8:
      return other == 5;
    default:
      return false;
  }
}

}  // namespace

int VelmorProneStance::CheckIfProneStanceChangePossible(int mapX, int mapZ, int direction) {
  // Answered before the level is looked at; it also keeps the step table indexes within 1 to 8.
  if (direction < 1 || direction > 8) return 1;
  const auto& level = VelmorGame::CurrentLevel;
  if (!level || !level->PathSystem) return 0;
  const VelmorPathSystem& grid = *level->PathSystem;
  const int sx = kDirectionStepX[direction], sz = kDirectionStepZ[direction];
  if (!Passable(grid, mapX + sx, mapZ + sz) || !Passable(grid, mapX - sx, mapZ - sz)) return 0;
  // With a step of (1, 1) from tile (4, 4), the tiles (5, 5) and (3, 3) have passed, and (4, 5),
  // (5, 4), (4, 3) and (3, 4) must pass too.
  if (direction >= 5) {
    if (!Passable(grid, mapX, mapZ + sz) || !Passable(grid, mapX + sx, mapZ) ||
        !Passable(grid, mapX, mapZ - sz) || !Passable(grid, mapX - sx, mapZ)) {
      return 0;
    }
  }
  return HeadToHead(grid, mapX + sx, mapZ + sz, direction) ? 0 : 1;
}

int VelmorProneStance::NewCheckIfProneStanceChangePossible(int mapX, int mapZ, int direction) {
  return CheckIfProneStanceChangePossible(mapX, mapZ, direction);
}
