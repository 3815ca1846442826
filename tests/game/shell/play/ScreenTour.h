#pragma once
// A walk through the game's screens as a player makes it: one step after another at the game's
// input part, each a few frames after the last, clicks through the X server's window events, and
// the game's own screenshots named after the screen they show. With VELMOR_SCREEN_SHOTS set to a
// folder, every screenshot is copied there too (scripts/screen-shots makes the docs' pictures so).

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "game/shell/app/VelmorGame.h"
#include "gui/gadgets/VelmorGUIGadget.h"
#include "gui/input/VelmorGUIMouse.h"
#include "gui/system/VelmorInterface.h"
#include "tests/game/shell/play/PlayTestSupport.h"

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

// True when the gadget is there and drawn: it and every gadget it lies in shown.
inline bool GadgetShown(const VelmorGUIGadget* g) {
  return g && g->Hidden == 0;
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
    const std::string file = out_.File(name + ".png");
    VelmorGame::GraphicsEngine->TakeScreenshot(file, 3, nullptr);
    shots_.push_back({name, file});
    return file;
  }

  // The screenshot saved as `name`, decoded (and copied where VELMOR_SCREEN_SHOTS says).
  Image Shot(const std::string& name) {
    const std::string file = out_.File(name + ".png");
    if (const char* keep = std::getenv("VELMOR_SCREEN_SHOTS"); keep && *keep) {
      namespace fs = std::filesystem;
      std::error_code ec;
      fs::create_directories(keep, ec);
      fs::copy_file(file, fs::path(keep) / (name + ".png"), fs::copy_options::overwrite_existing,
                    ec);
    }
    return ReadPng(file);
  }

  struct Named {
    std::string name, file;
  };
  std::vector<Named> shots_;
};

}  // namespace velmor::test
