#pragma once
// An axis-aligned box: two corners and an "empty" flag. Level objects keep their current box in
// this form; areas grow theirs over their geometry, entities fit theirs to their meshes, and the
// game clips the view's box to the visible areas with Union.
//
// Union cuts the box down to the overlap with the other one (not the enclosing box): the visible-
// area clipping relies on that. Two disjoint boxes give a box whose minimum passes its maximum on
// some axis; nothing checks it, and the sizes stay positive (absolute differences).

#include <memory>

#include "foundation/tv3d65/core/TVValueRecords.h"

class VelmorBoundingBox {
 public:
  VelmorBoundingBox();
  ~VelmorBoundingBox();
  VelmorBoundingBox(const VelmorBoundingBox& other);
  VelmorBoundingBox& operator=(const VelmorBoundingBox& other) = default;

  // A box with its own copies of the corners, marked empty: the first AddBox or Union replaces
  // them rather than combining with them.
  static std::shared_ptr<VelmorBoundingBox> Create(const cTV_3DVECTOR& min,
                                                   const cTV_3DVECTOR& max);

  // Copies the corners in and clears Empty.
  int SetBox(const cTV_3DVECTOR& min, const cTV_3DVECTOR& max);
  // Grows this box to enclose the other (an empty box takes the other's corners).
  int AddBox(const VelmorBoundingBox& other);
  // Cuts this box down to its overlap with the other (an empty box takes the other's corners).
  int Union(const VelmorBoundingBox& other);
  // Scales both corners about the origin (not about the centre).
  int MultiplyByScale(float factor);
  float GetXSize() const;
  float GetYSize() const;
  float GetZSize() const;
  cTV_3DVECTOR GetCenter() const;
  // Rotates the eight corners and fits the box around them.
  int OrientToQuaternion(const cTV_3DQUATERNION& q);
  // Rotates the centre and the half-extent (about the origin) and fits the box around the centre
  // plus and minus the rotated half-extent: smaller than OrientToQuaternion's box in general.
  int RotateByQuaternion(const cTV_3DQUATERNION& q);

  // Number of live boxes.
  static int GetResourceUse();

  cTV_3DVECTOR vMin;
  cTV_3DVECTOR vMax;
  int Empty = 0;
};
