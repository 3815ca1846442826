// The demo mission played on a screen wider than 4:3, at both such sizes the options offer, by the
// mouse and keys through the X server: the world is drawn in the centred 4:3 area where the menus
// and the HUD are, the bands beside it keep the clear colour, and a raider's drawn body, found in
// the engine's own screenshot, answers the pointer: hovered with an aimed shot picked it shows his
// hit chance, clicked it fires at him.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/debug/TDebugger.h"
#include "game/actors/VelmorActor.h"
#include "game/interface/VelmorHUD.h"
#include "game/shell/app/VelmorGame.h"
#include "gui/gadgets/VelmorGUIButton.h"
#include "gui/gadgets/VelmorGUIImageMapItems.h"
#include "gui/gadgets/VelmorGUITextOverlay.h"
#include "gui/input/VelmorGUIMouse.h"
#include "gui/system/qnGUISystem.h"
#include "platform/gfx/surfaces/Image.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/PlayerScriptSupport.h"
#include "tests/support/Files.h"

namespace velmor::test {
namespace {

struct Screen {
  int width, height;
};

std::string GameLog() {
  TDebugger::Flush();
  return ReadFile(VelmorGame::DataFolder + "VDebug.txt");
}

// A pixel of a caption's white letters.
bool White(uint32_t p) {
  return std::min({RedOf(p), GreenOf(p), BlueOf(p)}) > 235;
}

// A pixel of the raiders' red paint.
bool RaiderRed(uint32_t p) {
  const int r = static_cast<int>(RedOf(p)), g = static_cast<int>(GreenOf(p)),
            b = static_cast<int>(BlueOf(p));
  return r > 90 && r > g + 45 && r > b + 45;
}

class WideScreenPlayTest : public PlayTest, public ::testing::WithParamInterface<Screen> {
 protected:
  WideScreenPlayTest() : PlayTest(GetParam().width, GetParam().height) {}

