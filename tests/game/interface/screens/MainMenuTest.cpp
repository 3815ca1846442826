// The demo's main menu as a user meets it: open after start-up, its buttons clicked through the
// input state, its options window dragged against the screen edge, a tooltip after its delay, and
// the quit button ending the whole run with exit code 0.

#include <gtest/gtest.h>

#include <string>

#include "game/shell/app/VelmorApplication.h"
#include "gui/gadgets/VelmorGUIButton.h"
#include "gui/gadgets/VelmorGUIHotspot.h"
#include "gui/gadgets/VelmorGUIToolTip.h"
#include "gui/gadgets/VelmorGUIWindow.h"
#include "platform/os/Clock.h"
#include "platform/os/Cursor.h"
#include "tests/support/MenuTestSupport.h"

namespace velmor::test {
namespace {

using MainMenuTest = MenuGameTest;

TEST_F(MainMenuTest, TheMenuIsOpenAfterStartUpAndTheOtherScreensAreHidden) {
  StartAtMenu();
  ASSERT_NE(Menu(), nullptr);
  EXPECT_EQ(Menu()->Hidden, 0);
  EXPECT_EQ(Menu()->Enabled, 1);
  for (const char* name : {"TitlePanel", "StartButton", "OptionsButton", "QuitButton"}) {
    EXPECT_NE(MenuGadget(name), nullptr) << name;
  }
  for (const char* name : {"OptionsWindow", "OptionsLabel", "OptionsBackdrop"}) {
    ASSERT_NE(OptionsGadget(name), nullptr) << name;
  }
  EXPECT_EQ(OptionsGadget("OptionsWindow")->Hidden, 1);
  EXPECT_EQ(OptionsGadget("OptionsLabel")->Hidden, 1);
  const auto loading = VelmorInterfaceManager::Get(VelmorInterfaceManager::LoadingScreen);
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(loading->Hidden, 1);
  EXPECT_EQ(loading->Enabled, 0);
  // Screens the definition does not name are a line each in the log.
  EXPECT_NE(Log().find("names no InventoryInterface"), std::string::npos);
  EXPECT_EQ(Errors().find("Interfaces/"), std::string::npos) << Errors();
}

TEST_F(MainMenuTest, AClickOnAButtonRunsItsScriptEventOnce) {
  VelmorGame& game = StartAtMenu();
  Lua("clicks = 0\n"
      "local show = MainMenu_OptionsButton_OnAction\n"
      "function MainMenu_OptionsButton_OnAction() clicks = clicks + 1; show() end");
  const VelmorGUIGadget* options = MenuGadget("OptionsButton");
  ASSERT_NE(options, nullptr);
  ASSERT_GT(options->height, 0) << "the theme gives the button its height";
  ClickGadget(game, *options);
  for (int i = 0; i < 5; ++i) Step(game, options->X + 5, options->Y + 5, false);
  EXPECT_TRUE(LuaTrue("clicks == 1"));
  EXPECT_EQ(OptionsGadget("OptionsWindow")->Hidden, 0);
  EXPECT_EQ(OptionsGadget("OptionsLabel")->Hidden, 0);
  // A press that leaves the button before the release is no click.
  Step(game, options->X + 5, options->Y + 5, true);
  Step(game, 5, 5, true);
  Step(game, 5, 5, false);
  EXPECT_TRUE(LuaTrue("clicks == 1"));
}

TEST_F(MainMenuTest, TheStartButtonHidesTheMenuAndRequestsTheDemoMission) {
  VelmorGame& game = StartAtMenu();
  ClickGadget(game, *MenuGadget("StartButton"));
  EXPECT_EQ(VelmorGame::MissionFile, "Missions/Demo/Mission.xml");
  EXPECT_EQ(Menu()->Hidden, 1);
  EXPECT_EQ(Menu()->Enabled, 0);
}

TEST_F(MainMenuTest, TheNewGameButtonHidesTheMenuAndRequestsTheOutpostMission) {
  VelmorGame& game = StartAtMenu();
  ASSERT_NE(MenuGadget("NewGameButton"), nullptr);
  ClickGadget(game, *MenuGadget("NewGameButton"));
  EXPECT_EQ(VelmorGame::MissionFile, "Missions/Outpost/Mission.xml");
  EXPECT_EQ(Menu()->Hidden, 1);
  EXPECT_EQ(Menu()->Enabled, 0);
}

TEST_F(MainMenuTest, AWindowDraggedPastTheScreenEdgeStopsThereAndTheMouseIsPulledBack) {
  VelmorGame& game = StartAtMenu();
  ClickGadget(game, *MenuGadget("OptionsButton"));
  auto* window = dynamic_cast<VelmorGUIWindow*>(OptionsGadget("OptionsWindow"));
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->Hidden, 0);
  const int startX = window->X, startY = window->Y;
  const int grabX = startX + 100, grabY = startY + 5;
  Step(game, grabX, grabY, false);
  Step(game, grabX, grabY, true);
  Step(game, grabX + 600, grabY, true);
  Step(game, grabX + 600, grabY, true);  // the children follow at the next coordinate update
  EXPECT_EQ(window->X, 1023 - window->width);
  EXPECT_EQ(window->Y, startY);
  const int overshoot = startX + 600 + window->width - 1023;
  EXPECT_EQ(VelmorGUIMouse::X, grabX + 600 - overshoot);
  const VelmorGUIGadget* label = OptionsGadget("OptionsLabel");
  EXPECT_EQ(label->X - window->X, label->LocalX);
  Step(game, VelmorGUIMouse::X, grabY, false);

