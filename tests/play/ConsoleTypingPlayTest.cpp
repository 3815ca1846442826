// Lines typed into the developer console through the X server as a person types them, at the main
// menu: the shift key and the keys it shifts reach the game in one message pump or in the next,
// as an ordinary pace meets a slow frame, and each key gives the character it was typed with. After
// Return the box keeps the keyboard, so the next line is typed without a click, and a line that
// fails is answered in the console only, not in the serious log.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/debug/TDebugger.h"
#include "game/script/console/VelmorConsole.h"
#include "game/shell/app/VelmorGame.h"
#include "gui/gadgets/VelmorGUIInputbox.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/PlayerScriptSupport.h"
#include "tests/support/Files.h"

namespace velmor::test {
namespace {

class ConsoleTypingPlayTest : public PlayTest {};

VelmorGUIInputbox* ConsoleBox() {
  return dynamic_cast<VelmorGUIInputbox*>(
      Gadget(VelmorInterfaceManager::Console, "ConsoleInputBox"));
}

TEST_F(ConsoleTypingPlayTest, KeysAndShiftArriveInTheOrderTypedAndTheBoxKeepsTheKeyboard) {
  XTestInput hands;
  ASSERT_TRUE(hands.Ok()) << hands.Error();
  PlayerScript player(hands);
  // Key events sent in one frame reach the game in one message pump.
  using Event = std::pair<const char*, bool>;
  auto together = [&hands](const std::vector<Event>& events) {
    return [&hands, events] {
      for (const auto& [keysym, down] : events)
        EXPECT_TRUE(hands.Key(keysym, down)) << hands.Error();
    };
  };
  auto typeWord = [&player](const std::string& word) {
    for (char c : word) player.Press(std::string(1, c));
  };

  std::string typed, firstAnswer, serious;
  bool focusedAfterReturn = false;
  player
      .WaitUntil(
          "the main menu", [] { return Shown(VelmorInterfaceManager::MainMenu); }, 900)
      .Wait(5)
      .Press("grave")
      .WaitUntil(
          "the console open", [] { return VelmorConsole::IsShown() == 1; }, 30);
  typeWord("getactora");
  // "p", then "(": the shift goes down after the "p" was let go, in the same pump.
  player.Do(together({{"p", true}, {"p", false}, {"Shift_L", true}, {"9", true}}))
      .Wait(1)
      // ")" is pressed before the shift is let go, and let go after it, in the next pump.
      .Do(together({{"9", false}, {"0", true}, {"Shift_L", false}, {"0", false}}))
      .Wait(2)
      .Do([&] { typed = VelmorConsole::InputLine(); })
      .Press("Return")
      .WaitUntil(
          "the answer",
          [] { return VelmorConsole::Transcript().find("getactorap:") != std::string::npos; }, 30)
      .Wait(2)
      .Do([&] {
        firstAnswer = VelmorConsole::Transcript();
        focusedAfterReturn = VelmorGUIInputbox::Focused() == ConsoleBox();
      });
  // The next line, straight away: "clear()" empties the transcript.
  typeWord("clear");
  player.Do([&hands] { hands.Key("Shift_L", true); })
      .Press("9")
      .Press("0")
      .Do([&hands] { hands.Key("Shift_L", false); })
      .Press("Return")
      .WaitUntil(
          "the transcript cleared", [] { return VelmorConsole::Transcript().empty(); }, 30)
      .Do([&] {
        TDebugger::Flush();
        serious = ReadFile(VelmorGame::DataFolder + "SeriousErrors.txt");
      });

  const int code = Play({}, [&](const std::string& part) {
    if (part != "Render") return;
    hands.UseWindow(GameXWindow());
    if (player.Advance() || player.Frames() > 2000) VelmorGame::Terminate();
  });
  ASSERT_EQ(code, 0);
  EXPECT_EQ(player.Failure(), "");
  EXPECT_TRUE(player.Done()) << "the game ended before the script";

  EXPECT_EQ(typed, "getactorap()");
  EXPECT_EQ(firstAnswer,
            "|>getactorap()|[string \"getactorap()\"]:1: getactorap: argument 1 must be an actor "
            "name, got nothing|");
  EXPECT_TRUE(focusedAfterReturn);
  // The failed line was the console's to answer.
  EXPECT_EQ(serious.find("getactorap"), std::string::npos) << serious;
}

}  // namespace
}  // namespace velmor::test
