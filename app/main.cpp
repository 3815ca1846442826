// The process entry: the command line first (--help and a bad switch end here), then the display
// the game runs on, then the application.

#include <cstdlib>
#include <iostream>

#include "game/shell/app/PlaySwitches.h"
#include "game/shell/app/VelmorApplication.h"
#include "platform/gfx/core/Display.h"
#include "platform/os/CommandLine.h"

namespace {

[[noreturn]] void AppInit() {
  static bool started = false;
  if (started) std::exit(0);
  started = true;
  std::exit(VelmorRunApplication());
}

int AppMain() {
  static bool started = false;
  if (started) return 0;
  started = true;
  AppInit();
}

}  // namespace

// The display's client libraries (the X client, D-Bus that SDL asks about the desktop, Mesa's
// drivers) keep process-lifetime allocations the leak checker of the sanitizer build would report
// at exit; our own code stays checked.
extern "C" const char* __lsan_default_suppressions();   // NOLINT(bugprone-reserved-identifier)
extern "C" const char* __lsan_default_suppressions() {  // NOLINT(bugprone-reserved-identifier)
  return "leak:libdbus-1.so\nleak:libX11.so\nleak:libxcb.so\nleak:libGLX_mesa.so\n"
         "leak:libGLdispatch.so\nleak:swrast_dri.so\nleak:libLLVM\nleak:libSDL2\n";
}

int main(int argc, char** argv) {
  using platform::os::CommandLine;
  CommandLine::Register(
      {"screenshot", "FILE", "save a PNG screenshot to FILE once the game has drawn for a second"});
  CommandLine::Register(
      {"mission", "FILE", "load the mission file FILE (a data path) at start-up"});
  velmor::playswitches::Register();
  CommandLine::Register({"screenshot-frame", "N",
                         "take the --screenshot at the Nth frame drawn instead (default 60)"});
  if (auto exitCode = CommandLine::Parse(argc, argv, std::cout, std::cerr)) return *exitCode;
  if (!velmor::playswitches::Check(std::cerr)) return platform::os::kExitUsage;
  platform::gfx::StartDisplay(CommandLine::Has("headless"), std::cerr);
  return AppMain();
}
