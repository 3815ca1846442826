#pragma once
// The mouse cursor as the operating system would report it. Without a display the position is
// held here: the window layer feeds it from its pointer events and tests set it directly. Windows
// register where their client area starts on the screen so positions can be made window-relative.

#include <cstdint>
#include <functional>

namespace platform::os {

// Identifies a window to the cursor queries; the window layer chooses the numbers (0 is none).
using WindowId = std::uintptr_t;

class Cursor {
 public:
  // The screen position; false when it cannot be read (see SetReadable).
  static bool GetPosition(int& x, int& y);
  // Moves the cursor: records the position and passes it to the move hook, if any, so that a
  // real window layer can warp the pointer.
  static void SetPosition(int x, int y);
  // Records where a display's pointer event says the cursor is, without the move hook (the
  // pointer is already there).
  static void Track(int x, int y);
  // Whether the position can be read at all (a display that lost its pointer, for example).
  static void SetReadable(bool readable);
  static void SetMoveHook(std::function<void(int x, int y)> hook);

  // The screen position of a window's client area; ForgetWindow when the window closes.
  static void SetClientOrigin(WindowId window, int x, int y);
  static void ForgetWindow(WindowId window);
  // Turns a screen position into the window's client coordinates; false for unknown windows.
  static bool ScreenToClient(WindowId window, int& x, int& y);

  // Back to the start state: readable at (0, 0), no windows, no hook.
  static void Reset();
};

}  // namespace platform::os
