/*
 * Turns window messages or direct calls into key and mouse state, which readers take in different
 * ways. Key events and button changes go both into the current state and into bounded queues, so
 * IsKeyDown and Absolute show the present while ReadKeyBuffer and TakeAbsolute consume what
 * happened in between. Relative measures from its own baseline, which SetMousePosition moves too.
 */
#include "platform/gfx/core/Input.h"

#include <algorithm>
#include <cstring>

#include "platform/os/MessageQueue.h"
#include "platform/os/PlatformState.h"

namespace platform::gfx {

namespace {
// Scan-code rows of a US keyboard: codes 2-13, 16-27, 30-41, 43-53 and the space bar.
struct Row {
  // Scan code of the first character in both strings, which share one index and so must be equally
  // long.
  int first;
  const char* plain;
  const char* shifted;
};
constexpr Row kRows[] = {
    {2, "1234567890-=", "!@#$%^&*()_+"},
    {16, "qwertyuiop[]", "QWERTYUIOP{}"},
    {30, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {43, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
};
constexpr int kLeftShift = 42, kRightShift = 54, kSpace = 57, kReturn = 28, kTab = 15,
              kBackspace = 14, kNumpadEnter = 156;
}  // namespace

InputState& InputState::Instance() {
  static InputState state;
  return state;
}

// Assigning a fresh object empties both queues and also returns the public settings, such as
// sensitivity and the repeat values, to their defaults.
void InputState::Reset() {
  *this = InputState();
}

namespace {
const os::PlatformStateReset kInputState("gfx/input", [] { InputState::Instance().Reset(); });
}  // namespace

void InputState::Queue(const KeyEvent& e) {
  if (buffer_.size() >= kMaxQueuedEvents) buffer_.pop_front();
  buffer_.push_back(e);
}

void InputState::KeyDown(int scanCode) {
  if (scanCode < 0 || scanCode > 255) return;
  keys_[size_t(scanCode)] = 1;
  Queue({1, 0, scanCode});
}

void InputState::KeyUp(int scanCode) {
  if (scanCode < 0 || scanCode > 255) return;
  keys_[size_t(scanCode)] = 0;
  Queue({0, 1, scanCode});
}

void InputState::MouseMoveTo(int x, int y) {
  mouse_.x = x;
  mouse_.y = y;
}

void InputState::MouseButton(int button, bool down) {
  if (button < 0 || button >= 4) return;
  int& state = mouse_.buttons[size_t(button)];
  // A repeated report of the same state queues nothing, so TakeAbsolute spends no step on it.
  if (state == (down ? 1 : 0)) return;
  state = down ? 1 : 0;
  if (buttonChanges_.size() >= kMaxQueuedEvents) buttonChanges_.pop_front();
  buttonChanges_.push_back(mouse_.buttons);
}

MouseState InputState::TakeAbsolute() {
  // Position and wheel are current even when the buttons come from an older queued change.
  MouseState m = mouse_;
  if (!buttonChanges_.empty()) {
    m.buttons = buttonChanges_.front();
    buttonChanges_.pop_front();
  }
  return m;
}

void InputState::MouseWheel(int delta) {
  mouse_.wheel += delta;
}

bool InputState::FeedWindowMessage(const platform::os::Message& m) {
  auto word = [](std::intptr_t v, int shift) {
    // The signed 16-bit step keeps negatives: a low word of 0xFFF6 becomes -10, as for a position
    // left of the client area.
    return int(int16_t(uint16_t((uintptr_t(v) >> shift) & 0xFFFF)));
  };
  switch (m.message) {
    case 0x0100:    // key down
    case 0x0104:    // system key down
    case 0x0101:    // key up
    case 0x0105: {  // system key up
      // Bit 24 adds 128, so code 28 with that bit set gives 156, the kNumpadEnter that
      // AsciiFromKey knows.
      int scan =
          int((uintptr_t(m.lParam) >> 16) & 0xFF) | ((uintptr_t(m.lParam) >> 24) & 1 ? 0x80 : 0);
      if (m.message == 0x0100 || m.message == 0x0104) {
        // Auto-repeat (bit 30: the key was already down) adds no new press.
        if (IsKeyDown(scan) && ((uintptr_t(m.lParam) >> 30) & 1)) return true;
        // A repeat for a key not recorded as down, for example after Reset, still counts as a
        // press.
        KeyDown(scan);
      } else {
        KeyUp(scan);
      }
      return true;
    }
    case 0x0200:
      MouseMoveTo(word(m.lParam, 0), word(m.lParam, 16));
      return true;
    case 0x0201:
      MouseButton(0, true);
      return true;
    case 0x0202:
      MouseButton(0, false);
      return true;
    case 0x0204:
      MouseButton(1, true);
      return true;
    case 0x0205:
      MouseButton(1, false);
      return true;
    case 0x0207:
      MouseButton(2, true);
      return true;
    case 0x0208:
      MouseButton(2, false);
      return true;
    case 0x020B:
      MouseButton(3, true);
      return true;
    case 0x020C:
      MouseButton(3, false);
      return true;
    case 0x020A:
      MouseWheel(word(m.wParam, 16));
      return true;
    default:
      return false;
  }
}

bool InputState::IsKeyDown(int scanCode) const {
  return scanCode >= 0 && scanCode <= 255 && keys_[size_t(scanCode)] != 0;
}

std::vector<KeyEvent> InputState::ReadKeyBuffer(int max) {
  size_t n = size_t(std::clamp(max, 0, kMaxKeyBufferRead));
  n = std::min(n, buffer_.size());
  std::vector<KeyEvent> out(buffer_.begin(), buffer_.begin() + std::ptrdiff_t(n));
  buffer_.erase(buffer_.begin(), buffer_.begin() + std::ptrdiff_t(n));
  return out;
}

MouseState InputState::Relative() {
  MouseState r;
  r.x = mouse_.x - lastRelX_;
  r.y = mouse_.y - lastRelY_;
  r.wheel = mouse_.wheel - lastRelWheel_;
  r.buttons = mouse_.buttons;
  // Moves the baseline up, so going from x 100 to 130 reads as 30 once, then as 0 while the mouse
  // rests.
  lastRelX_ = mouse_.x;
  lastRelY_ = mouse_.y;
  lastRelWheel_ = mouse_.wheel;
  return r;
}

void InputState::SetMousePosition(int x, int y) {
  // The baseline moves along, so a position set by the program does not show up as movement in
  // Relative.
  mouse_.x = lastRelX_ = x;
  mouse_.y = lastRelY_ = y;
}

bool InputState::IsMouseButtonDown(int button) const {
  return button >= 0 && button < 4 && mouse_.buttons[size_t(button)] != 0;
}

int InputState::AsciiFromKey(int scanCode) const {
  bool shift = IsKeyDown(kLeftShift) || IsKeyDown(kRightShift);
  if (scanCode == kSpace) return ' ';
  if (scanCode == kReturn || scanCode == kNumpadEnter) return '\r';
  if (scanCode == kTab) return '\t';
  if (scanCode == kBackspace) return 8;
  for (const Row& row : kRows) {
    int len = int(std::strlen(row.plain));
    // Code 31 falls in the row starting at 30, at index 1: s, or S with shift.
    if (scanCode >= row.first && scanCode < row.first + len)
      return uint8_t((shift ? row.shifted : row.plain)[scanCode - row.first]);
  }
  return 0;
}

}  // namespace platform::gfx
