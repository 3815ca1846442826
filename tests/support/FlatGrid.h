#pragma once
// A tile grid for tests that need soldiers and items on tiles but no level file: every tile flat
// at height 0, tile (x, z) centred on (x + 0.5, z + 0.5), with the soldiers' diagonal cost.

#include <memory>

#include "game/actors/VelmorActor.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"

namespace velmor::test {

inline std::shared_ptr<VelmorPathSystem> FlatGrid(int width, int depth) {
  auto grid = VelmorPathSystem::Create(width, depth, VelmorActor::DiagonalMultiplier);
  for (int x = 0; x < width; ++x) {
    for (int z = 0; z < depth; ++z)
      grid->SetNode(VelmorPathNode::create(x + 0.5f, 0, 0, 0, 0, 0, z + 0.5f, x, z));
  }
  return grid;
}

}  // namespace velmor::test
