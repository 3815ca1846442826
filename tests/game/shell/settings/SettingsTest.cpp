/*
 * Checks how game, audio and developer settings travel between memory, their ini file and the code
 * that uses them. The game and audio settings are static and share Game.ini, while developer
 * preferences belong to an object and use DevPrefs.ini. Tests that touch stored values call Load
 * before changing anything, then read the result through getters, the ini text or linked
 * callbacks. Where persistence is the point, Restart and a second Load follow the change, so the
 * value has to come from the file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sound/SoundEngineLinks.h"
#include "game/shell/settings/VelmorAudioSettings.h"
#include "game/shell/settings/VelmorDevPreferences.h"
#include "game/shell/settings/VelmorGameSettings.h"
#include "tests/support/ShellTestSupport.h"

using velmor::test::WriteFile;

namespace {

// Plain substring search, so the expected parts carry their line end to pin the value:
// ShowTileMesh=1 with its line end does not match ShowTileMesh=10.
bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

using GameSettingsTest = velmor::test::ShellTest;

TEST_F(GameSettingsTest, FirstStartWritesEveryDefaultAndTheNextStartReadsTheFile) {
  VelmorGameSettings::Load();
  // No Save has been called, so this text is what Load itself wrote for the missing file.
  const std::string ini = Ini("Game");
  for (const char* line :
       {"[Game]\r\n", "ShowTileMesh=1\r\n", "ShowSelectedActorGlow=1\r\n", "ShowIDCard=0\r\n",
        "MouseLagFix=0\r\n", "CameraShake=0\r\n", "FastMovement=1\r\n", "[KeyControls]\r\n",
        "PanCameraLeft=KEY_LEFTARROW\r\n", "RotateCameraLeft=KEY_NUMPAD4\r\n",
        "ZoomCameraOut=KEY_PAGEDOWN\r\n", "HUDPreviousUnit=KEY_LEFTBRACKET\r\n",
        "HUDPassiveDefense=KEY_K\r\n"}) {
    EXPECT_TRUE(Has(ini, line)) << line;
  }
  // Every default binding names a real key, and the default rotation key is the numpad 4.
  for (const char* key : VelmorGameSettings::KeyBindingNames()) {
    // An unknown key name gives code 0, so any other result proves that the binding leads to a
    // key.
    EXPECT_NE(0, VelmorGameSettings::KeyCodeFromKeyString(VelmorGameSettings::GetKeyBinding(key)))
        << key;
  }
  EXPECT_EQ(75, VelmorGameSettings::KeyCodeFromKeyString(
                    VelmorGameSettings::GetKeyBinding("RotateCameraLeft")));

  // A file written by hand (or by an earlier run) is read as it stands, not replaced by defaults.
  WriteFile(dir.File("Game.ini"),
            "[Game]\r\nShowTileMesh=0\r\nShowIDCard=1\r\nFastMovement=0\r\n[KeyControls]"
            "\r\nHUDMove=KEY_F5\r\n");
  Restart();
  VelmorGameSettings::Load();
  EXPECT_EQ(0, VelmorGameSettings::IsTileMeshEnabled());
  EXPECT_EQ(1, VelmorGameSettings::AreIDCardsEnabled());
  EXPECT_EQ(0, VelmorGameSettings::IsFastMovementEnabled());
  EXPECT_EQ(1, VelmorGameSettings::IsSelectedActorGlowEnabled());  // missing: default, now added
  EXPECT_EQ("KEY_F5", VelmorGameSettings::GetKeyBinding("HUDMove"));
  // Load has completed the file without a Save: the missing switch is added and the hand-made
  // binding is not replaced by its default.
  EXPECT_TRUE(Has(Ini("Game"), "ShowSelectedActorGlow=1\r\n"));
  EXPECT_TRUE(Has(Ini("Game"), "HUDMove=KEY_F5\r\n"));
}

TEST_F(GameSettingsTest, ChangedValuesSurviveSaveAndRestart) {
  VelmorGameSettings::Load();
  // Each switch is moved away from its default (0 to 1, 1 to 0, 0 to 1), so a lost change would
  // show.
  VelmorGameSettings::EnableCameraShake();
  VelmorGameSettings::DisableFastMovement();
  VelmorGameSettings::EnableMouseLagFix();
  ASSERT_EQ(1, VelmorGameSettings::SetKeyBinding("PanCameraUp", "KEY_W"));
  VelmorGameSettings::Save();

  Restart();
  // The settings are static, so they are put back to the defaults first; after that the changed
  // values can only come from the file that Load reads.
  VelmorGameSettings::ResetToDefaults();
  VelmorGameSettings::Load();
  EXPECT_EQ(1, VelmorGameSettings::IsCameraShakeEnabled());
  EXPECT_EQ(0, VelmorGameSettings::IsFastMovementEnabled());
  EXPECT_EQ(1, VelmorGameSettings::IsMouseLagFixEnabled());
  EXPECT_EQ("KEY_W", VelmorGameSettings::GetKeyBinding("PanCameraUp"));
  EXPECT_EQ("KEY_RIGHTARROW", VelmorGameSettings::GetKeyBinding("PanCameraRight"));
}

TEST_F(GameSettingsTest, ChangesWithoutSaveAreLostAndRestoreTakesTheBackup) {
  VelmorGameSettings::Load();
  VelmorGameSettings::EnableIDCards();
  VelmorGameSettings::SetKeyBinding("HUDRun", "KEY_X");
  // No Backup is called here, yet Restore brings back the values as they stood after Load.
  VelmorGameSettings::Restore();
  EXPECT_EQ(0, VelmorGameSettings::AreIDCardsEnabled());
  EXPECT_EQ("KEY_R", VelmorGameSettings::GetKeyBinding("HUDRun"));

  VelmorGameSettings::EnableIDCards();
  Restart();
  VelmorGameSettings::Load();
  EXPECT_EQ(0, VelmorGameSettings::AreIDCardsEnabled());
}

TEST_F(GameSettingsTest, KeyNamesAndCodes) {
  struct Case {
    const char* name;
    int code;
  };
  // Key names match without regard to case but otherwise exactly: Key_NumPad4 gives 75, while a
  // trailing space makes KEY_PAGEUP unknown. A name outside the table gives 0.
  for (const Case& c : std::vector<Case>{{"KEY_1", 2},
                                         {"KEY_6", 7},
                                         {"KEY_8", 9},
                                         {"KEY_0", 11},
                                         {"KEY_ADD", 78},
                                         {"KEY_COLON", 146},
                                         {"KEY_RIGHTCONTROL", 157},
                                         {"KEY_UPARROW", 200},
                                         {"KEY_END", 207},
                                         {"KEY_PAGEUP", 201},
                                         {"key_pageup", 201},
                                         {"Key_NumPad4", 75},
                                         {"KEY_7", 0},
                                         {"KEY_ESCAPE", 0},
                                         {"", 0},
                                         {"KEY_PAGEUP ", 0}}) {
    EXPECT_EQ(c.code, VelmorGameSettings::KeyCodeFromKeyString(c.name)) << c.name;
  }
  // Code 8 lies between KEY_6 (7) and KEY_8 (9) and has no name; it gives empty text, as a
  // negative code does.
  EXPECT_EQ("", VelmorGameSettings::KeyStringFromKeyCode(8));
  EXPECT_EQ("", VelmorGameSettings::KeyStringFromKeyCode(-1));
  EXPECT_EQ("KEY_PAGEDOWN", VelmorGameSettings::KeyStringFromKeyCode(209));

  // 81 named keys, each name and code leading back to the other.
  int named = 0;
  // The round trip also shows that no two codes share a name. The count catches an entry added or
  // lost, which the loop alone would pass over.
  for (int code = 0; code < 256; ++code) {
    const std::string name = VelmorGameSettings::KeyStringFromKeyCode(code);
    if (name.empty()) continue;
    ++named;
    EXPECT_EQ(code, VelmorGameSettings::KeyCodeFromKeyString(name)) << name;
  }
  EXPECT_EQ(81, named);
}

TEST_F(GameSettingsTest, UnknownBindingKeyIsRefused) {
  // A refused binding is not created by the attempt. Unlike key names, binding names are matched
  // with their case, so pancameraleft does not find PanCameraLeft.
  EXPECT_EQ(0, VelmorGameSettings::SetKeyBinding("PanCameraSideways", "KEY_A"));
  EXPECT_EQ("", VelmorGameSettings::GetKeyBinding("PanCameraSideways"));
  EXPECT_EQ("", VelmorGameSettings::GetKeyBinding("pancameraleft"));
}

TEST_F(GameSettingsTest, InstantiateChangesActsOnlyOnSwitchesThatChangedSinceTheBackup) {
  std::vector<std::string> calls;
  // The callbacks hold the local vector by reference and Links is static, so they must not outlive
  // this test; assigning {} to Links further down drops them.
  VelmorGameSettings::Links.ShowTileMesh = [&] { calls.push_back("show tiles"); };
  VelmorGameSettings::Links.HideTileMesh = [&] { calls.push_back("hide tiles"); };
  VelmorGameSettings::Links.EnableSelectionOutline = [&] { calls.push_back("outline on"); };
  VelmorGameSettings::Links.DisableSelectionOutline = [&] { calls.push_back("outline off"); };
  VelmorGameSettings::Links.HideAllIDCardOverlays = [&] { calls.push_back("hide cards"); };

  VelmorGameSettings::Load();
  VelmorGameSettings::EnableIDCards();
  VelmorGameSettings::Backup();

  // Off and on again before instantiating: nothing changed.
  VelmorGameSettings::DisableTileMesh();
  VelmorGameSettings::EnableTileMesh();
  VelmorGameSettings::InstantiateChanges();
  EXPECT_TRUE(calls.empty());

  VelmorGameSettings::DisableTileMesh();
  VelmorGameSettings::DisableSelectedActorGlow();
  VelmorGameSettings::InstantiateChanges();
  // Tile mesh and glow went from 1 to 0 since the backup, while the cards are 1 on both sides, so
  // no card call is made. The order of the calls is checked too.
  EXPECT_EQ((std::vector<std::string>{"hide tiles", "outline off"}), calls);

  calls.clear();
  // A new baseline with tiles 0, glow 0 and cards 1. Without it, switching tiles and glow back on
  // would equal the old backup and call nothing.
  VelmorGameSettings::Backup();
  VelmorGameSettings::EnableTileMesh();
  VelmorGameSettings::EnableSelectedActorGlow();
  VelmorGameSettings::DisableIDCards();
  VelmorGameSettings::InstantiateChanges();
  EXPECT_EQ((std::vector<std::string>{"show tiles", "outline on", "hide cards"}), calls);

  // Unwired links (no level, no player yet) are skipped.
  VelmorGameSettings::Links = {};
  VelmorGameSettings::Backup();
  VelmorGameSettings::DisableTileMesh();
  EXPECT_EQ(0, VelmorGameSettings::InstantiateChanges());
}

using AudioSettingsTest = velmor::test::ShellTest;

TEST_F(AudioSettingsTest, FirstStartWritesDefaultsAndSetterRewritesTheFileAtOnce) {
  VelmorAudioSettings::Load();
  // Floats are written with nine significant digits, 0.500000000 here and 1.00000000 for a snap in
  // DevPrefs.ini, which is enough to bring a float back unchanged.
  EXPECT_TRUE(Has(Ini("Game"), "[Audio]\r\nForce2D=0\r\nMusicVolume=0.500000000\r\n"));
  EXPECT_FLOAT_EQ(0.5f, VelmorAudioSettings::GetMusicVolume());
  EXPECT_EQ(0, VelmorAudioSettings::GetForce2D());

  VelmorAudioSettings::SetMusicVolume(0.25f);
  // The audio setters save by themselves, unlike the game switches, which need a call of Save.
  EXPECT_TRUE(Has(Ini("Game"), "MusicVolume=0.250000000\r\n"));
  EXPECT_FLOAT_EQ(0.25f, velmor::soundlinks::MusicVolume());  // what the sound engine reads

  VelmorAudioSettings::SetForce2D(1);
  EXPECT_TRUE(Has(Ini("Game"), "Force2D=1\r\n"));
  EXPECT_EQ(1, velmor::soundlinks::Force2D());

  Restart();
  VelmorAudioSettings::ResetToDefaults();
  VelmorAudioSettings::Load();
  EXPECT_FLOAT_EQ(0.25f, VelmorAudioSettings::GetMusicVolume());
  EXPECT_EQ(1, VelmorAudioSettings::GetForce2D());
  EXPECT_EQ(1, velmor::soundlinks::Force2D());
}

TEST_F(AudioSettingsTest, StoredValuesLoadAndSettersBackUpAtOnce) {
  WriteFile(dir.File("Game.ini"), "[Audio]\r\nMusicVolume=0.1\r\nForce2D=1\r\n");
  Restart();
  VelmorAudioSettings::Load();
  EXPECT_FLOAT_EQ(0.1f, VelmorAudioSettings::GetMusicVolume());
  EXPECT_EQ(1, VelmorAudioSettings::GetForce2D());
  VelmorAudioSettings::SetMusicVolume(0.9f);
  // Restore would bring back the loaded 0.1 if the setter had not moved the backup to 0.9 as well.
  VelmorAudioSettings::Restore();
  EXPECT_FLOAT_EQ(0.9f, VelmorAudioSettings::GetMusicVolume());  // the setter backed it up
}

class DevPreferencesTest : public velmor::test::ShellTest {};

TEST_F(DevPreferencesTest, MissingFileShowsBoundingBoxesThatANewObjectHides) {
  VelmorDevPreferences prefs;
  EXPECT_EQ(0, prefs.ShowActorBoundingBox);
  EXPECT_EQ(0, prefs.EShowEntityBoundingBox);
  EXPECT_EQ(1, prefs.AreaShowShadowMesh);
  prefs.Load();
  // For a missing file Load uses fallbacks that differ from the values of a new object: these
  // bounding boxes go from 0 to 1 and the area's shadow mesh from 1 to 0.
  EXPECT_EQ(1, prefs.ShowActorBoundingBox);
  EXPECT_EQ(1, prefs.PShowPrefabBoundingBox);
  EXPECT_EQ(1, prefs.EShowEntityBoundingBox);
  EXPECT_EQ(1, prefs.AreaShowAreaBoundingBox);
  EXPECT_EQ(0, prefs.AreaShowShadowMesh);
  EXPECT_EQ(0, prefs.LShowPrefabBoundingBox);  // not kept
  const std::string ini = Ini("DevPrefs");
  for (const char* line : {"[Actor]\r\n", "[Area]\r\n", "[Entity]\r\n", "[Particle]\r\n",
                           "[Prefab]\r\n", "[Snaps]\r\n", "ShowBasePrefab=1\r\n",
                           "PrefabBoundingBox=1\r\n", "PositionSnapsZ=1.00000000\r\n"}) {
    EXPECT_TRUE(Has(ini, line)) << line;
  }
}

TEST_F(DevPreferencesTest, FileValuesLoadAndChangesSurviveSave) {
  WriteFile(dir.File("DevPrefs.ini"), "[Actor]\r\nShowBaseActor=0\r\nShowShadowActor=1\r\n");
  VelmorDevPreferences prefs;
  prefs.Load();
  EXPECT_EQ(0, prefs.ShowBaseActor);
  EXPECT_EQ(1, prefs.ShowShadowActor);

  prefs.PositionSnapX = 0.25f;
  prefs.EShowPhysicsMesh = 0;
  prefs.LShowBaseMesh = 0;
  prefs.Save();
  // The key is PositionSnapsX though the member is PositionSnapX; a renamed key would no longer
  // find stored values.
  EXPECT_TRUE(Has(Ini("DevPrefs"), "PositionSnapsX=0.250000000\r\n"));

  Restart();
  VelmorDevPreferences again;
  again.Load();
  EXPECT_FLOAT_EQ(0.25f, again.PositionSnapX);
  EXPECT_EQ(0, again.EShowPhysicsMesh);
  EXPECT_EQ(0, again.ShowBaseActor);
  // Set to 0 before Save and still 1 after loading, so this member is not kept, while
  // ShowBaseActor keeps the 0 from the hand-written file.
  EXPECT_EQ(1, again.LShowBaseMesh);
}

}  // namespace
