// The settings functions from a script: each reaches its settings operation, flags cross as
// booleans, the graphics names begin with "VelmorGraphicsEngine_", and the audio volume is in the
// settings file as soon as it is set.

#include <gtest/gtest.h>

#include <string>

#include "game/shell/app/VelmorGame.h"
#include "game/shell/settings/VelmorAudioSettings.h"
#include "game/shell/settings/VelmorGameSettings.h"
#include "game/shell/settings/VelmorGraphicsSettings.h"
#include "tests/game/script/bindings/BindingTestSupport.h"
#include "tests/support/Files.h"
#include "tests/support/GraphicsTestSupport.h"

namespace velmor::test {
namespace {

using GS = VelmorGraphicsSettings;

// Drives the settings functions from Lua and compares each result in up to three places: the C++
// getter, the script's own getter and the text of Game.ini. The fixture joins the graphics fixture
// with the script helpers, and puts the game, audio and graphics settings back to their defaults
// before the machine opens. The settings are shared static state, so without that reset one test's
// changes could show up in the next.
class SettingsBindingsTest : public GraphicsTest, public BindingScripts {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    GS::ResetToDefaults();
    VelmorGameSettings::ResetToDefaults();
    VelmorAudioSettings::ResetToDefaults();
    OpenMachine();
    // As the options screens do: the settings are read before they are changed.
    Script("VelmorGameSettings_Load() VelmorAudioSettings_Load() VelmorGraphicsEngine_LoadGame()");
  }
  void TearDown() override {
    // The reverse of SetUp: the machine closes while the graphics fixture still stands.
    CloseMachine();
    GraphicsTest::TearDown();
  }
};

TEST_F(SettingsBindingsTest, GameSettingsSwitchOnAndOffAndAnswerAsBooleans) {
  // The name completes the Enable and Disable functions, as in VelmorGameSettings_EnableTileMesh.
  // The query is listed in full because it cannot be derived from the name: ID cards ask with
  // "Are" where the others ask with "Is".
  struct Option {
    const char* name;
    const char* query;
    int (*read)();
  };
  const Option options[] = {
      {"SelectedActorGlow", "IsSelectedActorGlowEnabled",
       &VelmorGameSettings::IsSelectedActorGlowEnabled},
      {"TileMesh", "IsTileMeshEnabled", &VelmorGameSettings::IsTileMeshEnabled},
      {"MouseLagFix", "IsMouseLagFixEnabled", &VelmorGameSettings::IsMouseLagFixEnabled},
      {"CameraShake", "IsCameraShakeEnabled", &VelmorGameSettings::IsCameraShakeEnabled},
      {"IDCards", "AreIDCardsEnabled", &VelmorGameSettings::AreIDCardsEnabled},
      {"FastMovement", "IsFastMovementEnabled", &VelmorGameSettings::IsFastMovementEnabled},
  };
  for (const Option& o : options) {
    const std::string name = o.name;
    // Each option is switched on and then off, so both states are seen whatever its default is.
    Script("VelmorGameSettings_Enable" + name + "()");
    // The engine answers with the number 1 or 0, the script with true or false; both views are
    // checked after each change.
    EXPECT_EQ(o.read(), 1) << name;
    EXPECT_EQ(Result(std::string("VelmorGameSettings_") + o.query + "()"), "true") << name;
    Script("VelmorGameSettings_Disable" + name + "()");
    EXPECT_EQ(o.read(), 0) << name;
    EXPECT_EQ(Result(std::string("VelmorGameSettings_") + o.query + "()"), "false") << name;
  }
  // Saved, changed, restored from the backup taken before the change.
  Script("VelmorGameSettings_EnableCameraShake() VelmorGameSettings_Save()");
  // The file is searched right after the script's Save, before the backup steps change the option
  // again.
  EXPECT_NE(ReadFile(dir.File("Game.ini")).find("CameraShake=1"), std::string::npos);
  Script(
      "VelmorGameSettings_Backup() VelmorGameSettings_DisableCameraShake() "
      "VelmorGameSettings_Restore()");
  EXPECT_EQ(VelmorGameSettings::IsCameraShakeEnabled(), 1);
  // These two calls are checked just for running without a script error.
  Script("VelmorGameSettings_Load() VelmorGameSettings_InstantiateChanges()");
}

TEST_F(SettingsBindingsTest, TheMusicVolumeIsInTheFileRightAfterItIsSet) {
  Script("VelmorAudioSettings_SetMusicVolume(0.75)");
  EXPECT_FLOAT_EQ(VelmorAudioSettings::GetMusicVolume(), 0.75f);
  EXPECT_NE(ReadFile(dir.File("Game.ini")).find("MusicVolume=0.75"), std::string::npos);
  EXPECT_EQ(Result("VelmorAudioSettings_GetMusicVolume()"), "0.75");
  Script("VelmorAudioSettings_SetForce2DAudio(true)");
  EXPECT_EQ(VelmorAudioSettings::GetForce2D(), 1);
  EXPECT_EQ(Result("VelmorAudioSettings_GetForce2DAudio()"), "true");
  // Set to true just before, so the 0 shows that nil really switches the flag off.
  Script("VelmorAudioSettings_SetForce2DAudio(nil)");
  EXPECT_EQ(VelmorAudioSettings::GetForce2D(), 0);
  // Nothing changes between these four calls, so the volume must come through the save, the
  // restore and the load as it was.
  Script(
      "VelmorAudioSettings_Backup() VelmorAudioSettings_Save() VelmorAudioSettings_Restore() "
      "VelmorAudioSettings_Load()");
  EXPECT_FLOAT_EQ(VelmorAudioSettings::GetMusicVolume(), 0.75f);
}

// Many rows set a flag and ask the opposite question, such as EnableVSync followed by
// GetVSyncDisabled, which must be false. This ties each pair of getters together. The cases run in
// order on the same settings, and the checks after the loop rely on what they leave behind.
TEST_F(SettingsBindingsTest, GraphicsSettingsReadAndChangeTheSettings) {
  struct Case {
    const char* script;
    const char* expression;
    const char* result;
  };
  // The 800.9 shows that a fraction is dropped and not rounded. SetFullscreen stands last, so the
  // settings end in full screen.
  const Case cases[] = {
      {"VelmorGraphicsEngine_SetWidth(800.9)", "VelmorGraphicsEngine_GetWidth()", "800"},
      {"VelmorGraphicsEngine_SetHeight(600)", "VelmorGraphicsEngine_GetHeight()", "600"},
      {"VelmorGraphicsEngine_SetBPP(16)", "VelmorGraphicsEngine_GetBPP()", "16"},
      {"VelmorGraphicsEngine_EnableTNL()", "VelmorGraphicsEngine_GetTNLEnabled()", "true"},
      {"VelmorGraphicsEngine_DisableTNL()", "VelmorGraphicsEngine_GetTNLDisabled()", "true"},
      {"VelmorGraphicsEngine_EnableVSync()", "VelmorGraphicsEngine_GetVSyncDisabled()", "false"},
      {"VelmorGraphicsEngine_DisableVSync()", "VelmorGraphicsEngine_GetVSyncEnabled()", "false"},
      {"VelmorGraphicsEngine_SetShadowsSetting(2)", "VelmorGraphicsEngine_GetShadowsSetting()",
       "2"},
      {"VelmorGraphicsEngine_EnableDynamicLighting()",
       "VelmorGraphicsEngine_GetDynamicLightingEnabled()", "true"},
      {"VelmorGraphicsEngine_DisableDynamicShadows()",
       "VelmorGraphicsEngine_GetDynamicShadowsDisabled()", "true"},
      {"VelmorGraphicsEngine_EnableGlowEffects()", "VelmorGraphicsEngine_GetGlowEffectsDisabled()",
       "false"},
      {"VelmorGraphicsEngine_Disable32BitTextures()",
       "VelmorGraphicsEngine_Get32BitTexturesEnabled()", "false"},
      {"VelmorGraphicsEngine_SetAntiAliasing(2)", "VelmorGraphicsEngine_GetAntiAliasing()", "2"},
      {"VelmorGraphicsEngine_SetFiltering(3)", "VelmorGraphicsEngine_GetFiltering()", "3"},
      {"VelmorGraphicsEngine_SetWindowed()", "VelmorGraphicsEngine_GetFullscreen()", "false"},
      {"VelmorGraphicsEngine_SetFullscreen()", "VelmorGraphicsEngine_GetWindowed()", "false"},
  };
  for (const Case& c : cases) {
    Script(c.script);
    EXPECT_EQ(Result(c.expression), c.result) << c.script;
  }
  EXPECT_EQ(GS::GetWidth(), 800);
  // Ties the plain number 2 used by scripts to the engine's named constant.
  EXPECT_EQ(GS::GetShadowsSetting(), GS::SHADOWSSETTING_SOFTEST);
  EXPECT_EQ(GS::GetFullscreen(), 1);
  // The width from the first case is still set when the graphics settings are written.
  Script("VelmorGraphicsEngine_SaveGame()");
  EXPECT_NE(ReadFile(dir.File("Game.ini")).find("Width=800"), std::string::npos);
}

TEST_F(SettingsBindingsTest, DisplayModesComeAsFourValuesWithTheTextLast) {
  // The modes are asked for with the graphics running, so they are started first.
  Start(800, 600, 1);
  const int modes = GS::CountAvailableDisplayModes();
  // Mode 0 is read below, so the test cannot go on without at least one mode.
  ASSERT_GT(modes, 0);
  EXPECT_EQ(Result("VelmorGraphicsEngine_CountAvailableDisplayModes()"), std::to_string(modes));
  // Five names for four values: Lua fills a surplus name with nil, so extra would reveal a fifth
  // value.
  Script("w, h, d, text, extra = VelmorGraphicsEngine_GetDisplayModeInfo(0)");
  int width = 0, height = 0, depth = 0;
  std::string text;
  GS::GetDisplayModeInfo(0, width, height, depth, text);
  // This Result takes several values and joins them with spaces, so the expected text is width,
  // height, depth, the mode's text and "nil".
  EXPECT_EQ(Result("w, h, d, text, extra"), std::to_string(width) + " " + std::to_string(height) +
                                                " " + std::to_string(depth) + " " + text + " nil");
  // Checked separately, because a number would look the same as a string once it was turned into
  // text.
  EXPECT_EQ(Result("type(text)"), "string");
  EXPECT_EQ(Result("VelmorGraphicsEngine_GetDisplayMode()"),
            std::to_string(GS::GetDisplayModeIndex()));
  EXPECT_EQ(Result("VelmorGraphicsEngine_CountAvailableFilteringModes()"),
            std::to_string(GS::CountAvailableFilteringModes()));
  EXPECT_EQ(Result("VelmorGraphicsEngine_GetFilteringModeInfo(0)"), GS::GetFilteringModeInfo(0));
  EXPECT_EQ(Result("VelmorGraphicsEngine_GetAntiAliasModeInfo(0)"),
            std::to_string(GS::GetAntiAliasModeInfo(0)));
}

TEST_F(SettingsBindingsTest, TerminateReturnsToTheScriptAndSetsTheQuitFlag) {
  // The flag is static and outlives the test, so it is cleared beforehand to make the check mean
  // something, and again at the end so that later tests do not find it set.
  VelmorGame::Quit = 0;
  // The second statement runs only if Terminate comes back, so the global it sets proves that the
  // script was not cut short.
  Script("VelmorGameEngine_Terminate() afterTerminate = 1");
  EXPECT_EQ(Result("afterTerminate"), "1");
  EXPECT_EQ(VelmorGame::Quit, 1);
  VelmorGame::Quit = 0;
}

}  // namespace
}  // namespace velmor::test
