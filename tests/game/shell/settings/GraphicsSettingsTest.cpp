/*
 * Checks the graphics settings from the INI file to the running engine. There are two sets, Game
 * and Dev, each with its own file and backup; MODE_GAME decides which of them most getters and
 * setters work on. Loading fills a set from the store, adds defaults for missing keys and takes a
 * backup, which Restore goes back to. Setters mostly change the set alone, and
 * InstantiateChangesGame carries the Game set over to the engine, the device and the scene. Glow
 * and shadows also depend on the shader versions, which the frame tests observe through the names
 * of the render passes.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/tv3d65/core/CTVEngine.h"
#include "platform/gfx/core/SceneState.h"
#include "tests/support/GraphicsTestSupport.h"

namespace gfx = platform::gfx;

namespace velmor::test {
namespace {

using GS = VelmorGraphicsSettings;

class GraphicsSettingsTest : public GraphicsTest {
 protected:
  std::string Ini(const char* file) const { return ReadFile(dir.File(std::string(file) + ".ini")); }

  // A later start: the store forgets what it holds and reads the files again.
  void Restart() {
    // Both steps on the store are needed: without ClearAll the values in memory could hide what
    // the files hold. The settings are reset as well, so what a test reads after the next load
    // comes from the file or from the defaults.
    INIFileManager::ClearAll();
    INIFileManager::Initialize(dir.Dir());
    GS::ResetToDefaults();
  }
};

// What a first start should give in one mode. `file` is the INI name without its extension, and
// mouseBorders tells whether the border keys are written at all.
struct ModeDefaults {
  int modeGame;
  const char* file;
  int vsync, lighting, shadows;
  bool mouseBorders;
};

TEST_F(GraphicsSettingsTest, FirstStartWritesTheDefaultsOfTheModesSet) {
  for (const ModeDefaults& c :
       {ModeDefaults{1, "Game", 1, 1, 1, true}, ModeDefaults{0, "Dev", 0, 0, 0, false}}) {
    SCOPED_TRACE(c.file);
    Restart();
    // Has to be set before the load and the getters, since the getters below read the set of the
    // current mode.
    VelmorGame::MODE_GAME = c.modeGame;
    GS::Current() = GS::Values{};  // not the mode's defaults, so the load has to set them
    // The value 7 is no default in either mode, so a load that skipped one of these three would be
    // noticed.
    GS::Current().VSync = GS::Current().DynamicLighting = GS::Current().DynamicShadows = 7;
    if (c.modeGame == 1) {
      GS::LoadGame();
    } else {
      GS::LoadDev();
    }
    EXPECT_EQ(GS::GetWindowed(), 1);
    EXPECT_EQ(GS::GetWidth(), 1024);
    EXPECT_EQ(GS::GetHeight(), 768);
    EXPECT_EQ(GS::GetBPP(), 32);
    EXPECT_EQ(GS::GetVSyncEnabled(), c.vsync);
    EXPECT_EQ(GS::GetDynamicLightingEnabled(), c.lighting);
    EXPECT_EQ(GS::GetDynamicShadowsEnabled(), c.shadows);
    EXPECT_EQ(GS::GetGlowEffectsEnabled(), 0);
    EXPECT_EQ(GS::GetShadowsSetting(), GS::SHADOWSSETTING_HARD);

    // The load puts the defaults into the store; saving the file here makes them readable as text.
    INIFileManager::SaveFile(c.file);
    const std::string ini = Ini(c.file);
    const std::vector<std::pair<const char*, int>> keys = {{"Windowed", 1},
                                                           {"Width", 1024},
                                                           {"Height", 768},
                                                           {"BPP", 32},
                                                           {"TNL", 1},
                                                           {"VSync", c.vsync},
                                                           {"DynamicLighting", c.lighting},
                                                           {"DynamicShadows", c.shadows},
                                                           {"GlowEffects", 0},
                                                           {"AA", 0},
                                                           {"Filtering", 0},
                                                           {"32BitTextures", 1},
                                                           {"SoftShadows", 0}};
    for (const auto& [key, value] : keys) {
      // The newline in front ties the key to the start of a line, and the line end after the value
      // stops "Width=1024" from matching a longer number such as 10240.
      EXPECT_NE(ini.find("\n" + std::string(key) + "=" + std::to_string(value) + "\r\n"),
                std::string::npos)
          << key << "\n"
          << ini;
    }
    for (const char* key :
         {"MouseBorderLeft", "MouseBorderRight", "MouseBorderTop", "MouseBorderBottom"}) {
      // Compares presence with expectation, so it also fails when the developer file does contain
      // a border key.
      EXPECT_EQ(ini.find("\n" + std::string(key) + "=0\r\n") != std::string::npos, c.mouseBorders)
          << key;
    }
  }
}

TEST_F(GraphicsSettingsTest, TheNextStartReadsTheStoredValuesAndDefaultsOnlyTheMissingOnes) {
  // Written before Restart, which reads the files. VSync is left out on purpose, to show that one
  // missing key gets its default while the stored ones stay as they are.
  WriteFile(dir.File("Game.ini"),
            "[Graphics]\r\nWindowed=0\r\nWidth=1280\r\nHeight=1024\r\nGlowEffects=1\r\n"
            "SoftShadows=2\r\nMouseBorderTop=6\r\n");
  Restart();
  GS::LoadGame();
  EXPECT_EQ(GS::GetFullscreen(), 1);
  EXPECT_EQ(GS::GetWidth(), 1280);
  EXPECT_EQ(GS::GetHeight(), 1024);
  EXPECT_EQ(GS::GetGlowEffectsEnabled(), 1);
  EXPECT_EQ(GS::GetShadowsSetting(), GS::SHADOWSSETTING_SOFTEST);
  EXPECT_EQ(GS::Game.MouseBorderTop, 6);
  EXPECT_EQ(GS::GetVSyncEnabled(), 1);  // missing: default
  // The load is the backup point.
  EXPECT_EQ(GS::GameBackup.Width, 1280);
  // The backup holds the stored 1280 and 0, not the defaults 1024 and 1, so cancelling later
  // returns to what the player had saved.
  EXPECT_EQ(GS::GameBackup.Windowed, 0);
}

TEST_F(GraphicsSettingsTest, ChangesSavedInEachModeSurviveAReloadAndStayInTheirOwnFile) {
  GS::LoadGame();
  GS::SetWidth(800);
  GS::SetHeight(600);
  GS::SetFullscreen();
  GS::DisableVSync();
  GS::EnableGlowEffects();
  GS::SetAntiAliasing(2);
  GS::SetFiltering(5);
  GS::Disable32BitTextures();
  GS::DisableTNL();
  GS::SetShadowsSetting(GS::SHADOWSSETTING_SOFT);
  // Set on the Game set directly; the developer set stores no mouse borders, as the check on its
  // file shows.
  GS::Game.MouseBorderRight = 3;
  GS::SaveGame();

  // From here on the setters change the Dev set. Without the switch, SetWidth(640) would overwrite
  // the 800 chosen for the game.
  VelmorGame::MODE_GAME = 0;
  GS::LoadDev();
  GS::SetWidth(640);
  GS::EnableDynamicShadows();
  GS::SaveDev();
  EXPECT_EQ(GS::Game.Width, 800);  // the developer's change stays in the developer set

  // Drops everything in memory, so the values below can only come from the two saved files.
  Restart();
  GS::LoadDev();
  EXPECT_EQ(GS::GetWidth(), 640);
  EXPECT_EQ(GS::GetDynamicShadowsEnabled(), 1);
  // Glow was switched on in game mode only, so the developer set still has it off.
  EXPECT_EQ(GS::GetGlowEffectsEnabled(), 0);
  EXPECT_EQ(Ini("Dev").find("MouseBorder"), std::string::npos);

  VelmorGame::MODE_GAME = 1;
  GS::LoadGame();
  EXPECT_EQ(GS::GetWidth(), 800);
  EXPECT_EQ(GS::GetHeight(), 600);
  EXPECT_EQ(GS::GetWindowed(), 0);
  EXPECT_EQ(GS::GetVSyncDisabled(), 1);
  EXPECT_EQ(GS::GetGlowEffectsEnabled(), 1);
  EXPECT_EQ(GS::GetAntiAliasing(), 2);
  EXPECT_EQ(GS::GetFiltering(), 5);
  EXPECT_EQ(GS::Get32BitTexturesDisabled(), 1);
  EXPECT_EQ(GS::GetTNLDisabled(), 1);
  EXPECT_EQ(GS::GetSoftShadowsEnabled(), 1);
  EXPECT_EQ(GS::GetSoftShadowsDisabled(), 0);
  EXPECT_EQ(GS::Game.MouseBorderRight, 3);
}

TEST_F(GraphicsSettingsTest, RestoreCancelsChangesSinceTheLastBackupButNotTheMouseBorders) {
  GS::LoadGame();
  GS::SetWidth(640);
  GS::DisableVSync();
  GS::Game.MouseBorderLeft = 9;
  // Goes back to the backup LoadGame took: width 640 becomes 1024 again and VSync is on, but the
  // border keeps its 9.
  GS::RestoreGame();
  EXPECT_EQ(GS::GetWidth(), 1024);
  EXPECT_EQ(GS::GetVSyncEnabled(), 1);
  EXPECT_EQ(GS::Game.MouseBorderLeft, 9);

  GS::SetHeight(600);
  // Moves the point Restore returns to: 600 is backed up, 480 is not, so restoring gives 600 and
  // not the 768 from the load.
  GS::BackupGame();
  GS::SetHeight(480);
  GS::RestoreGame();
  EXPECT_EQ(GS::GetHeight(), 600);

  // The developer set has its own backup.
  VelmorGame::MODE_GAME = 0;
  GS::LoadDev();
  GS::EnableVSync();
  GS::RestoreDev();
  EXPECT_EQ(GS::GetVSyncEnabled(), 0);
  // Restoring the developer set must not touch the game set.
  EXPECT_EQ(GS::Game.Height, 600);
}

TEST_F(GraphicsSettingsTest, SoftShadowSwitchesFollowTheStoredSetting) {
  GS::SetShadowsSetting(GS::SHADOWSSETTING_SOFTEST);
  // Disabling acts only on the plain soft setting, so the softest one stays. Enabling is not
  // neutral either: it brings softest down to soft, after which disabling does reach hard.
  GS::DisableSoftShadows();
  EXPECT_EQ(GS::GetShadowsSetting(), GS::SHADOWSSETTING_SOFTEST);
  GS::SetShadowsSetting(GS::SHADOWSSETTING_SOFTEST);
  EXPECT_EQ(GS::GetShadowsSetting(), GS::SHADOWSSETTING_SOFTEST);
  GS::EnableSoftShadows();
  EXPECT_EQ(GS::GetShadowsSetting(), GS::SHADOWSSETTING_SOFT);
  GS::DisableSoftShadows();
  EXPECT_EQ(GS::GetShadowsSetting(), GS::SHADOWSSETTING_HARD);
  // Glow is switched off only from on.
  GS::Game.GlowEffects = 5;
  GS::DisableGlowEffects();
  EXPECT_EQ(GS::Game.GlowEffects, 5);
}

class GraphicsSettingsFrameTest : public GraphicsSettingsTest {
 protected:
  void SetUp() override {
    GraphicsSettingsTest::SetUp();
    // Records the name of each pass the engine reports, which lets the tests see what a frame drew
    // without looking at pixels.
    VelmorGraphicsEngine::FramePassObserver = [this](const char* pass) { trace_.push_back(pass); };
  }
  bool FrameHas(const std::string& pass) {
    // Cleared before drawing, so a pass of an earlier frame cannot answer for this one.
    trace_.clear();
    engine_->RenderWorld(0.5f);
    for (const std::string& p : trace_) {
      if (p == pass) return true;
    }
    return false;
  }
  std::vector<std::string> trace_;
};

TEST_F(GraphicsSettingsFrameTest, TheShaderGateKeepsGlowAndShadowsOffBelowVersion2) {
  Start(1024, 768, 1);
  VelmorGame::InGameMode = 1;
  // Says that there is something glowing to draw, so that in the checks below the pass depends on
  // the setting and the shader versions.
  VelmorGraphicsEngine::AnyGlow = 1;
  GS::DisableDynamicShadows();
  EXPECT_EQ(engine_->ShadowRenderingEnabled, 0);
  GS::EnableGlowEffects();
  GS::EnableDynamicLighting();
  GS::EnableDynamicShadows();
  EXPECT_EQ(engine_->ShadowRenderingEnabled, 1);

  // One version below 2.0 is enough to hold back both passes, although the settings stay on.
  // Raising it again brings them back with no setting changed, so the versions are checked while
  // drawing and not just when a switch is set.
  VelmorEngineCaps::VSVersion = 1.4f;
  VelmorEngineCaps::PSVersion = 2.0f;
  EXPECT_FALSE(FrameHas("GlowPrePass"));
  EXPECT_FALSE(FrameHas("ShadowPass"));
  VelmorEngineCaps::VSVersion = 2.0f;
  EXPECT_TRUE(FrameHas("GlowPrePass"));
  EXPECT_TRUE(FrameHas("ShadowPass"));

  GS::DisableGlowEffects();
  GS::DisableDynamicShadows();
  EXPECT_FALSE(FrameHas("GlowPrePass"));
  EXPECT_FALSE(FrameHas("ShadowPass"));
}

TEST_F(GraphicsSettingsTest, DisplayModeListsAndChangesReachTheEngine) {
  Start(1024, 768, 1);
  GS::LoadGame();
  ASSERT_EQ(GS::CountAvailableDisplayModes(), engine_->CountAvailableDisplayModes());
  const int last = GS::CountAvailableDisplayModes() - 1;
  int w = 0, h = 0, d = 0;
  std::string text;
  // The last valid index, one below the count.
  GS::GetDisplayModeInfo(last, w, h, d, text);
  EXPECT_EQ(GS::GetDisplayModeIndex(), engine_->GetDisplayMode());

  // Colour depth alone changes nothing on screen.
  GS::SetBPP(16);
  // The game set now asks for 16 bits, but with an unchanged size the engine keeps 1024 wide and
  // 32 bits.
  GS::InstantiateChangesGame();
  EXPECT_EQ(engine_->gWidth, 1024);
  EXPECT_EQ(engine_->gBPP, 32);

  // A mode from the list goes into the game set even in developer mode.
  VelmorGame::MODE_GAME = 0;
  GS::SetDisplayMode(0);
  VelmorGame::MODE_GAME = 1;
  GS::GetDisplayModeInfo(0, w, h, d, text);
  EXPECT_EQ(GS::Game.Width, w);
  EXPECT_EQ(GS::Game.Height, h);
  EXPECT_EQ(GS::Game.BPP, d);
  // The mode was chosen while MODE_GAME was 0, yet the width landed in Game and the Dev set kept
  // its own.
  EXPECT_NE(GS::Dev.Width, w);
  GS::InstantiateChangesGame();
  EXPECT_EQ(engine_->gWidth, w);
  EXPECT_EQ(engine_->gHeight, h);
  // The GUI keeps its own screen size, which has to follow the engine's.
  EXPECT_EQ(qnGUISystem::ScreenWidth, w);
  EXPECT_EQ(gfx::CurrentEngine()->fullscreen, 0);

  // Full screen: the switch takes the whole mode.
  GS::BackupGame();
  GS::SetFullscreen();
  GS::SetWidth(1280);
  GS::SetHeight(1024);
  GS::InstantiateChangesGame();
  EXPECT_EQ(engine_->gWindowed, 0);
  EXPECT_EQ(gfx::CurrentEngine()->fullscreen, 1);
  EXPECT_EQ(gfx::CurrentEngine()->width, 1280);
  // The depth is still the one taken from mode 0 of the list; the setters above changed only the
  // size and the window.
  EXPECT_EQ(engine_->gBPP, d);
}

TEST_F(GraphicsSettingsTest, InstantiatedVSyncAntiAliasingAndFilteringFollowTheDevice) {
  Start(1024, 768, 1);
  GS::LoadGame();
  VelmorEngineCaps::AntiAliasing2xWindowedSupported = 1;
  VelmorEngineCaps::AntiAliasing4xWindowedSupported = 1;
  // 8x is supported in full screen but not in a window. The game runs windowed here, so choice 3
  // has to look at the windowed flag.
  VelmorEngineCaps::AntiAliasing8xWindowedSupported = 0;
  VelmorEngineCaps::AntiAliasing8xFullscreenSupported = 1;
  struct Case {
    int choice, samples;
  };
  // Choice 3 comes right after 4 samples, so its 0 shows that an unsupported choice switches
  // antialiasing off and does not keep the last value.
  for (const Case& c : {Case{2, 4}, Case{3, 0}, Case{1, 2}, Case{0, 0}}) {
    GS::SetAntiAliasing(c.choice);
    GS::InstantiateChangesGame();
    EXPECT_EQ(gfx::CurrentEngine()->antialiasingSamples, c.samples) << c.choice;
  }
  // The loop ended at 0 samples; going back to 4 first lets the unknown choice 9 show that it
  // changes nothing.
  GS::SetAntiAliasing(2);
  GS::InstantiateChangesGame();
  GS::SetAntiAliasing(9);  // unknown: left alone
  GS::InstantiateChangesGame();
  EXPECT_EQ(gfx::CurrentEngine()->antialiasingSamples, 4);

  // VSync is on by default, so switching it off first makes both directions visible on the device.
  GS::DisableVSync();
  GS::InstantiateChangesGame();
  EXPECT_EQ(gfx::CurrentEngine()->vsync, 0);
  GS::EnableVSync();
  GS::InstantiateChangesGame();
  EXPECT_EQ(gfx::CurrentEngine()->vsync, 1);

  // Choice 4 stands for 8x anisotropy: the number is a place in the list of filters, not the
  // strength itself.
  GS::SetFiltering(4);
  GS::InstantiateChangesGame();
  ASSERT_NE(gfx::CurrentScene(), nullptr);
  EXPECT_EQ(gfx::CurrentScene()->maxAnisotropy, 8);
  EXPECT_NE(Log().find("Anisotropic 8x\r\n"), std::string::npos);
  GS::SetFiltering(1);
  GS::InstantiateChangesGame();
  EXPECT_NE(Log().find("Trilinear\r\n"), std::string::npos);
}

TEST_F(GraphicsSettingsTest, WithoutARunningEngineTheModeListsAreEmptyAndNothingBreaks) {
  // From here on there is no engine to ask: the lists come back empty, and the calls that need one
  // return 0.
  engine_.reset();
  EXPECT_EQ(GS::CountAvailableDisplayModes(), 0);
  EXPECT_EQ(GS::GetFilteringModeInfo(0), "");
  EXPECT_EQ(GS::SetDisplayMode(0), 0);
  EXPECT_EQ(GS::EnableDynamicShadows(), 0);
  // Leaves a changed width waiting, so InstantiateChangesGame has something to apply and still
  // must return 0.
  GS::SetWidth(1);
  EXPECT_EQ(GS::InstantiateChangesGame(), 0);
}

}  // namespace
}  // namespace velmor::test
