// Lines, cameras, materials and the storing of brushes per group.

#include <limits>

#include "engine/render/brushes/VelmorMaterial.h"
#include "engine/render/entities/Velmor3DCamera.h"
#include "engine/render/entities/Velmor3DLine.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/resources/VelmorTexture.h"
#include "foundation/tv3d65/core/CTVCamera.h"
#include "foundation/tv3d65/surfaces/CTVMaterialFactory.h"
#include "tests/support/EntityTestSupport.h"

namespace {

using velmor::test::EntityTest;
using velmor::test::ExpectNear;

TEST(LineRecord, DistancesAlongTheLineStopAtItsEnds) {
  auto line = Velmor3DLine::Create(1, 0, 0, 1, 0, 10);
  EXPECT_FLOAT_EQ(line->Length, 10);
  ExpectNear(line->Unit, {0, 0, 1});
  ExpectNear(line->DistanceFromStart(4), {1, 0, 4});
  ExpectNear(line->DistanceFromStart(10), {1, 0, 10});
  // One past the length of 10 gives the end point itself, and likewise 12 back from the end gives
  // the start.
  ExpectNear(line->DistanceFromStart(11), {1, 0, 10});
  ExpectNear(line->DistanceFromEnd(4), {1, 0, 6});
  ExpectNear(line->DistanceFromEnd(12), {1, 0, 0});
  // From inside the line the move stops at the end, so 9 + 2 gives 10. A point already beyond it
  // is not pulled back: 20 + 2 gives 22 on the next line.
  ExpectNear(line->ForwardFromPoint({1, 0, 9}, 2), {1, 0, 10});
  ExpectNear(line->ForwardFromPoint({1, 0, 20}, 2), {1, 0, 22});
  // Backwards the start is the limit: 1 - 2 would be -1 and stops at 0, while 5 - 2 = 3 lies
  // within the line.
  ExpectNear(line->BackwardFromPoint({1, 0, 1}, 2), {1, 0, 0});
  ExpectNear(line->BackwardFromPoint({1, 0, 5}, 2), {1, 0, 3});
}

TEST(LineRecord, AZeroLengthLineHasNoDirectionAndNeverMoves) {
  auto line = Velmor3DLine::Create(2, 3, 4, 2, 3, 4);
  EXPECT_EQ(line->Length, 0);
  // With a length of 0 there is nothing to divide by, so the direction is the zero vector and not
  // NaN.
  ExpectNear(line->Unit, {0, 0, 0});
  ExpectNear(line->DistanceFromStart(0), {2, 3, 4});
  ExpectNear(line->ForwardFromPoint({0, 0, 0}, 0), {0, 0, 0});
}

TEST_F(EntityTest, DuplicatedCameraStartsAtTheSourceTransformAndIsIndependent) {
  auto camera = engine->CreateCamera("Eye");
  camera->SetPosition(1, 2, 3);
  camera->SetLookAt(1, 2, 10);
  auto copy = camera->Duplicate("Copy", 0);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->getIndex(), camera->getIndex());
  ExpectNear(copy->GetPositionVector(), {1, 2, 3});
  // Moving the copy must not reach the source, which is read back on the next line.
  copy->SetPosition(9, 9, 9);
  ExpectNear(camera->GetPositionVector(), {1, 2, 3});
  EXPECT_EQ(camera->getName(), "");
  ExpectNear(camera->GetScaleVector(), {0, 0, 0});
}

