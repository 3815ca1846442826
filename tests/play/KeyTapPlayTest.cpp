// Hot keys tapped faster than a game step, through the X server: the key's press and release both
// reach the game in one message pump, as a quick tap does on a slow frame. Every tap must count:
// `d` ducks the selected soldier and `]` steps the selection to the next soldier.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/mission/VelmorMission.h"
#include "gui/input/VelmorGUIKeyboard.h"
#include "gui/system/VelmorInterface.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/PlayerScriptSupport.h"

namespace velmor::test {
namespace {

// The keyboard's scan codes of the two keys (the HUD's hot keys for Duck and Next).
constexpr int kD = 32;
constexpr int kRightBracket = 27;

bool HudReady() {
  const auto hud = VelmorInterfaceManager::Get(VelmorInterfaceManager::MainGameHUD);
  return PlayerHasTurn() && hud && hud->Hidden == 0 &&
         VelmorGame::ActionMode != VelmorGame::ACTIONMODE_CUTSCENE;
}

// What the game's keyboard made of one key in the steps so far.
struct KeySeen {
  int code = 0;
  bool downAtAStep = false;   // a step began or ended with the key down
  bool tapInOneStep = false;  // its press came in a step that never saw it down
  void Observe() {
    const bool down = VelmorGUIKeyboard::KeyIsDown[code] == 1;
    bool pressed = false;
    for (const auto& p : VelmorGUIKeyPress::Presses) pressed = pressed || p->KeyCode == code;
    if (pressed && !down && !downAtAStep) tapInOneStep = true;
    downAtAStep = downAtAStep || down;
  }
};

class KeyTapPlayTest : public PlayTest {};

TEST_F(KeyTapPlayTest, AKeyPressedAndReleasedWithinOneStepStillActs) {
  XTestInput hands;
  ASSERT_TRUE(hands.Ok()) << hands.Error();
  PlayerScript player(hands);
  KeySeen duck{kD}, next{kRightBracket};
  // Both events of a tap sent in one frame: the game reads them in its next message pump.
  auto tap = [&](const char* keysym) {
    return [&hands, keysym] {
      EXPECT_TRUE(hands.Key(keysym, true)) << hands.Error();
      EXPECT_TRUE(hands.Key(keysym, false)) << hands.Error();
    };
  };
  std::string first;
  player
      .WaitUntil(
          "the squad's first turn", [] { return HudReady() && !SelectedName().empty(); }, 900)
      .Wait(5)
      .Do([&] { first = SelectedName(); })
      .Do(tap("d"))
      .WaitUntil(
          "the selected soldier ducked",
          [] {
            const auto actor = VelmorGame::SelectedActor();
            return actor && actor->Stance == VelmorActor::STANCE_DUCKED;
          },
          150)
      .WaitUntil("the game idle again", HudReady, 300)
      .Wait(5)
      .Do(tap("bracketright"))
      .WaitUntil(
          "the next soldier selected",
          [&] { return !SelectedName().empty() && SelectedName() != first; }, 150);

  const int code =
      Play({"--mission", "Missions/Outpost/Mission.xml"}, [&](const std::string& part) {
        // The opening's camera flight is the cutscene tests' concern: the turn starts at once.
        if (VelmorGame::CurrentMission && VelmorGame::CurrentMission->Started == 0) {
          VelmorGame::CurrentMission->OnStartCutscene.clear();
        }
        if (part == "Update") {
          duck.Observe();
          next.Observe();
        }
        if (part != "Render") return;
        hands.UseWindow(GameXWindow());
        if (player.Advance() || player.Frames() > 2500) VelmorGame::Terminate();
      });
  ASSERT_EQ(code, 0);
  // The taps really were shorter than a step: the game never saw either key down at a step.
  EXPECT_TRUE(duck.tapInOneStep) << "the d key was seen held";
  EXPECT_TRUE(next.tapInOneStep) << "the ] key was seen held";
  EXPECT_EQ(player.Failure(), "");
  EXPECT_TRUE(player.Done()) << "the game ended before the script";
}

}  // namespace
}  // namespace velmor::test
