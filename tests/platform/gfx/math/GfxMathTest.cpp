/*
 * Checks matrix, quaternion and plane functions against values worked out by hand and against each
 * other. The cases pin down the conventions: left-handed axes, row vectors, so that in a * b the
 * left operand acts first, and translation in the last row. Where a quaternion's sign may differ,
 * the absolute dot product is compared, because q and -q are the same rotation.
 */
#include "platform/gfx/math/GfxMath.h"

#include <gtest/gtest.h>

#include "tests/support/Expect3D.h"

using namespace platform::gfx;

namespace {

using velmor::test::ExpectNear;

void ExpectMat(const Mat4& a, const Mat4& b, float eps = 1e-5f) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(a.m[i][j], b.m[i][j], eps) << i << "," << j;
}

}  // namespace

TEST(GfxMath, LeftHandedRotationsTurnTheAxesAsDocumented) {
  // Yaw of +90 degrees turns forward (+z) to the right (+x); pitch +90 turns up (+y) to forward.
  ExpectNear(TransformNormal({0, 0, 1}, RotationY(kPi / 2)), {1, 0, 0}, 1e-5f);
  ExpectNear(TransformNormal({0, 1, 0}, RotationX(kPi / 2)), {0, 0, 1}, 1e-5f);
  // Roll of +90 turns right (+x) to up (+y).
  ExpectNear(TransformNormal({1, 0, 0}, RotationZ(kPi / 2)), {0, 1, 0}, 1e-5f);
}

TEST(GfxMath, QuaternionAndMatrixAgree) {
  Quat q = QuatFromAxisAngle({0, 1, 0}, 0.7f);
  ExpectMat(RotationQuat(q), RotationY(0.7f));
  Quat ypr = QuatFromYawPitchRoll(0.3f, -0.4f, 1.1f);
  ExpectMat(RotationQuat(ypr), RotationYawPitchRoll(0.3f, -0.4f, 1.1f));
  // Multiply applies the left operand first, as matrices do.
  Quat a = QuatFromAxisAngle({1, 0, 0}, 0.5f), b = QuatFromAxisAngle({0, 0, 1}, -1.2f);
  ExpectMat(RotationQuat(a * b), RotationQuat(a) * RotationQuat(b));
  Quat back = QuatFromMatrix(RotationQuat(ypr));
  EXPECT_NEAR(std::abs(Dot(back, ypr)), 1.0f, 1e-5f);
}

TEST(GfxMath, SlerpHalfwayAndShortestPath) {
  Quat a = Quat::Identity();
  Quat b = QuatFromAxisAngle({0, 1, 0}, kPi / 2);
  Quat mid = Slerp(a, b, 0.5f);
  Quat expect = QuatFromAxisAngle({0, 1, 0}, kPi / 4);
  EXPECT_NEAR(Dot(mid, expect), 1.0f, 1e-6f);
  EXPECT_NEAR(Dot(Slerp(a, b, 0), a), 1.0f, 1e-6f);
  EXPECT_NEAR(Dot(Slerp(a, b, 1), b), 1.0f, 1e-6f);
  // -b is the same rotation; slerp must not go the long way round.
  Quat negB{-b.x, -b.y, -b.z, -b.w};
  // Halfway along the long way round lies a quarter circle from the expected quaternion, which
  // would give a dot product of 0.
  EXPECT_NEAR(std::abs(Dot(Slerp(a, negB, 0.5f), expect)), 1.0f, 1e-6f);
}

TEST(GfxMath, InverseAndDecomposeRoundTrip) {
  Vec3 s{2, 3, 0.5f}, t{10, -4, 7};
  Quat r = QuatFromYawPitchRoll(0.4f, 0.2f, -0.9f);
  Mat4 m = Compose(s, r, t);
  Mat4 inv;
  ASSERT_TRUE(Inverse(m, inv));
  ExpectMat(m * inv, Mat4::Identity());
  Vec3 s2, t2;
  Quat r2;
  ASSERT_TRUE(Decompose(m, s2, r2, t2));
  ExpectNear(s2, s, 1e-5f);
  ExpectNear(t2, t, 1e-5f);
  EXPECT_NEAR(std::abs(Dot(r2, r)), 1.0f, 1e-5f);
  // Flattening y makes the determinant 0, so there is no inverse and no rotation to recover, and
  // both calls must report it.
  Mat4 singular = Scaling({1, 0, 1});
  EXPECT_FALSE(Inverse(singular, inv));
  EXPECT_FALSE(Decompose(singular, s2, r2, t2));
}

TEST(GfxMath, TranslationIsTheLastRowAndScaleRotateTranslateOrder) {
  Mat4 m = Scaling({2, 2, 2}) * RotationY(kPi / 2) * Translation({1, 0, 0});
  // (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and moved to (3, 0, 0); the normal below
  // skips only the move.
  ExpectNear(TransformCoord({0, 0, 1}, m), {3, 0, 0}, 1e-5f);
  ExpectNear(TransformNormal({0, 0, 1}, m), {2, 0, 0}, 1e-5f);
}

TEST(GfxMath, PlaneLineIntersection) {
  Plane ground = PlaneFromPoints({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
  EXPECT_NEAR(ground.b, 1.0f, 1e-6f);  // normal up
  Vec3 hit;
  // The crossing lies past the second point, at 2.5 times the way from y = 5 to y = 3, so the two
  // points give an endless line, not a segment.
  ASSERT_TRUE(IntersectLine(ground, {1, 5, 2}, {1, 3, 2}, hit));
  ExpectNear(hit, {1, 0, 2}, 1e-5f);
  EXPECT_FALSE(IntersectLine(ground, {0, 1, 0}, {5, 1, 0}, hit));
  EXPECT_NEAR(DistanceToPlane(ground, {4, -2, 4}), -2.0f, 1e-6f);
}

TEST(GfxMath, ProjectionMapsNearAndFarToDepthZeroAndOne) {
  Mat4 view = LookAtLH({0, 0, -10}, {0, 0, 0}, {0, 1, 0});
  Mat4 proj = PerspectiveFovLH(kPi / 3, 4.0f / 3.0f, 1, 100);
  Mat4 vp = view * proj;
  // The camera is at z = -10, so the near plane at 1 is world z -9 and the far plane at 100 is
  // world z 90.
  EXPECT_NEAR(TransformCoord({0, 0, -9}, vp).z, 0.0f, 1e-5f);
  EXPECT_NEAR(TransformCoord({0, 0, 90}, vp).z, 1.0f, 1e-5f);
  Vec3 p{3, -2, 5};
  Mat4 inv;
  ASSERT_TRUE(Inverse(vp, inv));
  ExpectNear(TransformCoord(TransformCoord(p, vp), inv), p, 1e-3f);
}
