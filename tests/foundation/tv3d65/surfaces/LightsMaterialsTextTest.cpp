/*
 * Checks how lights, materials and text behave when they cross from the program's types into the
 * engine and back. Lights and materials are created through their factory objects, addressed by
 * the number returned, then changed and read back through that number. Text goes through a pair of
 * free conversion functions that keep no state. Many expected values pin down conversions that
 * lose something, such as dropped alphas, truncated powers and cut character codes.
 */
#include <gtest/gtest.h>

#include "foundation/tv3d65/surfaces/CTVLightEngine.h"
#include "foundation/tv3d65/surfaces/CTVMaterialFactory.h"
#include "foundation/tv3d65/surfaces/TVSurfaceSupport.h"

namespace {

TEST(CTVLightEngineTest, GetLightRefreshesEverythingButTheColourAlphas) {
  auto lights = CTVLightEngine::Create();
  cTV_LIGHT d = cTV_LIGHT::create();
  d.SetPosition(1, 2, 3);
  d.SetDirection(0, -1, 0);
  d.SetAmbient(0.1f, 0.2f, 0.3f, 0.5f);
  d.SetDiffuse(0.4f, 0.5f, 0.6f, 0.7f);
  d.SetSpecular(0.7f, 0.8f, 0.9f, 0.25f);
  d.Range = 40;
  d.Phi = 0.5f;
  d.Theta = 0.25f;
  d.SetAttenuation(1, 0.1f, 0.01f);
  d.LType = 2;
  d.bManaged = 1;
  int light = lights->CreateLight(d, "Lamp");
  ASSERT_GT(light, 0);

  cTV_LIGHT back = cTV_LIGHT::create();
  // These alphas differ from the 0.5 and 0.7 stored with the light, so the checks below can tell
  // an untouched field from a copied one. GetLight returns 0 here although it fills the record.
  back.Ambient.a = 0.9f;
  back.Diffuse.a = 0.8f;
  EXPECT_EQ(lights->GetLight(light, back), 0);
  EXPECT_EQ(back.Position.y, 2);
  EXPECT_EQ(back.Direction.y, -1);
  EXPECT_FLOAT_EQ(back.Ambient.r, 0.1f);
  EXPECT_FLOAT_EQ(back.Specular.b, 0.9f);
  EXPECT_FLOAT_EQ(back.Ambient.a, 0.9f);  // alpha stays on the program side
  EXPECT_FLOAT_EQ(back.Diffuse.a, 0.8f);
  EXPECT_EQ(back.Range, 40);
  EXPECT_FLOAT_EQ(back.Attenuation.z, 0.01f);
  EXPECT_EQ(back.LType, 2);
  EXPECT_EQ(back.bManaged, 1);

  EXPECT_EQ(lights->GetLightFromName("Lamp"), light);
  EXPECT_EQ(lights->GetLightFromName("Nothing"), -1);
  EXPECT_EQ(lights->GetLightName(light), "Lamp");
}

TEST(CTVLightEngineTest, EnabledAnswersAreBitZeroAndDeletedLightsAnswerNothing) {
  auto lights = CTVLightEngine::Create();
  int light = lights->CreatePointLight(MakeVector3(0, 5, 0), 1, 1, 1, 10, "P");
  EXPECT_EQ(lights->IsLightEnabled(light), 1);
  // Only the lowest bit of the answer counts: 2 is binary 10 and reads as off, 3 is binary 11 and
  // reads as on.
  lights->EnableLight(light, 2);
  EXPECT_EQ(lights->IsLightEnabled(light), 0);
  lights->EnableLight(light, 3);
  EXPECT_EQ(lights->IsLightEnabled(light), 1);
  lights->SetLightProperties(light, 1, 2, 3);
  int a = 0, b = 0, c = 0;
  lights->GetLightProperties(light, a, b, c);
  // Folds three values into one check: 1 + 20 + 300 = 321. Any swap between them changes the sum.
  EXPECT_EQ(a + b * 10 + c * 100, 321);
  EXPECT_EQ(lights->DeleteLight(light), 1);
  EXPECT_EQ(lights->IsLightEnabled(light), 0);
  EXPECT_EQ(lights->GetLightName(light), "");

  CTVLightEngine unmade;  // handle 0: no light engine behind it
  EXPECT_EQ(unmade.CreatePointLight(MakeVector3(0, 0, 0), 1, 1, 1, 1), 0);
}

TEST(CTVMaterialFactoryTest, PowerIsTruncatedTowardZeroAndColoursRoundTrip) {
  auto materials = CTVMaterialFactory::create();
  int m = materials->CreateMaterial("Stone");
  materials->SetPower(m, 12.9f);
  EXPECT_EQ(materials->GetPower(m), 12);
  // -0.5 tells truncation from rounding down, which would give -1.
  materials->SetPower(m, -0.5f);
  EXPECT_EQ(materials->GetPower(m), 0);
  materials->SetDiffuse(m, 0.1f, 0.2f, 0.3f, 0.4f);
  cTV_COLOR d = materials->GetDiffuse(m);
  EXPECT_FLOAT_EQ(d.g, 0.2f);
  EXPECT_FLOAT_EQ(d.a, 0.4f);
  materials->SetOpacity(m, 0.25f);
  EXPECT_FLOAT_EQ(materials->GetOpacity(m), 0.25f);
  EXPECT_EQ(materials->GetMaterialByName("Stone"), m);
  int copy = materials->Duplicate(m, "Stone2");
  EXPECT_NE(copy, m);
  // The copy has its own number but carries the colours over. DeleteAllMaterials then has to
  // remove both.
  EXPECT_FLOAT_EQ(materials->GetDiffuse(copy).b, 0.3f);
  materials->DeleteAllMaterials();
  EXPECT_EQ(materials->GetCount(), 0);
}

// Each character is cut to the low byte of its code: U+0141 becomes 0x41, the letter A, and cannot
// be recovered. Codes up to U+00FF fit into one byte and survive the way back to UTF-8.
TEST(EngineTextTest, TextCrossesAsLowBytesAndComesBackWidened) {
  EXPECT_EQ(tvsurf::ToEngineText("\xC5\x81"), "A");           // U+0141
  EXPECT_EQ(tvsurf::ToEngineText("caf\xC3\xA9"), "caf\xE9");  // U+00E9
  EXPECT_EQ(tvsurf::FromEngineText("caf\xE9"), "caf\xC3\xA9");
  EXPECT_EQ(tvsurf::ToEngineText(""), "");
}

}  // namespace
