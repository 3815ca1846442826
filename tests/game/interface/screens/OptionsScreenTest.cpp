// The options screen of the demo as a player uses it from the main menu: four tabs, switches that
// take effect at once (the tile mesh of a running mission among them), a slider for the music
// volume, key bindings typed in, Save writing the settings file and Cancel putting back what the
// screen opened with.

#include <gtest/gtest.h>

#include <string>

#include "engine/render/entities/Velmor3DMesh.h"
#include "game/shell/settings/VelmorAudioSettings.h"
#include "game/shell/settings/VelmorGameSettings.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/level/VelmorLevel.h"
#include "gui/gadgets/VelmorGUICheckbox.h"
#include "gui/gadgets/VelmorGUIGadgetItem.h"
#include "gui/gadgets/VelmorGUIListbox.h"
#include "gui/gadgets/VelmorGUIProgressBar.h"
#include "gui/gadgets/VelmorGUITabber.h"
#include "platform/gfx/core/Input.h"
#include "tests/support/MenuTestSupport.h"

namespace velmor::test {
namespace {

class OptionsScreenTest : public MenuGameTest {
 protected:
  void Centre(VelmorGame& game, const std::string& name) {
    const VelmorGUIGadget* g = OptionsGadget(name);
    ASSERT_NE(g, nullptr) << name;
    ASSERT_EQ(g->Hidden, 0) << name;
    ClickGadget(game, *g);
  }
  // A click on the box of a checkbox of the screen.
  void Tick(VelmorGame& game, const std::string& name) {
    const VelmorGUIGadget* g = OptionsGadget(name);
    ASSERT_NE(g, nullptr) << name;
    ASSERT_EQ(g->Hidden, 0) << name;
    Click(game, g->X + 5, g->Y + 5);
  }
  // Taps each character's key; capitals and "_" with a shift key held around the tap.
  void Type(VelmorGame& game, const std::string& text) {
    auto& input = platform::gfx::InputState::Instance();
    for (char c : text) {
      const bool shift = (c >= 'A' && c <= 'Z') || c == '_';
      const char key = c == '_' ? '-' : shift ? static_cast<char>(c - 'A' + 'a') : c;
      const int code = KeyCode(key);
      ASSERT_NE(code, 0) << c;
      if (shift) input.KeyDown(42);
      input.KeyDown(code);
      Step(game, 0, 0, false);
      input.KeyUp(code);
      Step(game, 0, 0, false);
      if (shift) {
        input.KeyUp(42);
        Step(game, 0, 0, false);
      }
    }
  }
  static int KeyCode(char c) {
    const std::string rows[] = {"1234567890-", "qwertyuiop", "asdfghjkl", "zxcvbnm"};
    const int starts[] = {2, 16, 30, 44};
    for (int r = 0; r < 4; ++r) {
      const auto at = rows[r].find(c);
      if (at != std::string::npos) return starts[r] + static_cast<int>(at);
    }
    return 0;
  }
  std::string SettingsFile() const { return ReadFile(DataFolder() + "Game.ini"); }
};

TEST_F(OptionsScreenTest, SwitchesApplyAtOnceSaveWritesThemAndCancelPutsThemBack) {
  VelmorGame& game = StartAtMenu();
  ASSERT_NE(Options(), nullptr);
  EXPECT_EQ(OptionsGadget("OptionsWindow")->Hidden, 1);
  ClickGadget(game, *MenuGadget("OptionsButton"));
  ASSERT_EQ(OptionsGadget("OptionsWindow")->Hidden, 0);
  auto* tabs = dynamic_cast<VelmorGUITabber*>(OptionsGadget("OptionsTabs"));
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->TabList.size(), 4u);
  EXPECT_EQ(tabs->ActiveTab, OptionsGadget("GraphicsTab"));
  EXPECT_EQ(OptionsGadget("TileMesh")->Hidden, 1);

  ASSERT_EQ(VelmorGameSettings::IsTileMeshEnabled(), 1);
  Centre(game, "GameTab");
  EXPECT_EQ(OptionsGadget("DynamicShadows")->Hidden, 1);
  auto* tileMesh = dynamic_cast<VelmorGUICheckbox*>(OptionsGadget("TileMesh"));
  ASSERT_NE(tileMesh, nullptr);
  EXPECT_EQ(tileMesh->State, 1);  // the screen shows the settings as they are
  Tick(game, "TileMesh");
  EXPECT_EQ(VelmorGameSettings::IsTileMeshEnabled(), 0);
  Tick(game, "FastMovement");
  EXPECT_EQ(VelmorGameSettings::IsFastMovementEnabled(), 0);

