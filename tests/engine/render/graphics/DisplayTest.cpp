/*
 * Checks how the graphics engine fits a 4:3 picture onto any screen, lists display, filtering and
 * antialiasing modes, switches between window and fullscreen, and turns 2D draw requests into
 * screen corners. Apart from the area table, which fills in bare engines by hand, the tests call
 * Start first and then read the outcome from the engine's fields, the platform's current engine
 * and viewport, the text log or the draw log. The GUI's side is played by the host's screen answer
 * and colour swatches, which a test sets before drawing or reads after a switch.
 */
#include "engine/render/graphics/VelmorSupportedDisplayMode.h"
#include "engine/render/resources/VelmorTexture.h"
#include "foundation/tv3d65/core/CTVEngine.h"
#include "platform/gfx/core/Camera.h"
#include "platform/gfx/surfaces/Draw2D.h"
#include "tests/support/EngineTestSupport.h"

namespace gfx = platform::gfx;

namespace velmor::test {
namespace {

using DisplayTest = EngineGraphicsTest;

// Valid only after Start, since the current engine is dereferenced unchecked. A missing viewport
// is recorded as a failure and an empty static one returned, so callers can go on reading through
// the reference.
const gfx::ViewportObject& MainViewport() {
  const gfx::ViewportObject* v = gfx::ViewportTable().Find(gfx::CurrentEngine()->mainViewportId);
  EXPECT_NE(v, nullptr);
  static gfx::ViewportObject none;
  return v ? *v : none;
}

// The area is the largest 4:3 rectangle that fits, with the spare space split evenly. For
// 1920x1080 the width becomes 1080 * 4 / 3 = 1440 and x is (1920 - 1440) / 2 = 240; for 1280x1024
// the height becomes 960 and y is 32.
TEST_F(DisplayTest, TheTargetAreaIsACentred4To3Area) {
  struct Case {
    int w, h;
    int x, y, width, height, adjusted;
    float virtualW, virtualH;
  };
  const Case cases[] = {
      {1024, 768, 0, 0, 1024, 768, 0, 1024, 768},
      {1280, 960, 0, 0, 1280, 960, 0, 1280, 960},
      {800, 600, 0, 0, 800, 600, 0, 800, 600},
      {1280, 1024, 0, 32, 1280, 960, 1, 1280, 960},
      {1920, 1080, 240, 0, 1440, 1080, 1, 1440, 1080},
      {1680, 1050, 140, 0, 1400, 1050, 1, 1400, 1050},
      {768, 1024, 0, 224, 768, 576, 1, 768, 576},
      {1366, 768, 171, 0, 1024, 768, 1, 1024, 768},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    VelmorGraphicsEngine e;
    e.gWidth = c.w;
    e.gHeight = c.h;
    e.EnableUniversalMonitorSupport();
    EXPECT_EQ(e.UMSTargetAreaX, c.x);
    EXPECT_EQ(e.UMSTargetAreaY, c.y);
    EXPECT_EQ(e.UMSTargetAreaWidth, c.width);
    EXPECT_EQ(e.UMSTargetAreaHeight, c.height);
    EXPECT_EQ(e.UMSAdjustmentRequired, c.adjusted);
    EXPECT_FLOAT_EQ(e.VirtualScreenResX, c.virtualW);
    EXPECT_FLOAT_EQ(e.VirtualScreenResY, c.virtualH);
    // The ratio is written only when an adjustment is needed; on a 4:3 screen it keeps its initial
    // zero.
    EXPECT_FLOAT_EQ(e.gAspectRatio, c.adjusted ? 1.3333334f : 0.0f);
    // Starting from -1 shows that both borders are written even when they are zero.
    int bx = -1, by = -1;
    e.GetUMSBorderSize(bx, by);
    EXPECT_EQ(bx, c.x);
    EXPECT_EQ(by, c.y);
  }
}

TEST_F(DisplayTest, AWideScreenNarrowsTheViewportAndLogsTheArea) {
  Start(1920, 1080, 1);
  const gfx::ViewportObject& v = MainViewport();
  EXPECT_EQ(v.x, 240);
  EXPECT_EQ(v.y, 0);
  EXPECT_EQ(v.width, 1440);
  EXPECT_EQ(v.height, 1080);
  const std::string log = Log();
  EXPECT_NE(log.find("Enabling Universal Monitor Support\r\nCurrent Resolution is 1920x1080\r\n"
                     "Monitor has a non-standard Aspect Ratio - Adjustment Required\r\n"
                     "Using a Widescreen monitor\r\n"
                     "In order to keep a 4:3 Aspect Ratio we will have to go with "
                     "1440.00000x1080.00000\r\n"
                     "Setting a standard Aspect Ratio of 1.33333337\r\n"),
            std::string::npos)
      << log;
  int w = 0, h = 0;
  engine_->GetVirtualScreenResolution(w, h);
  EXPECT_EQ(w, 1440);
  EXPECT_EQ(h, 1080);
}

TEST_F(DisplayTest, On4To3TheAspectRatioStaysUnset) {
  Start(1024, 768, 1);
  EXPECT_FLOAT_EQ(engine_->gAspectRatio, 0.0f);
  EXPECT_NE(Log().find("Monitor has a 4:3 Aspect Ratio - No need to make adjustments\r\n"),
            std::string::npos);
}

TEST_F(DisplayTest, ModeListsFollowTheCapabilities) {
  Start(1024, 768, 1);
  // The default device lists 9 modes, 7 of format 22 then 2 of format 23, ascending.
  ASSERT_EQ(engine_->CountAvailableDisplayModes(), 9);
  int w = 0, h = 0, f = 0;
  std::string text;
  engine_->GetDisplayModeInfo(0, w, h, f, text);
  EXPECT_EQ(text, "640x480@22");
  // Index 9 is one past the last mode: the call must leave every output as it was, which the odd
  // starting values make visible.
  w = h = f = -5;
  text = "unchanged";
  engine_->GetDisplayModeInfo(9, w, h, f, text);
  EXPECT_EQ(w, -5);
  EXPECT_EQ(text, "unchanged");
  // Fills the three outputs from the mode at that index; they still hold -5 here, so the values
  // checked next come from this call.
  engine_->SetDisplayMode(8, w, h, f);
  EXPECT_EQ(w, 1024);
  EXPECT_EQ(h, 768);
  EXPECT_EQ(f, 23);

  engine_->ChangeFullscreenResolution(1280, 1024, 22);
  const int index = engine_->GetDisplayMode();
  engine_->GetDisplayModeInfo(index, w, h, f, text);
  EXPECT_EQ(text, "1280x1024@22");
  EXPECT_EQ(gfx::CurrentEngine()->fullscreen, 1);
  // The target area follows the new resolution: 1280x1024 leaves (1024 - 960) / 2 = 32 above the
  // picture.
  EXPECT_EQ(engine_->UMSTargetAreaY, 32);
  engine_->ChangeFullscreenResolution(1111, 999, 22);
  // Zero is also the index of the first mode, so a caller cannot tell the two apart by the result.
  EXPECT_EQ(engine_->GetDisplayMode(), 0);  // no match

  struct Case {
    int maxAnisotropy, count;
  };
  // A limit of 0 gives one mode and each doubling from 2 to 16 adds one, so 8 gives four. A limit
  // that is none of these steps, such as 3, gives no modes at all.
  for (const Case& c : {Case{0, 1}, Case{2, 2}, Case{4, 3}, Case{8, 4}, Case{16, 5}, Case{3, 0}}) {
    VelmorEngineCaps::MaxAnisotropy = c.maxAnisotropy;
    EXPECT_EQ(engine_->CountAvailableFilteringModes(), c.count) << c.maxAnisotropy;
  }
  EXPECT_EQ(engine_->GetFilteringModeInfo(0), "Bilinear");
  // Names do not depend on the capabilities: the limit is still 3 from the loop, yet index 5 has
  // its name.
  EXPECT_EQ(engine_->GetFilteringModeInfo(5), "Anisotropic 16");
  EXPECT_EQ(engine_->GetFilteringModeInfo(6), "");
  EXPECT_EQ(engine_->GetFilteringModeInfo(-1), "");

  struct AA {
    int x2, x4, x8, count;
  };
  // Counting stops at the first unsupported level: without 2x the count stays 1, even though 4x
  // and 8x are reported.
  for (const AA& c : {AA{0, 1, 1, 1}, AA{1, 0, 1, 2}, AA{1, 1, 0, 3}, AA{1, 1, 1, 4}}) {
    VelmorEngineCaps::AntiAliasing2xFullscreenSupported = c.x2;
    VelmorEngineCaps::AntiAliasing4xFullscreenSupported = c.x4;
    VelmorEngineCaps::AntiAliasing8xFullscreenSupported = c.x8;
    EXPECT_EQ(engine_->CountAvailableAntiAliasModes(), c.count);
  }
  EXPECT_EQ(engine_->GetAntiAliasModeInfo(3), 8);
  EXPECT_EQ(engine_->GetAntiAliasModeInfo(4), 0);
}

TEST_F(DisplayTest, SwitchingToAWideWindowReenablesTheTargetAreaAtOnce) {
  Start(1024, 768, 0);
  engine_->InitGUI();
  EXPECT_EQ(engine_->UMSAdjustmentRequired, 0);
  engine_->SwitchToWindowed(1920, 1080, 32);
  EXPECT_EQ(engine_->gWindowed, 1);
  EXPECT_EQ(gfx::CurrentEngine()->fullscreen, 0);
  EXPECT_EQ(engine_->UMSAdjustmentRequired, 1);
  EXPECT_EQ(engine_->UMSTargetAreaX, 240);
  EXPECT_EQ(host_.GUIScreenAnswer.Width, 1920);  // the GUI told of its new screen
  engine_->SwitchToFullscreen(800, 600, 32);
  EXPECT_EQ(engine_->gWindowed, 0);
  EXPECT_EQ(gfx::CurrentEngine()->width, 800);
  // 800x600 is 4:3, so the flag raised by the wide window must be cleared again.
  EXPECT_EQ(engine_->UMSAdjustmentRequired, 0);
}

TEST_F(DisplayTest, TwoDRectanglesUseTheirOwnCornerArithmetic) {
  constexpr int kRed = 1;
  Start(1024, 768, 1);
  // The GUI's theme texture, its red swatch (colour 1; 0 and 10 have none), and its virtual
  // screen placed at (100, 10) and scaled by (2, 0.5).
  host_.GUIScreenAnswer.ThemeTexture = 7;
  host_.Swatches[kRed] = {0.25f, 0.5f, 0.75f, 1.0f};
  host_.GUIScreenAnswer.BorderOffsetX = 100;
  host_.GUIScreenAnswer.BorderOffsetY = 10;
  host_.GUIScreenAnswer.ScaleFactorX = 2.0f;
  host_.GUIScreenAnswer.ScaleFactorY = 0.5f;
  VelmorTexture texture;
  texture.TVTextureHandle = 3;
  auto& log = gfx::DrawLog::Instance();
  log.Clear();
  engine_->DrawTexture2D(texture, 10, 10, 20, 20, 1, 2, 3, 4, 0, 0, 1, 1);
  // The fraction is dropped, so 10.7 becomes 10, and all four corner colours give way to one grey.
  engine_->DrawDisabledTexture2D(texture, 10.7f, 10, 20, 20, 1, 2, 3, 4, 0, 0, 1, 1);
  // Each corner is scaled, then offset, and the far one loses a pixel: 20 * 2 + 100 - 1 = 139
  // across and 20 * 0.5 + 10 - 1 = 19 down.
  engine_->DrawTexture2DScaledAndOffset(texture, 10, 10, 20, 20, 1, 2, 3, 4, 0, 0, 1, 1);
  // Takes real screen corners and subtracts the border offset, unscaled: 110 - 100 = 10, and 130 -
  // 100 - 1 = 29.
  engine_->DrawTexture2DAbsolute(texture, 110, 20, 130, 40, 1, 2, 3, 4, 0, 0, 1, 1);
  // The corners become a centre and a size one pixel larger: (10 + 20) / 2 = 15 and 20 - 10 + 1 =
  // 11.
  engine_->DrawTexture2DRotated(texture, 45, 10, 10, 20, 30, 1, 2, 3, 4, 0, 0, 1, 1);
  // Here the far corner gains a pixel, 20 + 1 = 21, where the textured rectangle loses one. The
  // swatch supplies the texture coordinates.
  engine_->DrawColor2D(10, 10, 20, 20, kRed);
  engine_->DrawColor2D(10, 10, 20, 20, 10);
  engine_->DrawColor2D(10, 10, 20, 20, 0);
  engine_->DrawColor2DRotated(50, 60, 10, 20, 90, kRed);
  engine_->DrawText2DAbsolute("Hi", 150.5f, 30.2f, -1, 1);
  const int grey = engine_->IntFromRGBA(0.5f, 0.5f, 0.5f, 1.0f);
  const std::vector<std::string> expected = {
      "Draw_Texture(3, 10, 10, 19, 19, 1, 2, 3, 4, 0, 0, 1, 1)",
      "Draw_Texture(3, 10, 10, 19, 19, " + std::to_string(grey) + ", " + std::to_string(grey) +
          ", " + std::to_string(grey) + ", " + std::to_string(grey) + ", 0, 0, 1, 1)",
      "Draw_Texture(3, 120, 15, 139, 19, 1, 2, 3, 4, 0, 0, 1, 1)",
      "Draw_Texture(3, 10, 10, 29, 29, 1, 2, 3, 4, 0, 0, 1, 1)",
      "Draw_TextureRotated(3, 15, 20, 11, 21, 45, 1, 2, 3, 4, 0, 0, 1, 1)",
      "Draw_Texture(7, 10, 10, 21, 21, -2, -2, -2, -2, 0.25, 0.5, 0.75, 1)",
      "Draw_TextureRotated(7, 50, 60, 11, 21, 90, -2, -2, -2, -2, 0.25, 0.5, 0.75, 1)",
  };
  std::vector<std::string> lines = log.Lines();
  // Checked before the loop so that indexing stays in range; the exact count comes after it, so
  // that differing lines are reported first.
  ASSERT_GE(lines.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << i;
  ASSERT_EQ(lines.size(), expected.size() + 1);
  EXPECT_NE(lines.back().find("\"Hi\", 50, 20"), std::string::npos) << lines.back();
}

}  // namespace
}  // namespace velmor::test
