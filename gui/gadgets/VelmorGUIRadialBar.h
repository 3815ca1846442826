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

  int SetBarColor(int colour) override;
  int SetRadius(float inner, float outer);
  // Nothing in the game calls these; they complete the class's operations.
  int SetInnerRadius(float inner);
  int SetOuterRadius(float outer);
  int SetSegments(int count);
  int GetSegments() const { return Segments; }

  int RenderImages() override { return Draw(false); }
  int RenderImages_Disabled() override { return Draw(true); }

 protected:
  const char* KindName() const override { return "RadialBar"; }
  // "InnerRadius", "OuterRadius" and "Segments".
  void ReadKindAttributes(const xmlNode* element) override;
  void SaveKindAttributes(xmlNode* element) override;
  bool WritesColourFirst() const override { return true; }
  // A new range changes the segments' share of it; a new value is only drawn again.
  void ValueChanged(bool rangeChanged) override;
  void ValuesRead() override { Recompute(); }

 private:
  // Every derived field from the inputs.
  void Recompute();
  int Draw(bool disabled);
};
