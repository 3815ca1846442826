/*
 * Shows the program's windows through SDL and turns SDL's events into window messages.
 * StartSdlWindows brings up a video driver and installs one backend, which g_active then points
 * to; the functions that need a window or a display go through it and answer null, false or empty
 * while there is none. Window records flow outward, as Changed compares a record with what the SDL
 * window was last told; input flows inward from PumpEvents through Translate to the observer and
 * the message queue. A GL context is made when first asked for, and the swap interval is then
 * applied again.
 */
#include "platform/os/SdlWindow.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "platform/os/Cursor.h"
#include "platform/os/DisplayLoss.h"
#include "platform/os/MessageQueue.h"

namespace platform::os {
namespace {

// Window messages of the input the layer reports (MessageQueue.h names the rest).
enum : unsigned {
  kMsgLButtonDown = 0x0201,
  kMsgLButtonUp = 0x0202,
  kMsgRButtonDown = 0x0204,
  kMsgRButtonUp = 0x0205,
  kMsgMButtonDown = 0x0207,
  kMsgMButtonUp = 0x0208,
  kMsgMouseWheel = 0x020A,
  kMsgXButtonDown = 0x020B,
  kMsgXButtonUp = 0x020C,
};
// The wheel distance one notch adds to a message; two notches away from the user give 240.
constexpr int kWheelNotch = 120;

// SDL scan codes (USB usage numbers) to the keyboard scan codes the engine's key constants use.
constexpr std::pair<int, int> kScanCodes[] = {
    {SDL_SCANCODE_A, 0x1E},
    {SDL_SCANCODE_B, 0x30},
    {SDL_SCANCODE_C, 0x2E},
    {SDL_SCANCODE_D, 0x20},
    {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22},
    {SDL_SCANCODE_H, 0x23},
    {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_J, 0x24},
    {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26},
    {SDL_SCANCODE_M, 0x32},
    {SDL_SCANCODE_N, 0x31},
    {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19},
    {SDL_SCANCODE_Q, 0x10},
    {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_S, 0x1F},
    {SDL_SCANCODE_T, 0x14},
    {SDL_SCANCODE_U, 0x16},
    {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_W, 0x11},
    {SDL_SCANCODE_X, 0x2D},
    {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_Z, 0x2C},
    {SDL_SCANCODE_1, 0x02},
    {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05},
    {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07},
    {SDL_SCANCODE_7, 0x08},
    {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A},
    {SDL_SCANCODE_0, 0x0B},
    {SDL_SCANCODE_RETURN, 0x1C},
    {SDL_SCANCODE_ESCAPE, 0x01},
    {SDL_SCANCODE_BACKSPACE, 0x0E},
    {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_BACKSLASH, 0x2B},
    {SDL_SCANCODE_NONUSHASH, 0x2B},
    {SDL_SCANCODE_SEMICOLON, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29},
    {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34},
    {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_CAPSLOCK, 0x3A},
    {SDL_SCANCODE_F1, 0x3B},
    {SDL_SCANCODE_F2, 0x3C},
    {SDL_SCANCODE_F3, 0x3D},
    {SDL_SCANCODE_F4, 0x3E},
    {SDL_SCANCODE_F5, 0x3F},
    {SDL_SCANCODE_F6, 0x40},
    {SDL_SCANCODE_F7, 0x41},
    {SDL_SCANCODE_F8, 0x42},
    {SDL_SCANCODE_F9, 0x43},
    {SDL_SCANCODE_F10, 0x44},
    {SDL_SCANCODE_F11, 0x57},
    {SDL_SCANCODE_F12, 0x58},
    {SDL_SCANCODE_PRINTSCREEN, 0xB7},
    {SDL_SCANCODE_SCROLLLOCK, 0x46},
    {SDL_SCANCODE_PAUSE, 0xC5},
    {SDL_SCANCODE_INSERT, 0xD2},
    {SDL_SCANCODE_HOME, 0xC7},
    {SDL_SCANCODE_PAGEUP, 0xC9},
    {SDL_SCANCODE_DELETE, 0xD3},
    {SDL_SCANCODE_END, 0xCF},
    {SDL_SCANCODE_PAGEDOWN, 0xD1},
    {SDL_SCANCODE_RIGHT, 0xCD},
    {SDL_SCANCODE_LEFT, 0xCB},
    {SDL_SCANCODE_DOWN, 0xD0},
    {SDL_SCANCODE_UP, 0xC8},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
    {SDL_SCANCODE_KP_DIVIDE, 0xB5},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37},
    {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_PLUS, 0x4E},
    {SDL_SCANCODE_KP_ENTER, 0x9C},
    {SDL_SCANCODE_KP_1, 0x4F},
    {SDL_SCANCODE_KP_2, 0x50},
    {SDL_SCANCODE_KP_3, 0x51},
    {SDL_SCANCODE_KP_4, 0x4B},
    {SDL_SCANCODE_KP_5, 0x4C},
    {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_7, 0x47},
    {SDL_SCANCODE_KP_8, 0x48},
    {SDL_SCANCODE_KP_9, 0x49},
    {SDL_SCANCODE_KP_0, 0x52},
    {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
    {SDL_SCANCODE_APPLICATION, 0xDD},
    {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_LSHIFT, 0x2A},
    {SDL_SCANCODE_LALT, 0x38},
    {SDL_SCANCODE_LGUI, 0xDB},
    {SDL_SCANCODE_RCTRL, 0x9D},
    {SDL_SCANCODE_RSHIFT, 0x36},
    {SDL_SCANCODE_RALT, 0xB8},
    {SDL_SCANCODE_RGUI, 0xDC},
};

// Puts x in the low 16 bits and y in the next 16: (10, 20) gives 0x0014000A. Negative positions
// keep their low 16 bits, so -1 is stored as 0xFFFF and a reader must sign-extend each half.
std::intptr_t PackPoint(int x, int y) {
  return static_cast<std::intptr_t>((static_cast<std::uint32_t>(x) & 0xFFFFu) |
                                    ((static_cast<std::uint32_t>(y) & 0xFFFFu) << 16));
}

// The frame a style puts around the client area (left and top thickness).
void FrameOf(std::uint32_t style, int& left, int& top) {
  // Growing an empty rectangle leaves the frame alone: a result with left -3 and top -22 means 3
  // pixels at the side and 22 above.
  Rect r = AdjustWindowRect({0, 0, 0, 0}, style, false);
  left = -r.left;
  top = -r.top;
}

class SdlBackend;
// Set and cleared by the backend itself, while SetWindowBackend receives the ownership; this
// pointer must not be used to delete it.
SdlBackend* g_active = nullptr;

// Keeps one SDL window per window handle. Calls for a handle without an SDL window do nothing or
// report failure, so a window that could not be created does not stop the program.
class SdlBackend final : public WindowBackend {
 public:
  explicit SdlBackend(InputObserver observer) : observer_(std::move(observer)) {
    g_active = this;
    // The hook captures this, so the destructor has to take it out before the object goes.
    Cursor::SetMoveHook([this](int x, int y) { Warp(x, y); });
  }

