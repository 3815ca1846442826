// Texture animation: the four aspect kinds' arithmetic, their XML, and a stage effect moving a
// mesh's texture coordinates.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/brushes/VelmorTextureEffect.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "platform/gfx/geometry/SceneMeshes.h"
#include "tests/engine/render/brushes/BrushTestSupport.h"

namespace velmor::test {
namespace {

using Aspect = std::shared_ptr<VelmorTextureAspectEffect>;

// The samples pin down how CurrentValue moves with time given in milliseconds and rates given per
// second.
TEST(TextureAspectEffect, KindsFollowTheirTimeFunctions) {
  Aspect add = VelmorTextureAspectEffect::CreateOfKind(1, 0, 0.5f, 0, 0, 0);
  add->ReturnCurrentValue(1000);  // the first update measures from 0
  EXPECT_FLOAT_EQ(add->CurrentValue, 0.5f);
  // Two seconds after the last update at 0.5 a second adds 1.0 to the 0.5 already held, so the
  // value accumulates and is not worked out afresh from the time.
  EXPECT_FLOAT_EQ(add->ReturnCurrentValue(3000), 1.5f);

  Aspect bounce = VelmorTextureAspectEffect::CreateOfKind(3, 0.9f, 1, 0, 1, 0);
  // Setting LastFrame by hand makes the next call span 300 ms. The unchecked cast relies on kind 3
  // creating an AddBounce.
  static_cast<VelmorTextureAspectEffect_AddBounce&>(*bounce).LastFrame = 1000;
  // 0.9 + 0.3 = 1.2 passes the upper limit of 1 by 0.2 and is folded back to 0.8. The direction
  // flips too, so the next 100 ms subtract 0.1.
  EXPECT_NEAR(bounce->ReturnCurrentValue(1300), 0.8f, 1e-5f);
  EXPECT_EQ(static_cast<VelmorTextureAspectEffect_AddBounce&>(*bounce).UpDown, -1);
  EXPECT_NEAR(bounce->ReturnCurrentValue(1400), 0.7f, 1e-5f);

  Aspect loop = VelmorTextureAspectEffect::CreateOfKind(2, 0.9f, 1, 0, 1, 0);
  static_cast<VelmorTextureAspectEffect_AddLoop&>(*loop).LastFrame = 1000;
  // The same overshoot to 1.2 wraps round to the lower limit here, giving 0.2.
  EXPECT_NEAR(loop->ReturnCurrentValue(1300), 0.2f, 1e-5f);

  Aspect wave = VelmorTextureAspectEffect::CreateOfKind(4, 0, 2, 1000, 0, 0);
  // The samples fit 2 x |cos(pi x t / 1000)|: full height at 0 and 1000, zero at 500, and 2 x
  // 0.7071 at 1250.
  EXPECT_NEAR(wave->ReturnCurrentValue(0), 2.0f, 1e-5f);
  EXPECT_NEAR(wave->ReturnCurrentValue(500), 0.0f, 1e-5f);
  EXPECT_NEAR(wave->ReturnCurrentValue(1000), 2.0f, 1e-5f);
  EXPECT_NEAR(wave->ReturnCurrentValue(1250), std::sqrt(2.0f), 1e-4f);
  Aspect flat = VelmorTextureAspectEffect::CreateOfKind(4, 0, 2, 0, 0, 0);
  // A zero period has to give 0, not a division by zero.
  EXPECT_EQ(flat->ReturnCurrentValue(700), 0.0f);

  // Kinds outside 1 to 4 give a null pointer, which callers must expect.
  EXPECT_FALSE(VelmorTextureAspectEffect::CreateOfKind(0, 0, 0, 0, 0, 0));
  EXPECT_FALSE(VelmorTextureAspectEffect::CreateOfKind(5, 0, 0, 0, 0, 0));
}

TEST(TextureAspectEffect, CloneCopiesValuesAndState) {
  Aspect bounce = VelmorTextureAspectEffect::CreateOfKind(3, 0.5f, 1, 0, 1, 9);
  bounce->ReturnCurrentValue(600);
  Aspect copy = bounce->Clone();
  EXPECT_EQ(copy->GetAspectEffectType(), 3);
  EXPECT_FLOAT_EQ(copy->Value4, 9.0f);
  EXPECT_FLOAT_EQ(copy->CurrentValue, bounce->CurrentValue);
  EXPECT_EQ(static_cast<VelmorTextureAspectEffect_AddBounce&>(*copy).UpDown,
            static_cast<VelmorTextureAspectEffect_AddBounce&>(*bounce).UpDown);
  // Both move on from the same state, so equal results here also need the clone to have taken over
  // the time of the last update.
  EXPECT_FLOAT_EQ(copy->ReturnCurrentValue(700), bounce->ReturnCurrentValue(700));
}

TEST_F(BrushTest, StageEffectMovesTheMeshTextureCoordinates) {
  auto brush = std::make_shared<VelmorBrush>();
  auto scroll = std::make_shared<VelmorTextureEffect>();
  // At a rate of 1 a second, 500 ms gives 0.5; the rotation's 90 a second gives 45. The scales
  // start at 1 with rate 0 and so stay put.
  scroll->TranslateUEffect = VelmorTextureAspectEffect::CreateOfKind(1, 0, 1, 0, 0, 0);
  scroll->ScaleUEffect = VelmorTextureAspectEffect::CreateOfKind(1, 1, 0, 0, 0, 0);
  scroll->ScaleVEffect = VelmorTextureAspectEffect::CreateOfKind(1, 1, 0, 0, 0, 0);
  scroll->RotationEffect = VelmorTextureAspectEffect::CreateOfKind(1, 0, 90, 0, 0, 0);
  brush->StageEffect[1] = scroll;
  auto mesh = engine->CreateBox(1, 1, 1, 0);
  mesh->Paint(brush, 0, 0);
  scroll->UpdateAt(*mesh, 0, 1, 500);
  EXPECT_FLOAT_EQ(scroll->TranslateU, 0.5f);
  EXPECT_FLOAT_EQ(scroll->Rotation, 45.0f);
  const platform::gfx::MeshObject* object =
      platform::gfx::MeshTable().Find(mesh->TVMeshHandle->WrapperHandle);
  ASSERT_TRUE(object);
  EXPECT_FLOAT_EQ(object->groups.at(0).texModTranslateU, 0.5f);
  EXPECT_FLOAT_EQ(object->groups.at(0).texModScaleU, 1.0f);
  // Update through the brush reaches the same stage effect with the timer's time.
  brush->Update(*mesh, 0);
  // The timer's time is not fixed by the test, so it can check for a change but not for an exact
  // value.
  EXPECT_NE(scroll->TranslateU, 0.5f);
}

}  // namespace
}  // namespace velmor::test