TEST_F(EntityTest, MaterialPushesItsValuesWhenInstantiatedAndClonesGetTheirOwn) {
  auto m = engine->CreateMaterial("unused");
  m->SetDiffuse(0.5f, 0.25f, 0.125f, 1);
  m->SetPower(7);
  m->SetOpacity(0.5f);
  // The values set so far live only in the record. A handle of 0 means that the engine has no
  // material yet, and a clone made now has none either.
  EXPECT_EQ(m->TVMaterial, 0);
  auto plainCopy = m->Clone();
  EXPECT_EQ(plainCopy->Instantiated, 0);
  EXPECT_EQ(plainCopy->TVMaterial, 0);

  m->Instantiate();
  CTVMaterialFactory& f = *engine->TVMaterialFactory;
  EXPECT_NE(m->TVMaterial, 0);
  // Read from the factory by handle, to show that Instantiate passed on values set before the
  // engine material existed.
  EXPECT_FLOAT_EQ(f.GetDiffuse(m->TVMaterial).g, 0.25f);
  EXPECT_EQ(f.GetPower(m->TVMaterial), 7);
  auto copy = m->Clone();
  EXPECT_EQ(copy->Instantiated, 1);
  EXPECT_NE(copy->TVMaterial, 0);
  // A clone of an instantiated material gets a handle of its own, so the two do not share one
  // engine material.
  EXPECT_NE(copy->TVMaterial, m->TVMaterial);
  EXPECT_FLOAT_EQ(f.GetDiffuse(copy->TVMaterial).b, 0.125f);
}

TEST_F(EntityTest, PaintingStoresPerGroupOrForAllAndComplexBlendingMeansAlpha) {
  auto mesh = engine->CreateMesh("Floors");
  // Three floors at heights 0, 1 and 2 give three groups. CalculateGroups must follow, because the
  // brushes are stored one per group.
  for (int g = 0; g < 3; ++g) mesh->TVMeshHandle->AddFloor(0, 0, 0, 1, 1, static_cast<float>(g));
  mesh->CalculateGroups();
  ASSERT_EQ(mesh->CountGroups(), 3);
  mesh->PaintWithDefaultBrush();
  auto a = engine->CreateBrush(), b = engine->CreateBrush();
  // Group -1 stands for all groups, so every slot holds the same brush and AllOneBrush is set;
  // painting a single group afterwards clears it.
  mesh->Paint(a, -1, 0);
  EXPECT_EQ(mesh->AllOneBrush, 1);
  EXPECT_EQ(mesh->Brush, (std::vector<std::shared_ptr<VelmorBrush>>{a, a, a}));
  mesh->Paint(b, 1, 0);
  EXPECT_EQ(mesh->AllOneBrush, 0);
  EXPECT_EQ(mesh->Brush, (std::vector<std::shared_ptr<VelmorBrush>>{a, b, a}));

  auto complex = engine->CreateBrush();
  complex->SimpleBlendingMode = 5;
  complex->SourceBlendingMode = 1;
  complex->DestBlendingMode = 0;
  // With 1 as the last argument the brush is applied but not stored: slot 2 still holds a, while
  // the mesh moves to the alpha list. Repaint then applies the stored brush and brings it back to
  // opaque.
  mesh->Paint(complex, 2, 1);
  EXPECT_EQ(mesh->Brush[2], a);
  EXPECT_EQ(mesh->RenderLink.List(), &Velmor3DRenderableEntity::AlphaList());
  mesh->Repaint(2);
  EXPECT_EQ(mesh->RenderLink.List(), &Velmor3DRenderableEntity::OpaqueList());

  // The groups are 0 to 2. Painting group 7 is logged as an exception and must not make the brush
  // vector grow.
  mesh->Paint(a, 7, 0);
  EXPECT_NE(EngineLog().find("*Exception* Velmor3DMesh->VelmorPaint_Store - Mesh:Floors Group:7"),
            std::string::npos);
  EXPECT_EQ(mesh->Brush.size(), 3u);
}

TEST_F(EntityTest, FallbackMaterialsStoreWithoutApplyingTheOtherSet) {
  auto mesh = engine->CreateBox(1, 1, 1, 0);
  // With this set, Paint only stores its brush: Brush[0] changes but the glow of the mesh does
  // not. PaintFallback is the call that takes effect.
  mesh->bUseFallbackMaterials = 1;
  auto glowing = engine->CreateBrush();
  glowing->GlowEnabled = 1;
  mesh->Paint(glowing, -1, 0);
  EXPECT_EQ(mesh->Brush[0], glowing);
  EXPECT_EQ(mesh->GlowEnabled, 0);
  mesh->PaintFallback(glowing, -1, 0);
  EXPECT_EQ(mesh->GlowEnabled, 1);
}

}  // namespace
