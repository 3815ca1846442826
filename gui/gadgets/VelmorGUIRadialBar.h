#pragma once
// A ring-shaped value gauge of the interface XML ("RadialBar"): a ring of rotated colour swatches,
// one per segment, that fills clockwise from the top; the last segment reached is drawn as wide as
// the part of it the value covers. A click posts a gadget-action event and raises no script event.

#include <memory>

#include "gui/gadgets/BarGadget.h"

class VelmorGUIRadialBar : public velmor::gui::BarGadget {
 public:
  // Set by SetBarColor to opaque black.
  int DisabledColor = 0;
  float InnerRadius = 0.0f, AverageRadius = 0.0f, OuterRadius = 0.0f;
  int Segments = 0;
  // Derived, recomputed whenever an input changes.
  float SegAngle = 0.0f, SegWidth = 0.0f, SegHeight = 0.0f, AngleOffset = 0.0f;
  float ValuePerSegment = 0.0f;

  static std::shared_ptr<VelmorGUIGadget> CreateFromNode(VelmorInterface* layout,
                                                         const xmlNode* element,
                                                         VelmorGUIGadget* parent, void* tree,
                                                         void* treeNode);
  xmlNode* SaveToNode(xmlNode* parent, const std::string& elementName) override;
  int SetBarColor(int colour) override;
  int SetMin(float value);
  int SetMax(float value);
  int SetCurrent(float value);
  int SetRadius(float inner, float outer);
  int SetInnerRadius(float inner);
  int SetOuterRadius(float outer);
  int SetSegments(int count);
  int GetSegments() const { return Segments; }

  int RenderImages() override { return Draw(false); }
  int RenderImages_Disabled() override { return Draw(true); }

 protected:
  const char* KindName() const override { return "RadialBar"; }

 private:
  // Every derived field from the inputs.
  void Recompute();
  int Draw(bool disabled);
};
