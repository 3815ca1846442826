// Brush effects: the factory and its sharing, painting each effect family onto a mesh as the 3D
// engine sees it, the glow and outline pass switches, and the wind and dynamic lights.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/files/DataFiles.h"
#include "engine/render/brushes/VelmorBrushEffect.h"
#include "engine/render/brushes/VelmorLightingEffects.h"
#include "engine/render/brushes/VelmorOwnShaderEffects.h"
#include "engine/render/brushes/VelmorShadowEffects.h"
#include "engine/render/brushes/VelmorSurfaceEffects.h"
#include "engine/render/brushes/VelmorWaterEffects.h"
#include "engine/render/effects/VelmorDynamicLightSystem.h"
#include "engine/render/effects/VelmorShadowMappingSystem.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "foundation/tv3d65/surfaces/CTVShader.h"
#include "platform/gfx/surfaces/Shaders.h"
#include "tests/engine/render/brushes/BrushTestSupport.h"

namespace velmor::test {
namespace {

using Effect = std::shared_ptr<VelmorBrushEffect>;

// Each test starts from its own copy of the demo shaders, builds brushes as XML text, and judges
// an effect by what the draw log reports once a mesh painted with it is drawn. The painted meshes
// stay alive in meshes_ until a test clears them or ends.
class EffectTest : public BrushTest {
 protected:
  void SetUp() override {
    BrushTest::SetUp();
    CopyDemoShaders();
  }

  // A brush whose only content is one effect element.
  std::shared_ptr<VelmorBrush> EffectBrush(int type, const std::string& attributes = "") {
    // The attributes are pasted into the element as they stand, so they must already be
    // well-formed name="value" pairs. Type 5 with ColorFactor="0.25" gives a BrushEffect element
    // holding EffectType="5" ColorFactor="0.25".
    return BrushFromXml("<VelmorBrush><BrushEffect EffectType=\"" + std::to_string(type) + "\" " +
                        attributes + "/></VelmorBrush>");
  }

  // The draw-log entries of the mesh's shaded groups after one draw.
  std::vector<std::string> PaintAndDraw(const std::shared_ptr<VelmorBrush>& brush) {
    auto mesh = engine->CreateBox(1, 1, 1, 0);
    mesh->Paint(brush, -1, 0);
    // The log is cleared after painting and before drawing, so the lines read back come from this
    // one draw and not from an earlier call on another brush.
    platform::gfx::DrawLog::Instance().Clear();
    mesh->Render(1);
    std::vector<std::string> lines;
    for (const std::string& line : platform::gfx::DrawLog::Instance().Lines()) {
      // With a start position of 0, rfind can match only at the beginning of the line, which makes
      // this a prefix test.
      if (line.rfind("Mesh_Shader(", 0) == 0) lines.push_back(line);
    }
    meshes_.push_back(mesh);
    return lines;
  }

