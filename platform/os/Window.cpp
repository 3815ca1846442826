/*
 * Keeps the windows and classes in one registry and mirrors each change of a window to the cursor
 * code and the current backend. Handles are looked up in the registry first, and an unknown one
 * makes the call fail without side effects. Setters alter the stored state and then pass through
 * Changed, which keeps the client origin and the display in step with the record. Messages take
 * the other way, from DispatchMessage to the procedure stored with the window, which may call back
 * into these functions.
 */
#include "platform/os/Window.h"

#include <map>

#include "platform/os/Cursor.h"
#include "platform/os/PlatformState.h"

namespace platform::os {

namespace {

class HeadlessBackend final : public WindowBackend {
 public:
  bool DesktopSize(int& width, int& height) override {
    width = desktopWidth, height = desktopHeight;
    return width > 0 && height > 0;
  }
  int desktopWidth = 1920, desktopHeight = 1080;
};

struct WindowRecord {
  WindowState state;
  WindowProcedure procedure = nullptr;
};

struct Registry {
  std::map<std::string, WindowProcedure> classes;
  std::map<int, WindowRecord> windows;
  int nextHandle = 0;
  int nextAtom = 0;
  std::unique_ptr<WindowBackend> backend;
  HeadlessBackend headless;
};

// Built on first use, so code running during static initialisation can already reach it.
Registry& Reg() {
  static Registry registry;
  return registry;
}

WindowRecord* Find(int hwnd) {
  auto it = Reg().windows.find(hwnd);
  return it == Reg().windows.end() ? nullptr : &it->second;
}

// The widest matching frame wins, so the order of the tests matters. kWsCaption contains the
// border and dialog bits: alone it gives sides of 3 and a top of 3 + 19 = 22.
Rect Frame(std::uint32_t style, bool menu) {
  int side = 0;
  if (style & kWsThickFrame)
    side = 4;
  else if (style & kWsDlgFrame)
    side = 3;
  else if (style & kWsBorder)
    side = 1;
  int top = side;
  // Compared with the whole mask, because a border or a dialog frame alone shares one bit with it.
  if ((style & kWsCaption) == kWsCaption) top += 19;
  if (menu) top += 19;
  return {side, top, side, side};
}

void Changed(int hwnd, const WindowRecord& w) {
  Rect f = Frame(w.state.style, false);
  // The cursor works from the client corner: a captioned window at 100, 50 has its client origin
  // at 103, 72.
  Cursor::SetClientOrigin(static_cast<WindowId>(hwnd), w.state.x + f.left, w.state.y + f.top);
  CurrentWindowBackend().Changed(hwnd, w.state);
}

}  // namespace

void SetWindowBackend(std::unique_ptr<WindowBackend> backend) {
  // Windows that already exist are not announced to the new backend through Created.
  Reg().backend = std::move(backend);
}

WindowBackend& CurrentWindowBackend() {
  Registry& r = Reg();
  return r.backend ? *r.backend : static_cast<WindowBackend&>(r.headless);
}

bool IsHeadless() {
  return !Reg().backend;
}

void SetHeadlessDesktop(int width, int height) {
  Reg().headless.desktopWidth = width;
  Reg().headless.desktopHeight = height;
}

int RegisterWindowClass(const std::string& className, WindowProcedure procedure) {
  Registry& r = Reg();
  if (className.empty() || r.classes.count(className)) return 0;
  r.classes[className] = procedure;
  return ++r.nextAtom;
}

bool UnregisterWindowClass(const std::string& className) {
  return Reg().classes.erase(className) > 0;
}

int CreateNativeWindow(const std::string& className, const std::string& title, std::uint32_t style,
                       int x, int y, int width, int height) {
  Registry& r = Reg();
  auto cls = r.classes.find(className);
  if (cls == r.classes.end()) return 0;
  int hwnd = ++r.nextHandle;
  WindowRecord& w = r.windows[hwnd];
  // The window keeps its own copy of the procedure, so unregistering the class later does not
  // affect it.
  w.procedure = cls->second;
  w.state.className = className;
  w.state.title = title;
  w.state.style = style;
  w.state.x = x, w.state.y = y, w.state.width = width, w.state.height = height;
  // The record is complete before the backend sees it, and Created comes before the first Changed.
  CurrentWindowBackend().Created(hwnd, w.state);
  Changed(hwnd, w);
  return hwnd;
}

bool DestroyNativeWindow(int hwnd) {
  if (!Find(hwnd)) return false;
  // Sent while the record still exists, since dispatch needs it to find the procedure, which can
  // still query its window. The backend hears of the end last.
  SendMessage(hwnd, kMsgDestroy, 0, 0);
  Reg().windows.erase(hwnd);
  Cursor::ForgetWindow(static_cast<WindowId>(hwnd));
  CurrentWindowBackend().Destroyed(hwnd);
  return true;
}

bool IsNativeWindow(int hwnd) {
  return Find(hwnd) != nullptr;
}

bool GetWindowState(int hwnd, WindowState& out) {
  WindowRecord* w = Find(hwnd);
  if (!w) return false;
  out = w->state;
  return true;
}

bool MoveNativeWindow(int hwnd, int x, int y, int width, int height) {
  WindowRecord* w = Find(hwnd);
  if (!w) return false;
  w->state.x = x, w->state.y = y, w->state.width = width, w->state.height = height;
  Changed(hwnd, *w);
  return true;
}

bool ShowNativeWindow(int hwnd, bool visible) {
  WindowRecord* w = Find(hwnd);
  if (!w) return false;
  w->state.visible = visible;
  if (visible) w->state.minimized = false;
  Changed(hwnd, *w);
  return true;
}

bool SetWindowTopmost(int hwnd, bool topmost) {
  WindowRecord* w = Find(hwnd);
  if (!w) return false;
  w->state.topmost = topmost;
  Changed(hwnd, *w);
  return true;
}

bool SetWindowTitle(int hwnd, const std::string& title) {
  WindowRecord* w = Find(hwnd);
  if (!w) return false;
  w->state.title = title;
  Changed(hwnd, *w);
  return true;
}

bool MinimizeNativeWindow(int hwnd) {
  WindowRecord* w = Find(hwnd);
  if (!w) return false;
  w->state.minimized = true;
  Changed(hwnd, *w);
  return true;
}

bool FocusNativeWindow(int hwnd) {
  WindowRecord* w = Find(hwnd);
  if (!w) return false;
  // Clears the target's flag too, which is set again below, leaving one focused window. Only the
  // target is reported through Changed.
  for (auto& [other, record] : Reg().windows) record.state.focused = false;
  w->state.visible = true;
  w->state.minimized = false;
  w->state.focused = true;
  Changed(hwnd, *w);
  CurrentWindowBackend().Focused(hwnd);
  return true;
}

bool GetClientSize(int hwnd, int& width, int& height) {
  WindowRecord* w = Find(hwnd);
  if (!w) return false;
  Rect f = Frame(w->state.style, false);
  width = w->state.width - f.left - f.right;
  height = w->state.height - f.top - f.bottom;
  // An outer size smaller than the frame gives 0, not a negative size. A captioned 800 x 600
  // window gives 794 x 575.
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  return true;
}

Rect AdjustWindowRect(const Rect& client, std::uint32_t style, bool menu) {
  Rect f = Frame(style, menu);
  return {client.left - f.left, client.top - f.top, client.right + f.right,
          client.bottom + f.bottom};
}

bool DesktopSize(int& width, int& height) {
  if (CurrentWindowBackend().DesktopSize(width, height)) return true;
  // Overwrites whatever the backend left in the outputs when it failed.
  width = height = 0;
  return false;
}

std::intptr_t DispatchMessage(const Message& message) {
  WindowRecord* w = Find(message.hwnd);
  if (!w || !w->procedure) return 0;
  return w->procedure(message.hwnd, message.message, message.wParam, message.lParam);
}

std::intptr_t SendMessage(int hwnd, unsigned message, std::intptr_t wParam, std::intptr_t lParam) {
  return DispatchMessage(Message{hwnd, message, wParam, lParam, 0, 0, 0});
}

std::intptr_t DefWindowProc(int hwnd, unsigned message, std::intptr_t, std::intptr_t) {
  if (message == kMsgClose) DestroyNativeWindow(hwnd);
  return 0;
}

void ResetWindows() {
  Registry& r = Reg();
  // Windows vanish here without a destruction message or a Destroyed call. The handle and atom
  // counters run on, so a handle kept from before the reset does not match a newer window.
  for (auto& [hwnd, w] : r.windows) Cursor::ForgetWindow(static_cast<WindowId>(hwnd));
  r.windows.clear();
  r.classes.clear();
  r.backend.reset();
  r.headless = HeadlessBackend{};
}

namespace {
const PlatformStateReset kWindowState("os/windows", &ResetWindows);
}  // namespace

}  // namespace platform::os
