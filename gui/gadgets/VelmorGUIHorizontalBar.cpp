#include "gui/gadgets/VelmorGUIHorizontalBar.h"

#include <algorithm>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "gui/system/VelmorGUIScripts.h"

std::shared_ptr<VelmorGUIGadget> VelmorGUIHorizontalBar::CreateFromNode(VelmorInterface* layout,
                                                                        const xmlNode* element,
                                                                        VelmorGUIGadget* parent,
                                                                        void* tree,
                                                                        void* treeNode) {
  auto bar = std::make_shared<VelmorGUIHorizontalBar>();
  bar->ReadPlacement(layout, element);
  bar->fMax = GadgetFloatAttribute(element, "Max");
  bar->fMin = GadgetFloatAttribute(element, "Min");
  bar->fCurrent = GadgetFloatAttribute(element, "Current");
  bar->Color = GadgetIntAttribute(element, "Color");
  bar->FinishReading(parent, tree, treeNode);
  bar->UpdateRenderWidth();
  return bar;
}

xmlNode* VelmorGUIHorizontalBar::SaveToNode(xmlNode* parent, const std::string& elementName) {
  xmlNode* e = AddGadgetElement(parent, elementName, "HorizontalBar");
  SetGadgetAttribute(e, "XPosition", X);
  SetGadgetAttribute(e, "YPosition", Y);
  SetGadgetAttribute(e, "Width", width);
  SetGadgetAttribute(e, "Height", height);
  SetGadgetFloatAttribute(e, "Min", fMin);
  SetGadgetFloatAttribute(e, "Max", fMax);
  SetGadgetFloatAttribute(e, "Current", fCurrent);
  SetGadgetAttribute(e, "Color", Color);
  return e;
}

int VelmorGUIHorizontalBar::SetMin(float value) {
  fMin = std::min(value, fMax);
  return UpdateRenderWidth();
}

int VelmorGUIHorizontalBar::SetMax(float value) {
  fMax = std::max(value, fMin);
  return UpdateRenderWidth();
}

int VelmorGUIHorizontalBar::SetCurrent(float value) {
  fCurrent = value;
  return UpdateRenderWidth();
}

int VelmorGUIHorizontalBar::UpdateRenderWidth() {
  RenderWidth = static_cast<float>(width) * Fraction();
  velmor::gui::Redraw();
  return 0;
}

int VelmorGUIHorizontalBar::ResizedCallback() {
  BarGadget::ResizedCallback();
  return UpdateRenderWidth();
}

int VelmorGUIHorizontalBar::RenderImages() {
  if (Hidden) return 0;
  VelmorGraphicsEngine* engine = velmor::gui::Engine();
  // At the minimum (or below it) nothing is filled.
  if (engine && RenderWidth > 0.0f) {
    engine->DrawColor2D(static_cast<float>(X), static_cast<float>(Y),
                        static_cast<float>(X) + RenderWidth - 1.0f,
                        static_cast<float>(Y + height - 1), Color);
  }
  return RenderChildImages();
}
