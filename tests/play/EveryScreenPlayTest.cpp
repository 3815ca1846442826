// An ordinary run through every screen a player reaches, by mouse and keys through the X server:
// from the main menu its options, load, mod, credits and difficulty screens and back; the demo
// mission started from the menu, its intro skipped with the cutscene screen's button, the
// briefing, the inventory, the console, the end-of-turn question (no, then yes: the computer's
// turn behind the hidden-movement screen) and the in-game menu with its save, load, mod and quit
// screens, back to the main menu; the Outpost mission the same way; the tutorial too. The serious
// log the game writes is read at the end: an ordinary run writes no line into it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "foundation/debug/TDebugger.h"
#include "game/script/console/VelmorConsole.h"
#include "game/script/cutscenes/VelmorCutscene.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/world/mission/VelmorMission.h"
#include "gui/gadgets/VelmorGUIGadget.h"
#include "gui/system/VelmorInterface.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/PlayerScriptSupport.h"
#include "tests/support/Logs.h"
#include "tests/support/PlayerInput.h"

namespace velmor::test {
namespace {

// The gadget of that name on the screen of that interface name; null when either is missing. The
// look-up writes nothing into the log (the interface's own look-up reports a miss there).
VelmorGUIGadget* Find(const std::string& screen, const std::string& gadget) {
  const auto interface = VelmorInterface::FindByName(screen);
  if (!interface) return nullptr;
  for (const auto& child : interface->ChildList) {
    if (VelmorGUIGadget* found = child->GetGadgetByName(gadget)) return found;
  }
  return nullptr;
}

// The gadget can be seen: its screen is shown and it is not hidden.
bool Visible(const std::string& screen, const std::string& gadget) {
  const auto interface = VelmorInterface::FindByName(screen);
  const VelmorGUIGadget* g = Find(screen, gadget);
  return interface && interface->Hidden == 0 && g && g->Hidden == 0;
}

// The first gadget of the screen whose caption holds `text`, or null.
VelmorGUIGadget* WithCaption(const std::string& screen, const std::string& text) {
  const auto interface = VelmorInterface::FindByName(screen);
  if (!interface) return nullptr;
  for (VelmorGUIGadget* g : interface->CreateListOfGadgets()) {
    if (g->Caption.find(text) != std::string::npos) return g;
  }
  return nullptr;
}

std::vector<std::string> SeriousLines() {
  TDebugger::Flush();
  std::ifstream in(VelmorGame::DataFolder + "SeriousErrors.txt", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return LinesOf(text.str());
}

// The share of the box's pixels that stand out from the picture just left of the box (a
// caption's ink on the background).
double InkShare(const Image& image, const PixelBox& box) {
  int ink = 0, all = 0;
  for (int y = std::max(box.y0, 0); y < std::min(box.y1, image.height); ++y) {
    const uint32_t background = image.At(std::max(box.x0 - 3, 0), y);
    for (int x = std::max(box.x0, 0); x < std::min(box.x1, image.width); ++x) {
      ink += ColourDistance(image.At(x, y), background) > 90 ? 1 : 0;
      ++all;
    }
  }
  return all == 0 ? 0.0 : static_cast<double>(ink) / all;
}

class EveryScreenPlayTest : public PlayTest {
 protected:
  // Clicks the gadget once it can be seen.
  void Tap(const std::string& screen, const std::string& gadget) {
    player_
        .WaitUntil(
            screen + "'s " + gadget, [=] { return Visible(screen, gadget); }, 300)
        .Wait(2)
        .Click([=] { return GadgetMiddle(*Find(screen, gadget)); })
        .Wait(2);
  }

  // From the screen `from`, the button that opens `screen`, then its button that leaves it.
  void OpenAndLeave(const std::string& from, const std::string& button, const std::string& screen,
                    const std::string& leave) {
    Tap(from, button);
    Tap(screen, leave);
    player_.WaitUntil(
        screen + " left", [=] { return !Visible(screen, leave); }, 60);
  }

  // The mission starts from the menu's button; its intro, when it has one, is skipped with the
  // cutscene screen's button.
  void StartMission(const std::function<VelmorGUIGadget*()>& button, const std::string& what) {
    player_.WaitUntil(
        "the main menu's " + what, [=] { return button() && button()->Hidden == 0; }, 300);
    player_.Wait(2).Click([=] { return GadgetMiddle(*button()); });
    player_.WaitUntil(
        what + " loaded, its intro or the squad's turn",
        [] { return IntroPlaying() || SquadsTurn(); }, 900);
    player_.OnlyIf(IntroPlaying, [&] {
      player_.Wait(10);
      Tap("Cutscene", "SkipButton");
    });
    player_.WaitUntil(what + ": the squad's turn", SquadsTurn, 600);
  }

  // The in-game menu from the HUD, back to the main menu.
  void LeaveForTheMainMenu() {
    Tap("HUD", "MenuButton");
    Tap("InGameMenu", "MainMenuButton");
    Tap("LeaveMission", "YesButton");
    player_.WaitUntil(
        "the main menu again", [] { return Visible("MainMenu", "QuitButton"); }, 300);
  }

  // Runs the script from the main menu on; the serious log's lines at the end.
  std::vector<std::string> Run(const std::vector<std::string>& args) {
    std::vector<std::string> lines;
    player_.Do([&] { lines = SeriousLines(); });
    const int code = Play(args, [&](const std::string& part) {
      if (part != "Render") return;
      hands_.UseWindow(GameXWindow());
      if (player_.Advance() || player_.Frames() > 20000) VelmorGame::Terminate();
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(player_.Failure(), "");
    EXPECT_TRUE(player_.Done()) << "the game ended before the script";
    return lines;
  }

  XTestInput hands_;
  PlayerScript player_{hands_};
};

TEST_F(EveryScreenPlayTest, TheMenusBothMissionsAndTheirScreensWriteNoSeriousLine) {
  ASSERT_TRUE(hands_.Ok()) << hands_.Error();
  player_.WaitUntil(
      "the main menu", [] { return Visible("MainMenu", "QuitButton"); }, 300);
  // The menu opens on its game page, which welcomes the signed-in user.
  const std::string menuShot = out_.File("menu.png");
  PixelBox welcome;
  std::string welcomeText;
  player_.Wait(5).Do([&] {
    const VelmorGUIGadget* label = Find("MainMenu", "WelcomeUsernameLabel");
    if (!label || label->Hidden == 1) return;
    welcome = BoxOf(*label);
    welcomeText = label->Caption;
    VelmorGame::GraphicsEngine->TakeScreenshot(menuShot, 3, nullptr);
  });
  player_.Wait(3);
  // The main menu's own screens.
  OpenAndLeave("MainMenu", "OptionsButton", "Options", "CancelButton");
  OpenAndLeave("MainMenu", "LoadButton", "LoadGame", "BackButton");
  OpenAndLeave("MainMenu", "ModsButton", "Mods", "BackButton");
  OpenAndLeave("MainMenu", "CreditsButton", "Credits", "BackButton");
  OpenAndLeave("MainMenu", "DifficultyButton", "Difficulty", "BackButton");

  // The demo mission, and what its HUD opens.
  StartMission([] { return Find("MainMenu", "StartButton"); }, "the demo");
  Tap("HUD", "ShowHideMissionButton");
  Tap("HUD", "ShowHideMissionButton");
  OpenAndLeave("HUD", "InventoryButton", "InventoryInterface", "CloseButton");
  player_.WaitUntil("the squad's turn after the inventory", SquadsTurn, 120);
  player_.Press("grave").WaitUntil(
      "the console open", [] { return VelmorConsole::IsShown() == 1; }, 60);
  player_.Press("grave").WaitUntil(
      "the console closed", [] { return VelmorConsole::IsShown() == 0; }, 60);
  OpenAndLeave("HUD", "EndTurnButton", "EndTurn", "NoButton");
  // The turn ended: the computer's turn behind the hidden-movement screen, then the squad's again.
  OpenAndLeave("HUD", "EndTurnButton", "EndTurn", "YesButton");
  player_.WaitUntil(
      "the computer's turn",
      [] { return VelmorGame::CurrentPlayer && VelmorGame::CurrentPlayer->Team != 1; }, 300);
  player_.WaitUntil("the squad's next turn", SquadsTurn, 6000);
  Tap("HUD", "MenuButton");
  OpenAndLeave("InGameMenu", "SaveButton", "SaveGame", "BackButton");
  OpenAndLeave("InGameMenu", "LoadButton", "LoadGameInGame", "BackButton");
  OpenAndLeave("InGameMenu", "ModsButton", "ModsInGame", "BackButton");
  OpenAndLeave("InGameMenu", "QuitButton", "QuitGame", "NoButton");
  OpenAndLeave("InGameMenu", "OptionsButton", "Options", "CancelButton");
  Tap("HUD", "MenuButton");
  OpenAndLeave("InGameMenu", "MainMenuButton", "LeaveMission", "NoButton");
  Tap("InGameMenu", "MainMenuButton");
  Tap("LeaveMission", "YesButton");
  player_.WaitUntil(
      "the main menu after the demo", [] { return Visible("MainMenu", "QuitButton"); }, 300);

  // The Outpost mission, a new game.
  StartMission([] { return Find("MainMenu", "NewGameButton"); }, "Outpost");
  LeaveForTheMainMenu();

  // The tutorial, where the menu offers it.
  player_.OnlyIf([] { return WithCaption("MainMenu", "Tutorial") != nullptr; },
                 [&] {
                   StartMission([] { return WithCaption("MainMenu", "Tutorial"); }, "the tutorial");
                   LeaveForTheMainMenu();
                 });

  const std::vector<std::string> serious = Run({});
  EXPECT_TRUE(serious.empty()) << ::testing::PrintToString(serious);

  // The welcome line is drawn where its label lies, and nothing beside it.
  EXPECT_TRUE(welcomeText.starts_with("Currently signed in as: ")) << welcomeText;
  const Image menu = ReadPng(menuShot);
  ASSERT_FALSE(menu.Empty());
  ASSERT_GT(welcome.Area(), 0);
  const PixelBox beside{welcome.x1 + 10, welcome.y0, welcome.x1 + 10 + welcome.x1 - welcome.x0,
                        welcome.y1};
  EXPECT_GT(InkShare(menu, welcome), 0.05);
  EXPECT_LT(InkShare(menu, beside), 0.01);
}

// The tutorial mission from its file, until the menu offers it: its start, its HUD and the way back
// to the main menu.
TEST_F(EveryScreenPlayTest, TheTutorialWritesNoSeriousLine) {
  ASSERT_TRUE(hands_.Ok()) << hands_.Error();
  player_.WaitUntil("the tutorial: the squad's turn", SquadsTurn, 900);
  LeaveForTheMainMenu();
  const std::vector<std::string> serious = Run({"--mission", "Missions/Tutorial/Mission.xml"});
  EXPECT_TRUE(serious.empty()) << ::testing::PrintToString(serious);
}

}  // namespace
}  // namespace velmor::test
