#pragma once
// The render window and its message pump. Not a wrapper of the engine: it drives the platform
// layer's windows and message queue (platform/os/Window.h, MessageQueue.h), headless unless a
// display backend is installed there.
//
// The pump takes at most one message per Update, so a frame runs only when the queue is empty and
// the window is active; the quit message (posted when the window is destroyed, by Quit, or by
// a quit signal) stops the pump for good and raises WindowQuitFlag.

#include <functional>
#include <memory>
#include <string>

#include "platform/os/MessageQueue.h"

// 1 once the pump has taken the quit message; never reset while the program runs.
extern int WindowQuitFlag;

class CTVWindow {
 public:
  using Callback = std::function<int()>;

  int hWnd = 0;
  int Suspended = 0;
  Callback AppSuspendedCallback;
  Callback AppResumedCallback;
  int Style = 0;

  // The window class every render window belongs to.
  static constexpr const char* kClassName = "TVWrapperClass";

  // Makes the render window (client area width x height, centred) and makes it the current window.
  // Throws velmor::RuntimeError "Failed to register window class" / "Failed to create window".
  static std::shared_ptr<CTVWindow> Create(int width, int height, const std::string& title,
                                           int style);
  // One step of the pump: 1 when the caller may go on with its frame, else 0.
  int Update();
  int SetAppSuspended(Callback fn);
  int SetAppResumed(Callback fn);
  // Client area width x height, centred on the desktop (at (0, 0) when the desktop is smaller).
  int Resize(int width, int height);
  // Posts the quit message.
  int Quit();
  // Minimises the window (the pump goes on as before).
  int Close();
  int Suspend();
  int Resume();
  // Keeps position, size and stacking: nothing to do here.
  int Focus();
  static std::intptr_t WndProc(int hwnd, unsigned message, std::intptr_t wParam,
                               std::intptr_t lParam);
  // In: the wanted client size; out: the outer window size for Style and the menu flag.
  int CalculateRealWindowSize(int& width, int& height, int menu);
  // The cursor in client coordinates (unchanged when it cannot be read).
  int GetMousePosition(int& x, int& y);

  // The window made last, or null.
  static CTVWindow* Current();
  // The last message the pump took.
  static const platform::os::Message& LastMessage();

  // Destroys the current window, unregisters the window class and clears the module state,
  // WindowQuitFlag included, so that tests can make a window again.
  static void ResetModule();
};
