// The game's screens as a player meets them in the demo: each shown and hidden through the
// interface manager as the game's state changes, the briefing opened with the mission, the turn
// banner, a game saved through the in-game menu's save page and loaded back through its load page
// by clicks, and the credits rolling from the main menu.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/files/DataFiles.h"
#include "foundation/xml/XmlDocument.h"
#include "game/interface/screens/VelmorMissionBriefing.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/shell/content/VelmorFadingMessage.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/world/mission/VelmorMission.h"
#include "gui/gadgets/VelmorGUILabel.h"
#include "gui/gadgets/VelmorGUIWindow.h"
#include "gui/text/VelmorScroller.h"
#include "tests/game/interface/screens/ScreensTestSupport.h"

namespace fs = std::filesystem;

namespace velmor::test {
namespace {

using GameScreensTest = ScreensTest;

TEST_F(GameScreensTest, EveryNamedScreenIsLoadedHiddenAndDisabledAndTheMenuOpens) {
  StartAtMenu();
  for (Screens::Screen s :
       {Screens::MainGameHUD, Screens::MainGameInGameMenu, Screens::HiddenMovement,
        Screens::MissionComplete, Screens::MissionFailed, Screens::Credits, Screens::SaveSavedGame,
        Screens::LoadSavedGame, Screens::LoadSavedGameInGame, Screens::LoadMod}) {
    SCOPED_TRACE(Screens::Attribute(s));
    ASSERT_NE(Screen(s), nullptr);
    EXPECT_TRUE(Hidden(s));
  }
  EXPECT_TRUE(Shown(Screens::MainMenu));
  // The pages carry the five entries the page handlers write to.
  for (const char* name : {"Game1DescriptionLabel", "Game5PreviewCanvas", "Save5Button"}) {
    EXPECT_NE(Gadget(Screens::SaveSavedGame, name), nullptr) << name;
  }
  EXPECT_NE(Gadget(Screens::LoadMod, "Mod3DescriptionLabel"), nullptr);
  EXPECT_EQ(Errors().find("Interfaces/"), std::string::npos) << Errors();
}

TEST_F(GameScreensTest, TheMissionLoadSwapsTheLoadingScreenForTheHudAndOpensTheBriefing) {
  VelmorGame& game = StartAtMenu();
  ClickGadget(game, *MenuGadget("StartButton"));
  // Requested: the loading screen is up until a frame has shown it.
  EXPECT_TRUE(Shown(Screens::LoadingScreen));
  EXPECT_TRUE(Hidden(Screens::MainMenu));
  EXPECT_TRUE(Hidden(Screens::MainGameHUD));
  game.Render();
  game.Update();
  ASSERT_TRUE(VelmorGame::CurrentMission);
  EXPECT_TRUE(Hidden(Screens::LoadingScreen));
  // Busy until the level settles: the HUD comes back once the mission has started.
  EXPECT_TRUE(Hidden(Screens::MainGameHUD));
  VelmorGame::CurrentLevel->GetActor("Soldier")->Team = 1;
  VelmorGame::CurrentLevel->GetActor("Raider")->Team = 2;
  ASSERT_TRUE(Settle(game));
  ASSERT_TRUE(AfterIntro(game));
  EXPECT_TRUE(Shown(Screens::MainGameHUD));
  EXPECT_TRUE(Shown(Screens::MainGameGame));

  // The mission's scripts set the briefing's text and open it as the mission starts.
  EXPECT_EQ(VelmorMissionBriefing::IsHidden(), 0);
  const VelmorGUIGadget* window = Gadget(Screens::MainGameHUD, "CurrentMissionWindow");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Hidden, 0);
  EXPECT_EQ(window->GetCaption(), "Mission Briefing");
  auto* label = dynamic_cast<VelmorGUILabel*>(Gadget(Screens::MainGameHUD, "MissionBriefingLabel"));
  ASSERT_NE(label, nullptr);
  // The label wraps the text with line breaks at 360 pixels.
  std::string shown = label->GetCaption();
  EXPECT_NE(shown.find('\n'), std::string::npos);
  std::erase(shown, '\n');
  EXPECT_NE(shown.find("Demo Yard"), std::string::npos);
  EXPECT_EQ(shown, VelmorMissionBriefing::GetMissionText());
  EXPECT_EQ(label->Wrap, 1);
  EXPECT_EQ(label->WrapWidth, 360);

