#pragma once
// The hemisphere of ray directions the lightmap baker's occlusion term looks along: the vertices
// of an icosahedron, subdivided, projected onto the unit sphere and cut to y >= 0, then turned so
// that their axis (0, 1, 0) points along a texel's normal.

#include <memory>
#include <vector>

#include "foundation/tv3d65/core/TVValueRecords.h"

class VelmorGeosphere {
 public:
  // Unit directions with y >= 0; duplicates (midpoints of shared edges) are kept, one ray each.
  std::vector<cTV_3DVECTOR> Vectors;
  // Vectors after the last RotateFromNormaltoNormal; empty until then.
  std::vector<cTV_3DVECTOR> RotatedVectors;

  // Level 0 gives 8 directions, 1 gives 42, 2 gives 170, 3 gives 666.
  static std::shared_ptr<VelmorGeosphere> Create(int level);
  // Appends the face's edge midpoints (made unit) and recurses into its four smaller faces.
  static void Subdivide(std::vector<cTV_3DVECTOR>& list, const cTV_3DVECTOR& a,
                        const cTV_3DVECTOR& b, const cTV_3DVECTOR& c, int level);
  static std::vector<cTV_3DVECTOR> DiscardBelowYEqualsZero(const std::vector<cTV_3DVECTOR>& list);

  // Fills RotatedVectors with Vectors turned by the rotation that takes `from` onto `to`. A zero
  // vector on either side has no direction to turn to: the directions stay as they are.
  int RotateFromNormaltoNormal(const cTV_3DVECTOR& from, const cTV_3DVECTOR& to);
  static void RotateVectorByQuaternion(cTV_3DVECTOR& out, const cTV_3DVECTOR& v,
                                       const cTV_3DQUATERNION& q);
};
