/*
 * Checks that the glow switches of the graphics settings create and release the real glow surface
 * and its anti-glow brush, and do not just store a number. The fixture copies the demo brushes and
 * textures, starts the engine, loads the brush library and provides a level and shader version
 * 2.0. The tests then compare the stored setting with VelmorGlowEffect::Surface, which is static
 * and so shared by the tests.
 */
#include <filesystem>
#include <memory>

#include "engine/render/brushes/VelmorBrush.h"
#include "engine/render/brushes/VelmorBrushObjectLibrary.h"
#include "engine/render/effects/VelmorGlowEffect.h"
#include "foundation/tv3d65/surfaces/CTVRenderSurface.h"
#include "game/world/level/VelmorLevel.h"
#include "platform/gfx/surfaces/RenderSurfaces.h"
#include "tests/support/GraphicsTestSupport.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPaths.h"

namespace velmor::test {
namespace {

using GS = VelmorGraphicsSettings;

// The demo brushes are in the data folder, as installed, so the anti-glow brush can be fetched.
class GlowSwitchesTest : public GraphicsTest {
 protected:
  // The order matters: the files are copied before the library reads them, and the base folder is
  // set before LoadLibrary. The shader versions are set after Start, so the tests do not depend on
  // what the device reports.
  void SetUp() override {
    GraphicsTest::SetUp();
    const std::filesystem::path data = std::filesystem::path(VELMOR_FIXTURE_DIR) / "../../data";
    for (const char* folder : {"Brushes", "Textures"})
      std::filesystem::copy(data / folder, dir.Path() / folder,
                            std::filesystem::copy_options::recursive);
    Start(1024, 768, 1);
    VelmorGraphicsEngine::SetBaseFolder(dir.Dir());
    VelmorBrushObjectLibrary::Main().LoadLibrary();
    VelmorEngineCaps::VSVersion = VelmorEngineCaps::PSVersion = 2.0f;
    VelmorGame::CurrentLevel = std::make_shared<VelmorLevel>();
  }
  VelmorGlowEffect& Glow() { return *engine_->GlowEffect; }
  // The library is found from the working folder, as in an installed game.
  WorkingFolder workingFolder_{dir.Path()};
};

TEST_F(GlowSwitchesTest, EnableSetsTheGlowUpWithTheAntiGlowBrushAndDisableReleasesIt) {
  GS::EnableGlowEffects();
  EXPECT_EQ(GS::GetGlowEffectsEnabled(), 1);
  ASSERT_NE(VelmorGlowEffect::Surface, nullptr);
  EXPECT_EQ(VelmorGlowEffect::Surface->GetWidth(), 256);
  ASSERT_NE(Glow().NoGlowBrush, nullptr);
  EXPECT_EQ(Glow().NoGlowBrush->CatalogueName, "AntiGlowBrush");

  // Every Enable sets the glow up afresh: one surface, not two.
  const int surfaces = platform::gfx::RenderTargets::Instance().Count();
  GS::EnableGlowEffects();
  EXPECT_EQ(platform::gfx::RenderTargets::Instance().Count(), surfaces);
  EXPECT_NE(Glow().NoGlowBrush, nullptr);

  GS::DisableGlowEffects();
  EXPECT_EQ(GS::GetGlowEffectsEnabled(), 0);
  EXPECT_EQ(VelmorGlowEffect::Surface, nullptr);
  EXPECT_EQ(Glow().NoGlowBrush, nullptr);
  EXPECT_EQ(platform::gfx::RenderTargets::Instance().Count(), surfaces - 1);
}

TEST_F(GlowSwitchesTest, WithoutALevelOrShadersOnlyTheValueChanges) {
  struct Case {
    const char* name;
    bool level;
    float version;
  };
  for (const Case& c : {Case{"no level", false, 2.0f}, Case{"shaders 1.4", true, 1.4f}}) {
    SCOPED_TRACE(c.name);
    if (!c.level) VelmorGame::CurrentLevel.reset();
    VelmorEngineCaps::VSVersion = VelmorEngineCaps::PSVersion = c.version;
    // The setting is stored as 1 even though no surface is made, so the stored value alone does
    // not tell whether the glow is set up.
    GS::EnableGlowEffects();
    EXPECT_EQ(GS::GetGlowEffectsEnabled(), 1);
    EXPECT_EQ(VelmorGlowEffect::Surface, nullptr);
    GS::DisableGlowEffects();
    EXPECT_EQ(GS::GetGlowEffectsEnabled(), 0);
  }
}

TEST_F(GlowSwitchesTest, DisableLeavesTheGlowAloneWhenTheValueWasNotOne) {
  GS::EnableGlowEffects();
  ASSERT_NE(VelmorGlowEffect::Surface, nullptr);
  // Written straight into the settings, past the switches, so the surface made above still exists.
  // Disable acts only on the value 1: here it keeps the 2 and releases nothing.
  GS::Current().GlowEffects = 2;
  GS::DisableGlowEffects();
  EXPECT_EQ(GS::Current().GlowEffects, 2);
  EXPECT_NE(VelmorGlowEffect::Surface, nullptr);
}

}  // namespace
}  // namespace velmor::test
