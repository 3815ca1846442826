// What a player sees while he aims at an enemy with the ID cards switched on, played on the demo
// mission by the mouse through the X server, at the 4:3 size and at both wide sizes the options
// offer: the camera brought to the raider and pulled back (the raider drawn smaller than his card),
// the aimed shot picked on the HUD and the pointer laid on the raider's drawn body. In the game's
// own screenshot the raider stays as he was drawn before the pointer came, his card floats over him
// with his name on it and nothing over the card, and his hit chance is written in white on its dark
// box over him.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/actors/VelmorActor.h"
#include "game/interface/VelmorActorIDCard.h"
#include "game/interface/VelmorHUD.h"
#include "game/shell/app/VelmorGame.h"
#include "gui/gadgets/VelmorGUIButton.h"
#include "gui/gadgets/VelmorGUIImageMapItems.h"
#include "gui/gadgets/VelmorGUIImageOverlay.h"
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

// A pixel of the raiders' red paint, lit (the card's half-black would take it below 150).
bool BrightRed(uint32_t p) {
  const int r = static_cast<int>(RedOf(p)), g = static_cast<int>(GreenOf(p)),
            b = static_cast<int>(BlueOf(p));
  return r > 150 && r > g + 80 && r > b + 80;
}

// The window pixels of a rectangle given in the absolute terms the overlays are drawn in (the GUI's
// units, the GUI area's offset added).
Box AbsoluteBox(float x0, float y0, float x1, float y1) {
  const auto ox = static_cast<float>(qnGUISystem::GUIOffsetX);
  const auto oy = static_cast<float>(qnGUISystem::GUIOffsetY);
  return WindowBox(x0 - ox, y0 - oy, x1 - ox, y1 - oy);
}

