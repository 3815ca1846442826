/*
 * Drives rigid and static bodies through the engine's wrappers and checks the result in the
 * physics world behind them. The fixture starts an engine before a test runs, and its helpers
 * place a unit cube above the origin, lay a floor with its top at height 0 and cast a ray down the
 * vertical axis. Tests read state back through the wrapper, or ask the world itself by ray, body
 * count or material group. Later cases cover calls on a body that is destroyed or whose world is
 * shut down, and a simulated fall that yields a collision event.
 */
#include <cmath>
#include <string>

#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/physics/VelmorPhysicsCollisionEvent.h"
#include "engine/render/physics/VelmorPhysicsMaterial.h"
#include "engine/render/physics/VelmorRigidBody.h"
#include "engine/render/physics/VelmorStaticBody.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "foundation/tv3d65/geometry/CTVPhysics.h"
#include "tests/support/EngineTestSupport.h"

namespace velmor::test {
namespace {

cTV_3DVECTOR V(float x, float y, float z) {
  return cTV_3DVECTOR::create(x, y, z);
}

class PhysicsBodyTest : public EngineGraphicsTest {
 protected:
  void SetUp() override {
    EngineGraphicsTest::SetUp();
    Start(800, 600, 1);
  }

  // y is the height of the cube's centre, so Cube(2) has its lower face at 1.5. The corners at
  // -0.5 and 0.5 give a volume of 1.
  std::shared_ptr<VelmorRigidBody> Cube(float y) {
    auto body = engine_->CreateRigidBody(1.0f);
    body->AddBox(V(-0.5f, -0.5f, -0.5f), V(0.5f, 0.5f, 0.5f));
    body->SetPosition(0, y, 0);
    return body;
  }

  // The box is 1 thick, so lowering its centre to -0.5 puts the top face at 0. The mesh is moved
  // before the body is made from it.
  std::shared_ptr<VelmorStaticBody> Floor() {
    auto mesh = engine_->CreateBox(10, 1, 10, 0);
    mesh->TVMeshHandle->SetPosition(0, -0.5f, 0);
    return engine_->CreateStaticBodyFromMesh(*mesh, 0, 0);
  }

  // The ray runs along x = z = 0 from height 50 to -50, so a body moved off that axis is missed.
  // Another body reported as the hit also gives false.
  bool RayHits(int body) {
    cTV_COLLISIONRESULT hit;
    engine_->TVPhysics->AdvancedCollision(V(0, 50, 0), V(0, -50, 0), hit);
    return hit.bHasCollided && hit.iEntityID == body;
  }

