// The main menu's screens as a player meets them in the game's window: the menu itself, the
// options screen's four tabs, the difficulty choice and the load page, each reached by clicks and
// checked in the game's own screenshot against where the screen's gadgets lie.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/app/VelmorGame.h"
#include "game/world/mission/VelmorMission.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "tests/game/shell/play/ScreenTour.h"

namespace velmor::test {
namespace {

class MenuScreensViewTest : public ScreenTourTest {};

TEST_F(MenuScreensViewTest, Tour) {
  std::vector<Step> steps = {
      [&](int frame) {
        if (!ScreenShown("MainMenu") || frame < 10) return false;
        Shoot("main-menu");
        return true;
      },
      [&](int) { return TapGadget(ScreenGadget("MainMenu", "OptionsButton")); },
      [&](int) {
        Shoot("options-graphics");
        return true;
      },
      [&](int) { return TapGadget(ScreenGadget("Options", "AudioTab")); },
      [&](int) {
        Shoot("options-audio");
        return true;
      },
      [&](int) { return TapGadget(ScreenGadget("Options", "GameTab")); },
      [&](int) {
        Shoot("options-game");
        return true;
      },
      [&](int) { return TapGadget(ScreenGadget("Options", "KeysTab")); },
      [&](int) {
        Shoot("options-keys");
        return true;
      },
      [&](int) { return TapGadget(ScreenGadget("Options", "CancelButton")); },
      [&](int) { return TapGadget(ScreenGadget("MainMenu", "DifficultyButton")); },
      [&](int) {
        Shoot("difficulty");
        return true;
      },
      [&](int) { return TapGadget(ScreenGadget("Difficulty", "BackButton")); },
      [&](int) { return TapGadget(ScreenGadget("MainMenu", "LoadButton")); },
      [&](int) {
        Shoot("load-page-menu");
        return true;
      },
  };
  EXPECT_EQ(Tour({}, steps), static_cast<int>(steps.size()));
  for (const auto& s : shots_) Shot(s.name);
}

}  // namespace
}  // namespace velmor::test