  // The HUD's button hides it and shows it again.
  const VelmorGUIGadget* toggle = Gadget(Screens::MainGameHUD, "ShowHideMissionButton");
  ASSERT_NE(toggle, nullptr);
  EXPECT_EQ(toggle->GetCaption(), "Show/Hide Mission");
  ClickGadget(game, *toggle);
  EXPECT_EQ(window->Hidden, 1);
  ClickGadget(game, *toggle);
  EXPECT_EQ(window->Hidden, 0);
}

TEST_F(GameScreensTest, TheTurnBannerShowsWhenThePlayersTurnComesRoundAndFades) {
  VelmorGame& game = StartDemoMission();
  const auto* window =
      dynamic_cast<VelmorGUIWindow*>(Gadget(Screens::MainGameHUD, "BigFadingMessageWindow"));
  const VelmorGUIGadget* label = Gadget(Screens::MainGameHUD, "BigFadingMessageLabel");
  ASSERT_NE(window, nullptr);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(window->Hidden, 1);
  for (int team : {2, 0, 1}) {
    VelmorGame::EndTurn();
    ASSERT_TRUE(VelmorGame::CurrentPlayer);
    ASSERT_EQ(VelmorGame::CurrentPlayer->Team, team);
  }
  EXPECT_EQ(window->Hidden, 0);
  EXPECT_EQ(window->GetCaption(), "Turn " + std::to_string(VelmorGame::TurnNumber));
  EXPECT_EQ(label->GetCaption(), "Player Control");
  // Three seconds of steps later the banner is gone and its text cleared.
  for (int i = 0; i < 100; ++i) game.Update();
  EXPECT_EQ(window->Hidden, 1);
  EXPECT_EQ(label->GetCaption(), "");

  // A small message lands on its label and is cleared after five seconds.
  const VelmorGUIGadget* small = Gadget(Screens::MainGameHUD, "FadingMessageLabel");
  ASSERT_NE(small, nullptr);
  VelmorFadingMessage::Display("Insufficient AP");
  EXPECT_EQ(small->GetCaption(), "Insufficient AP");
  for (int i = 0; i < 160; ++i) game.Update();
  EXPECT_EQ(small->GetCaption(), "");
  EXPECT_EQ(small->Hidden, 0);
}

TEST_F(GameScreensTest, VictoryAndDefeatSwapTheGameForTheirScreens) {
  VelmorGame& game = StartDemoMission();
  ASSERT_TRUE(Hidden(Screens::MissionComplete));
  ASSERT_EQ(VelmorGame::CurrentLevel->VM->RunLuaScriptFromString("DemoYardSecured = true"), "");
  EXPECT_EQ(VelmorGame::CheckIfGameWon(), 1);
  EXPECT_TRUE(Shown(Screens::MissionComplete));
  EXPECT_TRUE(Hidden(Screens::MainGameGame));
  // Its button leaves for the main menu, closing the screen.
  const VelmorGUIGadget* back = Gadget(Screens::MissionComplete, "MainMenuButton");
  ASSERT_NE(back, nullptr);
  ClickGadget(game, *back);
  EXPECT_TRUE(Hidden(Screens::MissionComplete));
  EXPECT_TRUE(Hidden(Screens::MainGameHUD));
  EXPECT_TRUE(Shown(Screens::MainMenu));

  // The failed screen is the game's too: shown, and the hidden-movement screen put away.
  Screens::ShowAndEnableHiddenMovementInterface(1);
  EXPECT_TRUE(Shown(Screens::HiddenMovement));
  Screens::ShowAndEnableMissionFailedInterface(1);
  Screens::HideAndDisableHiddenMovementInterface(1);
  EXPECT_TRUE(Shown(Screens::MissionFailed));
  EXPECT_TRUE(Hidden(Screens::HiddenMovement));
}

TEST_F(GameScreensTest, AGameSavedAndLoadedBackThroughTheInGameMenuByClicks) {
  VelmorGame& game = StartDemoMission();
  const std::string briefing = VelmorMissionBriefing::GetMissionText();
  ASSERT_FALSE(briefing.empty());
  const int turn = VelmorGame::TurnNumber;

  // HUD menu button, then the save page, then the first entry's save button.
  ClickGadget(game, *Gadget(Screens::MainGameHUD, "MenuButton"));
  ASSERT_TRUE(Shown(Screens::MainGameInGameMenu));
  ClickGadget(game, *Gadget(Screens::MainGameInGameMenu, "SaveButton"));
  ASSERT_TRUE(Shown(Screens::SaveSavedGame));
  EXPECT_EQ(Gadget(Screens::SaveSavedGame, "Game1DescriptionLabel")->GetCaption(),
            "No Save Game Available");
  ClickGadget(game, *Gadget(Screens::SaveSavedGame, "Save1Button"));
  EXPECT_TRUE(Hidden(Screens::SaveSavedGame));
  EXPECT_TRUE(Hidden(Screens::MainGameInGameMenu));
  EXPECT_EQ(VelmorFadingMessage::SmallCaption, "Game Saved");
  const std::string slot = DataFolder() + "Saves/Save1/";
  ASSERT_TRUE(fs::is_regular_file(slot + "Game.xml"));
  {
    const XmlDocument doc = datafiles::ParseXml(slot + "Game.xml");
    ASSERT_TRUE(doc);
    EXPECT_EQ(xml::Attribute(doc.Root(), "CurrentMissionBriefing"), briefing);
  }

  // The game moves on: another briefing text and a later turn.
  VelmorMissionBriefing::SetMissionText("changed");
  VelmorGame::TurnNumber = turn + 5;

  // The load page lists the save; its first entry's button loads it back.
  ClickGadget(game, *Gadget(Screens::MainGameHUD, "MenuButton"));
  ClickGadget(game, *Gadget(Screens::MainGameInGameMenu, "LoadButton"));
  ASSERT_TRUE(Shown(Screens::LoadSavedGameInGame));
  const std::string caption =
      Gadget(Screens::LoadSavedGameInGame, "Game1DescriptionLabel")->GetCaption();
  EXPECT_NE(caption.find(" - Demo Yard"), std::string::npos) << caption;
  EXPECT_EQ(Gadget(Screens::SaveSavedGame, "Game1DescriptionLabel")->GetCaption(), caption);
  ClickGadget(game, *Gadget(Screens::LoadSavedGameInGame, "Load1Button"));
  EXPECT_TRUE(Hidden(Screens::LoadSavedGameInGame));
  EXPECT_TRUE(Hidden(Screens::MainGameInGameMenu));
  EXPECT_TRUE(Shown(Screens::LoadingScreen));
  game.Render();
  game.Update();
  EXPECT_TRUE(Hidden(Screens::LoadingScreen));
  EXPECT_TRUE(Shown(Screens::MainGameHUD));
  ASSERT_TRUE(VelmorGame::CurrentMission);
  EXPECT_EQ(VelmorGame::CurrentMission->Name, "Demo Yard");
  EXPECT_EQ(VelmorGame::TurnNumber, turn);
  EXPECT_EQ(VelmorMissionBriefing::GetMissionText(), briefing);
  std::string label = Gadget(Screens::MainGameHUD, "MissionBriefingLabel")->GetCaption();
  std::erase(label, '\n');
  EXPECT_EQ(label, briefing);
}

TEST_F(GameScreensTest, TheCreditsRollFromTheMainMenuUntilBack) {
  VelmorGame& game = StartAtMenu();
  ClickGadget(game, *MenuGadget("CreditsButton"));
  EXPECT_TRUE(Hidden(Screens::MainMenu));
  EXPECT_TRUE(Shown(Screens::Credits));
  EXPECT_EQ(VelmorScroller::IsActive(), 1);
  ASSERT_FALSE(VelmorScroller::Lines().empty());
  EXPECT_EQ(VelmorScroller::Lines().front()->Caption, "Velmor");
  const float start = VelmorScroller::Lines().front()->Y;
  for (int i = 0; i < 10; ++i) game.Update();
  EXPECT_LT(VelmorScroller::Lines().front()->Y, start);
  ClickGadget(game, *Gadget(Screens::Credits, "BackButton"));
  EXPECT_TRUE(Hidden(Screens::Credits));
  EXPECT_TRUE(Shown(Screens::MainMenu));
  EXPECT_TRUE(VelmorScroller::Lines().empty());
}

}  // namespace
}  // namespace velmor::test
