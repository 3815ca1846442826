/*
 * Covers the path of pixels through the graphics surfaces: images are encoded, loaded into the
 * texture store from files or memory sources, read back and saved. Later tests take the render
 * targets, which stack while rendering and copy from the back buffer, and the back buffer itself,
 * which an engine's clear fills in the scene's colour and a screenshot writes to disk. The draw
 * log is emptied by the same clear. Stores, targets, log and object tables are shared by the whole
 * process, so tests start from fresh state or reset and destroy what they use.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx/core/Engine.h"
#include "platform/gfx/core/MemorySources.h"
#include "platform/gfx/core/SceneState.h"
#include "platform/gfx/surfaces/Draw2D.h"
#include "platform/gfx/surfaces/Image.h"
#include "platform/gfx/surfaces/RenderSurfaces.h"
#include "platform/gfx/surfaces/SurfaceIo.h"
#include "platform/gfx/surfaces/Textures.h"
#include "tests/support/Files.h"
#include "tests/support/FreshState.h"
#include "tests/support/TempDir.h"

namespace gfx = platform::gfx;
using velmor::test::TempDir;
using velmor::test::WriteFile;

namespace {

// Memory sources take a byte buffer while the encoders here produce strings, so this copies the
// bytes over, zero bytes included.
gfx::ByteBuffer Bytes(const std::string& s) {
  return gfx::ByteBuffer(s.begin(), s.end());
}

// Builds the 128 bytes that precede the data of a compressed DDS file. The project's own encoder
// writes a valid uncompressed header with the right size, and only the pixel format fields are
// then patched; the caller appends the blocks.
std::string DxtHeader(int width, int height, const char* fourcc) {
  gfx::Image empty(width, height);
  std::string dds = gfx::EncodeDdsArgb(empty).substr(0, 128);
  // Writes a 32-bit value with its lowest byte first, as DDS stores its fields.
  auto put = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) dds[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
  };
  put(80, 0x4);  // compressed
  for (int i = 0; i < 4; ++i) dds[84 + size_t(i)] = fourcc[i];
  // The bit count per pixel belongs to uncompressed data, so it is cleared once the four-character
  // code at 84 names the format.
  put(88, 0);
  return dds;
}

class TextureStoreTest : public velmor::test::FreshPlatformTest {
 protected:
  TempDir dir;
};

TEST_F(TextureStoreTest, SavedPngReloadsWithSameSizeAndPixels) {
  auto& store = gfx::TextureStore::Instance();
  int tex = store.Create(5, 3, "Painted");
  ASSERT_NE(tex, 0);
  // The rows get 10, 50 and 90 in the first component and the columns 0 to 200 in the second, so
  // no two pixels are alike and a swapped row or column shows up.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      store.SetPixel(tex, x, y,
                     gfx::PackArgb(uint32_t(40 * y + 10), uint32_t(x * 50), uint32_t(y * 90), 7));
  std::string path = dir.File("out.png");
  ASSERT_TRUE(store.Save(tex, path, gfx::kSavePng));

  // A width and height of -1 keep the size found in the file, and a colour key of 0 keys nothing
  // out.
  int back = store.Load(path, "Reloaded", -1, -1, 0, gfx::kTextureNormal);
  ASSERT_NE(back, 0);
  gfx::TextureInfo info = store.Info(back);
  EXPECT_EQ(info.width, 5);
  EXPECT_EQ(info.height, 3);
  // The info reports the path that was loaded, not the name given to the texture.
  EXPECT_EQ(info.filename, path);
  EXPECT_EQ(store.Get(back)->image.pixels, store.Get(tex)->image.pixels);
}

TEST_F(TextureStoreTest, UncompressedDdsFromMemorySourceKeepsItsSize) {
  gfx::Image img(3, 2);
  for (size_t i = 0; i < img.pixels.size(); ++i)
    img.pixels[i] = 0xFF000000u | uint32_t(i * 0x111111);
  gfx::MemorySources::Register("mem:font.dds", Bytes(gfx::EncodeDdsArgb(img)));
  auto& store = gfx::TextureStore::Instance();
  int tex = store.Load("mem:font.dds", "Font", -1, -1, 0, gfx::kTextureAlpha);
  // The source is gone before the pixels are compared, so the texture has to hold its own copy of
  // them.
  gfx::MemorySources::Unregister("mem:font.dds");
  ASSERT_NE(tex, 0);
  EXPECT_EQ(store.Info(tex).width, 3);
  EXPECT_EQ(store.Info(tex).height, 2);
  EXPECT_EQ(store.Get(tex)->image.pixels, img.pixels);
}

TEST_F(TextureStoreTest, DecodesDxtBlocks) {
  // 6x5 image: 2x2 blocks. Colour block: c0 red (F800), c1 blue (001F), indices 0 and 1 by row.
  std::string block = std::string("\x00\xF8\x1F\x00", 4) + std::string("\x00\x55\x00\x55", 4);
  std::string dxt1 = DxtHeader(6, 5, "DXT1");
  // Sizes round up to whole 4x4 blocks, so 6x5 needs two across and two down, although the right
  // and lower ones are only partly shown.
  for (int i = 0; i < 4; ++i) dxt1 += block;
  gfx::Image out;
  std::string error;
  ASSERT_TRUE(gfx::DecodeDds(dxt1, out, error)) << error;
  EXPECT_EQ(out.width, 6);
  EXPECT_EQ(out.height, 5);
  EXPECT_EQ(out.At(0, 0), 0xFFFF0000u);
  // Pixel (5, 1) lies in the second block at column 1, row 1. Index bytes 0x00 and 0x55 alternate
  // by row, and 0x55 is index 1 four times over, so odd rows are blue.
  EXPECT_EQ(out.At(5, 1), 0xFF0000FFu);

  // DXT5: alpha 255/0 with index 1 (alpha 0) everywhere, colours as above.
  std::string alpha = std::string("\xFF\x00", 2) + std::string("\x49\x92\x24\x49\x92\x24", 6);
  // A DXT5 block is 16 bytes: two alpha end values, six bytes of 3-bit indices, then a colour
  // block laid out as in DXT1.
  std::string dxt5 = DxtHeader(4, 4, "DXT5") + alpha + block;
  ASSERT_TRUE(gfx::DecodeDds(dxt5, out, error)) << error;
  // Alpha is 0 but the red stays: decoding must not blank or premultiply the colour of transparent
  // pixels.
  EXPECT_EQ(out.At(0, 0), 0x00FF0000u);

  // A single missing byte is enough for a refusal, so the decoder has to check the length before
  // it reads the last block.
  EXPECT_FALSE(gfx::DecodeDds(dxt1.substr(0, dxt1.size() - 1), out, error));
  EXPECT_EQ(error, "DDS data truncated");
}

TEST_F(TextureStoreTest, MissingOrBrokenImagesGiveZeroAndALoggedError) {
  // This file starts with a genuine PNG signature and fails only further on, while the next one
  // has no known signature at all.
  WriteFile(dir.File("junk.png"), "\x89PNG\r\n\x1a\nnot really");
  WriteFile(dir.File("text.png"), "hello");
  auto& store = gfx::TextureStore::Instance();
  EXPECT_EQ(store.Load(dir.File("missing.png"), "a", -1, -1, 0, 0), 0);
  EXPECT_EQ(store.Load(dir.File("junk.png"), "b", -1, -1, 0, 0), 0);
  EXPECT_EQ(store.Load(dir.File("text.png"), "c", -1, -1, 0, 0), 0);
  auto errors = gfx::RecentEngineErrors();
  // One line for each failed load, in the order of the loads. The exact count relies on the
  // fixture starting with an empty error list.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("missing.png"), std::string::npos);
  EXPECT_NE(errors[2].find("unknown image format"), std::string::npos);
  // Id 0 is what a failed load returns, and asking for its info is allowed: it gives a zeroed
  // record.
  EXPECT_EQ(store.Info(0).active, 0);
  EXPECT_EQ(store.Info(0).width, 0);
}

// The extension names the format; only a name without one (the memory sources made from
// archives) is judged by its content. A mismatch is refused with a line in the engine's log.
TEST_F(TextureStoreTest, ExtensionDecidesTheFormatAndMismatchedContentIsRefusedWithALogLine) {
  gfx::EngineLog::SetFile(dir.File("GEDebug.txt"));
  gfx::Image img(2, 2, 0xFF204060u);
  std::string png, error;
  ASSERT_TRUE(gfx::EncodePng(img, png, error));
  const std::string dds = gfx::EncodeDdsArgb(img);
  // The store makes up the name and returns it. It has to be kept, both to load the source and to
  // unregister it at the end.
  const std::string pngSource = gfx::MemorySources::RegisterNew(Bytes(png));
  const std::string ddsSource = gfx::MemorySources::RegisterNew(Bytes(dds));
  struct Case {
    const char* name;
    std::string file;  // written with `bytes` into the folder, unless it is a memory source
    const std::string* bytes;
    const char* logged;  // null: it loads
  };
  std::vector<Case> cases{
      {"PNG as .png", "a.png", &png, nullptr},
      {"DDS as .dds", "b.dds", &dds, nullptr},
      {"upper-case extension", "c.PNG", &png, nullptr},
      {"memory source of PNG", pngSource, nullptr, nullptr},
      {"memory source of DDS", ddsSource, nullptr, nullptr},
      {"DDS named .png", "d.png", &dds,
       "content does not match its extension: DDS data in a \".png\" file"},
      {"PNG named .dds", "e.dds", &png,
       "content does not match its extension: PNG data in a \".dds\" file"},
      {"PNG named .bmp", "f.bmp", &png, "unsupported image format \".bmp\""},
  };
  auto& store = gfx::TextureStore::Instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file = c.file;
    // Cases without bytes already carry the name of a registered source, which is loaded as it
    // stands.
    if (c.bytes) {
      file = dir.File(c.file);
      WriteFile(file, *c.bytes);
    }
    int tex = store.Load(file, c.name, -1, -1, 0, gfx::kTextureNormal);
    // The log is read while still open, so a line must have reached the file by the time Load
    // returns. Lines pile up over the cases, and the search below tells them apart by the file's
    // path.
    const std::string log = velmor::test::ReadFile(dir.File("GEDebug.txt"));
    if (!c.logged) {
      ASSERT_NE(tex, 0);
      EXPECT_EQ(store.Get(tex)->image.pixels, img.pixels);
    } else {
      EXPECT_EQ(tex, 0);
      EXPECT_NE(log.find("TextureFactory: cannot load texture '" + file + "': " + c.logged),
                std::string::npos)
          << log;
    }
  }
  gfx::MemorySources::Unregister(pngSource);
  gfx::MemorySources::Unregister(ddsSource);
  // Closes the log while its temporary folder still exists and keeps later tests from writing to
  // it.
  gfx::EngineLog::Close();
}

TEST_F(TextureStoreTest, ColorKeyMakesMatchingPixelsTransparentAndRescales) {
  gfx::Image img(2, 1);
  img.pixels = {0xFFFAFFACu, 0xFF102030u};
  std::string png, error;
  ASSERT_TRUE(gfx::EncodePng(img, png, error));
  WriteFile(dir.File("key.png"), png);
  auto& store = gfx::TextureStore::Instance();
  // The key is a signed number: -327764 has the bits 0xFFFAFFAC, which is the first pixel above,
  // alpha included.
  int tex = store.Load(dir.File("key.png"), "k", -1, -1, -327764, gfx::kTextureAlpha);
  ASSERT_NE(tex, 0);
  // A keyed pixel becomes 0 altogether, colour as well as alpha.
  EXPECT_EQ(store.GetPixel(tex, 0, 0), 0u);
  EXPECT_EQ(store.GetPixel(tex, 1, 0), 0xFF102030u);
  EXPECT_EQ(store.Info(tex).colorKeyed, 1);
  int big = store.Load(dir.File("key.png"), "k2", 4, 2, 0, 0);
  EXPECT_EQ(store.Info(big).width, 4);
  // From 2x1 to 4x2 each source pixel covers a 2x2 square, so (3, 1) comes from source pixel (1,
  // 0).
  EXPECT_EQ(store.GetPixel(big, 3, 1), 0xFF102030u);
}

TEST_F(TextureStoreTest, UnsupportedSaveFormatWritesNothing) {
  auto& store = gfx::TextureStore::Instance();
  int tex = store.Create(2, 2, "t");
  EXPECT_FALSE(store.Save(tex, dir.File("x.bmp"), 0));
  EXPECT_FALSE(std::filesystem::exists(dir.File("x.bmp")));
  // An id that no texture has makes Save return false, even with a supported format.
  EXPECT_FALSE(store.Save(999999, dir.File("y.png"), gfx::kSavePng));
}

TEST(RenderTargetsTest, SurfacesClearCopyAndNest) {
  auto& targets = gfx::RenderTargets::Instance();
  // This test has no fixture behind it, so it clears away surfaces and buffer contents left by
  // earlier tests itself.
  targets.Reset();
  targets.SetBackBufferSize(8, 6);
  targets.BackBuffer().At(1, 1) = 0xFF112233u;
  int s = targets.Create(4, 4, true);
  int t = targets.Create(2, 2, false);
  ASSERT_NE(s, 0);
  EXPECT_EQ(targets.Pixels(s)->width, 4);
  targets.Get(s)->background = int32_t(0x80FF0000u);
  EXPECT_EQ(targets.CurrentTarget(), 0);
  ASSERT_TRUE(targets.StartRender(s, true));
  EXPECT_EQ(targets.CurrentTarget(), s);
  // The clear is visible as soon as rendering starts; readers need not wait for EndRender.
  EXPECT_EQ(targets.Pixels(s)->At(3, 3), 0x80FF0000u);
  // Targets nest: ending t must bring back s, and ending s the back buffer, which counts as target
  // 0.
  targets.StartRender(t, false);
  EXPECT_EQ(targets.CurrentTarget(), t);
  targets.EndRender(t);
  EXPECT_EQ(targets.CurrentTarget(), s);
  targets.EndRender(s);
  EXPECT_EQ(targets.CurrentTarget(), 0);

  ASSERT_TRUE(targets.BltFromMainBuffer(s));
  // The 8x6 buffer is copied to the 4x4 surface without scaling, so the marked pixel keeps its
  // place at (1, 1).
  EXPECT_EQ(targets.Pixels(s)->At(1, 1), 0xFF112233u);
  int tex = targets.Get(s)->texture;
  // A surface and its texture are one set of pixels, so the copy shows through the texture store
  // too.
  EXPECT_EQ(gfx::TextureStore::Instance().GetPixel(tex, 1, 1), 0xFF112233u);
  targets.Destroy(s);
  // The surface owns its texture: destroying the one removes the other, and the old id is refused
  // from then on.
  EXPECT_EQ(gfx::TextureStore::Instance().Get(tex), nullptr);
  EXPECT_FALSE(targets.BltFromMainBuffer(s));
}

}  // namespace

namespace {

// The log writes each frame over the last one's entries: a frame shows its own calls only, whole,
// whatever longer or shorter calls stood in the same places before.
TEST(DrawLogTest, EachFrameShowsOnlyItsOwnCalls) {
  auto& log = gfx::DrawLog::Instance();
  log.Clear();
  log.Record("TextureFont_DrawTextEx",
             {gfx::DrawArg::T("a text longer than any short string"), gfx::DrawArg::I(1),
              gfx::DrawArg::F(2.5f), gfx::DrawArg::I(3)});
  log.Record("Mesh_Render", {gfx::DrawArg::I(7)});
  // Text is quoted in the printed line, while numbers stand bare.
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             "TextureFont_DrawTextEx(\"a text longer than any short string\", 1, "
                             "2.5, 3)",
                             "Mesh_Render(7)"}));
  log.Clear();
  EXPECT_TRUE(log.Calls().empty());
  log.Record("Draw_Point", {gfx::DrawArg::F(1)});
  ASSERT_EQ(log.Calls().size(), 1u);
  EXPECT_EQ(log.Calls()[0].call, "Draw_Point");
  // The entry reused here held four arguments in the frame before; only the new one may remain.
  ASSERT_EQ(log.Calls()[0].args.size(), 1u);
  EXPECT_EQ(log.Calls()[0].args[0], gfx::DrawArg::F(1));
  log.Clear();
  const std::vector<gfx::DrawArg> many{gfx::DrawArg::I(1), gfx::DrawArg::I(2),
                                       gfx::DrawArg::I(3), gfx::DrawArg::T("x"),
                                       gfx::DrawArg::I(5), gfx::DrawArg::I(6)};
  // A call without arguments takes the place of one that had some, and the six-argument call after
  // it goes where none stood in the last frame.
  log.Record("A", {});
  log.Record("Draw_Custom", many);
  log.Record("Actor_Render", {gfx::DrawArg::I(9)});
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"A()", "Draw_Custom(1, 2, 3, \"x\", 5, 6)",
                                                   "Actor_Render(9)"}));
  log.Clear();
}

TEST(RenderTargetsTest, BackBufferFollowsTheEngineClearsAndScreenshots) {
  TempDir dir;
  auto& targets = gfx::RenderTargets::Instance();
  int id = gfx::CreateEngine();
  gfx::EngineObject* engine = gfx::EngineTable().Find(id);
  ASSERT_EQ(gfx::InitFullScreen(*engine, 40, 30, 32, 0), 1);
  // NotifyClear is given only the engine and finds its colour through the scene table, so a scene
  // must exist before the clear.
  int scene = gfx::SceneTable().Emplace();
  gfx::SceneTable().Find(scene)->backgroundR = 1;
  gfx::DrawLog::Instance().Record("Draw_Point", {gfx::DrawArg::F(1)});

  gfx::NotifyClear(*engine);
  EXPECT_EQ(targets.BackBuffer().width, 40);
  EXPECT_EQ(targets.BackBuffer().height, 30);
  // A background component of 1 is full intensity, 255. The last pixel is checked to show that the
  // fill reaches the far corner.
  EXPECT_EQ(targets.BackBuffer().At(39, 29), 0xFFFF0000u);
  // A clear begins a new frame, so the point recorded before it is gone from the log.
  EXPECT_TRUE(gfx::DrawLog::Instance().Calls().empty());

  ASSERT_TRUE(gfx::TakeScreenshot(dir.File("shot.png"), 3));
  gfx::Image shot;
  std::string error;
  ASSERT_TRUE(gfx::DecodePng(velmor::test::ReadFile(dir.File("shot.png")), shot, error)) << error;
  EXPECT_EQ(shot.width, 40);
  EXPECT_EQ(shot.At(0, 0), 0xFFFF0000u);
  // The JPEG request has to report failure, not write some other format under that name.
  EXPECT_FALSE(gfx::TakeScreenshot(dir.File("shot.jpg"), 1));

  // Both tables outlive the test; a scene left behind could colour the clears of later tests.
  gfx::SceneTable().Destroy(scene);
  gfx::DestroyEngine(id);
}

// Frames nobody reads are not filled, but whoever reads the back buffer sees the last clear
// exactly: drawn pixels gone, in the colour of the last clear, after any number of clears.
TEST(RenderTargetsTest, ReadersSeeTheLastClearWhateverCameBefore) {
  TempDir dir;
  auto& targets = gfx::RenderTargets::Instance();
  targets.Reset();
  int id = gfx::CreateEngine();
  gfx::EngineObject* engine = gfx::EngineTable().Find(id);
  ASSERT_EQ(gfx::InitFullScreen(*engine, 16, 8, 32, 0), 1);
  int scene = gfx::SceneTable().Emplace();
  gfx::SceneObject& s = *gfx::SceneTable().Find(scene);
  gfx::NotifyClear(*engine);
  targets.BackBuffer().At(2, 3) = 0xFF123456u;

  // Two clears with no read between them, first green and then blue: a reader must find the second
  // colour, and the pixel drawn before them must be gone.
  s.backgroundG = 1;
  gfx::NotifyClear(*engine);
  s.backgroundG = 0;
  s.backgroundB = 1;
  gfx::NotifyClear(*engine);
  int surface = targets.Create(16, 8, false);
  ASSERT_TRUE(targets.BltFromMainBuffer(surface));
  EXPECT_EQ(targets.Pixels(surface)->At(2, 3), 0xFF0000FFu);
  EXPECT_EQ(targets.Pixels(surface)->At(15, 7), 0xFF0000FFu);

  // Drawn after a clear: kept until the next clear, which a screenshot then shows.
  targets.BackBuffer().At(2, 3) = 0xFF123456u;
  ASSERT_TRUE(gfx::TakeScreenshot(dir.File("drawn.png"), 3));
  s.backgroundR = 1;
  gfx::NotifyClear(*engine);
  ASSERT_TRUE(gfx::TakeScreenshot(dir.File("cleared.png"), 3));
  gfx::Image drawn, cleared;
  std::string error;
  ASSERT_TRUE(gfx::DecodePng(velmor::test::ReadFile(dir.File("drawn.png")), drawn, error)) << error;
  ASSERT_TRUE(gfx::DecodePng(velmor::test::ReadFile(dir.File("cleared.png")), cleared, error))
      << error;
  EXPECT_EQ(drawn.At(2, 3), 0xFF123456u);
  EXPECT_EQ(drawn.At(0, 0), 0xFF0000FFu);
  // Blue is still set from before and red has been added, so this clear is magenta, also where the
  // pixel was drawn.
  EXPECT_EQ(cleared.At(2, 3), 0xFFFF00FFu);
  EXPECT_EQ(cleared.At(15, 7), 0xFFFF00FFu);

  targets.Destroy(surface);
  gfx::SceneTable().Destroy(scene);
  gfx::DestroyEngine(id);
}

}  // namespace