  // Holds each painted mesh beyond the call that made it. A test that wants an effect to go away
  // has to clear this list as well as drop its own brush.
  std::vector<std::shared_ptr<Velmor3DMesh>> meshes_;
};

// This is a plain substring search, so callers put the quotation marks into the part they look
// for. Without the closing quote, SpecPower=2 would also be found in SpecPower=2.5.
bool Has(const std::string& line, const std::string& part) {
  return line.find(part) != std::string::npos;
}

TEST_F(EffectTest, FactoryHandsOutEachClassByItsSharingPattern) {
  // The use count is compared with its value at the start, because other effects may already be
  // counted. Asking twice for type 1 raises it by one in total, since both requests give the same
  // object; the clone is a separate object and raises it to before + 2.
  const int before = VelmorBrushEffect::GetResourceUse();
  Effect cel = VelmorBrushEffect::CreateBrushEffect(1);
  EXPECT_EQ(VelmorBrushEffect::GetResourceUse(), before + 1);
  EXPECT_EQ(VelmorBrushEffect::CreateBrushEffect(1), cel);
  EXPECT_EQ(VelmorBrushEffect::GetResourceUse(), before + 1);
  Effect copy = cel->Clone();
  EXPECT_NE(copy, cel);
  EXPECT_EQ(VelmorBrushEffect::GetResourceUse(), before + 2);

  // Both temporaries live until the comparison has finished, so unequal pointers prove two
  // separate objects rather than one address used again.
  EXPECT_NE(VelmorBrushEffect::CreateBrushEffect(5), VelmorBrushEffect::CreateBrushEffect(5));
  // Type 19 stands between the two patterns above: each request gives a new effect, yet the shader
  // sits in a static member of the class, which is filled once the effects have been instantiated.
  Effect a = VelmorBrushEffect::CreateBrushEffect(19);
  Effect b = VelmorBrushEffect::CreateBrushEffect(19);
  EXPECT_NE(a, b);
  a->Instantiate();
  b->Instantiate();
  ASSERT_TRUE(VelmorBrushEffect_LightNormalSpecularColorOneLightShader::SharedShader);

  // Type 38 is an alias. The factory answers it with the very object it shares for type 33, and
  // that object reports 33, which is why the loops over all types make an exception for 38.
  Effect environment = VelmorBrushEffect::CreateBrushEffect(38);
  ASSERT_TRUE(environment);
  EXPECT_EQ(environment->GetBrushEffectType(), 33);
  EXPECT_EQ(environment, VelmorBrushEffect::CreateBrushEffect(33));
  // The valid numbers run from 1 to 45. The values just outside that range, and a negative one,
  // give a null pointer instead of an exception.
  for (int unknown : {0, -1, 46}) EXPECT_FALSE(VelmorBrushEffect::CreateBrushEffect(unknown));
  for (int type = 1; type <= 45; ++type) {
    Effect e = VelmorBrushEffect::CreateBrushEffect(type);
    ASSERT_TRUE(e) << type;
    EXPECT_EQ(e->GetBrushEffectType(), type == 38 ? 33 : type);
  }
}

// The second writing is compared with the first, so a setting lost or altered by the reader shows
// up as a text difference. A brush made with type 38 already holds the type 33 effect, so 33 is
// what comes back.
TEST_F(EffectTest, EveryEffectTypeSurvivesTheBrushXml) {
  for (int type = 1; type <= 45; ++type) {
    auto brush = EffectBrush(type);
    ASSERT_TRUE(brush->Effect) << type;
    const std::string written = BrushXmlText(*brush);
    auto read = BrushFromXml(written);
    ASSERT_TRUE(read->Effect) << type;
    EXPECT_EQ(read->Effect->GetBrushEffectType(), type == 38 ? 33 : type);
    EXPECT_EQ(BrushXmlText(*read), written) << type;
  }
}

// Every row gives attributes in short form and expects one of them back with nine significant
// digits, enough to restore a float exactly: 0.75 becomes 0.750000000 and 10 becomes 10.0000000.
// The expected text also proves that the value was read at all, which comparing two writings alone
// would not.
TEST_F(EffectTest, SettingsOfPerInstanceEffectsRoundTrip) {
  const struct {
    int type;
    const char* attributes;
    const char* expect;
  } cases[] = {
      {5, "ColorFactor=\"0.25\" ColorAdd=\"0.75\"", "ColorAdd=\"0.750000000\""},
      {6, "U=\"2\" LightPositionX=\"10\" LightRange=\"50\"", "LightPositionX=\"10.0000000\""},
      {7, "UVTilingValue=\"5\" LightVectorZ=\"0.5\"", "UVTilingValue=\"5.00000000\""},
      {12, "Technique=\"2\" PulseRate=\"3\"", "PulseRate=\"3.00000000\""},
      {13, "Technique=\"2\" Height=\"0.5\" BiasHeight=\"0.25\"", "BiasHeight=\"0.250000000\""},
      {18, "Speed=\"25\" DarkColorR=\"0.5\" SpecularTilingY=\"4\"", "DarkColorR=\"0.500000000\""},
      {17, "Technique=\"3\"", "Technique=\"3\""},
      {2, "Technique=\"2\"", "Technique=\"2\""},
      {1, "LightPositionW=\"7\"", "LightPositionW=\"7.00000000\""},
      {31, "WindVectorY=\"2\"", "WindVectorY=\"2.00000000\""},
  };
  for (const auto& c : cases) {
    auto brush = EffectBrush(c.type, c.attributes);
    const std::string written = BrushXmlText(*brush);
    EXPECT_TRUE(Has(written, c.expect)) << written;
    EXPECT_EQ(BrushXmlText(*BrushFromXml(written)), written);
  }
}

TEST_F(EffectTest, UnknownEffectIsLoggedAndTheBrushStillPaints) {
  Put("lib.xml",
      "<Library>\n<VelmorBrush LibraryCategory=\"Walls\" LibraryName=\"Odd\">"
      "<BrushEffect EffectType=\"46\"/></VelmorBrush></Library>");
  XmlDocument doc = datafiles::ParseXml("lib.xml");
  auto brush = VelmorBrush::CreateFromNode(xml::ChildElements(doc.Root()).at(0));
  EXPECT_FALSE(brush->Effect);
  EXPECT_TRUE(Has(Log(), "Unknown brush effect type 46 - in lib.xml line 2, Brush:Walls/Odd"))
      << Log();
  // A brush whose effect is null must still go through painting; Instantiated turning to 1 shows
  // that the paint call reached the brush.
  auto mesh = engine->CreateBox(1, 1, 1, 0);
  mesh->Paint(brush, -1, 0);
  EXPECT_EQ(brush->Instantiated, 1);
}

// Painting a mesh with a brush of each effect family reaches the 3D engine as that shader, on
// that technique, with those parameter values; every parameter the effect sets is one its file
// declares.
TEST_F(EffectTest, EachFamilyPaintsWithItsShaderTechniqueAndValues) {
  // The light set here does reach the shaders painted later, as in LightColor_1=0.5,0.25,1,1 for
  // type 35, where the fourth part is filled in as 1. The wind does not: type 44 is expected to
  // draw with WindDirection=1,0,0,0 even though 0,0,1 was set first.
  VelmorDynamicLightSystem::SetLightOne(0, -1, 0, 0.5f, 0.25f, 1);
  VelmorWindSystem::SetWindVector(0, 0, 1);
  // The values are what the draw reports, which need not repeat the attributes. Type 12 derives
  // HalfPulseRate=1.5 from a PulseRate of 3, while type 6 is given LightPositionX 10 and is still
  // expected to draw LightPosition=0,50,-100,1.
  const struct {
    int type;
    const char* attributes;
    const char* shader;
    const char* technique;
    std::vector<std::string> values;
  } cases[] = {
      {19,
       "SpecularPower=\"2.5\"",
       "LightNormalSpecularColorOneLightShader",
       "Light1",
       {"SpecPower=2.5"}},
      {28, "", "LightNormalSpecularMapFourLightsShader", "Light4", {"SpecPower=0"}},
      {17, "Technique=\"3\"", "ComplexLightingShader", "Light2", {}},
      {35,
       "SpecularPower=\"3\"",
       "MeshNormalSpecularColorOneLightShader",
       "Light1",
       {"SpecPower=3", "LightDirection_1=0,-1,0,0", "LightColor_1=0.5,0.25,1,1"}},
      {36, "", "BasicMaterialShader", "Basic", {"dirLightColor=0.5,0.25,1,1"}},
      {37, "", "BasicActorMaterialShader", "Basic", {}},
      {2, "Technique=\"2\"", "ModulateMultiTextureShader", "Mod4x", {}},
      {41, "", "AlphaMaskShader", "AlphaMask", {"AlphaRef=0.5"}},
      {42, "Speed=\"25\"", "NonReflectiveWaterShader", "Water", {"waterDarkColor=0.08,0.3,0.4"}},
      {18,
       "Speed=\"25\" DarkColorR=\"0.5\"",
       "EventHorizonShader",
       "TSM2",
       {"waveMovementSpeed=25", "waterDarkColor=0.5,0,0"}},
      {32, "", "ShadowMappingDepthShader", "Depth", {"FarPlane=100"}},
      {34, "", "ShadowMappingDepthActorShader", "Depth", {}},
      {40, "", "ShadowMappingDepthAlphaShader", "Depth", {}},
      {38,
       "Technique=\"2\"",
       "ShadowMappingShader",
       "SoftShadow",
       {"LightDirection_1=0,-1,0,0", "LightColor_2=0,0,0,1"}},
      {43, "Technique=\"1\"", "AlphaTestedShadowMappingShader", "Shadow", {}},
      {44,
       "Technique=\"1\"",
       "AlphaTestedShadowMappingShader",
       "Shadow",
       {"WindDirection=1,0,0,0"}},
      {1, "LightPositionX=\"3\"", "CartoonShader", "Cartoon", {"lightPos=10,10,0,0"}},
      {31, "WindVectorX=\"0.5\"", "GrassShader", "Grass", {"WindDirection=0.5,0,0,0"}},
      {5, "ColorFactor=\"0.25\"", "GlassShader1", "Glass", {"ColorFactor=0.25", "ColorAdd=0"}},
      {6, "LightPositionX=\"10\"", "FurShader1", "Fur", {"LightPosition=0,50,-100,1"}},
      {7, "UVTilingValue=\"5\"", "FurShader2", "Fur", {"tiling=3", "lightDir=0,-1,0,0"}},
      {12,
       "Technique=\"2\" PulseRate=\"3\"",
       "VelvetyPulseShader",
       "Textured",
       {"PulseRate=3", "HalfPulseRate=1.5"}},
      {13, "Technique=\"2\" Height=\"0.5\"", "ParallaxMap2Shader", "Light1", {"Heightvec=0.5"}},
      {11, "Technique=\"2\"", "VelvetyShader", "Textured", {}},
      {45, "", "PersonalShieldShader", "Shield", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines = PaintAndDraw(EffectBrush(c.type, c.attributes));
    // The box must yield exactly one shaded entry. The assertion also guards the access to
    // lines[0] below.
    ASSERT_EQ(lines.size(), 1u) << c.type;
    const std::string& line = lines[0];
    EXPECT_TRUE(Has(line, std::string("\"") + c.shader + "\", \"" + c.technique + "\""))
        << c.type << ": " << line;
    for (const std::string& value : c.values) {
      EXPECT_TRUE(Has(line, "\"" + value + "\"")) << c.type << ": " << value << " in " << line;
    }
    EXPECT_FALSE(Has(line, "\"?")) << c.type << " sets a parameter its file lacks: " << line;
  }
  // The wind reaches only the wind-blown receiver.
  EXPECT_EQ(VelmorBrushEffect_AlphaTestedWindBlownShadowMappingShadow::SharedShader
                ->GetEffectParamVector("WindDirection")
                .z,
            0.0f);
  // The same vector as at the start of the test now arrives, because the shader already exists
  // when the wind is set: z goes from 0 to 1.
  VelmorWindSystem::SetWindVector(0, 0, 1);
  EXPECT_EQ(VelmorBrushEffect_AlphaTestedWindBlownShadowMappingShadow::SharedShader
                ->GetEffectParamVector("WindDirection")
                .z,
            1.0f);
}

TEST_F(EffectTest, EveryShaderFileReadsWithItsProgramsAndTechniques) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.File("Shaders"))) {
    // The recursive walk also visits the subfolders themselves, which are no shader files.
    if (!entry.is_regular_file()) continue;
    auto shader = engine->LoadShader(entry.path().string(), "check");
    EXPECT_GE(shader->GetTechniqueCount(), 1) << entry.path();
    // Checked within the loop, so that the first failure comes right after the file that caused
    // it.
    EXPECT_TRUE(Errors().empty()) << Errors();
  }
}

