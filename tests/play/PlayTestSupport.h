#pragma once
// The game run as a player runs it: from a copy of the demo's data folder, with main()'s switches,
// in its own window on a private X server (drawn by the OpenGL renderer), through the real
// application and its loop. The clock is the test's: every frame moves it one game step on, so a
// run takes the same steps however slowly the software rasteriser draws. An observer sees every
// part of every step, as the game names them, and may end the run.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/tv3d65/core/CTVWindow.h"
#include "foundation/tv3d65/core/TVValueRecords.h"
#include "game/actors/VelmorActor.h"
#include "game/script/cutscenes/VelmorCutscene.h"
#include "game/shell/app/VelmorApplication.h"
#include "game/shell/app/VelmorEngineModule.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/mission/VelmorMission.h"
#include "gui/gadgets/VelmorGUIGadget.h"
#include "gui/system/VelmorInterface.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "gui/system/qnGUISystem.h"
#include "platform/audio/AudioTesting.h"
#include "platform/gfx/core/Display.h"
#include "platform/gfx/surfaces/Image.h"
#include "platform/os/Clock.h"
#include "platform/os/CommandLine.h"
#include "platform/os/SdlWindow.h"
#include "tests/support/Files.h"
#include "tests/support/FreshState.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPaths.h"
#include "tests/support/UserFolders.h"
#include "tests/support/VirtualDisplay.h"

namespace velmor::test {

// What the play tests read their screenshots with.
using platform::gfx::BlueOf;
using platform::gfx::GreenOf;
using platform::gfx::Image;
using platform::gfx::RedOf;

// ---- The player's hands: the window system's events, pushed as SDL would queue them ----

// A window pixel.
struct WindowPoint {
  int x = 0, y = 0;
};

// Queues `ev` as an event of the game's window (its window id filled in).
inline void PushWindowEvent(SDL_Event& ev) {
  const CTVWindow* window = CTVWindow::Current();
  ASSERT_NE(window, nullptr);
  SDL_Window* sdl = platform::os::SdlWindowOf(window->hWnd);
  ASSERT_NE(sdl, nullptr);
  const Uint32 id = SDL_GetWindowID(sdl);
  switch (ev.type) {
    case SDL_MOUSEMOTION:
      ev.motion.windowID = id;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      ev.button.windowID = id;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      ev.key.windowID = id;
      break;
    default:
      ADD_FAILURE() << "no window for event " << ev.type;
      return;
  }
  ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
}

// Pushes the window system's events of a press and release at the window pixel (x, y), as a
// touchpad tap gives them: both may arrive between two game steps.
inline void TapAt(int x, int y) {
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event ev{};
    ev.type = type;
    ev.button.button = SDL_BUTTON_LEFT;
    ev.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    ev.button.clicks = 1;
    ev.button.x = x;
    ev.button.y = y;
    PushWindowEvent(ev);
  }
}

inline void TapAt(WindowPoint at) {
  TapAt(at.x, at.y);
}

// The pointer moved to the window pixel, as the window system reports a mouse move.
inline void PointAt(WindowPoint at) {
  SDL_Event ev{};
  ev.type = SDL_MOUSEMOTION;
  ev.motion.x = at.x;
  ev.motion.y = at.y;
  PushWindowEvent(ev);
}

// The window system's event of a key going down or up.
inline void KeyEvent(SDL_Scancode code, bool down) {
  SDL_Event ev{};
  ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  ev.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  ev.key.keysym.scancode = code;
  PushWindowEvent(ev);
}

// ---- Where things are in the window ----

// A rectangle of window pixels, ends excluded.
struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int Area() const { return std::max(0, x1 - x0) * std::max(0, y1 - y0); }
  // True when (x, y) lies in the box grown by `margin` on every side.
  bool Holds(int x, int y, int margin = 0) const {
    return x >= x0 - margin && x < x1 + margin && y >= y0 - margin && y < y1 + margin;
  }
  // True when the whole box lies in a picture of that size.
  bool Within(int width, int height) const {
    return x0 >= 0 && y0 >= 0 && x1 <= width && y1 <= height;
  }
};

// The window pixel that the GUI reads as its virtual coordinate.
inline int WindowX(float x) {
  return qnGUISystem::GUIOffsetX + static_cast<int>(std::ceil(x * qnGUISystem::GUIScaleX));
}
inline int WindowY(float y) {
  return qnGUISystem::GUIOffsetY + static_cast<int>(std::ceil(y * qnGUISystem::GUIScaleY));
}

// The window pixels of the GUI's virtual rectangle (x0, y0)-(x1, y1).
inline Box WindowBox(float x0, float y0, float x1, float y1) {
  return {WindowX(x0), WindowY(y0), WindowX(x1), WindowY(y1)};
}

// The window pixels a gadget covers.
inline Box GadgetBox(const VelmorGUIGadget& g) {
  return WindowBox(static_cast<float>(g.X), static_cast<float>(g.Y),
                   static_cast<float>(g.X + g.width), static_cast<float>(g.Y + g.height));
}

