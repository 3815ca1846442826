#pragma once
// A vertical value gauge of the interface XML ("VerticalBar"), drawn from a plain colour swatch of
// the theme: the part of its height that the value fills, from the bottom up. A click posts a
// gadget-action event and raises no script event.

#include <memory>

#include "gui/gadgets/BarGadget.h"

class VelmorGUIVerticalBar : public velmor::gui::BarGadget {
 public:
  // The top of the filled part, in virtual pixels, as last drawn.
  float RenderPos = 0.0f;

  int RenderImages() override;
  int RenderImages_Disabled() override { return RenderImages(); }

 protected:
  const char* KindName() const override { return "VerticalBar"; }
};
