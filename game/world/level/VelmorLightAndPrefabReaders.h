#pragma once
// The level file's readers of light and prefab elements.

#include <map>
#include <string>

#include "game/world/level/VelmorLevel.h"

namespace velmor::world {

// Adds the "VelmorPointLight", "VelmorSpotLight", "VelmorDirectionalLight" and "VelmorPrefab"
// readers.
void RegisterLightAndPrefabReaders(std::map<std::string, VelmorLevel::ObjectReader>& readers);

}  // namespace velmor::world