  void Simulate(int steps) {
    for (int i = 0; i < steps; ++i) engine_->UpdatePhysics(1.0f / 60.0f);
  }
};

TEST_F(PhysicsBodyTest, ForwardingMembersReachTheBody) {
  auto body = Cube(5);
  body->SetMass(2.5f);
  EXPECT_FLOAT_EQ(body->GetMass(), 2.5f);
  EXPECT_NEAR(body->GetTotalVolume(), 1.0f, 1e-3f);
  body->SetTag("crate");
  EXPECT_EQ(body->GetTag(), "crate");
  body->SetPosition(1, 2, 3);
  EXPECT_NEAR(body->GetPosition().x, 1.0f, 1e-5f);
  // The translation sits in the matrix's fourth row, so m[3][1] is the y of 2 set above.
  EXPECT_NEAR(body->GetMatrix().m[3][1], 2.0f, 1e-5f);
  body->SetInertia(1, 2, 3);
  EXPECT_NEAR(body->GetInertia().z, 3.0f, 1e-4f);
  body->SetLinearVelocity(V(0, 0, 4), 1);
  EXPECT_NEAR(body->GetLinearVelocity(1).z, 4.0f, 1e-4f);
  body->SetForce(V(1, 0, 0), 1);
  EXPECT_NEAR(body->GetForce(1).x, 1.0f, 1e-5f);
  body->Freeze();
  EXPECT_EQ(body->IsBodyFrozen(), 1);
  body->Unfreeze();
  EXPECT_EQ(body->IsBodyFrozen(), 0);
  // A quarter turn about y: both non-zero parts are the sine and cosine of 45 degrees.
  body->SetQuaternion(cTV_3DQUATERNION{0, 0.7071068f, 0, 0.7071068f});
  EXPECT_NEAR(body->GetQuaternion().y, 0.7071068f, 1e-4f);

  // Disable makes the body one nothing collides with.
  body->SetPosition(0, 5, 0);
  body->SetLinearVelocity(V(0, 0, 0), 1);
  EXPECT_TRUE(RayHits(body->TVPhysicsHandle));
  body->Disable();
  EXPECT_FALSE(RayHits(body->TVPhysicsHandle));
  body->Enable();
  EXPECT_TRUE(RayHits(body->TVPhysicsHandle));
}

TEST_F(PhysicsBodyTest, ShapesAddToTheBody) {
  auto body = engine_->CreateRigidBody(1.0f);
  body->AddSphere(V(0, 0, 0), 1.0f);
  const float sphere = body->GetTotalVolume();
  // A sphere of radius 1 holds 4/3 pi, about 4.18879.
  EXPECT_NEAR(sphere, 4.18879f, 0.05f);
  body->AddBoxEx(V(1, 1, 1), 3, 0, 0, 0, 0, 0);
  // The shapes stand 3 apart along x so that none overlap and their volumes simply add.
  EXPECT_NEAR(body->GetTotalVolume(), sphere + 1.0f, 0.05f);
  auto mesh = engine_->CreateBox(2, 2, 2, 0);
  body->AddConvexHullEx(*mesh, -3, 0, 0, 0, 0, 0);
  // The unit box adds 1 and the 2 x 2 x 2 hull adds 8, hence 9 over the sphere alone.
  EXPECT_NEAR(body->GetTotalVolume(), sphere + 9.0f, 0.1f);
}

TEST_F(PhysicsBodyTest, AutoFreezeKeepsTheThresholds) {
  auto body = Cube(0.5f);
  body->SetAutoFreeze(1, 0.1f, 0.2f, 10);
  EXPECT_FLOAT_EQ(body->LinearThreshold, 0.1f);
  EXPECT_FLOAT_EQ(body->AngularThreshold, 0.2f);
}

TEST_F(PhysicsBodyTest, MaterialOfRigidAndStaticBodies) {
  auto metal = engine_->CreatePhysicsMaterial("Metal");
  auto wood = engine_->CreatePhysicsMaterial("Wood");
  auto body = Cube(2);
  EXPECT_EQ(body->GetMaterial(), nullptr);
  body->SetMaterial(metal);
  EXPECT_EQ(body->GetMaterial(), metal);
  body->SetMaterial(nullptr);
  EXPECT_EQ(body->GetMaterial(), nullptr);
  // For a rigid body, clearing the material also returns it to group 0.
  EXPECT_EQ(engine_->TVPhysics->GetBodyMaterialGroup(body->TVPhysicsHandle), 0);

  auto floor = Floor();
  floor->SetMaterial(wood);
  EXPECT_EQ(floor->GetMaterial(), wood);
  // No material leaves a static body's group as it was.
  floor->SetMaterial(nullptr);
  EXPECT_EQ(floor->GetMaterial(), wood);
}

TEST_F(PhysicsBodyTest, DestroyedBodyLeavesTheWorldAndAnswersZero) {
  auto body = Cube(5);
  // Kept aside because destroying the body sets its own handle to 0, and the checks below need the
  // old number.
  const int handle = body->TVPhysicsHandle;
  body->SetTag("gone");
  const int before = engine_->GetPhysicsBodyCount();
  EXPECT_TRUE(RayHits(handle));
  body->DestroyBody(0);  // a rigid body always destroys with flag 1
  EXPECT_EQ(engine_->GetPhysicsBodyCount(), before - 1);
  EXPECT_EQ(body->TVPhysicsHandle, 0);
  EXPECT_FALSE(RayHits(handle));

  // Calls on a destroyed body return 0, an empty string or null.
  EXPECT_EQ(body->SetMass(3.0f), 0);
  EXPECT_EQ(body->GetMass(), 0.0f);
  EXPECT_EQ(body->GetTag(), "");
  EXPECT_EQ(body->GetPosition().y, 0.0f);
  EXPECT_EQ(body->IsBodyFrozen(), 0);
  EXPECT_EQ(body->GetMaterial(), nullptr);
  EXPECT_EQ(body->AddForce(V(0, 1, 0), 1), 0);
  // A second destroy is harmless, and a later body never takes the old number.
  EXPECT_EQ(body->DestroyBody(1), 0);
  auto next = Cube(5);
  EXPECT_NE(next->TVPhysicsHandle, handle);

  auto floor = Floor();
  floor->DestroyBody(1);
  EXPECT_EQ(floor->TVPhysicsHandle, 0);
  // The first cube is gone and its successor lives, while the floor came and went, so the count is
  // back where it started.
  EXPECT_EQ(engine_->GetPhysicsBodyCount(), before);
}

TEST_F(PhysicsBodyTest, BodiesWithoutAPhysicsWorldDoNothing) {
  auto body = Cube(5);
  // The wrapper outlives the world it was made in, and its calls must then answer as they do for a
  // destroyed body.
  engine_->ShutdownPhysics();
  EXPECT_EQ(body->SetMass(2.0f), 0);
  EXPECT_EQ(body->GetMass(), 0.0f);
  EXPECT_EQ(body->GetTag(), "");
  EXPECT_EQ(body->DestroyBody(1), 0);
}

TEST_F(PhysicsBodyTest, CollisionEventNamesItsBodiesAndMaterials) {
  auto ground = engine_->CreatePhysicsMaterial("Ground");
  auto metal = engine_->CreatePhysicsMaterial("Metal");
  ground->SetMaterialInteractionEvents(*metal, 1, 0, 0);
  auto floor = Floor();
  floor->SetMaterial(ground);
  auto cube = Cube(2);
  cube->SetMaterial(metal);

  std::shared_ptr<VelmorPhysicsCollisionEvent> event;
  // Allows 120 steps of 1/60, two seconds, for the cube to fall 1.5 onto the floor, and stops at
  // the first event.
  for (int step = 0; step < 120 && !event; ++step) {
    engine_->UpdatePhysics(1.0f / 60.0f);
    if (engine_->CountPhysicsEvents() > 0) event = engine_->GetPhysicsCollisionEvent(0);
  }
  ASSERT_NE(event, nullptr);
  // The event may name the two bodies in either order, so the checks below follow whichever place
  // the cube took.
  const bool cubeFirst = event->Body1IsBody(*cube) == 1;
  EXPECT_EQ(event->Body2IsBody(*cube), cubeFirst ? 0 : 1);
  EXPECT_EQ(cubeFirst ? event->Body2IsBody(*floor) : event->Body1IsBody(*floor), 1);
  EXPECT_EQ(cubeFirst ? event->Material1IsMaterial(*metal) : event->Material2IsMaterial(*metal), 1);
  EXPECT_EQ(cubeFirst ? event->Material2IsMaterial(*ground) : event->Material1IsMaterial(*ground),
            1);
  // 9 lies outside the ranges expected below, so a position left unwritten would fail.
  float x = 9, y = 9, z = 9;
  event->GetPosition(x, y, z);
  EXPECT_NEAR(y, 0.0f, 0.1f);
  event->GetNormal(x, y, z);
  // Only the size is checked, as the normal may point up or down.
  EXPECT_NEAR(std::abs(y), 1.0f, 0.1f);
  EXPECT_GE(event->GetNormalSpeed(), 0.0f);
  EXPECT_EQ(event->GetForce(), event->TVPhysicsHandle.fForce);
  EXPECT_EQ(event->GetTangentSpeed(), event->TVPhysicsHandle.fTangentSpeed);
}

}  // namespace
}  // namespace velmor::test
