/*
 * Exercises the shader, font and particle stores through their shared instances; a create call
 * hands out an int id, and Get turns it into a pointer. Effects go from source text through a
 * compile call that returns 1 or 0 and leaves its reason in lastError. Fonts are built from
 * 20-byte glyph records and then measured, and a particle system is stepped by hand in fixed time
 * slices. No test resets the stores, so each makes its own objects.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <limits>

#include "platform/gfx/surfaces/Fonts.h"
#include "platform/gfx/surfaces/Particles.h"
#include "platform/gfx/surfaces/Shaders.h"
#include "tests/support/Files.h"

namespace gfx = platform::gfx;
using velmor::test::Fixture;
using velmor::test::ReadFile;

namespace {

TEST(ShaderStoreTest, EffectParametersRoundTripByName) {
  auto& store = gfx::ShaderStore::Instance();
  int fx = store.Create("Glow");
  ASSERT_EQ(store.CompileFile(fx, Fixture("gfx/Glow.fx")), 1) << store.Get(fx)->lastError;
  gfx::Effect* e = store.Get(fx);
  ASSERT_EQ(e->techniques.size(), 2u);
  EXPECT_EQ(e->techniques[0].name, "Glow");
  EXPECT_EQ(e->techniques[0].passes, 2);
  EXPECT_EQ(e->techniques[1].name, "Plain");
  EXPECT_EQ(e->techniques[1].passes, 1);
  // A new effect has its first technique selected, here index 0, Glow.
  EXPECT_EQ(e->technique, 0);

  std::vector<std::string> names;
  for (auto& p : e->params) names.push_back(p.name);
  // Compared in order, so sorting or regrouping the parameters would fail here.
  EXPECT_EQ(names, (std::vector<std::string>{"WorldViewProj", "GlowStrength", "LightDir", "UseFog",
                                             "Steps", "DiffuseMap", "DiffuseSampler"}));
  EXPECT_EQ(e->Find("WorldViewProj")->semantic, "WORLDVIEWPROJECTION");
  EXPECT_EQ(e->Find("WorldViewProj")->values.size(), 16u);
  EXPECT_FLOAT_EQ(e->Find("GlowStrength")->values[0], 0.75f);
  EXPECT_EQ(e->Find("LightDir")->values, (std::vector<float>{0.0f, -1.0f, 0.5f}));
  EXPECT_EQ(e->Find("UseFog")->type, gfx::kParamBool);
  EXPECT_EQ(e->Find("DiffuseMap")->type, gfx::kParamTexture);
  EXPECT_EQ(e->Find("DiffuseSampler")->type, gfx::kParamSampler);
  EXPECT_EQ(e->Find("Hidden"), nullptr);
}

TEST(ShaderStoreTest, BrokenOrEmptyEffectsReturnZero) {
  auto& store = gfx::ShaderStore::Instance();
  int fx = store.Create("Broken");
  EXPECT_EQ(store.CompileFile(fx, Fixture("gfx/BrokenEffect.fx")), 0);
  EXPECT_NE(store.Get(fx)->lastError.find("never closed"), std::string::npos);
  EXPECT_EQ(store.CompileString(fx, "float x = 1;"), 0);
  EXPECT_EQ(store.Get(fx)->lastError, "the effect has no technique");
  // One closing brace too many is refused as well, although the technique before it is complete.
  EXPECT_EQ(store.CompileString(fx, "technique T { pass P { } } }"), 0);
  EXPECT_EQ(store.CompileFile(fx, Fixture("gfx/NoSuchEffect.fx")), 0);
  // The same effect compiles after four failures, so a failed attempt leaves nothing behind that
  // blocks the next one.
  EXPECT_EQ(store.CompileString(fx, "technique T { pass P { } }"), 1);
}

TEST(ShaderStoreTest, GlslProgramsAreKeptAndPassesMustNameHeldOnes) {
  auto& store = gfx::ShaderStore::Instance();
  int fx = store.Create("Programs");
  const std::string source =
      "float Level = 2.0;\n"
      "glsl VS {\n#version 330 core\nvoid main() { gl_Position = vec4(0.0); }\n}\n"
      "glsl FS {\n#version 330 core\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n}\n"
      "float After = 3.0;\n"
      "technique Lit { pass P0 { VertexProgram = VS; FragmentProgram = FS; } pass P1 { } }\n";
  ASSERT_EQ(store.CompileString(fx, source), 1) << store.Get(fx)->lastError;
  gfx::Effect* e = store.Get(fx);
  ASSERT_EQ(e->programs.size(), 2u);
  // The text is kept exactly as it stands between the block's own braces, line breaks included;
  // the braces of main() inside it must not end the block early.
  EXPECT_EQ(e->programs["VS"], "\n#version 330 core\nvoid main() { gl_Position = vec4(0.0); }\n");
  ASSERT_EQ(e->techniques.at(0).programs.size(), 2u);
  EXPECT_EQ(e->techniques[0].programs[0].vertex, "VS");
  EXPECT_EQ(e->techniques[0].programs[0].fragment, "FS");
  // Programs are listed per pass, so P1, which names none, still has its entry with empty names.
  EXPECT_EQ(e->techniques[0].programs[1].vertex, "");
  // The blocks do not swallow the declarations around them.
  EXPECT_FLOAT_EQ(e->Find("After")->values.at(0), 3.0f);
  EXPECT_EQ(e->Find("main"), nullptr);

  // A pass may only name a program the effect holds; the error has to contain the missing name.
  EXPECT_EQ(store.CompileString(fx, "technique T { pass P { FragmentProgram = Missing; } }"), 0);
  EXPECT_NE(store.Get(fx)->lastError.find("Missing"), std::string::npos);
}

TEST(FontStoreTest, MeasuresTextFromTheGlyphTable) {
  std::string bank = ReadFile(Fixture("gfx/Small.fnt"));
  ASSERT_EQ(bank.size(), 100u);
  auto& fonts = gfx::FontStore::Instance();
  // One record takes 20 bytes, so the 100 bytes checked above give a count of 5.
  int font = fonts.CreateCustom("Small", 0, int(bank.size() / 20), bank.data());
  const gfx::Font* f = fonts.Get(font);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->glyphCount, 5);
  float w = 0, h = 0;
  gfx::FontStore::Measure(*f, "AB iW", w, h);
  // The widths of the five characters add up, the space included: 33 in all.
  EXPECT_FLOAT_EQ(w, 8 + 7 + 4 + 3 + 11);
  EXPECT_FLOAT_EQ(h, 12);
  gfx::FontStore::Measure(*f, "AA\nW?", w, h);  // '?' has no glyph
  // The widest line decides the width, here the two A's at 8 each, while each line adds 12 to the
  // height.
  EXPECT_FLOAT_EQ(w, 16);
  EXPECT_FLOAT_EQ(h, 24);
  // Empty text has no height either, not that of one line.
  gfx::FontStore::Measure(*f, "", w, h);
  EXPECT_FLOAT_EQ(w, 0);
  EXPECT_FLOAT_EQ(h, 0);
  EXPECT_EQ(fonts.FindByName(gfx::Font::Texture, "Small"), font);
}

TEST(FontStoreTest, GlyphRecordsThatAreNoRectangleAreSkipped) {
  struct Record {
    int32_t code;
    float x1, y1, x2, y2;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // Codes 65 to 68 are A to D. Only A has finite corners of a usable size; the others carry a NaN,
  // a height of 1e30 and an infinity.
  const Record records[] = {{65, 0, 0, 8, 12},
                            {66, 0, std::numeric_limits<float>::quiet_NaN(), 8, 12},
                            {67, 0, 0, 8, 1e30f},
                            {68, -inf, 0, 8, 12}};
  // The store reads the array as raw 20-byte records, so padding in this struct would shift the
  // fields.
  static_assert(sizeof(Record) == 20);
  auto& fonts = gfx::FontStore::Instance();
  const gfx::Font* f = fonts.Get(fonts.CreateCustom("Odd", 0, 4, records));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->glyphCount, 1);
  // The line height comes from A alone; taking C into account would make it 1e30.
  EXPECT_FLOAT_EQ(f->lineHeight, 12);
  float w = 0, h = 0;
  gfx::FontStore::Measure(*f, "ABCD", w, h);
  EXPECT_FLOAT_EQ(w, 8);
}

TEST(ParticleStoreTest, ParticleCountFollowsEmissionAndLifetime) {
  auto& store = gfx::ParticleStore::Instance();
  int sys = store.Create("Smoke");
  gfx::ParticleSystem* s = store.Get(sys);
  int e = s->emitters.Add(gfx::Emitter{});
  gfx::Emitter* em = s->emitters.Get(e);
  em->maxParticles = 5;
  em->power = 10;  // per second
  em->lifetime = 0.35f;
  // The global count covers the whole store, so only the difference from this value belongs to
  // this system.
  int before = store.GlobalParticleCount();
  // Ten per second for 0.2 s emits two. New particles start at age 0, so these are 0.2 s old after
  // the second step, still under 0.35.
  s->Step(0.2f);
  EXPECT_EQ(s->ParticleCount(), 2);
  s->Step(0.2f);
  EXPECT_EQ(s->ParticleCount(), 4);
  s->Step(0.2f);  // the first two reach 0.4 s and die; two new ones
  EXPECT_EQ(s->ParticleCount(), 4);
  EXPECT_EQ(store.GlobalParticleCount() - before, 4);
  store.Destroy(sys);
}

}  // namespace

namespace {}  // namespace
