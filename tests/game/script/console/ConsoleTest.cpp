// The developer console in the running game: the grave-accent key shows and hides it, keys typed
// while it is shown make the line and Return runs it, the transcript keeps every line and answer
// while hidden, and lines that fail show the machine's error.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/script/VelmorVirtualMachine.h"
#include "game/script/console/VelmorConsole.h"
#include "gui/system/VelmorInterface.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "platform/gfx/core/Input.h"
#include "tests/game/script/console/ConsoleTestSupport.h"

namespace velmor::test {
namespace {

constexpr int kGrave = 41;
constexpr int kShift = 42;
constexpr int kReturn = 28;

class ConsoleTest : public ConsoleGameTest {
 protected:
  void TearDown() override {
    platform::gfx::InputState::Instance().Reset();
    ConsoleGameTest::TearDown();
  }
  // One game step as the loop runs it: the input is read, then the world and the GUI step.
  static void StepGame(VelmorGame& game) {
    VelmorGame::UpdateInput(static_cast<float>(VelmorGame::FixedDelta));
    game.Update();
  }
  static void Tap(VelmorGame& game, int code) {
    platform::gfx::InputState::Instance().KeyDown(code);
    StepGame(game);
    platform::gfx::InputState::Instance().KeyUp(code);
    StepGame(game);
  }
  // Keys of a US keyboard for the few characters the test types.
  static void TypeKeys(VelmorGame& game, const std::string& text) {
    static const std::string kPlain = "1234567890-=qwertyuiop[]asdfghjkl;'";
    for (char c : text) {
      int code = 0;
      bool shift = false;
      if (c >= 'a' && c <= 'z') {
        static const char* const kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
        static const int kStarts[] = {16, 30, 44};
        for (int r = 0; r < 3; ++r) {
          const char* hit = std::strchr(kRows[r], c);
          if (hit) code = kStarts[r] + static_cast<int>(hit - kRows[r]);
        }
      } else if (c == '(' || c == ')') {
        code = c == '(' ? 10 : 11;
        shift = true;
      } else if (c == '"') {
        // The input box's tables put the double quote on shifted 2.
        code = 3;
        shift = true;
      }
      ASSERT_NE(code, 0) << c;
      if (shift) platform::gfx::InputState::Instance().KeyDown(kShift);
      Tap(game, code);
      if (shift) platform::gfx::InputState::Instance().KeyUp(kShift);
    }
  }
};

TEST_F(ConsoleTest, TheGraveKeyShowsTheConsoleKeysTypeALineAndReturnRunsIt) {
  VelmorGame& game = StartDemo();
  const auto& screen = VelmorInterfaceManager::Get(VelmorInterfaceManager::Console);
  ASSERT_TRUE(screen);
  EXPECT_EQ(VelmorConsole::IsShown(), 0);
  EXPECT_EQ(screen->Hidden, 1);
  EXPECT_EQ(VelmorConsole::Transcript(), "|");

  // Keys typed while the console is hidden make no line.
  TypeKeys(game, "log");
  EXPECT_EQ(VelmorConsole::InputLine(), "");

  Tap(game, kGrave);
  EXPECT_EQ(VelmorConsole::IsShown(), 1);
  EXPECT_EQ(screen->Hidden, 0);
  TypeKeys(game, "getactorhp(\"soldier\")");
  EXPECT_EQ(VelmorConsole::InputLine(), "getactorhp(\"soldier\")");
  Tap(game, kReturn);
  EXPECT_EQ(VelmorConsole::InputLine(), "");
  EXPECT_EQ(VelmorConsole::Transcript(), "|>getactorhp(\"soldier\")|No such actor|");

  // Hidden again: the transcript stays, and the keys go back to the game.
  Tap(game, kGrave);
  EXPECT_EQ(VelmorConsole::IsShown(), 0);
  EXPECT_EQ(screen->Hidden, 1);
  TypeKeys(game, "log");
  EXPECT_EQ(VelmorConsole::InputLine(), "");
  EXPECT_EQ(VelmorConsole::Transcript(), "|>getactorhp(\"soldier\")|No such actor|");
}

TEST_F(ConsoleTest, ALineThatFailsShowsTheLineAndThenTheErrorEachOnItsOwnLine) {
  StartDemo();
  const std::string syntax = Type("log('a'");
  ASSERT_EQ(syntax.rfind(">log('a'|", 0), 0u) << syntax;
  EXPECT_NE(syntax.find("expected near"), std::string::npos) << syntax;
  EXPECT_EQ(syntax.back(), '|');
  const std::string unknown = Type("nosuchcommand()");
  EXPECT_NE(unknown.find("attempt to call global 'nosuchcommand'"), std::string::npos) << unknown;
  // A line without error prints only what its commands print; "log" adds no line break.
  EXPECT_EQ(Type("log('a') log('b')"), ">log('a') log('b')|ab");
}

TEST_F(ConsoleTest, TheConsoleMachineHoldsTheCommandsAndTheOtherMachinesDoNot) {
  StartDemo();
  EXPECT_EQ(VelmorConsole::CommandNames().size(), 103u);
  for (const std::string& name : VelmorConsole::CommandNames()) {
    SCOPED_TRACE(name);
    EXPECT_EQ(VelmorGame::Game->ConsoleScript->RunLuaScriptFromString("assert(type(" + name +
                                                                      ") == 'function')"),
              "");
    EXPECT_EQ(VelmorGame::Game->Script->RunLuaScriptFromString("assert(" + name + " == nil)"), "");
  }
}

}  // namespace
}  // namespace velmor::test
