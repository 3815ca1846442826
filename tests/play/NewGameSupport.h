#pragma once
// The opening of a new game as a player plays it: "New Game" clicked on the main menu, the intro
// cutscene skipped with Escape once it plays, and the briefing the mission opens with put away
// with the HUD's button.

#include <functional>
#include <utility>

#include "game/script/cutscenes/VelmorCutscene.h"
#include "gui/gadgets/VelmorGUIGadget.h"
#include "gui/system/VelmorInterface.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/PlayerScriptSupport.h"

namespace velmor::test {

// Queues the opening on the player's script; `squadsTurn` tells when the squad has its first turn.
inline void OpenANewGame(PlayerScript& player, const std::function<bool()>& squadsTurn) {
  using Screens = VelmorInterfaceManager;
  player
      .WaitUntil(
          "the main menu", [] { return Gadget(Screens::MainMenu, "NewGameButton") != nullptr; },
          200)
      .Wait(2)
      .Click([] { return GadgetMiddle(*Gadget(Screens::MainMenu, "NewGameButton")); })
      .WaitUntil(
          "the intro",
          [] {
            const auto& screen = VelmorCutscene::CutsceneInterface;
            return screen && screen->Hidden == 0 && !VelmorCutscene::ActiveEvents().empty();
          },
          900)
      .Wait(10)
      .Press("Escape")
      .WaitUntil(
          "the squad's first turn",
          [squadsTurn] {
            return squadsTurn() && Gadget(Screens::MainGameHUD, "ShowHideMissionButton");
          },
          900)
      .Click([] { return GadgetMiddle(*Gadget(Screens::MainGameHUD, "ShowHideMissionButton")); })
      .WaitUntil(
          "the briefing put away",
          [] {
            const VelmorGUIGadget* w = Gadget(Screens::MainGameHUD, "CurrentMissionWindow");
            return w && w->Hidden == 1;
          },
          30)
      .Wait(5);
}

}  // namespace velmor::test
