// The demo mission's opening as the player sees it in the window: the cinema bars, the dialogue
// box with the sergeant's portrait and line, and the player's clicks on the box that move the
// cutscene on to its end.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "game/script/cutscenes/VelmorCutscene.h"
#include "game/script/cutscenes/VelmorDialogueBox.h"
#include "game/shell/app/VelmorGame.h"
#include "gui/gadgets/VelmorGUICanvas.h"
#include "gui/gadgets/VelmorGUILabel.h"
#include "gui/gadgets/VelmorGUIWindow.h"
#include "gui/system/VelmorInterface.h"
#include "tests/play/PlayTestSupport.h"

namespace velmor::test {
namespace {

class CutsceneViewTest : public PlayTest {};

// Mean red, green and blue of the image over the virtual rectangle, a few pixels in from its
// edges.
Rgb MeanOver(const platform::gfx::Image& image, float x0, float y0, float x1, float y1) {
  const Box box = WindowBox(x0, y0, x1, y1);
  return MeanOf(image, {box.x0 + 3, box.y0 + 3, box.x1 - 3, box.y1 - 3});
}

// The greatest mean of red, green and blue of a pixel in the virtual rectangle.
double Lightest(const platform::gfx::Image& image, float x0, float y0, float x1, float y1) {
  double lightest = 0;
  ForEachPixel(image, WindowBox(x0, y0, x1, y1), [&](int, int, uint32_t p) {
    lightest = std::max(lightest, (RedOf(p) + GreenOf(p) + BlueOf(p)) / 3.0);
  });
  return lightest;
}

bool BoxShown() {
  return VelmorDialogueBox::BoxInterface && VelmorDialogueBox::BoxInterface->Hidden == 0;
}
std::string Line() {
  return VelmorDialogueBox::DialogueLabel ? VelmorDialogueBox::DialogueLabel->Caption : "";
}

TEST_F(CutsceneViewTest, TheOpeningShowsItsLinesInTheBoxAndTheClicksMoveItOn) {
  const std::string shot = out_.File("line.png");
  int shotAt = 0, taps = 0, lastTap = 0;
  std::string secondLine;
  bool ended = false;
  const int code = PlayFrames({"--mission", "Missions/Demo/Mission.xml"}, 2400, [&](int frames) {
    if (taps == 2 && !BoxShown() && VelmorCutscene::QueuedEvents().empty() &&
        VelmorGame::IsBusy() == 0 && VelmorGame::IsWaiting() == 0) {
      ended = true;
      VelmorGame::Terminate();
    }
    if (!BoxShown()) return;
    if (shotAt == 0) {
      // The line has been drawn once before the picture is taken.
      shotAt = frames + 2;
      return;
    }
    if (frames == shotAt) {
      VelmorGame::GraphicsEngine->TakeScreenshot(shot, 3, nullptr);
      return;
    }
    // A click on the box, a few frames after it showed its line.
    if (frames < shotAt + 10 || frames < lastTap + 10 || taps >= 2) return;
    if (taps == 1) {
      if (secondLine.empty()) secondLine = Line();
      if (secondLine.empty()) return;
    }
    TapAt(GadgetCentre(*VelmorDialogueBox::BoxWindow));
    ++taps;
    lastTap = frames;
  });
  ASSERT_EQ(code, 0);
  ASSERT_GT(shotAt, 0) << "the dialogue box never showed";
  EXPECT_EQ(taps, 2);
  EXPECT_EQ(secondLine, "Stay low and watch the windows.");
  EXPECT_TRUE(ended) << "the cutscene did not end after the second click";

  const platform::gfx::Image image = ReadPng(shot);
  ASSERT_FALSE(image.Empty());
  // The cinema bar is black across the top of the screen, with nothing written on it.
  const Rgb bar = MeanOver(image, 0, 0, 1024, 64);
  EXPECT_LT(bar.r + bar.g + bar.b, 6.0);
  // The portrait is the sergeant's blue one; beside it the line's letters are the lightest
  // pixels of the box, lighter than anything the box shows under them.
  const Rgb portrait = MeanOver(image, 132, 582, 260, 710);
  EXPECT_GT(portrait.b, portrait.r + 20.0) << "the portrait is not the blue soldier's";
  const double letters = Lightest(image, 280, 590, 880, 620);
  EXPECT_GT(letters, Lightest(image, 280, 640, 880, 730) + 40.0) << "no letters in the line";
}

}  // namespace
}  // namespace velmor::test
