#pragma once
// The opening of a new game as a player plays it: "New Game" clicked on the main menu, the intro
// cutscene skipped with Escape once it plays, and the briefing the mission opens with put away
// with the HUD's button.

#include "gui/gadgets/VelmorGUIGadget.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/PlayerScriptSupport.h"

namespace velmor::test {

// Queues "New Game" clicked on the main menu (which is up) and the intro that follows skipped with
// Escape once it plays.
inline PlayerScript& ClickNewGameAndSkipIntro(PlayerScript& player) {
  using Screens = VelmorInterfaceManager;
  return player.Click([] { return GadgetMiddle(*Gadget(Screens::MainMenu, "NewGameButton")); })
      .WaitUntil("the intro", IntroPlaying, 900)
      .Wait(10)
      // Escape skips the intro as the cutscene's button would.
      .Press("Escape");
}

// Queues the wait for the main menu after start-up, then a new game started from it with its
// intro skipped.
inline PlayerScript& StartANewGame(PlayerScript& player) {
  using Screens = VelmorInterfaceManager;
  player
      .WaitUntil(
          "the main menu", [] { return Gadget(Screens::MainMenu, "NewGameButton") != nullptr; },
          200)
      .Wait(2);
  return ClickNewGameAndSkipIntro(player);
}

// The mission's briefing, open at the start of any mission, put away with the HUD's button as a
// player does when it covers what he wants to click.
inline void PutBriefingAway(PlayerScript& player) {
  player
      .Click([] {
        return GadgetMiddle(*Gadget(VelmorInterfaceManager::MainGameHUD, "ShowHideMissionButton"));
      })
      .WaitUntil(
          "the briefing put away",
          [] {
            const VelmorGUIGadget* w =
                Gadget(VelmorInterfaceManager::MainGameHUD, "CurrentMissionWindow");
            return w && w->Hidden == 1;
          },
          30);
}

// Queues the whole opening, up to the squad's first turn with the briefing put away.
inline void OpenANewGame(PlayerScript& player) {
  StartANewGame(player).WaitUntil(
      "the squad's first turn",
      [] {
        return SquadsTurn() && Gadget(VelmorInterfaceManager::MainGameHUD, "ShowHideMissionButton");
      },
      900);
  PutBriefingAway(player);
  player.Wait(5);
}

}  // namespace velmor::test
