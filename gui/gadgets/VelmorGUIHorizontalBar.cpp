/*
 * Draws a horizontal bar as one filled rectangle, whose width is cached in RenderWidth and
 * recomputed on resize rather than on each draw.
 */
#include "gui/gadgets/VelmorGUIHorizontalBar.h"

#include <algorithm>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "gui/system/VelmorGUIScripts.h"

// Caps at fMax: with fMax 10, 12 becomes 10.
float VelmorGUIHorizontalBar::LimitMin(float value) const {
  return std::min(value, fMax);
}

float VelmorGUIHorizontalBar::LimitMax(float value) const {
  return std::max(value, fMin);
}

int VelmorGUIHorizontalBar::UpdateRenderWidth() {
  RenderWidth = static_cast<float>(width) * Fraction();
  velmor::gui::Redraw();
  return 0;
}

// RenderWidth derives from width, so a resize makes it stale.
int VelmorGUIHorizontalBar::ResizedCallback() {
  BarGadget::ResizedCallback();
  return UpdateRenderWidth();
}

int VelmorGUIHorizontalBar::RenderImages() {
  if (Hidden) return 0;
  VelmorGraphicsEngine* engine = velmor::gui::Engine();
  // At the minimum (or below it) nothing is filled.
  if (engine && RenderWidth > 0.0f) {
    // The right edge is inclusive: X 10 and RenderWidth 50 end at 59.
    engine->DrawColor2D(static_cast<float>(X), static_cast<float>(Y),
                        static_cast<float>(X) + RenderWidth - 1.0f,
                        static_cast<float>(Y + height - 1), Color);
  }
  return RenderChildImages();
}
