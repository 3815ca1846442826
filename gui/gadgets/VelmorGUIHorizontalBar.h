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

  static std::shared_ptr<VelmorGUIGadget> CreateFromNode(VelmorInterface* layout,
                                                         const xmlNode* element,
                                                         VelmorGUIGadget* parent, void* tree,
                                                         void* treeNode);
  xmlNode* SaveToNode(xmlNode* parent, const std::string& elementName) override;
  // Not above the maximum.
  int SetMin(float value);
  // Not below the minimum.
  int SetMax(float value);
  // Not clamped.
  int SetCurrent(float value);
  int UpdateRenderWidth();
  int ResizedCallback() override;

  int RenderImages() override;
  int RenderImages_Disabled() override { return RenderImages(); }

 protected:
  const char* KindName() const override { return "HorizontalBar"; }
};
