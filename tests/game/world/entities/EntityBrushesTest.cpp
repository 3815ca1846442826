// The demo level's props and areas painted with the brush library's surfaces, their shadow meshes
// with the shadow casters that follow them, the shadow switches of entities and areas, and the
// ghost of a soldier no longer in sight: a frozen copy of its body in the unseen-actor brushes.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/render/brushes/VelmorBrush.h"
#include "engine/render/brushes/VelmorBrushObjectLibrary.h"
#include "engine/render/effects/VelmorShadowMappingSystem.h"
#include "engine/render/entities/Velmor3DActor.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorEngineCaps.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/content/VelmorLibraryIndex.h"
#include "game/shell/settings/VelmorGraphicsSettings.h"
#include "game/tactics/VelmorMousePickController.h"
#include "game/tactics/sight/VelmorUnseenMesh.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/level/VelmorArea.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/objects/VelmorPickRef.h"
#include "tests/support/DemoDataGraphicsTest.h"

namespace velmor::test {
namespace {

class EntityBrushesTest : public DemoLevelGraphicsTest {
 protected:
  void SetUp() override {
    DemoLevelGraphicsTest::SetUp();
    VelmorBrushObjectLibrary::Main().LoadLibrary();
    // A device with shader model 3 and the game's brushes, as the game fetches them at start.
    VelmorEngineCaps::PSVersion = VelmorEngineCaps::VSVersion = 3.0f;
    VelmorGame::StandardBrush = VelmorBrushLibraryIndex::GetBrush("DevBrushes", "StandardBrush");
    VelmorGame::UnseenActorBrush =
        VelmorBrushLibraryIndex::GetBrush("EngineBrushes", "UnseenActor");
    VelmorGame::UnseenActorFBBrush =
        VelmorBrushLibraryIndex::GetBrush("EngineBrushes", "UnseenActorFB");
    VelmorShadowMappingSystem::ShadowCasterBrush =
        VelmorBrushLibraryIndex::GetBrush("EngineBrushes", "ShadowCasterBrush");
  }
  // The demo level made current, preloaded and instantiated as a mission does it.
  VelmorLevel& Demo() { return LoadDemo(1); }
  template <class T>
  T* Object(const std::string& name) {
    auto it = level_->ObjectList.find(name);
    return it == level_->ObjectList.end() ? nullptr : dynamic_cast<T*>(it->second.get());
  }
  static std::string NameOf(const std::shared_ptr<VelmorBrush>& brush) {
    std::string name, category;
    if (brush) VelmorBrushLibraryIndex::GetObjectDetails(*brush, name, category);
    return category + name;
  }
};

TEST_F(EntityBrushesTest, PropsAndAreasWearTheirSurfacesAndTheirShadowMeshesCastShadows) {
  Demo();
  struct Case {
    const char* object;
    const char* surface;
  };
  for (const Case& c : {Case{"Crate", "\\Surfaces\\Wood"}, Case{"Door", "\\Surfaces\\Wood"},
                        Case{"Barrel", "\\Surfaces\\MetalCrate"}}) {
    SCOPED_TRACE(c.object);
    VelmorEntity* e = Object<VelmorEntity>(c.object);
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(e->BaseMesh && e->ShadowMesh);
    ASSERT_FALSE(e->BaseMesh->Brush.empty());
    EXPECT_EQ(NameOf(e->BaseMesh->Brush[0]), c.surface);
    EXPECT_EQ(NameOf(e->BaseMesh->FallbackBrush[0]), std::string(c.surface) + "FB");
    // The surfaces' effects mask nothing by alpha: the shadow mesh takes the plain caster.
    ASSERT_FALSE(e->ShadowMesh->Brush.empty());
    EXPECT_EQ(e->ShadowMesh->Brush[0], VelmorShadowMappingSystem::ShadowCasterBrush);
    EXPECT_EQ(e->ShadowMesh->CastShadows, 1);
  }
  VelmorArea* wall = Object<VelmorArea>("Wall");
  ASSERT_NE(wall, nullptr);
  ASSERT_TRUE(wall->BaseMesh && wall->ShadowMesh);
  EXPECT_EQ(NameOf(wall->BaseMesh->Brush[0]), "\\Surfaces\\Wall");
  EXPECT_EQ(wall->ShadowMesh->Brush[0], VelmorShadowMappingSystem::ShadowCasterBrush);
  VelmorArea* floor = Object<VelmorArea>("Floor");
  ASSERT_NE(floor, nullptr);
  EXPECT_EQ(NameOf(floor->BaseMesh->Brush[0]), "\\Surfaces\\Floor");
}

TEST_F(EntityBrushesTest, TheShadowSwitchesSetTheirFlagAndTheMeshes) {
  Demo();
  VelmorEntity* crate = Object<VelmorEntity>("Crate");
  VelmorArea* wall = Object<VelmorArea>("Wall");
  ASSERT_TRUE(crate && wall);
  struct Switchable {
    VelmorBaseObject* object;
    Velmor3DMesh* base;
    Velmor3DMesh* shadow;
  };
  for (const Switchable& s : {Switchable{crate, crate->BaseMesh.get(), crate->ShadowMesh.get()},
                              Switchable{wall, wall->BaseMesh.get(), wall->ShadowMesh.get()}}) {
    SCOPED_TRACE(s.object->Name);
    ASSERT_TRUE(s.base && s.shadow);
    s.object->DisableShadowCasting();
    EXPECT_EQ(s.object->IsShadowCastingEnabled(), 0);
    EXPECT_EQ(s.shadow->CastShadows, 0);
    s.object->EnableShadowCasting();
    EXPECT_EQ(s.object->IsShadowCastingEnabled(), 1);
    EXPECT_EQ(s.shadow->CastShadows, 1);
    s.object->DisableShadowReceiving();
    EXPECT_EQ(s.object->IsShadowReceivingEnabled(), 0);
    EXPECT_EQ(s.base->ReceiveShadows, 0);
    s.object->EnableShadowReceiving();
    EXPECT_EQ(s.object->IsShadowReceivingEnabled(), 1);
    EXPECT_EQ(s.base->ReceiveShadows, 1);
    // Without dynamic lighting the mesh wears its fallback brushes.
    s.object->DisableDynamicLighting();
    EXPECT_EQ(s.base->bUseFallbackMaterials, 1);
    s.object->EnableDynamicLighting();
    EXPECT_EQ(s.base->bUseFallbackMaterials, 0);
  }
}

TEST_F(EntityBrushesTest, PaintingRecordsTheBrushAndAMissingLibraryBrushIsLoggedAndReplaced) {
  Demo();
  VelmorEntity* crate = Object<VelmorEntity>("Crate");
  ASSERT_TRUE(crate && crate->BaseMesh);
  auto metal = VelmorBrushLibraryIndex::GetBrush("\\Surfaces\\", "MetalCrate");
  ASSERT_NE(metal, nullptr);
  crate->PaintBest(metal, -1, 0);
  ASSERT_FALSE(crate->BaseBrushNameInfo.empty());
  for (std::size_t i = 0; i < crate->BaseBrushNameInfo.size(); ++i) {
    EXPECT_EQ(crate->BaseBrushCategoryInfo[i] + crate->BaseBrushNameInfo[i],
              "\\Surfaces\\MetalCrate");
  }
  EXPECT_EQ(crate->BaseMesh->Brush[0], metal);

  // Preloading a crate whose group names a brush the library lacks: logged, the default brush.
  auto copy = std::dynamic_pointer_cast<VelmorEntity>(crate->CloneBase(1));
  ASSERT_NE(copy, nullptr);
  copy->AllOneBaseBrush = 0;
  copy->BaseBrushCategoryInfo = {"\\Surfaces\\"};
  copy->BaseBrushNameInfo = {"NoSuchBrush"};
  copy->Preloaded = 0;
  copy->PreloadResources(0);
  ASSERT_NE(copy->BaseMesh_Preload, nullptr);
  EXPECT_EQ(copy->BaseMesh_Preload->Brush[0], VelmorGame::StandardBrush);
  EXPECT_NE(Errors().find("Cannot find Brush in Library - Cat:\\Surfaces\\ Name:NoSuchBrush"),
            std::string::npos)
      << Errors();
  copy->Destroy();
}

TEST_F(EntityBrushesTest, AnUnseenSoldiersGhostIsAFrozenCopyOfItsBodyInTheUnseenBrushes) {
  Demo();
  VelmorActor* raider = Object<VelmorActor>("Raider");
  ASSERT_TRUE(raider && raider->BaseActor);
  raider->MakeUnseenMesh();
  ASSERT_TRUE(raider->UnseenMesh && raider->UnseenMesh->Mesh);
  Velmor3DMesh& ghost = *raider->UnseenMesh->Mesh;
  EXPECT_EQ(ghost.Brush[0], VelmorGame::UnseenActorBrush);
  EXPECT_EQ(ghost.FallbackBrush[0], VelmorGame::UnseenActorFBBrush);
  EXPECT_EQ(ghost.IsEnabled(), 1);
  // The copy covers the body where it stood.
  cTV_3DVECTOR bodyMin, bodyMax, ghostMin, ghostMax;
  raider->BaseActor->GetBoundingBox(bodyMin, bodyMax, 0);
  ghost.GetBoundingBox(ghostMin, ghostMax, 0);
  EXPECT_NEAR(ghostMin.y, bodyMin.y, 0.05f);
  EXPECT_NEAR(ghostMax.y, bodyMax.y, 0.05f);
  EXPECT_NEAR(ghostMin.x, bodyMin.x, 0.05f);
  EXPECT_NEAR(ghostMax.z, bodyMax.z, 0.05f);
  // Seen again: the ghost goes.
  raider->UnseenMesh->Disable();
  EXPECT_EQ(ghost.IsEnabled(), 0);
}

TEST_F(EntityBrushesTest, AGhostIsMadeWhereTheSoldierStandsWithItsTwoTargetControllers) {
  Demo();
  auto raider = std::dynamic_pointer_cast<VelmorActor>(level_->ObjectList.at("Raider"));
  ASSERT_TRUE(raider && raider->BaseActor);
  raider->MakeUnseenMesh();
  ASSERT_TRUE(raider->UnseenMesh && raider->UnseenMesh->Mesh);
  // The place is kept, for the caption over the ghost, the aim at it and a saved level.
  EXPECT_EQ(raider->UnseenMeshPositionX, raider->XPos);
  EXPECT_EQ(raider->UnseenMeshPositionY, raider->YPos);
  EXPECT_EQ(raider->UnseenMeshPositionZ, raider->ZPos);
  // Clicking the ghost attacks or uses the soldier; both wait, off, for a mode that wants them.
  struct Expected {
    std::shared_ptr<VelmorMousePickController> VelmorActor::*field;
    const char* name;
  };
  for (const Expected& e :
       {Expected{&VelmorActor::UnseenWeaponTargetMPController, "Raider_UNSEENWEAPONTARGET_MPC"},
        Expected{&VelmorActor::UnseenUseMPController, "Raider_UNSEENUSE_MPC"}}) {
    SCOPED_TRACE(e.name);
    const auto& mpc = (*raider).*e.field;
    ASSERT_TRUE(mpc);
    EXPECT_EQ(mpc->Name, e.name);
    EXPECT_EQ(mpc->Mesh, raider->UnseenMesh->Mesh);
    EXPECT_EQ(mpc->Enabled, 0);
    EXPECT_EQ(VelmorPickRef::Target<VelmorActor>(mpc->CustomObject), raider);
  }
  // Made again, the ghost's old controllers go with its old mesh.
  const std::size_t controllers = VelmorMousePickController::AllControllers.size();
  raider->MakeUnseenMesh();
  EXPECT_EQ(VelmorMousePickController::AllControllers.size(), controllers);
  EXPECT_EQ(raider->UnseenWeaponTargetMPController->Mesh, raider->UnseenMesh->Mesh);

  // An instantiated soldier's ghost goes to the place stored with it, which it keeps.
  raider->UnseenMeshPositionX = 3.5f;
  raider->UnseenMeshPositionY = 0.0f;
  raider->UnseenMeshPositionZ = 4.5f;
  raider->InstantiateActorMeshes(0);
  ASSERT_TRUE(raider->UnseenMesh);
  EXPECT_EQ(raider->UnseenMesh->Position.x, 3.5f);
  EXPECT_EQ(raider->UnseenMesh->Position.z, 4.5f);
  EXPECT_EQ(raider->UnseenMeshPositionX, 3.5f);
  EXPECT_EQ(raider->UnseenMeshPositionZ, 4.5f);
  EXPECT_EQ(raider->UnseenMesh->Enabled, 0);
}

}  // namespace
}  // namespace velmor::test