  // A locked window does not move.
  window->Lock();
  const int lockedX = window->X;
  Step(game, lockedX + 50, grabY, true);
  Step(game, lockedX - 200, grabY, true);
  Step(game, lockedX - 200, grabY, false);
  EXPECT_EQ(window->X, lockedX);
}

TEST_F(MainMenuTest, TheCloseButtonsTooltipShowsAfterTwoSecondsOfRest) {
  VelmorGame& game = StartAtMenu();
  ClickGadget(game, *MenuGadget("OptionsButton"));
  auto* window = dynamic_cast<VelmorGUIWindow*>(OptionsGadget("OptionsWindow"));
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->CloseButtonHotSpot, nullptr);
  const VelmorGUIHotspot& close = *window->CloseButtonHotSpot;
  auto tip = close.ToolTip;
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->Caption, "Close");
  const int x = window->X + (close.X + close.X2) / 2, y = window->Y + (close.Y + close.Y2) / 2;
  for (int i = 0; i < 55; ++i) Step(game, x, y, false);
  EXPECT_EQ(tip->Showing, 0);
  for (int i = 0; i < 10; ++i) Step(game, x, y, false);
  EXPECT_EQ(tip->Showing, 1);
  EXPECT_EQ(tip->ToolTipAlpha, 255);
  // The close button reports the click; the menu's script hides the window.
  Step(game, x, y, true);
  EXPECT_EQ(tip->Showing, 0);
  Step(game, x, y, false);
  EXPECT_EQ(window->Hidden, 1);
}

TEST_F(MainMenuTest, TheQuitButtonEndsTheRunWithExitCodeZero) {
  int steps = 0;
  bool clicked = false;
  bool originKnown = false;
  VelmorGame::StepObserver = [&](const char* part) {
    const std::string p = part;
    if (p == "Render") {
      platform::os::Clock::Advance(0.05);
      if (++steps > 400) VelmorGame::Terminate();  // the click never came: end the test run
    }
    if (p != "Input") return;
    const VelmorGUIGadget* quit = MenuGadget("QuitButton");
    if (!quit || Menu()->Hidden == 1) return;
    if (!originKnown) {
      // The pointer is read from the screen: where the window's client area starts there.
      platform::os::Cursor::SetPosition(0, 0);
      VelmorGame::GraphicsEngine->GetMousePosition(originX_, originY_);
      originX_ = -originX_;
      originY_ = -originY_;
      originKnown = true;
    }
    MovePointer(PixelX(quit->X + quit->width / 2), PixelY(quit->Y + quit->height / 2));
    // Down for a step, then up: the release over the button is the click.
    auto& input = platform::gfx::InputState::Instance();
    input.MouseButton(0, !clicked && steps % 2 == 0 && steps > 3);
    if (input.IsMouseButtonDown(0)) clicked = true;
  };
  EXPECT_EQ(VelmorRunApplication(), 0);
  EXPECT_TRUE(clicked);
  EXPECT_LE(steps, 400);
  EXPECT_EQ(Errors().find("Exception"), std::string::npos);
}

}  // namespace
}  // namespace velmor::test
