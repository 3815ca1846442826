// The physics class of the binding: bodies, freezing, rays, materials, events.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/tv3d65/core/CTVScene.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "foundation/tv3d65/geometry/CTVPhysics.h"
#include "platform/gfx/surfaces/Draw2D.h"

namespace {

// Gives each test a new scene and physics object with one static floor already in it. The floor is
// created first, so bodies a test adds get later numbers, and any count of bodies has to include
// it.
class PhysicsBinding : public ::testing::Test {
 protected:
  // Initialize comes before gravity and bodies are set up. Gravity is 10 rather than 9.81, which
  // keeps expected speeds easy to work out: one tenth of a second changes a speed by 1.
  void SetUp() override {
    scene_ = CTVScene::create();
    physics_ = CTVPhysics::Create();
    physics_->Initialize();
    physics_->SetGlobalGravity(MakeVector3(0, -10, 0));
    // A 40 x 40 floor at y = 0, turned into an immovable body where it stands.
    floorMesh_ = scene_->CreateMeshBuilder("Floor");
    floorMesh_->AddFloor(0, -20, -20, 20, 20, 0);
    floor_ = physics_->CreateStaticMeshBody(floorMesh_);
  }
  void TearDown() override { scene_->DestroyAllMeshes(); }

  // Builds a unit cube of mass 10 around its own origin and returns its body number. The position
  // is therefore the cube's centre: at y = 0.5 it stands exactly on the floor, at y = 4 its
  // underside is 3.5 above it.
  int Crate(float x, float y, float z) {
    int b = physics_->CreateBody(10);
    physics_->AddBox(b, MakeVector3(-0.5f, -0.5f, -0.5f), MakeVector3(0.5f, 0.5f, 0.5f));
    physics_->SetBodyPosition(b, x, y, z);
    return b;
  }

  std::shared_ptr<CTVScene> scene_;
  std::shared_ptr<CTVPhysics> physics_;
  std::shared_ptr<CTVMesh> floorMesh_;
  int floor_ = 0;
};

}  // namespace

// Follows one crate through falling, freezing and waking. The exact numbers 1 and 2 hold because
// the fixture makes the floor before the crate.
TEST_F(PhysicsBinding, BodyFallsOntoStaticFloorAndFreezes) {
  EXPECT_EQ(floor_, 1);
  int crate = Crate(0, 4, 0);
  EXPECT_EQ(crate, 2);
  physics_->SetAutoFreeze(crate, 1, 0.05f, 0.05f, 10);
  EXPECT_EQ(physics_->IsBodyFrozen(crate), 0);
  EXPECT_EQ(physics_->GetBodyCount(), 2);
  // The floor is in the body count but not in the active count, so the crate alone makes up the 1
  // here and the 0 after it freezes.
  EXPECT_EQ(physics_->GetActiveBodyCount(), 1);
  // Steps until the crate freezes, with a cap of 300 steps of 1/30 s, or 10 simulated seconds, so
  // a crate that never settles fails the next check instead of hanging the test.
  for (int i = 0; i < 300 && !physics_->IsBodyFrozen(crate); ++i) physics_->Simulate(1.0f / 30);
  EXPECT_EQ(physics_->IsBodyFrozen(crate), 1);
  EXPECT_NEAR(physics_->GetBodyPosition(crate).y, 0.5f, 0.05f);
  EXPECT_EQ(physics_->GetActiveBodyCount(), 0);
  // The floor never moves and counts as at rest.
  EXPECT_EQ(physics_->IsBodyFrozen(floor_), 1);
  // An impulse wakes the crate up.
  physics_->AddImpulse(crate, MakeVector3(0, 80, 0), 1);
  EXPECT_EQ(physics_->IsBodyFrozen(crate), 0);
  physics_->Simulate(0.1f);
  // An impulse of 80 on mass 10 gives 8 upwards, and 0.1 s of gravity takes off 1, leaving about
  // 7. The bound of 1 leaves room for damping and step size.
  EXPECT_GT(physics_->GetBodyLinearVelocity(crate, 1).y, 1.0f);
}

