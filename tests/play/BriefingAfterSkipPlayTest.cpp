// A player's second new game of a session, played through the X server: the first game is left for
// the main menu with its briefing still open, a new game is started, and its opening is skipped
// with Escape, pressed again once it is over. The mission must open with its briefing as the first
// one did: neither the briefing left open before nor a key that skips the cutscene may close it.

#include <gtest/gtest.h>

#include <string>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "game/interface/screens/VelmorMissionBriefing.h"
#include "game/shell/app/VelmorGame.h"
#include "gui/gadgets/VelmorGUIGadget.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "platform/gfx/surfaces/Image.h"
#include "tests/play/NewGameSupport.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/PlayerScriptSupport.h"
#include "tests/play/ScreenTour.h"

namespace velmor::test {
namespace {

const VelmorGUIGadget* BriefingWindow() {
  return Gadget(VelmorInterfaceManager::MainGameHUD, "CurrentMissionWindow");
}

bool BriefingUp() {
  const VelmorGUIGadget* window = BriefingWindow();
  return VelmorMissionBriefing::IsHidden() == 0 && window && window->Hidden == 0;
}

PlayerScript::Point Middle(const std::string& screen, const std::string& gadget) {
  return [screen, gadget] {
    const VelmorGUIGadget* g = ScreenGadget(screen, gadget);
    return g ? GadgetMiddle(*g) : std::make_pair(-1, -1);
  };
}

class BriefingAfterSkipPlayTest : public PlayTest {};

TEST_F(BriefingAfterSkipPlayTest, ASecondNewGameOpensWithItsBriefingAfterEscapeSkipsItsOpening) {
  XTestInput hands;
  ASSERT_TRUE(hands.Ok()) << hands.Error();
  PlayerScript player(hands);
  const std::string first = out_.File("first.png"), second = out_.File("second.png");
  bool firstUp = false, secondUp = false;
  PixelBox window;
  const auto turn = [] {
    return SquadsTurn() && Gadget(VelmorInterfaceManager::MainGameHUD, "ShowHideMissionButton");
  };

  StartANewGame(player)
      .WaitUntil("the first game's first turn", turn, 900)
      .Wait(30)
      .Do([&] {
        firstUp = BriefingUp();
        window = BoxOf(*BriefingWindow());
        VelmorGame::GraphicsEngine->TakeScreenshot(first, 3, nullptr);
      })
      // Left for the main menu with the briefing still open.
      .Click(Middle("HUD", "MenuButton"))
      .WaitUntil(
          "the in-game menu", [] { return ScreenShown("InGameMenu"); }, 60)
      .Wait(5)
      .Click(Middle("InGameMenu", "MainMenuButton"))
      .WaitUntil(
          "the leave question", [] { return ScreenShown("LeaveMission"); }, 60)
      .Wait(5)
      .Click(Middle("LeaveMission", "YesButton"))
      .WaitUntil(
          "the main menu", [] { return Shown(VelmorInterfaceManager::MainMenu); }, 600)
      .Wait(10);
  ClickNewGameAndSkipIntro(player)
      // Escape again, the opening already over: the key means nothing now.
      .Wait(5)
      .Press("Escape")
      .WaitUntil("the second game's first turn", turn, 900)
      .Wait(30)
      .Do([&] {
        secondUp = BriefingUp();
        VelmorGame::GraphicsEngine->TakeScreenshot(second, 3, nullptr);
      })
      .Wait(3);

  const int code = Play({}, [&](const std::string& part) {
    if (part != "Render") return;
    hands.UseWindow(GameXWindow());
    if (player.Advance() || player.Frames() > 5000) VelmorGame::Terminate();
  });
  ASSERT_EQ(code, 0);
  EXPECT_EQ(player.Failure(), "");
  EXPECT_TRUE(player.Done());

  EXPECT_TRUE(firstUp) << "the first game opened without its briefing";
  EXPECT_TRUE(secondUp) << "the second game opened without its briefing";
  // In the window: the second game's briefing drawn as the first game's was.
  const platform::gfx::Image a = ReadPng(first), b = ReadPng(second);
  ASSERT_FALSE(a.Empty());
  ASSERT_FALSE(b.Empty());
  ASSERT_GT(window.Area(), 0);
  ASSERT_TRUE(Inside(b, window));
  EXPECT_LT(ChangedShare(a, b, window), 0.1) << "the briefing is not drawn";
}

}  // namespace
}  // namespace velmor::test
