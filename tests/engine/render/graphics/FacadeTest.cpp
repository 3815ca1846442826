/*
 * Exercises the engine's helper calls: line and mouse picking, plane intersection, quaternion
 * maths, key state and the physics world. Picking tests place a box and a camera at round
 * coordinates so that the expected hits can be worked out by hand. Several calls leave their
 * working points in the static ScratchVector array, which the tests read to see the ray's end or
 * the plane hit. Key tests write straight into the host's key arrays, and the physics test follows
 * one body from creation to shutdown.
 */
#include <cmath>

#include "foundation/tv3d65/core/CTVCollisionResult.h"
#include "foundation/tv3d65/core/CTVScene.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "foundation/tv3d65/geometry/CTVPhysics.h"
#include "tests/support/EngineTestSupport.h"

namespace velmor::test {
namespace {

class FacadeTest : public EngineGraphicsTest {
 protected:
  // A 2 x 2 x 2 box centred at (0, 0, 5), the camera at the origin looking down +z.
  void SetUpScene() {
    Start(1024, 768, 1);
    box_ = engine_->TVScene->CreateMeshBuilder("Box");
    box_->CreateBox(2, 2, 2);
    box_->SetPosition(0, 0, 5);
    engine_->TVScene->SetCamera(0, 0, 0, 0, 0, 5);
  }
  // Filled by SetUpScene only; it stays null in tests that need no mesh.
  std::shared_ptr<CTVMesh> box_;
};

TEST_F(FacadeTest, LinePicksHitTheMeshAndReportTheNearestImpact) {
  SetUpScene();
  // The box spans -1 to 1 in x and y, so a ray along the z axis hits it and a parallel one at x =
  // 5 misses.
  EXPECT_EQ(engine_->SimpleLinePick(0, 0, 0, 0, 0, 10, 0, 0), 1);
  EXPECT_EQ(engine_->SimpleLinePick(5, 0, 0, 5, 0, 10, 0, 0), 0);
  // The ray's ends are left in the scratch vectors.
  EXPECT_FLOAT_EQ(VelmorGraphicsEngine::ScratchVector[1].z, 10.0f);

  // The box is centred at z = 5 and is 2 deep, so its near face lies at 5 - 1 = 4, which is also
  // the distance from the origin.
  auto hit = engine_->ComplexLinePick(0, 0, 0, 0, 0, 10, 0, 0);
  ASSERT_NE(hit, nullptr);
  EXPECT_NEAR(hit->vCollisionImpact.z, 4.0f, 1e-4f);
  EXPECT_NEAR(hit->fDistance, 4.0f, 1e-4f);
  EXPECT_EQ(engine_->ComplexLinePick(5, 0, 0, 5, 0, 10, 0, 0), nullptr);
}

TEST_F(FacadeTest, MousePicksOnlyInsideTheScreenWithInclusiveBounds) {
  SetUpScene();
  engine_->InitGUI();
  auto result = CTVCollisionResult::create();
  // The off-screen pick goes first, while the result is still fresh, because such a pick leaves an
  // earlier hit in place.
  host_.MouseX = -1;
  host_.MouseY = 384;
  engine_->MousePickTo(result, 0, 0);
  EXPECT_EQ(result->IsCollision(), 0);
  // (512, 384) is the middle of a 1024 x 768 screen, so the ray runs straight down +z into the
  // box.
  host_.MouseX = 512;
  engine_->MousePickTo(result, 0, 0);
  EXPECT_EQ(result->IsCollision(), 1);
  EXPECT_NEAR(result->GetCollisionImpact().z, 4.0f, 1e-3f);
  // Past the right edge the earlier result stays.
  host_.MouseX = 1025;
  // The collision seen here is the one from x = 512, so a set result does not prove that the
  // latest pick hit something.
  engine_->MousePickTo(result, 0, 0);
  EXPECT_EQ(result->IsCollision(), 1);
}

TEST_F(FacadeTest, MousePickMeetsHorizontalPlanes) {
  Start(1024, 768, 1);
  engine_->TVScene->SetCamera(0, 10, -10, 0, 0, 0);
  // Starting at -1 shows that the zeros below were written by the call.
  float x = -1, z = -1;
  engine_->GetMousePickGroundPlaneIntersection(512, 384, x, z);
  EXPECT_NEAR(x, 0.0f, 1e-3f);
  EXPECT_NEAR(z, 0.0f, 1e-2f);
  EXPECT_NEAR(VelmorGraphicsEngine::ScratchVector[2].y, 0.0f, 1e-4f);
  // The centre ray drops one unit of y for each unit of z. From y = 10 to 2.5 it drops 7.5, so z
  // goes from -10 to -2.5.
  engine_->GetMousePickYPlaneIntersection(512, 384, 2.5f, x, z);
  EXPECT_NEAR(VelmorGraphicsEngine::ScratchVector[2].y, 2.5f, 1e-4f);
  EXPECT_NEAR(z, -2.5f, 1e-2f);  // on the line from (0, 10, -10) to the origin
}

TEST_F(FacadeTest, QuaternionMathsIsComputedByTheEngine) {
  const cTV_3DVECTOR v = cTV_3DVECTOR::create(1, 0, 0);
  // (0, 0, sin 45, cos 45) is a turn of 90 degrees about z, which carries +x onto +y.
  cTV_3DVECTOR r = VelmorGraphicsEngine::MultiplyVectorByQuat(
      v, cTV_3DQUATERNION::create(0, 0, 0.7071068f, 0.7071068f));
  EXPECT_NEAR(r.x, 0.0f, 1e-6f);
  EXPECT_NEAR(r.y, 1.0f, 1e-6f);
  EXPECT_NEAR(r.z, 0.0f, 1e-6f);
  r = VelmorGraphicsEngine::MultiplyVectorByQuat(v, cTV_3DQUATERNION::create(0, 0, 0, 2));
  EXPECT_FLOAT_EQ(r.x, 4.0f);  // scaled by the squared length, not normalised

  cTV_3DVECTOR e;
  VelmorGraphicsEngine::QuatToEuler(cTV_3DQUATERNION::create(0, 0, 0, 1), e);
  EXPECT_FLOAT_EQ(e.x, 0.0f);
  EXPECT_FLOAT_EQ(e.y, 0.0f);
  EXPECT_FLOAT_EQ(e.z, 0.0f);
  // The tolerance is wide because near 90 degrees a sine barely changes: an error in its seventh
  // digit can shift the angle by hundredths of a degree.
  VelmorGraphicsEngine::QuatToEuler(cTV_3DQUATERNION::create(0, 0.7071068f, 0, 0.7071068f), e);
  EXPECT_NEAR(e.y, 90.0f, 0.05f);

  // The static helpers above work without a started engine; the member calls below are made on a
  // running one. Null frames leave the vector as it was.
  Start(800, 600, 1);
  const cTV_3DVECTOR same = engine_->TFormVector(cTV_3DVECTOR::create(1, 2, 3), nullptr, nullptr);
  EXPECT_EQ(same.IsEqual(cTV_3DVECTOR::create(1, 2, 3)), 1);
  // Into a frame turned 90 degrees about z, world +y is local +x.
  const cTV_3DQUATERNION turn = cTV_3DQUATERNION::create(0, 0, 0.7071068f, 0.7071068f);
  const cTV_3DVECTOR local = engine_->TFormVectorcTV(cTV_3DVECTOR::create(0, 1, 0), nullptr, &turn);
  EXPECT_NEAR(local.x, 1.0f, 1e-5f);
  EXPECT_NEAR(local.y, 0.0f, 1e-5f);
}

TEST_F(FacadeTest, KeyJustPressedHoldsForOneStepOnly) {
  Start(800, 600, 1);
  // A key counts as just pressed when it is down now and was up in the previous step, so the test
  // sets both arrays.
  host_.Keys[30] = 1;
  host_.PreviousKeys[30] = 0;
  EXPECT_EQ(engine_->KeyDown(30), 1);
  EXPECT_EQ(engine_->KeyJustPressed(30), 1);
  host_.PreviousKeys[30] = 1;
  EXPECT_EQ(engine_->KeyDown(30), 1);
  EXPECT_EQ(engine_->KeyJustPressed(30), 0);
  // Indices outside 0 to 255 answer "not down" instead of reading past the key array.
  EXPECT_EQ(engine_->KeyDown(256), 0);
  EXPECT_EQ(engine_->KeyDown(-1), 0);
}

TEST_F(FacadeTest, PhysicsWorldIsSetUpAndTornDownByTheEngine) {
  Start(800, 600, 1);
  ASSERT_NE(engine_->TVPhysics, nullptr);
  const int body = engine_->TVPhysics->CreateBody(1.0f);
  engine_->TVPhysics->AddSphere(body, cTV_3DVECTOR::create(0, 0, 0), 0.5f);
  EXPECT_EQ(engine_->GetPhysicsBodyCount(), 1);
  engine_->TVPhysics->SetBodyPosition(body, 0, 0, 0);
  // One second at -10 would give a speed near -10; the looser limit of -5 does not depend on how
  // the step is divided or damped.
  engine_->UpdatePhysics(1.0f);
  EXPECT_LT(engine_->TVPhysics->GetBodyLinearVelocity(body).y, -5.0f);  // gravity -10
  engine_->ShutdownPhysics();
  EXPECT_EQ(engine_->TVPhysics, nullptr);
  // With the physics object gone the count must answer 0 without touching it.
  EXPECT_EQ(engine_->GetPhysicsBodyCount(), 0);
}

}  // namespace
}  // namespace velmor::test
