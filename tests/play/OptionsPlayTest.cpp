// The options screen as a player meets it in the game's own window: opened from the main menu, a
// switch changed by clicks (the screenshot shows the box change and nothing else of the screen),
// saved, and still changed when the game is started again.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/settings/VelmorGameSettings.h"
#include "gui/gadgets/VelmorGUICheckbox.h"
#include "gui/gadgets/VelmorGUIGadget.h"
#include "gui/input/VelmorGUIMouse.h"
#include "gui/system/VelmorInterface.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "platform/audio/AudioTesting.h"
#include "platform/gfx/surfaces/Image.h"
#include "platform/os/Clock.h"
#include "tests/play/PlayTestSupport.h"

namespace velmor::test {
namespace {

VelmorGUIGadget* OptionsGadget(const std::string& name) {
  auto options = VelmorInterface::FindByName("Options");
  return options ? options->GetGadgetByName(name) : nullptr;
}

bool MenuShown() {
  const auto& menu = VelmorInterfaceManager::Get(VelmorInterfaceManager::MainMenu);
  return menu && menu->Hidden == 0;
}

// The window pixels of the gadget's first w by h virtual pixels.
Box ScreenBox(const VelmorGUIGadget& g, int w, int h) {
  return WindowBox(static_cast<float>(g.X), static_cast<float>(g.Y), static_cast<float>(g.X + w),
                   static_cast<float>(g.Y + h));
}

class OptionsPlayTest : public PlayTest {
 protected:
  // Ready for another run of the game on the same data and user folders, as a new process is.
  static void StartAfresh() {
    ResetClassWideState();
    platform::audio::testing::UseTestDevices({"Speakers"});
    platform::os::Clock::UseManual(100.0);
  }
};

TEST_F(OptionsPlayTest, ASwitchChangedByClicksIsSeenSavedAndStillSetAfterARestart) {
  const std::string before = out_.File("before.png"), after = out_.File("after.png");
  int frames = 0, step = 0, stepFrame = 0;
  int windowShown = 0, checkedBefore = -1, savedSetting = -1, windowHiddenAfterSave = 0;
  Box tileBox, fastBox, windowBox;
  const auto next = [&](bool done) {
    if (!done) return;
    ++step;
    stepFrame = frames;
  };
  const int code = Play({}, [&](const std::string& part) {
    if (part == "Render" && ++frames > 900) VelmorGame::Terminate();  // a step never happened
    if (part != "Input" || frames < stepFrame + 4) return;
    VelmorGraphicsEngine& engine = *VelmorGame::GraphicsEngine;
    switch (step) {
      case 0:
        if (MenuShown() && frames >= 5)
          next(TapGadget(VelmorInterfaceManager::Get(VelmorInterfaceManager::MainMenu)
                             ->GetGadgetByName("OptionsButton")));
        break;
      case 1:
        windowShown = OptionsGadget("OptionsWindow") && OptionsGadget("OptionsWindow")->Hidden == 0;
        next(TapGadget(OptionsGadget("GameTab")));
        break;
      case 2: {
        auto* tile = dynamic_cast<VelmorGUICheckbox*>(OptionsGadget("TileMesh"));
        const VelmorGUIGadget* fast = OptionsGadget("FastMovement");
        const VelmorGUIGadget* window = OptionsGadget("OptionsWindow");
        if (!tile || !fast || !window || tile->Hidden == 1) break;
        checkedBefore = tile->State;
        tileBox = ScreenBox(*tile, 20, 20);
        fastBox = ScreenBox(*fast, 20, 20);
        windowBox = ScreenBox(*window, window->width, window->height);
        VelmorGUIMouse::HideCursor();  // the two pictures differ only by what the click changed
        engine.TakeScreenshot(before, 3, nullptr);
        next(true);
        break;
      }
      case 3:
        // On the box itself: the caption beside it takes no click.
        TapAt((tileBox.x0 + tileBox.x1) / 2, (tileBox.y0 + tileBox.y1) / 2);
        next(true);
        break;
      case 4:
        engine.TakeScreenshot(after, 3, nullptr);
        next(true);
        break;
      case 5:
        next(TapGadget(OptionsGadget("SaveButton")));
        break;
      case 6:
        windowHiddenAfterSave = OptionsGadget("OptionsWindow")->Hidden;
        savedSetting = VelmorGameSettings::IsTileMeshEnabled();
        VelmorGame::Terminate();
        next(true);
        break;
      default:
        break;
    }
  });
  ASSERT_EQ(code, 0);
  ASSERT_EQ(step, 7) << "the run stopped at step " << step;
  EXPECT_EQ(windowShown, 1);
  EXPECT_EQ(checkedBefore, 1);
  EXPECT_EQ(savedSetting, 0);
  EXPECT_EQ(windowHiddenAfterSave, 1);

  // What the player saw: the options window over the menu, and the click changed the picture of
  // the clicked box, not the neighbouring box nor anything else of the window.
  const Image a = ReadPng(before), b = ReadPng(after);
  ASSERT_FALSE(a.Empty());
  ASSERT_FALSE(b.Empty());
  int changedInBox = 0, changedElsewhere = 0, changedInOtherBox = 0, boxPixels = 0;
  // The box's edge pixels blend with the picture around it when the surface is stretched: a
  // pixel's ring around the box belongs to it.
  const Box ring{tileBox.x0 - 1, tileBox.y0 - 1, tileBox.x1 + 1, tileBox.y1 + 1};
  for (int y = windowBox.y0; y < windowBox.y1; ++y) {
    for (int x = windowBox.x0; x < windowBox.x1; ++x) {
      const bool changed = Differ(a.At(x, y), b.At(x, y));
      if (tileBox.Holds(x, y)) {
        ++boxPixels;
        changedInBox += changed ? 1 : 0;
      } else if (ring.Holds(x, y)) {
        continue;
      } else if (fastBox.Holds(x, y)) {
        changedInOtherBox += changed ? 1 : 0;
      } else {
        changedElsewhere += changed ? 1 : 0;
      }
    }
  }
  ASSERT_GT(boxPixels, 0);
  EXPECT_GT(changedInBox, boxPixels / 10) << "the clicked box looks the same";
  EXPECT_EQ(changedInOtherBox, 0);
  EXPECT_EQ(changedElsewhere, 0);
  // The window is drawn where its gadgets are: its middle differs from the menu's background in
  // the corner of the screen.
  const std::uint32_t background = a.At(2, a.height > 0 ? 760 : 0);
  EXPECT_TRUE(Differ(a.At((windowBox.x0 + windowBox.x1) / 2, windowBox.y0 + 10), background));

  // The game started again reads the saved setting, and the screen shows it.
  StartAfresh();
  frames = 0;
  step = 0;
  stepFrame = 0;
  int settingAtStart = -1, checkedAfterRestart = -1;
  const int again = Play({}, [&](const std::string& part) {
    if (part == "Render" && ++frames > 900) VelmorGame::Terminate();
    if (part != "Input" || frames < stepFrame + 4) return;
    switch (step) {
      case 0:
        if (!MenuShown() || frames < 5) break;
        settingAtStart = VelmorGameSettings::IsTileMeshEnabled();
        next(TapGadget(VelmorInterfaceManager::Get(VelmorInterfaceManager::MainMenu)
                           ->GetGadgetByName("OptionsButton")));
        break;
      case 1:
        next(TapGadget(OptionsGadget("GameTab")));
        break;
      case 2:
        if (auto* tile = dynamic_cast<VelmorGUICheckbox*>(OptionsGadget("TileMesh"))) {
          checkedAfterRestart = tile->State;
        }
        VelmorGame::Terminate();
        next(true);
        break;
      default:
        break;
    }
  });
  ASSERT_EQ(again, 0);
  EXPECT_EQ(settingAtStart, 0);
  EXPECT_EQ(checkedAfterRestart, 0);
}

}  // namespace
}  // namespace velmor::test
