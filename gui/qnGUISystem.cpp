/*
 * Defines the screen size and registers a reset that returns the class-wide GUI state to its
 * starting values: sizes and offsets 0, scales 1, swatches empty.
 */
#include "gui/qnGUISystem.h"

#include "foundation/core/ClassStateRegistry.h"

int qnGUISystem::ScreenWidth = 0;
int qnGUISystem::ScreenHeight = 0;

namespace {
const velmor::ClassStateReset kGuiState("qnGUISystem", velmor::StateLayer::Gui, [] {
  qnGUISystem::ScreenWidth = qnGUISystem::ScreenHeight = 0;
  qnGUISystem::BorderOffsetX = qnGUISystem::BorderOffsetY = 0;
  qnGUISystem::ScaleFactorX = qnGUISystem::ScaleFactorY = 1.0f;
  qnGUISystem::ThemeTexture = 0;
  qnGUISystem::ColorSwatches = {};
  qnGUISystem::StepDelta = 0.0f;
});
}  // namespace
