/*
 * Keeps two class-wide lists of text labels and fills them from the size and offsets of the
 * current level's path grid. Create always runs Destroy first, then needs a level with a path
 * system and the interface looked up by name. Without them it leaves both lists empty and returns
 * 0, the same value as after success. Columns and Rows return references to the live lists, so
 * their contents change with the next Create or Destroy.
 */
#include "game/script/console/VelmorMapDebugOverlay.h"

#include <string>

#include "foundation/core/ClassStateRegistry.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/level/VelmorLevel.h"
#include "gui/gadgets/VelmorGUILabel.h"
#include "gui/gadgets/VelmorGUITextOverlay.h"
#include "gui/system/VelmorInterface.h"

namespace {

struct Labels {
  std::vector<std::shared_ptr<VelmorGUITextOverlay>> columns;
  std::vector<std::shared_ptr<VelmorGUITextOverlay>> rows;
};

Labels& State() {
  static Labels labels;
  return labels;
}

const velmor::ClassStateReset kOverlayState("VelmorMapDebugOverlay", velmor::StateLayer::Screens,
                                            [] { State() = Labels{}; });

std::shared_ptr<VelmorGUITextOverlay> MakeLabel(VelmorInterface& game, int number, float x,
                                                float z) {
  auto label = game.AddTextOverlay(std::to_string(number), 0, 0, nullptr, 1);
  if (!label) return nullptr;
  label->SetHAlignStyle(VelmorGUILabel::STYLE_TEXTALIGN_CENTER);
  label->SetVAlignStyle(VelmorGUILabel::STYLE_TEXTALIGN_MIDDLE);
  label->Set3DPosition(x, 0.0f, z);
  return label;
}

}  // namespace

int VelmorMapDebugOverlay::Create() {
  Destroy();
  const auto& level = VelmorGame::CurrentLevel;
  const auto game = VelmorInterface::FindByName("MainGameGameInterface");
  if (!level || !level->PathSystem || !game) return 0;
  const VelmorPathSystem& grid = *level->PathSystem;
  // With an x offset of 10 and a width of 3, the labels 0, 1 and 2 stand at x 10, 11 and 12. A
  // width of zero makes none.
  for (int i = 0; i < grid.MapWidth; ++i) {
    if (auto label =
            MakeLabel(*game, i, grid.GlobalOffSetX + static_cast<float>(i), grid.GlobalOffsetZ)) {
      // A label that could not be made is left out, so a list index matches the label's number
      // only when none failed.
      State().columns.push_back(label);
    }
  }
  for (int i = 0; i < grid.MapHeight; ++i) {
    if (auto label =
            MakeLabel(*game, i, grid.GlobalOffSetX, grid.GlobalOffsetZ + static_cast<float>(i))) {
      State().rows.push_back(label);
    }
  }
  return 0;
}

int VelmorMapDebugOverlay::Destroy() {
  for (auto* list : {&State().columns, &State().rows}) {
    // Clearing the list only drops its references, so each label is told to go first.
    for (const auto& label : *list) label->Destroy();
    list->clear();
  }
  return 0;
}

const std::vector<std::shared_ptr<VelmorGUITextOverlay>>& VelmorMapDebugOverlay::Columns() {
  return State().columns;
}

const std::vector<std::shared_ptr<VelmorGUITextOverlay>>& VelmorMapDebugOverlay::Rows() {
  return State().rows;
}