bool Overlap(const Box& a, const Box& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

class AimDisplayPlayTest : public PlayTest, public ::testing::WithParamInterface<Screen> {
 protected:
  AimDisplayPlayTest() : PlayTest(GetParam().width, GetParam().height) {}

  void SetUp() override {
    PlayTest::SetUp();
    ASSERT_TRUE(DropOpeningCutscene());
    // The player has picked the size and switched the ID cards on in the options.
    ASSERT_NO_FATAL_FAILURE(WriteUserSettings(
        "[Graphics]\r\nWindowed=1\r\nWidth=" + std::to_string(GetParam().width) +
        "\r\nHeight=" + std::to_string(GetParam().height) + "\r\n[Game]\r\nShowIDCard=1\r\n"));
  }
};

TEST_P(AimDisplayPlayTest, TheAimedRaiderHisNameAndHisChanceStayInSight) {
  XTestInput hands;
  ASSERT_TRUE(hands.Ok()) << hands.Error();
  PlayerScript player(hands);
  const std::string beforeFile = out_.File("before.png"), hoverFile = out_.File("hover.png");
  Box body, card, caption;
  bool cardShown = false, captionShown = false;
  std::string chance;
  const auto raider = [] { return Actor("Raider"); };

  player.WaitUntil("the squad's turn", PlayerHasTurn, 900)
      .Wait(5)
      // The pointer is not drawn: the pictures show the game alone.
      .Do([] { VelmorGUIMouse::HideCursor(); });
  // The briefing put away; the new-enemies button brings the camera to the raider; the wheel
  // pulls it back until the raider is drawn smaller than his card.
  player.Click([] {
    return GadgetMiddle(*Gadget(VelmorInterfaceManager::MainGameHUD, "ShowHideMissionButton"));
  });
  player.Wait(5).Click([] { return GadgetMiddle(*VelmorHUD::NewEnemiesButton()); }).Wait(60);
  player.Move([] { return GuiPixel(512, 300); });
  for (int i = 0; i < 6; ++i) {
    player.Do([&hands] { hands.Button(5, true), hands.Button(5, false); }).Wait(3);
  }
  player.Wait(60)
      .Click([] { return GadgetMiddle(*VelmorHUD::Button(VelmorHUD::AimedShot)); })
      .WaitUntil(
          "attack mode", [] { return VelmorGame::ActionMode == VelmorGame::ACTIONMODE_ATTACK; }, 60)
      // The raider as drawn with the pointer away from him, on the sky.
      .Move([] { return GuiPixel(512, 40); })
      .Wait(10)
      .Do([&] {
        const PixelBox model = SoldierBox(*raider());
        body = {model.x0, model.y0, model.x1, model.y1};
        VelmorGame::GraphicsEngine->TakeScreenshot(beforeFile, 3, nullptr);
      })
      // The pointer onto his body.
      .Move([&] { return SoldierPixel(*raider()); })
      .Wait(8)
      .Do([&] {
        const auto r = raider();
        if (r->IDCard && r->IDCard->Overlay) {
          const VelmorGUIImageOverlay& o = *r->IDCard->Overlay;
          cardShown = o.Hidden == 0;
          card = AbsoluteBox(o.ImgTwoDeeX, o.ImgTwoDeeY, o.ImgTwoDeeX + static_cast<float>(o.width),
                             o.ImgTwoDeeY + static_cast<float>(o.height));
        }
        if (const auto& t = r->TargetTextOverlay) {
          captionShown = t->Hidden == 0;
          chance = t->GetCaption();
          const float halfW = t->WidestWidth / 2.0f + 4.0f, halfH = t->TotalY / 2.0f + 4.0f;
          caption = AbsoluteBox(t->TwoDeeX - halfW, t->TwoDeeY - halfH, t->TwoDeeX + halfW,
                                t->TwoDeeY + halfH);
        }
        VelmorGame::GraphicsEngine->TakeScreenshot(hoverFile, 3, nullptr);
      })
      .Wait(3);

  const int code = Play({"--mission", "Missions/Demo/Mission.xml"}, [&](const std::string& part) {
    if (part != "Render") return;
    hands.UseWindow(GameXWindow());
    if (player.Advance() || player.Frames() > 3000) VelmorGame::Terminate();
  });
  ASSERT_EQ(code, 0);
  ASSERT_EQ(player.Failure(), "");
  ASSERT_TRUE(cardShown) << "no ID card under the pointer";
  ASSERT_TRUE(captionShown) << "no hit chance under the pointer";
  EXPECT_EQ(chance.empty() ? ' ' : chance.back(), '%') << chance;
  const Image before = ReadPng(beforeFile), hover = ReadPng(hoverFile);
  ASSERT_FALSE(before.Empty());
  ASSERT_FALSE(hover.Empty());
  ASSERT_TRUE(card.Within(GetParam().width, GetParam().height)) << "the card leaves the window";

  // The raider is drawn smaller than his card: the case where a card laid over him hid him.
  ASSERT_GT(body.Area(), 0);
  EXPECT_LT(body.y1 - body.y0, 2 * (card.y1 - card.y0));

  // His body stays as it was drawn: the lit red of his paint outside the caption's box is still
  // lit where it was, and no pixel of it lies under the card.
  int painted = 0, kept = 0, underCard = 0;
  ForEachPixel(before, body, [&](int x, int y, uint32_t p) {
    if (!BrightRed(p) || caption.Holds(x, y)) return;
    ++painted;
    kept += BrightRed(hover.At(x, y)) ? 1 : 0;
    underCard += card.Holds(x, y) ? 1 : 0;
  });
  ASSERT_GT(painted, 40) << "no raider drawn in his model's box";
  EXPECT_GT(kept, painted * 9 / 10) << "the raider is covered: " << kept << " of " << painted;
  EXPECT_EQ(underCard, 0) << "the card lies over the raider";

  // The card floats above him: its frame's brown is drawn round where its numbers put it, his
  // name is written on it under the portrait, and the caption is not laid over it.
  EXPECT_LE(card.y1, body.y0 + (body.y1 - body.y0) / 4) << "the card is not above the raider";
  EXPECT_LE(std::abs((card.x0 + card.x1) / 2 - (body.x0 + body.x1) / 2), body.x1 - body.x0)
      << "the card is not over the raider: its middle at x " << (card.x0 + card.x1) / 2;
  const auto brown = [](uint32_t p) {
    const int r = static_cast<int>(RedOf(p)), g = static_cast<int>(GreenOf(p)),
              b = static_cast<int>(BlueOf(p));
    return r > 60 && r > g + 12 && g > b + 8 && r < 200;
  };
  const Box nameLine{card.x0 + 4, card.y0 + (card.y1 - card.y0) * 5 / 8, card.x0 + 80,
                     card.y0 + (card.y1 - card.y0) * 7 / 8};
  EXPECT_GT(CountWhere(hover, nameLine, brown), 20) << "no name written on the card";
  EXPECT_FALSE(Overlap(caption, card)) << "the hit chance is laid over the card";

  // The chance is written in white: its letters stand far above the dark box round them, on the
  // raider's red.
  double letters = 0, ground = 0;
  int nLetters = 0, nGround = 0;
  ForEachPixel(hover, caption, [&](int, int, uint32_t p) {
    if (std::min({RedOf(p), GreenOf(p), BlueOf(p)}) > 200) {
      letters += Luma(p), ++nLetters;
    } else {
      ground += Luma(p), ++nGround;
    }
  });
  ASSERT_GT(nLetters, 8) << "no white letters in the caption's box";
  ASSERT_GT(nGround, 0);
  EXPECT_GT(letters / nLetters - ground / nGround, 120.0)
      << "the chance does not stand out: " << letters / nLetters << " on " << ground / nGround;
}

INSTANTIATE_TEST_SUITE_P(FourThirdsAndWide, AimDisplayPlayTest,
                         ::testing::Values(Screen{1024, 768}, Screen{1280, 720}, Screen{960, 540}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace velmor::test
