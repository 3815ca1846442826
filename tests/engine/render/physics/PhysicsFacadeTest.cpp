/*
 * Drives rigid bodies, static bodies, physics materials and collision events through the engine's
 * factory methods, and checks them against the physics world in engine_->TVPhysics. The wrapper
 * objects and that world are tied together by TVPhysicsHandle, the number the world's own calls
 * take. Apart from the first test, each one calls Start, builds its bodies and materials, advances
 * time itself in UpdatePhysics steps of 1/60 s, and then reads heights or events.
 */
#include <algorithm>
#include <utility>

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

class PhysicsFacadeTest : public EngineGraphicsTest {
 protected:
  // A unit cube of mass 1 with its centre at (x, y, z).
  std::shared_ptr<VelmorRigidBody> DropCube(float x, float y, float z) {
    auto body = engine_->CreateRigidBody(1.0f);
    EXPECT_NE(body, nullptr);
    // EXPECT_NE records a null body but does not stop the helper, and the ASSERT macros cannot be
    // used in a function that returns a value, so the early return keeps the lines below from
    // dereferencing null.
    if (!body) return nullptr;
    auto& physics = *engine_->TVPhysics;
    // The corners are relative to the body, which puts the body's position at the cube's centre. A
    // cube resting on y = 0 therefore reads a height of 0.5.
    physics.AddBox(body->TVPhysicsHandle, cTV_3DVECTOR::create(-0.5f, -0.5f, -0.5f),
                   cTV_3DVECTOR::create(0.5f, 0.5f, 0.5f));
    physics.SetBodyPosition(body->TVPhysicsHandle, x, y, z);
    return body;
  }

  // A 10 x 1 x 10 floor slab whose top face is at y = 0.
  std::shared_ptr<VelmorStaticBody> Floor() {
    auto mesh = engine_->CreateBox(10, 1, 10, 0);
    // The slab is centred on its origin, so lowering it by half its thickness brings the top face
    // to y = 0. This has to come before the static body is created, because the body is built from
    // the mesh where it stands.
    mesh->TVMeshHandle->SetPosition(0, -0.5f, 0);
    return engine_->CreateStaticBodyFromMesh(*mesh, 0, 0);
  }

  // Steps of 1/60 s until `seconds` have passed; the number of steps.
  int Simulate(float seconds) {
    int steps = 0;
    // The float sum of 1/60 is rounded and may end just below `seconds`, which adds one step.
    // Callers that need exact figures must use the returned count, not seconds * 60.
    for (float t = 0; t < seconds; t += 1.0f / 60.0f, ++steps) engine_->UpdatePhysics(1.0f / 60.0f);
    return steps;
  }

  float Height(int body) { return engine_->TVPhysics->GetBodyPosition(body).y; }
};

// Start is deliberately not called here, so there is no world to create anything in.
TEST_F(PhysicsFacadeTest, WithoutAPhysicsWorldTheFactoriesAnswerNull) {
  EXPECT_EQ(engine_->CreateRigidBody(1.0f), nullptr);
  EXPECT_EQ(engine_->CreatePhysicsMaterial("Steel"), nullptr);
  EXPECT_EQ(engine_->GetPhysicsCollisionEvent(0), nullptr);
  EXPECT_EQ(engine_->CountPhysicsMaterials(), 0);
}

TEST_F(PhysicsFacadeTest, RigidBodyFallsAndIsTheBodyTheRayReports) {
  Start(800, 600, 1);
  // Stands at x = 5, clear of the ray at x = 0, and takes handle 1. The body under test then has
  // handle 2, so a ray result that was merely the first body would be noticed.
  auto first = DropCube(5, 10, 0);
  auto body = DropCube(0, 10, 0);
  ASSERT_TRUE(first && body);
  EXPECT_NE(body->TVPhysicsHandle, first->TVPhysicsHandle);
  EXPECT_EQ(body->TVPhysicsHandle, 2);

  const int steps = Simulate(1.0f);
  // Free fall under -10 from rest, each step taking the speed first and then moving by it: after
  // n steps of h the body has fallen g h^2 n (n + 1) / 2 (about 5 units in the first second).
  const double h = 1.0 / 60.0;
  // With 60 steps this is 10 / 3600 * 60 * 61 / 2, about 5.083, which leaves the cube near y =
  // 4.917.
  const double fallen = 10.0 * h * h * steps * (steps + 1) / 2.0;
  const float y = Height(body->TVPhysicsHandle);
  EXPECT_NEAR(y, 10.0 - fallen, 1e-3);

  cTV_COLLISIONRESULT hit;
  // The ray runs straight down, so it meets the cube's top face first, half a unit above the
  // centre.
  engine_->TVPhysics->AdvancedCollision(cTV_3DVECTOR::create(0, 50, 0),
                                        cTV_3DVECTOR::create(0, -50, 0), hit);
  ASSERT_TRUE(hit.bHasCollided);
  EXPECT_EQ(hit.iEntityID, body->TVPhysicsHandle);
  EXPECT_NEAR(hit.vCollisionImpact.y, y + 0.5f, 0.05f);
}

