#pragma once
// Expectations on the 3D binding's vectors and rotations, within a tolerance.

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/tv3d65/core/TVValueRecords.h"

namespace velmor::test {

inline void ExpectNear(const cTV_3DVECTOR& a, const cTV_3DVECTOR& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Rotations compared up to sign (q and -q are one rotation).
inline void ExpectSameRotation(const cTV_3DQUATERNION& a, const cTV_3DQUATERNION& b,
                               float eps = 1e-4f) {
  const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  EXPECT_NEAR(std::abs(dot), 1.0f, eps)
      << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs (" << b.x << ", " << b.y
      << ", " << b.z << ", " << b.w << ")";
}

}  // namespace velmor::test
