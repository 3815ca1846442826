// The standard screens a player reaches by clicking through the demo's menus and HUD: the end of
// the turn and quitting asked first, the in-game mod page, the difficulty chosen before the demo
// mission, and the save pages' questions before a saved game is written over or deleted.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/files/DataFiles.h"
#include "foundation/xml/XmlDocument.h"
#include "game/shell/content/VelmorFadingMessage.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/world/mission/VelmorMission.h"
#include "tests/game/interface/screens/ScreensTestSupport.h"
#include "tests/support/GameDefinition.h"

namespace fs = std::filesystem;

namespace velmor::test {
namespace {

using ScreenQuestionsTest = ScreensTest;

// With the cutscene and dialogue screens too: the opening then waits on its spoken lines, and its
// skip button is there to click.
class CutsceneSkipButtonTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    SetGameDefinition(base_.File("Game.XML"), {{"CutsceneInterface", "Interfaces/Cutscene.xml"},
                                               {"DialogueInterface", "Interfaces/Dialogue.xml"}});
  }
};

TEST_F(ScreenQuestionsTest, EveryQuestionAndChoiceScreenIsLoadedHidden) {
  StartAtMenu();
  for (Screens::Screen s :
       {Screens::EndTurn, Screens::QuitGame, Screens::Difficulty, Screens::LoadModInGame,
        Screens::SaveSGReallyOverwrite, Screens::SaveSGReallyDelete, Screens::LoadSGReallyDelete,
        Screens::LoadSGInGameReallyDelete}) {
    SCOPED_TRACE(Screens::Attribute(s));
    ASSERT_NE(Screen(s), nullptr);
    EXPECT_TRUE(Hidden(s));
  }
  EXPECT_EQ(Errors().find("Interfaces/"), std::string::npos) << Errors();
}

TEST_F(ScreenQuestionsTest, TheEndTurnButtonAsksAndOnlyYesEndsTheTurn) {
  VelmorGame& game = StartDemoMission();
  ASSERT_TRUE(VelmorGame::CurrentPlayer);
  ASSERT_EQ(VelmorGame::CurrentPlayer->Team, 1);
  const VelmorGUIGadget* endTurn = Gadget(Screens::MainGameHUD, "EndTurnButton");
  ASSERT_NE(endTurn, nullptr);

  ClickGadget(game, *endTurn);
  ASSERT_TRUE(Shown(Screens::EndTurn));
  EXPECT_EQ(VelmorGame::CurrentPlayer->Team, 1) << "the turn ended before the answer";
  ClickGadget(game, *Gadget(Screens::EndTurn, "NoButton"));
  EXPECT_TRUE(Hidden(Screens::EndTurn));
  EXPECT_EQ(VelmorGame::CurrentPlayer->Team, 1);

  ClickGadget(game, *endTurn);
  ASSERT_TRUE(Shown(Screens::EndTurn));
  ClickGadget(game, *Gadget(Screens::EndTurn, "YesButton"));
  EXPECT_TRUE(Hidden(Screens::EndTurn));
  ASSERT_TRUE(VelmorGame::CurrentPlayer);
  EXPECT_NE(VelmorGame::CurrentPlayer->Team, 1) << "the turn did not pass";
}

TEST_F(ScreenQuestionsTest, QuittingFromTheInGameMenuIsAskedOverTheMenuWhichWaitsForTheAnswer) {
  VelmorGame& game = StartDemoMission();
  ClickGadget(game, *Gadget(Screens::MainGameHUD, "MenuButton"));
  ASSERT_TRUE(Shown(Screens::MainGameInGameMenu));
  ClickGadget(game, *Gadget(Screens::MainGameInGameMenu, "QuitButton"));
  ASSERT_TRUE(Shown(Screens::QuitGame));
  // The menu under the question takes no clicks: its resume button does nothing now.
  ClickGadget(game, *Gadget(Screens::MainGameInGameMenu, "ResumeButton"));
  EXPECT_EQ(Screen(Screens::MainGameInGameMenu)->Hidden, 0);
  EXPECT_TRUE(Shown(Screens::QuitGame));

  ClickGadget(game, *Gadget(Screens::QuitGame, "NoButton"));
  EXPECT_TRUE(Hidden(Screens::QuitGame));
  EXPECT_TRUE(Shown(Screens::MainGameInGameMenu));
  EXPECT_EQ(VelmorGame::Quit, 0);

  ClickGadget(game, *Gadget(Screens::MainGameInGameMenu, "QuitButton"));
  ClickGadget(game, *Gadget(Screens::QuitGame, "YesButton"));
  EXPECT_EQ(VelmorGame::Quit, 1);
}