  // Cancel puts both back.
  Centre(game, "CancelButton");
  EXPECT_EQ(OptionsGadget("OptionsWindow")->Hidden, 1);
  EXPECT_EQ(VelmorGameSettings::IsTileMeshEnabled(), 1);
  EXPECT_EQ(VelmorGameSettings::IsFastMovementEnabled(), 1);

  ClickGadget(game, *MenuGadget("OptionsButton"));
  Centre(game, "GameTab");
  Tick(game, "TileMesh");
  Centre(game, "SaveButton");
  EXPECT_EQ(OptionsGadget("OptionsWindow")->Hidden, 1);
  EXPECT_EQ(VelmorGameSettings::IsTileMeshEnabled(), 0);
  EXPECT_NE(SettingsFile().find("ShowTileMesh=0"), std::string::npos) << SettingsFile();
  EXPECT_EQ(Errors().find("Script Error"), std::string::npos) << Errors();
}

TEST_F(OptionsScreenTest, TheVolumeSliderAndTheKeyPageChangeTheirSettings) {
  VelmorGame& game = StartAtMenu();
  ClickGadget(game, *MenuGadget("OptionsButton"));
  Centre(game, "AudioTab");
  auto* volume = dynamic_cast<VelmorGUISlider*>(OptionsGadget("MusicVolume"));
  ASSERT_NE(volume, nullptr);
  EXPECT_FLOAT_EQ(volume->SliderPercentage, 50.0f);  // the default volume 0.5
  Click(game, volume->X + volume->width / 4, volume->Y + 5);
  EXPECT_NEAR(VelmorAudioSettings::GetMusicVolume(), 0.25f, 0.01f);
  // Applied and saved at once, without Save.
  EXPECT_NE(SettingsFile().find("MusicVolume=0.25"), std::string::npos) << SettingsFile();

  Centre(game, "KeysTab");
  auto* actions = dynamic_cast<VelmorGUIListbox*>(OptionsGadget("KeyActions"));
  ASSERT_NE(actions, nullptr);
  ASSERT_EQ(actions->CountGadgetItems(), 26);
  const VelmorGUIGadget* firstRow = actions->Slots.at(0).get();
  Click(game, firstRow->X + 10, firstRow->Y + 5);  // PanCameraLeft
  Centre(game, "KeyName");
  Type(game, "key_J");
  EXPECT_EQ(OptionsGadget("KeyName")->Caption, "key_J");
  auto& input = platform::gfx::InputState::Instance();
  input.KeyDown(28);
  Step(game, 0, 0, false);
  input.KeyUp(28);
  Step(game, 0, 0, false);
  EXPECT_EQ(VelmorGameSettings::GetKeyBinding("PanCameraLeft"), "KEY_J");
  EXPECT_EQ(OptionsGadget("KeyShown")->Caption, "Pan camera left: KEY_J");
  EXPECT_EQ(actions->GetGadgetItem(0)->Caption, "Pan camera left: KEY_J");

  // A name that stands for no key is refused.
  Lua("VelmorGUIGadget_SetCaption(VelmorInterface_GetGadgetByName(VelmorInterfaces['Options'], "
      "'KeyName'), 'KEY_7')\nOptions_KeyName_OnAction()");
  EXPECT_EQ(VelmorGameSettings::GetKeyBinding("PanCameraLeft"), "KEY_J");
  EXPECT_EQ(OptionsGadget("KeyShown")->Caption, "No key is called KEY_7");
}

TEST_F(OptionsScreenTest, TheTileMeshOfARunningMissionFollowsTheSwitchAtOnce) {
  VelmorGame& game = StartAtMenu();
  ClickGadget(game, *MenuGadget("StartButton"));
  // The loading screen is drawn once, then the next step loads the mission.
  game.Render();
  for (int i = 0; i < 600 && (!VelmorGame::CurrentLevel || VelmorGame::IsWaiting() == 1); ++i) {
    Step(game, 0, 0, false);
  }
  ASSERT_NE(VelmorGame::CurrentLevel, nullptr);
  ASSERT_NE(VelmorGame::CurrentLevel->PathSystem, nullptr);
  // The reachable tiles as the player's controller lays them over the floor.
  VelmorGame::CurrentLevel->PathSystem->CreateTileMesh();
  const auto& mesh = VelmorPathSystem::TileMesh();
  ASSERT_NE(mesh, nullptr);
  VelmorGame::CurrentLevel->PathSystem->ShowTileMesh(0);
  ASSERT_EQ(mesh->Enabled, 1);

  Lua("OptionsScreen_Open()");
  Centre(game, "GameTab");
  Tick(game, "TileMesh");
  EXPECT_EQ(mesh->Enabled, 0);
  Tick(game, "TileMesh");
  EXPECT_EQ(mesh->Enabled, 1);
}

}  // namespace
}  // namespace velmor::test
