// The developer console as a developer uses it: the demo mission started in a real window, the
// grave-accent key pressed, a command typed on the keyboard and run with Return, and the game's own
// `--screenshot` checked for the console's lines where the console draws them: the typed line and
// its answer in text, the lines below them empty, the panel darkening the scene behind it.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/script/console/VelmorConsole.h"
#include "game/shell/app/VelmorGame.h"
#include "gui/system/qnGUISystem.h"
#include "platform/gfx/surfaces/Image.h"
#include "tests/game/shell/play/PlayTestSupport.h"

namespace velmor::test {
namespace {

class ConsoleViewTest : public PlayTest {};

// The key events of the console's key, "getdifficultylevel()" and Return, one event a step.
std::vector<std::pair<SDL_Scancode, bool>> Keystrokes() {
  std::vector<std::pair<SDL_Scancode, bool>> out;
  auto tap = [&out](SDL_Scancode code) {
    out.emplace_back(code, true);
    out.emplace_back(code, false);
  };
  tap(SDL_SCANCODE_GRAVE);
  for (char c : std::string("getdifficultylevel")) {
    tap(static_cast<SDL_Scancode>(SDL_SCANCODE_A + (c - 'a')));
  }
  out.emplace_back(SDL_SCANCODE_LSHIFT, true);
  tap(SDL_SCANCODE_9);
  tap(SDL_SCANCODE_0);
  out.emplace_back(SDL_SCANCODE_LSHIFT, false);
  tap(SDL_SCANCODE_RETURN);
  return out;
}

// The share of pixels in the band of screen rows that are bright (console text) and the mean
// brightness of the rest.
struct Band {
  int bright = 0;
  double darkMean = 0.0;
};

Band Measure(const Image& image, int y0, int y1, int x0, int x1) {
  Band band;
  long sum = 0, dark = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const uint32_t p = image.At(x, y);
      const int luma = static_cast<int>((RedOf(p) * 3 + GreenOf(p) * 6 + BlueOf(p)) / 10);
      if (luma > 150) {
        ++band.bright;
      } else {
        sum += luma;
        ++dark;
      }
    }
  }
  band.darkMean = dark > 0 ? static_cast<double>(sum) / static_cast<double>(dark) : 0.0;
  return band;
}

TEST_F(ConsoleViewTest, TheConsoleOpensOnItsKeyAndShowsATypedCommandWithItsAnswer) {
  const std::string shot = out_.File("shot.png");
  const auto strokes = Keystrokes();
  std::size_t next = 0;
  int frames = 0;
  std::string transcript;
  int shown = 0;
  const int code = Play({"--mission", "Missions/Demo/Mission.xml", "--screenshot", shot},
                        [&](const std::string& part) {
                          if (part == "Render") ++frames;
                          if (part == "Input" && frames >= 10 && next < strokes.size()) {
                            KeyEvent(strokes[next].first, strokes[next].second);
                            ++next;
                          }
                          if (part == "Render" && frames == 61) {
                            transcript = VelmorConsole::Transcript();
                            shown = VelmorConsole::IsShown();
                          }
                          if (frames == 62 || frames > 400) VelmorGame::Terminate();
                        });
  ASSERT_EQ(code, 0);
  ASSERT_EQ(next, strokes.size()) << "the keys were not all typed before the screenshot";
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(transcript, "|>getdifficultylevel()|Difficulty:Normal");

  const Image image = ReadPng(shot);
  ASSERT_FALSE(image.Empty());
  ASSERT_EQ(image.width, kWidth);
  ASSERT_EQ(image.height, kHeight);
  // The console's lines are 14 virtual pixels apart from y 8, at x 12; on this 4:3 window the
  // virtual screen is the window. Line 0 is empty, line 1 holds the typed line, line 2 the answer.
  auto line = [&](int n) {
    const int y0 = qnGUISystem::GUIOffsetY + 8 + n * 14;
    return Measure(image, y0, y0 + 14, 12, 400);
  };
  const Band empty = line(0);
  const Band typed = line(1);
  const Band answer = line(2);
  const Band below = line(5);
  EXPECT_EQ(empty.bright, 0);
  EXPECT_GT(typed.bright, 60) << "the typed line is not drawn";
  EXPECT_GT(answer.bright, 40) << "the answer is not drawn";
  EXPECT_EQ(below.bright, 0);
  // The typed line is longer than its answer, and each is drawn as far as its text reaches.
  EXPECT_GT(typed.bright, answer.bright);
  // Behind the text the panel darkens the scene: the rows under the console are darker than the
  // open view below the panel.
  const Band panel = Measure(image, 200, 280, 400, 1000);
  const Band scene = Measure(image, 400, 600, 400, 1000);
  EXPECT_LT(panel.darkMean, scene.darkMean);
}

}  // namespace
}  // namespace velmor::test
