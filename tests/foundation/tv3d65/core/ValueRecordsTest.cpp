/*
 * Checks the plain value records (vectors, matrices, planes, lights, packed colours) on small
 * inputs with known answers. Much of it pins down which operations change their receiver and which
 * return a new value, since the types differ in this and a caller who guesses wrong loses a result
 * or overwrites an operand.
 */
#include "foundation/tv3d65/core/TVValueRecords.h"

#include <gtest/gtest.h>

#include "tests/support/Expect3D.h"

namespace {

using velmor::test::ExpectNear;

TEST(ValueRecords, VectorMaths) {
  cTV_3DVECTOR v = MakeVector3(3, 4, 0);
  v.Normalize();
  ExpectNear(v, {0.6f, 0.8f, 0.0f}, 1e-6f);
  EXPECT_FLOAT_EQ(MakeVector3(1, 2, 2).Length(), 3.0f);
  ExpectNear(MakeVector3(1, 0, 0).Cross(MakeVector3(0, 1, 0)), {0, 0, 1}, 1e-6f);
  ExpectNear(MakeVector3(1, -1, 0).Reflect(MakeVector3(0, 1, 0)), {1, 1, 0}, 1e-6f);
  ExpectNear(MakeVector3(2, 4, 8).Divide(2), {1, 2, 4}, 1e-6f);
  cTV_3DVECTOR s = MakeVector3(0, 3, 4);
  // The vector has length 5, so a length of 10 doubles it and keeps its direction.
  s.SetLength(10);
  ExpectNear(s, {0, 6, 8}, 1e-6f);
  EXPECT_EQ(MakeVector3(1, 2, 3).IsEqual(MakeVector3(1, 2, 3)), 1);
  EXPECT_EQ(MakeVector3(1, 2, 3).IsNotEqual(MakeVector3(1, 2, 4)), 1);
}

TEST(ValueRecords, AddChangesTheReceiverOnlyFor3DVectors) {
  cTV_3DVECTOR a = MakeVector3(1, 1, 1), b = MakeVector3(1, 2, 3);
  // The 3D form adds in place and returns 0, not the sum. The 2D form below leaves both operands
  // alone and returns the sum.
  EXPECT_EQ(a.Add(b), 0);
  ExpectNear(a, {2, 3, 4}, 1e-6f);
  ExpectNear(b, {1, 2, 3}, 1e-6f);
  cTV_2DVECTOR p = MakeVector2(1, 1), q = MakeVector2(2, 3);
  cTV_2DVECTOR r = p.Add(q);
  EXPECT_EQ(p.X, 1);
  EXPECT_EQ(q.X, 2);
  EXPECT_EQ(r.X, 3);
  EXPECT_EQ(r.Y, 4);
}

TEST(ValueRecords, MakersFillTheFieldsInTheirRoles) {
  cTV_3DQUATERNION q = MakeQuaternion(1, 2, 3, 4);
  EXPECT_EQ(q.x, 1);
  EXPECT_EQ(q.y, 2);
  EXPECT_EQ(q.z, 3);
  EXPECT_EQ(q.w, 4);
  cTV_3DMATRIX m = MakeMatrix(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
  EXPECT_EQ(m.m[0][1], 2);
  EXPECT_EQ(m.m[3][2], 15);
  // The arguments fill the matrix row by row, so the translation is the last row, arguments 13 to
  // 15.
  EXPECT_EQ(ToGfx(m).Translation(), (platform::gfx::Vec3{13, 14, 15}));
  cTV_COLLISIONRESULT c =
      cTV_COLLISIONRESULT::Create(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(c.bHasCollided, 0);
  ExpectNear(c.vCollisionImpact, {0, 0, 0}, 1e-6f);
}

TEST(ValueRecords, MatrixMaths) {
  cTV_3DMATRIX a = MakeMatrix(1, 2, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1);
  cTV_3DMATRIX before = a;
  a.MatrixProduct(cTV_3DMATRIX::Identity());
  EXPECT_EQ(ToGfx(a), ToGfx(before));
  cTV_3DMATRIX b = MakeMatrix(3, 0, 0, 0, 4, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  a.MatrixProduct(b);
  // The receiver is the left factor: 1 * 3 + 2 * 4 = 11. The other order would give 3.
  EXPECT_EQ(a.m[0][0], 11);
  cTV_3DMATRIX d = before;
  d.Divide(2.0f);
  EXPECT_EQ(d.m[3][0], 2.5f);
  d.Multiply(2.0f);
  EXPECT_EQ(ToGfx(d), ToGfx(before));
  EXPECT_EQ(before.MatrixSum(before).m[0][1], 4);
  // MatrixSum returned its result and left the receiver alone. Otherwise the entry would be 4 by
  // now, and half of it 2 instead of 1.
  EXPECT_EQ(before.Fraction(2).m[0][1], 1);
}

TEST(ValueRecords, PlaneThroughThreePoints) {
  struct Case {
    cTV_3DVECTOR p1, p2, p3;
    float nx, ny, nz, dist;
  } cases[] = {
      {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 0, -1, 0, 0},
      {{0, 2, 0}, {2, 2, 0}, {0, 2, 2}, 0, -1, 0, 2},
  };
  for (const Case& c : cases) {
    // The normal is the direction of (p2 - p1) x (p3 - p1), so swapping two points flips it. The
    // distance is -(normal . p1); for the plane at y = 2 that is -(-1 * 2) = 2.
    cTV_PLANE p = cTV_PLANE::CreateFromVectors(c.p1, c.p2, c.p3);
    ExpectNear(p.Normal, {c.nx, c.ny, c.nz}, 1e-6f);
    EXPECT_NEAR(p.Dist, c.dist, 1e-6f);
  }
}

TEST(ValueRecords, LightSettersTouchOnlyTheirColour) {
  cTV_LIGHT l = cTV_LIGHT::create();
  l.SetAmbient(0.1f, 0.2f, 0.3f, 0.5f);
  EXPECT_EQ(l.Ambient.a, 0.5f);
  EXPECT_EQ(l.Diffuse.r, 0.0f);
}

TEST(ValueRecords, ModuleInitRunsOnce) {
  EXPECT_EQ(Tv3d65ModuleInit(), 0);
  EXPECT_EQ(Tv3d65ModuleInit(), 0);
  EXPECT_EQ(DeleteEngineHandle(42), 0);
}

TEST(ValueRecords, PackColorIsFromRGBA) {
  // Four full channels set all 32 bits, which reads as -1 in a signed int.
  EXPECT_EQ(FromRGBA(1, 1, 1, 1), -1);
  EXPECT_EQ(PackColor(0.5f, 0.25f, 1, 1), FromRGBA(0.5f, 0.25f, 1, 1));
}

}  // namespace
