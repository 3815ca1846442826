/*
 * Drives the 2D drawing, text, particle and package wrappers and checks what they leave in shared
 * records. Drawing calls end up in the process-wide DrawLog as a name, arguments and a render
 * target, so a test clears that log right before the sequence it wants to compare. Particle
 * systems live in a process-wide store reached by handle, apart from the wrapper objects that
 * refer to them. The package test goes through the disk instead: it writes an archive, closes it,
 * and reads the entries back by index and by name.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/tv3d65/core/CTVScene.h"
#include "foundation/tv3d65/surfaces/CTVPackage.h"
#include "foundation/tv3d65/surfaces/CTVParticleSystem.h"
#include "foundation/tv3d65/surfaces/CTVRenderSurface.h"
#include "foundation/tv3d65/surfaces/CTVScreen2DImmediate.h"
#include "foundation/tv3d65/surfaces/CTVScreen2DText.h"
#include "foundation/tv3d65/surfaces/CTVShader.h"
#include "foundation/tv3d65/surfaces/CTVTextureFactory.h"
#include "platform/gfx/surfaces/Draw2D.h"
#include "platform/gfx/surfaces/Image.h"
#include "platform/gfx/surfaces/Particles.h"
#include "platform/gfx/surfaces/RenderSurfaces.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace gfx = platform::gfx;
using velmor::test::Fixture;
using velmor::test::ReadFile;
using velmor::test::TempDir;
using velmor::test::WriteFile;

namespace {

TEST(Screen2DTest, DrawLogHoldsTheCallsWithTheirArgumentsAndTargets) {
  auto scene = CTVScene::create();
  auto screen = CTVScreen2DImmediate::create();
  auto text = CTVScreen2DText::create();
  auto surface = scene->CreateRenderSurface(32, 32, 0, 0);
  // Clearing after the setup makes the call indexes used below count from Action_Begin2D.
  gfx::DrawLog::Instance().Clear();

  screen->Action_Begin2D();
  screen->Settings_SetAlphaBlending(1, 1);
  screen->Draw_Texture(5, 10.5f, 20, 110, 70, -1, -2, -2, -2, 0, 0, 1, 0.75f);
  screen->Draw_Line(0, 0, 8, 8, -1, 255);
  // StartRender and EndRender add no lines of their own; they show up only as the target stored
  // with the calls between them.
  surface->StartRender(0);
  screen->Draw_TextureRotated(6, 16, 16, 8, 4, 45, -1, -2, -2, -2, 0, 0, 1, 1);
  surface->EndRender();
  screen->Action_End2D();
  text->Action_BeginText(0);
  text->TextureFont_DrawTextScaled("Hello", 4, 5, -1, 2, 2, 3);
  text->Action_EndText();

  std::vector<std::string> expected = {
      "Action_Begin2D()",
      "Settings_SetAlphaBlending(1, 1)",
      "Draw_Texture(5, 10.5, 20, 110, 70, -1, -2, -2, -2, 0, 0, 1, 0.75)",
      "Draw_Line(0, 0, 8, 8, -1, 255)",
      "Draw_TextureRotated(6, 16, 16, 8, 4, 45, -1, -2, -2, -2, 0, 0, 1, 1)",
      "Action_End2D()",
      "Action_BeginText(0)",
      "TextureFont_DrawTextScaled(\"Hello\", 4, 5, -1, 2, 2, 3)",
      "Action_EndText()",
  };
  EXPECT_EQ(gfx::DrawLog::Instance().Lines(), expected);
  const auto& calls = gfx::DrawLog::Instance().Calls();
  // Index 3 is the line drawn before StartRender, so its target is 0; index 4 is the rotated
  // texture drawn inside the pair and carries the surface's handle.
  EXPECT_EQ(calls[3].target, 0);
  EXPECT_EQ(calls[4].target, surface->WrapperHandle);
  EXPECT_EQ(calls[2].args[1], gfx::DrawArg::F(10.5f));

  int enable = 0, reference = 0;
  // The reference value is kept even when the first argument is 0.
  screen->Settings_SetAlphaTest(0, 128);
  screen->Settings_GetAlphaTest(enable, reference);
  EXPECT_EQ(reference, 128);
}

TEST(Screen2DTest, CustomVerticesAndRecordedLists) {
  auto screen = CTVScreen2DImmediate::create();
  gfx::DrawLog::Instance().Clear();
  screen->Draw_Custom(1, 4, {}, 0);
  std::vector<cTV_CUSTOM2DVERTEX> vertices(2);
  vertices[1].x = 3;
  vertices[1].color = -1;
  screen->Draw_Custom(2, 4, vertices, 5);  // the count cannot reach past the array
  // Without vertices the record holds just the three leading arguments.
  EXPECT_EQ(gfx::DrawLog::Instance().Calls()[0].args.size(), 3u);
  // Each vertex adds eleven arguments. Five were asked for but the array holds two, so the record
  // has 3 + 2 * 11 = 25.
  EXPECT_EQ(gfx::DrawLog::Instance().Calls()[1].args.size(), 3u + 2 * 11);
  // Index 14 skips the three leading arguments and the first vertex, which lands on x of the
  // second vertex.
  EXPECT_EQ(gfx::DrawLog::Instance().Calls()[1].args[3 + 11], gfx::DrawArg::F(3));

  screen->Action_RecordStart();
  screen->Draw_Point(1, 2, 3);
  screen->Draw_Box(0, 0, 4, 4, 7);
  int list = screen->Action_RecordEnd();
  ASSERT_NE(list, 0);
  // Whatever was logged up to here is dropped, so the expected lines can come only from the
  // replay.
  gfx::DrawLog::Instance().Clear();
  // A replay logs itself first and then the recorded calls in the order they were made.
  screen->Draw_Recorded(list);
  EXPECT_EQ(gfx::DrawLog::Instance().Lines(),
            (std::vector<std::string>{"Draw_Recorded(" + std::to_string(list) + ")",
                                      "Draw_Point(1, 2, 3)", "Draw_Box(0, 0, 4, 4, 7)"}));
}

TEST(Screen2DTextTest, BitmapFontMeasuresTextFromItsGlyphs) {
  std::string bank = ReadFile(Fixture("gfx/Small.fnt"));
  auto text = CTVScreen2DText::create();
  // A glyph record takes 20 bytes, so the length of the bank gives the glyph count; 9 is the
  // texture handle that is read back below.
  int font = text->TextureFont_CreateCustom("Small", 9, int(bank.size() / 20), bank.data());
  ASSERT_NE(font, 0);
  // Starting from -1 shows that the call really writes both outputs.
  float w = -1, h = -1;
  text->TextureFont_GetTextSize("AB iW", font, w, h);
  EXPECT_FLOAT_EQ(w, 33);
  EXPECT_FLOAT_EQ(h, 12);
  text->TextureFont_GetTextSize("Wi\nAAA", font, w, h);
  EXPECT_FLOAT_EQ(w, 24);
  // The line break adds a second row, so the height is 2 * 12 = 24.
  EXPECT_FLOAT_EQ(h, 24);
  EXPECT_EQ(text->TextureFont_GetTexture(font), 9);
  EXPECT_EQ(text->TextureFont_GetFontByName("Small"), font);

  int count = 0;
  std::vector<cTV_TEXTUREFONT_CHAR> glyphs;
  text->TextureFont_GetFontData(font, count, glyphs);
  ASSERT_EQ(count, 5);
  EXPECT_EQ(glyphs[0].iAsciiChar, ' ');
  EXPECT_FLOAT_EQ(glyphs[1].fX2, 12);

  int typeface = text->TextureFont_Create("Vera", "Vera10", 10);
  text->TextureFont_GetFontData(typeface, count, glyphs);
  EXPECT_EQ(count, 95);
  text->TextureFont_GetTextSize("abc", typeface, w, h);
  EXPECT_FLOAT_EQ(w, 18);
  EXPECT_FLOAT_EQ(h, 10);
  text->Font_Delete(font);
  text->TextureFont_GetTextSize("A", font, w, h);
  // The width was 18 from the measurement before, so 0 shows that a deleted font overwrites the
  // output instead of leaving it alone.
  EXPECT_FLOAT_EQ(w, 0);
}

TEST(CTVParticleSystemTest, EmittersCountTheirParticlesAndPackKeyframes) {
  auto scene = CTVScene::create();
  auto ps = scene->CreateParticleSystem("Smoke");
  int emitter = ps->CreateEmitter(1, 50);
  ASSERT_NE(emitter, 0);
  ps->SetEmitterPower(emitter, 20, 1.0f);
  int second = ps->CreateEmitter(1, 3);
  ps->SetEmitterPower(second, 100, 1.0f);
  // The step is in milliseconds. At 20 particles a second, 500 ms gives 10; the second emitter
  // would reach 50 but stops at 3, and the system's total is 10 + 3 = 13.
  ps->UpdateEx(500);
  EXPECT_EQ(ps->GetEmitterParticleCount(emitter), 10);
  EXPECT_EQ(ps->GetEmitterParticleCount(second), 3);  // its maximum
  EXPECT_EQ(ps->GetGlobalParticleCount(), 13);
  ps->DestroyEmitter(second);
  // Emission has to stop before the long step: left on, the emitter would add about 20 * 1.1 = 22
  // new particles and the count could not reach 0.
  ps->SetEmitterEnable(emitter, 0);
  ps->UpdateEx(1100);  // all of them reach 1 s and die; none are emitted
  EXPECT_EQ(ps->GetEmitterParticleCount(emitter), 0);

  std::vector<cTV_PARTICLEEMITTER_KEYFRAME> keys(3);
  keys[0].fKey = 0;
  keys[1].fKey = 2.5f;
  keys[1].vDefaultColor.a = 0.5f;
  keys[2].fKey = 9;
  // Only the first two of the three keys are used, so the last key time is 2.5 and not 9; with a
  // count of 0 it falls back to 0.
  ps->SetEmitterKeyFrames(emitter, 4, 2, keys);
  EXPECT_FLOAT_EQ(ps->GetEmitterKeyframe(emitter), 2.5f);
  ps->SetEmitterKeyFrames(emitter, 4, 0, keys);
  EXPECT_FLOAT_EQ(ps->GetEmitterKeyframe(emitter), 0);

  ps->SetParticleDefaultColor(emitter, MakeColor(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_FLOAT_EQ(ps->GetEmitterDefaultColor(emitter).a, 0.4f);
  ps->SetGlobalPosition(1, 2, 3);
  // The translation sits in the fourth row of the matrix, so column 1 holds y.
  EXPECT_EQ(ps->GetGlobalMatrix().m[3][1], 2);
  EXPECT_EQ(ps->GetGlobalRotation().x, 0);
  auto shader = ps->GetShader(emitter);
  ASSERT_NE(shader, nullptr);
  // An emitter without a shader still gives a wrapper object, with handle 0 in place of a null
  // pointer.
  EXPECT_EQ(shader->WrapperHandle, 0);
  ps->setName("Smoke2");
  EXPECT_EQ(ps->getName(), "Smoke2");
  // The handle is saved first because the wrapper is gone after the reset, and the store can then
  // be asked only by handle.
  int handle = ps->WrapperHandle;
  ps.reset();  // the scene's system outlives its wrapper
  EXPECT_NE(gfx::ParticleStore::Instance().Get(handle), nullptr);
  scene->DestroyAllParticleSystems();
  EXPECT_EQ(gfx::ParticleStore::Instance().Get(handle), nullptr);
}

TEST(CTVParticleSystemTest, EnabledSystemsDrawIntoTheFrameWithTheirLiveParticles) {
  auto scene = CTVScene::create();
  // The call counts below hold only if the scene has no other systems to draw.
  scene->DestroyAllParticleSystems();
  auto smoke = scene->CreateParticleSystem("Smoke");
  auto sparks = scene->CreateParticleSystem("Sparks");
  int emitter = smoke->CreateEmitter(1, 50);
  smoke->SetEmitterPower(emitter, 20, 1.0f);
  smoke->UpdateEx(500);
  auto& log = gfx::DrawLog::Instance();
  log.Clear();
  smoke->Render();
  ASSERT_EQ(log.Lines().size(), 1u);
  // The second argument is the number of live particles: 20 a second for 500 ms is 10.
  EXPECT_EQ(log.Calls()[0].ToString(),
            "ParticleSystem_Render(" + std::to_string(smoke->WrapperHandle) + ", 10)");

  log.Clear();
  sparks->Enable(0);
  // Rendering the whole scene skips a disabled system, so the one record left is that of the
  // smoke.
  scene->RenderAllParticleSystems(1);
  ASSERT_EQ(log.Calls().size(), 1u);
  EXPECT_EQ(log.Calls()[0].args[0].i, smoke->WrapperHandle);
  sparks->Enable(1);
  log.Clear();
  scene->RenderAllParticleSystems(0);
  // Once enabled again the sparks are drawn too, though they have no emitter.
  EXPECT_EQ(log.Calls().size(), 2u);
  scene->DestroyAllParticleSystems();
  log.Clear();
  scene->RenderAllParticleSystems(0);
  // The wrapper is still there, but its system has been destroyed, so a direct Render logs nothing
  // either.
  smoke->Render();
  EXPECT_TRUE(log.Calls().empty());
}

TEST(CTVPackageTest, FilesRoundTripThroughAPackage) {
  TempDir dir;
  gfx::Image img(3, 3, 0xFF00FF00u);
  std::string png, error;
  ASSERT_TRUE(gfx::EncodePng(img, png, error));
  WriteFile(dir.File("tile.png"), png);
  // The explicit length keeps the zero byte in the middle; built from the bare literal, the string
  // would end after "abc".
  WriteFile(dir.File("notes.txt"), std::string("abc\0def", 7));

  auto package = CTVPackage::Create();
  int p = package->CreatePackage(dir.File("data.tvp"));
  ASSERT_NE(p, 0);
  EXPECT_EQ(package->AddFile(dir.File("tile.png"), "Textures/tile.png", p), 1);
  EXPECT_EQ(package->AddFile(dir.File("notes.txt"), "notes.txt", p), 1);
  // A source file that does not exist is refused with 0 and leaves no entry: the count below is
  // still 2.
  EXPECT_EQ(package->AddFile(dir.File("missing"), "x", p), 0);
  package->CloseAllPackages();

  package->SetCheckCRC32(1);
  // Opening the archive again after closing it makes the checks read what reached the disk.
  int q = package->OpenPackage(dir.File("data.tvp"));
  ASSERT_NE(q, 0);
  EXPECT_EQ(package->GetFileCount(q), 2);
  EXPECT_EQ(package->GetFileName(q, 1), "notes.txt");
  EXPECT_EQ(package->GetFileSize(q, 1), 7);
  // The size counts the 7 stored bytes, but the buffer comes back as text that ends at the first
  // zero byte.
  EXPECT_EQ(package->GetFileBuffer("notes.txt", q), "abc");
  EXPECT_EQ(package->FileExists("Textures/tile.png", q), 1);
  // Index 0 is a valid entry, so a name that is not found gives -1.
  EXPECT_EQ(package->GetFileIndex("nope", q), -1);

  auto textures = CTVTextureFactory::Create();
  int tex = textures->LoadTexture(package->GetFile("Textures/tile.png", q));
  EXPECT_EQ(textures->GetTextureInfo(tex).Width, 3);
  EXPECT_EQ(package->ExtractFile("notes.txt", dir.File("out.txt"), q), 1);
  // Extraction copies the bytes whole, including the zero byte at which GetFileBuffer stopped.
  EXPECT_EQ(ReadFile(dir.File("out.txt")).size(), 7u);

  // Five bytes are too few for a usable archive, so opening fails with handle 0.
  WriteFile(dir.File("bad.tvp"), "TVPK\x05");
  EXPECT_EQ(package->OpenPackage(dir.File("bad.tvp")), 0);
}

}  // namespace
