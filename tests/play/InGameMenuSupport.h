#pragma once
// How a player reaches the in-game menu's pages (save, load...) during the squad's turn: the HUD's
// menu button, then the page's button on the menu, each click waiting for its screen to come up.

#include <string>
#include <utility>

#include "gui/gadgets/VelmorGUIGadget.h"
#include "tests/play/PlayerScriptSupport.h"
#include "tests/play/ScreenTour.h"

namespace velmor::test {

// The window pixel at the middle of a gadget of a screen found by its name ("InGameMenu",
// "SaveGame"...); a corner when either is missing, so that the click reaches nothing.
inline std::pair<int, int> ScreenGadgetMiddle(const std::string& screen,
                                              const std::string& gadget) {
  VelmorGUIGadget* g = ScreenGadget(screen, gadget);
  return g ? GadgetMiddle(*g) : std::make_pair(1, 1);
}

// From the squad's turn, through the HUD's menu button, to the in-game menu's page `page` by its
// button `button` ("SaveButton" for "SaveGame", "LoadButton" for "LoadGameInGame").
inline void OpenInGameMenuPage(PlayerScript& player, const char* button, const char* page) {
  player.Wait(5)
      .Click([] { return ScreenGadgetMiddle("HUD", "MenuButton"); })
      .WaitUntil(
          "the in-game menu", [] { return ScreenShown("InGameMenu"); }, 120)
      .Wait(5)
      .Click([button] { return ScreenGadgetMiddle("InGameMenu", button); })
      .WaitUntil(
          page, [page] { return ScreenShown(page); }, 120)
      .Wait(5);
}

}  // namespace velmor::test
