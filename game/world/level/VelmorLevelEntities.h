#pragma once
// The level file's readers of entity and area elements.

#include <map>
#include <string>

#include "game/world/level/VelmorLevel.h"

namespace velmor::world {

// Adds the "VelmorEntity" and "VelmorArea" readers.
void RegisterEntityAndAreaReaders(std::map<std::string, VelmorLevel::ObjectReader>& readers);

}  // namespace velmor::world
