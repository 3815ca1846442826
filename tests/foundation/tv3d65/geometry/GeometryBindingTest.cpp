// Meshes, actors and picking through the binding: CTVMesh, CTVActor and the scene's queries.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "foundation/tv3d65/core/CTVCollisionResult.h"
#include "foundation/tv3d65/core/CTVScene.h"
#include "foundation/tv3d65/geometry/CTVActor.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "foundation/tv3d65/surfaces/CTVShader.h"
#include "platform/gfx/core/Camera.h"
#include "platform/gfx/core/Engine.h"
#include "platform/gfx/core/MemorySources.h"
#include "platform/gfx/core/SceneState.h"
#include "platform/gfx/geometry/SceneMeshes.h"
#include "platform/gfx/surfaces/Draw2D.h"
#include "platform/os/Clock.h"
#include "platform/os/StepClock.h"
#include "tests/support/Expect3D.h"
#include "tests/support/Files.h"
#include "tests/support/Logs.h"

namespace gfx = platform::gfx;

namespace {

constexpr int kMesh = 1, kActor = 8;
constexpr int kBox = 1, kAccurate = 3;

using velmor::test::ExpectNear;

// A scene with an 800 x 600 view whose camera stands at (0, 0, -10) looking along +z.
class GeometryBinding : public velmor::test::LoggedFolderTest {
 protected:
  void SetUp() override {
    LoggedFolderTest::SetUp();
    engine_ = gfx::CreateEngine();
    gfx::InitFullScreen(*gfx::EngineTable().Find(engine_), 800, 600, 32, 0);
    scene_ = CTVScene::create();
    scene_->SetCamera(0, 0, -10, 0, 0, 0);
    OpenEngineLog();
  }
  void TearDown() override {
    scene_->DestroyAllMeshes();
    scene_->DestroyAllActors();
    gfx::DestroyEngine(engine_);
    LoggedFolderTest::TearDown();
  }

  // The screen point of a world point through the current camera.
  static void Screen(const gfx::Vec3& world, int& x, int& y) {
    gfx::Vec3 s;
    ASSERT_TRUE(gfx::ProjectToScreen(world, s));
    x = static_cast<int>(std::lround(s.x));
    y = static_cast<int>(std::lround(s.y));
  }

  int engine_ = 0;
  std::shared_ptr<CTVScene> scene_;
};

}  // namespace

TEST_F(GeometryBinding, RayThroughBoxMeshHitsFrontFaceAndHonoursGroupCollision) {
  auto box = scene_->CreateMeshBuilder("Crate");
  ASSERT_EQ(box->CreateBox(2, 2, 2), 1);
  box->SetPosition(0, 0, 10);
  cTV_3DVECTOR from = MakeVector3(0.5f, 0.25f, 0), to = MakeVector3(0.5f, 0.25f, 20);

  cTV_COLLISIONRESULT r;
  EXPECT_EQ(box->AdvancedCollision(from, to, r, kAccurate), 1);
  EXPECT_EQ(r.bHasCollided, 1);
  ExpectNear(r.vCollisionImpact, {0.5f, 0.25f, 9});
  ExpectNear(r.vCollisionNormal, {0, 0, -1});
  EXPECT_NEAR(r.fDistance, 9, 1e-4f);
  EXPECT_EQ(r.iGroupIndex, 0);
  EXPECT_EQ(r.eCollidedObjectType, kMesh);

  int count = 4;
  std::vector<cTV_COLLISIONRESULT> all =
      scene_->AdvancedCollision(from, to, kMesh, kAccurate, count);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(all[0].iMeshID, box->GetMeshIndex());
  EXPECT_EQ(all[0].iEntityID, box->GetEntityIndex());
  // Actors only: the mesh is not asked.
  count = 4;
  EXPECT_TRUE(scene_->AdvancedCollision(from, to, kActor, kAccurate, count).empty());
  EXPECT_EQ(count, 0);

  // Accurate tests switched off for the group: the accurate test misses, the box test still hits.
  box->SetCollisionEnable(0, 0, kAccurate);
  EXPECT_EQ(box->Collision(from, to, kAccurate), 0);
  EXPECT_EQ(scene_->Collision(from, to, kMesh, kAccurate), 0);
  EXPECT_EQ(scene_->Collision(from, to, kMesh, kBox), 1);
  // All test types off: nothing hits; back on: it hits again.
  box->SetCollisionEnable(0, -1, -1);
  EXPECT_EQ(scene_->Collision(from, to, 0, kBox), 0);
  box->SetCollisionEnable(1, 0, -1);
  EXPECT_EQ(scene_->Collision(from, to, 0, kAccurate), 1);
  // A disabled mesh is not picked.
  box->Enable(0);
  EXPECT_EQ(scene_->Collision(from, to, 0, kAccurate), 0);
}

