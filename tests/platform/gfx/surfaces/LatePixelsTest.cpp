// Render surfaces and the back buffer make their pixels only when someone looks at them: a
// surface that is drawn into and shown but never read (the GUI's) and a back buffer that a
// renderer keeps on its own hold none, yet every reader sees what a surface made at once would
// hold, and the texture memory report counts them as made.

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/gfx/surfaces/RenderSurfaces.h"
#include "platform/gfx/surfaces/Textures.h"
#include "tests/support/TempDir.h"

namespace gfx = platform::gfx;

namespace {

bool AllPixels(const gfx::Image& image, int width, int height, uint32_t colour) {
  if (image.width != width || image.height != height ||
      image.pixels.size() != size_t(width) * size_t(height))
    return false;
  for (uint32_t p : image.pixels)
    if (p != colour) return false;
  return true;
}

class LatePixelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gfx::TextureStore::Instance().Reset();
    gfx::RenderTargets::Instance().Reset();
  }
  void TearDown() override {
    gfx::RenderTargets::Instance().Reset();
    gfx::TextureStore::Instance().Reset();
  }
  gfx::RenderTargets& targets = gfx::RenderTargets::Instance();
  gfx::TextureStore& store = gfx::TextureStore::Instance();
};

TEST_F(LatePixelsTest, ASurfaceClearedAndDrawnButNeverReadHoldsNoPixels) {
  const int memoryBefore = store.UsedMemory();
  const int s = targets.Create(64, 32, true);
  ASSERT_NE(s, 0);
  const int texture = targets.Get(s)->texture;
  EXPECT_EQ(store.UsedMemory() - memoryBefore, 64 * 32 * 4);
  targets.Get(s)->background = int32_t(0x40102030u);
  for (int frame = 0; frame < 3; ++frame) {
    ASSERT_TRUE(targets.StartRender(s, true));
    targets.EndRender(s);
  }
  EXPECT_TRUE(store.Peek(texture)->image.pixels.empty());
  EXPECT_EQ(store.Info(texture).width, 64);
  EXPECT_EQ(store.Info(texture).height, 32);
  // The first look makes them, as the last clear left them.
  EXPECT_TRUE(AllPixels(*targets.Pixels(s), 64, 32, 0x40102030u));
  EXPECT_EQ(store.UsedMemory() - memoryBefore, 64 * 32 * 4);
}

// Every way of reading a surface's texture sees the same pixels a surface made at once would hold.
TEST_F(LatePixelsTest, EveryReaderSeesTransparentBlackOrTheLastClear) {
  struct Case {
    const char* name;
    bool clear;
    uint32_t colour;
  };
  for (const Case& c : {Case{"fresh", false, 0u}, Case{"cleared", true, 0xFF00FF00u}}) {
    SCOPED_TRACE(c.name);
    auto fresh = [&] {
      const int s = targets.Create(4, 3, false);
      targets.Get(s)->background = int32_t(c.colour);
      if (c.clear) {
        targets.StartRender(s, true);
        targets.EndRender(s);
      }
      return s;
    };
    int s = fresh();
    EXPECT_EQ(store.GetPixel(targets.Get(s)->texture, 3, 2), c.colour);
    s = fresh();
    ASSERT_NE(store.Get(targets.Get(s)->texture), nullptr);
    EXPECT_TRUE(AllPixels(store.Get(targets.Get(s)->texture)->image, 4, 3, c.colour));
    s = fresh();
    uint32_t pending = 1;
    EXPECT_TRUE(targets.PendingPixels(s, pending));
    EXPECT_EQ(pending, c.colour);
    const int copy = targets.CopyToNewTexture(s, 0, 0, "Copy");
    EXPECT_TRUE(AllPixels(store.Get(copy)->image, 4, 3, c.colour));
    EXPECT_FALSE(targets.PendingPixels(s, pending));
    // Written to before any read: the write lands on made pixels.
    s = fresh();
    store.SetPixel(targets.Get(s)->texture, 1, 1, 0xFFABCDEFu);
    EXPECT_EQ(targets.Pixels(s)->At(1, 1), 0xFFABCDEFu);
    EXPECT_EQ(targets.Pixels(s)->At(0, 0), c.colour);
    velmor::test::TempDir dir;
    s = fresh();
    EXPECT_TRUE(store.Save(targets.Get(s)->texture, dir.File("s.png"), gfx::kSavePng));
  }
}

TEST_F(LatePixelsTest, TheBackBufferIsMadeAtItsSizeWhenFirstLookedAt) {
  targets.SetBackBufferSize(10, 4);
  EXPECT_EQ(targets.BackBufferWidth(), 10);
  EXPECT_EQ(targets.BackBufferHeight(), 4);
  EXPECT_TRUE(AllPixels(targets.BackBuffer(), 10, 4, 0xFF000000u));
  targets.BackBuffer().At(2, 2) = 0xFF123456u;
  targets.ClearBackBuffer(0xFF336699u);
  EXPECT_TRUE(AllPixels(targets.BackBuffer(), 10, 4, 0xFF336699u));
  // A resize after a clear: black again at the new size, whatever was cleared before.
  targets.ClearBackBuffer(0xFF00FF00u);
  targets.SetBackBufferSize(3, 5);
  EXPECT_TRUE(AllPixels(targets.BackBuffer(), 3, 5, 0xFF000000u));
  targets.SetBackBufferSize(6, 2);
  targets.ClearBackBuffer(0xFF0000FFu);
  EXPECT_TRUE(AllPixels(targets.BackBuffer(), 6, 2, 0xFF0000FFu));
  // A surface made at the back buffer's size does not make the back buffer's pixels first.
  targets.SetBackBufferSize(7, 3);
  const int s = targets.Create(targets.BackBufferWidth(), targets.BackBufferHeight(), true);
  EXPECT_EQ(targets.Pixels(s)->width, 7);
  EXPECT_TRUE(AllPixels(targets.BackBuffer(), 7, 3, 0xFF000000u));
}

}  // namespace
