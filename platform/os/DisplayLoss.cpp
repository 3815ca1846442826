#include "platform/os/DisplayLoss.h"

#include <X11/Xlib.h>
#include <unistd.h>

namespace platform::os {
namespace {

void (*g_notice)() = nullptr;

int OnDisplayLost(Display* /*display*/) {
  static const char kText[] = "The connection to the display was lost; the game ends.\n";
  const ssize_t written = ::write(STDERR_FILENO, kText, sizeof kText - 1);
  (void)written;
  if (g_notice) g_notice();
  // Not exit(): the frame that noticed is still running, and so are the objects the static
  // destructors would tear down under it.
  ::_exit(kExitDisplayLost);
}

}  // namespace

void InstallDisplayLossHandler() {
  XSetIOErrorHandler(&OnDisplayLost);
}

void SetDisplayLostNotice(void (*notice)()) {
  g_notice = notice;
}

}  // namespace platform::os