TEST_F(ScreenQuestionsTest, TheInGameModPageListsTheDemoModAndPlaysItFromTheMission) {
  VelmorGame& game = StartDemoMission();
  ClickGadget(game, *Gadget(Screens::MainGameHUD, "MenuButton"));
  ClickGadget(game, *Gadget(Screens::MainGameInGameMenu, "ModsButton"));
  ASSERT_TRUE(Shown(Screens::LoadModInGame));
  EXPECT_EQ(Gadget(Screens::LoadModInGame, "Mod1DescriptionLabel")->GetCaption(), "Rusted Crates");
  EXPECT_EQ(Gadget(Screens::LoadModInGame, "Mod2DescriptionLabel")->GetCaption(),
            "No Mod Available");
  // An entry without a mod does nothing; Back leaves the menu open.
  ClickGadget(game, *Gadget(Screens::LoadModInGame, "Play2Button"));
  EXPECT_TRUE(Shown(Screens::LoadModInGame));
  ClickGadget(game, *Gadget(Screens::LoadModInGame, "BackButton"));
  EXPECT_TRUE(Hidden(Screens::LoadModInGame));
  EXPECT_TRUE(Shown(Screens::MainGameInGameMenu));

  // Playing the mod leaves the mission: asked first, as the menu's Main Menu button asks; a no
  // keeps the mission and the page.
  ClickGadget(game, *Gadget(Screens::MainGameInGameMenu, "ModsButton"));
  ClickGadget(game, *Gadget(Screens::LoadModInGame, "Play1Button"));
  const auto leave = VelmorInterface::FindByName("LeaveMission");
  ASSERT_NE(leave, nullptr);
  EXPECT_EQ(leave->Hidden, 0);
  // The page stays up under the question, taking no clicks until it is answered.
  EXPECT_EQ(VelmorInterfaceManager::Get(Screens::LoadModInGame)->Hidden, 0);
  EXPECT_EQ(VelmorGame::ModLoadPending, 0);
  ClickGadget(game, *leave->GetGadgetByName("NoButton"));
  EXPECT_EQ(leave->Hidden, 1);
  EXPECT_TRUE(Shown(Screens::LoadModInGame));
  EXPECT_EQ(VelmorGame::ModLoadPending, 0);
  ClickGadget(game, *Gadget(Screens::LoadModInGame, "Play1Button"));
  ClickGadget(game, *leave->GetGadgetByName("YesButton"));
  EXPECT_TRUE(Hidden(Screens::LoadModInGame));
  EXPECT_TRUE(Hidden(Screens::MainGameInGameMenu));
  EXPECT_TRUE(Shown(Screens::LoadingScreen));
  EXPECT_EQ(VelmorGame::ModLoadPending, 1);
  EXPECT_EQ(VelmorGame::ModIndex, 1);
  EXPECT_EQ(VelmorGame::LoadRequestedInGame, 1);
}

TEST_F(ScreenQuestionsTest, TheDifficultyChosenFromTheMainMenuIsTheLoadedMissions) {
  VelmorGame& game = StartAtMenu();
  ClickGadget(game, *MenuGadget("DifficultyButton"));
  ASSERT_TRUE(Shown(Screens::Difficulty));
  EXPECT_TRUE(Hidden(Screens::MainMenu));
  ClickGadget(game, *Gadget(Screens::Difficulty, "BackButton"));
  EXPECT_TRUE(Hidden(Screens::Difficulty));
  EXPECT_TRUE(Shown(Screens::MainMenu));

  ClickGadget(game, *MenuGadget("DifficultyButton"));
  ClickGadget(game, *Gadget(Screens::Difficulty, "HardButton"));
  EXPECT_TRUE(Hidden(Screens::Difficulty));
  EXPECT_TRUE(Shown(Screens::LoadingScreen));
  game.Render();
  game.Update();
  ASSERT_TRUE(VelmorGame::CurrentMission);
  // The demo mission's own file says normal (1).
  EXPECT_EQ(VelmorGame::CurrentMission->DifficultyLevel, 2);
}