// Two kinds of effect are set against each other. Type 20 effects are separate objects around one
// static shader, so a class-wide setter changes what every one of them draws; type 5 effects each
// draw with values of their own.
TEST_F(EffectTest, SharedShaderClassesLoadOnceAndShareParameters) {
  auto a = EffectBrush(20);
  auto b = EffectBrush(20);
  ASSERT_NE(a->Effect, b->Effect);
  PaintAndDraw(a);
  PaintAndDraw(b);
  auto shader = VelmorBrushEffect_LightNormalSpecularColorTwoLightsShader::SharedShader;
  ASSERT_TRUE(shader);
  VelmorBrushEffect_LightNormalSpecularColorTwoLightsShader::SetSpecularPower(8);
  // The setter named no effect, yet painting with the first brush again must show 8, and the
  // static pointer must still be the shader from before: painting again does not load it anew.
  std::vector<std::string> lines = PaintAndDraw(a);
  EXPECT_TRUE(Has(lines.at(0), "\"SpecPower=8\""));
  EXPECT_EQ(VelmorBrushEffect_LightNormalSpecularColorTwoLightsShader::SharedShader, shader);

  // Own-shader effects keep their own values.
  auto glassA = EffectBrush(5, "ColorFactor=\"0.1\"");
  auto glassB = EffectBrush(5, "ColorFactor=\"0.9\"");
  EXPECT_TRUE(Has(PaintAndDraw(glassA).at(0), "\"ColorFactor=0.1\""));
  EXPECT_TRUE(Has(PaintAndDraw(glassB).at(0), "\"ColorFactor=0.9\""));
  // The first glass is drawn again after the second. If the two shared a shader, 0.9 would still
  // be in force here.
  EXPECT_TRUE(Has(PaintAndDraw(glassA).at(0), "\"ColorFactor=0.1\""));
}

