// Brushes: the XML reader and writer, cloning, instantiation, the broken-link check and the file
// form.

#include <gtest/gtest.h>

#include <map>

#include "engine/render/brushes/VelmorBrushEffect.h"
#include "engine/render/brushes/VelmorMaterial.h"
#include "engine/render/brushes/VelmorTextureEffect.h"
#include "engine/render/resources/VelmorTexture.h"
#include "tests/engine/render/brushes/BrushTestSupport.h"

namespace velmor::test {
namespace {

using Brush = std::shared_ptr<VelmorBrush>;

// Uses only the named maps and no free stages, because the reader drops a named map that a free
// stage covers and the round trip would then differ. The channels within each colour have
// different values, so a swapped pair would be noticed.
Brush NamedMaps() {
  auto b = std::make_shared<VelmorBrush>();
  b->BaseTextureFilename = "Textures/base.png";
  b->NormalTextureFilename = "Textures/normal.png";
  b->SpecularTextureFilename = "Textures/spec.png";
  b->BumpTextureFilename = "Textures/bump.png";
  b->EmissiveTextureFilename = "Textures/glow.png";
  b->LightMapTextureFilename = "Textures/light.png";
  b->DetailTextureFilename = "Textures/detail.png";
  b->HeightTextureFilename = "Textures/height.png";
  b->SetAmbient(0.1f, 0.2f, 0.3f, 0.4f);
  b->SetDiffuse(0.5f, 0.6f, 0.7f, 0.8f);
  b->SetEmissive(0.25f, 0.5f, 0.75f, 1.0f);
  b->SetSpecular(1.0f, 0.9f, 0.8f, 0.7f);
  b->SetPower(12.5f);
  return b;
}

// Each stage gets a file name and a type of its own, the types running from 2 to 5, so that stages
// mixed up by the reader or writer cannot pass. The specular map is set beside them and has to
// survive all four.
Brush FreeStages() {
  auto b = std::make_shared<VelmorBrush>();
  for (int s = 0; s < 4; ++s) {
    b->StageTextureFilename(s) = "Textures/stage" + std::to_string(s) + ".dds";
    b->StageTextureType(s) = s + 2;
  }
  b->SpecularTextureFilename = "Textures/spec.png";
  b->LightingMode = 3;
  b->MeshFormat = 18;
  return b;
}

// The switches differ from what the reader assumes when an attribute is absent: depth writing is
// off where the reader would take it as on, and alpha test and IgnoreGlow are on where it would
// take them as off. A switch lost on the way therefore shows.
Brush Blended() {
  auto b = std::make_shared<VelmorBrush>();
  b->SimpleBlendingMode = 5;
  b->SourceBlendingMode = 7;
  b->DestBlendingMode = 9;
  b->AlphaTest = 1;
  b->AlphaRef = 128;
  b->DepthWrite = 0;
  b->TextureClamping = 1;
  b->GlowEnabled = 1;
  b->IgnoreGlow = 1;
  b->MotionBlurEnabled = 1;
  return b;
}

// Stage 2 has all five aspects and uses each of the kinds 1 to 4, while stage 0 has a rotation
// alone and no texture. Stages 1 and 3 stay without an effect, so absent effects and absent
// aspects are covered too.
Brush Animated() {
  auto b = std::make_shared<VelmorBrush>();
  b->Stage2TextureFilename = "Textures/water.png";
  auto scroll = std::make_shared<VelmorTextureEffect>();
  scroll->TranslateUEffect = VelmorTextureAspectEffect::CreateOfKind(1, 0.5f, 0.25f, 0, 0, 0);
  scroll->TranslateVEffect = VelmorTextureAspectEffect::CreateOfKind(2, 0, 1, 2, 3, 4);
  scroll->ScaleUEffect = VelmorTextureAspectEffect::CreateOfKind(3, 0.5f, 1, 0, 1, 0);
  scroll->ScaleVEffect = VelmorTextureAspectEffect::CreateOfKind(4, 0, 1, 1000, 0, 0);
  scroll->RotationEffect = VelmorTextureAspectEffect::CreateOfKind(1, 0, 90, 0, 0, 0);
  b->StageEffect[2] = scroll;
  auto spin = std::make_shared<VelmorTextureEffect>();
  spin->RotationEffect = VelmorTextureAspectEffect::CreateOfKind(4, 0, 0.125f, 500, 0, 0);
  b->StageEffect[0] = spin;
  return b;
}

// Equal texts alone would not reveal a field that the writer leaves out, since it would be missing
// from both. That is why the fields are also compared with the original brush.
TEST_F(BrushTest, WrittenAndReadBackIsTheSameBrush) {
  for (const Brush& original : {NamedMaps(), FreeStages(), Blended(), Animated()}) {
    const std::string written = BrushXmlText(*original);
    Brush read = BrushFromXml(written);
    ASSERT_TRUE(read);
    EXPECT_EQ(BrushXmlText(*read), written);
    EXPECT_EQ(read->LightingMode, original->LightingMode);
    EXPECT_EQ(read->MeshFormat, original->MeshFormat);
    EXPECT_EQ(read->SimpleBlendingMode, original->SimpleBlendingMode);
    EXPECT_EQ(read->SourceBlendingMode, original->SourceBlendingMode);
    EXPECT_EQ(read->DestBlendingMode, original->DestBlendingMode);
    EXPECT_EQ(read->TextureClamping, original->TextureClamping);
    EXPECT_EQ(read->DepthWrite, original->DepthWrite);
    EXPECT_EQ(read->AlphaRef, original->AlphaRef);
    EXPECT_EQ(read->GlowEnabled, original->GlowEnabled);
    EXPECT_EQ(read->IgnoreGlow, original->IgnoreGlow);
    EXPECT_EQ(read->MotionBlurEnabled, original->MotionBlurEnabled);
    EXPECT_FLOAT_EQ(read->GetPower(), original->GetPower());
    EXPECT_FLOAT_EQ(read->GetDiffuse().g, original->GetDiffuse().g);
    for (int s = 0; s < 4; ++s) {
      EXPECT_EQ(read->StageTextureFilename(s), original->StageTextureFilename(s));
      EXPECT_EQ(read->StageTextureType(s), original->StageTextureType(s));
      // The negation turns each pointer into present or absent. The read brush has effect objects
      // of its own, so comparing the pointers themselves would fail.
      EXPECT_EQ(!read->StageEffect[s], !original->StageEffect[s]);
    }
    EXPECT_EQ(read->HeightTextureFilename, original->HeightTextureFilename);
  }
}

TEST_F(BrushTest, WriterUsesTheFileFormatsWords) {
  const std::string text = BrushXmlText(*Blended());
  EXPECT_NE(text.find("TextureClamping=\"True\""), std::string::npos) << text;
  EXPECT_NE(text.find("DepthWrite=\"False\""), std::string::npos);
  // Blended() sets no specular power, so this is the value of a new brush, 20, written with nine
  // significant digits. In the same way 0.1f is written as 0.100000001 below.
  EXPECT_NE(text.find("SpecularPower=\"20.0000000\""), std::string::npos) << text;
  const std::string named = BrushXmlText(*NamedMaps());
  EXPECT_NE(named.find("AmbientR=\"0.100000001\""), std::string::npos) << named;
  // The opacity is no part of the format.
  EXPECT_EQ(named.find("Opacity"), std::string::npos);
}

TEST_F(BrushTest, ReaderTakesOnlyTheExactSwitchWords) {
  // The first row shows what absent attributes mean: depth writing on, the other two off. The
  // second shows that case matters, as "true" in small letters switches nothing on.
  struct Case {
    const char* attributes;
    int depthWrite, ignoreGlow, alphaTest;
  } cases[] = {
      {"", 1, 0, 0},
      {"DepthWrite=\"false\" IgnoreGlow=\"true\" AlphaTest=\"true\"", 0, 0, 0},
      {"DepthWrite=\"True\" IgnoreGlow=\"True\" AlphaTest=\"True\"", 1, 1, 1},
      {"DepthWrite=\"False\" IgnoreGlow=\"False\" AlphaTest=\"False\"", 0, 0, 0},
  };
  for (const Case& c : cases) {
    Brush b = BrushFromXml(std::string("<VelmorBrush ") + c.attributes + "/>");
    EXPECT_EQ(b->DepthWrite, c.depthWrite) << c.attributes;
    EXPECT_EQ(b->IgnoreGlow, c.ignoreGlow) << c.attributes;
    EXPECT_EQ(b->AlphaTest, c.alphaTest) << c.attributes;
  }
}

TEST_F(BrushTest, FreeStagesDisplaceTheNamedMapsTheyCover) {
  auto b = NamedMaps();
  b->Stage0TextureFilename = "Textures\\sub\\stage0.png";
  // The displacing happens while reading. The brush b keeps both names, which is why the same
  // object can be extended with stage 1 below and still holds its backslashes at the end; only the
  // brush read back has forward slashes.
  Brush read = BrushFromXml(BrushXmlText(*b));
  EXPECT_EQ(read->BaseTextureFilename, "");
  EXPECT_EQ(read->Stage0TextureFilename, "Textures/sub/stage0.png");
  EXPECT_EQ(read->BumpTextureFilename, "Textures/bump.png");

  // Stage 1 covers two named maps, bump and normal, whereas stage 0 covered only the base map. The
  // specular map belongs to neither and stays.
  b->Stage1TextureFilename = "Textures/stage1.png";
  read = BrushFromXml(BrushXmlText(*b));
  EXPECT_EQ(read->BumpTextureFilename, "");
  EXPECT_EQ(read->NormalTextureFilename, "");
  EXPECT_EQ(read->SpecularTextureFilename, "Textures/spec.png");
  // The writer keeps what is stored.
  EXPECT_NE(BrushXmlText(*b).find("Textures\\sub\\stage0.png"), std::string::npos);
}

TEST_F(BrushTest, TextureEffectsOutsideTheFourStagesAreIgnored) {
  // Two things must be passed over here: index 4, just beyond the stages 0 to 3, and an aspect of
  // type 0, which yields no object. The rotation next to that aspect must still be read.
  Brush b = BrushFromXml(
      "<VelmorBrush><TextureEffect Index=\"4\"><RotationEffect EffectType=\"1\"/></TextureEffect>"
      "<TextureEffect Index=\"1\"><ScaleUEffect EffectType=\"0\"/>"
      "<RotationEffect EffectType=\"2\" Value1=\"0.500000000\"/></TextureEffect></VelmorBrush>");
  for (int s : {0, 2, 3}) EXPECT_FALSE(b->StageEffect[s]);
  ASSERT_TRUE(b->StageEffect[1]);
  EXPECT_FALSE(b->StageEffect[1]->ScaleUEffect);
  ASSERT_TRUE(b->StageEffect[1]->RotationEffect);
  EXPECT_EQ(b->StageEffect[1]->RotationEffect->GetAspectEffectType(), 2);
  EXPECT_FLOAT_EQ(b->StageEffect[1]->RotationEffect->Value1, 0.5f);
}

// The copy is deep for the stage effects, down to each aspect, so animating one brush cannot move
// the other. The catalogue name is carried over, but clamping is not, and the copy starts out
// uninstantiated.
TEST_F(BrushTest, CloneGetsItsOwnStageEffectsAndNoClamping) {
  Brush b = Animated();
  b->TextureClamping = 1;
  b->CatalogueCategory = "Water";
  b->CatalogueName = "Pond";
  Brush copy = b->Clone();
  ASSERT_TRUE(copy->StageEffect[2]);
  EXPECT_NE(copy->StageEffect[2], b->StageEffect[2]);
  EXPECT_NE(copy->StageEffect[2]->RotationEffect, b->StageEffect[2]->RotationEffect);
  EXPECT_FLOAT_EQ(copy->StageEffect[2]->TranslateUEffect->CurrentValue, 0.5f);
  EXPECT_EQ(copy->TextureClamping, 0);
  EXPECT_EQ(copy->CatalogueName, "Pond");
  EXPECT_EQ(copy->Instantiated, 0);
  EXPECT_TRUE(b->StageEffect[2]);
}

TEST_F(BrushTest, InstantiateLoadsOnceAndSkipsUnknownStageTypes) {
  Put("Textures/a.png", PngBytes(4, 4));
  auto b = std::make_shared<VelmorBrush>();
  b->BaseTextureFilename = "Textures/a.png";
  b->Stage1TextureFilename = "Textures/a.png";
  // No stage type has this number, so the texture is not loaded although its file exists. Unlike a
  // texture that failed to load, it keeps its file name.
  b->Stage1TextureType = 9;
  b->Stage2TextureFilename = "Textures/missing.png";
  b->CatalogueCategory = "Props";
  b->CatalogueName = "Crate";
  b->Instantiate();
  ASSERT_TRUE(b->BaseTexture);
  const auto first = b->BaseTexture;
  // The second call must leave the loaded texture in place; a fresh load would be seen as a
  // different pointer.
  b->Instantiate();
  EXPECT_EQ(b->BaseTexture, first);
  EXPECT_FALSE(b->Stage1Texture);
  EXPECT_EQ(b->Stage1TextureFilename, "Textures/a.png");
  // A texture that failed to load drops its name, so a later save drops the reference.
  EXPECT_FALSE(b->Stage2Texture);
  EXPECT_EQ(b->Stage2TextureFilename, "");
  EXPECT_NE(Log().find("Texture Missing:Textures/missing.png - Used in Brush:Props/Crate"),
            std::string::npos)
      << Log();
}

TEST_F(BrushTest, BrokenLinksNameTheFileAndTheBrush) {
  // Only the base map exists. Of the eight named maps seven are then missing, and stage 3 makes
  // eight messages.
  Put("Textures/base.png", PngBytes(2, 2));
  Brush b = NamedMaps();
  b->Stage3TextureFilename = "Textures/stage3.png";
  b->CatalogueCategory = "Walls/Brick";
  b->CatalogueName = "Red";
  b->CheckBrokenLinks();
  std::vector<std::string> missing;
  for (const std::string& line : LogLines()) {
    if (line.find("Texture Missing") != std::string::npos) missing.push_back(line);
  }
  ASSERT_EQ(missing.size(), 8u);
  // The order of the messages is part of the check: the free stage comes first, bump follows, and
  // normal is last. The brush is named by category, slash and name, so Walls/Brick and Red give
  // Walls/Brick/Red.
  EXPECT_NE(missing[0].find(
                "**Warning** Texture Missing:Textures/stage3.png - Used in Brush:Walls/Brick/Red"),
            std::string::npos)
      << missing[0];
  EXPECT_NE(missing[1].find("Textures/bump.png"), std::string::npos);
  EXPECT_NE(missing[7].find("Textures/normal.png"), std::string::npos);
  EXPECT_EQ(Log().find("Textures/base.png"), std::string::npos);
}

TEST_F(BrushTest, ResourceListHoldsEveryTextureFile) {
  std::map<std::string, std::string> list;
  FreeStages()->ExportResourceList(list);
  // Four stages and the specular map make five entries, each file name standing as both key and
  // value. The size is checked first because operator[] on a map would add an entry for a missing
  // key.
  EXPECT_EQ(list.size(), 5u);
  EXPECT_EQ(list["Textures/stage2.dds"], "Textures/stage2.dds");
}

TEST_F(BrushTest, RemoveClearsTheSlotButKeepsTheTexture) {
  Put("Textures/a.png", PngBytes(4, 4));
  auto b = std::make_shared<VelmorBrush>();
  b->LoadStage2_Alpha("Textures/a.png");
  EXPECT_EQ(b->Stage2TextureType, VelmorBrush::TextureType_Alpha);
  auto held = b->GetStage2Texture();
  ASSERT_TRUE(held);
  // Removing empties the slot, its file name and its type, but must not release the texture
  // itself: the pointer held here still has a handle that is not zero afterwards.
  b->RemoveStage2();
  EXPECT_FALSE(b->GetStage2Texture());
  EXPECT_EQ(b->Stage2TextureFilename, "");
  EXPECT_EQ(b->Stage2TextureType, 0);
  EXPECT_NE(held->TVTextureHandle, 0);
}

// The sixteen queries: each texture query answers the texture its own load put in, none while its
// field is empty; the four stage-effect queries answer none even where the stage has an effect.
TEST_F(BrushTest, EachTextureQueryAnswersItsOwnFieldAndTheEffectQueriesNone) {
  Put("Textures/a.png", PngBytes(4, 4));
  using Load = int (*)(VelmorBrush&, const std::string&);
  using Query = std::shared_ptr<VelmorTexture> (*)(VelmorBrush&);
  // Pairs a load with the query that should answer it. The lambdas capture nothing, so they
  // convert to plain function pointers and the table needs no further wrapping.
  struct Case {
    const char* name;
    Load load;
    Query query;
  };
  // The order matters: the four stages must stay at positions 8 to 11, because the last loop of
  // the test finds them by index.
  const Case cases[] = {
      {"Base", [](VelmorBrush& b, const std::string& f) { return b.LoadBase(f); },
       [](VelmorBrush& b) { return b.GetBaseTexture(); }},
      {"Normal", [](VelmorBrush& b, const std::string& f) { return b.LoadNormal(f); },
       [](VelmorBrush& b) { return b.GetNormalTexture(); }},
      {"Specular", [](VelmorBrush& b, const std::string& f) { return b.LoadSpecular(f); },
       [](VelmorBrush& b) { return b.GetSpecularTexture(); }},
      {"Bump", [](VelmorBrush& b, const std::string& f) { return b.LoadBump(f); },
       [](VelmorBrush& b) { return b.GetBumpTexture(); }},
      {"Emissive", [](VelmorBrush& b, const std::string& f) { return b.LoadEmissive(f); },
       [](VelmorBrush& b) { return b.GetEmissiveTexture(); }},
      {"LightMap", [](VelmorBrush& b, const std::string& f) { return b.LoadLightMap(f); },
       [](VelmorBrush& b) { return b.GetLightMapTexture(); }},
      {"Detail", [](VelmorBrush& b, const std::string& f) { return b.LoadDetail(f); },
       [](VelmorBrush& b) { return b.GetDetailTexture(); }},
      {"Height", [](VelmorBrush& b, const std::string& f) { return b.LoadHeight(f); },
       [](VelmorBrush& b) { return b.GetHeightTexture(); }},
      {"Stage0", [](VelmorBrush& b, const std::string& f) { return b.LoadStage0(f); },
       [](VelmorBrush& b) { return b.GetStage0Texture(); }},
      {"Stage1", [](VelmorBrush& b, const std::string& f) { return b.LoadStage1(f); },
       [](VelmorBrush& b) { return b.GetStage1Texture(); }},
      {"Stage2", [](VelmorBrush& b, const std::string& f) { return b.LoadStage2(f); },
       [](VelmorBrush& b) { return b.GetStage2Texture(); }},
      {"Stage3", [](VelmorBrush& b, const std::string& f) { return b.LoadStage3(f); },
       [](VelmorBrush& b) { return b.GetStage3Texture(); }},
  };
  using EffectQuery = std::shared_ptr<VelmorTextureEffect> (*)(VelmorBrush&);
  const EffectQuery effectQueries[] = {[](VelmorBrush& b) { return b.GetStage0TextureEffect(); },
                                       [](VelmorBrush& b) { return b.GetStage1TextureEffect(); },
                                       [](VelmorBrush& b) { return b.GetStage2TextureEffect(); },
                                       [](VelmorBrush& b) { return b.GetStage3TextureEffect(); }};
  // Each load gets a fresh brush and is followed by all twelve queries, so a query that reads a
  // neighbour's field is caught, and not only one that answers nothing.
  for (const Case& loaded : cases) {
    SCOPED_TRACE(loaded.name);
    auto b = std::make_shared<VelmorBrush>();
    loaded.load(*b, "Textures/a.png");
    for (const Case& asked : cases) {
      const std::shared_ptr<VelmorTexture> answer = asked.query(*b);
      // Table entries are told apart by address, which works because both loops go by reference
      // over the same array.
      if (&asked == &loaded) {
        ASSERT_TRUE(answer) << asked.name;
        EXPECT_NE(answer->TVTextureHandle, 0) << asked.name;
      } else {
        EXPECT_FALSE(answer) << asked.name << " answered a texture it was not given";
      }
    }
  }
  // Every stage now has both an effect and a texture, so an empty answer from an effect query
  // cannot be put down to an empty stage.
  auto b = std::make_shared<VelmorBrush>();
  for (int s = 0; s < 4; ++s) {
    b->StageEffect[static_cast<std::size_t>(s)] = std::make_shared<VelmorTextureEffect>();
    b->LoadStage(s, VelmorBrush::TextureType_Normal, "Textures/a.png");
  }
  for (std::size_t s = 0; s < 4; ++s) {
    const Case& stage = cases[8 + s];
    EXPECT_TRUE(stage.query(*b)) << stage.name;
    EXPECT_FALSE(effectQueries[s](*b)) << stage.name;
  }
}

TEST_F(BrushTest, FileFormRoundTripsAndMissingFileGivesNone) {
  EXPECT_FALSE(VelmorBrush::LoadFromFile("Brushes/none.xml"));
  Brush b = Blended();
  ASSERT_EQ(b->SaveToFile("single.xml"), 0);
  Brush read = engine->ImportBrushFromFile("single.xml");
  ASSERT_TRUE(read);
  EXPECT_EQ(BrushXmlText(*read), BrushXmlText(*b));
  // A finished save must leave no temporary file beside its target.
  EXPECT_FALSE(std::filesystem::exists(dir.File("single.xml.tmp")));
}

TEST_F(BrushTest, SettersAndMaterialForwarding) {
  auto b = std::make_shared<VelmorBrush>();
  // The first toggle leads to 1, so a brush made in code starts with depth writing off. A brush
  // read from XML without the attribute starts with it on.
  b->ToggleDepthWrite();
  EXPECT_EQ(b->GetDepthWriteEnabled(), 1);
  b->ToggleDepthWrite();
  EXPECT_EQ(b->GetDepthWriteEnabled(), 0);
  b->EnableTextureClamping();
  EXPECT_EQ(b->TextureClampingEnabled(), 1);
  b->SetEmissive(0.1f, 0.2f, 0.3f, 0.4f);
  float r, g, bl, a;
  // The four variables are not initialised; the call fills them through its reference parameters.
  // The alpha is then read from the material itself, which shows that the brush passes its colours
  // on to it.
  b->GetfEmissive(r, g, bl, a);
  EXPECT_FLOAT_EQ(bl, 0.3f);
  EXPECT_FLOAT_EQ(b->Material->GetEmissive().a, 0.4f);
}

}  // namespace
}  // namespace velmor::test
