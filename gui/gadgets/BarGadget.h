#pragma once
// What the three value gauges (vertical, horizontal and radial bar) share: a Float value between
// a minimum and a maximum shown in one GUI colour code, and a rectangular hotspot over the gauge
// whose click only posts a gadget-action event, named after the kind. The gauges open, close and
// hold nothing.

#include <memory>
#include <string>

#include "gui/gadgets/VelmorGUIGadget.h"

namespace velmor::gui {

class BarGadget : public VelmorGUIGadget {
 public:
  int Color = 0;
  float fMin = 0.0f, fMax = 0.0f, fCurrent = 0.0f;
  std::shared_ptr<VelmorGUIHotspot> CanvasHotSpot;

  float GetMin() const { return fMin; }
  float GetMax() const { return fMax; }
  float GetCurrent() const { return fCurrent; }
  int GetBarColor() const { return Color; }
  virtual int SetBarColor(int colour);
  int AddToolTip(const std::string& text);
  int Destroy() override;

  int ContainsItems() override { return 0; }
  int AddGadgetItemCallback(VelmorGUIGadgetItem* /*item*/) override { return 0; }
  int RemoveGadgetItemCallback(int /*index*/) override { return 0; }
  int ResizedCallback() override;
  int UpdateHotspotLayers() override;
  int CreateHotSpots() override;
  int DestroyHotspots() override { return 0; }
  int EnableHotspots() override;
  int DisableHotspots() override;
  int RenderText() override { return Hidden ? 0 : RenderChildText(); }
  int RenderText_Disabled() override { return Hidden ? 0 : RenderChildText(); }

 protected:
  // "VerticalBar", "HorizontalBar" or "RadialBar": the hotspot is named after it.
  virtual const char* KindName() const = 0;
  // The placement every gauge reads first and the steps every reader ends with.
  void ReadPlacement(VelmorInterface* layout, const xmlNode* element);
  void FinishReading(VelmorGUIGadget* parent, void* tree, void* treeNode);
  // (fCurrent - fMin) / (fMax - fMin); 0 for an empty range.
  float Fraction() const;
};

}  // namespace velmor::gui
