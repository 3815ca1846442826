#pragma once
// A walk through the game's screens as a player makes it: one step after another at the game's
// input part, each a few frames after the last, clicks through the X server's window events, and
// the game's own screenshots named after the screen they show. With VELMOR_SCREEN_SHOTS set to a
// folder, every screenshot is copied there too (scripts/screen-shots makes the docs' pictures so).

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "game/shell/app/VelmorGame.h"
#include "gui/gadgets/VelmorGUIButton.h"
#include "gui/gadgets/VelmorGUIGadget.h"
#include "gui/input/VelmorGUIMouse.h"
#include "gui/system/VelmorInterface.h"
#include "tests/play/PlayTestSupport.h"

namespace velmor::test {

// A gadget of the named screen; null when either is missing.
inline VelmorGUIGadget* ScreenGadget(const std::string& screen, const std::string& gadget) {
  auto s = VelmorInterface::FindByName(screen);
  return s ? s->GetGadgetByName(gadget) : nullptr;
}

// True when the named screen is there and shown.
inline bool ScreenShown(const std::string& screen) {
  auto s = VelmorInterface::FindByName(screen);
  return s && s->Hidden == 0;
}

// True when the gadget is there and drawn (hiding a gadget hides what lies in it).
inline bool GadgetShown(const VelmorGUIGadget* g) {
  return g && g->Hidden == 0;
}

// The share (0 to 1) of the box's pixels inside the picture that `test` passes.
template <class Test>
double ShareWhere(const Image& image, const Box& box, Test test) {
  int n = 0, all = 0;
  ForEachPixel(image, box, [&](int x, int y, uint32_t c) {
    ++all;
    n += test(x, y, c) ? 1 : 0;
  });
  return all == 0 ? 0.0 : static_cast<double>(n) / all;
}

// The share of the box's pixels a viewer tells apart from the box's mean colour: near 0 for a
// flat patch (a plain square, an empty background), well above it for a picture or a caption.
inline double Unevenness(const Image& image, const Box& box) {
  const Rgb m = MeanOf(image, box);
  return ShareWhere(image, box, [&](int, int, uint32_t c) {
    const Rgb v = RgbOf(c);
    return std::abs(v.r - m.r) + std::abs(v.g - m.g) + std::abs(v.b - m.b) > 24;
  });
}

// The share of the box's pixels that differ between two pictures of the same size.
inline double ChangedShare(const Image& a, const Image& b, const Box& box) {
  return ShareWhere(a, box, [&](int x, int y, uint32_t c) { return Differ(c, b.At(x, y)); });
}

// The smallest box holding every pixel of `within` that differs between the two pictures; an
// empty box when none does.
inline Box ChangedBounds(const Image& a, const Image& b, const Box& within) {
  Box out{1 << 20, 1 << 20, -1, -1};
  ForEachPixel(a, within, [&](int x, int y, uint32_t c) {
    if (!Differ(c, b.At(x, y))) return;
    out.x0 = std::min(out.x0, x), out.y0 = std::min(out.y0, y);
    out.x1 = std::max(out.x1, x + 1), out.y1 = std::max(out.y1, y + 1);
  });
  return out.x1 < 0 ? Box{} : out;
}

// The box grown by `margin` pixels on every side.
inline Box Grown(const Box& b, int margin) {
  return {b.x0 - margin, b.y0 - margin, b.x1 + margin, b.y1 + margin};
}

// A column of buttons as the player sees it: the most rows one after another, from the top of the
// first button to the bottom of the last, in which the column's middle shows nothing but the
// background (the same colour as the screen a little left of the column). A hole where a button
// is missing is a long run; the spacing between buttons is a short one.
inline int LongestBareRun(const Image& image, const std::vector<Box>& column) {
  if (column.empty()) return 0;
  int top = 1 << 20, bottom = -1, left = 1 << 20, right = -1;
  for (const Box& b : column) {
    top = std::min(top, b.y0), bottom = std::max(bottom, b.y1);
    left = std::min(left, b.x0), right = std::max(right, b.x1);
  }
  const int outside = std::max(0, left - 12);
  int run = 0, longest = 0;
  for (int y = std::max(top, 0); y < std::min(bottom, image.height); ++y) {
    int drawn = 0;
    for (int x = left + 4; x < right - 4; x += 4)
      drawn += Differ(image.At(x, y), image.At(outside, y));
    run = drawn == 0 ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

// The window boxes of the shown buttons of the screen whose left edge is at x, top to bottom.
inline std::vector<Box> ButtonColumn(const std::string& screen, int x) {
  std::vector<Box> out;
  auto s = VelmorInterface::FindByName(screen);
  if (!s) return out;
  for (VelmorGUIGadget* g : s->CreateListOfGadgets()) {
    if (g->X == x && g->Hidden == 0 && dynamic_cast<VelmorGUIButton*>(g)) {
      out.push_back(GadgetBox(*g));
    }
  }
  std::sort(out.begin(), out.end(), [](const Box& a, const Box& b) { return a.y0 < b.y0; });
  return out;
}

// The left button going down or up at the window pixel, alone (a drag's ends).
inline void ButtonAt(WindowPoint at, bool down) {
  SDL_Event ev{};
  ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  ev.button.button = SDL_BUTTON_LEFT;
  ev.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  ev.button.clicks = 1;
  ev.button.x = at.x;
  ev.button.y = at.y;
  PushWindowEvent(ev);
}

class ScreenTourTest : public PlayTest {
 protected:
  // A step runs at the input part of a frame; it returns true once done, and the next step runs
  // `gap` frames later at the earliest.
  using Step = std::function<bool(int frame)>;

  // Runs the steps in order with the command line `args`; the run ends after the last step or at
  // `limit` frames. Returns how many steps were done.
  int Tour(const std::vector<std::string>& args, const std::vector<Step>& steps, int limit = 1500,
           int gap = 6) {
    int frames = 0, step = 0, ready = 0;
    const int code = Play(args, [&](const std::string& part) {
      if (part == "Render" && ++frames > limit) VelmorGame::Terminate();
      if (part != "Input" || frames < ready) return;
      if (step >= static_cast<int>(steps.size())) {
        VelmorGame::Terminate();
        return;
      }
      if (steps[static_cast<std::size_t>(step)](frames)) {
        ++step;
        ready = frames + gap;
      }
    });
    EXPECT_EQ(code, 0);
    return step;
  }

  // Asks for the game's screenshot of the next frame, saved as `name`.png; returns the file.
  std::string Shoot(const std::string& name) {
    std::string file = out_.File(name + ".png");
    VelmorGame::GraphicsEngine->TakeScreenshot(file, 3, nullptr);
    shots_.push_back({name, file});
    return file;
  }

  // The screenshot saved as `name`, decoded.
  Image Shot(const std::string& name) { return ReadPng(out_.File(name + ".png")); }

  // Every screenshot taken is copied where VELMOR_SCREEN_SHOTS says, whatever the checks found.
  void TearDown() override {
    if (const char* keep = std::getenv("VELMOR_SCREEN_SHOTS"); keep && *keep) {
      namespace fs = std::filesystem;
      std::error_code ec;
      fs::create_directories(keep, ec);
      for (const Named& s : shots_) {
        if (fs::exists(s.file, ec)) {
          fs::copy_file(s.file, fs::path(keep) / (s.name + ".png"),
                        fs::copy_options::overwrite_existing, ec);
        }
      }
    }
    PlayTest::TearDown();
  }

  struct Named {
    std::string name, file;
  };
  std::vector<Named> shots_;
};

}  // namespace velmor::test
