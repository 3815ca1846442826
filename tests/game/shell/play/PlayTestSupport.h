#pragma once
// The game run as a player runs it: from a copy of the demo's data folder, with main()'s switches,
// in its own window on a private X server (drawn by the OpenGL renderer), through the real
// application and its loop. The clock is the test's: every frame moves it one game step on, so a
// run takes the same steps however slowly the software rasteriser draws. An observer sees every
// part of every step, as the game names them, and may end the run.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/tv3d65/core/CTVWindow.h"
#include "game/shell/app/VelmorApplication.h"
#include "game/shell/app/VelmorEngineModule.h"
#include "game/shell/app/VelmorGame.h"
#include "platform/audio/AudioTesting.h"
#include "platform/gfx/core/Display.h"
#include "platform/gfx/surfaces/Image.h"
#include "platform/os/Clock.h"
#include "platform/os/CommandLine.h"
#include "platform/os/SdlWindow.h"
#include "tests/support/Files.h"
#include "tests/support/FreshState.h"
#include "tests/support/TempDir.h"
#include "tests/support/UserFolders.h"
#include "tests/support/VirtualDisplay.h"

namespace velmor::test {

// Pushes the window system's events of a press and release at the window pixel (x, y), as a
// touchpad tap gives them: both may arrive between two game steps.
inline void TapAt(int x, int y) {
  const CTVWindow* window = CTVWindow::Current();
  ASSERT_NE(window, nullptr);
  SDL_Window* sdl = platform::os::SdlWindowOf(window->hWnd);
  ASSERT_NE(sdl, nullptr);
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event ev{};
    ev.type = type;
    ev.button.windowID = SDL_GetWindowID(sdl);
    ev.button.button = SDL_BUTTON_LEFT;
    ev.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    ev.button.clicks = 1;
    ev.button.x = x;
    ev.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
  }
}

class PlayTest : public FreshStateTest {
 protected:
  static constexpr int kWidth = 1024, kHeight = 768;

  void SetUp() override {
    FreshStateTest::SetUp();
    EngineModuleInit();
    ResetClassWideState();
    platform::audio::testing::UseTestDevices({"Speakers"});
    platform::os::Clock::UseManual(100.0);
    ASSERT_TRUE(display_.Ok()) << display_.Error();
    namespace fs = std::filesystem;
    const fs::path data = fs::path(VELMOR_FIXTURE_DIR).parent_path().parent_path() / "data";
    fs::copy(data, base_.Path(), fs::copy_options::recursive);
  }

  void TearDown() override {
    VelmorGame::StepObserver = nullptr;
    FreshStateTest::TearDown();
  }

  // Runs the game with the command line `args` (after the program name) as main() does, on the
  // window layer; every step part goes to `observe` first. Returns the exit code.
  int Play(const std::vector<std::string>& args, std::function<void(const std::string&)> observe) {
    using platform::os::CommandLine;
    CommandLine::Register({"screenshot", "FILE", "screenshot"});
    CommandLine::Register({"mission", "FILE", "mission"});
    std::vector<const char*> argv{"velmor"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    if (CommandLine::Parse(static_cast<int>(argv.size()), argv.data(), out, err)) {
      ADD_FAILURE() << "bad command line: " << err.str();
      return -1;
    }
    if (platform::gfx::StartDisplay(false, err_) != platform::gfx::DisplayLayer::Window) {
      ADD_FAILURE() << "no window: " << err_.str();
      return -1;
    }
    VelmorGame::StepObserver = [observe = std::move(observe)](const char* part) {
      const std::string p = part;
      if (p == "Render") platform::os::Clock::Advance(VelmorGame::FixedDelta);
      observe(p);
    };
    return VelmorRunApplication();
  }

  // The PNG at `file`, decoded; empty when it cannot be read.
  static platform::gfx::Image ReadPng(const std::string& file) {
    platform::gfx::Image image;
    std::string error;
    if (!platform::gfx::DecodePng(ReadFile(file), image, error)) ADD_FAILURE() << error;
    return image;
  }

  TempDir base_;
  TempDir out_;

 private:
  VirtualDisplay display_{kWidth, kHeight};
  TempUserFolders users_;
  WorkingFolder working_{base_.Path()};
  std::ostringstream err_;
};

}  // namespace velmor::test