TEST_F(PhysicsFacadeTest, RigidBodyFromMeshTakesTheMeshPlace) {
  Start(800, 600, 1);
  auto mesh = engine_->CreateBox(1, 1, 1, 0);
  mesh->TVMeshHandle->SetPosition(3, 7, 0);
  auto body = engine_->CreateRigidBodyFromMesh(*mesh, 1.0f, 0, 0);
  ASSERT_NE(body, nullptr);
  ASSERT_GT(body->TVPhysicsHandle, 0);
  EXPECT_NEAR(Height(body->TVPhysicsHandle), 7.0f, 1e-4f);
  Simulate(0.5f);
  // Half a second of fall is about 1.3 units, from 7 to roughly 5.7, so 6.5 leaves a wide margin
  // while still proving that the body moves.
  EXPECT_LT(Height(body->TVPhysicsHandle), 6.5f);
}

TEST_F(PhysicsFacadeTest, StaticBodyFromMeshStopsAFallingBody) {
  Start(800, 600, 1);
  auto floor = Floor();
  ASSERT_NE(floor, nullptr);
  ASSERT_GT(floor->TVPhysicsHandle, 0);
  const float floorY = Height(floor->TVPhysicsHandle);
  // The centre drops 2.5 units to its resting height, which takes about 0.7 s. The rest of the
  // three seconds lets the cube settle.
  auto body = DropCube(0, 3, 0);
  Simulate(3.0f);
  // Resting on the floor: the cube's centre half a unit above the top face.
  EXPECT_NEAR(Height(body->TVPhysicsHandle), 0.5f, 0.1f);
  // The floor itself has not moved.
  EXPECT_FLOAT_EQ(Height(floor->TVPhysicsHandle), floorY);
}

TEST_F(PhysicsFacadeTest, MaterialsAreFoundByNameAndIndexAndCounted) {
  Start(800, 600, 1);
  auto steel = engine_->CreatePhysicsMaterial("Steel");
  // A name already taken is not refused: the newcomer gets a number appended and the first holder
  // keeps its name.
  auto steel1 = engine_->CreatePhysicsMaterial("Steel");
  auto wood = engine_->CreatePhysicsMaterial("Wood");
  ASSERT_TRUE(steel && steel1 && wood);
  EXPECT_EQ(steel1->Name, "Steel1");
  EXPECT_EQ(engine_->CountPhysicsMaterials(), 3);
  EXPECT_EQ(engine_->GetPhysicsMaterialByName("Steel"), steel);
  EXPECT_EQ(engine_->GetPhysicsMaterialByName("Steel1"), steel1);
  EXPECT_EQ(engine_->GetPhysicsMaterialByName("Stone"), nullptr);
  // Groups count from 1 in creation order, matching the table's indexes.
  for (const auto& m : {steel, steel1, wood}) {
    EXPECT_EQ(engine_->GetPhysicsMaterialByIndex(m->GetIndex()), m);
    EXPECT_EQ(m->TVPhysicsHandle, m->GetIndex() + 1);
  }
  EXPECT_EQ(wood->TVPhysicsHandle, 3);

  // A destroyed material frees its entry; the next one reuses it and its group.
  steel1->Destroy();
  // The count covers live materials, not the length of the table: Wood still sits at index 2 while
  // index 1 is empty.
  EXPECT_EQ(engine_->CountPhysicsMaterials(), 2);
  EXPECT_EQ(engine_->GetPhysicsMaterialByName("Steel1"), nullptr);
  EXPECT_EQ(engine_->GetPhysicsMaterialByIndex(1), nullptr);
  auto stone = engine_->CreatePhysicsMaterial("Stone");
  EXPECT_EQ(stone->TVPhysicsHandle, 2);
  EXPECT_EQ(engine_->GetPhysicsMaterialByIndex(1), stone);
  EXPECT_EQ(engine_->CountPhysicsMaterials(), 3);

  EXPECT_EQ(engine_->ImportPhysicsMaterialFromFile("Materials/Steel.xml"), nullptr);
  EXPECT_EQ(engine_->GetPhysicsMaterialByIndex(-1), nullptr);
  EXPECT_EQ(engine_->GetPhysicsMaterialByIndex(3), nullptr);
}