  ~SdlBackend() override {
    Cursor::SetMoveHook(nullptr);
    // Contexts and windows go while the video subsystem they belong to is still up.
    for (auto& [hwnd, w] : windows_) Release(w);
    windows_.clear();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (g_active == this) g_active = nullptr;
  }
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  void Created(int hwnd, const WindowState& state) override {
    // SDL reads these attributes while creating a window and its context, so they have to be set
    // before either exists.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    // Starts hidden; a later Changed with a visible record shows it.
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (state.style & kWsThickFrame) flags |= SDL_WINDOW_RESIZABLE;
    if ((state.style & (kWsBorder | kWsDlgFrame | kWsThickFrame)) == 0)
      flags |= SDL_WINDOW_BORDERLESS;
    int left = 0, top = 0;
    FrameOf(state.style, left, top);
    // The record holds the outer size and SDL wants the client size. The bottom edge is as thick
    // as the sides, so with a frame of 3 and 22 an outer 646 x 505 gives 640 x 480. SDL needs at
    // least one pixel each way.
    const int cw = std::max(1, state.width - 2 * left);
    const int ch = std::max(1, state.height - top - left);
    SDL_Window* window = SDL_CreateWindow(state.title.c_str(), state.x + left, state.y + top, cw,
                                          ch, flags | SDL_WINDOW_OPENGL);
    // A display without a GL visual still gets its window; only a renderer cannot use it.
    if (!window)
      window = SDL_CreateWindow(state.title.c_str(), state.x + left, state.y + top, cw, ch, flags);
    // Without an entry in windows_, later calls for this handle find nothing and return.
    if (!window) return;
    Native& n = windows_[hwnd];
    n.window = window;
    n.shown = state;
    // Records the real state of the new SDL window, hidden and not minimized, whatever the record
    // asks, so that the next Changed sees the difference and acts on it.
    n.shown.visible = false;
    n.shown.minimized = false;
  }

