/*
 * Builds a fan of unit directions over the upper half space and turns it towards a given normal.
 * Creation starts from twelve corners, adds edge midpoints face by face to the requested depth,
 * then drops the directions below the horizon. Turning reads the stored directions and writes a
 * separate rotated set, so one sphere can serve many normals in turn without accumulating rounding
 * error.
 */
#include "engine/render/lightmap/VelmorGeosphere.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

cTV_3DVECTOR UnitMidpoint(const cTV_3DVECTOR& a, const cTV_3DVECTOR& b) {
  cTV_3DVECTOR m = a.Plus(b).Multiply(0.5f);
  m.Normalize();
  return m;
}

}  // namespace

std::shared_ptr<VelmorGeosphere> VelmorGeosphere::Create(int level) {
  // t is about 0.618 and s about 0.786, and t * t + s * s = 1, so the corners are already unit
  // length.
  const double t = 2.0 / (1.0 + std::sqrt(5.0));
  const double s = 1.0 / std::sqrt((3.0 + std::sqrt(5.0)) / (1.0 + std::sqrt(5.0)));
  const auto ft = static_cast<float>(t), fs = static_cast<float>(s);
  std::vector<cTV_3DVECTOR> list = {{0, ft, fs}, {0, ft, -fs}, {0, -ft, fs}, {0, -ft, -fs},
                                    {ft, fs, 0}, {ft, -fs, 0}, {-ft, fs, 0}, {-ft, -fs, 0},
                                    {fs, 0, ft}, {fs, 0, -ft}, {-fs, 0, ft}, {-fs, 0, -ft}};
  // Faces by vertex number (1 to 12, in the order above).
  static constexpr std::array<std::array<int, 3>, 20> kFaces = {{
      {2, 5, 7},  {1, 7, 5},   {1, 3, 11},  {1, 9, 3},  {2, 4, 10}, {2, 12, 4}, {3, 6, 8},
      {4, 8, 6},  {7, 11, 12}, {8, 12, 11}, {5, 10, 9}, {6, 9, 10}, {1, 11, 7}, {1, 5, 9},
      {2, 7, 12}, {2, 10, 5},  {4, 12, 8},  {4, 6, 10}, {3, 8, 11}, {3, 9, 6},
  }};
  // Subdivide appends to list, which may reallocate it; corners passed by reference out of list
  // itself would then dangle.
  const std::vector<cTV_3DVECTOR> corners = list;
  for (const auto& f : kFaces) {
    Subdivide(list, corners[f[0] - 1], corners[f[1] - 1], corners[f[2] - 1], level);
  }
  auto sphere = std::make_shared<VelmorGeosphere>();
  sphere->Vectors = DiscardBelowYEqualsZero(list);
  return sphere;
}

void VelmorGeosphere::Subdivide(std::vector<cTV_3DVECTOR>& list, const cTV_3DVECTOR& a,
                                const cTV_3DVECTOR& b, const cTV_3DVECTOR& c, int level) {
  // Each level adds three midpoints per face, so a face at level 2 adds 3 + 4 * 3 = 15. Level 0 or
  // below leaves just the corners.
  if (level <= 0) return;
  const cTV_3DVECTOR ab = UnitMidpoint(a, b), bc = UnitMidpoint(b, c), ca = UnitMidpoint(c, a);
  list.push_back(ab);
  list.push_back(bc);
  list.push_back(ca);
  Subdivide(list, a, ca, ab, level - 1);
  Subdivide(list, b, ab, bc, level - 1);
  Subdivide(list, c, bc, ca, level - 1);
  Subdivide(list, ca, bc, ab, level - 1);
}

std::vector<cTV_3DVECTOR> VelmorGeosphere::DiscardBelowYEqualsZero(
    const std::vector<cTV_3DVECTOR>& list) {
  std::vector<cTV_3DVECTOR> kept;
  std::copy_if(list.begin(), list.end(), std::back_inserter(kept),
               [](const cTV_3DVECTOR& v) { return v.y >= 0; });
  return kept;
}

int VelmorGeosphere::RotateFromNormaltoNormal(const cTV_3DVECTOR& from, const cTV_3DVECTOR& to) {
  const float lengths = from.Length() * to.Length();
  // The negated comparison also catches NaN, which a plain test for <= 0 would let through.
  if (!(lengths > 0) || !std::isfinite(lengths)) {
    RotatedVectors = Vectors;
    return 0;
  }
  // Rounding can push the cosine slightly past 1, where acos returns NaN; hence the clamp.
  const float theta = std::acos(std::clamp(from.Dot(to) / lengths, -1.0f, 1.0f));
  cTV_3DVECTOR k = from.Cross(to);
  // Parallel or opposite vectors give no axis to turn about, so they are settled without a
  // quaternion.
  if (k.x == 0 && k.y == 0 && k.z == 0) {
    RotatedVectors = Vectors;
    if (theta > 0) {
      for (cTV_3DVECTOR& v : RotatedVectors) v = v.Inverse();
    }
    return 0;
  }
  k.Normalize();
  const float half = theta / 2, sine = std::sin(half);
  // Turning (0, 1, 0) onto (1, 0, 0) gives k = (0, 0, -1), a half angle of 45 degrees and q of
  // about (0, 0, -0.707, 0.707).
  const cTV_3DQUATERNION q{k.x * sine, k.y * sine, k.z * sine, std::cos(half)};
  RotatedVectors.resize(Vectors.size());
  for (std::size_t i = 0; i < Vectors.size(); ++i) {
    RotateVectorByQuaternion(RotatedVectors[i], Vectors[i], q);
  }
  return 0;
}

// q must be unit length, or the result is scaled as well. out must not be the same object as v,
// because out.x is written before v.x is last read.
void VelmorGeosphere::RotateVectorByQuaternion(cTV_3DVECTOR& out, const cTV_3DVECTOR& v,
                                               const cTV_3DQUATERNION& q) {
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  out.x =
      (w * w + x * x - y * y - z * z) * v.x + 2 * (x * y - w * z) * v.y + 2 * (x * z + w * y) * v.z;
  out.y =
      2 * (x * y + w * z) * v.x + (w * w - x * x + y * y - z * z) * v.y + 2 * (y * z - w * x) * v.z;
  out.z =
      2 * (x * z - w * y) * v.x + 2 * (y * z + w * x) * v.y + (w * w - x * x - y * y + z * z) * v.z;
}
