#pragma once
// The level a strike takes place in: the level of the object it starts from or falls on (the
// attacker, the mover, the exploding entity, the struck soldier), which the object holds itself.

#include <memory>

class VelmorBaseObject;
class VelmorLevel;

namespace velmor::combat {

// The object's own level. One not placed in a level has none (a soldier or an entity made alone,
// by a script or a test, and struck or fired from as it stands); the strike then takes place in
// the current level, as it did before objects knew their level.
std::shared_ptr<VelmorLevel> LevelOf(const VelmorBaseObject& object);

}  // namespace velmor::combat
