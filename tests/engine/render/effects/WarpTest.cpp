/*
 * Drives the screen warps by hand: a test starts the engine at a chosen shader version, starts a
 * warp, advances it with UpdateAll and looks at what came of it. Results are read from three
 * places: the static members of PP, the parameter the shader last received, and the draw log after
 * RenderWorld. Because PP is static, a warp replaces the state the last one left, and the order
 * Start, shader versions, Init matters.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/effects/VelmorPostProcessEffects.h"
#include "foundation/tv3d65/surfaces/CTVRenderSurface.h"
#include "foundation/tv3d65/surfaces/CTVShader.h"
#include "platform/gfx/surfaces/Draw2D.h"
#include "tests/support/EngineTestSupport.h"

namespace gfx = platform::gfx;

namespace velmor::test {
namespace {

using PP = VelmorPostProcessEffects;

class WarpTest : public EngineGraphicsTest {
 protected:
  void StartWithShaders(float version) {
    // The versions are written between Start and Init, because Init decides by them whether the
    // shader and the screen copy are loaded.
    Start(1024, 768, 1);
    VelmorEngineCaps::VSVersion = VelmorEngineCaps::PSVersion = version;
    PP::Init();
  }
  // What the shader last received under `edge`; a sentinel set before a step shows whether the
  // step sent anything.
  float Sent(const char* edge) { return PP::WarpShader->GetEffectParamFloat(edge); }
  // Matches only the start of a log line, so a quad drawn with any shader handle or texture
  // counts.
  bool Drawn() {
    for (const std::string& line : gfx::DrawLog::Instance().Lines()) {
      if (line.rfind("Draw_FullscreenQuadWithShader", 0) == 0) return true;
    }
    return false;
  }
};

TEST_F(WarpTest, EachWarpAnimatesItsOwnEdgeAndStopsAfterItsDurationWithoutAFinalSend) {
  StartWithShaders(2.0f);
  ASSERT_NE(PP::WarpShader, nullptr);
  ASSERT_NE(PP::ScreenCopy, nullptr);
  EXPECT_EQ(PP::ScreenCopy->GetWidth(), 512);
  struct Case {
    int (*start)(float);
    const char* edge;
    int mode;
    std::vector<float> sent;
  };
  // With a duration of 2, each update of 0.5 moves the edge by 0.25: upwards from 0 for the top
  // and left warps, downwards from 1 for the other two.
  const Case cases[] = {
      {&PP::WarpInTop, "TexBottom", PP::WARPMODE_INTOP, {0.25f, 0.5f, 0.75f, 1.0f}},
      {&PP::WarpInBottom, "TexTop", PP::WARPMODE_INBOTTOM, {0.75f, 0.5f, 0.25f, 0.0f}},
      {&PP::WarpInLeft, "TexRight", PP::WARPMODE_INLEFT, {0.25f, 0.5f, 0.75f, 1.0f}},
      {&PP::WarpInRight, "TexLeft", PP::WARPMODE_INRIGHT, {0.75f, 0.5f, 0.25f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edge);
    c.start(2.0f);
    EXPECT_EQ(PP::WarpMode, c.mode);
    EXPECT_EQ(PP::Active, 1);
    for (float want : c.sent) {
      PP::UpdateAll(0.5f);
      EXPECT_FLOAT_EQ(Sent(c.edge), want);
    }
    // The fourth update lands exactly on the duration and still sends. The fifth brings the time
    // to 2.5, past 2, and must end the warp without touching the sentinel, which lies outside the
    // 0 to 1 range of real edges.
    PP::WarpShader->SetEffectParamFloat(c.edge, -7.0f);
    PP::UpdateAll(0.5f);
    EXPECT_EQ(PP::Active, 0);
    EXPECT_EQ(PP::Running, 0);
    EXPECT_FLOAT_EQ(Sent(c.edge), -7.0f);
  }
}

TEST_F(WarpTest, AZeroDurationStopsOnTheFirstUpdateAndARunningWarpIsDrawnOverTheFrame) {
  StartWithShaders(2.0f);
  PP::WarpInLeft(0.0f);
  PP::UpdateAll(1.0f / 30.0f);
  EXPECT_EQ(PP::Active, 0);

  host_.InGame = 1;
  PP::WarpInTop(1.0f);
  engine_->RenderWorld(0.5f);
  EXPECT_TRUE(Drawn());
  // The whole line is compared here, so the warp's own shader and the screen copy's texture must
  // both be in it.
  const std::string quad = "Draw_FullscreenQuadWithShader(" +
                           std::to_string(PP::WarpShader->WrapperHandle) + ", 0, 0, 1, 1, " +
                           std::to_string(PP::ScreenCopy->GetTexture()) + ", 0)";
  const auto lines = gfx::DrawLog::Instance().Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), quad), lines.end());
  EXPECT_EQ(gfx::Screen2D::Instance().Settings().textureFilter, 0);
  // A finished warp draws nothing.
  PP::UpdateAll(2.0f);
  engine_->RenderWorld(0.5f);
  // The same log held the quad one frame earlier, so this also relies on RenderWorld beginning the
  // log anew.
  EXPECT_FALSE(Drawn());
}

TEST_F(WarpTest, BelowShaderVersion2TheTimersRunButNothingIsLoadedOrDrawn) {
  StartWithShaders(1.4f);
  EXPECT_EQ(PP::WarpShader, nullptr);
  EXPECT_EQ(PP::ScreenCopy, nullptr);
  PP::WarpInTop(1.0f);
  PP::UpdateAll(0.5f);
  // Half of a one-second warp has passed, so the edge is at 0.5 although no shader takes it.
  EXPECT_FLOAT_EQ(PP::TexBottom, 0.5f);
  engine_->RenderWorld(0.5f);
  EXPECT_FALSE(Drawn());
  PP::UpdateAll(0.6f);
  EXPECT_EQ(PP::Active, 0);
  EXPECT_EQ(PP::Shutdown(), 0);
}

TEST_F(WarpTest, ShutdownReleasesTheShaderAndSurface) {
  StartWithShaders(2.0f);
  PP::Shutdown();
  EXPECT_EQ(PP::WarpShader, nullptr);
  EXPECT_EQ(PP::ScreenCopy, nullptr);
  PP::WarpInTop(1.0f);
  PP::UpdateAll(0.5f);  // nothing to send to, no crash
  engine_->RenderWorld(0.5f);
  EXPECT_FALSE(Drawn());
}

}  // namespace
}  // namespace velmor::test