  void Changed(int hwnd, const WindowState& state) override {
    auto it = windows_.find(hwnd);
    if (it == windows_.end()) return;
    Native& n = it->second;
    WindowState& was = n.shown;
    if (state.title != was.title) SDL_SetWindowTitle(n.window, state.title.c_str());
    // In full screen the place and size are left alone but still recorded below, so
    // DisplayModeChanged can apply the latest ones on the way back.
    if (!n.fullscreen && (state.x != was.x || state.y != was.y || state.width != was.width ||
                          state.height != was.height || state.style != was.style)) {
      int left = 0, top = 0;
      FrameOf(state.style, left, top);
      SDL_SetWindowSize(n.window, std::max(1, state.width - 2 * left),
                        std::max(1, state.height - top - left));
      SDL_SetWindowPosition(n.window, state.x + left, state.y + top);
    }
    if (state.topmost != was.topmost)
      SDL_SetWindowAlwaysOnTop(n.window, state.topmost ? SDL_TRUE : SDL_FALSE);
    if (state.visible != was.visible || state.minimized != was.minimized) {
      if (!state.visible) {
        SDL_HideWindow(n.window);
      } else if (state.minimized) {
        // Shown first, because the window may have been hidden until now.
        SDL_ShowWindow(n.window);
        SDL_MinimizeWindow(n.window);
      } else {
        SDL_ShowWindow(n.window);
        // Showing a window does not bring it back from the minimized state, so that needs its own
        // call.
        if (was.minimized) SDL_RestoreWindow(n.window);
      }
    }
    // Comes last, since was refers to the stored record that the comparisons above read.
    was = state;
  }

  void Focused(int hwnd) override {
    auto it = windows_.find(hwnd);
    if (it != windows_.end()) SDL_RaiseWindow(it->second.window);
  }

  void Destroyed(int hwnd) override {
    auto it = windows_.find(hwnd);
    if (it == windows_.end()) return;
    Release(it->second);
    windows_.erase(it);
  }

  void DisplayModeChanged(int hwnd, bool fullscreen, int width, int height, bool vsync) override {
    // Kept even when the handle has no SDL window, so that contexts made later get the wanted
    // setting.
    vsync_ = vsync;
    auto it = windows_.find(hwnd);
    if (it != windows_.end()) {
      Native& n = it->second;
      if (fullscreen) {
        SDL_DisplayMode want{};
        want.w = width;
        want.h = height;
        SDL_DisplayMode closest{};
        // SDL gives a negative index on failure; display 0 stands in then.
        const int display = std::max(0, SDL_GetWindowDisplayIndex(n.window));
        // Gives null when no mode is large enough; the window then keeps the display mode it had.
        if (SDL_GetClosestDisplayMode(display, &want, &closest))
          SDL_SetWindowDisplayMode(n.window, &closest);
        SDL_SetWindowFullscreen(n.window, SDL_WINDOW_FULLSCREEN);
      } else if (n.fullscreen) {
        SDL_SetWindowFullscreen(n.window, 0);
        // Back to the window record's place and size, which the full screen did not change.
        int left = 0, top = 0;
        FrameOf(n.shown.style, left, top);
        SDL_SetWindowSize(n.window, std::max(1, n.shown.width - 2 * left),
                          std::max(1, n.shown.height - top - left));
        SDL_SetWindowPosition(n.window, n.shown.x + left, n.shown.y + top);
      }
      n.fullscreen = fullscreen;
    }
    // Runs for windowed and full-screen changes alike, as vsync may have changed on its own.
    ApplySwapInterval();
  }

  bool PacesFrames() const override {
    // Both the wish and the driver's consent count: if the driver refused the interval, swaps do
    // not wait and the caller has to time its frames itself.
    if (!vsync_ || !swapIntervalSet_) return false;
    return std::any_of(windows_.begin(), windows_.end(),
                       [](const auto& w) { return w.second.context != nullptr; });
  }