TEST_F(PhysicsFacadeTest, RestartingPhysicsForgetsTheOldMaterials) {
  Start(800, 600, 1);
  ASSERT_NE(engine_->CreatePhysicsMaterial("Steel"), nullptr);
  engine_->ShutdownPhysics();
  engine_->InitializePhysics();
  // The old world's groups are gone; a table still naming them would hand out dead groups.
  EXPECT_EQ(engine_->CountPhysicsMaterials(), 0);
  EXPECT_EQ(engine_->GetPhysicsMaterialByName("Steel"), nullptr);
  auto steel = engine_->CreatePhysicsMaterial("Steel");
  ASSERT_NE(steel, nullptr);
  // Found under its plain name, not as "Steel1", because the restart also freed the old names.
  EXPECT_EQ(engine_->GetPhysicsMaterialByName("Steel"), steel);
}

TEST_F(PhysicsFacadeTest, CollisionBetweenTwoMaterialGroupsReachesTheEvent) {
  Start(800, 600, 1);
  auto ground = engine_->CreatePhysicsMaterial("Ground");
  auto metal = engine_->CreatePhysicsMaterial("Metal");
  ASSERT_TRUE(ground && metal);
  auto& physics = *engine_->TVPhysics;
  // Events have to be requested for the pair. GroupsWithoutEventsRaiseNone runs the same scene
  // without this call and gets none.
  physics.SetMaterialInteractionEvents(ground->TVPhysicsHandle, metal->TVPhysicsHandle, 1, 0, 0);

  auto floor = Floor();
  physics.SetBodyMaterialGroup(floor->TVPhysicsHandle, ground->TVPhysicsHandle);
  auto cube = DropCube(0, 2, 0);
  physics.SetBodyMaterialGroup(cube->TVPhysicsHandle, metal->TVPhysicsHandle);

  bool seen = false;
  for (int step = 0; step < 120 && !seen; ++step) {
    engine_->UpdatePhysics(1.0f / 60.0f);
    const int count = engine_->CountPhysicsEvents();
    for (int i = 0; i < count; ++i) {
      if (engine_->GetPhysicsEventType(i) != 1) continue;
      auto event = engine_->GetPhysicsCollisionEvent(i);
      ASSERT_NE(event, nullptr);
      const auto& record = event->TVPhysicsHandle;
      // Which material or body comes first in the record is not fixed, so both sides are put in
      // order before comparing. minmax returns references, which is fine here because its
      // arguments are stored values, not temporaries.
      EXPECT_EQ(std::minmax(record.iMaterial1, record.iMaterial2),
                std::minmax(ground->TVPhysicsHandle, metal->TVPhysicsHandle));
      EXPECT_EQ(std::minmax(record.iBody1, record.iBody2),
                std::minmax(floor->TVPhysicsHandle, cube->TVPhysicsHandle));
      EXPECT_NEAR(record.vPosition.y, 0.0f, 0.1f);
      seen = true;
    }
  }
  EXPECT_TRUE(seen);
}

TEST_F(PhysicsFacadeTest, GroupsWithoutEventsRaiseNone) {
  Start(800, 600, 1);
  auto ground = engine_->CreatePhysicsMaterial("Ground");
  auto metal = engine_->CreatePhysicsMaterial("Metal");
  auto floor = Floor();
  engine_->TVPhysics->SetBodyMaterialGroup(floor->TVPhysicsHandle, ground->TVPhysicsHandle);
  auto cube = DropCube(0, 2, 0);
  engine_->TVPhysics->SetBodyMaterialGroup(cube->TVPhysicsHandle, metal->TVPhysicsHandle);
  int events = 0;
  for (int step = 0; step < 120; ++step) {
    engine_->UpdatePhysics(1.0f / 60.0f);
    // Summed over every step, so an event in any of them would show. The cube lands after about
    // 0.55 s of the two seconds, so the contact does take place.
    events += engine_->CountPhysicsEvents();
  }
  EXPECT_EQ(events, 0);
}

}  // namespace
}  // namespace velmor::test
