#pragma once
// Native windows of the platform layer: a window class names a window procedure, a window belongs
// to a class, and messages reach the procedure either straight away (Send, and the destruction
// message) or through the queue (MessageQueue::Post, then Dispatch from the pump).
//
// Headless by default: windows are records with a position, an outer size and a style; the desktop
// has a configurable size. A real display layer plugs in as a WindowBackend: it is told about
// windows being made, moved, shown and destroyed, and posts its input and activation events into
// the MessageQueue from PumpEvents, which MessageQueue::Peek calls.
//
// Frame metrics used to turn a client size into an outer size (AdjustWindowRect): a window with a
// border (0x00800000) has 1 pixel on each side; a dialog frame (0x00400000) 3 pixels instead; a
// sizing frame (0x00040000) 4 pixels instead of both; a caption (border and dialog frame together,
// 0x00C00000) adds 19 pixels at the top, a menu another 19.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/os/MessageQueue.h"

namespace platform::os {

inline constexpr std::uint32_t kWsBorder = 0x00800000;
inline constexpr std::uint32_t kWsDlgFrame = 0x00400000;
inline constexpr std::uint32_t kWsCaption = 0x00C00000;
inline constexpr std::uint32_t kWsSysMenu = 0x00080000;
inline constexpr std::uint32_t kWsThickFrame = 0x00040000;

using WindowProcedure = std::intptr_t (*)(int hwnd, unsigned message, std::intptr_t wParam,
                                          std::intptr_t lParam);

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

struct WindowState {
  std::string className;
  std::string title;
  std::uint32_t style = 0;
  int x = 0, y = 0;           // outer position
  int width = 0, height = 0;  // outer size
  bool visible = false;
  bool topmost = false;
  bool minimized = false;
  // The window last given the keyboard focus (FocusNativeWindow).
  bool focused = false;
};

class WindowBackend {
 public:
  virtual ~WindowBackend() = default;
  virtual void Created(int /*hwnd*/, const WindowState& /*state*/) {}
  virtual void Changed(int /*hwnd*/, const WindowState& /*state*/) {}
  virtual void Destroyed(int /*hwnd*/) {}
  // The window is to be raised above the others and take the keyboard focus.
  virtual void Focused(int /*hwnd*/) {}
  // The device takes a display mode: full screen at width x height, or back into the window;
  // v-sync on or off for the frames presented from now on.
  virtual void DisplayModeChanged(int /*hwnd*/, bool /*fullscreen*/, int /*width*/, int /*height*/,
                                  bool /*vsync*/) {}
  // True when presenting a frame waits for the display (v-sync on a real context), so the main
  // loop need not hold the frame rate down itself.
  virtual bool PacesFrames() const { return false; }
  // Posts pending display events into the MessageQueue.
  virtual void PumpEvents() {}
  // The desktop's size; false when there is no display.
  virtual bool DesktopSize(int& width, int& height) = 0;
};

// Installs a display layer (null: back to headless). The headless layer's desktop is 1920 x 1080
// unless SetHeadlessDesktop says otherwise (0 x 0: no display).
void SetWindowBackend(std::unique_ptr<WindowBackend> backend);
WindowBackend& CurrentWindowBackend();
void SetHeadlessDesktop(int width, int height);
// True while no display layer is installed: nothing is shown, and nothing waits for a display.
bool IsHeadless();

// False (0) when the name is empty or already registered.
int RegisterWindowClass(const std::string& className, WindowProcedure procedure);
bool UnregisterWindowClass(const std::string& className);
// 0 when the class is unknown. The window is hidden until ShowWindow.
int CreateNativeWindow(const std::string& className, const std::string& title, std::uint32_t style,
                       int x, int y, int width, int height);
// Sends the destruction message to the window's procedure, then forgets the window.
bool DestroyNativeWindow(int hwnd);
bool IsNativeWindow(int hwnd);
bool GetWindowState(int hwnd, WindowState& out);
bool MoveNativeWindow(int hwnd, int x, int y, int width, int height);
bool ShowNativeWindow(int hwnd, bool visible);
bool SetWindowTopmost(int hwnd, bool topmost);
bool SetWindowTitle(int hwnd, const std::string& title);
bool MinimizeNativeWindow(int hwnd);
// Shows the window (restored when minimised), raises it and gives it the keyboard focus, which
// the other windows lose.
bool FocusNativeWindow(int hwnd);
// The client area's size (outer size less the frame).
bool GetClientSize(int hwnd, int& width, int& height);
// Outer rectangle of a client rectangle for a style.
Rect AdjustWindowRect(const Rect& client, std::uint32_t style, bool menu);
bool DesktopSize(int& width, int& height);

// Calls the window procedure of the message's window; 0 when it has none.
std::intptr_t DispatchMessage(const Message& message);
std::intptr_t SendMessage(int hwnd, unsigned message, std::intptr_t wParam, std::intptr_t lParam);
// The default handling: a close request destroys the window; everything else answers 0.
std::intptr_t DefWindowProc(int hwnd, unsigned message, std::intptr_t wParam, std::intptr_t lParam);

// Forgets every window and class and goes back to headless (tests).
void ResetWindows();

}  // namespace platform::os