  // Empties SDL's event queue without waiting and returns once nothing is left.
  void PumpEvents() override {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) Translate(ev);
  }

  bool DesktopSize(int& width, int& height) override {
    SDL_DisplayMode mode{};
    // Asks the first display; on failure the caller's width and height stay untouched.
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
    width = mode.w;
    height = mode.h;
    return width > 0 && height > 0;
  }

  SDL_Window* WindowOf(int hwnd) const {
    auto it = windows_.find(hwnd);
    return it == windows_.end() ? nullptr : it->second.window;
  }

  // Returns the window's context, made at the first call and reused after that, and makes it
  // current. The error pointer may be null.
  void* Context(int hwnd, std::string* error) {
    auto it = windows_.find(hwnd);
    if (it == windows_.end()) {
      if (error) *error = "no window " + std::to_string(hwnd);
      return nullptr;
    }
    Native& n = it->second;
    if (!n.context) {
      n.context = SDL_GL_CreateContext(n.window);
      if (!n.context) {
        if (error) *error = SDL_GetError();
        return nullptr;
      }
      // Visits all windows with a context and may leave another one's current, so the call that
      // makes this one current has to follow.
      ApplySwapInterval();
    }
    SDL_GL_MakeCurrent(n.window, n.context);
    return n.context;
  }

  void Swap(int hwnd) {
    auto it = windows_.find(hwnd);
    // A window that was never given a context has nothing to present.
    if (it != windows_.end() && it->second.context) SDL_GL_SwapWindow(it->second.window);
  }

 private:
  struct Native {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool fullscreen = false;
    // Changed compares against this copy and DisplayModeChanged restores the window's place and
    // size from it.
    WindowState shown;  // what the SDL window was last told
  };

  // Deletes the context before the window it was made for, and clears both so that a second call
  // does nothing.
  static void Release(Native& n) {
    if (n.context) SDL_GL_DeleteContext(n.context);
    if (n.window) SDL_DestroyWindow(n.window);
    n.context = nullptr;
    n.window = nullptr;
  }

  // SDL sets the interval for the current context alone, so each context is made current in turn.
  // The flag ends up with the answer of the last one, and stays false when there is none.
  void ApplySwapInterval() {
    swapIntervalSet_ = false;
    for (auto& [hwnd, n] : windows_) {
      if (!n.context) continue;
      SDL_GL_MakeCurrent(n.window, n.context);
      swapIntervalSet_ = SDL_GL_SetSwapInterval(vsync_ ? 1 : 0) == 0;
    }
  }

  // Gives 0 for an SDL window that is not in the map, for example when an event arrives after its
  // window was destroyed.
  int HandleOf(Uint32 windowId) const {
    for (const auto& [hwnd, n] : windows_)
      if (SDL_GetWindowID(n.window) == windowId) return hwnd;
    return 0;
  }

  // The observer sees the message before it is queued, and so before a reader of the queue can
  // take it.
  void Input(const Message& m) {
    if (observer_) observer_(m);
    MessageQueue::Post(m);
  }

  // Where the window record puts a window's client area on the screen. The cursor's screen
  // positions use it, so that they turn back into the client positions SDL reports wherever the
  // desktop's window manager actually placed the window.
  static void ClientOrigin(int hwnd, int& x, int& y) {
    x = y = 0;
    WindowState state;
    // Without a window record the origin stays (0, 0), and client positions then count as screen
    // positions.
    if (!GetWindowState(hwnd, state)) return;
    int left = 0, top = 0;
    FrameOf(state.style, left, top);
    x = state.x + left;
    y = state.y + top;
  }

  // With a record at (100, 50) and a frame of 3 and 22 the client area starts at (103, 72), so
  // client (10, 5) is tracked as screen (113, 77). Warp subtracts the same origin.
  void TrackCursor(int hwnd, int x, int y) {
    int ox = 0, oy = 0;
    ClientOrigin(hwnd, ox, oy);
    Cursor::Track(ox + x, oy + y);
  }

