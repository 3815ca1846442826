/*
 * Checks the maths library and the cameras against values worked out by hand in a left-handed
 * space. Matrices act on row vectors: the translation sits in the fourth row, and the left factor
 * of a product is applied first. Angles are read in the unit set on the engine, which the fixture
 * makes degrees. The projection and frustum tests size the viewport first, then set up the camera,
 * because the expected numbers depend on the viewport's aspect as well as on the camera.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/tv3d65/core/CTVCamera.h"
#include "foundation/tv3d65/core/CTVCameraFactory.h"
#include "foundation/tv3d65/core/CTVEngine.h"
#include "foundation/tv3d65/core/CTVMathLibrary.h"
#include "foundation/tv3d65/core/CTVViewport.h"
#include "platform/gfx/core/Camera.h"
#include "platform/gfx/core/Engine.h"
#include "platform/gfx/core/SceneTransform.h"

namespace gfx = platform::gfx;

namespace {

constexpr float kEps = 1e-4f;

void ExpectVec(const cTV_3DVECTOR& v, float x, float y, float z, float eps = kEps) {
  EXPECT_NEAR(v.x, x, eps);
  EXPECT_NEAR(v.y, y, eps);
  EXPECT_NEAR(v.z, z, eps);
}

// Starts each test in degrees (angle system 1). The setting is made on the engine, yet it changes
// how the same maths object takes and returns angles, so a test that switches it must allow for
// that in its later calls.
class MathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = CTVEngine::Create();
    engine->SetAngleSystem(1);
    maths = CTVMathLibrary::create();
  }
  std::shared_ptr<CTVEngine> engine;
  std::shared_ptr<CTVMathLibrary> maths;
};

TEST_F(MathsTest, SlerpHalfWayBetweenTwoTurns) {
  cTV_3DQUATERNION a, b, out;
  maths->TVQuaternionIdentity(a);
  maths->TVQuaternionRotationAxis(b, MakeVector3(0, 1, 0), 90);
  maths->TVQuaternionSlerp(out, a, b, 0.5f);
  // 45 degrees about y: (0, sin 22.5, 0, cos 22.5).
  EXPECT_NEAR(out.x, 0, kEps);
  EXPECT_NEAR(out.y, std::sin(gfx::DegToRad(22.5f)), kEps);
  EXPECT_NEAR(out.w, std::cos(gfx::DegToRad(22.5f)), kEps);
  // The short way round: b negated is the same rotation.
  cTV_3DQUATERNION negB = {-b.x, -b.y, -b.z, -b.w}, out2;
  maths->TVQuaternionSlerp(out2, a, negB, 0.5f);
  // The absolute value accepts either sign of the same rotation. Going the long way round would
  // end 90 degrees off in quaternion space and give a dot product of 0 instead of 1.
  EXPECT_NEAR(std::fabs(maths->TVQuaternionDot(out, out2)), 1.0f, kEps);
  maths->TVQuaternionSlerp(out, a, b, 1.0f);
  EXPECT_NEAR(maths->TVQuaternionDot(out, b), 1.0f, kEps);
}

TEST_F(MathsTest, QuaternionProductAppliesTheFirstTurnFirst) {
  cTV_3DQUATERNION yaw, pitch, both;
  maths->TVQuaternionRotationAxis(yaw, MakeVector3(0, 1, 0), 90);
  maths->TVQuaternionRotationAxis(pitch, MakeVector3(1, 0, 0), 90);
  // The left operand is applied first, as with the matrices. The order shows in the result: pitch
  // then yaw takes +z to -y, while yaw then pitch would take it to +x and leave it there.
  maths->TVQuaternionMultiply(both, pitch, yaw);
  cTV_3DMATRIX m;
  maths->TVMatrixRotationQuaternion(m, both);
  cTV_3DVECTOR v;
  maths->TVVec3TransformNormal(v, MakeVector3(0, 0, 1), m);
  // +z pitched by 90 (left-handed: toward -y), then yawed: -y stays -y.
  ExpectVec(v, 0, -1, 0);
  maths->TVVec3TransformNormal(v, MakeVector3(0, 0, 1), FromGfx(gfx::RotationY(gfx::DegToRad(90))));
  ExpectVec(v, 1, 0, 0);
}

TEST_F(MathsTest, InverseAndDeterminant) {
  // The determinant is 2 * 4 * 8 = 64. The inverse has to undo the translation after the scale, so
  // its last row is (-1/2, -2/4, -3/8) = (-0.5, -0.5, -0.375).
  cTV_3DMATRIX m = MakeMatrix(2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 8, 0, 1, 2, 3, 1), inv, prod;
  float det = 0;
  maths->TVMatrixInverse(inv, det, m);
  EXPECT_NEAR(det, 64, kEps);
  EXPECT_NEAR(inv.m[0][0], 0.5f, kEps);
  EXPECT_NEAR(inv.m[3][0], -0.5f, kEps);
  EXPECT_NEAR(inv.m[3][1], -0.5f, kEps);
  EXPECT_NEAR(inv.m[3][2], -0.375f, kEps);
  maths->TVMatrixMultiply(prod, m, inv);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(prod.m[r][c], r == c ? 1 : 0, kEps);
  // A matrix without an inverse is reported through a determinant of 0. The test leaves open what
  // the output matrix then holds, so callers should look at the determinant first.
  cTV_3DMATRIX singular{}, out;
  maths->TVMatrixInverse(out, det, singular);
  EXPECT_EQ(det, 0);
}

TEST_F(MathsTest, DecomposeGivesBackScaleRotationTranslation) {
  cTV_3DMATRIX s, r, t, sr, m;
  maths->TVMatrixScaling(s, 2, 3, 4);
  maths->TVMatrixRotationYawPitchRoll(r, 30, 20, 10);
  maths->TVMatrixTranslation(t, 5, -6, 7);
  // Scale, then rotation, then translation is the order that decomposing assumes. With the
  // rotation before this uneven scale, the product would be sheared and the three parts could not
  // be recovered.
  maths->TVMatrixMultiply(sr, s, r);
  maths->TVMatrixMultiply(m, sr, t);
  cTV_3DVECTOR scale, translation, euler;
  cTV_3DQUATERNION rotation, expected;
  maths->TVMatrixDecompose(scale, rotation, translation, m);
  ExpectVec(scale, 2, 3, 4);
  ExpectVec(translation, 5, -6, 7);
  maths->TVQuaternionRotationYawPitchRoll(expected, 30, 20, 10);
  EXPECT_NEAR(std::fabs(maths->TVQuaternionDot(rotation, expected)), 1.0f, kEps);
  // The angles come back by axis, x = pitch, y = yaw, z = roll. The 30, 20, 10 passed as yaw,
  // pitch, roll therefore reads 20, 30, 10 here.
  maths->TVEulerAnglesFromMatrix(euler, r);
  ExpectVec(euler, 20, 30, 10, 1e-3f);
}

TEST_F(MathsTest, PlaneLineIntersection) {
  cTV_PLANE ground = cTV_PLANE::create(0, 1, 0, 0), p;
  cTV_3DVECTOR hit = MakeVector3(9, 9, 9);
  // The two points define an endless line, not a segment. From y = 10 down 5 per step it reaches y
  // = 0 at step 2, beyond the second point, where x = 1 + 2 * 2 = 5.
  maths->TVPlaneIntersectLine(hit, ground, MakeVector3(1, 10, 2), MakeVector3(3, 5, 2));
  ExpectVec(hit, 5, 0, 2);
  cTV_3DVECTOR untouched = MakeVector3(9, 9, 9);
  // A line parallel to the plane has no hit, and the output keeps what the caller put in it.
  maths->TVPlaneIntersectLine(untouched, ground, MakeVector3(0, 1, 0), MakeVector3(5, 1, 0));
  ExpectVec(untouched, 9, 9, 9);
  // The plane y = 2 is stored with a distance of -2, so the point at height 5 gives 5 - 2 = 3.
  maths->TVPlaneFromPointNormal(p, MakeVector3(0, 2, 0), MakeVector3(0, 1, 0));
  EXPECT_NEAR(maths->TVPlaneDotCoord(p, MakeVector3(4, 5, 6)), 3.0f, kEps);
  // Height 2 is half way between y = 4 and y = 0, hence x = 1.
  ExpectVec(maths->IntersectionXZPlane(2, MakeVector3(0, 4, 0), MakeVector3(2, 0, 0)), 1, 2, 0);
}

TEST_F(MathsTest, AnglesFollowTheAngleSystem) {
  cTV_3DMATRIX a, b;
  maths->TVMatrixRotationY(a, 90);
  // From here angles are in radians, for arguments and for results such as that of ATan2.
  engine->SetAngleSystem(0);
  maths->TVMatrixRotationY(b, gfx::kPi / 2);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.m[r][c], b.m[r][c], kEps);
  EXPECT_NEAR(maths->ATan2(1, 1), gfx::kPi / 4, kEps);
  engine->SetAngleSystem(1);
  EXPECT_NEAR(maths->ATan2(1, 1), 45, kEps);
  // Directions map to a positive angle, so -x is 270 and not -90.
  EXPECT_NEAR(maths->Direction2Ang(-1, 0), 270, kEps);
  EXPECT_NEAR(maths->Deg2Rad(180), gfx::kPi, kEps);
}

TEST_F(MathsTest, MoveAroundPointSeenByACameraLookingAtTheCentre) {
  cTV_3DVECTOR centre = MakeVector3(10, 0, 10);
  // A negative vertical angle raises the point, and a horizontal angle of 0 puts it on the -z
  // side: y = 20 * sin 60 = 17.32 and z = 10 - 20 * cos 60 = 0.
  cTV_3DVECTOR p = maths->MoveAroundPoint(centre, 20, 0, -60);
  EXPECT_GT(p.y, 0);
  ExpectVec(p, 10, 20 * std::sin(gfx::DegToRad(60)), 10 - 20 * std::cos(gfx::DegToRad(60)));
  auto cam = engine->GetCamera();
  for (float h : {0.0f, 45.0f, 135.0f, 300.0f}) {
    cTV_3DVECTOR q = maths->MoveAroundPoint(centre, 20, h, -45);
    EXPECT_NEAR(maths->TVVec3Distance(q, centre), 20, kEps);
    cam->SetPosition(q.x, q.y, q.z);
    // The camera takes the same horizontal angle but the opposite vertical sign: a point raised
    // with -45 looks back down with a pitch of +45. Twenty units ahead must then be the centre.
    cam->SetRotation(45, h, 0);
    cTV_3DVECTOR ahead = cam->GetFrontPosition(20);
    ExpectVec(ahead, centre.x, centre.y, centre.z, 1e-3f);
  }
}

TEST_F(MathsTest, ProjectionRoundTripThroughTheCurrentCamera) {
  engine->GetViewport()->SetTargetArea(0, 0, 800, 600);
  auto cam = engine->GetCamera();
  cam->SetViewFrustum(60, 1000, 1);
  cam->SetCamera(0, 50, -100, 0, 0, 0);
  cTV_3DVECTOR world = MakeVector3(12, 3, 20);
  float sx = 0, sy = 0;
  EXPECT_EQ(maths->Project3DPointTo2D(world, sx, sy), 1);
  // The look-at point lands in the middle of the viewport.
  float cx = 0, cy = 0;
  maths->Project3DPointTo2D(MakeVector3(0, 0, 0), cx, cy);
  EXPECT_NEAR(cx, 400, 1e-2f);
  EXPECT_NEAR(cy, 300, 1e-2f);
  // Back: the pick ray through the screen point passes through the world point.
  cTV_3DVECTOR nearP, farP;
  maths->GetMousePickVectors(sx, sy, nearP, farP);
  cTV_3DVECTOR dir = farP.Minus(nearP), toPoint = world.Minus(nearP);
  // This t marks the point of the ray nearest to the world point. The two coincide only if the ray
  // really passes through it.
  float t = dir.Dot(toPoint) / dir.Dot(dir);
  ExpectVec(nearP.Plus(dir.Multiply(t)), world.x, world.y, world.z, 1e-2f);
  // And with the depth of the point, Project2DPointTo3D gives it back.
  gfx::Vec3 screen;
  // A screen position alone fixes only a ray. The depth from this projection picks the one point
  // on it.
  ASSERT_TRUE(gfx::ProjectToScreen(ToGfx(world), screen));
  cTV_3DVECTOR back;
  maths->Project2DPointTo3D(screen.x, screen.y, screen.z, back);
  ExpectVec(back, world.x, world.y, world.z, 2e-2f);
  // Behind the camera.
  EXPECT_EQ(maths->Project3DPointTo2D(MakeVector3(0, 60, -200), sx, sy), 0);
}

TEST_F(MathsTest, FrustumPointsAndBoxVisibility) {
  engine->GetViewport()->SetTargetArea(0, 0, 400, 200);
  auto cam = CTVCameraFactory::create()->CreateCamera("f");
  engine->SetCamera(cam);
  // The arguments are the field of view, then the far distance, then the near one.
  cam->SetViewFrustum(90, 100, 1);
  cam->SetPosition(0, 0, 0);
  cam->SetRotation(0, 0, 0);
  std::vector<cTV_3DVECTOR> pts(8);
  cam->GetFrustumPoints(pts);
  // Vertical half-angle 45: at distance d the face is d high each way and 2d wide (aspect 2).
  float expect[8][3] = {{-2, -1, 1},       {2, -1, 1},       {2, 1, 1},       {-2, 1, 1},
                        {-200, -100, 100}, {200, -100, 100}, {200, 100, 100}, {-200, 100, 100}};
  // The near face comes first, then the far face, each in the order bottom left, bottom right, top
  // right, top left.
  for (int i = 0; i < 8; ++i) ExpectVec(pts[i], expect[i][0], expect[i][1], expect[i][2], 1e-2f);

  // The right plane lies at x = 2z, so at depths 10 to 12 the view ends at x = 20 to 24. A box
  // starting at x = 50 is outside, while one from 15 to 60 crosses the plane and counts as
  // visible. The top plane is y = z, so at depths 20 to 22 a box from y = 30 is out.
  struct Case {
    cTV_3DVECTOR lo, hi;
    int visible;
  } cases[] = {
      {{-1, -1, 10}, {1, 1, 12}, 1},    // in front
      {{-1, -1, -12}, {1, 1, -10}, 0},  // behind
      {{-1, -1, 150}, {1, 1, 160}, 0},  // beyond the far plane
      {{50, -1, 10}, {60, 1, 12}, 0},   // off to the right
      {{15, -1, 10}, {60, 1, 12}, 1},   // straddling the right plane
      {{-5, -5, -5}, {5, 5, 5}, 1},     // around the camera
      {{-1, 30, 20}, {1, 40, 22}, 0},   // above
  };
  for (const Case& c : cases)
    EXPECT_EQ(cam->IsBoxVisible(c.lo, c.hi), c.visible) << c.lo.x << "," << c.lo.y << "," << c.lo.z;
  EXPECT_EQ(cam->IsPointVisible(MakeVector3(0, 0, 50)), 1);
  // The sphere's front is at z = -3 + 4.5 = 1.5, past the near plane at 1. The next one ends at -5
  // + 2.5 = -2.5, still behind the camera.
  EXPECT_EQ(cam->IsSphereVisible(MakeVector3(0, 0, -3), 4.5f), 1);  // reaches past the near plane
  EXPECT_EQ(cam->IsSphereVisible(MakeVector3(0, 0, -5), 2.5f), 0);
}

TEST_F(MathsTest, IsometricViewIsOrthographic) {
  engine->GetViewport()->SetTargetArea(0, 0, 200, 100);
  auto cam = engine->GetCamera();
  cam->SetPosition(0, 0, 0);
  cam->SetRotation(0, 0, 0);
  // The 40 is the width of the view in world units. The 200 by 100 viewport makes the height 20,
  // so the corners lie at x = -20 and 20 and at y = -10 and 10 at every depth.
  cam->SetViewIsometric(40, 100, 1);
  std::vector<cTV_3DVECTOR> pts(8);
  cam->GetFrustumPoints(pts);
  ExpectVec(pts[0], -20, -10, 1, 1e-3f);
  ExpectVec(pts[6], 20, 10, 100, 1e-3f);
  float x1, y1, x2, y2;
  maths->Project3DPointTo2D(MakeVector3(5, 5, 10), x1, y1);
  maths->Project3DPointTo2D(MakeVector3(5, 5, 90), x2, y2);
  EXPECT_NEAR(x1, x2, 1e-3f);  // no perspective
  // The 200 pixels cover 40 units, 5 pixels each, so x = 5 lands at 100 + 5 * 5 = 125.
  EXPECT_NEAR(x1, 125, 1e-3f);
}

TEST_F(MathsTest, CameraMatrixIsTheViewMatrix) {
  auto factory = CTVCameraFactory::create();
  auto a = factory->CreateCamera("a"), b = factory->CreateCamera("b");
  a->SetPosition(3, 4, 5);
  a->SetRotation(10, 20, 0);
  cTV_3DMATRIX view = a->GetMatrix(), world;
  float det = 0;
  // The view matrix takes world to camera space, so its inverse places the camera in the world,
  // with the position in the fourth row.
  maths->TVMatrixInverse(world, det, view);
  ExpectVec({world.m[3][0], world.m[3][1], world.m[3][2]}, 3, 4, 5);
  cTV_3DVECTOR p;
  maths->TVVec3TransformCoord(p, MakeVector3(3, 4, 5), view);
  ExpectVec(p, 0, 0, 0);
  // A duplicate placed by the matrix sees the same.
  b->SetMatrix(view);
  ExpectVec(b->GetPosition(), 3, 4, 5);
  ExpectVec(b->GetRotation(), 10, 20, 0, 1e-3f);
}

TEST_F(MathsTest, CameraParentingFollowsTheParent) {
  auto factory = CTVCameraFactory::create();
  auto parent = factory->CreateCamera("p"), child = factory->CreateCamera("c");
  parent->SetPosition(10, 0, 0);
  parent->SetRotation(0, 90, 0);
  child->SetPosition(0, 0, 5);
  child->SetParent(3, parent->WrapperHandle, -1);
  // The parent's quarter turn carries the child's local +z to world +x, giving 10 + 5 = 15.
  ExpectVec(child->GetWorldPosition(MakeVector3(0, 0, 0)), 15, 0, 0);
  // Attaching while keeping the world placement.
  child->AttachTo(0, 0, -1, 1);
  // The local position was (0, 0, 5) under the parent. It has been rewritten to the old world
  // position, so the camera stays where it was.
  ExpectVec(child->GetPosition(), 15, 0, 0);
  // A cycle does not hang.
  child->SetParent(3, parent->WrapperHandle, -1);
  // This closes the loop, each camera being the other's parent. The walk up the parents in the
  // next call has to end by itself, and the test passes simply by getting there.
  parent->SetParent(3, child->WrapperHandle, -1);
  (void)child->GetWorldPosition(MakeVector3(0, 0, 0));
}

TEST_F(MathsTest, SortVectorListByDistance) {
  std::vector<cTV_3DVECTOR> v = {{5, 0, 0}, {1, 0, 0}, {3, 0, 0}, {1, 0, 0}};
  std::vector<int> order(4, -1);
  // The vectors stay in place and only their indices are ordered. The two at distance 1 keep their
  // input order, 1 before 3, in both directions, so the descending result is not just the
  // ascending one reversed.
  maths->SortVectorList(MakeVector3(0, 0, 0), 4, v, order, 0);
  EXPECT_EQ(order, (std::vector<int>{1, 3, 2, 0}));
  maths->SortVectorList(MakeVector3(0, 0, 0), 4, v, order, 1);
  EXPECT_EQ(order, (std::vector<int>{0, 2, 1, 3}));
  std::vector<int> none;
  EXPECT_EQ(maths->SortVectorList(MakeVector3(0, 0, 0), 0, {}, none, 0), 0);
}

TEST_F(MathsTest, ClipPlaneProjectionMovesTheNearPlane) {
  cTV_3DMATRIX view = cTV_3DMATRIX::Identity(), out;
  cTV_3DMATRIX projection = FromGfx(gfx::PerspectiveFovLH(gfx::DegToRad(90), 1, 1, 100));
  // The plane is z = 5, while the projection's own near plane is at z = 1. A point at z = 4 was
  // therefore visible before and must now fall below depth 0.
  maths->TVMatrixClipPlaneProjection(out, view, projection, cTV_PLANE::create(0, 0, 1, -5));
  for (float x : {-2.0f, 0.0f, 3.0f}) {
    cTV_4DVECTOR clip;
    maths->TVVec3Transform(clip, MakeVector3(x, 1, 5), out);
    EXPECT_NEAR(clip.z / clip.w, 0, 1e-4f);  // on the new near plane
    maths->TVVec3Transform(clip, MakeVector3(x, 1, 4), out);
    EXPECT_LT(clip.z / clip.w, 0);  // in front of it: clipped
  }
}

TEST_F(MathsTest, ReflectAndShadowMatrices) {
  cTV_3DMATRIX m;
  maths->TVMatrixReflect(m, cTV_PLANE::create(0, 1, 0, -2));  // the plane y = 2
  cTV_3DVECTOR v;
  maths->TVVec3TransformCoord(v, MakeVector3(1, 5, 1), m);
  // Mirrored in y = 2, height 5 becomes 2 * 2 - 5 = -1.
  ExpectVec(v, 1, -1, 1);
  // A light with w = 0 is a direction and not a position, so the point drops straight along y onto
  // the ground.
  maths->TVMatrixShadow(m, MakeVector4(0, 1, 0, 0), cTV_PLANE::create(0, 1, 0, 0));
  maths->TVVec3TransformCoord(v, MakeVector3(3, 7, -2), m);
  ExpectVec(v, 3, 0, -2);
}

}  // namespace
