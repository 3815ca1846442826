#pragma once
// A horizontal value gauge of the interface XML ("HorizontalBar"): a colour swatch of the theme
// over the part of its width that the value fills, from the left. The HUD's hit-point and
// action-point bars are of this kind. A click posts a gadget-action event and raises no script
// event.

#include <memory>

#include "gui/gadgets/BarGadget.h"

class VelmorGUIHorizontalBar : public velmor::gui::BarGadget {
 public:
  // The filled width in pixels: Width x (fCurrent - fMin) / (fMax - fMin).
  float RenderWidth = 0.0f;

  int UpdateRenderWidth();
  int ResizedCallback() override;

  int RenderImages() override;
  int RenderImages_Disabled() override { return RenderImages(); }

 protected:
  const char* KindName() const override { return "HorizontalBar"; }
  // The minimum is kept not above the maximum and the maximum not below the minimum; the value is
  // not clamped.
  float LimitMin(float value) const override;
  float LimitMax(float value) const override;
  void ValueChanged(bool /*rangeChanged*/) override { UpdateRenderWidth(); }
  void ValuesRead() override { UpdateRenderWidth(); }
};
