#pragma once
// What the tutorial's play tests share: the level script's step counter, and the opening a player
// takes from the main menu's Tutorial button to the tutorial's first step.

#include "game/script/VelmorVirtualMachine.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/level/VelmorLevel.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/support/PlayerInput.h"

namespace velmor::test {

// The tutorial level's step counter (0 before the level script ran).
inline int TutorialStep() {
  if (!VelmorGame::CurrentLevel || !VelmorGame::CurrentLevel->VM) return 0;
  lua_State* L = VelmorGame::CurrentLevel->VM->LuaVM;
  lua_getglobal(L, "TutorialStep");
  const int step = lua_isnumber(L, -1) ? static_cast<int>(lua_tointeger(L, -1)) : 0;
  lua_pop(L, 1);
  return step;
}

// The main menu's Tutorial button clicked, then the squad's turn at the tutorial's first step.
inline PlayerScript& OpenTheTutorial(PlayerScript& player) {
  using Screens = VelmorInterfaceManager;
  return player
      .WaitUntil(
          "the main menu", [] { return Gadget(Screens::MainMenu, "TutorialButton") != nullptr; },
          200)
      .Wait(2)
      .Click([] { return GadgetMiddle(*Gadget(Screens::MainMenu, "TutorialButton")); })
      .WaitUntil(
          "the tutorial's first step", [] { return SquadsTurn() && TutorialStep() == 1; }, 900)
      .Wait(10);
}

}  // namespace velmor::test
