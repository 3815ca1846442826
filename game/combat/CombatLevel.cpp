/*
 * Locks an object's weak level reference, falling back on the current level.
 */
#include "game/combat/CombatLevel.h"

#include "game/shell/app/VelmorGame.h"
#include "game/world/objects/VelmorBaseObject.h"

namespace velmor::combat {

std::shared_ptr<VelmorLevel> LevelOf(const VelmorBaseObject& object) {
  if (auto level = object.Level.lock()) return level;
  // Also reached once the object's level has been destroyed.
  return VelmorGame::CurrentLevel;
}

}  // namespace velmor::combat
