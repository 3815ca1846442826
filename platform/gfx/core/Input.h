#pragma once
// Keyboard and mouse state of the stand-in, fed by the window layer or injected by tests. Keys are
// keyboard scan codes (0 to 255). Every press and release is queued in the key buffer until it is
// read; a read takes at most kMaxKeyBufferRead events, the rest stay for the next read. Mouse
// button changes are queued the same way for the reader that takes one state per game step
// (TakeAbsolute), so that a press and release between two steps are both seen, in order.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace platform::os {
struct Message;
}

namespace platform::gfx {

struct KeyEvent {
  int pressed = 0;
  int released = 0;
  int key = 0;
  bool operator==(const KeyEvent&) const = default;
};

struct MouseState {
  int x = 0, y = 0;
  std::array<int, 4> buttons{};
  int wheel = 0;
};

class InputState {
 public:
  static constexpr int kMaxKeyBufferRead = 1024;
  // Events beyond this many unread ones drop the oldest, so a program that never reads the
  // buffer cannot grow it without bound.
  static constexpr std::size_t kMaxQueuedEvents = 65536;

  static InputState& Instance();
  void Reset();

  // Feeding (window layer, tests).
  void KeyDown(int scanCode);
  void KeyUp(int scanCode);
  void MouseMoveTo(int x, int y);
  void MouseButton(int button, bool down);  // buttons 0 to 3
  void MouseWheel(int delta);

  // Feeds one window message: key down/up (the scan code from bits 16-23 of lParam, plus 128 for
  // extended keys, bit 24), mouse move (client position in lParam), buttons (left, right, middle,
  // extra) and wheel (high word of wParam). True when the message was input.
  bool FeedWindowMessage(const platform::os::Message& message);

  // Reading.
  bool IsKeyDown(int scanCode) const;
  const std::array<uint8_t, 256>& KeyStates() const { return keys_; }
  // Takes up to min(max, kMaxKeyBufferRead) events, oldest first.
  std::vector<KeyEvent> ReadKeyBuffer(int max = kMaxKeyBufferRead);
  std::size_t PendingKeyEvents() const { return buffer_.size(); }
  void ClearKeyBuffer() { buffer_.clear(); }
  // Absolute position, buttons and accumulated wheel.
  MouseState Absolute() const { return mouse_; }
  // The absolute state with the buttons as the oldest change not yet taken left them (the
  // current buttons when every change was taken), and that change taken: a click shorter than a
  // step reads as down at one step and up at the next.
  MouseState TakeAbsolute();
  std::size_t PendingButtonChanges() const { return buttonChanges_.size(); }
  // Movement and wheel since the previous relative read, current buttons.
  MouseState Relative();
  void SetMousePosition(int x, int y);
  bool IsMouseButtonDown(int button) const;
  // The character a key gives on a US layout (shifted when a shift key is down), 0 for none.
  int AsciiFromKey(int scanCode) const;

  float sensitivity = 1.0f;
  int repeatDelay = 0, repeatRate = 0;
  int windowsKeyEnabled = 1;

 private:
  void Queue(const KeyEvent& e);
  std::array<uint8_t, 256> keys_{};
  std::deque<KeyEvent> buffer_;
  std::deque<std::array<int, 4>> buttonChanges_;
  MouseState mouse_;
  int lastRelX_ = 0, lastRelY_ = 0, lastRelWheel_ = 0;
};

}  // namespace platform::gfx
