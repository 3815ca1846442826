#include "gui/gadgets/VelmorGUIVerticalBar.h"

#include <algorithm>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "gui/system/VelmorGUIScripts.h"

std::shared_ptr<VelmorGUIGadget> VelmorGUIVerticalBar::CreateFromNode(VelmorInterface* layout,
                                                                      const xmlNode* element,
                                                                      VelmorGUIGadget* parent,
                                                                      void* tree, void* treeNode) {
  auto bar = std::make_shared<VelmorGUIVerticalBar>();
  bar->ReadPlacement(layout, element);
  bar->fMin = GadgetFloatAttribute(element, "Min");
  bar->fMax = GadgetFloatAttribute(element, "Max");
  bar->fCurrent = GadgetFloatAttribute(element, "Current");
  bar->Color = GadgetIntAttribute(element, "Color");
  bar->FinishReading(parent, tree, treeNode);
  return bar;
}

xmlNode* VelmorGUIVerticalBar::SaveToNode(xmlNode* parent, const std::string& elementName) {
  xmlNode* e = AddGadgetElement(parent, elementName, "VerticalBar");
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

int VelmorGUIVerticalBar::SetMin(float value) {
  fMin = value;
  velmor::gui::Redraw();
  return 0;
}

int VelmorGUIVerticalBar::SetMax(float value) {
  fMax = value;
  velmor::gui::Redraw();
  return 0;
}

int VelmorGUIVerticalBar::SetCurrent(float value) {
  fCurrent = value;
  velmor::gui::Redraw();
  return 0;
}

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