// The window pixel at the centre of a gadget, where a player clicks it.
inline WindowPoint GadgetCentre(const VelmorGUIGadget& g) {
  return {WindowX(static_cast<float>(g.X) + static_cast<float>(g.width) / 2.0f),
          WindowY(static_cast<float>(g.Y) + static_cast<float>(g.height) / 2.0f)};
}

// A tap on the centre of the gadget; false when it is missing or hidden.
inline bool TapGadget(const VelmorGUIGadget* g) {
  if (!g || g->Hidden == 1) return false;
  TapAt(GadgetCentre(*g));
  return true;
}

// Where a world point lands in the window, to the fraction of a pixel.
struct ScreenPoint {
  float x = 0, y = 0;
};

inline ScreenPoint Project(float x, float y, float z) {
  ScreenPoint s;
  VelmorGame::GraphicsEngine->Project3DPointTo2D(x, y, z, s.x, s.y);
  return s;
}
inline ScreenPoint Project(const cTV_3DVECTOR& p) {
  return Project(p.x, p.y, p.z);
}

// The window pixel a world point lands on.
inline WindowPoint ProjectToPixel(float x, float y, float z) {
  const ScreenPoint s = Project(x, y, z);
  return {static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y))};
}

// The eight corners of the box from `lo` to `hi`.
inline std::vector<cTV_3DVECTOR> Corners(const cTV_3DVECTOR& lo, const cTV_3DVECTOR& hi) {
  std::vector<cTV_3DVECTOR> out;
  for (int i = 0; i < 8; ++i) {
    out.push_back({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
  }
  return out;
}

// The window pixels that hold the projections of the world points, however far off the window.
inline Box ProjectedBounds(const std::vector<cTV_3DVECTOR>& points) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const cTV_3DVECTOR& p : points) {
    const ScreenPoint s = Project(p);
    x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
  }
  return {static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
          static_cast<int>(std::ceil(x1)), static_cast<int>(std::ceil(y1))};
}

// The same, clipped to a window of that size.
inline Box ProjectedBox(const std::vector<cTV_3DVECTOR>& points, int width, int height) {
  const Box b = ProjectedBounds(points);
  return {std::clamp(b.x0, 0, width), std::clamp(b.y0, 0, height), std::clamp(b.x1, 0, width),
          std::clamp(b.y1, 0, height)};
}

// ---- What a screenshot shows ----

// A colour's channels as numbers to average and compare.
struct Rgb {
  double r = 0, g = 0, b = 0;
};

inline Rgb RgbOf(uint32_t c) {
  return {static_cast<double>(platform::gfx::RedOf(c)),
          static_cast<double>(platform::gfx::GreenOf(c)),
          static_cast<double>(platform::gfx::BlueOf(c))};
}

// The brightness the eye sees in a colour.
inline double Luma(uint32_t c) {
  const Rgb v = RgbOf(c);
  return 0.299 * v.r + 0.587 * v.g + 0.114 * v.b;
}

// How far apart two colours are: the sum of their channels' differences.
inline int ColourDistance(uint32_t a, uint32_t b) {
  const Rgb p = RgbOf(a), q = RgbOf(b);
  return static_cast<int>(std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b));
}

// Two colours a viewer tells apart (more than the rasteriser's dithering between two frames).
inline bool Differ(uint32_t a, uint32_t b) {
  return ColourDistance(a, b) > 24;
}

// Calls `visit(x, y, colour)` for each pixel of the box inside the picture.
template <class Visit>
void ForEachPixel(const platform::gfx::Image& image, const Box& box, Visit visit) {
  for (int y = std::max(box.y0, 0); y < std::min(box.y1, image.height); ++y) {
    for (int x = std::max(box.x0, 0); x < std::min(box.x1, image.width); ++x) {
      visit(x, y, image.At(x, y));
    }
  }
}

// How many pixels of the box (those inside the picture) pass `test`.
template <class Test>
int CountWhere(const platform::gfx::Image& image, const Box& box, Test test) {
  int n = 0;
  ForEachPixel(image, box, [&](int, int, uint32_t c) { n += test(c) ? 1 : 0; });
  return n;
}

// The mean colour over the pixels of the box inside the picture; black when there are none.
inline Rgb MeanOf(const platform::gfx::Image& image, const Box& box) {
  Rgb m;
  double n = 0;
  ForEachPixel(image, box, [&](int, int, uint32_t c) {
    const Rgb v = RgbOf(c);
    m.r += v.r, m.g += v.g, m.b += v.b;
    n += 1;
  });
  if (n > 0) m.r /= n, m.g /= n, m.b /= n;
  return m;
}

// The square of half-size `half` around the pixel, its middle row and column included.
inline Box Around(int x, int y, int half) {
  return {x - half, y - half, x + half + 1, y + half + 1};
}

// ---- The game's state as the player meets it ----

