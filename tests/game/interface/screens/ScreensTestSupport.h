#pragma once
// The game on the demo data with every screen the demo's game definition names (the HUD, the
// in-game menu, the save and load pages, the mod pages, hidden movement, mission complete and
// failed, the credits, the end-of-turn, quit, overwrite and delete questions, the difficulty
// choice), clicked through the input state as in the menu tests.

#include <filesystem>
#include <string>

#include "game/actors/VelmorActor.h"
#include "game/script/cutscenes/VelmorCutscene.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/level/VelmorLevel.h"
#include "gui/gadgets/VelmorGUIGadget.h"
#include "gui/system/VelmorInterface.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "tests/support/GameDefinition.h"
#include "tests/support/MenuTestSupport.h"

namespace velmor::test {

class ScreensTest : public MenuGameTest {
 protected:
  void SetUp() override {
    MenuGameTest::SetUp();
    SetGameDefinition(
        base_.File("Game.XML"),
        {{"MainGameInterface", "Interfaces/HUD.xml"},
         {"InGameMenuInterface", "Interfaces/InGameMenu.xml"},
         {"HiddenMovementInterface", "Interfaces/HiddenMovement.xml"},
         {"MissionCompleteInterface", "Interfaces/MissionComplete.xml"},
         {"MissionFailedInterface", "Interfaces/MissionFailed.xml"},
         {"CreditsInterface", "Interfaces/Credits.xml"},
         {"SaveSavedGameInterface", "Interfaces/SaveGame.xml"},
         {"LoadSavedGameInterface", "Interfaces/LoadGame.xml"},
         {"LoadSavedGameInGameInterface", "Interfaces/LoadGameInGame.xml"},
         {"LoadModInterface", "Interfaces/Mods.xml"},
         {"LoadModInGameInterface", "Interfaces/ModsInGame.xml"},
         {"EndTurnInterface", "Interfaces/EndTurn.xml"},
         {"QuitGameInterface", "Interfaces/QuitGame.xml"},
         {"DifficultyInterface", "Interfaces/Difficulty.xml"},
         {"SaveSGReallyOverwriteInterface", "Interfaces/SaveGameOverwrite.xml"},
         {"SaveSGReallyDeleteInterface", "Interfaces/SaveGameDelete.xml"},
         {"LoadSGReallyDeleteInterface", "Interfaces/LoadGameDelete.xml"},
         {"LoadSGInGameReallyDeleteInterface", "Interfaces/LoadGameInGameDelete.xml"}});
  }

  using Screens = VelmorInterfaceManager;

  static const std::shared_ptr<VelmorInterface>& Screen(Screens::Screen s) {
    return Screens::Get(s);
  }
  static bool Shown(Screens::Screen s) {
    const auto& screen = Screen(s);
    return screen && screen->Hidden == 0 && screen->Enabled == 1;
  }
  static bool Hidden(Screens::Screen s) {
    const auto& screen = Screen(s);
    return screen && screen->Hidden == 1 && screen->Enabled == 0;
  }
  static VelmorGUIGadget* Gadget(Screens::Screen s, const std::string& name) {
    return Screen(s) ? Screen(s)->GetGadgetByName(name) : nullptr;
  }

  // Steps until the game no longer waits for the level to settle.
  static bool Settle(VelmorGame& game) {
    for (int i = 0; i < 400 && VelmorGame::IsWaiting() == 1; ++i) game.Update();
    return VelmorGame::IsWaiting() == 0;
  }

  // Skips the mission's opening cutscene, which holds the player's input, as the player may.
  static bool AfterIntro(VelmorGame& game) {
    if (VelmorGame::ActionMode == VelmorGame::ACTIONMODE_CUTSCENE) VelmorCutscene::SkipToEnd();
    for (int i = 0; i < 300 && VelmorGame::ActionMode == VelmorGame::ACTIONMODE_CUTSCENE; ++i) {
      game.Update();
    }
    if (VelmorGame::ActionMode == VelmorGame::ACTIONMODE_CUTSCENE) {
      ADD_FAILURE() << "the intro did not end: " << VelmorCutscene::GetDebugInfo();
      return false;
    }
    for (int i = 0; i < 600 && (VelmorGame::ActionMode == VelmorGame::ACTIONMODE_BUSY ||
                                VelmorGame::IsWaiting() == 1);
         ++i) {
      game.Update();
    }
    return VelmorGame::ActionMode != VelmorGame::ACTIONMODE_BUSY && VelmorGame::IsWaiting() == 0;
  }

  // The demo mission requested from the menu, drawn once, loaded, and settled (so started).
  VelmorGame& StartDemoMission() {
    VelmorGame& game = StartAtMenu();
    ClickGadget(game, *MenuGadget("StartButton"));
    game.Render();
    game.Update();
    EXPECT_TRUE(VelmorGame::CurrentMission);
    if (VelmorGame::CurrentLevel) {
      VelmorGame::CurrentLevel->GetActor("Soldier")->Team = 1;
      VelmorGame::CurrentLevel->GetActor("Raider")->Team = 2;
    }
    EXPECT_TRUE(Settle(game));
    EXPECT_TRUE(AfterIntro(game));
    return game;
  }
};

}  // namespace velmor::test
