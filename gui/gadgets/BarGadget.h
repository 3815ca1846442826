#pragma once
// What the three value gauges (vertical, horizontal and radial bar) share: a Float value between
// a minimum and a maximum shown in one GUI colour code, and a rectangular hotspot over the gauge
// whose click only posts a gadget-action event, named after the kind. The gauges open, close and
// hold nothing. Each kind reads, writes and sets those values here, and says only what it adds:
// its own attributes, the limits its setters keep, and what it derives from the values.

#include <memory>
#include <string>

#include "gui/gadgets/VelmorGUIGadget.h"

namespace velmor::gui {

class BarGadget : public VelmorGUIGadget {
 public:
  int Color = 0;
  float fMin = 0.0f, fMax = 0.0f, fCurrent = 0.0f;
  std::shared_ptr<VelmorGUIHotspot> CanvasHotSpot;

  // The reader of a gauge's element: placement, "Min", "Max", "Current" and "Color", then the
  // kind's own attributes; the derived figures follow from them.
  template <class Kind>
  static std::shared_ptr<VelmorGUIGadget> CreateFromNode(VelmorInterface* layout,
                                                         const xmlNode* element,
                                                         VelmorGUIGadget* parent, void* tree,
                                                         void* treeNode) {
    auto bar = std::make_shared<Kind>();
    // Through the base: the kinds keep their hooks protected.
    BarGadget& gauge = *bar;
    gauge.ReadGauge(layout, element);
    gauge.FinishReading(parent, tree, treeNode);
    gauge.ValuesRead();
    return bar;
  }
  xmlNode* SaveToNode(xmlNode* parent, const std::string& elementName) override;

  float GetMin() const { return fMin; }
  float GetMax() const { return fMax; }
  float GetCurrent() const { return fCurrent; }
  int GetBarColor() const { return Color; }
  virtual int SetBarColor(int colour);
  int SetMin(float value);
  int SetMax(float value);
  int SetCurrent(float value);
  int AddToolTip(const std::string& text);
  int Destroy() override;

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
  // The kind's attributes beyond the shared ones, read after and written after them.
  virtual void ReadKindAttributes(const xmlNode* /*element*/) {}
  virtual void SaveKindAttributes(xmlNode* /*element*/) {}
  // Where "Color" stands among the written attributes: the radial gauge's files have it before
  // the values, the others after them.
  virtual bool WritesColourFirst() const { return false; }
  // The limits a kind's setters keep: by default none.
  virtual float LimitMin(float value) const { return value; }
  virtual float LimitMax(float value) const { return value; }
  // After a setter has changed the range or the value: by default a redraw.
  virtual void ValueChanged(bool rangeChanged);
  // After the element has been read: what the kind derives from the values read.
  virtual void ValuesRead() {}
  // (fCurrent - fMin) / (fMax - fMin); 0 for an empty range.
  float Fraction() const;

 private:
  void ReadGauge(VelmorInterface* layout, const xmlNode* element);
  // The steps every reader ends with.
  void FinishReading(VelmorGUIGadget* parent, void* tree, void* treeNode);
};

}  // namespace velmor::gui
