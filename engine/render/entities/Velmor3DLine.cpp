/*
 * Works out a segment's direction and length once in Create, so the distance queries only scale
 * the unit vector, add or subtract it, and stop at an end point when the distance would overshoot.
 */
#include "engine/render/entities/Velmor3DLine.h"

std::shared_ptr<Velmor3DLine> Velmor3DLine::Create(float x1, float y1, float z1, float x2, float y2,
                                                   float z2) {
  auto line = std::make_shared<Velmor3DLine>();
  line->StartPoint = {x1, y1, z1};
  line->EndPoint = {x2, y2, z2};
  line->Distance = line->EndPoint.Minus(line->StartPoint);
  line->Length = line->Distance.Length();
  // A zero-length line has no direction: every move along it stays where it is.
  if (line->Length > 0.0f) {
    // From (0, 0, 0) to (3, 4, 0), Length is 5 and Unit is (0.6, 0.8, 0), so
    // DistanceFromStart(2.5) gives (1.5, 2, 0).
    line->Unit = {line->Distance.x / line->Length, line->Distance.y / line->Length,
                  line->Distance.z / line->Length};
  }
  return line;
}

cTV_3DVECTOR Velmor3DLine::DistanceFromStart(float d) const {
  if (d > Length) return EndPoint;
  return StartPoint.Plus(Unit.Multiply(d));
}

cTV_3DVECTOR Velmor3DLine::DistanceFromEnd(float d) const {
  if (d > Length) return StartPoint;
  return EndPoint.Minus(Unit.Multiply(d));
}

cTV_3DVECTOR Velmor3DLine::ForwardFromPoint(const cTV_3DVECTOR& p, float d) const {
  // Measured straight from p, which need not lie on the line.
  if (EndPoint.Minus(p).Length() < d) return EndPoint;
  return p.Plus(Unit.Multiply(d));
}

cTV_3DVECTOR Velmor3DLine::BackwardFromPoint(const cTV_3DVECTOR& p, float d) const {
  if (p.Minus(StartPoint).Length() < d) return StartPoint;
  return p.Minus(Unit.Multiply(d));
}
