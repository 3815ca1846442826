#pragma once
// Expectations on vectors and rotations within a tolerance, for any type with x, y, z (and w)
// members: the binding's cTV_3DVECTOR and cTV_3DQUATERNION as well as the stand-in's Vec3.

#include <gtest/gtest.h>

#include <cmath>

namespace velmor::test {

// `b` may be a braced list ({1, 2, 3}): the type comes from `a`.
template <class Vector>
void ExpectNear(const Vector& a, const Vector& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Rotations compared up to sign (q and -q are one rotation).
template <class Quaternion>
void ExpectSameRotation(const Quaternion& a, const Quaternion& b, float eps = 1e-4f) {
  const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  EXPECT_NEAR(std::abs(dot), 1.0f, eps)
      << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs (" << b.x << ", " << b.y
      << ", " << b.z << ", " << b.w << ")";
}

}  // namespace velmor::test