TEST_F(CutsceneSkipButtonTest, TheCutscenesSkipButtonEndsTheOpeningAtOnce) {
  VelmorGame& game = StartAtMenu();
  ClickGadget(game, *MenuGadget("StartButton"));
  game.Render();
  game.Update();
  ASSERT_TRUE(VelmorGame::CurrentLevel);
  for (int i = 0; i < 600 && (!Shown(Screens::Cutscene) || VelmorCutscene::ActiveEvents().empty());
       ++i) {
    game.Update();
  }
  ASSERT_TRUE(Shown(Screens::Cutscene)) << "the opening never played";
  ASSERT_FALSE(VelmorCutscene::ActiveEvents().empty());
  const VelmorGUIGadget* skip = Gadget(Screens::Cutscene, "SkipButton");
  ASSERT_NE(skip, nullptr);
  ClickGadget(game, *skip);
  EXPECT_TRUE(VelmorCutscene::ActiveEvents().empty());
  EXPECT_TRUE(VelmorCutscene::QueuedEvents().empty());
  EXPECT_TRUE(Hidden(Screens::Cutscene));
  // The sergeant stands where the opening's walks end, a tile short of the door's zone.
  const auto sergeant = VelmorGame::CurrentLevel->GetActor("Soldier");
  ASSERT_TRUE(sergeant);
  float x = 0, y = 0, z = 0;
  sergeant->GetPosition(x, y, z);
  EXPECT_NEAR(x, 7.5f, 0.01f);
  EXPECT_NEAR(z, 2.5f, 0.01f);
  // The opening waits on its spoken lines, so unskipped the game would stay busy with it.
  for (int i = 0; i < 300 && (VelmorGame::IsBusy() == 1 || VelmorGame::IsWaiting() == 1); ++i) {
    game.Update();
  }
  EXPECT_EQ(VelmorGame::IsBusy(), 0);
  EXPECT_NE(VelmorGame::ActionMode, VelmorGame::ACTIONMODE_CUTSCENE);
}

// The turn number written into slot 1's saved game.
std::string SavedTurn(const std::string& slot) {
  const XmlDocument doc = datafiles::ParseXml(slot + "Game.xml");
  return doc ? xml::Attribute(doc.Root(), "TurnNumber") : "<unreadable>";
}