TEST_F(EffectTest, GlowAndOutlinePassesSwitchTheListedShadersAndRestoreThem) {
  // Before any effect is instantiated the switches change nothing.
  VelmorBrushEffect::PrepareForGlowPass_Glow();
  VelmorBrushEffect::RestoreFromGlowPass_NoGlow();

  // These paints bring the shaders into being. The static pointers and the list front read below
  // are filled only through them, and the brushes may go afterwards because the meshes are kept.
  PaintAndDraw(EffectBrush(21));
  PaintAndDraw(EffectBrush(20));
  PaintAndDraw(EffectBrush(18, "Speed=\"2\""));
  PaintAndDraw(EffectBrush(33, "Technique=\"1\""));
  PaintAndDraw(EffectBrush(35));
  auto three = VelmorBrushEffect_LightNormalSpecularColorThreeLightsShader::SharedShader;
  auto two = VelmorBrushEffect_LightNormalSpecularColorTwoLightsShader::SharedShader;
  auto horizon = VelmorBrushEffect_EventHorizonShader::ShaderList.front();
  auto receiver = VelmorBrushEffect_ShadowMappingShadow::SharedShader;
  auto actor = VelmorBrushEffect_ActorNormalSpecularColorOneLightShader::ActorShader;
  // Names the technique now active on a shader by looking it up in the shader store. An unknown
  // handle or a negative technique index gives an empty string, so a missing shader fails the
  // comparison instead of crashing.
  auto technique = [](const std::shared_ptr<CTVShader>& s) {
    const platform::gfx::Effect* fx = platform::gfx::ShaderStore::Instance().Get(s->WrapperHandle);
    return fx && fx->technique >= 0 ? fx->techniques[static_cast<std::size_t>(fx->technique)].name
                                    : std::string();
  };

  VelmorBrushEffect::PrepareForGlowPass_Glow();
  EXPECT_EQ(technique(three), "GlowPass");
  EXPECT_EQ(technique(two), "Light2");
  EXPECT_EQ(technique(horizon), "TSM2");
  // This pass follows the glow pass with no restore between them. The restore afterwards must
  // still lead back to the ordinary techniques, such as Light3, and not to GlowPass.
  VelmorBrushEffect::PrepareForGlowPass_NoGlow();
  EXPECT_EQ(technique(three), "NoGlowPass");
  EXPECT_EQ(technique(horizon), "NOGLOW");
  EXPECT_EQ(technique(actor), "NoGlowPass");
  VelmorBrushEffect::RestoreFromGlowPass_NoGlow();
  EXPECT_EQ(technique(three), "Light3");
  EXPECT_EQ(technique(horizon), "TSM2");
  EXPECT_EQ(technique(receiver), "Shadow");
  EXPECT_EQ(technique(actor), "ActorNormal");

  // Soft shadows are turned on before the outline pass, so its restore has to give SoftShadow,
  // although the brush was made with Technique 1 and showed Shadow earlier in the test.
  VelmorBrushEffect_ShadowMappingShadow::EnableSoftShadows();
  VelmorBrushEffect::PrepareForOutlinePass();
  EXPECT_EQ(technique(receiver), "Outline");
  EXPECT_EQ(technique(actor), "Outline");
  EXPECT_EQ(technique(three), "Light3");
  VelmorBrushEffect::RestoreFromOutlinePass();
  EXPECT_EQ(technique(receiver), "SoftShadow");
  EXPECT_EQ(technique(actor), "ActorNormal");
}

