#pragma once
// A 3D segment with distance queries along it. Results are new vectors; the line never changes
// after Create.

#include <memory>

#include "foundation/tv3d65/core/TVValueRecords.h"

class Velmor3DLine {
 public:
  cTV_3DVECTOR StartPoint;
  cTV_3DVECTOR EndPoint;
  // EndPoint - StartPoint.
  cTV_3DVECTOR Distance;
  // The unit direction; the zero vector for a line of length 0.
  cTV_3DVECTOR Unit;
  float Length = 0.0f;

  static std::shared_ptr<Velmor3DLine> Create(float x1, float y1, float z1, float x2, float y2,
                                              float z2);
  // The point d along the line from the start; the end point when d > Length.
  cTV_3DVECTOR DistanceFromStart(float d) const;
  // The point d back from the end; the start point when d > Length.
  cTV_3DVECTOR DistanceFromEnd(float d) const;
  // p moved d along the line; the end point when p lies within d of it.
  cTV_3DVECTOR ForwardFromPoint(const cTV_3DVECTOR& p, float d) const;
  // p moved d back along the line; the start point when p lies within d of it.
  cTV_3DVECTOR BackwardFromPoint(const cTV_3DVECTOR& p, float d) const;
};