TEST_F(ScreenQuestionsTest, ASavedGameIsWrittenOverOrDeletedOnlyOnceTheQuestionIsAnsweredYes) {
  VelmorGame& game = StartDemoMission();
  const std::string slot = DataFolder() + "Saves/Save1/";
  auto openPage = [&](const char* button) {
    ClickGadget(game, *Gadget(Screens::MainGameHUD, "MenuButton"));
    ClickGadget(game, *Gadget(Screens::MainGameInGameMenu, button));
  };
  // An empty slot is saved into at once.
  openPage("SaveButton");
  ClickGadget(game, *Gadget(Screens::SaveSavedGame, "Save1Button"));
  EXPECT_TRUE(Hidden(Screens::SaveSGReallyOverwrite));
  ASSERT_TRUE(fs::is_regular_file(slot + "Game.xml"));
  const std::string first = SavedTurn(slot);
  ASSERT_NE(first, "<unreadable>");
  VelmorGame::TurnNumber += 3;
  const std::string later = std::to_string(VelmorGame::TurnNumber);

  // Over a saved game the page asks; No keeps the old game and the page, whose buttons wait.
  openPage("SaveButton");
  ClickGadget(game, *Gadget(Screens::SaveSavedGame, "Save1Button"));
  ASSERT_TRUE(Shown(Screens::SaveSGReallyOverwrite));
  ClickGadget(game, *Gadget(Screens::SaveSavedGame, "Save2Button"));
  EXPECT_FALSE(fs::exists(DataFolder() + "Saves/Save2"))
      << "the page took a click under the question";
  ClickGadget(game, *Gadget(Screens::SaveSGReallyOverwrite, "NoButton"));
  EXPECT_TRUE(Hidden(Screens::SaveSGReallyOverwrite));
  EXPECT_TRUE(Shown(Screens::SaveSavedGame));
  EXPECT_EQ(SavedTurn(slot), first);
  // Yes writes it over and goes back to the game.
  ClickGadget(game, *Gadget(Screens::SaveSavedGame, "Save1Button"));
  ClickGadget(game, *Gadget(Screens::SaveSGReallyOverwrite, "YesButton"));
  EXPECT_TRUE(Hidden(Screens::SaveSGReallyOverwrite));
  EXPECT_TRUE(Hidden(Screens::SaveSavedGame));
  EXPECT_TRUE(Hidden(Screens::MainGameInGameMenu));
  EXPECT_EQ(SavedTurn(slot), later);
  EXPECT_EQ(VelmorFadingMessage::SmallCaption, "Game Saved");

  // Deleting, from the save page and from the in-game load page: No keeps it, Yes deletes it and
  // the entry shows an empty slot.
  struct Case {
    const char* menuButton;
    Screens::Screen page, question;
  };
  for (const Case& c :
       {Case{"LoadButton", Screens::LoadSavedGameInGame, Screens::LoadSGInGameReallyDelete},
        Case{"SaveButton", Screens::SaveSavedGame, Screens::SaveSGReallyDelete}}) {
    SCOPED_TRACE(Screens::Attribute(c.question));
    if (!fs::is_regular_file(slot + "Game.xml")) {
      ASSERT_EQ(VelmorGame::Save(1, ""), 0);
      Screens::HideAndDisable(Screens::MainGameInGameMenu, 1);
    }
    openPage(c.menuButton);
    ASSERT_TRUE(Shown(c.page));
    ClickGadget(game, *Gadget(c.page, "Delete1Button"));
    ASSERT_TRUE(Shown(c.question));
    ClickGadget(game, *Gadget(c.question, "NoButton"));
    EXPECT_TRUE(Hidden(c.question));
    EXPECT_TRUE(fs::is_regular_file(slot + "Game.xml"));
    ClickGadget(game, *Gadget(c.page, "Delete1Button"));
    ClickGadget(game, *Gadget(c.question, "YesButton"));
    EXPECT_TRUE(Hidden(c.question));
    EXPECT_TRUE(Shown(c.page));
    EXPECT_FALSE(fs::exists(slot));
    EXPECT_EQ(Gadget(c.page, "Game1DescriptionLabel")->GetCaption(), "No Save Game Available");
    // An empty slot's delete button asks nothing.
    ClickGadget(game, *Gadget(c.page, "Delete1Button"));
    EXPECT_TRUE(Hidden(c.question));
    ClickGadget(game, *Gadget(c.page, "BackButton"));
    ClickGadget(game, *Gadget(Screens::MainGameInGameMenu, "ResumeButton"));
  }
}

TEST_F(ScreenQuestionsTest, TheMainMenusLoadPageAsksBeforeDeleting) {
  VelmorGame& game = StartDemoMission();
  ASSERT_EQ(VelmorGame::Save(2, ""), 0);
  ClickGadget(game, *Gadget(Screens::MainGameHUD, "MenuButton"));
  ClickGadget(game, *Gadget(Screens::MainGameInGameMenu, "MainMenuButton"));
  // Leaving the mission is asked first.
  const auto leave = VelmorInterface::FindByName("LeaveMission");
  ASSERT_NE(leave, nullptr);
  ClickGadget(game, *leave->GetGadgetByName("YesButton"));
  ASSERT_TRUE(Shown(Screens::MainMenu));
  ClickGadget(game, *MenuGadget("LoadButton"));
  ASSERT_TRUE(Shown(Screens::LoadSavedGame));
  ClickGadget(game, *Gadget(Screens::LoadSavedGame, "Delete2Button"));
  ASSERT_TRUE(Shown(Screens::LoadSGReallyDelete));
  ClickGadget(game, *Gadget(Screens::LoadSGReallyDelete, "YesButton"));
  EXPECT_FALSE(fs::exists(DataFolder() + "Saves/Save2"));
  EXPECT_EQ(Gadget(Screens::LoadSavedGame, "Game2DescriptionLabel")->GetCaption(),
            "No Save Game Available");
}

}  // namespace
}  // namespace velmor::test
