#pragma once
// The game started from the test fixture's folder with the demo mission and the console screen of
// data/ (the game definition names it), the mission loaded and settled, and a way to type lines
// into the console as its input line takes them; and the same with a script that sends the lines.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/actors/VelmorActor.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/script/console/VelmorConsole.h"
#include "game/script/cutscenes/VelmorCutscene.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/level/VelmorLevel.h"
#include "tests/support/GameDefinition.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/TestPaths.h"

namespace velmor::test {

class ConsoleGameTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    namespace fs = std::filesystem;
    const fs::path data = fs::path(VELMOR_FIXTURE_DIR).parent_path().parent_path() / "data";
    for (const char* tree : {"Missions", "Levels", "Meshes"}) {
      fs::copy(data / tree, base_.Path() / tree, fs::copy_options::recursive);
    }
    fs::create_directories(base_.Path() / "Interfaces");
    // The screen and its script, which runs the line on Return.
    for (const char* file : {"Console.xml", "Console.lua"}) {
      fs::copy_file(data / "Interfaces" / file, base_.Path() / "Interfaces" / file,
                    fs::copy_options::overwrite_existing);
    }
    SetGameDefinition(base_.File("Game.XML"), {{"ConsoleInterface", "Interfaces/Console.xml"}});
  }

  VelmorGame& StartDemo() {
    VelmorGame& game = Start();
    DrainWindowMessages();
    VelmorGame::LoadMission("Missions/Demo/Mission.xml");
    game.Render();
    game.Update();
    VelmorGame::CurrentLevel->GetActor("Soldier")->Team = 1;
    VelmorGame::CurrentLevel->GetActor("Raider")->Team = 2;
    for (int i = 0; i < 400 && VelmorGame::IsWaiting() == 1; ++i) game.Update();
    // The developer skips the mission's opening cutscene, as a player may, and types once the
    // game is the player's again.
    VelmorCutscene::SkipToEnd();
    for (int i = 0; i < 400 && (VelmorGame::IsBusy() == 1 || VelmorGame::IsWaiting() == 1); ++i) {
      game.Update();
    }
    return game;
  }

  // Runs the line as typed and returns what it added to the transcript.
  static std::string Type(const std::string& line) {
    const std::size_t before = VelmorConsole::Transcript().size();
    VelmorConsole::SetInputLine(line);
    VelmorConsole::SendConsoleMessage("");
    const std::string after = VelmorConsole::Transcript();
    return after.size() >= before ? after.substr(before) : std::string();
  }
};

// The same game with its binding scripts, which give scripts the screens' gadgets by name, so that
// a script can reach the console as a mod's script can: by putting a line into the console's input
// box and handing it to the console, as the console's own screen does on Return.
class ConsoleScriptTest : public ConsoleGameTest {
 protected:
  void SetUp() override {
    ConsoleGameTest::SetUp();
    namespace fs = std::filesystem;
    const fs::path data = fs::path(VELMOR_FIXTURE_DIR).parent_path().parent_path() / "data";
    fs::copy(data / "Scripts" / "Bindings", base_.Path() / "Scripts" / "Bindings",
             fs::copy_options::recursive);
  }

  // The line put into the box and sent by a script of the main machine, where a starting or
  // mission script runs; returns what the line added to the transcript.
  static std::string SendFromScript(const std::string& line) {
    const std::size_t before = VelmorConsole::Transcript().size();
    VelmorVirtualMachine& main = *VelmorGame::Game->Script;
    EXPECT_EQ(
        main.RunLuaScriptFromString(
            "VelmorGUIGadget_SetCaption(VelmorGadgets['ConsoleInterface']['ConsoleInputBox'], "
            "[==[" +
            line + "]==])\nVelmorGame_SendMessageToConsole('')"),
        "");
    const std::string after = VelmorConsole::Transcript();
    return after.size() >= before ? after.substr(before) : std::string();
  }
};

}  // namespace velmor::test
