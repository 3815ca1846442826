/*
 * Checks that the mouse lag fixer draws a tiny triangle into two small surfaces by turns, and only
 * while its option is on. Start creates the engine before Init makes the surfaces, and Shutdown
 * releases them before the graphics fixture is torn down. The tests read the draw log to see which
 * surface a triangle went into.
 */
#include <vector>

#include "foundation/tv3d65/surfaces/CTVRenderSurface.h"
#include "foundation/tv3d65/surfaces/CTVScreen2DImmediate.h"
#include "game/shell/services/VelmorMouseLagFixer.h"
#include "game/shell/settings/VelmorGameSettings.h"
#include "platform/gfx/surfaces/Draw2D.h"
#include "tests/support/GraphicsTestSupport.h"

namespace velmor::test {
namespace {

using Fixer = VelmorMouseLagFixer;

class MouseLagFixerTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    Start(800, 600, 1);
    Fixer::Init();
  }
  void TearDown() override {
    Fixer::Shutdown();
    GraphicsTest::TearDown();
  }

  // The surfaces the triangles of `frames` updates went into, in order.
  std::vector<int> TriangleTargets(int frames) {
    // The log is cleared first, so drawing done during set-up or by an earlier call is not
    // counted.
    auto& log = platform::gfx::DrawLog::Instance();
    log.Clear();
    for (int i = 0; i < frames; ++i) Fixer::Update();
    std::vector<int> targets;
    for (const auto& call : log.Calls())
      if (call.call == "Draw_Triangle") targets.push_back(call.target);
    return targets;
  }
};

TEST_F(MouseLagFixerTest, InitMakesTwoTinySurfacesWithTextures) {
  for (int i = 0; i < 2; ++i) {
    ASSERT_NE(Fixer::RenderSurfaces[i], nullptr);
    EXPECT_EQ(Fixer::RenderSurfaces[i]->GetWidth(), 2);
    EXPECT_EQ(Fixer::RenderSurfaces[i]->GetHeight(), 2);
    EXPECT_EQ(Fixer::TextureHandles[i], Fixer::RenderSurfaces[i]->GetTexture());
    EXPECT_NE(Fixer::TextureHandles[i], 0);
  }
}

TEST_F(MouseLagFixerTest, WithTheOptionOnTheSlotsAlternateEachFrame) {
  VelmorGameSettings::EnableMouseLagFix();
  const int first = Fixer::RenderSurfaces[0]->WrapperHandle;
  const int second = Fixer::RenderSurfaces[1]->WrapperHandle;
  // Three updates show the wrap-around: slot 0, slot 1, then slot 0 again.
  EXPECT_EQ(TriangleTargets(3), (std::vector<int>{first, second, first}));
  const auto& call = platform::gfx::DrawLog::Instance().Calls();
  ASSERT_FALSE(call.empty());
  EXPECT_EQ(call.back().ToString(), "Draw_Triangle(0, 0, 1, 1, 0, 1, -1)");
  // Drawing into a surface never leaves it the target of later drawing.
  Fixer::Update();
  platform::gfx::DrawLog::Instance().Clear();
  // Drawn directly, not by the fixer, so it goes wherever the last Update left the target; the log
  // must show 0.
  engine_->TVScreen2D->Draw_Triangle(0, 0, 1, 1, 0, 1, -1);
  EXPECT_EQ(platform::gfx::DrawLog::Instance().Calls().back().target, 0);
}

TEST_F(MouseLagFixerTest, WithTheOptionOffNothingIsDrawn) {
  VelmorGameSettings::DisableMouseLagFix();
  EXPECT_TRUE(TriangleTargets(3).empty());
  // The counter that picks the slot stands still too while the option is off.
  EXPECT_EQ(Fixer::Counter, 0);
}

TEST_F(MouseLagFixerTest, ShutdownDestroysTheSurfacesAndLaterCallsDoNothing) {
  // TearDown calls Shutdown once more after this, so a repeated call has to be harmless.
  Fixer::Shutdown();
  EXPECT_EQ(Fixer::RenderSurfaces[0], nullptr);
  VelmorGameSettings::EnableMouseLagFix();
  EXPECT_TRUE(TriangleTargets(2).empty());
  // Neither an index past the two slots nor a negative one may reach the arrays; both calls return
  // 0.
  EXPECT_EQ(Fixer::RenderATriangleToTexture(5), 0);
  EXPECT_EQ(Fixer::LockAndReadTexture(-1), 0);
}

}  // namespace
}  // namespace velmor::test