// One of the game's screens is up.
inline bool Shown(VelmorInterfaceManager::Screen which) {
  const auto screen = VelmorInterfaceManager::Get(which);
  return screen && screen->Hidden == 0;
}

// A gadget of one of the game's screens, by name (null when the screen or gadget is missing).
inline VelmorGUIGadget* Gadget(VelmorInterfaceManager::Screen which, const std::string& name) {
  const auto screen = VelmorInterfaceManager::Get(which);
  return screen ? screen->GetGadgetByName(name) : nullptr;
}

// A soldier of the level being played, by name.
inline std::shared_ptr<VelmorActor> Actor(const std::string& name) {
  return VelmorGame::CurrentLevel ? VelmorGame::CurrentLevel->GetActor(name) : nullptr;
}

// The name of the soldier selected; empty without one.
inline std::string SelectedName() {
  const auto actor = VelmorGame::SelectedActor();
  return actor ? actor->getName() : std::string();
}

// The mission has started and the game waits on the player: nothing playing out, nothing queued.
inline bool PlayerHasTurn() {
  return VelmorGame::CurrentMission && VelmorGame::CurrentMission->Started == 1 &&
         VelmorGame::IsBusy() == 0 && VelmorGame::IsWaiting() == 0;
}

// A cutscene plays on its screen (a mission's intro or opening).
inline bool IntroPlaying() {
  const auto& screen = VelmorCutscene::CutsceneInterface;
  return screen && screen->Hidden == 0 && !VelmorCutscene::ActiveEvents().empty();
}

// The mission's result is up: won or lost.
inline bool MissionOver() {
  return Shown(VelmorInterfaceManager::MissionComplete) ||
         Shown(VelmorInterfaceManager::MissionFailed);
}

// The squad has the turn and the game waits for the player's orders: no cutscene, no result.
inline bool SquadsTurn() {
  return !MissionOver() && PlayerHasTurn() &&
         VelmorGame::ActionMode != VelmorGame::ACTIONMODE_CUTSCENE && VelmorGame::CurrentPlayer &&
         VelmorGame::CurrentPlayer->Team == VelmorPlayer::TEAM_GOODIES;
}

// The computer plays its turn; the player watches.
inline bool ComputersTurn() {
  return !MissionOver() && VelmorGame::CurrentPlayer &&
         VelmorGame::CurrentPlayer->Team != VelmorPlayer::TEAM_GOODIES;
}

// The window pixel nearest to where the point of the world is drawn.
inline std::pair<int, int> WorldPixel(float x, float y, float z) {
  float sx = 0, sy = 0;
  VelmorGame::GraphicsEngine->Project3DPointTo2D(x, y, z, sx, sy);
  return {static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy))};
}

// The player's settings file as the options screen leaves it (`ini`, CR LF lines), written before
// the game starts. Call within ASSERT_NO_FATAL_FAILURE.
inline void WriteUserSettings(const std::string& ini) {
  const char* data = std::getenv("XDG_DATA_HOME");
  ASSERT_NE(data, nullptr);
  const std::filesystem::path folder = std::filesystem::path(data) / "Ombrith/Velmor";
  std::filesystem::create_directories(folder);
  WriteFile((folder / "Game.ini").string(), ini);
}

class PlayTest : public FreshStateTest {
 protected:
  static constexpr int kWidth = 1024, kHeight = 768;

  PlayTest() = default;
  // A desktop of another size (the game's window takes the size its settings name).
  PlayTest(int width, int height) : display_{width, height} {}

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

  // Replaces the first `from` after the first `after` (the start when empty) in the copy of the
  // data file `file` (relative to the data folder); false, with a failure, when it is not there.
  bool ReplaceInData(const std::string& file, const std::string& from, const std::string& to,
                     const std::string& after = "") {
    const std::string path = (base_.Path() / file).string();
    std::string text = ReadFile(path);
    const std::size_t start = after.empty() ? 0 : text.find(after);
    const std::size_t at = start == std::string::npos ? start : text.find(from, start);
    if (at == std::string::npos) {
      ADD_FAILURE() << file << " holds no " << from << (after.empty() ? "" : " after " + after);
      return false;
    }
    text.replace(at, from.size(), to);
    WriteFile(path, text);
    return true;
  }

  // The demo mission without its opening cutscene: it hands the turn to the player as soon as it
  // has settled.
  bool DropOpeningCutscene() {
    return ReplaceInData("Missions/Demo/Mission.xml", "OnStartCutscene=\"Missions/Demo/Intro.lua\"",
                         "OnStartCutscene=\"\"");
  }

  // Play() with `frame` called once a frame, at its render, with the frame's number (from 1); the
  // run is ended after `limit` frames, so that a test waiting for what never comes still ends.
  int PlayFrames(const std::vector<std::string>& args, int limit,
                 const std::function<void(int)>& frame) {
    int frames = 0;
    return Play(args, [&](const std::string& part) {
      if (part != "Render") return;
      frame(++frames);
      if (frames > limit) VelmorGame::Terminate();
    });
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
