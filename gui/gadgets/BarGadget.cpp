/*
 * Implements the shared part of the value gauges: reading and writing their XML element, changing
 * their values and keeping one hotspot over the gauge. Reading goes through ReadGauge and then
 * FinishReading, which creates the hotspot and so needs the placement read first. Later changes
 * pass through the setters, which apply the kind's limits to the ends of the range and then report
 * through ValueChanged.
 */
#include "gui/gadgets/BarGadget.h"

#include "gui/gadgets/GadgetPictures.h"
#include "gui/gadgets/VelmorGUIHotspot.h"
#include "gui/system/VelmorGUIScripts.h"

int velmor::gui::BarGadget::SetBarColor(int colour) {
  Color = colour;
  return 0;
}

int velmor::gui::BarGadget::AddToolTip(const std::string& text) {
  if (CanvasHotSpot) CanvasHotSpot->AddToolTip(text);
  return 0;
}

int velmor::gui::BarGadget::Destroy() {
  // Leaving the parent may drop the last reference to this gadget.
  const auto keep = weak_from_this().lock();
  RemoveParent(0);
  return VelmorGUIGadget::Destroy();
}

int velmor::gui::BarGadget::CreateHotSpots() {
  // A VerticalBar gauge named Fuel gets a hotspot named Fuel_VerticalBar:Canvas.
  CanvasHotSpot = velmor::gui::ClickHotspot(this, name + "_" + KindName() + ":Canvas");
  return CreateDebugHotspots();
}

int velmor::gui::BarGadget::ResizedCallback() {
  VelmorGUIGadget::ResizedCallback();
  // A width of 100 gives a right edge of 99, the same rule ClickHotspot uses when it creates the
  // box.
  if (CanvasHotSpot) CanvasHotSpot->SetBox(0, 0, width - 1, height - 1);
  return 0;
}

int velmor::gui::BarGadget::UpdateHotspotLayers() {
  if (CanvasHotSpot) CanvasHotSpot->SetLayer(Layer);
  return 0;
}

int velmor::gui::BarGadget::EnableHotspots() {
  // A hidden gauge must not take clicks, so enabling does nothing while Hidden is set; disabling
  // has no such condition.
  if (CanvasHotSpot && Hidden == 0) CanvasHotSpot->Enable();
  return 0;
}

int velmor::gui::BarGadget::DisableHotspots() {
  if (CanvasHotSpot) CanvasHotSpot->Disable();
  return 0;
}

void velmor::gui::BarGadget::ReadGauge(VelmorInterface* layout, const xmlNode* element) {
  Layout = layout;
  ReadGadgetPlacement(*this, element, true);
  // The fields are set directly, so the limits of SetMin and SetMax are not applied to values from
  // the file and ValueChanged is not called.
  fMin = GadgetFloatAttribute(element, "Min");
  fMax = GadgetFloatAttribute(element, "Max");
  fCurrent = GadgetFloatAttribute(element, "Current");
  SetBarColor(GadgetIntAttribute(element, "Color"));
  ReadKindAttributes(element);
}

xmlNode* velmor::gui::BarGadget::SaveToNode(xmlNode* parent, const std::string& elementName) {
  xmlNode* e = AddGadgetElement(parent, elementName, KindName());
  SetGadgetAttribute(e, "XPosition", X);
  SetGadgetAttribute(e, "YPosition", Y);
  SetGadgetAttribute(e, "Width", width);
  SetGadgetAttribute(e, "Height", height);
  if (WritesColourFirst()) SetGadgetAttribute(e, "Color", Color);
  SetGadgetFloatAttribute(e, "Min", fMin);
  SetGadgetFloatAttribute(e, "Max", fMax);
  SetGadgetFloatAttribute(e, "Current", fCurrent);
  if (!WritesColourFirst()) SetGadgetAttribute(e, "Color", Color);
  SaveKindAttributes(e);
  return e;
}

int velmor::gui::BarGadget::SetMin(float value) {
  fMin = LimitMin(value);
  ValueChanged(true);
  return 0;
}

int velmor::gui::BarGadget::SetMax(float value) {
  fMax = LimitMax(value);
  ValueChanged(true);
  return 0;
}

int velmor::gui::BarGadget::SetCurrent(float value) {
  fCurrent = value;
  ValueChanged(false);
  return 0;
}

void velmor::gui::BarGadget::ValueChanged(bool /*rangeChanged*/) {
  velmor::gui::Redraw();
}

void velmor::gui::BarGadget::FinishReading(VelmorGUIGadget* parent, void* tree, void* treeNode) {
  CreateHotSpots();
  SetParent(parent);
  ParentToInterfaceIfNoParentSet();
  AddToTreeView(tree, treeNode);
}

float velmor::gui::BarGadget::Fraction() const {
  // A gauge read with equal ends (missing attributes read as 0) shows nothing rather than
  // dividing by zero.
  if (fMax == fMin) return 0.0f;
  // Min 0, Max 200 and Current 50 give 50 / 200 = 0.25. SetCurrent keeps no limits, so the result
  // can leave 0 to 1: Current 250 gives 1.25.
  return (fCurrent - fMin) / (fMax - fMin);
}
