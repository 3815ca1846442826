// The ID card and the unit scanner as the player sees them in the game's own window, on the demo
// mission with the cards switched on in the player's settings: the pointer over the enemy soldier
// brings up his card, standing on the point 2.5 units above him (his portrait in its window, his
// name and his points written on the plate); a click on the HUD's scanner button turns the portrait
// into the scanner, with the sergeant's blip in its middle and the enemy's as far from it as the
// scanner's scale puts him.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "game/actors/VelmorActor.h"
#include "game/interface/VelmorActorIDCard.h"
#include "game/interface/VelmorHUD.h"
#include "game/interface/VelmorUnitScanner.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/mission/VelmorMission.h"
#include "gui/gadgets/VelmorGUIButton.h"
#include "gui/gadgets/VelmorGUICanvas.h"
#include "gui/gadgets/VelmorGUIImageOverlay.h"
#include "gui/system/VelmorGUIScripts.h"
#include "gui/system/VelmorInterface.h"
#include "platform/gfx/surfaces/Image.h"
#include "tests/play/PlayTestSupport.h"

namespace velmor::test {
namespace {

// How many pixels of the box are a shade of the colour: the colour scaled by one factor
// between `least` and 1.1 (the card is drawn half-transparent, which darkens every colour of it
// alike), within 14 in each channel.
int CountShades(const Image& image, const Box& box, int r, int g, int b, double least) {
  return CountWhere(image, box, [&](uint32_t p) {
    const double pr = RedOf(p), pg = GreenOf(p), pb = BlueOf(p);
    const double k = (pr + pg + pb) / (r + g + b);
    return k >= least && k <= 1.1 && std::abs(pr - k * r) <= 14 && std::abs(pg - k * g) <= 14 &&
           std::abs(pb - k * b) <= 14;
  });
}

// The centre of the rectangle's pixels that are clearly of one primary hue (0 red, 1 green):
// that channel above 150 and over both others by 80; false when there are none.
bool HueCentre(const Image& image, const Box& box, int hue, double& cx, double& cy) {
  if (!box.Within(image.width, image.height)) return false;
  double sx = 0, sy = 0, n = 0;
  ForEachPixel(image, box, [&](int x, int y, uint32_t p) {
    const int c[3] = {static_cast<int>(RedOf(p)), static_cast<int>(GreenOf(p)),
                      static_cast<int>(BlueOf(p))};
    const int other1 = c[(hue + 1) % 3], other2 = c[(hue + 2) % 3];
    if (c[hue] > 150 && c[hue] > other1 + 80 && c[hue] > other2 + 80) {
      sx += x;
      sy += y;
      n += 1;
    }
  });
  if (n == 0) return false;
  cx = sx / n + 0.5;
  cy = sy / n + 0.5;
  return true;
}

class UnitReadoutsViewTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    ASSERT_TRUE(DropOpeningCutscene());
    // The player has switched the ID cards on.
    ASSERT_NO_FATAL_FAILURE(WriteUserSettings("[Game]\r\nShowIDCard=1\r\n"));
  }
};

