/*
 * Runs the application's native window and its message loop. Create registers the window class,
 * opens the window and makes it the current one, which the static WndProc uses to turn activation
 * messages into Suspend and Resume. The caller then calls Update repeatedly: it handles one
 * message per call and returns 1 only when the queue is empty and the window is not suspended. The
 * current window and the last message are module state, cleared by ResetModule.
 */
#include "foundation/tv3d65/core/CTVWindow.h"

#include "foundation/core/ClassStateRegistry.h"
#include "foundation/core/Error.h"
#include "platform/os/Cursor.h"
#include "platform/os/Window.h"

namespace os = platform::os;

// Set by Update on the call after the one that took the quit message from the queue, and cleared
// only by ResetModule.
int WindowQuitFlag = 0;

namespace {

// Module state: the window made last (kept alive by the module, as the window lives until the
// process ends) and the message record.
std::shared_ptr<CTVWindow> g_current;
os::Message g_message;

}  // namespace

CTVWindow* CTVWindow::Current() {
  return g_current.get();
}

const os::Message& CTVWindow::LastMessage() {
  return g_message;
}

std::shared_ptr<CTVWindow> CTVWindow::Create(int width, int height, const std::string& title,
                                             int style) {
  auto window = std::make_shared<CTVWindow>();
  // Made current before the native window exists, so that messages sent during creation and
  // showing already find it in WndProc.
  g_current = window;
  window->Style = style;
  g_message = os::Message{};
  if (os::RegisterWindowClass(kClassName, &CTVWindow::WndProc) == 0)
    throw velmor::RuntimeError("Failed to register window class");
  window->hWnd = os::CreateNativeWindow(kClassName, title, static_cast<std::uint32_t>(style), 0, 0,
                                        width, height);
  window->Resize(width, height);
  if (window->hWnd == 0) throw velmor::RuntimeError("Failed to create window");
  os::ShowNativeWindow(window->hWnd, true);
  os::InstallQuitSignals();
  return window;
}

int CTVWindow::Update() {
  // The last message stays a quit message, so from here on each call ends at this test and no
  // further messages are taken.
  if (g_message.message == os::kMsgQuit) {
    WindowQuitFlag = 1;
    return 0;
  }
  if (os::MessageQueue::Peek(g_message, true)) {
    os::DispatchMessage(g_message);
    return 0;
  }
  return Suspended == 1 ? 0 : 1;
}

int CTVWindow::SetAppSuspended(Callback fn) {
  AppSuspendedCallback = std::move(fn);
  return 0;
}

int CTVWindow::SetAppResumed(Callback fn) {
  AppResumedCallback = std::move(fn);
  return 0;
}

int CTVWindow::Resize(int width, int height) {
  int desktopWidth = 0, desktopHeight = 0;
  os::DesktopSize(desktopWidth, desktopHeight);
  // The requested size is enlarged by the frame first, so the centring below uses the outer size.
  CalculateRealWindowSize(width, height, 0);
  int x = 0, y = 0;
  // On a 1920x1080 desktop an outer size of 816x639 is placed at 552, 220. A window too large in
  // either direction goes to 0, 0, which keeps its top left corner on the desktop.
  if (desktopWidth >= width && desktopHeight >= height) {
    x = (desktopWidth - width) / 2;
    y = (desktopHeight - height) / 2;
  }
  os::MoveNativeWindow(hWnd, x, y, width, height);
  return 0;
}

int CTVWindow::Quit() {
  os::MessageQueue::PostQuit(0);
  return 0;
}

int CTVWindow::Close() {
  os::MinimizeNativeWindow(hWnd);
  return 0;
}

int CTVWindow::Suspend() {
  Suspended = 1;
  if (AppSuspendedCallback) AppSuspendedCallback();
  return 0;
}

int CTVWindow::Resume() {
  Suspended = 0;
  if (AppResumedCallback) AppResumedCallback();
  return 0;
}

int CTVWindow::Focus() {
  os::FocusNativeWindow(hWnd);
  return 0;
}

std::intptr_t CTVWindow::WndProc(int hwnd, unsigned message, std::intptr_t wParam,
                                 std::intptr_t lParam) {
  switch (message) {
    case os::kMsgActivate:
      if (CTVWindow* w = Current()) {
        if (wParam == os::kWaInactive)
          w->Suspend();
        else if (wParam == os::kWaActive || wParam == os::kWaClickActive)
          w->Resume();
      }
      break;
    case os::kMsgSysCommand:
      // Keeps the screen saver from starting while the window has the focus.
      if (wParam == os::kScScreenSave) return 0;
      break;
    // A destroyed window ends the loop by way of the queue: Update meets the quit message later.
    case os::kMsgDestroy:
      os::MessageQueue::PostQuit(0);
      break;
    default:
      break;
  }
  return os::DefWindowProc(hwnd, message, wParam, lParam);
}

int CTVWindow::CalculateRealWindowSize(int& width, int& height, int menu) {
  os::Rect r =
      os::AdjustWindowRect({0, 0, width, height}, static_cast<std::uint32_t>(Style), menu != 0);
  // The frame can reach left of and above zero, so the size is a difference: a rectangle from -8,
  // -31 to 808, 608 gives 816x639.
  width = r.right - r.left;
  height = r.bottom - r.top;
  return 0;
}

int CTVWindow::GetMousePosition(int& x, int& y) {
  int sx = 0, sy = 0;
  if (!os::Cursor::GetPosition(sx, sy)) return 0;
  if (!os::Cursor::ScreenToClient(static_cast<os::WindowId>(hWnd), sx, sy)) return 0;
  // The outputs are written only after both steps succeed; otherwise the caller's values remain.
  // The return value is 0 either way.
  x = sx, y = sy;
  return 0;
}

void CTVWindow::ResetModule() {
  // The window goes before its class, which cannot be unregistered while in use. The queue is
  // cleared after that, because destroying the window can post a quit message that would otherwise
  // end the next window's loop.
  if (g_current && g_current->hWnd) os::DestroyNativeWindow(g_current->hWnd);
  g_current.reset();
  os::UnregisterWindowClass(kClassName);
  os::MessageQueue::Clear();
  g_message = os::Message{};
  WindowQuitFlag = 0;
}

namespace {
const velmor::ClassStateReset kWindowModuleState("CTVWindow", velmor::StateLayer::Foundation,
                                                 &CTVWindow::ResetModule);
}  // namespace
