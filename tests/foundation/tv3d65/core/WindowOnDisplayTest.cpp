// The render window on a real (virtual) display: SDL's events reach the message pump and the input
// state with the engine's key codes and the window's client positions; focus loss suspends and the
// close button quits.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>
#include <vector>

#include "foundation/tv3d65/core/CTVWindow.h"
#include "platform/gfx/core/Device.h"
#include "platform/gfx/core/Display.h"
#include "platform/gfx/core/Engine.h"
#include "platform/gfx/core/Input.h"
#include "platform/os/Cursor.h"
#include "platform/os/SdlWindow.h"
#include "platform/os/Window.h"
#include "tests/support/Files.h"
#include "tests/support/FreshState.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"
#include "tests/support/VirtualDisplay.h"

namespace gfx = platform::gfx;
namespace os = platform::os;

namespace {

constexpr int kCaptionStyle = 0x00C80000;

// Opens a real window on a virtual display for each test. The helpers put made-up SDL events into
// SDL's queue, and nothing reaches the input state or the window until window_->Update() pumps
// them, so a test pushes, drains and then checks. A failed assertion in SetUp skips the test body,
// so the tests can rely on window_ and sdl_ being set.
class WindowOnDisplayTest : public velmor::test::FreshStateTest {
 protected:
  void SetUp() override {
    FreshStateTest::SetUp();
    ASSERT_TRUE(display_.Ok()) << display_.Error();
    std::ostringstream err;
    // The display layer has to be chosen before the window is created, and a fall back to headless
    // would leave no SDL window to test.
    ASSERT_EQ(gfx::StartDisplay(false, err), gfx::DisplayLayer::Window) << err.str();
    window_ = CTVWindow::Create(640, 480, "Durnhollow", kCaptionStyle);
    sdl_ = os::SdlWindowOf(window_->hWnd);
    ASSERT_NE(sdl_, nullptr);
    // The server's own events for the new window (shown, exposed, focus) come first.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Drain();
    // Clears whatever the server's own events left behind, so the exact comparisons in the tests
    // see only the events they push.
    gfx::InputState::Instance().Reset();
  }

  // Steps the pump until it has nothing left; true when it ended ready for a frame.
  bool Drain() {
    // Update returns 0 after handling a message, but also as long as the window is inactive. The
    // limit keeps a suspended window from looping here for ever.
    for (int i = 0; i < 1000; ++i)
      if (window_->Update() == 1) return true;
    return false;
  }

  // SDL_PushEvent returns 1 only when the event was queued; 0 means a filter dropped it. The
  // assertion leaves just this helper, so the test itself runs on after a failure.
  void Push(SDL_Event ev) { ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError(); }

  void Key(SDL_Scancode code, bool down, bool repeat = false) {
    SDL_Event ev{};
    ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    ev.key.windowID = SDL_GetWindowID(sdl_);
    ev.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    ev.key.repeat = repeat ? 1 : 0;
    // Only the scancode is filled in and the key symbol stays 0, so the engine codes the tests
    // expect must be derived from the physical key.
    ev.key.keysym.scancode = code;
    Push(ev);
  }

  void WindowEvent(SDL_WindowEventID id) {
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.windowID = SDL_GetWindowID(sdl_);
    ev.window.event = static_cast<Uint8>(id);
    Push(ev);
  }

