// The developer console as a developer uses it in a mission: the grave-accent key and a command
// typed on the X server's keyboard, Return to run it, and the answer read where the console shows
// it, in its text area, from the game's own screenshot. The command's letters are the HUD's keys
// for Move, Turn, Use, Inventory, Aimed Shot and Duck: while the console is open none of them may
// act, and once it is closed the HUD's keys work again.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/debug/TDebugger.h"
#include "game/actors/VelmorActor.h"
#include "game/script/console/VelmorConsole.h"
#include "game/script/cutscenes/VelmorCutscene.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/mission/VelmorMission.h"
#include "gui/gadgets/VelmorGUIGadgetItem.h"
#include "gui/gadgets/VelmorGUIInputbox.h"
#include "gui/gadgets/VelmorGUITextArea.h"
#include "gui/system/VelmorInterface.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "platform/gfx/surfaces/Image.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/PlayerScriptSupport.h"
#include "tests/support/Files.h"

namespace velmor::test {
namespace {

class ConsoleViewTest : public PlayTest {};

std::shared_ptr<VelmorInterface> ConsoleScreen() {
  return VelmorInterfaceManager::Get(VelmorInterfaceManager::Console);
}

VelmorGUITextArea* TextArea() {
  const auto screen = ConsoleScreen();
  return screen ? dynamic_cast<VelmorGUITextArea*>(screen->GetGadgetByName("ConsoleTextArea"))
                : nullptr;
}

VelmorGUIInputbox* InputBox() {
  const auto screen = ConsoleScreen();
  return screen ? dynamic_cast<VelmorGUIInputbox*>(screen->GetGadgetByName("ConsoleInputBox"))
                : nullptr;
}

// What "getactionmode" answers for the modes a player's turn can be in.
std::string ModeAnswer(int mode) {
  switch (mode) {
    case VelmorGame::ACTIONMODE_NONE:
      return "ActionMode: None";
    case VelmorGame::ACTIONMODE_MOVE:
      return "ActionMode: Move";
    case VelmorGame::ACTIONMODE_TURN:
      return "ActionMode: Turn";
    default:
      return "mode " + std::to_string(mode);
  }
}

// One row of the text area as the window shows it: the line it holds and where it is drawn.
struct Row {
  std::string text;
  bool shown = false;
  PixelBox box;
};

Row RowAt(const VelmorGUITextArea& area, std::size_t i) {
  Row row;
  if (i >= area.Lines.size()) return row;
  const VelmorGUITextAreaLine& line = *area.Lines[i];
  if (const VelmorGUIGadgetItem* item = line.ShownItem()) {
    row.text = item->Caption;
    row.shown = true;
  }
  row.box = BoxOf(line);
  return row;
}

TEST_F(ConsoleViewTest, ACommandTypedInTheConsoleIsAnsweredInItsTextAreaAndNoHudKeyActs) {
  const std::string before = out_.File("before.png");
  const std::string shot = out_.File("console.png");
  XTestInput hands;
  ASSERT_TRUE(hands.Ok()) << hands.Error();
  PlayerScript player(hands);

  std::string soldier, typed, transcript, inputAfter, serious;
  int modeBefore = -1, modeAfter = -1, stanceBefore = -1, stanceAfter = -1;
  int apBefore = -1, apAfter = -1, inventoryShown = -1, consoleShown = -1;
  Row typedRow, answerRow, emptyRow;
  auto selected = [&soldier] {
    return VelmorGame::CurrentLevel ? VelmorGame::CurrentLevel->GetActor(soldier) : nullptr;
  };
  auto inventoryHidden = [] {
    const auto inventory = VelmorInterfaceManager::Get(VelmorInterfaceManager::Inventory);
    return !inventory || inventory->Hidden == 1;
  };
  auto typeWord = [&player](const std::string& word) {
    for (char c : word) player.Press(std::string(1, c));
  };

  player
      .WaitUntil("the mission's opening", IntroPlaying, 900)
      // The developer skips the opening, as a player may.
      .Press("Escape")
      .WaitUntil(
          "the player's turn",
          [] {
            const auto hud = VelmorInterfaceManager::Get(VelmorInterfaceManager::MainGameHUD);
            return VelmorCutscene::ActiveEvents().empty() &&
                   VelmorCutscene::QueuedEvents().empty() && VelmorGame::IsBusy() == 0 &&
                   VelmorGame::IsWaiting() == 0 && VelmorGame::SelectedActor() && hud &&
                   hud->Hidden == 0;
          },
          900)
      .Wait(10)
      .Do([&] {
        const auto actor = VelmorGame::SelectedActor();
        soldier = actor->getName();
        modeBefore = VelmorGame::ActionMode;
        stanceBefore = actor->Stance;
        apBefore = actor->GetActionPoints();
      })
      .Press("grave")
      .WaitUntil(
          "the console open", [] { return VelmorConsole::IsShown() == 1; }, 30);
  typeWord("getactionmode");
  player.Do([&hands] { hands.Key("Shift_L", true); })
      .Press("9")
      .Press("0")
      .Do([&hands] { hands.Key("Shift_L", false); })
      .Wait(2)
      .Do([&] {
        typed = VelmorConsole::InputLine();
        VelmorGame::GraphicsEngine->TakeScreenshot(before, 3, nullptr);
      })
      .Wait(2)
      .Press("Return")
      .WaitUntil(
          "the answer",
          [] { return VelmorConsole::Transcript().find("ActionMode") != std::string::npos; }, 30)
      .Wait(10)
      .Do([&] {
        transcript = VelmorConsole::Transcript();
        inputAfter = InputBox() ? InputBox()->GetCaption() : "(no input box)";
        const auto actor = selected();
        modeAfter = VelmorGame::ActionMode;
        stanceAfter = actor ? actor->Stance : -1;
        apAfter = actor ? actor->GetActionPoints() : -1;
        inventoryShown = inventoryHidden() ? 0 : 1;
        consoleShown = VelmorConsole::IsShown();
        if (const VelmorGUITextArea* area = TextArea()) {
          for (std::size_t i = 0; i < area->Lines.size(); ++i) {
            const Row row = RowAt(*area, i);
            if (row.text == ">getactionmode()") typedRow = row;
            if (row.text.rfind("ActionMode", 0) == 0) answerRow = row;
            if (!row.shown && emptyRow.box.Area() == 0) emptyRow = row;
          }
        }
        VelmorGame::GraphicsEngine->TakeScreenshot(shot, 3, nullptr);
        TDebugger::Flush();
        serious = ReadFile(VelmorGame::DataFolder + "SeriousErrors.txt");
      })
      .Wait(2)
      // Closed again: the HUD's keys are the player's once more, and "d" ducks the soldier.
      .Press("grave")
      .WaitUntil(
          "the console closed", [] { return VelmorConsole::IsShown() == 0; }, 30)
      .Wait(2)
      .Press("d")
      .WaitUntil(
          "the soldier ducked",
          [&selected] {
            const auto actor = selected();
            return actor && actor->Stance == VelmorActor::STANCE_DUCKED;
          },
          150);

  const int code = Play({"--mission", "Missions/Demo/Mission.xml"}, [&](const std::string& part) {
    if (part != "Render") return;
    hands.UseWindow(GameXWindow());
    if (player.Advance() || player.Frames() > 2500) VelmorGame::Terminate();
  });
  ASSERT_EQ(code, 0);
  ASSERT_EQ(player.Failure(), "");
  ASSERT_TRUE(player.Done()) << "the game ended before the script";

  // The line went into the console's input box, ran, and the box was emptied.
  EXPECT_EQ(typed, "getactionmode()");
  EXPECT_EQ(inputAfter, "");
  EXPECT_EQ(consoleShown, 1);
  // The console's screen has both gadgets the game looks up.
  EXPECT_EQ(serious.find("FAILED TO FIND THE GADGET: Console"), std::string::npos) << serious;
  const std::string answer = ModeAnswer(modeBefore);
  EXPECT_EQ(transcript, "|>getactionmode()|" + answer + "|");
  // None of the HUD's keys among the letters acted: the mode, the stance and the action points
  // are as they were, and the inventory stayed shut.
  EXPECT_NE(stanceBefore, VelmorActor::STANCE_DUCKED);
  EXPECT_EQ(modeAfter, modeBefore);
  EXPECT_EQ(stanceAfter, stanceBefore);
  EXPECT_EQ(apAfter, apBefore);
  EXPECT_EQ(inventoryShown, 0);

  // The window shows both lines in the text area's rows, and nothing in the rows below them.
  EXPECT_EQ(answerRow.text, answer);
  ASSERT_TRUE(typedRow.shown);
  ASSERT_TRUE(answerRow.shown);
  ASSERT_GT(emptyRow.box.Area(), 0);
  EXPECT_EQ(answerRow.box.y0, typedRow.box.y1) << "the answer is not on the line below";
  // Before Return the rows were empty; the scene behind the console's rows stood still, so what
  // changed in a row is the text drawn there.
  const platform::gfx::Image empty = ReadPng(before);
  const platform::gfx::Image image = ReadPng(shot);
  ASSERT_FALSE(empty.Empty());
  ASSERT_FALSE(image.Empty());
  // The engine saves the back buffer in a picture of powers of two, the window at its top left.
  ASSERT_EQ(image.width, kWidth);
  ASSERT_GE(image.height, kHeight);
  EXPECT_GT(ChangedShare(empty, image, typedRow.box), 0.03) << "the typed line is not drawn";
  EXPECT_GT(ChangedShare(empty, image, answerRow.box), 0.03) << "the answer is not drawn";
  EXPECT_LT(ChangedShare(empty, image, emptyRow.box), 0.002) << "an empty row shows text";
}

}  // namespace
}  // namespace velmor::test
