// A click as a touchpad tap or a scripted click gives it: the button goes down and up again
// between two game steps. The window layer receives both, and the menu button still acts.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/shell/app/VelmorGame.h"
#include "gui/VelmorGUIGadget.h"
#include "gui/VelmorInterface.h"
#include "gui/VelmorInterfaceManager.h"
#include "gui/qnGUISystem.h"
#include "tests/game/shell/play/PlayTestSupport.h"

namespace velmor::test {
namespace {

class FastClickTest : public PlayTest {};

TEST_F(FastClickTest, AClickWithinOneStepOnTheQuitButtonEndsTheGame) {
  int frames = 0, tappedAt = 0;
  const int code = Play({}, [&](const std::string& part) {
    if (part == "Render" && ++frames > 300) VelmorGame::Terminate();  // the click was lost
    if (part != "Input" || tappedAt != 0 || frames < 5) return;
    const auto& menu = VelmorInterfaceManager::Get(VelmorInterfaceManager::MainMenu);
    VelmorGUIGadget* quit = menu ? menu->GetGadgetByName("QuitButton") : nullptr;
    if (!quit || menu->Hidden == 1) return;
    // The button's centre, from the GUI's virtual screen to the window's pixels.
    const float cx = static_cast<float>(quit->X) + static_cast<float>(quit->width) / 2.0f;
    const float cy = static_cast<float>(quit->Y) + static_cast<float>(quit->height) / 2.0f;
    TapAt(qnGUISystem::GUIOffsetX + static_cast<int>(std::ceil(cx * qnGUISystem::GUIScaleX)),
          qnGUISystem::GUIOffsetY + static_cast<int>(std::ceil(cy * qnGUISystem::GUIScaleY)));
    tappedAt = frames;
  });
  EXPECT_EQ(code, 0);
  ASSERT_GT(tappedAt, 0) << "the main menu never showed";
  EXPECT_LE(frames, tappedAt + 5) << "the click did not reach the button";
}

}  // namespace
}  // namespace velmor::test
