#pragma once
// The per-group brush names that a soldier and the corpse it leaves keep for their base model:
// one empty category and name per group of the model, for the brush and for the fallback brush;
// painting the base model records the brush's library place in them.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/render/brushes/VelmorBrush.h"
#include "engine/render/entities/Velmor3DActor.h"
#include "game/shell/content/VelmorLibraryIndex.h"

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

// Paints the base model of `owner` with the brush (every group with -1), as its brush or, with
// `fallback`, as its fallback brush, and records the brush's library category and name: for every
// group with -1 (the model is then painted all in one brush), else for that group alone.
template <class Owner>
int PaintBaseAndRecord(Owner& owner, const std::shared_ptr<VelmorBrush>& brush, int group, int flag,
                       bool fallback) {
  if (!owner.BaseActor) return 0;
  if (fallback) {
    owner.BaseActor->PaintFallback(brush, group, flag);
  } else {
    owner.BaseActor->Paint(brush, group, flag);
  }
  std::string category, name;
  if (brush) VelmorBrushLibraryIndex::GetObjectDetails(*brush, name, category);
  int& allOne = fallback ? owner.AllOneBaseFallbackBrush : owner.AllOneBaseBrush;
  auto& categories = fallback ? owner.BaseFallbackBrushCategoryInfo : owner.BaseBrushCategoryInfo;
  auto& names = fallback ? owner.BaseFallbackBrushNameInfo : owner.BaseBrushNameInfo;
  if (group == -1) {
    allOne = 1;
    std::fill(categories.begin(), categories.end(), category);
    std::fill(names.begin(), names.end(), name);
    return 0;
  }
  allOne = 0;
  const auto i = static_cast<std::size_t>(group);
  if (group < 0 || i >= names.size() || i >= categories.size()) return 0;
  categories[i] = category;
  names[i] = name;
  return 0;
}

}  // namespace velmor::actors