TEST_F(EffectTest, DynamicLightsReachEveryLitEffectAndLaterShadersStartWithThem) {
  VelmorDynamicLightSystem::SetLights(1, 0, 0, 0.1f, 0.2f, 0.3f, 0, 0, 1, 0.4f, 0.5f, 0.6f);
  // The brushes are temporaries that go at the end of each pass; the shaders are reached
  // afterwards through the static members. Light one was set before they were made and light two
  // is replaced after, so both ways of receiving a light are covered.
  for (int type : {33, 35, 36, 43, 44}) EffectBrush(type)->Instantiate();
  VelmorDynamicLightSystem::SetLightTwo(0, 1, 0, 1, 1, 1);
  using R = VelmorBrushEffect_ShadowMappingShadow;
  using A = VelmorBrushEffect_ActorNormalSpecularColorOneLightShader;
  for (const auto& s :
       {R::SharedShader, VelmorBrushEffect_AlphaTestedShadowMappingShadow::SharedShader,
        VelmorBrushEffect_AlphaTestedWindBlownShadowMappingShadow::SharedShader, A::MeshShader}) {
    EXPECT_FLOAT_EQ(s->GetEffectParamVector("LightDirection_1").x, 1.0f);
    EXPECT_FLOAT_EQ(s->GetEffectParamVector("LightColor_1").z, 0.3f);
    EXPECT_FLOAT_EQ(s->GetEffectParamVector("LightDirection_2").y, 1.0f);
    EXPECT_FLOAT_EQ(s->GetEffectParamVector("LightColor_2").w, 1.0f);
  }
  // The actor and basic shaders name their light parameters differently from the four shaders in
  // the loop, so they are checked on their own.
  EXPECT_FLOAT_EQ(A::ActorShader->GetEffectParamVector("LightDir2").y, 1.0f);
  EXPECT_FLOAT_EQ(A::ActorShader->GetEffectParamVector("LightColor1").x, 0.1f);
  auto basic = VelmorBrushEffect_BasicMaterialShader::SharedShader;
  EXPECT_FLOAT_EQ(basic->GetEffectParamVector("dirLightDir").x, 1.0f);
}