// Casts several rays through the same result record, so each call must overwrite what the previous
// one left there.
TEST_F(PhysicsBinding, RayReportsBodyNumberTagImpactAndNormal) {
  int crate = Crate(0, 0.5f, 6);
  physics_->SetBodyTag(crate, "Crate01");
  physics_->SetBodyTag(floor_, "Level");
  cTV_COLLISIONRESULT r =
      cTV_COLLISIONRESULT::Create(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  // The call returns 0 even though the ray hits; the hit is told by bHasCollided in the record.
  // The crate's centre is at z = 6 and its half size is 0.5, so the near face is met at 5.5, with
  // a normal pointing back at the start of the ray.
  EXPECT_EQ(physics_->AdvancedCollision(MakeVector3(0, 0.5f, 0), MakeVector3(0, 0.5f, 20), r), 0);
  ASSERT_EQ(r.bHasCollided, 1);
  EXPECT_EQ(r.iEntityID, crate);
  EXPECT_EQ(physics_->GetBodyTag(r.iEntityID), "Crate01");
  EXPECT_NEAR(r.fDistance, 5.5f, 1e-3f);
  EXPECT_NEAR(r.vCollisionImpact.z, 5.5f, 1e-3f);
  EXPECT_NEAR(r.vCollisionNormal.z, -1, 1e-3f);

  // Straight down onto the floor.
  physics_->AdvancedCollision(MakeVector3(3, 5, 3), MakeVector3(3, -5, 3), r);
  ASSERT_EQ(r.bHasCollided, 1);
  EXPECT_EQ(physics_->GetBodyTag(r.iEntityID), "Level");
  EXPECT_NEAR(r.vCollisionNormal.y, 1, 1e-3f);
  // A clear line leaves the record at "no hit".
  physics_->AdvancedCollision(MakeVector3(3, 5, 3), MakeVector3(3, 1, 3), r);
  // The ray ends at y = 1, above the floor, and passes beside the crate. The record still held the
  // floor hit, so a 0 here proves that a miss resets it.
  EXPECT_EQ(r.bHasCollided, 0);
  // A body out of collisions is not seen; a destroyed one neither.
  physics_->SetBodyCollidable(crate, 0);
  physics_->AdvancedCollision(MakeVector3(0, 0.5f, 0), MakeVector3(0, 0.5f, 20), r);
  EXPECT_EQ(r.bHasCollided, 0);
  // Collisions are switched on again before the body is destroyed, so the next miss can come from
  // the destruction alone.
  physics_->SetBodyCollidable(crate, 1);
  physics_->DestroyBody(crate, 1);
  physics_->AdvancedCollision(MakeVector3(0, 0.5f, 0), MakeVector3(0, 0.5f, 20), r);
  EXPECT_EQ(r.bHasCollided, 0);
  EXPECT_EQ(physics_->GetBodyTag(crate), "");
  EXPECT_EQ(physics_->CreateBody(1), crate + 1);  // numbers are not reused
}

// Covers group numbering and lookup, then collision events between two groups. The floor is never
// given a group and so stays in the default one, 0.
TEST_F(PhysicsBinding, MaterialGroupsCountFromOneInCreationOrder) {
  EXPECT_EQ(physics_->GetDefaultMaterialGroup(), 0);
  EXPECT_EQ(physics_->CreateMaterialGroup("Metal"), 1);
  EXPECT_EQ(physics_->CreateMaterialGroup("Flesh"), 2);
  EXPECT_EQ(physics_->GetMaterialGroupByName("Flesh"), 2);
  EXPECT_EQ(physics_->GetMaterialGroupByName("Glass"), -1);
  int crate = Crate(0, 1, 0);
  physics_->SetBodyMaterialGroup(crate, 2);
  EXPECT_EQ(physics_->GetBodyMaterialGroup(crate), 2);
  // -1, the same value an unknown name yields, puts the body back into default group 0 instead of
  // being stored.
  physics_->SetBodyMaterialGroup(crate, -1);
  EXPECT_EQ(physics_->GetBodyMaterialGroup(crate), 0);

  // Events for the pair that asks for them.
  physics_->SetBodyMaterialGroup(crate, 1);
  // Asks for events between group 0, the floor's, and group 1, the crate's. The crate's underside
  // starts 0.5 above the floor and lands after about 0.32 s, well inside the 1.5 s simulated next.
  physics_->SetMaterialInteractionEvents(0, 1, 1, 1, 0);
  physics_->Simulate(1.5f);
  int n = physics_->PollEvents();
  ASSERT_GE(n, 1);
  EXPECT_EQ(physics_->GetEventType(0), 1);
  cTV_EVENT_PHYSICSCOLLISION e = physics_->GetEventCollisionDesc(0);
  // Which of the two bodies comes first in the event is left open, so both orders are accepted,
  // and the material check below does the same.
  EXPECT_TRUE((e.iBody1 == crate && e.iBody2 == floor_) ||
              (e.iBody1 == floor_ && e.iBody2 == crate));
  EXPECT_TRUE(e.iMaterial1 == 1 || e.iMaterial2 == 1);
  // Events are indexed from 0 to n - 1; asking for index n yields type 0 instead of failing.
  EXPECT_EQ(physics_->GetEventType(n), 0);
}

TEST_F(PhysicsBinding, ShapesVelocitiesAndExplosion) {
  int ball = physics_->CreateBody(2);
  physics_->AddSphereEx(ball, 0.5f, 0, 0, 0, 0, 0, 0);
  physics_->SetBodyPosition(ball, 2, 3, 0);
  // Without gravity, the ball's speed comes solely from the calls below. It is set to zero again
  // before the explosion, whose centre lies 2 units to the ball's left, so the push must show as
  // positive x.
  physics_->SetGlobalGravity(MakeVector3(0, 0, 0));
  physics_->SetBodyLinearVelocity(ball, MakeVector3(1, 0, 0), 1);
  cTV_3DVECTOR v = physics_->GetBodyLinearVelocity(ball, 1);
  EXPECT_FLOAT_EQ(v.x, 1);
  physics_->SetBodyLinearVelocity(ball, MakeVector3(0, 0, 0), 1);
  EXPECT_EQ(physics_->Explosion(MakeVector3(0, 3, 0), 10, 20, 1, -1), 1);
  EXPECT_GT(physics_->GetBodyLinearVelocity(ball, 1).x, 1);
  EXPECT_FLOAT_EQ(physics_->GetBodyMass(ball), 2);

  // A capsule and a cylinder placed with the Ex forms answer rays at their size.
  int post = physics_->CreateBody(0);
  physics_->AddCylinderEx(post, 1, 4, 0, 2, 10, 0, 0, 0);
  cTV_COLLISIONRESULT r;
  physics_->AdvancedCollision(MakeVector3(0, 1, 0), MakeVector3(0, 1, 20), r);
  ASSERT_EQ(r.bHasCollided, 1);
  EXPECT_EQ(r.iEntityID, post);
  // The cylinder has radius 1 and its axis at z = 10, so a ray along z meets it at 10 - 1 = 9. The
  // tolerance allows for a round side that is not met exactly.
  EXPECT_NEAR(r.vCollisionImpact.z, 9, 0.05f);
}

// Position and scale are set on the mesh before the body is made, and the body must pick up both.
// The box is 2 wide and scaled by 2 in x, so it reaches 2 to each side of x = 5 and the ray stops
// at 3; without the scale it would stop at 4.
TEST_F(PhysicsBinding, MeshBodyStandsWhereTheMeshIs) {
  auto box = scene_->CreateMeshBuilder("Box");
  box->CreateBox(2, 2, 2);
  box->SetPosition(5, 1, 5);
  box->SetScale(2, 1, 1);
  int body = physics_->CreateMeshBody(0, box);
  cTV_COLLISIONRESULT r;
  physics_->AdvancedCollision(MakeVector3(0, 1, 5), MakeVector3(20, 1, 5), r);
  ASSERT_EQ(r.bHasCollided, 1);
  EXPECT_EQ(r.iEntityID, body);
  EXPECT_NEAR(r.vCollisionImpact.x, 3, 0.05f);
  cTV_3DVECTOR p = physics_->GetBodyPosition(body);
  EXPECT_NEAR(p.x, 5, 1e-4f);
  EXPECT_NEAR(p.z, 5, 1e-4f);
}

TEST_F(PhysicsBinding, EmptyHullAndUnknownNumbersChangeNothing) {
  int body = physics_->CreateBody(1);
  std::vector<cTV_3DVECTOR> none;
  // An empty list and the valid four-point list below both return 0, so the return value does not
  // tell them apart.
  EXPECT_EQ(physics_->AddConvexHullFromPoints(body, none, 0, 0, 0, 0, 0, 0, 0), 0);
  // A count beyond the array is cut to it.
  std::vector<cTV_3DVECTOR> tri{MakeVector3(0, 0, 0), MakeVector3(1, 0, 0), MakeVector3(0, 1, 0),
                                MakeVector3(0, 0, 1)};
  EXPECT_EQ(physics_->AddConvexHullFromPoints(body, tri, 99, 0, 0, 0, 0, 0, 0), 0);
  // No body has the number 999; queries about it yield neutral values, 0 and an empty tag.
  EXPECT_EQ(physics_->IsBodyFrozen(999), 0);
  EXPECT_EQ(physics_->GetBodyTag(999), "");
  cTV_3DMATRIX m;
  EXPECT_EQ(physics_->GetToBodyMatrix(m, body), 0);
  EXPECT_FLOAT_EQ(m.m[3][3], 1);
}

TEST_F(PhysicsBinding, DebugDrawingPutsEveryLivingBodyIntoTheDrawLog) {
  const int first = Crate(1, 2, 3);
  const int gone = Crate(0, 5, 0);
  const int last = Crate(-4, 1, 0);
  physics_->DestroyBody(gone);
  auto& log = platform::gfx::DrawLog::Instance();
  // The draw log is one shared instance, so entries from earlier drawing have to go before its
  // content can be compared as a whole.
  log.Clear();
  physics_->RenderDebugInfo(0);
  EXPECT_TRUE(log.Calls().empty());
  physics_->RenderDebugInfo(1);
  std::vector<std::string> lines = log.Lines();
  // Lines come in ascending body number, with the destroyed crate skipped and no gap left for it.
  // The static floor is listed too, at its origin.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Physics_DebugBody(" + std::to_string(floor_) + ", 0, 0, 0)",
                       "Physics_DebugBody(" + std::to_string(first) + ", 1, 2, 3)",
                       "Physics_DebugBody(" + std::to_string(last) + ", -4, 1, 0)"}));
}

// A wrapper kept in a class-wide variable made before the engine's physics table outlives the
// table's function-local neighbours: its release at exit must find the table still whole.
TEST(PhysicsBindingExit, WrapperReleasedAtExitAfterStaticTeardown) {
  // The statement runs in a child process, where std::exit runs the destructors of static objects.
  // A crash during that teardown ends the child with something other than code 0 and fails the
  // test.
  EXPECT_EXIT(
      {
        static std::shared_ptr<CTVPhysics> kept;  // constructed before the table is first used
        kept = CTVPhysics::Create();
        kept->Initialize();
        kept->CreateBody(1);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}
