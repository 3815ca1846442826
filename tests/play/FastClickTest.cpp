// A click as a touchpad tap or a scripted click gives it: the button goes down and up again
// between two game steps. The window layer receives both, and the menu button still acts.

#include <gtest/gtest.h>

#include <string>

#include "game/shell/app/VelmorGame.h"
#include "gui/gadgets/VelmorGUIGadget.h"
#include "gui/system/VelmorInterface.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "tests/play/PlayTestSupport.h"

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
    TapAt(GadgetCentre(*quit));
    tappedAt = frames;
  });
  EXPECT_EQ(code, 0);
  ASSERT_GT(tappedAt, 0) << "the main menu never showed";
  EXPECT_LE(frames, tappedAt + 5) << "the click did not reach the button";
}

}  // namespace
}  // namespace velmor::test
