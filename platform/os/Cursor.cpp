/*
 * Keeps one process-wide cursor record behind a mutex and answers position queries from it.
 * SetPosition and Track both store a position, but only SetPosition goes on to run the move hook.
 * Window origins sit in a map by id, which ScreenToClient reads to shift a point. The static
 * object at the end registers Reset, so a reset of the platform state clears the cursor too.
 */
#include "platform/os/Cursor.h"

#include <map>
#include <mutex>
#include <utility>

#include "platform/os/PlatformState.h"

namespace platform::os {
namespace {

// Pointer events may arrive on a window-system thread, so the state is guarded.
struct CursorState {
  std::mutex mutex;
  int x = 0;
  int y = 0;
  bool readable = true;
  std::function<void(int, int)> moveHook;
  std::map<WindowId, std::pair<int, int>> origins;
};

CursorState& State() {
  // Built on first use, so static objects elsewhere may call in before this file's own statics
  // exist.
  static CursorState state;
  return state;
}

}  // namespace

bool Cursor::GetPosition(int& x, int& y) {
  CursorState& s = State();
  std::lock_guard lock(s.mutex);
  if (!s.readable) return false;
  x = s.x;
  y = s.y;
  return true;
}

void Cursor::SetPosition(int x, int y) {
  std::function<void(int, int)> hook;
  {
    CursorState& s = State();
    std::lock_guard lock(s.mutex);
    s.x = x;
    s.y = y;
    // Copied under the lock, so a SetMoveHook on another thread cannot destroy the function while
    // it runs below.
    hook = s.moveHook;
  }
  // Called outside the lock: the hook may well report the move back through SetPosition.
  if (hook) hook(x, y);
}

void Cursor::Track(int x, int y) {
  CursorState& s = State();
  std::lock_guard lock(s.mutex);
  s.x = x;
  s.y = y;
}

void Cursor::SetReadable(bool readable) {
  CursorState& s = State();
  std::lock_guard lock(s.mutex);
  s.readable = readable;
}

void Cursor::SetMoveHook(std::function<void(int, int)> hook) {
  CursorState& s = State();
  std::lock_guard lock(s.mutex);
  s.moveHook = std::move(hook);
}

void Cursor::SetClientOrigin(WindowId window, int x, int y) {
  CursorState& s = State();
  std::lock_guard lock(s.mutex);
  s.origins[window] = {x, y};
}

void Cursor::ForgetWindow(WindowId window) {
  CursorState& s = State();
  std::lock_guard lock(s.mutex);
  s.origins.erase(window);
}

bool Cursor::ScreenToClient(WindowId window, int& x, int& y) {
  CursorState& s = State();
  std::lock_guard lock(s.mutex);
  auto it = s.origins.find(window);
  // An unknown window leaves x and y as they were.
  if (it == s.origins.end()) return false;
  // With an origin of (100, 50), screen (130, 45) becomes (30, -5): points outside the client area
  // are not clipped.
  x -= it->second.first;
  y -= it->second.second;
  return true;
}

void Cursor::Reset() {
  CursorState& s = State();
  std::lock_guard lock(s.mutex);
  s.x = s.y = 0;
  s.readable = true;
  s.moveHook = nullptr;
  s.origins.clear();
}

namespace {
const PlatformStateReset kCursorState("os/cursor", &Cursor::Reset);
}  // namespace

}  // namespace platform::os