TEST_F(GeometryBinding, OnlyTheGroupSwitchedOffIsSkipped) {
  auto wall = scene_->CreateMeshBuilder("Walls");
  int nearWall = wall->AddWall(0, -5, 2, 5, 2, 4, -2);
  int farWall = wall->AddWall(0, -5, 6, 5, 6, 4, -2);
  EXPECT_EQ(wall->GetGroupCount(), 2);
  cTV_3DVECTOR from = MakeVector3(0, 0, -5), to = MakeVector3(0, 0, 20);
  cTV_COLLISIONRESULT r;
  ASSERT_EQ(wall->AdvancedCollision(from, to, r, kAccurate), 1);
  EXPECT_EQ(r.iGroupIndex, nearWall);
  EXPECT_NEAR(r.vCollisionImpact.z, 2, 1e-4f);
  wall->SetCollisionEnable(0, nearWall, -1);
  ASSERT_EQ(wall->AdvancedCollision(from, to, r, kAccurate), 1);
  EXPECT_EQ(r.iGroupIndex, farWall);
  EXPECT_NEAR(r.vCollisionImpact.z, 6, 1e-4f);
}

TEST_F(GeometryBinding, BoundingBoxPickDiffersFromAccuratePickOffTheSphere) {
  auto ball = scene_->CreateMeshBuilder("Ball");
  ball->CreateSphere(1, 32, 24);
  int x, y;
  // Near the box's corner, outside the sphere.
  Screen({0.9f, 0.9f, -1}, x, y);
  auto boxPick = scene_->MousePick(x, y, kMesh, kBox);
  auto exactPick = scene_->MousePick(x, y, kMesh, kAccurate);
  EXPECT_EQ(boxPick->IsCollision(), 1);
  EXPECT_EQ(exactPick->IsCollision(), 0);
  EXPECT_NEAR(boxPick->GetCollisionImpact().z, -1, 1e-3f);
  ExpectNear(boxPick->GetCollisionNormal(), {0, 0, -1});

  // Through the centre both hit the front at z = -1, nine units from the camera's near plane... the
  // accurate pick on the sphere, the box pick on the box's face.
  Screen({0, 0, 0}, x, y);
  auto centre = scene_->MousePick(x, y, kMesh, kAccurate);
  ASSERT_EQ(centre->IsCollision(), 1);
  EXPECT_NEAR(centre->GetCollisionImpact().z, -1, 0.01f);
  EXPECT_EQ(centre->GetCollisionObjectType(), kMesh);
  EXPECT_EQ(centre->GetCollisionGroup(), 0);

  // Picking again into the same wrapper replaces its result.
  auto held = CTVCollisionResult::create();
  scene_->MousePickTo(held, x, y, kMesh, kAccurate);
  int first = held->WrapperHandle;
  EXPECT_EQ(held->IsCollision(), 1);
  Screen({0.9f, 0.9f, -1}, x, y);
  scene_->MousePickTo(held, x, y, kMesh, kAccurate);
  EXPECT_NE(held->WrapperHandle, first);
  EXPECT_FALSE(gfx::CollisionResultTable().Contains(first));
  EXPECT_EQ(held->IsCollision(), 0);

  // The extended pick lists the hits along the ray, nearest first; one is offered even when
  // none was asked for.
  auto behind = scene_->CreateMeshBuilder("Behind");
  behind->CreateBox(4, 4, 1);
  behind->SetPosition(0, 0, 5);
  Screen({0, 0, 0}, x, y);
  int count = 5;
  std::vector<cTV_COLLISIONRESULT> hits = scene_->MousePickEx(x, y, kMesh, kAccurate, count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(hits[0].iMeshID, ball->GetMeshIndex());
  EXPECT_EQ(hits[1].iMeshID, behind->GetMeshIndex());
  EXPECT_LT(hits[0].fDistance, hits[1].fDistance);
  count = 0;
  EXPECT_EQ(scene_->MousePickEx(x, y, kMesh, kAccurate, count).size(), 1u);
  EXPECT_EQ(count, 1);

  // A range limit shorter than the distance to the ball leaves nothing to pick.
  Screen({0, 0, 0}, x, y);
  scene_->SetMousePickRangeLimit(5);
  EXPECT_EQ(scene_->MousePick(x, y, kMesh, kAccurate)->IsCollision(), 0);
}

// Picks keep the scene's placements between them; every binding call that moves a mesh, or
// changes what it covers, is seen by the very next pick. Each case: a 2 x 2 x 2 box at the origin,
// picked once, edited, then picked at a point it covers only after the edit (or only before).
TEST_F(GeometryBinding, PicksSeeEveryMoveMadeThroughTheBindingSinceTheLastPick) {
  struct Case {
    const char* name;
    gfx::Vec3 point;  // on the box's near side, at z = -1
    std::function<void(CTVMesh& box)> edit;
    bool coveredAfter = true;
  };
  std::shared_ptr<CTVMesh> anchor;
  std::shared_ptr<CTVMesh> copy;
  const std::vector<Case> cases{
      {"SetPosition", {4, 0, -1}, [](CTVMesh& b) { b.SetPosition(4, 0, 0); }},
      {"SetScale", {1.5f, 0, -1}, [](CTVMesh& b) { b.SetScale(2, 2, 2); }},
      {"SetRotation", {1.3f, 0, -1}, [](CTVMesh& b) { b.SetRotation(0, 0, 45); }},
      {"RotateZ", {1.3f, 0, -1}, [](CTVMesh& b) { b.RotateZ(45); }},
      {"MoveRelative", {4, 0, -1}, [](CTVMesh& b) { b.MoveRelative(0, 0, 4); }},
      {"SetMeshCenter", {4, 0, -1}, [](CTVMesh& b) { b.SetMeshCenter(-4, 0, 0); }},
      {"AttachTo",
       {4, 0, -1},
       [&](CTVMesh& b) {
         anchor = scene_->CreateMeshBuilder("Anchor");
         anchor->SetPosition(4, 0, 0);
         b.AttachTo(1, anchor->GetMeshIndex());
       }},
      {"Duplicate",
       {4, 0, -1},
       [&](CTVMesh& b) {
         copy = b.Duplicate("Copy");
         copy->SetPosition(4, 0, 0);
       }},
      {"SetCollisionEnable", {0, 0, -1}, [](CTVMesh& b) { b.SetCollisionEnable(0); }, false},
      {"Enable", {0, 0, -1}, [](CTVMesh& b) { b.Enable(0); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene_->DestroyAllMeshes();
    auto box = scene_->CreateMeshBuilder("Box");
    box->CreateBox(2, 2, 2);
    int x, y;
    Screen(c.point, x, y);
    auto result = CTVCollisionResult::create();
    scene_->MousePickTo(result, x, y, kMesh, kAccurate);
    EXPECT_EQ(result->IsCollision(), c.coveredAfter ? 0 : 1);
    c.edit(*box);
    scene_->MousePickTo(result, x, y, kMesh, kAccurate);
    EXPECT_EQ(result->IsCollision(), c.coveredAfter ? 1 : 0);
  }
}

TEST_F(GeometryBinding, TvmRoundTripKeepsGroupsVerticesAndTriangles) {
  auto mesh = scene_->CreateMeshBuilder("Built");
  mesh->AddFace(0);
  mesh->AddVertex(0, 0, 0, 0, 1, 0, 0, 1, 0.25f, 0.5f);
  mesh->AddVertex(0, 0, 1, 0, 1, 0, 0, 0, 0.25f, 0.75f);
  mesh->AddVertex(1, 0, 0, 0, 1, 0, 1, 1, 0.5f, 0.5f);
  mesh->AddFace(0);
  mesh->AddVertex(0, 1, 3, 0, 0, -1, 0, 1, 0.125f, 0.5f, static_cast<int>(0xFF102030u));
  mesh->AddVertex(0, 2, 3, 0, 0, -1, 0, 0, 0.125f, 0.25f);
  mesh->AddVertex(1, 2, 3, 0, 0, -1, 1, 0, 0.375f, 0.25f);
  mesh->SetGroupName(0, "Floor");
  mesh->SetGroupName(1, "Sign");
  std::string file = dir.File("built.tvm");
  ASSERT_EQ(mesh->SaveTVM(file), 1);

  auto back = scene_->CreateMeshBuilder("Loaded");
  ASSERT_EQ(back->LoadTVM(file), 1);
  ASSERT_EQ(back->GetGroupCount(), 2);
  EXPECT_EQ(back->GetGroupName(0), "Floor");
  EXPECT_EQ(back->GetGroupName(1), "Sign");
  ASSERT_EQ(back->GetTriangleCount(), 2);
  ASSERT_EQ(back->GetVertexCount(), 6);
  for (int t = 0; t < 2; ++t) {
    int a[4], b[4];
    mesh->GetTriangleInfo(t, a[0], a[1], a[2], a[3]);
    back->GetTriangleInfo(t, b[0], b[1], b[2], b[3]);
    EXPECT_EQ(a[3], b[3]);
    for (int k = 0; k < 3; ++k) {
      float va[10], vb[10];
      int ca, cb;
      mesh->GetVertex(a[k], va[0], va[1], va[2], va[3], va[4], va[5], va[6], va[7], va[8], va[9],
                      ca);
      back->GetVertex(b[k], vb[0], vb[1], vb[2], vb[3], vb[4], vb[5], vb[6], vb[7], vb[8], vb[9],
                      cb);
      for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(va[i], vb[i], 1e-6f) << "triangle " << t << " corner " << k;
      EXPECT_EQ(ca, cb);
    }
  }
}

TEST_F(GeometryBinding, UnreadableModelFilesAreLoggedFailuresWithNoGroups) {
  velmor::test::WriteFile(dir.File("junk.tvm"), "glTF but not really");
  velmor::test::WriteFile(dir.File("junk.x"), "xof 0303txt 0032\n}}}}\n");
  struct Case {
    const char* name;
    std::string file;
    bool actor;
  };
  std::vector<Case> cases{{"corrupt tvm", dir.File("junk.tvm"), false},
                          {"corrupt x", dir.File("junk.x"), false},
                          {"missing file", dir.File("nothing.tvm"), false},
                          {"corrupt tva", dir.File("junk.tvm"), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.actor) {
      auto actor = scene_->CreateActor("Broken");
      EXPECT_EQ(actor->LoadTVA(c.file), 0);
      EXPECT_EQ(actor->GetGroupCount(), 0);
      EXPECT_EQ(actor->GetBoneCount(), 0);
    } else {
      auto mesh = scene_->CreateMeshBuilder("Broken");
      EXPECT_EQ(mesh->LoadTVM(c.file), 0);
      EXPECT_EQ(mesh->GetGroupCount(), 0);
    }
  }
  std::string log = EngineLog();
  EXPECT_NE(log.find("Mesh load failed: cannot read \"" + dir.File("junk.tvm")), std::string::npos)
      << log;
  EXPECT_NE(log.find("cannot open \"" + dir.File("nothing.tvm") + "\""), std::string::npos) << log;
  EXPECT_NE(log.find("Actor load failed"), std::string::npos) << log;
}

TEST_F(GeometryBinding, LoadersAcceptMemorySources) {
  std::string bytes = velmor::test::ReadFile(velmor::test::Fixture("models/arm.x"));
  gfx::MemorySources::Register("archive/arm.x", gfx::ByteBuffer(bytes.begin(), bytes.end()));
  auto mesh = scene_->CreateMeshBuilder("FromMemory");
  EXPECT_EQ(mesh->LoadXFile("archive/arm.x"), 1);
  EXPECT_EQ(mesh->GetGroupCount(), 2);
  EXPECT_EQ(mesh->GetTriangleCount(), 4);
  gfx::MemorySources::Unregister("archive/arm.x");
}

TEST_F(GeometryBinding, RenderingEntersEnabledObjectsInTheDrawLog) {
  auto shown = scene_->CreateMeshBuilder("Shown");
  auto hidden = scene_->CreateMeshBuilder("Hidden");
  hidden->Enable(0);
  auto actor = scene_->CreateActor("Soldier");
  gfx::DrawLog::Instance().Clear();
  scene_->RenderAll(0);
  std::vector<std::string> lines = gfx::DrawLog::Instance().Lines();
  auto has = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  EXPECT_TRUE(has("Mesh_Render(" + std::to_string(shown->GetMeshIndex()) + ")"));
  EXPECT_FALSE(has("Mesh_Render(" + std::to_string(hidden->GetMeshIndex()) + ")"));
  EXPECT_TRUE(has("Actor_Render(" + std::to_string(actor->GetIndex()) + ")"));
}

TEST_F(GeometryBinding, DuplicateSharesGeometryButNotItsSwitches) {
  auto box = scene_->CreateMeshBuilder("Box");
  box->CreateBox(1, 1, 1);
  auto copy = box->Duplicate("Copy");
  EXPECT_NE(copy->GetMeshIndex(), box->GetMeshIndex());
  EXPECT_NE(copy->GetEntityIndex(), box->GetEntityIndex());
  EXPECT_EQ(copy->GetTriangleCount(), 12);
  EXPECT_EQ(gfx::MeshTable().Find(copy->GetMeshIndex())->geometry,
            gfx::MeshTable().Find(box->GetMeshIndex())->geometry);
  copy->SetPosition(5, 0, 0);
  copy->SetCollisionEnable(0, -1, -1);
  cTV_3DVECTOR from = MakeVector3(-10, 0, 0), to = MakeVector3(10, 0, 0);
  cTV_COLLISIONRESULT r;
  EXPECT_EQ(box->AdvancedCollision(from, to, r), 1);
  EXPECT_EQ(copy->AdvancedCollision(from, to, r), 0);
  // Editing the copy gives it geometry of its own.
  copy->SetMeshCenter(0.5f, 0, 0);
  EXPECT_NE(gfx::MeshTable().Find(copy->GetMeshIndex())->geometry,
            gfx::MeshTable().Find(box->GetMeshIndex())->geometry);
  cTV_3DVECTOR lo, hi;
  box->GetBoundingBox(lo, hi, 1);
  ExpectNear(lo, {-0.5f, -0.5f, -0.5f});
}

TEST_F(GeometryBinding, BoundingVolumesLocalAndWorld) {
  auto box = scene_->CreateMeshBuilder("Box");
  box->CreateBox(2, 4, 6);
  box->SetPosition(10, 0, 0);
  box->SetScale(2, 1, 1);
  box->SetRotation(0, 90, 0);
  cTV_3DVECTOR lo, hi, c;
  float radius = 0;
  box->GetBoundingBox(lo, hi, 1);
  ExpectNear(lo, {-1, -2, -3});
  ExpectNear(hi, {1, 2, 3});
  box->GetBoundingBox(lo, hi, 0);
  // Scaled along x to 4 wide, then turned a quarter about y: x spans the depth, z the width.
  ExpectNear(lo, {7, -2, -2}, 1e-3f);
  ExpectNear(hi, {13, 2, 2}, 1e-3f);
  box->GetBoundingSphere(c, radius, 0);
  ExpectNear(c, {10, 0, 0}, 1e-3f);
  EXPECT_NEAR(radius, 2 * std::sqrt(1.0f + 4 + 9), 1e-3f);
}

TEST_F(GeometryBinding, ActorBoneFollowsItsAnimationAndAnAttachedMeshFollowsTheBone) {
  platform::os::Clock::UseManual(100.0);
  auto actor = scene_->CreateActor("Soldier");
  ASSERT_EQ(actor->LoadXFile(velmor::test::Fixture("models/arm.x")), 1);
  int hand = actor->GetBoneID("Hand");
  ASSERT_GE(hand, 0);
  EXPECT_EQ(actor->GetBoneName(hand), "Hand");
  EXPECT_EQ(actor->GetBoneName(actor->GetBoneParent(hand)), "Arm");
  EXPECT_EQ(actor->GetAnimationCount(), 1);
  EXPECT_EQ(actor->GetAnimationIDByName("Wave"), 0);
  EXPECT_FLOAT_EQ(actor->GetAnimationLength(0), 31);
  actor->SetPosition(0, 0, 5);
  ExpectNear(actor->GetBonePosition(hand), {3, 2, 5});

  auto gun = scene_->CreateMeshBuilder("Gun");
  gun->CreateBox(0.2f, 0.2f, 1);
  gun->AttachTo(2, actor->GetIndex(), hand, 0, 0);
  gun->SetPosition(0.5f, 0, 0);
  ExpectNear(FromGfx(ToGfx(gun->GetMatrix()).Translation()), {3.5f, 2, 5});

  actor->SetAnimationByName("Wave");
  actor->SetAnimationLoop(0);
  actor->PlayAnimation(1);
  actor->Update();  // starts the clock for this actor
  platform::os::Clock::Advance(0.5);
  actor->Update();
  EXPECT_NEAR(actor->GetKeyFrame(), 15, 1e-3f);
  EXPECT_EQ(actor->IsAnimationFinished(), 0);
  platform::os::Clock::Advance(0.75);
  actor->Update();
  EXPECT_EQ(actor->IsAnimationFinished(), 1);
  EXPECT_NEAR(actor->GetKeyFrame(), 30, 1e-3f);
  // The arm has turned a quarter about z: the hand stands above the shoulder.
  cTV_3DVECTOR p = actor->GetBonePosition(hand);
  ExpectNear(p, {1, 4, 5});
  // The gun turned with the hand: its offset along the hand's x now points up.
  ExpectNear(FromGfx(ToGfx(gun->GetMatrix()).Translation()), {1, 4.5f, 5});

  // The posed geometry moved too: the hand's quad stands up above the shoulder now, the body
  // quad stays.
  auto snapshot = actor->GetDeformedMesh();
  EXPECT_EQ(snapshot->GetTriangleCount(), actor->GetTriangleCount());
  cTV_3DVECTOR lo, hi;
  snapshot->GetBoundingBox(lo, hi, 0);
  ExpectNear(lo, {-1, 0, 5});
  ExpectNear(hi, {1.25f, 4.5f, 5});
}

// Driven by a loop, an actor's animation moves on by whole steps: real time between updates
// counts for nothing, and an actor updated once for several steps stands exactly where one
// updated every step does, so the rules read the same pose whatever the machine's load.
TEST_F(GeometryBinding, InASteppedLoopTheAnimationFollowsTheStepsNotRealTime) {
  platform::os::Clock::UseManual(100.0);
  platform::os::StepClock::Drive(1.0 / 30.0);
  auto load = [this](const char* name) {
    auto actor = scene_->CreateActor(name);
    EXPECT_EQ(actor->LoadXFile(velmor::test::Fixture("models/arm.x")), 1);
    actor->SetAnimationByName("Wave");
    actor->SetAnimationLoop(0);
    actor->PlayAnimation(0.7f);
    actor->Update();  // starts the clock for this actor
    return actor;
  };
  auto everyStep = load("EveryStep");
  auto now_and_then = load("NowAndThen");
  for (int step = 1; step <= 40; ++step) {
    platform::os::StepClock::Step();
    platform::os::Clock::Advance(step % 5 == 0 ? 0.3 : 0.004);
    everyStep->Update();
    if (step % 7 == 0) now_and_then->Update();
    if (step == 20) {
      EXPECT_NEAR(everyStep->GetKeyFrame(), 20 * 0.7f, 1e-3f);
      EXPECT_EQ(everyStep->IsAnimationFinished(), 0);
    }
  }
  now_and_then->Update();
  EXPECT_EQ(now_and_then->GetKeyFrame(), everyStep->GetKeyFrame());
  EXPECT_NEAR(everyStep->GetKeyFrame(), 28, 1e-3f);
  // Real time alone moves nothing.
  platform::os::Clock::Advance(2.0);
  everyStep->Update();
  EXPECT_NEAR(everyStep->GetKeyFrame(), 28, 1e-3f);
}

TEST_F(GeometryBinding, ActorRangesBlendAndSaveWithTheActor) {
  platform::os::Clock::UseManual(0.0);
  auto actor = scene_->CreateActor("Soldier");
  ASSERT_EQ(actor->Load(velmor::test::Fixture("models/arm.x")), 1);
  int half = actor->AddAnimationRange(0, 0, 15, "HalfWave");
  EXPECT_EQ(half, 1);
  EXPECT_EQ(actor->GetAnimationCount(), 2);
  EXPECT_EQ(actor->GetAnimationName(half), "HalfWave");
  actor->SetAnimationID(half);
  actor->SetAnimationLoop(0);
  actor->PlayAnimation(2);
  actor->UpdateEx(0.25f);  // 15 frames at double speed: the end of the range
  EXPECT_EQ(actor->IsAnimationFinished(), 1);
  int hand = actor->GetBoneID("Hand");
  cTV_3DVECTOR halfWay = actor->GetBonePosition(hand);
  EXPECT_NEAR(halfWay.x, 1 + 2 * std::cos(gfx::kPi / 4), 1e-3f);

  std::string file = dir.File("soldier.tva");
  ASSERT_EQ(actor->SaveTVA(file), 1);
  auto back = scene_->CreateActor("Again");
  ASSERT_EQ(back->LoadTVA(file), 1);
  EXPECT_EQ(back->GetBoneCount(), actor->GetBoneCount());
  EXPECT_EQ(back->GetAnimationCount(), 2);
  EXPECT_EQ(back->GetAnimationIDByName("HalfWave"), 1);
  EXPECT_NEAR(back->GetAnimationLength(1), 16, 1e-3f);
  back->SetAnimationID(1);
  back->SetKeyFrame(15);
  ExpectNear(back->GetBonePosition(back->GetBoneID("Hand")), halfWay, 1e-3f);
  EXPECT_EQ(back->GetGroupCount(), 2);
}

// Welding an actor's vertices and making its animations lean rework its model where it stands: the
// ranges added, the range playing and its key frame, and the pose stay.
TEST_F(GeometryBinding, WeldingAndOptimisingAnActorKeepItsRangesAndPose) {
  auto actor = scene_->CreateActor("Soldier");
  ASSERT_EQ(actor->LoadXFile(velmor::test::Fixture("models/arm.x")), 1);
  const int half = actor->AddAnimationRange(0, 0, 15, "HalfWave");
  actor->SetAnimationID(half);
  actor->SetKeyFrame(10);
  const int hand = actor->GetBoneID("Hand");
  const cTV_3DVECTOR before = actor->GetBonePosition(hand);
  const int vertices = actor->GetVertexCount();
  EXPECT_EQ(actor->OptimizeAnimations(), 0);
  EXPECT_EQ(actor->WeldVertices(0.01f, 0.1f), 0);
  // Each quad's two triangles came with corners of their own: they share them now.
  EXPECT_EQ(vertices, 12);
  EXPECT_EQ(actor->GetVertexCount(), 8);
  EXPECT_EQ(actor->GetTriangleCount(), 4);
  EXPECT_EQ(actor->GetAnimationCount(), 2);
  EXPECT_EQ(actor->GetAnimationID(), half);
  EXPECT_NEAR(actor->GetKeyFrame(), 10, 1e-4f);
  ExpectNear(actor->GetBonePosition(hand), before, 1e-4f);
  // Welded as far as can be, each quad's corners merge into one, but within its own bone's weights
  // only: the arm's and the body's stay apart.
  EXPECT_EQ(actor->WeldVertices(10.0f, 2.0f), 0);
  EXPECT_EQ(actor->GetVertexCount(), 2);
}

TEST_F(GeometryBinding, ActorPickReportsActorAndFollowsThePose) {
  auto actor = scene_->CreateActor("Soldier");
  ASSERT_EQ(actor->LoadXFile(velmor::test::Fixture("models/arm.x")), 1);
  // The hand's quad at rest, then where the wave has taken it.
  cTV_3DVECTOR restFrom = MakeVector3(3.25f, 2, -5), restTo = MakeVector3(3.25f, 2, 5);
  cTV_3DVECTOR upFrom = MakeVector3(1, 4.25f, -5), upTo = MakeVector3(1, 4.25f, 5);
  cTV_COLLISIONRESULT hand;
  ASSERT_EQ(actor->AdvancedCollision(restFrom, restTo, hand), 1);
  EXPECT_EQ(hand.iGroupIndex, 1);
  EXPECT_EQ(actor->GetBoneName(hand.iBoneID), "Hand");
  EXPECT_EQ(scene_->Collision(upFrom, upTo, kActor, kAccurate), 0);
  actor->SetAnimationID(0);
  actor->SetKeyFrame(30);
  EXPECT_EQ(scene_->Collision(restFrom, restTo, kActor, kAccurate), 0);
  EXPECT_EQ(scene_->Collision(upFrom, upTo, kActor, kAccurate), 1);
  actor->SetKeyFrame(0);

  cTV_3DVECTOR from = MakeVector3(0, 1, -5), to = MakeVector3(0, 1, 5);
  int count = 1;
  auto hits = scene_->AdvancedCollision(from, to, 0, kAccurate, count);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(hits[0].eCollidedObjectType, kActor);
  EXPECT_EQ(hits[0].iMeshID, actor->GetIndex());
  cTV_COLLISIONRESULT r;
  EXPECT_EQ(actor->AdvancedCollision(from, to, r), 1);
  EXPECT_NEAR(r.vCollisionImpact.z, 0, 1e-4f);
  actor->SetCollisionEnable(0, -1, -1);
  EXPECT_EQ(actor->Collision(from, to), 0);
}

TEST_F(GeometryBinding, OwnershipFollowsTheMaker) {
  int owned = 0, handedOut = 0, copied = 0;
  {
    auto mesh = CTVMesh::create();
    owned = mesh->WrapperHandle;
    auto fromScene = scene_->CreateMeshBuilder("Kept");
    handedOut = fromScene->WrapperHandle;
    copied = fromScene->Duplicate("Copy")->WrapperHandle;
    EXPECT_TRUE(gfx::MeshTable().Contains(owned));
  }
  // The wrapper made by create owned its mesh; the scene's and the duplicate belong to the engine.
  EXPECT_FALSE(gfx::MeshTable().Contains(owned));
  EXPECT_TRUE(gfx::MeshTable().Contains(handedOut));
  EXPECT_TRUE(gfx::MeshTable().Contains(copied));
  int actor = 0;
  { actor = CTVActor::create()->WrapperHandle; }
  EXPECT_FALSE(gfx::ActorTable().Contains(actor));
  // Members on a handle that names nothing do nothing and answer zeros.
  auto gone = scene_->CreateActor("Gone");
  gone->Destroy();
  EXPECT_EQ(gone->getName(), "");
  EXPECT_EQ(gone->GetBoneCount(), 0);
  EXPECT_EQ(gone->PlayAnimation(1), 0);
}

TEST_F(GeometryBinding, AbsentShaderPassesNoShaderAndKeepsTheFlag) {
  auto mesh = scene_->CreateMeshBuilder("Painted");
  mesh->CreateBox(1, 1, 1);
  mesh->SetShaderEx(nullptr, 1, -1);
  gfx::GroupState* g = gfx::MeshTable().Find(mesh->GetMeshIndex())->Group(0);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->shader, 0);
  EXPECT_EQ(g->shaderFlag, 1);
  EXPECT_EQ(mesh->GetShader(0)->WrapperHandle, 0);
  mesh->SetTextureEx(132, 7, 0);
  EXPECT_EQ(mesh->GetTextureEx(132, 0), 7);
  EXPECT_EQ(mesh->GetTextureEx(130, 0), 0);
}

TEST_F(GeometryBinding, LookAtTurnsTheLengthAxisAndAttachingCanKeepThePlace) {
  auto trail = scene_->CreateMeshBuilder("Trail");
  trail->SetPosition(1, 2, 3);
  struct Case {
    cTV_3DVECTOR target, front;
  };
  for (const Case& c :
       {Case{{1, 2, 10}, {0, 0, 1}}, Case{{1, 12, 3}, {0, 1, 0}}, Case{{-4, 2, 3}, {-1, 0, 0}},
        Case{{2, 3, 4}, {0.57735f, 0.57735f, 0.57735f}}}) {
    trail->LookAtPoint(c.target);
    cTV_3DVECTOR front, up, right;
    trail->GetBasisVectors(front, up, right);
    ExpectNear(front, c.front, 1e-4f);
  }

  auto crate = scene_->CreateMeshBuilder("Crate");
  crate->SetPosition(10, 0, 0);
  auto lid = scene_->CreateMeshBuilder("Lid");
  lid->SetPosition(10, 1, 0);
  lid->AttachTo(1, crate->GetMeshIndex(), -1, 1, 0);  // keeps its place
  ExpectNear(FromGfx(ToGfx(lid->GetMatrix()).Translation()), {10, 1, 0});
  ExpectNear(lid->GetPosition(), {0, 1, 0});
  crate->SetPosition(20, 0, 0);
  ExpectNear(FromGfx(ToGfx(lid->GetMatrix()).Translation()), {20, 1, 0});
  int kind, index, sub;
  EXPECT_EQ(lid->GetParent(kind, index, sub), crate->GetMeshIndex());
  EXPECT_EQ(kind, 1);
  lid->AttachTo(99, 0, -1, 1, 0);  // detached where it stands
  EXPECT_EQ(lid->GetParent(kind, index, sub), 0);
  ExpectNear(lid->GetPosition(), {20, 1, 0});
}

TEST_F(GeometryBinding, StripBuiltTrailWeldsAndCompactsWithoutLosingTheSecondTextureSet) {
  // The bullet trail: three strips of six vertex pairs fed as one stream.
  auto trail = scene_->CreateMeshBuilder("BulletTrail");
  trail->SetPrimitiveType(5);
  const float z[6] = {0, 0.25f, 0.25f, 1.25f, 1.25f, 1.5f};
  const float v[6] = {1, 0.875f, 0.875f, 0.125f, 0.125f, 0};
  const float v2[6] = {1, 0.875f, 1, 0.875f, 1, 0.875f};
  const int white = FromRGBA(1, 1, 1, 1);
  for (int strip = 0; strip < 3; ++strip)
    for (int p = 0; p < 6; ++p)
      for (int side = 0; side < 2; ++side) {
        float u = side == 0 ? 1.0f : 0.0f;
        float x = 0, y = 0, nx = -1, ny = 0;
        if (strip == 0) x = side == 0 ? 0.5f : -0.5f, nx = 0, ny = 1;
        if (strip == 1) y = side == 0 ? 0.5f : -0.5f;
        if (strip == 2) y = side == 0 ? -0.5f : 0.5f;
        trail->AddVertex(x, y, z[p], nx, ny, 0, u, v[p], u, v2[p], white);
      }
  EXPECT_EQ(trail->GetVertexCount(), 36);
  trail->WeldVertices(0.1f, 1.0f);
  trail->CompactMesh(1, 0);
  trail->SetMeshCenter(0, 0, 0);
  EXPECT_EQ(trail->GetGroupCount(), 1);
  EXPECT_GT(trail->GetTriangleCount(), 0);
  // No zero-area triangle survives, and the middle section keeps its second set (1.0 at z 0.25).
  bool middleSecondSet = false;
  for (int t = 0; t < trail->GetTriangleCount(); ++t) {
    int a, b, c, g;
    trail->GetTriangleInfo(t, a, b, c, g);
    EXPECT_TRUE(a != b && b != c && a != c);
  }
  for (int i = 0; i < trail->GetVertexCount(); ++i) {
    float f[10];
    int color;
    trail->GetVertex(i, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], color);
    if (f[2] == 0.25f && f[9] == 1.0f) middleSecondSet = true;
    EXPECT_EQ(color, white);
  }
  EXPECT_TRUE(middleSecondSet);
}

TEST_F(GeometryBinding, RawVerticesAddedAtOnceBuildWhatOneAtATimeBuilds) {
  // Each primitive type, and a batch that starts in the middle of a triangle (one vertex already
  // fed) and ends in the middle of another, so that the closing triangles straddle the batch.
  constexpr int kCount = 8;
  float raw[kCount][8];
  for (int i = 0; i < kCount; ++i) {
    const float f = static_cast<float>(i);
    const float values[8] = {f, f * 0.5f, -f, 0, 1, 0, f / 8, 1 - f / 8};
    std::copy(values, values + 8, raw[i]);
  }
  for (int type : {4, 5, 6}) {
    SCOPED_TRACE(type);
    auto single = scene_->CreateMeshBuilder("Single");
    auto batch = scene_->CreateMeshBuilder("Batch");
    for (auto* mesh : {single.get(), batch.get()}) {
      mesh->SetPrimitiveType(type);
      mesh->AddFace(0);
    }
    for (const float* r : raw) {
      single->AddVertex(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[6], r[7], -1);
    }
    const float* r = raw[0];
    batch->AddVertex(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[6], r[7], -1);
    EXPECT_EQ(batch->AddVertexEx(raw[1], kCount - 2), 1);
    r = raw[kCount - 1];
    batch->AddVertex(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[6], r[7], -1);

    ASSERT_EQ(batch->GetVertexCount(), kCount);
    ASSERT_EQ(batch->GetTriangleCount(), single->GetTriangleCount());
    EXPECT_EQ(batch->GetTriangleCount(), type == 4 ? kCount / 3 : kCount - 2);
    for (int t = 0; t < single->GetTriangleCount(); ++t) {
      int a[4], b[4];
      single->GetTriangleInfo(t, a[0], a[1], a[2], a[3]);
      batch->GetTriangleInfo(t, b[0], b[1], b[2], b[3]);
      for (int k = 0; k < 4; ++k) EXPECT_EQ(a[k], b[k]) << "triangle " << t << " entry " << k;
    }
    for (int i = 0; i < kCount; ++i) {
      float va[10], vb[10];
      int ca = 0, cb = 0;
      single->GetVertex(i, va[0], va[1], va[2], va[3], va[4], va[5], va[6], va[7], va[8], va[9],
                        ca);
      batch->GetVertex(i, vb[0], vb[1], vb[2], vb[3], vb[4], vb[5], vb[6], vb[7], vb[8], vb[9], cb);
      for (int k = 0; k < 10; ++k) EXPECT_EQ(va[k], vb[k]) << "vertex " << i << " value " << k;
      EXPECT_EQ(ca, cb) << "vertex " << i;
    }
  }
}
