/*
 * Exercises textures, render surfaces and shaders through the scene and factory wrappers,
 * comparing results with the engine's own state. Textures are filled, saved, reloaded and read
 * back pixel by pixel. Surface tests look into the shared RenderTargets instance to see which
 * target is current and which surfaces still exist. Shader tests load effects from files or
 * strings, then set and read parameters by name. Failures are expected to show as a 0 result, with
 * broken textures also logged and broken effects described by GetLastError.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/tv3d65/core/CTVScene.h"
#include "foundation/tv3d65/surfaces/CTVRenderSurface.h"
#include "foundation/tv3d65/surfaces/CTVShader.h"
#include "foundation/tv3d65/surfaces/CTVTextureFactory.h"
#include "platform/gfx/math/ColorPacking.h"
#include "platform/gfx/surfaces/RenderSurfaces.h"
#include "platform/gfx/surfaces/SurfaceIo.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace gfx = platform::gfx;
using velmor::test::Fixture;
using velmor::test::TempDir;
using velmor::test::WriteFile;

namespace {

// Takes a texture through a PNG file and back. PNG is lossless, so the pixels are compared for
// equality without a tolerance.
TEST(CTVTextureFactoryTest, SavedPngReloadsWithSameSizeAndPixels) {
  TempDir dir;
  auto textures = CTVTextureFactory::Create();
  int tex = textures->CreateTexture(64, 32, 0, "Lightmap");
  ASSERT_NE(tex, 0);
  // Pixels are written between lock and unlock. Red grows with x and green with y, so no two
  // pixels are alike and a flipped or transposed image cannot pass.
  textures->LockTexture(tex, 0);
  for (int x = 0; x < 64; ++x)
    for (int y = 0; y < 32; ++y)
      textures->SetPixel(tex, x, y, gfx::PackRGBA(x / 63.0f, y / 31.0f, 0.5f, 1.0f));
  textures->UnlockTexture(tex, 1);
  std::string file = dir.File("TempLightmap.png");
  EXPECT_EQ(textures->SaveTexture(tex, file, 3), 1);

  int back = textures->LoadTexture(file, "Back", -1, -1, 0, 1);
  ASSERT_NE(back, 0);
  cTV_TEXTURE info = textures->GetTextureInfo(back);
  EXPECT_EQ(info.Active, 1);
  EXPECT_EQ(info.Width, 64);
  EXPECT_EQ(info.Height, 32);
  EXPECT_EQ(info.Name, "Back");
  EXPECT_EQ(info.Filename, file);
  // The arrays are sized in advance because the read fills the slots that exist and does not grow
  // them.
  std::vector<int> a(64 * 32), b(64 * 32);
  textures->GetPixelArray(tex, 0, 0, 64, 32, a);
  textures->GetPixelArray(back, 0, 0, 64, 32, b);
  EXPECT_EQ(a, b);
  // Pixel arrays run down a column first, so the slot is x * height + y: pixel (10, 5) is at 10 *
  // 32 + 5 = 325.
  EXPECT_EQ(b[size_t(10 * 32 + 5)], textures->GetPixel(back, 10, 5));  // [x][y] order

  cTV_TEXTURE again = textures->GetTextureInfo(back);
  EXPECT_EQ(again.Width, info.Width);
  EXPECT_EQ(again.Filename, info.Filename);
}

TEST(CTVTextureFactoryTest, DdsFontImageLoadsWithItsRealSize) {
  TempDir dir;
  gfx::Image img(24, 10, 0xFF336699u);
  WriteFile(dir.File("VeraBold.dds"), gfx::EncodeDdsArgb(img));
  auto textures = CTVTextureFactory::Create();
  // With -1 for width and height the texture keeps the file's size. 24 x 10 is not a power of two
  // in either direction, so rounding up to one would show. The non-zero fifth argument is what
  // makes the texture report itself as colorkeyed.
  int tex = textures->LoadTexture(dir.File("VeraBold.dds"), "VeraBold", -1, -1, -327764, 1);
  cTV_TEXTURE info = textures->GetTextureInfo(tex);
  EXPECT_EQ(info.Width, 24);
  EXPECT_EQ(info.Height, 10);
  EXPECT_EQ(info.colorkeyed, 1);
}

TEST(CTVTextureFactoryTest, BrokenFilesGiveADetectableTextureAndALogLine) {
  TempDir dir;
  WriteFile(dir.File("broken.dds"), "DDS garbage");
  // The error list is shared, so it is emptied first; the count of exactly one then belongs to
  // this load.
  gfx::ClearRecentEngineErrors();
  auto textures = CTVTextureFactory::Create();
  int tex = textures->LoadTexture(dir.File("broken.dds"));
  // A failed load gives texture number 0, which stays usable as an argument: its info reads as
  // inactive and saving it returns 0.
  EXPECT_EQ(tex, 0);
  EXPECT_EQ(textures->GetTextureInfo(tex).Active, 0);
  ASSERT_EQ(gfx::RecentEngineErrors().size(), 1u);
  EXPECT_NE(gfx::RecentEngineErrors()[0].find("broken.dds"), std::string::npos);
  EXPECT_EQ(textures->SaveTexture(tex, dir.File("none.png"), 3), 0);
}

TEST(CTVTextureFactoryTest, FloatPixelArraysAndShortArrays) {
  auto textures = CTVTextureFactory::Create();
  int tex = textures->CreateTexture(2, 2, 0, "F");
  std::vector<cTV_COLOR> in = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 0}};
  // Slots follow x * 2 + y, so the four colours go to (0,0), (0,1), (1,0) and (1,1). Slot 2, the
  // blue one, is the last that fits into the short array further down.
  textures->SetPixelArrayFloat(tex, 0, 0, 2, 2, in);
  EXPECT_EQ(static_cast<uint32_t>(textures->GetPixel(tex, 0, 1)),
            0xFF00FF00u);         // second slot: (0, 1)
  std::vector<cTV_COLOR> out(3);  // shorter than 2 x 2: only its slots are filled
  textures->GetPixelArrayFloat(tex, 0, 0, 2, 2, out);
  EXPECT_FLOAT_EQ(out[2].b, 1.0f);
  EXPECT_FLOAT_EQ(out[0].r, 1.0f);
}

// Each test gets its own scene, but the render targets behind it are one shared instance, so a
// test sets the back buffer state it relies on itself.
class SceneSurfaceTest : public ::testing::Test {
 protected:
  std::shared_ptr<CTVScene> scene = CTVScene::create();
};

TEST_F(SceneSurfaceTest, SurfaceClearsToItsBackgroundAndCopiesTheMainBuffer) {
  gfx::RenderTargets::Instance().SetBackBufferSize(320, 240);
  // Marks one pixel of the main buffer. The buffer is larger than the surface, and the mark must
  // arrive at the same coordinates, so the copy is not scaled: shrinking 320 x 240 to 128 x 64
  // would fetch (3, 4) from around (7, 15).
  gfx::RenderTargets::Instance().BackBuffer().At(3, 4) = 0xFFABCDEFu;
  auto surface = scene->CreateAlphaRenderSurface(128, 64, 1);
  ASSERT_NE(surface->WrapperHandle, 0);
  EXPECT_EQ(surface->GetWidth(), 128);
  EXPECT_EQ(surface->GetHeight(), 64);
  // The background is set before StartRender, since the clear that the pixel check below relies on
  // happens within the render pass.
  surface->SetBackgroundColor(gfx::PackRGBA(0, 0, 0, 0));
  surface->StartRender(0);
  EXPECT_EQ(gfx::RenderTargets::Instance().CurrentTarget(), surface->WrapperHandle);
  surface->EndRender();
  // 0 stands for no surface being the target; EndRender has to restore it.
  EXPECT_EQ(gfx::RenderTargets::Instance().CurrentTarget(), 0);

  auto textures = CTVTextureFactory::Create();
  int tex = surface->GetTexture();
  EXPECT_EQ(textures->GetPixel(tex, 3, 4), 0);
  EXPECT_EQ(surface->BltFromMainBuffer(), 1);
  EXPECT_EQ(static_cast<uint32_t>(textures->GetPixel(tex, 3, 4)), 0xFFABCDEFu);
  EXPECT_EQ(textures->GetTextureInfo(tex).Width, 128);

  surface->Destroy();
  // Destroying the surface takes its texture along, so a texture number kept from GetTexture goes
  // inactive.
  EXPECT_EQ(textures->GetTextureInfo(tex).Active, 0);
  EXPECT_EQ(surface->BltFromMainBuffer(), 0);
}

// Ownership depends on where the wrapper came from: one handed out by the scene leaves the surface
// alive when released, one from CTVRenderSurface::Create takes it along. The handle is kept
// outside the block to look the surface up afterwards.
TEST_F(SceneSurfaceTest, ReleasingTheSceneWrapperOfASurfaceKeepsIt) {
  int handle = 0;
  {
    auto surface = scene->CreateRenderSurface(16, 16, 1, 0);
    handle = surface->WrapperHandle;
  }
  EXPECT_NE(gfx::RenderTargets::Instance().Get(handle), nullptr);
  {
    auto owned = CTVRenderSurface::Create();
    handle = owned->WrapperHandle;
  }
  EXPECT_EQ(gfx::RenderTargets::Instance().Get(handle), nullptr);
  // A width of 0 still gives a wrapper that can be dereferenced; the failure shows as handle 0.
  EXPECT_EQ(scene->CreateRenderSurface(0, 16, 1, 0)->WrapperHandle, 0);
}

TEST_F(SceneSurfaceTest, ShaderParametersRoundTripByName) {
  auto shader = scene->CreateShader("Glow");
  ASSERT_EQ(shader->CreateFromEffectFile(Fixture("gfx/Glow.fx")), 1);
  EXPECT_EQ(shader->GetTechniqueCount(), 2);
  EXPECT_EQ(shader->GetTechniqueName(1), "Plain");
  // The pass count belongs to the current technique: 2 for the one active after loading, 1 once
  // Plain is chosen.
  EXPECT_EQ(shader->GetPassCount(), 2);
  EXPECT_EQ(shader->SetTechnique("Plain"), 1);
  EXPECT_EQ(shader->GetPassCount(), 1);
  EXPECT_EQ(shader->SetTechnique("Missing"), 0);
  EXPECT_EQ(shader->GetEffectParameterCount(), 7);
  EXPECT_EQ(shader->GetEffectParamName(shader->GetEffectParamBySemantic("worldviewprojection")),
            "WorldViewProj");

  // Nothing has been set yet, so 0.75 is the default from the effect file.
  EXPECT_FLOAT_EQ(shader->GetEffectParamFloat("GlowStrength"), 0.75f);
  shader->SetEffectParamFloat("GlowStrength", 2.5f);
  EXPECT_FLOAT_EQ(shader->GetEffectParamFloat("GlowStrength"), 2.5f);
  shader->SetEffectParamVector3("LightDir", MakeVector3(1, 2, 3));
  cTV_4DVECTOR v = shader->GetEffectParamVector("LightDir");
  EXPECT_EQ(v.z, 3);
  EXPECT_EQ(v.w, 0);  // a float3 keeps three values
  cTV_3DMATRIX m = cTV_3DMATRIX::Identity();
  // Moves the matrix off identity, so a getter that merely returned identity would fail.
  m.m[3][0] = 7;
  shader->SetEffectParamMatrix("WorldViewProj", m);
  EXPECT_EQ(shader->GetEffectParamMatrix("WorldViewProj").m[3][0], 7);
  shader->SetEffectParamTexture("DiffuseMap", 42);
  EXPECT_EQ(shader->GetEffectParamTexture("DiffuseMap"), 42);
  shader->SetEffectParamBoolean("UseFog", 0);
  EXPECT_EQ(shader->GetEffectParamBoolean("UseFog"), 0);
  shader->SetEffectParamInteger("Steps", 9);
  EXPECT_EQ(shader->GetEffectParamInteger("Steps"), 9);
  // A name the effect does not declare still reads back, but is not one of its parameters.
  shader->SetEffectParamFloat("Time", 1.5f);
  EXPECT_FLOAT_EQ(shader->GetEffectParamFloat("Time"), 1.5f);
  EXPECT_EQ(shader->GetEffectParamByName("Time"), -1);
  std::vector<cTV_3DMATRIX> bones(3, cTV_3DMATRIX::Identity());
  // Passes a count of 2 for an array of three. The single-matrix getter can then read the array's
  // name.
  shader->SetEffectParamMatrixArray("Bones", bones, 2);
  EXPECT_EQ(shader->GetEffectParamMatrix("Bones").m[0][0], 1);
}

// Three sources go through one shader object. A failed attempt leaves it usable: the last string
// loads, and its technique is current without a SetTechnique call, as the two passes show.
TEST_F(SceneSurfaceTest, BrokenEffectReturnsZero) {
  auto shader = scene->CreateShader("Broken");
  EXPECT_EQ(shader->CreateFromEffectFile(Fixture("gfx/BrokenEffect.fx")), 0);
  EXPECT_FALSE(shader->GetLastError().empty());
  EXPECT_EQ(shader->CreateFromEffectString("float4 Colour;"), 0);
  EXPECT_EQ(shader->GetLastError(), "the effect has no technique");
  EXPECT_EQ(shader->CreateFromEffectString("technique T { pass A {} pass B {} }"), 1);
  EXPECT_EQ(shader->GetPassCount(), 2);
}

}  // namespace