  void SetUp() override {
    PlayTest::SetUp();
    ASSERT_TRUE(DropOpeningCutscene());
    // The player has picked the wide size in the options.
    ASSERT_NO_FATAL_FAILURE(
        WriteUserSettings("[Graphics]\r\nWindowed=1\r\nWidth=" + std::to_string(GetParam().width) +
                          "\r\nHeight=" + std::to_string(GetParam().height) + "\r\n"));
  }
};

TEST_P(WideScreenPlayTest, TheWorldIsDrawnInThe4To3AreaAndTheRaidersDrawnBodyAnswersThePointer) {
  const Screen screen = GetParam();
  XTestInput hands;
  ASSERT_TRUE(hands.Ok()) << hands.Error();
  PlayerScript player(hands);
  const std::string shotFile = out_.File("wide.png");
  const std::string hoverFile = out_.File("hover.png");
  Image shot, hover;
  Box body;       // the window pixels around the raider's model, where his red is looked for
  int bandX = 0;  // the width of each band beside the 4:3 area
  int drawnX = -1, drawnY = -1;
  bool captionOnHover = false;
  std::string caption, shooter, attackLine;
  std::size_t logBefore = 0;

  const auto raider = [] { return Actor("Raider"); };
  const auto raiderX = [raider] {
    const auto r = raider();
    return r ? Project(r->XPos, r->YPos + 1.0f, r->ZPos).x : 0.0f;
  };
  const float centre = static_cast<float>(screen.width) / 2.0f;
  const float quarter = static_cast<float>(screen.height) * 4.0f / 3.0f / 4.0f;

  player.WaitUntil("the squad's turn", PlayerHasTurn, 900)
      .Wait(5)
      // The pointer is not drawn: the pictures show the game alone.
      .Do([] { VelmorGUIMouse::HideCursor(); });
  // The briefing put away; the new-enemies button brings the camera to the raider.
  player.Click([] {
    return GadgetMiddle(*Gadget(VelmorInterfaceManager::MainGameHUD, "ShowHideMissionButton"));
  });
  player.Wait(5).Click([] { return GadgetMiddle(*VelmorHUD::NewEnemiesButton()); }).Wait(60);
  // The camera panned with the arrow keys until the raider stands well to one side of the middle,
  // where a picture stretched across the whole width would put him far from where the pick looks.
  player.Move([] { return GuiPixel(512, 300); })
      .Do([&hands] { hands.Key("Right", true); })
      .WaitUntil(
          "the raider to one side", [&] { return std::fabs(raiderX() - centre) > quarter * 1.1f; },
          600)
      .Do([&hands] { hands.Key("Right", false); })
      .Wait(30);
  // An aimed shot picked on the HUD; the pointer parked on the floor away from everyone.
  player.Click([] { return GadgetMiddle(*VelmorHUD::Button(VelmorHUD::AimedShot)); })
      .WaitUntil(
          "attack mode", [] { return VelmorGame::ActionMode == VelmorGame::ACTIONMODE_ATTACK; }, 60)
      .Move([] { return GuiPixel(512, 40); })
      .Wait(10)
      .Do([&] {
        VelmorGame::GraphicsEngine->TakeScreenshot(shotFile, 3, nullptr);
        // The rows of the raider's model, across the whole width of the window.
        const PixelBox model = SoldierBox(*raider());
        body = {0, model.y0, screen.width, model.y1};
      })
      .Wait(3)
      .Do([&] {
        shot = ReadPng(shotFile);
        bandX = qnGUISystem::GUIOffsetX;
        // The middle of the raider's red where the picture shows it.
        double sx = 0, sy = 0, n = 0;
        ForEachPixel(shot, body, [&](int x, int y, uint32_t p) {
          if (RaiderRed(p)) sx += x, sy += y, n += 1;
        });
        if (n >= 20) drawnX = static_cast<int>(sx / n), drawnY = static_cast<int>(sy / n);
      })
      .OnlyIf([&] { return drawnX >= 0; },
              [&] {
                // The pointer onto his drawn body shows his hit chance...
                player.Move([&] { return std::make_pair(drawnX, drawnY); })
                    .Wait(6)
                    .Do([&] {
                      const auto& overlay = raider()->TargetTextOverlay;
                      captionOnHover = overlay && overlay->Hidden == 0;
                      if (captionOnHover) caption = overlay->GetCaption();
                      shooter = SelectedName();
                      logBefore = GameLog().size();
                      VelmorGame::GraphicsEngine->TakeScreenshot(hoverFile, 3, nullptr);
                    })
                    .Wait(3)
                    .Do([&] { hover = ReadPng(hoverFile); })
                    // ...and a click there fires at him.
                    .Click([&] { return std::make_pair(drawnX, drawnY); })
                    .WaitUntil(
                        "the shot resolved",
                        [&] {
                          const std::string log = GameLog();
                          const std::size_t at =
                              log.find("Attack: " + shooter + " ", std::min(logBefore, log.size()));
                          if (at == std::string::npos) return false;
                          attackLine = log.substr(at, log.find_first_of("\r\n", at) - at);
                          return true;
                        },
                        600);
              });

  const int code = Play({"--mission", "Missions/Demo/Mission.xml"}, [&](const std::string& part) {
    if (part != "Render") return;
    hands.UseWindow(GameXWindow());
    if (player.Advance() || player.Frames() > 3000) VelmorGame::Terminate();
  });
  ASSERT_EQ(code, 0);

  // The world keeps to the centred 4:3 area: the bands beside it hold the clear colour (the
  // pointer is not drawn).
  ASSERT_FALSE(shot.Empty());
  ASSERT_GE(shot.width, screen.width);
  EXPECT_EQ(bandX, (screen.width - screen.height * 4 / 3) / 2);
  for (const Box band : {Box{0, 0, bandX, screen.height},
                         Box{screen.width - bandX, 0, screen.width, screen.height}}) {
    const int lit = CountWhere(shot, band, [](uint32_t p) { return Luma(p) > 6.0; });
    EXPECT_EQ(lit, 0) << "a band beside the 4:3 area is drawn over, from x " << band.x0;
  }
  ASSERT_GE(drawnX, 0) << "no raider drawn in the rows of his model";
  EXPECT_GE(drawnX, bandX);
  EXPECT_LT(drawnX, screen.width - bandX);
  EXPECT_EQ(player.Failure(), "");
  // The drawn body answers the pointer.
  EXPECT_TRUE(captionOnHover) << "no hit chance over the raider's drawn body at " << drawnX << ","
                              << drawnY;
  EXPECT_EQ(caption.empty() ? ' ' : caption.back(), '%') << caption;
  // The caption is written on him, where he is drawn.
  ASSERT_FALSE(hover.Empty());
  const Box on = Around(drawnX, drawnY, 40);
  EXPECT_GT(CountWhere(hover, on, White) - CountWhere(shot, on, White), 6)
      << "no caption written over the raider's drawn body";
  EXPECT_TRUE(attackLine.rfind("Attack: " + shooter + " hit Raider", 0) == 0 ||
              attackLine == "Attack: " + shooter + " missed Raider")
      << attackLine;
}

INSTANTIATE_TEST_SUITE_P(OfferedWideSizes, WideScreenPlayTest,
                         ::testing::Values(Screen{1280, 720}, Screen{960, 540}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace velmor::test
