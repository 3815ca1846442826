// Look-ups and camera members that reach the mesh and actor tables.

#include <gtest/gtest.h>

#include "foundation/tv3d65/core/CTVCamera.h"
#include "foundation/tv3d65/core/CTVCollisionResult.h"
#include "foundation/tv3d65/core/CTVEngine.h"
#include "foundation/tv3d65/core/CTVGlobals.h"
#include "foundation/tv3d65/core/CTVScene.h"
#include "foundation/tv3d65/geometry/CTVActor.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "platform/gfx/core/SceneState.h"
#include "tests/support/Expect3D.h"

namespace gfx = platform::gfx;

namespace {

using velmor::test::ExpectNear;

TEST(Lookups, GlobalsFindMeshesByNameIdentityAndEntity) {
  auto engine = CTVEngine::Create();
  auto scene = CTVScene::create();
  auto globals = CTVGlobals::Create();
  auto mesh = scene->CreateMeshBuilder("Barrel");
  ASSERT_NE(mesh->WrapperHandle, 0);
  EXPECT_EQ(globals->GetMesh("Barrel")->WrapperHandle, mesh->WrapperHandle);
  // A miss is an object whose WrapperHandle is 0, not a null pointer, which is why the result can
  // be dereferenced without a check.
  EXPECT_EQ(globals->GetMesh("Crate")->WrapperHandle, 0);
  EXPECT_EQ(globals->GetMeshFromID(mesh->WrapperHandle)->WrapperHandle, mesh->WrapperHandle);
  int entity = mesh->GetEntityIndex();
  EXPECT_EQ(globals->GetMeshFromEntityID(entity)->WrapperHandle, mesh->WrapperHandle);
  // The entity index belongs to a mesh, so the actor look-up must miss rather than hand back the
  // mesh as an actor.
  EXPECT_EQ(globals->GetActorFromEntityID(entity)->WrapperHandle, 0);
  scene->DestroyMesh(mesh);
  EXPECT_EQ(globals->GetMeshFromID(mesh->WrapperHandle)->WrapperHandle, 0);
}

TEST(Lookups, CameraFollowsAndOrbitsAMesh) {
  auto engine = CTVEngine::Create();
  auto scene = CTVScene::create();
  auto mesh = scene->CreateMeshBuilder("Target");
  mesh->SetPosition(10, 0, 5);
  mesh->SetRotation(0, 90, 0);
  auto cam = engine->GetCamera();
  cam->SimpleFollowing(mesh, MakeVector3(0, 2, -4));
  // Behind the mesh in its own frame: its -z is the world's -x after a quarter turn.
  ExpectNear(cam->GetPosition(), {6, 2, 5}, 1e-3f);
  cTV_3DVECTOR d = cam->GetDirection();
  EXPECT_GT(d.x, 0.8f);
  // Distance 10 with a vertical angle of -90 puts the camera straight above the mesh: (10, 0 + 10,
  // 5).
  cam->RotateAroundMesh(mesh, 0, 10, 0, -90);
  ExpectNear(cam->GetPosition(), {10, 10, 5}, 1e-3f);
  // The camera shares the mesh's y and z, so looking at (10, 0, 5) must give exactly +x.
  cam->SetPosition(0, 0, 5);
  cam->LookAtMesh(mesh);
  ExpectNear(cam->GetDirection(), {1, 0, 0}, 1e-3f);
  cam->LookAtMesh(nullptr);  // no mesh: nothing changes
  ExpectNear(cam->GetDirection(), {1, 0, 0}, 1e-3f);
}

TEST(Lookups, CollisionResultNamesItsMesh) {
  auto engine = CTVEngine::Create();
  auto scene = CTVScene::create();
  auto mesh = scene->CreateMeshBuilder("Wall");
  auto result = CTVCollisionResult::create();
  // Writing the mesh's handle into the result's table record stands in for a real collision test.
  // The record holds an id and not the mesh, so GetCollisionMesh looks it up on each call and
  // misses once the mesh is destroyed.
  gfx::CollisionResultTable().Find(result->WrapperHandle)->meshId = mesh->WrapperHandle;
  EXPECT_EQ(result->GetCollisionMesh()->WrapperHandle, mesh->WrapperHandle);
  EXPECT_EQ(result->GetCollisionActor()->WrapperHandle, 0);
  scene->DestroyMesh(mesh);
  EXPECT_EQ(result->GetCollisionMesh()->WrapperHandle, 0);
}

}  // namespace