  // The program moves the cursor (screen position): into the window that has the mouse.
  void Warp(int x, int y) {
    SDL_Window* focus = SDL_GetMouseFocus();
    for (const auto& [hwnd, n] : windows_) {
      // When the pointer is over none of our windows, focus is null or foreign, no entry matches,
      // and the loop falls through to the global warp.
      if (n.window != focus) continue;
      int ox = 0, oy = 0;
      ClientOrigin(hwnd, ox, oy);
      SDL_WarpMouseInWindow(n.window, x - ox, y - oy);
      return;
    }
    SDL_WarpMouseGlobal(x, y);
  }

  void Translate(const SDL_Event& ev) {
    switch (ev.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const int code = ScanCodeFromSdl(ev.key.keysym.scancode);
        // Keys missing from the table are dropped before the observer hears of them.
        if (code == 0) return;
        const bool down = ev.type == SDL_KEYDOWN;
        // Builds the Windows key data: repeat count 1 in the low bits and the low seven bits of
        // the scan code from bit 16. Pressing Right (0xCD) gives 0x014D0001 and releasing it
        // 0xC14D0001.
        std::uintptr_t l = 1u | (static_cast<std::uintptr_t>(code & 0x7F) << 16);
        // Codes from 0x80 up are the extended keys, told apart by bit 24 since their top bit was
        // masked off above.
        if (code & 0x80) l |= 1u << 24;
        // Bit 30 says the key was already down, which holds for a repeat and for a release.
        if (!down || ev.key.repeat) l |= 1u << 30;
        // Bit 31 marks a release.
        if (!down) l |= 1u << 31;
        Input(Message{HandleOf(ev.key.windowID), down ? kMsgKeyDown : kMsgKeyUp, 0,
                      static_cast<std::intptr_t>(l), ev.key.timestamp, 0, 0});
        return;
      }
      case SDL_MOUSEMOTION: {
        const int hwnd = HandleOf(ev.motion.windowID);
        // Remembered for button and wheel messages; a button press compares its own position with
        // this one.
        mouseX_ = ev.motion.x;
        mouseY_ = ev.motion.y;
        TrackCursor(hwnd, mouseX_, mouseY_);
        Input(Message{hwnd, kMsgMouseMove, 0, PackPoint(mouseX_, mouseY_), ev.motion.timestamp,
                      mouseX_, mouseY_});
        return;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const bool down = ev.type == SDL_MOUSEBUTTONDOWN;
        unsigned msg = 0;
        std::intptr_t w = 0;
        switch (ev.button.button) {
          case SDL_BUTTON_LEFT:
            msg = down ? kMsgLButtonDown : kMsgLButtonUp;
            break;
          case SDL_BUTTON_RIGHT:
            msg = down ? kMsgRButtonDown : kMsgRButtonUp;
            break;
          case SDL_BUTTON_MIDDLE:
            msg = down ? kMsgMButtonDown : kMsgMButtonUp;
            break;
          case SDL_BUTTON_X1:
          case SDL_BUTTON_X2:
            msg = down ? kMsgXButtonDown : kMsgXButtonUp;
            // The high half of w names the side button: 0x10000 for X1 and 0x20000 for X2.
            w = static_cast<std::intptr_t>(ev.button.button == SDL_BUTTON_X1 ? 1 : 2) << 16;
            break;
          default:
            // Buttons beyond these five have no message and are ignored.
            return;
        }
        const int hwnd = HandleOf(ev.button.windowID);
        // The pointer may have moved without a motion event (a click right after entering the
        // window); the move comes first so that the button lands where it was pressed.
        if (ev.button.x != mouseX_ || ev.button.y != mouseY_) {
          mouseX_ = ev.button.x;
          mouseY_ = ev.button.y;
          TrackCursor(hwnd, mouseX_, mouseY_);
          Input(Message{hwnd, kMsgMouseMove, 0, PackPoint(mouseX_, mouseY_), ev.button.timestamp,
                        mouseX_, mouseY_});
        }
        Input(Message{hwnd, msg, w, PackPoint(mouseX_, mouseY_), ev.button.timestamp, mouseX_,
                      mouseY_});
        return;
      }
      case SDL_MOUSEWHEEL: {
        int notches = ev.wheel.y;
        // With a flipped ("natural") scroll direction SDL reports the opposite sign, so it is
        // turned back.
        if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        if (notches == 0) return;
        // The distance has to fit a signed 16-bit field: 273 notches give 32760, while 274 would
        // pass the limit and are held at 32767. One notch towards the user is -120, stored as
        // 0xFF88.
        const auto delta = static_cast<std::uint16_t>(
            static_cast<std::int16_t>(std::clamp(notches * kWheelNotch, -32768, 32767)));
        // The distance goes in the high half of w, so one notch towards the user gives 0xFF880000.
        // The position is the last one seen from a motion or button event.
        Input(Message{HandleOf(ev.wheel.windowID), kMsgMouseWheel,
                      static_cast<std::intptr_t>(static_cast<std::uintptr_t>(delta) << 16),
                      PackPoint(mouseX_, mouseY_), ev.wheel.timestamp, mouseX_, mouseY_});
        return;
      }
      case SDL_WINDOWEVENT: {
        const int hwnd = HandleOf(ev.window.windowID);
        // Window events go straight to the queue and skip the observer, which gets input alone.
        // Those of unknown windows are dropped.
        if (hwnd == 0) return;
        switch (ev.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            MessageQueue::Post(hwnd, kMsgActivate, kWaActive);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            MessageQueue::Post(hwnd, kMsgActivate, kWaInactive);
            break;
          case SDL_WINDOWEVENT_CLOSE:
            // Closing is just a request here; the SDL window stays until Destroyed is called for
            // it.
            MessageQueue::Post(hwnd, kMsgClose);
            break;
          default:
            // Moves and resizes made on the desktop are not written back to the window record.
            break;
        }
        return;
      }
      default:
        return;
    }
  }