TEST_F(EffectTest, WaterPeriodsAndClassWideLook) {
  auto horizon = EffectBrush(18, "Speed=\"25\"");
  PaintAndDraw(horizon);
  // The cast relies on type 18 creating this very class. The raw pointer owns nothing and must not
  // be used once the brush is reset below.
  auto* eh = static_cast<VelmorBrushEffect_EventHorizonShader*>(horizon->Effect.get());
  ASSERT_TRUE(eh->ShaderHandle);
  // Reading a water brush's colours goes into the class-wide look; the next water effect made
  // puts the defaults back.
  auto water = EffectBrush(42, "DarkColorR=\"0.5\"");
  EXPECT_FLOAT_EQ(VelmorBrushEffect_WaterShader::Look.DarkColor.x, 0.5f);
  // Cloning makes a new water effect and so resets the shared look from 0.5 to 0.08. The first
  // brush is affected too: it now writes 0.0799999982, which is 0.08 as a float with nine digits.
  auto clone = water->Effect->Clone();
  EXPECT_FLOAT_EQ(VelmorBrushEffect_WaterShader::Look.DarkColor.x, 0.08f);
  EXPECT_TRUE(Has(BrushXmlText(*water), "DarkColorR=\"0.0799999982\""));
  // An event horizon that goes takes its shader off the glow list.
  const std::size_t listed = VelmorBrushEffect_EventHorizonShader::ShaderList.size();
  horizon.reset();
  meshes_.clear();
  EXPECT_EQ(VelmorBrushEffect_EventHorizonShader::ShaderList.size(), listed - 1);
}

TEST_F(EffectTest, ShadowTexturesGoToTheStagesTheEffectNames) {
  auto brush = EffectBrush(33);
  Put("Textures/a.png", PngBytes(2, 2));
  auto depth = engine->LoadTexture("Textures/a.png", "");
  auto shadow = engine->LoadTexture("Textures/a.png", "");
  VelmorShadowMappingSystem::DepthTexture = depth;
  VelmorShadowMappingSystem::ShadowTexture = shadow;
  // Until SoftShadows is set, only the depth texture is handed over, to stage 2. With it set to 1,
  // the shadow texture joins it on stage 3.
  brush->UpdateDynamicShadowMap();
  EXPECT_EQ(brush->Stage2Texture, depth);
  EXPECT_FALSE(brush->Stage3Texture);
  VelmorShadowMappingSystem::SoftShadows = 1;
  brush->UpdateDynamicShadowMap();
  EXPECT_EQ(brush->Stage3Texture, shadow);
  // An effect that asks for no shadow textures leaves the stages empty, even though both textures
  // are present and soft shadows are on.
  auto mask = EffectBrush(41);
  mask->UpdateDynamicShadowMap();
  EXPECT_FALSE(mask->Stage2Texture);
}

}  // namespace
}  // namespace velmor::test
