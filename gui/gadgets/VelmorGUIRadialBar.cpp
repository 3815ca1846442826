/*
 * Draws a value as a ring of rotated rectangles, one for each segment reached. The inputs are the
 * two radii, the segment count and the value range; Recompute turns them into the angles and sizes
 * that Draw reads. A change to an input must therefore be followed by Recompute, as the setters
 * here do, while a change of the value alone only needs a redraw.
 */
#include "gui/gadgets/VelmorGUIRadialBar.h"

#include <cmath>
#include <numbers>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "gui/system/VelmorGUIScripts.h"

// Reads the inputs only. The derived fields wait for ValuesRead, as ValuePerSegment also needs
// fMin and fMax.
void VelmorGUIRadialBar::ReadKindAttributes(const xmlNode* element) {
  InnerRadius = GadgetFloatAttribute(element, "InnerRadius");
  OuterRadius = GadgetFloatAttribute(element, "OuterRadius");
  Segments = GadgetIntAttribute(element, "Segments");
}

void VelmorGUIRadialBar::SaveKindAttributes(xmlNode* element) {
  SetGadgetFloatAttribute(element, "InnerRadius", InnerRadius);
  SetGadgetFloatAttribute(element, "OuterRadius", OuterRadius);
  SetGadgetAttribute(element, "Segments", Segments);
}

void VelmorGUIRadialBar::Recompute() {
  AverageRadius = (InnerRadius + OuterRadius) * 0.5f;
  SegHeight = OuterRadius - InnerRadius;
  // A ring of no segments (a missing "Segments") has no segment size and draws nothing.
  if (Segments <= 0) {
    SegAngle = SegWidth = AngleOffset = ValuePerSegment = 0.0f;
    return;
  }
  const auto n = static_cast<float>(Segments);
  SegAngle = 360.0f / n;
  SegWidth = 2.0f * std::numbers::pi_v<float> * OuterRadius / n;
  AngleOffset = -90.0f + 180.0f / n;
  ValuePerSegment = (fMax - fMin) / n;
}

int VelmorGUIRadialBar::SetBarColor(int colour) {
  Color = colour;
  DisabledColor = velmor::gui::Colour(0.0f, 0.0f, 0.0f, 1.0f);
  return 0;
}

void VelmorGUIRadialBar::ValueChanged(bool rangeChanged) {
  if (rangeChanged) {
    Recompute();
  } else {
    velmor::gui::Redraw();
  }
}

int VelmorGUIRadialBar::SetRadius(float inner, float outer) {
  InnerRadius = inner;
  OuterRadius = outer;
  Recompute();
  return 0;
}

int VelmorGUIRadialBar::SetInnerRadius(float inner) {
  return SetRadius(inner, OuterRadius);
}

int VelmorGUIRadialBar::SetOuterRadius(float outer) {
  return SetRadius(InnerRadius, outer);
}

int VelmorGUIRadialBar::SetSegments(int count) {
  Segments = count;
  Recompute();
  return 0;
}

int VelmorGUIRadialBar::Draw(bool disabled) {
  if (Hidden) return 0;
  VelmorGraphicsEngine* engine = velmor::gui::Engine();
  // Recompute leaves the segment sizes at 0 when there are no segments, so the loop, whose body
  // runs at least once, must not start.
  if (engine && Segments > 0) {
    const float cx = static_cast<float>(X) + static_cast<float>(width) * 0.5f;
    const float cy = static_cast<float>(Y) + static_cast<float>(height) * 0.5f;
    constexpr float kRadians = std::numbers::pi_v<float> / 180.0f;
    float v = fMin;
    for (int i = 0;; ++i) {
      const float next = v + ValuePerSegment;
      float a = 0.0f, w = 0.0f;
      // In that same ring a value of 30 draws segments 0, 1 and 2 in full, since an end equal to
      // the value counts as reached.
      if (next <= fCurrent) {
        a = static_cast<float>(i) * SegAngle + AngleOffset;
        w = SegWidth;
      } else {
        // The last segment reached, as much of it as the value covers.
        const float k = next != 0.0f ? fCurrent / next : 0.0f;
        a = static_cast<float>(i) * SegAngle * k + AngleOffset;
        w = SegWidth * k;
      }
      // Angles are kept in degrees and converted only for the cosine and sine.
      const float x = cx + std::cos(a * kRadians) * AverageRadius;
      const float y = cy + std::sin(a * kRadians) * AverageRadius;
      if (disabled) {
        engine->DrawDisabledColor2DRotated(x, y, w, SegHeight, a - 90.0f, DisabledColor);
      } else {
        engine->DrawColor2DRotated(x, y, w, SegHeight, a - 90.0f, Color);
      }
      // The count test stops a value above fMax from going round again. The negated comparison
      // also ends the loop if a number is NaN.
      if (i >= Segments - 1 || !(next < fCurrent)) break;
      v = next;
    }
  }
  return RenderChildImages();
}
