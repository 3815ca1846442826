// The dense tween records and what they remember of each engine object: whatever happens to an
// entity between two captures or two frames, every frame shows what reading and writing every
// entity in turn would show.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/entities/Velmor3DCamera.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/entities/Velmor3DObjectHandle.h"
#include "engine/render/entities/Velmor3DTweenRecords.h"
#include "foundation/tv3d65/core/CTVCamera.h"
#include "foundation/tv3d65/core/CTVScene.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "platform/gfx/core/SceneTransform.h"
#include "platform/gfx/geometry/SceneMeshes.h"
#include "tests/support/EntityTestSupport.h"

namespace {

using velmor::test::EntityTest;
using velmor::test::ExpectNear;

void Step(float x, Velmor3DMesh& mesh) {
  Velmor3DEntity::CaptureAllDynamic_Begin();
  mesh.SetPosition(x, 0, 0);
  Velmor3DEntity::CaptureAllDynamic_End();
}

template <class F>
void Step(F step) {
  Velmor3DEntity::CaptureAllDynamic_Begin();
  step();
  Velmor3DEntity::CaptureAllDynamic_End();
}

cTV_3DVECTOR Shown(Velmor3DMesh& mesh) {
  return mesh.TVMeshHandle->GetPosition();
}

// Every record names its entity and every dynamic entity its own record.
void ExpectRecordsMatch(const std::vector<std::shared_ptr<Velmor3DMesh>>& meshes) {
  for (const auto& m : meshes) {
    if (m->Static == 1) {
      EXPECT_EQ(m->TweenState(), nullptr);
      continue;
    }
    ASSERT_NE(m->TweenState(), nullptr);
    EXPECT_EQ(m->TweenState()->Entity, m.get());
  }
}

TEST_F(EntityTest, AStillEntityMovedBehindTheCaptureIsPutBackByTheNextFrameAndCapture) {
  auto mesh = engine->CreateBox(1, 1, 1, 0);
  Step(3, *mesh);
  Step(3, *mesh);
  Velmor3DEntity::TweenAll(0.5f);
  ExpectNear(Shown(*mesh), {3, 0, 0});
  // Outside a step, straight on the engine object: the frames keep showing the captured step.
  mesh->TVMeshHandle->SetPosition(9, 0, 0);
  Velmor3DEntity::TweenAll(0.5f);
  ExpectNear(Shown(*mesh), {3, 0, 0});
  mesh->TVMeshHandle->SetPosition(9, 0, 0);
  Velmor3DEntity::CaptureAllDynamic_Begin();
  ExpectNear(Shown(*mesh), {3, 0, 0});
  Velmor3DEntity::CaptureAllDynamic_End();
  Velmor3DEntity::TweenAll(0.5f);
  ExpectNear(Shown(*mesh), {3, 0, 0});
}

TEST_F(EntityTest, AMoveDuringTheStepOfAnEntityThatStoodStillIsCapturedAndTweened) {
  auto still = engine->CreateBox(1, 1, 1, 0);
  auto other = engine->CreateBox(1, 1, 1, 0);
  Step(2, *still);
  Step(2, *still);
  for (int frame = 0; frame < 3; ++frame) Velmor3DEntity::TweenAll(0.25f);
  // Only the engine object moves, through the 3D engine as logic does.
  Step([&] { still->TVMeshHandle->SetPosition(6, 0, 0); });
  Velmor3DEntity::TweenAll(0.25f);
  ExpectNear(Shown(*still), {3, 0, 0});
  ExpectNear(Shown(*other), {0, 0, 0});
  // A step in which nothing moves at all: the last one's end is still the truth.
  Step([] {});
  Velmor3DEntity::TweenAll(0.25f);
  ExpectNear(Shown(*still), {6, 0, 0});
}

// While another entity moves in every step, a still one is known by its own object's last change:
// a move of that object behind the walks must still be seen.
TEST_F(EntityTest, AStillEntityMovedBehindTheWalksWhileAnotherMovesIsPutBackAndCaptured) {
  auto still = engine->CreateBox(1, 1, 1, 0);
  auto mover = engine->CreateBox(1, 1, 1, 0);
  Step([&] { still->SetPosition(3, 0, 0); });
  for (float x : {1.0f, 2.0f}) {
    Step([&] { mover->SetPosition(x, 0, 0); });
    Velmor3DEntity::TweenAll(0.5f);
    Velmor3DEntity::TweenAll(0.5f);
  }
  still->TVMeshHandle->SetPosition(9, 0, 0);
  mover->TVMeshHandle->SetPosition(-1, 0, 0);
  Velmor3DEntity::TweenAll(0.5f);
  ExpectNear(Shown(*still), {3, 0, 0});
  ExpectNear(Shown(*mover), {1.5f, 0, 0});
  // Behind the walks again, then moved by logic during a step in which the other moves too.
  still->TVMeshHandle->SetPosition(9, 0, 0);
  Step([&] {
    ExpectNear(Shown(*still), {3, 0, 0});
    mover->SetPosition(4, 0, 0);
    still->TVMeshHandle->SetPosition(5, 0, 0);
  });
  Velmor3DEntity::TweenAll(0.5f);
  ExpectNear(Shown(*still), {4, 0, 0});
  ExpectNear(Shown(*mover), {3, 0, 0});
  // Turned behind the walks: the rotation is put back as well.
  still->TVMeshHandle->SetQuaternion({0, 1, 0, 0});
  Step([&] { mover->SetPosition(6, 0, 0); });
  Velmor3DEntity::TweenAll(0.5f);
  const cTV_3DQUATERNION q = still->TVMeshHandle->GetQuaternion();
  EXPECT_NEAR(q.w, 1, 1e-5f);
  EXPECT_NEAR(q.y, 0, 1e-5f);
}

TEST_F(EntityTest, ReparentingBetweenTwoCapturesKeepsTheLocalTweenAndTheNewParentsPlace) {
  auto first = engine->CreateBox(1, 1, 1, 0);
  auto second = engine->CreateBox(1, 1, 1, 0);
  auto child = engine->CreateBox(1, 1, 1, 0);
  first->SetStatic();
  second->SetStatic();
  first->SetPosition(10, 0, 0);
  second->SetPosition(20, 0, 0);
  child->SetParent(first.get());
  Step(1, *child);
  Step(1, *child);
  Velmor3DEntity::TweenAll(0.5f);
  float x = 0, y = 0, z = 0;
  child->GetGlobalPosition(x, y, z);
  EXPECT_NEAR(x, 11, 1e-4f);
  child->SetParent(second.get());
  Velmor3DEntity::TweenAll(0.5f);
  child->GetGlobalPosition(x, y, z);
  EXPECT_NEAR(x, 21, 1e-4f);
  Step(3, *child);
  Velmor3DEntity::TweenAll(0.5f);
  child->GetGlobalPosition(x, y, z);
  EXPECT_NEAR(x, 22, 1e-4f);
}

TEST_F(EntityTest, DestroyingAndCreatingBetweenCapturesKeepsEveryRecordWithItsEntity) {
  std::vector<std::shared_ptr<Velmor3DMesh>> meshes;
  for (int i = 0; i < 6; ++i) meshes.push_back(engine->CreateBox(1, 1, 1, 0));
  for (int i = 0; i < 6; ++i) meshes[i]->SetPosition(static_cast<float>(i), 0, 0);
  Step([] {});
  const int before = Velmor3DEntity::TweenAll(0.5f);
  // The first one goes (the last record takes its place), one becomes static, two are made while
  // a third goes, and a static one comes back.
  meshes[0]->Destroy(0, 0);
  meshes[2]->SetStatic();
  meshes.push_back(engine->CreateBox(1, 1, 1, 0));
  meshes[3]->Destroy(0, 0);
  meshes.push_back(engine->CreateBox(1, 1, 1, 0));
  meshes[6]->SetPosition(60, 0, 0);
  meshes[7]->SetPosition(70, 0, 0);
  ExpectRecordsMatch({meshes[1], meshes[2], meshes[4], meshes[5], meshes[6], meshes[7]});
  EXPECT_EQ(Velmor3DEntity::TweenAll(0.5f), before - 2 - 1 + 2);
  Step([&] {
    for (int i : {1, 4, 5, 6, 7}) meshes[i]->SetPosition(static_cast<float>(i) + 100, 0, 0);
  });
  meshes[2]->SetDynamic();
  Step([] {});
  ExpectRecordsMatch({meshes[1], meshes[2], meshes[4], meshes[5], meshes[6], meshes[7]});
  Velmor3DEntity::TweenAll(0.5f);
  for (int i : {1, 4, 5, 6, 7}) {
    SCOPED_TRACE(i);
    ExpectNear(Shown(*meshes[i]), {static_cast<float>(i) + 100, 0, 0});
  }
  ExpectNear(Shown(*meshes[2]), {2, 0, 0});
  // Released without Destroy: its record goes with it and the one that took its place stays right.
  auto loose = std::make_shared<Velmor3DMesh>();
  meshes.push_back(engine->CreateBox(1, 1, 1, 0));
  const int withLoose = Velmor3DEntity::TweenAll(0.5f);
  loose.reset();
  EXPECT_EQ(Velmor3DEntity::TweenAll(0.5f), withLoose - 1);
  ExpectRecordsMatch({meshes[1], meshes[2], meshes[4], meshes[5], meshes[6], meshes[7], meshes[8]});
}

TEST_F(EntityTest, AnEngineObjectReplacedBetweenCapturesIsReadAfresh) {
  auto mesh = engine->CreateBox(1, 1, 1, 0);
  Step(5, *mesh);
  Step(5, *mesh);
  Velmor3DEntity::TweenAll(0.5f);
  auto fresh = engine->TVScene->CreateMeshBuilder("Fresh");
  fresh->SetPosition(-4, 0, 0);
  mesh->TVMeshHandle = fresh;
  Velmor3DEntity::TweenAll(0.5f);
  ExpectNear(Shown(*mesh), {5, 0, 0});
  mesh->SetDynamic();  // a jump: the next capture starts from the new object
  mesh->SetPosition(-4, 0, 0);
  Step(-4, *mesh);
  Velmor3DEntity::TweenAll(0.5f);
  ExpectNear(Shown(*mesh), {-4, 0, 0});
}

TEST_F(EntityTest, AnEntityHandedAnotherObjectWhileNothingMovesPutsItWhereTheEntityIs) {
  auto mesh = engine->CreateBox(1, 1, 1, 0);
  auto other = engine->TVScene->CreateMeshBuilder("Other");
  other->SetPosition(-4, 0, 0);
  Step(5, *mesh);
  Step(5, *mesh);
  Velmor3DEntity::TweenAll(0.5f);
  // No transform moves from here on: only the hold is pointed elsewhere.
  mesh->TVMeshHandle = other;
  Step([] {});
  Velmor3DEntity::TweenAll(0.5f);
  ExpectNear(other->GetPosition(), {5, 0, 0});
}

// Objects made and destroyed elsewhere change no still entity's object: the walks must not write
// them again (each write would count as a move), yet still see one moved behind them.
TEST_F(EntityTest, ObjectsMadeOrDestroyedElsewhereLeaveStillEntitiesUnwritten) {
  std::vector<std::shared_ptr<Velmor3DMesh>> meshes;
  for (int i = 0; i < 4; ++i) meshes.push_back(engine->CreateBox(1, 1, 1, 0));
  Step([&] { meshes[0]->SetPosition(3, 0, 0); });
  Step([] {});
  Velmor3DEntity::TweenAll(0.5f);
  auto elsewhere = engine->TVScene->CreateMeshBuilder("Elsewhere");
  std::uint64_t before = platform::gfx::SceneTransform::ChangeCount();
  Step([] {});
  Velmor3DEntity::TweenAll(0.5f);
  EXPECT_EQ(platform::gfx::SceneTransform::ChangeCount(), before);
  engine->TVScene->DestroyMesh(elsewhere);
  before = platform::gfx::SceneTransform::ChangeCount();
  Step([] {});
  Velmor3DEntity::TweenAll(0.5f);
  EXPECT_EQ(platform::gfx::SceneTransform::ChangeCount(), before);
  // Moved behind the walks while another object is made: put back by the next capture.
  meshes[0]->TVMeshHandle->SetPosition(9, 0, 0);
  elsewhere = engine->TVScene->CreateMeshBuilder("Elsewhere");
  Step([] {});
  Velmor3DEntity::TweenAll(0.5f);
  ExpectNear(Shown(*meshes[0]), {3, 0, 0});
}

// Random steps, frames and moves (by the entities, behind them straight on their engine objects),
// holds handed between objects, entities made static and dynamic again and objects made between
// walks, against a model that reads and writes every dynamic entity in turn. After every operation
// each engine object must be where the model puts it.
class TweenModel {
 public:
  struct Pos {
    float x = 0, z = 0;
  };
  explicit TweenModel(int entities)
      : holds(entities),
        from(entities),
        to(entities),
        fresh(entities, true),
        still(entities, false) {
    for (int e = 0; e < entities; ++e) holds[e] = e;
    objects.resize(entities);
  }
  void CaptureBegin() {
    for (std::size_t e = 0; e < holds.size(); ++e) {
      if (still[e]) continue;
      Pos& shown = objects[holds[e]];
      if (fresh[e]) to[e] = shown;
      shown = to[e];
      from[e] = to[e];
    }
  }
  void CaptureEnd() {
    for (std::size_t e = 0; e < holds.size(); ++e) {
      if (still[e]) continue;
      to[e] = objects[holds[e]];
      if (fresh[e]) from[e] = to[e];
      fresh[e] = false;
    }
  }
  void Tween(float f) {
    for (std::size_t e = 0; e < holds.size(); ++e) {
      if (still[e]) continue;
      objects[holds[e]] = {from[e].x + (to[e].x - from[e].x) * f,
                           from[e].z + (to[e].z - from[e].z) * f};
    }
  }
  std::vector<Pos> objects;  // entities' own first, then the others in the order they were made
  std::vector<int> holds;    // per entity, which object it holds
  std::vector<int> free;     // objects no entity holds
  std::vector<Pos> from, to;
  std::vector<bool> fresh;
  std::vector<bool> still;  // static: no walk reads or writes it
};

TEST_F(EntityTest, RandomStepsFramesAndMovesShowWhatReadingAndWritingEveryEntityWould) {
  // More entities than the walks look ahead.
  constexpr int kEntities = 12, kMostObjects = 20;
  for (unsigned seed = 1; seed <= 12; ++seed) {
    std::mt19937 random(seed);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto place = [&] {
      return TweenModel::Pos{static_cast<float>(pick(9) - 4), static_cast<float>(pick(5))};
    };
    std::vector<std::shared_ptr<Velmor3DMesh>> meshes;
    std::vector<std::shared_ptr<CTVMesh>> objects;
    for (int e = 0; e < kEntities; ++e) {
      meshes.push_back(engine->CreateBox(1, 1, 1, 0));
      objects.push_back(meshes.back()->TVMeshHandle);
    }
    TweenModel model(kEntities);
    std::ostringstream log;
    auto makeObject = [&] {
      const TweenModel::Pos p = place();
      objects.push_back(engine->TVScene->CreateMeshBuilder("Other"));
      objects.back()->SetPosition(p.x, 0, p.z);
      model.free.push_back(static_cast<int>(model.objects.size()));
      model.objects.push_back(p);
      log << " make object " << model.objects.size() - 1;
    };
    for (int i = 0; i < 3; ++i) makeObject();
    auto moveEntity = [&] {
      const int e = pick(kEntities);
      const TweenModel::Pos p = place();
      meshes[e]->SetPosition(p.x, 0, p.z);
      model.objects[model.holds[e]] = p;
      log << " move entity " << e;
    };
    auto moveObject = [&] {
      const int o = pick(static_cast<int>(objects.size()));
      const TweenModel::Pos p = place();
      objects[o]->SetPosition(p.x, 0, p.z);
      model.objects[o] = p;
      log << " move object " << o;
    };
    for (int op = 0; op < 200; ++op) {
      switch (pick(9)) {
        case 0:
        case 1: {
          log << "\nstep:";
          Velmor3DEntity::CaptureAllDynamic_Begin();
          model.CaptureBegin();
          for (int n = pick(4); n > 0; --n) pick(4) == 0 ? moveObject() : moveEntity();
          Velmor3DEntity::CaptureAllDynamic_End();
          model.CaptureEnd();
          break;
        }
        case 2:
        case 3: {
          const float f = static_cast<float>(pick(5)) / 4;
          log << "\ntween " << f;
          Velmor3DEntity::TweenAll(f);
          model.Tween(f);
          break;
        }
        case 4:
          log << "\nbetween:";
          pick(2) == 0 ? moveObject() : moveEntity();
          break;
        case 5: {
          const int e = pick(kEntities);
          const int slot = pick(static_cast<int>(model.free.size()));
          std::swap(model.holds[e], model.free[slot]);
          meshes[e]->TVMeshHandle = objects[model.holds[e]];
          log << "\nentity " << e << " holds object " << model.holds[e];
          break;
        }
        case 6: {
          const int e = pick(kEntities);
          if (model.still[e]) {
            meshes[e]->SetDynamic();
            model.fresh[e] = true;
          } else {
            meshes[e]->SetStatic();
          }
          model.still[e] = !model.still[e];
          log << "\nentity " << e << (model.still[e] ? " static" : " dynamic");
          break;
        }
        default:
          log << "\nbetween:";
          if (static_cast<int>(objects.size()) < kMostObjects)
            makeObject();
          else
            moveObject();
          break;
      }
      for (std::size_t o = 0; o < objects.size(); ++o) {
        const cTV_3DVECTOR shown = objects[o]->GetPosition();
        if (std::abs(shown.x - model.objects[o].x) > 1e-4f ||
            std::abs(shown.z - model.objects[o].z) > 1e-4f) {
          ADD_FAILURE() << "seed " << seed << ", object " << o << " at (" << shown.x << ", "
                        << shown.z << "), expected (" << model.objects[o].x << ", "
                        << model.objects[o].z << ") after:" << log.str();
          return;
        }
      }
    }
    for (auto& m : meshes) m->Destroy(0, 0);
    for (int o : model.free) engine->TVScene->DestroyMesh(objects[o]);
  }
}

// Hands out one fixed block (and its size again and again): the next wrapper takes a released
// one's address, which a general allocator does only by chance.
template <class T>
struct OneBlock {
  using value_type = T;
  OneBlock() = default;
  template <class U>
  explicit OneBlock(const OneBlock<U>&) {}
  T* allocate(std::size_t n) {
    EXPECT_LE(n * sizeof(T), sizeof(block));
    return reinterpret_cast<T*>(block);
  }
  void deallocate(T*, std::size_t) {}
  bool operator==(const OneBlock&) const { return true; }
  alignas(std::max_align_t) static inline unsigned char block[256];
};

template <class W>
std::shared_ptr<W> WrapAt(TVHandle handle) {
  auto w = std::allocate_shared<W>(OneBlock<W>());
  w->WrapperHandle = handle;
  return w;
}

// The walks keep where each entity's engine object keeps its transform; these change it without a
// transform moving.
TEST_F(EntityTest, AnEntityHandedAnotherLivingEngineObjectIsTweenedThere) {
  auto mesh = engine->CreateBox(1, 1, 1, 0);
  auto other = engine->TVScene->CreateMeshBuilder("Other");  // made before the steps
  Step(5, *mesh);
  Step(5, *mesh);
  Velmor3DEntity::TweenAll(0.5f);
  const auto first = mesh->TVMeshHandle;
  mesh->TVMeshHandle = other;
  Step(9, *mesh);
  Velmor3DEntity::TweenAll(0.5f);
  ExpectNear(other->GetPosition(), {7, 0, 0});
  ExpectNear(first->GetPosition(), {5, 0, 0});
}

// The walks and an entity's own moves trust their cached target while no hold was pointed
// elsewhere: every way of doing so must be counted.
TEST(Velmor3DObjectHandle, EveryWayOfPointingAHoldElsewhereIsCounted) {
  auto a = std::make_shared<int>(1);
  auto b = std::make_shared<int>(2);
  Velmor3DObjectHandle<int> hold, other;
  other = b;
  const std::vector<std::pair<const char*, std::function<void()>>> ways{
      {"copy of a pointer", [&] { hold = a; }},
      {"moved pointer", [&] { hold = std::shared_ptr<int>(b); }},
      {"copy of a hold", [&] { hold = other; }},
      {"moved hold", [&] { hold = Velmor3DObjectHandle<int>(other); }},
      {"null", [&] { hold = nullptr; }},
      {"reset", [&] { hold.reset(); }},
      {"swap", [&] { hold.swap(other); }},
  };
  for (const auto& [name, way] : ways) {
    SCOPED_TRACE(name);
    const std::uint64_t before = Velmor3DObjectHandleChanges::Count();
    way();
    EXPECT_GT(Velmor3DObjectHandleChanges::Count(), before);
  }
  // Still a shared pointer for everyone who reads it.
  hold = a;
  const std::shared_ptr<int>& plain = hold;
  EXPECT_EQ(plain.use_count(), 2);
  EXPECT_EQ(*hold, 1);
}

TEST_F(EntityTest, AWrapperReleasedAndANewOneAroundAnotherObjectIsTweenedThere) {
  const int a = platform::gfx::CreateMeshObject("A");
  const int b = platform::gfx::CreateMeshObject("B");
  auto mesh = std::make_shared<Velmor3DMesh>();
  mesh->TVMeshHandle = WrapAt<CTVMesh>(a);
  Step(5, *mesh);
  Step(5, *mesh);
  Velmor3DEntity::TweenAll(0.5f);
  mesh->TVMeshHandle.reset();
  mesh->TVMeshHandle = WrapAt<CTVMesh>(b);  // at the released wrapper's address
  Step(7, *mesh);
  Velmor3DEntity::TweenAll(0.5f);
  EXPECT_EQ(platform::gfx::MeshTable().Find(b)->transform.Position().x, 6);
  EXPECT_EQ(platform::gfx::MeshTable().Find(a)->transform.Position().x, 5);
  mesh->Destroy(0, 0);
}

TEST_F(EntityTest, AnEngineObjectDestroyedBehindItsEntityReadsAsNothingAndTakesNoWrites) {
  auto mesh = engine->CreateBox(1, 1, 1, 0);
  Step(5, *mesh);
  Step(6, *mesh);
  Velmor3DEntity::TweenAll(0.5f);
  engine->TVScene->DestroyMesh(mesh->TVMeshHandle);
  // The frames and the next step reach nothing (memory checkers see any stale reach).
  Velmor3DEntity::TweenAll(0.25f);
  Step(9, *mesh);
  Velmor3DEntity::TweenAll(0.5f);
  ExpectNear(Shown(*mesh), {0, 0, 0});
  EXPECT_EQ(platform::gfx::MeshTable().Find(mesh->getIndex()), nullptr);
}

TEST_F(EntityTest, OutliningBetweenCapturesDrawsTheTweenedEntityInTheOutlinePass) {
  auto mesh = engine->CreateBox(1, 1, 1, 0);
  Step(0, *mesh);
  Step(8, *mesh);
  mesh->EnableOutline();
  Velmor3DEntity::TweenAll(0.5f);
  Velmor3DRenderableEntity::RenderOutlinePass();
  EXPECT_EQ(platform::gfx::MeshTable().Find(mesh->getIndex())->renderCount, 1);
  ExpectNear(Shown(*mesh), {4, 0, 0});
  mesh->DisableOutline();
  Step(8, *mesh);
  Velmor3DEntity::TweenAll(0.5f);
  Velmor3DRenderableEntity::RenderOutlinePass();
  EXPECT_EQ(platform::gfx::MeshTable().Find(mesh->getIndex())->renderCount, 1);
  ExpectNear(Shown(*mesh), {8, 0, 0});
}

TEST_F(EntityTest, ACameraRotationIsRememberedAsTheCameraHoldsIt) {
  auto camera = engine->CreateCamera("Eye");
  // Not of unit length: the camera keeps it normalised.
  Step([&] { camera->SetQuaternion({0, 0, 0, 2}); });
  Velmor3DEntity::TweenAll(0.5f);
  const cTV_3DQUATERNION held = camera->TVCameraHandle->GetQuaternion();
  Step([] {});
  ASSERT_NE(camera->TweenPoses(), nullptr);
  const cTV_3DQUATERNION to = camera->TweenPoses()->TweenTo.Rotation;
  EXPECT_EQ(to.x, held.x);
  EXPECT_EQ(to.y, held.y);
  EXPECT_EQ(to.z, held.z);
  EXPECT_EQ(to.w, held.w);
}

// What a camera shows is kept with its record, not with the record's place: when an earlier record
// leaves and the camera's takes its place, a frame that shows the camera where it already stands
// writes nothing to it.
TEST_F(EntityTest, ACameraWhoseRecordTakesAnotherPlaceKeepsWhatItShows) {
  auto mesh = engine->CreateBox(1, 1, 1, 0);
  auto camera = engine->CreateCamera("Eye");
  Step([] {});
  Step([&] { camera->SetPosition(1, 2, 3); });
  Velmor3DEntity::TweenAll(0.5f);
  // The last record takes the place of the one that leaves.
  mesh->SetStatic();
  const std::uint64_t before = platform::gfx::SceneTransform::ChangeCount();
  Velmor3DEntity::TweenAll(0.5f);
  EXPECT_EQ(platform::gfx::SceneTransform::ChangeCount(), before);
  ExpectNear(camera->TVCameraHandle->GetPosition(), {0.5f, 1, 1.5f});
}

}  // namespace
