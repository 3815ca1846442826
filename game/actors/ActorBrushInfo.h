#pragma once
// The per-group brush names that a soldier and the corpse it leaves keep for their base model:
// one empty category and name per group of the model, for the brush and for the fallback brush.

#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/render/entities/Velmor3DActor.h"

namespace velmor::actors {

// Sizes the four name arrays of `owner` to the groups of its base model (none without one), each
// entry empty.
template <class Owner>
int InitBaseBrushInfo(Owner& owner) {
  const std::size_t groups =
      owner.BaseActor ? static_cast<std::size_t>(std::max(0, owner.BaseActor->CountGroups())) : 0;
  owner.BaseBrushCategoryInfo.assign(groups, "");
  owner.BaseBrushNameInfo.assign(groups, "");
  owner.BaseFallbackBrushCategoryInfo.assign(groups, "");
  owner.BaseFallbackBrushNameInfo.assign(groups, "");
  return 0;
}

}  // namespace velmor::actors