  // Members are destroyed in reverse order, so standing first keeps the display up until window_
  // has been released.
  velmor::test::VirtualDisplay display_;
  std::shared_ptr<CTVWindow> window_;
  SDL_Window* sdl_ = nullptr;
};

TEST_F(WindowOnDisplayTest, KeysReachTheKeyBufferAndKeyStateAsScanCodes) {
  Key(SDL_SCANCODE_A, true);
  Key(SDL_SCANCODE_A, true, /*repeat=*/true);  // auto-repeat: no second press
  Key(SDL_SCANCODE_A, false);
  Key(SDL_SCANCODE_KP_ENTER, true);
  Key(SDL_SCANCODE_RCTRL, true);
  Key(SDL_SCANCODE_UP, true);
  Key(SDL_SCANCODE_ESCAPE, true);
  Key(SDL_SCANCODE_ESCAPE, false);
  Key(SDL_SCANCODE_LANG1, true);  // no engine code: ignored
  EXPECT_TRUE(Drain());

  gfx::InputState& in = gfx::InputState::Instance();
  // Each entry is pressed, released, key code. Nine events were pushed and seven remain, because
  // the auto-repeat and the key without a code leave no entry.
  const std::vector<gfx::KeyEvent> expected = {{1, 0, 30},  {0, 1, 30}, {1, 0, 156}, {1, 0, 157},
                                               {1, 0, 200}, {1, 0, 1},  {0, 1, 1}};
  EXPECT_EQ(in.ReadKeyBuffer(), expected);
  EXPECT_FALSE(in.IsKeyDown(30));
  EXPECT_TRUE(in.IsKeyDown(156));
  EXPECT_TRUE(in.IsKeyDown(157));
  EXPECT_TRUE(in.IsKeyDown(200));
  EXPECT_FALSE(in.IsKeyDown(1));
}

TEST_F(WindowOnDisplayTest, MousePositionButtonsAndWheelReachTheMouseState) {
  const Uint32 id = SDL_GetWindowID(sdl_);
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.windowID = id;
  move.motion.x = 123;
  move.motion.y = 45;
  Push(move);
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.windowID = id;
  press.button.button = SDL_BUTTON_RIGHT;
  press.button.state = SDL_PRESSED;
  // The press carries a position of its own, different from that of the motion before it. The
  // state must follow it, which is why (130, 50) and not (123, 45) is expected below.
  press.button.x = 130;
  press.button.y = 50;
  Push(press);
  // The same record is reused for the left button, which is never released. It ends up held at
  // index 0, while the right button, index 1, is up again.
  press.button.button = SDL_BUTTON_LEFT;
  Push(press);
  SDL_Event release = press;
  release.type = SDL_MOUSEBUTTONUP;
  release.button.state = SDL_RELEASED;
  release.button.button = SDL_BUTTON_RIGHT;
  Push(release);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.windowID = id;
  wheel.wheel.y = 2;
  Push(wheel);
  wheel.wheel.y = -1;
  Push(wheel);
  EXPECT_TRUE(Drain());

  gfx::MouseState m = gfx::InputState::Instance().Absolute();
  EXPECT_EQ(m.x, 130);
  EXPECT_EQ(m.y, 50);
  EXPECT_EQ(m.buttons[0], 1);
  EXPECT_EQ(m.buttons[1], 0);
  // Wheel steps add up between reads at 120 a notch: (2 - 1) * 120.
  EXPECT_EQ(m.wheel, 120);
  // The window's own mouse query answers the same client position.
  int x = -1, y = -1;
  window_->GetMousePosition(x, y);
  EXPECT_EQ(x, 130);
  EXPECT_EQ(y, 50);
}

TEST_F(WindowOnDisplayTest, MovingTheCursorMovesThePointerOnTheDisplay) {
  os::WindowState state;
  ASSERT_TRUE(os::GetWindowState(window_->hWnd, state));
  // Adjusting an empty client area gives the frame's own offsets. Left and top are zero or
  // negative, so subtracting them from the window's corner below leads to the corner of the client
  // area.
  const os::Rect frame = os::AdjustWindowRect({0, 0, 0, 0}, state.style, false);
  // A screen position inside the client area comes back as the pointer's client position.
  os::Cursor::SetPosition(state.x - frame.left + 50, state.y - frame.top + 60);
  // The pointer's move comes back from the display server as an event some time later, so the test
  // polls for up to 50 * 10 ms instead of checking at once.
  for (int i = 0; i < 50; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Drain();
    if (gfx::InputState::Instance().Absolute().x == 50) break;
  }
  EXPECT_EQ(gfx::InputState::Instance().Absolute().x, 50);
  EXPECT_EQ(gfx::InputState::Instance().Absolute().y, 60);
  int x = -1, y = -1;
  window_->GetMousePosition(x, y);
  EXPECT_EQ(x, 50);
  EXPECT_EQ(y, 60);
}

TEST_F(WindowOnDisplayTest, FocusLossSuspendsAndFocusGainResumes) {
  int suspended = 0, resumed = 0;
  window_->SetAppSuspended([&] {
    ++suspended;
    return 0;
  });
  window_->SetAppResumed([&] {
    ++resumed;
    return 0;
  });
  WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  // Single steps are needed here, because Drain would run through all its 1000 tries while the
  // window is inactive. This step returns 0 for having handled a message, the next one for being
  // suspended.
  EXPECT_EQ(window_->Update(), 0);  // the activation message
  EXPECT_EQ(window_->Suspended, 1);
  EXPECT_EQ(suspended, 1);
  EXPECT_EQ(window_->Update(), 0) << "no frame while inactive, even with nothing queued";

  WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_TRUE(Drain());
  EXPECT_EQ(window_->Suspended, 0);
  EXPECT_EQ(resumed, 1);
}

TEST_F(WindowOnDisplayTest, TheCloseButtonDestroysTheWindowAndQuits) {
  // Kept aside so that the handle can still be looked up once the window is gone.
  const int hwnd = window_->hWnd;
  WindowEvent(SDL_WINDOWEVENT_CLOSE);
  // Closing may take several messages, so the loop pumps until the quit flag is raised, and gives
  // up after 100 steps rather than hang.
  for (int i = 0; i < 100 && WindowQuitFlag == 0; ++i) window_->Update();
  EXPECT_EQ(WindowQuitFlag, 1);
  EXPECT_FALSE(os::IsNativeWindow(hwnd));
  EXPECT_EQ(os::SdlWindowOf(hwnd), nullptr);
}

TEST_F(WindowOnDisplayTest, TheWindowIsShownWithItsClientSizeAndTheDeviceKnowsTheDisplay) {
  int w = 0, h = 0;
  SDL_GetWindowSize(sdl_, &w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  EXPECT_TRUE(SDL_GetWindowFlags(sdl_) & SDL_WINDOW_SHOWN);
  int dw = 0, dh = 0;
  ASSERT_TRUE(os::DesktopSize(dw, dh));
  EXPECT_EQ(dw, 1024);
  EXPECT_EQ(dh, 768);
  // The device model lists the display's own mode.
  EXPECT_EQ(gfx::Device().currentDisplayMode, (gfx::DisplayMode{1024, 768, 22}));
  EXPECT_NE(gfx::Device().driverName.find("x11"), std::string::npos);
  // The adapter's facts come from its OpenGL driver (Mesa's software rasteriser here).
  os::GlFacts gl;
  std::string error;
  ASSERT_TRUE(os::ProbeGlFacts(gl, error)) << error;
  EXPECT_EQ(gfx::Device().adapterName, gl.renderer);
  EXPECT_NE(gl.renderer, "");
  EXPECT_GE(gl.maxTextureSize, 2048);
  EXPECT_EQ(gfx::Device().maxTextureWidth, gl.maxTextureSize);
  EXPECT_NE(gfx::Device().driverName.find(gl.version), std::string::npos);
  // Support for 4 samples has to agree with the limit the driver reports: a maximum of 4 or 8
  // gives 1, a maximum of 2 gives 0.
  EXPECT_EQ(gfx::AntialiasingSupport(gfx::Device(), 4, 1), gl.maxSamples >= 4 ? 1 : 0);
}

TEST_F(WindowOnDisplayTest, TheDeviceModeSwitchesFullScreenAndVSyncPacesOnlyARealContext) {
  gfx::EngineObject engine;
  ASSERT_EQ(gfx::InitFullScreen(engine, 800, 600, 32, window_->hWnd), 1);
  EXPECT_TRUE(SDL_GetWindowFlags(sdl_) & SDL_WINDOW_FULLSCREEN);
  ASSERT_EQ(gfx::InitWindowed(engine, window_->hWnd), 1);
  EXPECT_FALSE(SDL_GetWindowFlags(sdl_) & SDL_WINDOW_FULLSCREEN);
  // Switching modes makes the server send events of its own. They are given time to arrive and are
  // pumped before the vsync checks.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  Drain();

  // Vsync is asked for while no GL context exists, so there is nothing to pace yet.
  // ApplyDisplayMode is not called again after the context is made, so the request has to be
  // remembered and take effect then.
  engine.vsync = 1;
  gfx::ApplyDisplayMode(engine);
  EXPECT_FALSE(os::CurrentWindowBackend().PacesFrames()) << "nothing presents yet";
  std::string error;
  ASSERT_NE(os::CreateGlContext(window_->hWnd, &error), nullptr) << error;
  // Presenting waits only where the driver takes the swap interval (Mesa on Xvfb may not).
  EXPECT_EQ(os::CurrentWindowBackend().PacesFrames(), SDL_GL_GetSwapInterval() == 1);
  int w = 0, h = 0;
  // The drawable is back at the window's own size, not the 800 by 600 of the full-screen mode.
  ASSERT_TRUE(os::DrawableSize(window_->hWnd, w, h));
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  os::SwapWindow(window_->hWnd);
  engine.vsync = 0;
  gfx::ApplyDisplayMode(engine);
  EXPECT_FALSE(os::CurrentWindowBackend().PacesFrames());
}

// Has no window of its own, because its tests make the choice of display layer themselves under
// different environments.
class DisplayChoiceTest : public velmor::test::FreshStateTest {};

TEST_F(DisplayChoiceTest, HeadlessWithoutADisplayOrWithTheSwitch) {
  velmor::test::VirtualDisplay display;
  ASSERT_TRUE(display.Ok()) << display.Error();
  std::ostringstream err;
  // A display is available here, so only the switch can have led to headless.
  EXPECT_EQ(gfx::StartDisplay(true, err), gfx::DisplayLayer::Headless);
  EXPECT_TRUE(os::IsHeadless());
  velmor::test::ScopedEnv noX("DISPLAY", nullptr);
  velmor::test::ScopedEnv noWayland("WAYLAND_DISPLAY", "");
  EXPECT_FALSE(gfx::DisplayPresent());
  EXPECT_EQ(gfx::StartDisplay(false, err), gfx::DisplayLayer::Headless);
  EXPECT_TRUE(os::IsHeadless());
  // Being headless by request or for want of a display is a normal outcome and writes no message,
  // unlike a display that fails to open.
  EXPECT_EQ(err.str(), "");
}

TEST_F(DisplayChoiceTest, ADisplayThatCannotBeOpenedFallsBackToHeadlessWithAReason) {
  // A display is named, so opening it is tried, and the failure has to be reported instead of
  // passing for a machine without one.
  velmor::test::ScopedEnv badDisplay("DISPLAY", ":64999");
  velmor::test::ScopedEnv noDriverChoice("SDL_VIDEODRIVER", nullptr);
  velmor::test::ScopedEnv noWayland("WAYLAND_DISPLAY", nullptr);
  std::ostringstream err;
  EXPECT_EQ(gfx::StartDisplay(false, err), gfx::DisplayLayer::Headless);
  EXPECT_TRUE(os::IsHeadless());
  const std::string line = err.str();
  // Searching backwards from position 0 can only match at the very start, so this tests for a
  // prefix.
  EXPECT_EQ(line.rfind("No window (", 0), 0u) << line;
  EXPECT_NE(line.find("); running headless.\n"), std::string::npos) << line;
  // The engine's log is named only later in start-up; the line opens it.
  velmor::test::TempDir dir;
  ASSERT_TRUE(gfx::EngineLog::SetFile(dir.File("engine.log")));
  gfx::EngineLog::Add("Device created (windowed)");
  // The reason was written before the log had a file, so it must have been held until SetFile. The
  // log ends its lines with a carriage return and a line feed, so the plain line feed at the end
  // of the message is cut off before comparing.
  EXPECT_EQ(velmor::test::ReadFile(dir.File("engine.log")),
            line.substr(0, line.size() - 1) + "\r\nDevice created (windowed)\r\n");
}

}  // namespace