TEST_F(UnitReadoutsViewTest, TheEnemysCardFloatsOverHimAndTheScannerButtonShowsTheScanner) {
  const std::string cardShot = out_.File("card.png");
  const std::string scannerShot = out_.File("scanner.png");
  int ready = 0, hovered = 0, clicked = 0;
  Box card, portrait;
  int overlayShown = 0, scannerOn = 0, newEnemies = 0;
  std::string name;
  const int code = PlayFrames({"--mission", "Missions/Demo/Mission.xml"}, 900, [&](int frames) {
    if (ready == 0 && PlayerHasTurn()) ready = frames;
    const auto& level = VelmorGame::CurrentLevel;
    const auto raider = level ? level->GetActor("Raider") : nullptr;
    if (ready > 0 && frames == ready + 3) {
      // The raider stands out of view: the new-enemies button brings the camera to him.
      const auto button = VelmorHUD::NewEnemiesButton();
      if (button && button->Hidden == 0) {
        TapAt(GadgetCentre(*button));
        newEnemies = 1;
      }
    }
    if (ready > 0 && frames == ready + 12 && raider) {
      // The pointer onto the raider's chest.
      gui::GuiProjection at;
      gui::ProjectToGui(raider->XPos, raider->YPos + 1.2f, raider->ZPos, at);
      PointAt({static_cast<int>(at.x), static_cast<int>(at.y)});
      hovered = frames;
    }
    if (hovered > 0 && frames == hovered + 6 && raider && raider->IDCard) {
      const auto& overlay = raider->IDCard->Overlay;
      overlayShown = overlay && overlay->IsHidden() == 0 ? 1 : 0;
      name = raider->GetDisplayName();
      // Where the card's anchor, 2.5 above the soldier, falls: the middle of the card's bottom
      // edge (the card floats over him rather than covering him).
      gui::GuiProjection anchor;
      gui::ProjectToGui(raider->XPos, raider->YPos + 2.5f, raider->ZPos, anchor);
      const int x0 = static_cast<int>(std::lround(anchor.x)) - 128;
      const int y0 = static_cast<int>(std::lround(anchor.y)) - 128;
      card = {x0, y0, x0 + 256, y0 + 128};
      VelmorGame::GraphicsEngine->TakeScreenshot(cardShot, 3, nullptr);
    }
    if (hovered > 0 && frames == hovered + 8) {
      const auto canvas = VelmorHUD::UnitPortraitCanvas();
      const VelmorGUIGadget* button = VelmorHUD::Interface()->GetGadgetByName("ScannerButton");
      if (canvas && button) {
        portrait = {canvas->X, canvas->Y, canvas->X + canvas->width, canvas->Y + canvas->height};
        TapAt(GadgetCentre(*button));
        clicked = frames;
      }
    }
    if (clicked > 0 && frames == clicked + 6) {
      scannerOn = VelmorHUD::ScannerOn();
      VelmorGame::GraphicsEngine->TakeScreenshot(scannerShot, 3, nullptr);
    }
    if (clicked > 0 && frames == clicked + 9) VelmorGame::Terminate();
  });
  ASSERT_EQ(code, 0);
  ASSERT_GT(ready, 0) << "the player never had the turn";
  ASSERT_EQ(newEnemies, 1) << "no new-enemies button";
  ASSERT_GT(hovered, 0);

  // ---- The card ----
  ASSERT_EQ(overlayShown, 1) << "the raider's card was not shown under the pointer";
  EXPECT_EQ(name, "Raider");
  const Image shot = ReadPng(cardShot);
  ASSERT_FALSE(shot.Empty());
  // The card is drawn at half its surface's size: its portrait window spans (9, 10)-(73, 74) of
  // it and shows the raider's red portrait.
  const Box window = {card.x0 + 14, card.y0 + 15, card.x0 + 68, card.y0 + 69};
  ASSERT_TRUE(window.Within(shot.width, shot.height)) << "the card's portrait is off the screen";
  const Rgb face = MeanOf(shot, window);
  EXPECT_GT(face.r, face.g + 40.0) << face.r << " " << face.g << " " << face.b;
  EXPECT_GT(face.r, face.b + 40.0) << face.r << " " << face.g << " " << face.b;
  // The plate's brown edge frames the card where the anchor puts it (its left side lies over the
  // briefing window): along its right side, its top and its bottom, and not a few pixels outside.
  const auto edgeShades = [&shot](const Box& box) {
    return CountShades(shot, box, 120, 96, 70, 0.35);
  };
  EXPECT_GT(edgeShades({card.x1 - 6, card.y0 + 20, card.x1 + 1, card.y0 + 108}), 70);
  EXPECT_GT(edgeShades({card.x0 + 80, card.y0 - 3, card.x0 + 240, card.y0 + 4}), 140);
  EXPECT_GT(edgeShades({card.x0 + 80, card.y1 - 6, card.x0 + 240, card.y1 + 1}), 140);
  EXPECT_LT(edgeShades({card.x1 + 6, card.y0 + 20, card.x1 + 14, card.y0 + 108}), 10);
  EXPECT_LT(edgeShades({card.x0 + 80, card.y0 - 14, card.x0 + 240, card.y0 - 6}), 10);
  // The name in its brown under the portrait; the points in the lighter shade to its right.
  const Box nameBox = {card.x0 + 4, card.y0 + 79, card.x0 + 120, card.y0 + 110};
  // (The card floats over the dark sky here: drawn half-transparent, its name keeps about half
  // its brightness.)
  EXPECT_GT(CountShades(shot, nameBox, 169, 127, 89, 0.45), 20);
  const Box hpBox = {card.x0 + 88, card.y0 + 34, card.x0 + 184, card.y0 + 58};
  const Box apBox = {card.x0 + 184, card.y0 + 34, card.x0 + 252, card.y0 + 58};
  EXPECT_GT(CountShades(shot, hpBox, 204, 185, 168, 0.6), 20);
  EXPECT_GT(CountShades(shot, apBox, 204, 185, 168, 0.6), 20);

  // ---- The scanner ----
  ASSERT_GT(clicked, 0);
  EXPECT_EQ(scannerOn, 1);
  const Image radar = ReadPng(scannerShot);
  ASSERT_FALSE(radar.Empty());
  // The sergeant's green blip in the portrait's middle; the raider's red one about 12.7 units
  // away, 64/50 scanner pixels a unit, on a 128-pixel scanner shown 96 pixels wide.
  const double cx = (portrait.x0 + portrait.x1) / 2.0, cy = (portrait.y0 + portrait.y1) / 2.0;
  double gx = 0, gy = 0, ex = 0, ey = 0;
  ASSERT_TRUE(HueCentre(radar, portrait, 1, gx, gy)) << "no friendly blip";
  ASSERT_TRUE(HueCentre(radar, portrait, 0, ex, ey)) << "no enemy blip";
  EXPECT_LT(std::hypot(gx - cx, gy - cy), 2.5) << gx << "," << gy;
  const double apart = std::hypot(9.0, 9.0) / 50.0 * 64.0 * 96.0 / 128.0;
  EXPECT_NEAR(std::hypot(ex - gx, ey - gy), apart, 2.5) << ex << "," << ey;
}

}  // namespace
}  // namespace velmor::test
