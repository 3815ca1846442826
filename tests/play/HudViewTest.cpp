// The HUD as the player sees it: the demo mission started as `--mission` starts it, in a real
// window, its own `--screenshot` checked against where the HUD's gadgets stand: the bar's panel
// drawn across the bottom of the screen, the action buttons in their colour, the selected
// soldier's name written out on its label and the portrait drawn.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "game/actors/VelmorActor.h"
#include "game/interface/VelmorHUD.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/mission/VelmorMission.h"
#include "gui/gadgets/VelmorGUICanvas.h"
#include "gui/gadgets/VelmorGUIImageMapItems.h"
#include "gui/gadgets/VelmorGUILabel.h"
#include "gui/system/VelmorInterface.h"
#include "platform/gfx/surfaces/Image.h"
#include "tests/play/PlayTestSupport.h"

namespace velmor::test {
namespace {

// The leftmost and rightmost columns of the rectangle that hold a pixel brighter than `level`.
std::pair<int, int> BrightColumns(const Image& image, const Box& box, int level) {
  int first = -1, last = -1;
  for (int x = box.x0; x < box.x1; ++x) {
    for (int y = box.y0; y < box.y1; ++y) {
      const uint32_t p = image.At(x, y);
      if (static_cast<int>(RedOf(p) + GreenOf(p) + BlueOf(p)) > 3 * level) {
        if (first < 0) first = x;
        last = x;
        break;
      }
    }
  }
  return {first, last};
}

class HudViewTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    // Without its opening cutscene, which hides the HUD while it plays.
    ASSERT_TRUE(DropOpeningCutscene());
  }
};

TEST_F(HudViewTest, TheDemoMissionShowsTheHudWithItsPanelsAndTheSelectedSoldiersName) {
  const std::string shot = out_.File("shot.png");
  std::string caption;
  Box name, move, turn, bar, portrait;
  int nameWidth = 0, unitWidth = 0;
  int ready = 0;
  std::string selected;
  int mode = -1;
  const int code = PlayFrames({"--mission", "Missions/Demo/Mission.xml"}, 600, [&](int frames) {
    // Once the mission has started and the player has the turn, a few frames on, the engine's
    // screenshot is asked for; the frame after it is the one saved.
    if (ready == 0 && PlayerHasTurn()) ready = frames;
    if (ready > 0 && frames == ready + 5) {
      const auto label = VelmorHUD::UnitNameLabel();
      const auto button = VelmorHUD::Button(VelmorHUD::Move);
      const auto beside = VelmorHUD::Button(VelmorHUD::Turn);
      const auto picture = VelmorHUD::UnitPortraitCanvas();
      mode = VelmorGame::ActionMode;
      if (label && button && beside && picture) {
        caption = label->GetCaption();
        nameWidth = label->width;
        name = {label->DrawX, label->DrawY, label->DrawX + 300, label->DrawY + label->height};
        move = {button->X + 4, button->Y + 4, button->X + button->width - 4, button->Y + 12};
        turn = {beside->X + 4, beside->Y + 4, beside->X + beside->width - 4, beside->Y + 12};
        portrait = {picture->X, picture->Y, picture->X + picture->width,
                    picture->Y + picture->height};
        // The label's width with "Unit:" alone, for the name's extent.
        label->SetCaption("Unit:");
        unitWidth = label->width;
        label->SetCaption(caption);
      }
      bar = {380, 700, 560, 704};  // between two rows of buttons
      VelmorGame::GraphicsEngine->TakeScreenshot(shot, 3, nullptr);
    }
    if (ready > 0 && frames == ready + 8) VelmorGame::Terminate();
  });
  ASSERT_EQ(code, 0);
  ASSERT_GT(ready, 0) << "the player never had the turn";
  EXPECT_EQ(caption, "Unit:Sergeant Hale") << "selected " << selected;
  const Image image = ReadPng(shot);
  ASSERT_FALSE(image.Empty());
  ASSERT_EQ(image.width, kWidth);

  // The bar's panel: the theme's dark shade across the bottom, not the scene behind it.
  const Rgb panel = MeanOf(image, bar);
  EXPECT_LT(panel.r + panel.g + panel.b, 3 * 80.0) << panel.r << " " << panel.g << " " << panel.b;
  // Selecting the soldier entered move mode: the move button checked, in the theme's green, the
  // turn button beside it in the theme's blue.
  EXPECT_EQ(mode, VelmorGame::ACTIONMODE_MOVE);
  const Rgb button = MeanOf(image, move);
  EXPECT_GT(button.g, button.b + 15.0) << button.r << " " << button.g << " " << button.b;
  EXPECT_GT(button.g, button.r) << button.r << " " << button.g << " " << button.b;
  const Rgb other = MeanOf(image, turn);
  EXPECT_GT(other.b, other.r + 15.0) << other.r << " " << other.g << " " << other.b;
  // The sergeant's portrait: the blue team's picture fills the canvas.
  const Rgb face = MeanOf(image, portrait);
  EXPECT_GT(face.b, face.r) << face.r << " " << face.g << " " << face.b;

  // The name is written out: light text starts where the label starts and runs as far as the
  // whole caption does, well past "Unit:" alone.
  ASSERT_GT(nameWidth, unitWidth + 40);
  const auto [first, last] = BrightColumns(image, name, 150);
  ASSERT_GE(first, 0) << "no text on the unit label";
  EXPECT_LE(std::abs(first - name.x0), 3);
  EXPECT_GT(last, name.x0 + unitWidth + 40);
  EXPECT_LE(last, name.x0 + nameWidth + 3);
}

}  // namespace
}  // namespace velmor::test
