/*
 * Applies one box operation at a time and compares the result with corners or sizes worked out by
 * hand. A box made by Create still counts as empty, so its first AddBox or Union takes over the
 * operand's corners; calling SetBox first makes later combines start from the box's own corners.
 * The two rotation methods are also compared with each other, since they agree at a quarter turn
 * and differ in between.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/world/objects/VelmorBaseObject.h"
#include "game/world/objects/VelmorBoundingBox.h"
#include "tests/support/FreshState.h"

namespace velmor::test {
namespace {

class BoundingBoxTest : public FreshStateTest {};

cTV_3DVECTOR V(float x, float y, float z) {
  return {x, y, z};
}

void ExpectCorners(const VelmorBoundingBox& box, cTV_3DVECTOR min, cTV_3DVECTOR max) {
  EXPECT_NEAR(box.vMin.x, min.x, 1e-5f);
  EXPECT_NEAR(box.vMin.y, min.y, 1e-5f);
  EXPECT_NEAR(box.vMin.z, min.z, 1e-5f);
  EXPECT_NEAR(box.vMax.x, max.x, 1e-5f);
  EXPECT_NEAR(box.vMax.y, max.y, 1e-5f);
  EXPECT_NEAR(box.vMax.z, max.z, 1e-5f);
}

TEST_F(BoundingBoxTest, TheFirstCombineOfACreatedBoxReplacesItsCorners) {
  auto box = VelmorBoundingBox::Create(V(-9, -9, -9), V(9, 9, 9));
  EXPECT_EQ(box->Empty, 1);
  auto other = VelmorBoundingBox::Create(V(1, 2, 3), V(4, 5, 6));
  // The operand also comes straight from Create, yet its corners count in full: emptiness matters
  // on the receiving box.
  box->AddBox(*other);
  EXPECT_EQ(box->Empty, 0);
  ExpectCorners(*box, V(1, 2, 3), V(4, 5, 6));

  auto clipped = VelmorBoundingBox::Create(V(-9, -9, -9), V(9, 9, 9));
  clipped->Union(*other);
  ExpectCorners(*clipped, V(1, 2, 3), V(4, 5, 6));
}

TEST_F(BoundingBoxTest, AddBoxEnclosesAndUnionKeepsTheOverlap) {
  auto grown = VelmorBoundingBox::Create(V(0, 0, 0), V(2, 2, 2));
  grown->SetBox(V(0, 0, 0), V(2, 2, 2));
  auto other = VelmorBoundingBox::Create(V(1, -1, 1), V(3, 1, 5));
  grown->AddBox(*other);
  ExpectCorners(*grown, V(0, -1, 0), V(3, 2, 5));

  VelmorBoundingBox overlap;
  overlap.SetBox(V(0, 0, 0), V(2, 2, 2));
  overlap.Union(*other);
  // Union takes the larger minimum and the smaller maximum per axis: in y, max(0, -1) = 0 and
  // min(2, 1) = 1.
  ExpectCorners(overlap, V(1, 0, 1), V(2, 1, 2));
}

TEST_F(BoundingBoxTest, UnionOfDisjointBoxesCrossesItsCornersButSizesStayPositive) {
  VelmorBoundingBox box;
  box.SetBox(V(0, 0, 0), V(1, 1, 1));
  VelmorBoundingBox far;
  far.SetBox(V(3, 0, 0), V(4, 1, 1));
  box.Union(far);
  // In x the minimum becomes max(0, 3) = 3 and the maximum min(1, 4) = 1, so GetXSize must return
  // the distance 2, not -2.
  EXPECT_GT(box.vMin.x, box.vMax.x);
  EXPECT_FLOAT_EQ(box.GetXSize(), 2.0f);
  EXPECT_FLOAT_EQ(box.GetYSize(), 1.0f);
}

TEST_F(BoundingBoxTest, ScaleIsAboutTheOriginAndTheCentreIsTheMidpoint) {
  VelmorBoundingBox box;
  box.SetBox(V(1, 1, 1), V(2, 2, 2));
  box.MultiplyByScale(2.0f);
  ExpectCorners(box, V(2, 2, 2), V(4, 4, 4));
  const cTV_3DVECTOR c = box.GetCenter();
  EXPECT_FLOAT_EQ(c.x, 3.0f);
  EXPECT_FLOAT_EQ(box.GetZSize(), 2.0f);
}

TEST_F(BoundingBoxTest, RotationsRefitTheBox) {
  const cTV_3DQUATERNION quarterY = *VelmorBaseObject::StandardDirectionQuaternions[3];  // 90 deg

  VelmorBoundingBox same;
  same.SetBox(V(-1, 0, -2), V(1, 3, 2));
  same.RotateByQuaternion(VelmorBaseObject::IdentityQuaternion);
  ExpectCorners(same, V(-1, 0, -2), V(1, 3, 2));

  // 2 wide in x and 4 deep in z about the origin: a quarter turn swaps them.
  VelmorBoundingBox turned = same;
  turned.RotateByQuaternion(quarterY);
  EXPECT_NEAR(turned.GetXSize(), 4.0f, 1e-5f);
  EXPECT_NEAR(turned.GetZSize(), 2.0f, 1e-5f);
  EXPECT_NEAR(turned.GetYSize(), 3.0f, 1e-5f);

  VelmorBoundingBox oriented = same;
  oriented.OrientToQuaternion(quarterY);
  ExpectCorners(oriented, turned.vMin, turned.vMax);

  // A box away from the origin moves with the turn.
  VelmorBoundingBox away;
  away.SetBox(V(9, 0, -1), V(11, 1, 1));
  away.RotateByQuaternion(quarterY);
  // The centre (10, 0.5, 0) swings from +x to -z.
  EXPECT_NEAR(away.GetCenter().z, -10.0f, 1e-4f);

  // At -45 degrees the rotated half-extent's components partly cancel: the corners reach further.
  const cTV_3DQUATERNION eighth = *VelmorBaseObject::StandardDirectionQuaternions[8];
  VelmorBoundingBox byExtent = same, byCorners = same;
  byExtent.RotateByQuaternion(eighth);
  byCorners.OrientToQuaternion(eighth);
  // Half-extents of 1 in x and 2 in z give a width of about 2 * (2 - 1) * 0.707 = 1.41 by extent,
  // but 2 * (2 + 1) * 0.707 = 4.24 by corners.
  EXPECT_LT(byExtent.GetXSize(), byCorners.GetXSize());
}

TEST_F(BoundingBoxTest, LiveBoxesAreCounted) {
  const int before = VelmorBoundingBox::GetResourceUse();
  {
    auto a = VelmorBoundingBox::Create(V(0, 0, 0), V(1, 1, 1));
    VelmorBoundingBox b = *a;
    // The copy counts as a live box too, and the inner scope ends both before the last check.
    EXPECT_EQ(VelmorBoundingBox::GetResourceUse(), before + 2);
  }
  EXPECT_EQ(VelmorBoundingBox::GetResourceUse(), before);
}

}  // namespace
}  // namespace velmor::test
