#include "gui/gadgets/VelmorGUIVerticalBar.h"

#include <algorithm>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "gui/system/VelmorGUIScripts.h"

int VelmorGUIVerticalBar::RenderImages() {
  if (Hidden) return 0;
  // The filled part rises from the bottom edge; a value outside the range fills nothing or all.
  const float filled = static_cast<float>(height) * std::clamp(Fraction(), 0.0f, 1.0f);
  RenderPos = static_cast<float>(Y + height) - filled;
  VelmorGraphicsEngine* engine = velmor::gui::Engine();
  if (engine && filled > 0.0f) {
    engine->DrawColor2D(static_cast<float>(X), RenderPos, static_cast<float>(X + width - 1),
                        static_cast<float>(Y + height - 1), Color);
  }
  return RenderChildImages();
}
