#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx/core/Device.h"
#include "tests/platform/gfx/gl/GlTestSupport.h"

namespace velmor::test {
namespace {

namespace gfx = platform::gfx;
using A = gfx::DrawArg;

int Red(uint32_t c) {
  return int((c >> 16) & 0xFF);
}

class GlPostTest : public GlRendererTest {
 protected:
  // A 64 x 64 surface, black, with a white bar across columns 28 to 35, blurred by `amount` as
  // the glow is, and read back.
  gfx::Image BlurredBar(float amount) {
    gfx::RenderTargets& targets = gfx::RenderTargets::Instance();
    const int surface = targets.Create(64, 64, false);
    targets.Get(surface)->background = 0xFF000000u;
    const int texture = targets.Get(surface)->texture;
    BeginFrame();
    EXPECT_TRUE(targets.StartRender(surface, true));
    gfx::DrawLog::Instance().Record(
        "Draw_FilledBox", {A::F(28), A::F(0), A::F(36), A::F(64), A::I(int(0xFFFFFFFFu))});
    targets.EndRender(surface);
    gfx::DrawLog::Instance().Record("Glow_Update", {A::I(texture), A::F(amount)});
    EndFrameAndShoot();
    const std::string path = dir_.File("glow.png");
    EXPECT_TRUE(gfx::TextureStore::Instance().Save(texture, path, gfx::kSavePng));
    gfx::Image saved;
    std::string error;
    EXPECT_TRUE(gfx::DecodePng(ReadFile(path), saved, error)) << error;
    return saved;
  }
};

TEST_F(GlPostTest, GlowIsBlurredByItsAmount) {
  const gfx::Image sharp = BlurredBar(0);
  ASSERT_EQ(sharp.width, 64);
  EXPECT_EQ(Red(sharp.At(38, 32)), 0) << "no blur asked: the bar's edge stays sharp";
  EXPECT_EQ(Red(sharp.At(32, 32)), 255);

  TearDown();
  SetUp();
  const gfx::Image soft = BlurredBar(4);  // a deviation of two texels on this surface
  ASSERT_EQ(soft.width, 64);
  EXPECT_GT(Red(soft.At(38, 32)), 10) << "light spreads past the edge";
  EXPECT_LT(Red(soft.At(36, 32)), 250);
  EXPECT_LT(Red(soft.At(36, 32)), Red(soft.At(32, 32)));
  EXPECT_GT(Red(soft.At(32, 32)), 200) << "the middle stays bright";
  EXPECT_EQ(Red(soft.At(60, 32)), 0) << "far away stays dark";
  // Blurred across only: rows are alike.
  EXPECT_NEAR(Red(soft.At(38, 5)), Red(soft.At(38, 32)), 2);
}

TEST_F(GlPostTest, AntialiasingSmoothsEdgesAndScreenshotsStayExact) {
  if (gfx::Device().antialiasingWindowed.empty() || gfx::Device().antialiasingWindowed.back() < 4)
    GTEST_SKIP() << "the driver offers no 4-sample buffers";
  // The count of pixels on a diagonal edge that are neither the fill nor the clear colour.
  auto frame = [&](bool antialiased, int& blended, uint32_t& inside) {
    engine_->antialiasing = antialiased ? 1 : 0;
    engine_->antialiasingSamples = antialiased ? 4 : 0;
    BeginFrame();
    gfx::DrawLog::Instance().Record(
        "Draw_FilledTriangle",
        {A::F(20), A::F(20), A::F(300), A::F(60), A::F(20), A::F(200), A::I(int(0xFFFFFFFFu))});
    gfx::Image shot = EndFrameAndShoot();
    blended = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        uint32_t c = shot.At(x, y) & 0xFFFFFFu;
        if (c != 0xFFFFFFu && c != (kClear & 0xFFFFFFu)) ++blended;
      }
    inside = shot.At(60, 60);
  };
  int hard = 0, soft = 0;
  uint32_t inside = 0;
  frame(false, hard, inside);
  EXPECT_EQ(hard, 0);
  frame(true, soft, inside);
  EXPECT_GT(soft, 50) << "edge pixels take shares of both colours";
  EXPECT_EQ(inside & 0xFFFFFFu, 0xFFFFFFu) << "inside the shape the colour is exact";
  // Back to a single sample when the setting goes off.
  frame(false, hard, inside);
  EXPECT_EQ(hard, 0);
}

}  // namespace
}  // namespace velmor::test
