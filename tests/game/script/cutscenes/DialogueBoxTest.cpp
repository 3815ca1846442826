// The dialogue box of the running game: lines in the player's language, wrapping, and closing.

#include <gtest/gtest.h>

#include <string>

#include "game/script/cutscenes/VelmorCutscene.h"
#include "game/script/cutscenes/VelmorDialogueBox.h"
#include "gui/gadgets/VelmorGUILabel.h"
#include "tests/game/script/cutscenes/CutsceneTestSupport.h"
#include "tests/support/GameDefinition.h"

namespace velmor::test {
namespace {

// Each test first plays past the demo's opening, then has the soldier speak by calling the box
// directly instead of queueing a cutscene step. What the box shows is read back from its static
// window, label and interface.
class DialogueBoxTest : public CutsceneGameTest {};

TEST_F(DialogueBoxTest, LinesAndNamesShowInThePlayersLanguage) {
  WriteFile(base_.File("GameText.xml"),
            "<GameText>"
            "<Text Original=\"Stay low and watch the windows.\" English=\"Stay low and watch the "
            "windows.\" German=\"Bleibt unten und beobachtet die Fenster.\"/>"
            "<Text Original=\"Sergeant Hale\" English=\"Sergeant Hale\" German=\"Feldwebel Hale\"/>"
            "</GameText>");
  // The player's language is the game definition's.
  SetGameDefinition(base_.File("Game.XML"), {{"Language", "German"}});
  // The text table and the language are both in place before the game starts here.
  StartAfterOpening();
  VelmorDialogueBox::Speak(Actor("Soldier"), "Stay low and watch the windows.");
  EXPECT_EQ(Line(), "Bleibt unten und beobachtet die Fenster.");
  EXPECT_EQ(VelmorDialogueBox::BoxWindow->Caption, "Feldwebel Hale");
  // A text with no translation shows as it is.
  VelmorDialogueBox::Speak(Actor("Soldier"), "Over here!");
  // The first line was never closed, so this also shows a new line replacing the one on screen.
  EXPECT_EQ(Line(), "Over here!");
}

TEST_F(DialogueBoxTest, ALongLineWrapsAtSevenHundredUnits) {
  StartAfterOpening();
  std::string longText;
  // Thirty copies of a 31-character phrase give 930 characters with no line break among them, so a
  // newline found in the caption must come from wrapping.
  for (int i = 0; i < 30; ++i) longText += "watch the windows and the door ";
  VelmorDialogueBox::Speak(Actor("Soldier"), longText);
  const VelmorGUILabel& label = *VelmorDialogueBox::DialogueLabel;
  EXPECT_EQ(label.Wrap, 1);
  EXPECT_EQ(label.WrapWidth, 700);
  EXPECT_NE(label.Caption.find('\n'), std::string::npos);
  EXPECT_TRUE(BoxShown());
}

TEST_F(DialogueBoxTest, ClosingTheBoxClearsTheTimelinesPauseEvenWithNoCutscene) {
  StartAfterOpening();
  VelmorDialogueBox::Speak(Actor("Soldier"), "Hold.");
  // Pausing by hand guarantees a pause for the callback to clear, whatever the skipped opening
  // left behind.
  VelmorCutscene::PauseEvents(0.0f);
  VelmorDialogueBox::CloseDialogCallback(VelmorDialogueBox::BoxWindow, 0, 0);
  EXPECT_EQ(VelmorCutscene::EventsPaused, 0);
  EXPECT_FALSE(BoxShown());
  // BoxShown looks only at Hidden, so Enabled needs its own check.
  EXPECT_EQ(VelmorDialogueBox::BoxInterface->Enabled, 0);
}

}  // namespace
}  // namespace velmor::test