  InputObserver observer_;
  std::map<int, Native> windows_;
  bool vsync_ = false;
  // Whether the last context visited by ApplySwapInterval accepted the interval.
  bool swapIntervalSet_ = false;
  // Last known pointer position, in client coordinates.
  int mouseX_ = 0, mouseY_ = 0;
};

}  // namespace

// Searches the table in order and gives 0 for a key it lacks, a value no row uses. Two SDL keys
// may share a code, as both backslash positions give 0x2B, so the mapping cannot be turned round.
int ScanCodeFromSdl(int sdlScancode) {
  for (const auto& [sdl, code] : kScanCodes)
    if (sdl == sdlScancode) return code;
  return 0;
}

bool StartSdlWindows(InputObserver observer, std::string& error) {
  // A second call keeps the running backend and its observer, and the new observer is dropped.
  if (g_active) return true;
  // The program's own quit-signal handling (InstallQuitSignals) ends it in order; SDL's would
  // turn the signals into events only a pumping loop sees.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Only a desktop display will do: left to itself SDL would go on to a console or off-screen
  // driver when the named display cannot be opened, and show nothing.
  std::vector<std::string> drivers;
  // A driver named by the user is the sole one tried and needs no DISPLAY or WAYLAND_DISPLAY.
  if (const char* chosen = std::getenv("SDL_VIDEODRIVER"); chosen && *chosen) {
    drivers.emplace_back(chosen);
  } else {
    // X11 comes first when both displays are named, and Wayland is tried if it fails.
    if (const char* x = std::getenv("DISPLAY"); x && *x) drivers.emplace_back("x11");
    if (const char* w = std::getenv("WAYLAND_DISPLAY"); w && *w) drivers.emplace_back("wayland");
  }
  if (drivers.empty()) {
    error = "no display named (DISPLAY, WAYLAND_DISPLAY)";
    return false;
  }
  bool started = false;
  error.clear();
  for (const auto& driver : drivers) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      started = true;
      if (driver == "x11") InstallDisplayLossHandler();
      break;
    }
    const char* why = SDL_GetError();
    // Collects one reason per driver, joined by "; ", so the caller can see why each attempt
    // failed.
    error += (error.empty() ? "" : "; ") + driver + ": " + (why && *why ? why : "cannot start");
  }
  if (!started) return false;
  // A failure of the first driver is forgotten once the second has started.
  error.clear();
  // The constructor sets g_active, so the functions below work from here on.
  SetWindowBackend(std::make_unique<SdlBackend>(std::move(observer)));
  return true;
}

bool SdlWindowsActive() {
  return g_active != nullptr;
}

SDL_Window* SdlWindowOf(int hwnd) {
  return g_active ? g_active->WindowOf(hwnd) : nullptr;
}

void* CreateGlContext(int hwnd, std::string* error) {
  if (!g_active) {
    if (error) *error = "no SDL window layer";
    return nullptr;
  }
  return g_active->Context(hwnd, error);
}

