/*
 * Keeps an axis-aligned box as two corners that its methods change in place, and counts the boxes
 * alive. Growing and cutting look at Empty first: while it is 1 the other box's corners replace
 * this one's through SetBox, which clears the flag; after that corners are combined axis by axis.
 * Scaling and rotating work about the origin and leave Empty as it is, so a box still marked empty
 * loses their result at the next AddBox or Union.
 */
#include "game/world/objects/VelmorBoundingBox.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/graphics/VelmorGraphicsEngine.h"

namespace {

// Live boxes; it follows construction and destruction only, so it needs no reset.
int g_liveBoxes = 0;

void Widen(cTV_3DVECTOR& min, cTV_3DVECTOR& max, const cTV_3DVECTOR& p) {
  min.x = std::min(min.x, p.x);
  min.y = std::min(min.y, p.y);
  min.z = std::min(min.z, p.z);
  max.x = std::max(max.x, p.x);
  max.y = std::max(max.y, p.y);
  max.z = std::max(max.z, p.z);
}

cTV_3DVECTOR Rotated(cTV_3DVECTOR v, const cTV_3DQUATERNION& q) {
  return VelmorGraphicsEngine::MultiplyVectorByQuat(v, q);
}

}  // namespace

// Empty stays 0 here, so AddBox and Union combine with the corners at once; only Create marks a
// box empty.
VelmorBoundingBox::VelmorBoundingBox() {
  ++g_liveBoxes;
}

VelmorBoundingBox::~VelmorBoundingBox() {
  --g_liveBoxes;
}

// Written out so that copies raise the counter the destructor lowers. Assignment makes no new box
// and can stay defaulted.
VelmorBoundingBox::VelmorBoundingBox(const VelmorBoundingBox& other)
    : vMin(other.vMin), vMax(other.vMax), Empty(other.Empty) {
  ++g_liveBoxes;
}

std::shared_ptr<VelmorBoundingBox> VelmorBoundingBox::Create(const cTV_3DVECTOR& min,
                                                             const cTV_3DVECTOR& max) {
  auto box = std::make_shared<VelmorBoundingBox>();
  box->vMin = min;
  box->vMax = max;
  box->Empty = 1;
  return box;
}

int VelmorBoundingBox::SetBox(const cTV_3DVECTOR& min, const cTV_3DVECTOR& max) {
  vMin = min;
  vMax = max;
  Empty = 0;
  return 0;
}

int VelmorBoundingBox::AddBox(const VelmorBoundingBox& other) {
  if (Empty == 1) return SetBox(other.vMin, other.vMax);
  vMin.x = std::min(vMin.x, other.vMin.x);
  vMin.y = std::min(vMin.y, other.vMin.y);
  vMin.z = std::min(vMin.z, other.vMin.z);
  vMax.x = std::max(vMax.x, other.vMax.x);
  vMax.y = std::max(vMax.y, other.vMax.y);
  vMax.z = std::max(vMax.z, other.vMax.z);
  return 0;
}

// The larger minimum and the smaller maximum win: 0..10 cut by 4..15 on x gives 4..10, while the
// disjoint 0..2 and 5..8 give a minimum of 5 and a maximum of 2.
int VelmorBoundingBox::Union(const VelmorBoundingBox& other) {
  if (Empty == 1) return SetBox(other.vMin, other.vMax);
  vMin.x = std::max(vMin.x, other.vMin.x);
  vMin.y = std::max(vMin.y, other.vMin.y);
  vMin.z = std::max(vMin.z, other.vMin.z);
  vMax.x = std::min(vMax.x, other.vMax.x);
  vMax.y = std::min(vMax.y, other.vMax.y);
  vMax.z = std::min(vMax.z, other.vMax.z);
  return 0;
}

// The centre moves too: 2..4 on an axis times 3 becomes 6..12, its middle going from 3 to 9.
int VelmorBoundingBox::MultiplyByScale(float factor) {
  vMin.Scale(factor);
  vMax.Scale(factor);
  return 0;
}

float VelmorBoundingBox::GetXSize() const {
  return std::fabs(vMax.x - vMin.x);
}
float VelmorBoundingBox::GetYSize() const {
  return std::fabs(vMax.y - vMin.y);
}
float VelmorBoundingBox::GetZSize() const {
  return std::fabs(vMax.z - vMin.z);
}

cTV_3DVECTOR VelmorBoundingBox::GetCenter() const {
  return {(vMin.x + vMax.x) / 2.0f, (vMin.y + vMax.y) / 2.0f, (vMin.z + vMax.z) / 2.0f};
}

int VelmorBoundingBox::OrientToQuaternion(const cTV_3DQUATERNION& q) {
  const std::array<cTV_3DVECTOR, 8> corners = {{
      {vMin.x, vMin.y, vMin.z},
      {vMin.x, vMin.y, vMax.z},
      {vMin.x, vMax.y, vMin.z},
      {vMin.x, vMax.y, vMax.z},
      {vMax.x, vMin.y, vMin.z},
      {vMax.x, vMin.y, vMax.z},
      {vMax.x, vMax.y, vMin.z},
      {vMax.x, vMax.y, vMax.z},
  }};
  // The fit starts from a rotated corner, not from zero, which would pull the origin into every
  // box. The corners were copied out above, so overwriting vMin and vMax here is harmless.
  const cTV_3DVECTOR first = Rotated(corners[0], q);
  vMin = first;
  vMax = first;
  for (std::size_t i = 1; i < corners.size(); ++i) Widen(vMin, vMax, Rotated(corners[i], q));
  return 0;
}

int VelmorBoundingBox::RotateByQuaternion(const cTV_3DQUATERNION& q) {
  const cTV_3DVECTOR centre = Rotated(GetCenter(), q);
  const cTV_3DVECTOR half =
      Rotated({(vMax.x - vMin.x) / 2.0f, (vMax.y - vMin.y) / 2.0f, (vMax.z - vMin.z) / 2.0f}, q);
  // A rotation can make half-extents negative, which would swap minimum and maximum. A half turn
  // about y takes (2, 1, 3) to (-2, 1, -3), and the absolute values bring back (2, 1, 3).
  const cTV_3DVECTOR extent{std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)};
  vMin = centre.Minus(extent);
  vMax = centre.Plus(extent);
  return 0;
}

int VelmorBoundingBox::GetResourceUse() {
  return g_liveBoxes;
}