bool MakeGlCurrent(int hwnd) {
  // Creates the context when the window has none yet, so this may do more than switch.
  return g_active && g_active->Context(hwnd, nullptr) != nullptr;
}

void SwapWindow(int hwnd) {
  if (g_active) g_active->Swap(hwnd);
}

bool DrawableSize(int hwnd, int& width, int& height) {
  SDL_Window* window = SdlWindowOf(hwnd);
  if (!window) return false;
  // Counts pixels, which can differ from the window's size on a high-density display.
  SDL_GL_GetDrawableSize(window, &width, &height);
  return true;
}

std::vector<SdlDisplayMode> SdlDisplayModes() {
  std::vector<SdlDisplayMode> modes;
  if (!g_active) return modes;
  // Negative on failure, in which case the loop does not run and the list stays empty.
  const int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode m{};
    if (SDL_GetDisplayMode(0, i, &m) != 0) continue;
    // The depth counts colour bits, so a 32-bit format without alpha is listed as 24.
    modes.push_back({m.w, m.h, static_cast<int>(SDL_BITSPERPIXEL(m.format)), m.refresh_rate});
  }
  return modes;
}

bool SdlDesktopMode(SdlDisplayMode& mode) {
  SDL_DisplayMode m{};
  if (!g_active || SDL_GetDesktopDisplayMode(0, &m) != 0) return false;
  mode = {m.w, m.h, static_cast<int>(SDL_BITSPERPIXEL(m.format)), m.refresh_rate};
  return true;
}

std::string SdlDisplayName() {
  const char* name = g_active ? SDL_GetDisplayName(0) : nullptr;
  // A std::string must not be built from null, which stands here for a missing backend or an SDL
  // failure.
  return name ? name : "";
}

std::string SdlVideoDriver() {
  const char* name = g_active ? SDL_GetCurrentVideoDriver() : nullptr;
  return name ? name : "";
}

}  // namespace platform::os

namespace platform::os {

// Asks the driver through a hidden throwaway window and context, then puts back the context that
// was current. The facts are filled only when this returns true.
bool ProbeGlFacts(GlFacts& facts, std::string& error) {
  if (!g_active) {
    error = "no SDL window layer";
    return false;
  }
  constexpr unsigned kGlVendor = 0x1F00, kGlRenderer = 0x1F01, kGlVersion = 0x1F02,
                     kGlMaxTextureSize = 0x0D33, kGlMaxSamples = 0x8D57;
  // Creating a context makes it current, so the present one is noted first; otherwise the caller's
  // drawing would lose its context.
  SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
  SDL_GLContext previousContext = SDL_GL_GetCurrentContext();
  // The same version and profile as Created asks for, so the answers describe the kind of context
  // the program gets.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  bool ok = context != nullptr;
  // Read before the clean-up calls below, which could replace SDL's error text.
  if (!ok) error = SDL_GetError();
  if (ok) {
    using GetString = const unsigned char* (*)(unsigned);
    using GetIntegerv = void (*)(unsigned, int*);
    // Looked up while the new context is current, as some platforms need one to find GL functions.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    auto getIntegerv = reinterpret_cast<GetIntegerv>(SDL_GL_GetProcAddress("glGetIntegerv"));
    ok = getString && getIntegerv;
    if (!ok) error = "the OpenGL driver lacks glGetString";
    if (ok) {
      auto text = [&](unsigned name) {
        const unsigned char* s = getString(name);
        // glGetString gives null on an error, which becomes an empty string.
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
      };
      facts.vendor = text(kGlVendor);
      facts.renderer = text(kGlRenderer);
      facts.version = text(kGlVersion);
      // Zeroed first, because glGetIntegerv leaves its target alone when it fails.
      facts.maxTextureSize = 0;
      facts.maxSamples = 0;
      getIntegerv(kGlMaxTextureSize, &facts.maxTextureSize);
      getIntegerv(kGlMaxSamples, &facts.maxSamples);
    }
  }
  if (context) SDL_GL_DeleteContext(context);
  if (window) SDL_DestroyWindow(window);
  // Skipped when nothing was current before; deleting the probe's context then leaves none
  // current, as it was.
  if (previousContext) SDL_GL_MakeCurrent(previousWindow, previousContext);
  return ok;
}

}  // namespace platform::os
