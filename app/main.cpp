// The process entry: the command line first (--help and a bad switch end here), then the display
// the game runs on, then the application.

#include <dlfcn.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "foundation/debug/TDebugger.h"
#include "game/shell/app/PlaySwitches.h"
#include "game/shell/app/VelmorApplication.h"
#include "game/shell/app/VelmorGame.h"
#include "platform/gfx/core/Display.h"
#include "platform/os/CommandLine.h"

namespace {

// Nothing reads the serious-error log unless told it has something: whoever watches the terminal
// learns of its first line at once (the file's later lines are counted at the end).
void NoteFirstSeriousLine(const std::string& file, const std::string& text) {
  std::cerr << "Serious error, logged in " << file << ": " << text << std::endl;
}

void NoteSeriousLinesAtEnd() {
  const int lines = TDebugger::SeriousLinesWritten();
  if (lines == 0) return;
  std::cerr << lines << (lines == 1 ? " serious error was" : " serious errors were")
            << " logged in " << TDebugger::SeriousFile() << " this run" << std::endl;
}

[[noreturn]] void AppInit() {
  static bool started = false;
  if (started) std::exit(0);
  started = true;
  const int exitCode = VelmorRunApplication();
  NoteSeriousLinesAtEnd();
  std::exit(exitCode);
}

int AppMain() {
  static bool started = false;
  if (started) return 0;
  started = true;
  AppInit();
}

// What the display chosen means for a player who expected a window or a picture.
void NoteHeadless(std::ostream& err) {
  using platform::os::CommandLine;
  if (!CommandLine::Has("headless")) {
    err << "No display (DISPLAY and WAYLAND_DISPLAY are not set): the game runs headless, with no "
           "window; start it from a desktop session (or ssh -X) to play, or pass --headless to "
           "run without a window on purpose"
        << std::endl;
  }
  if (CommandLine::Has("screenshot")) {
    // The file is still written: scripts time a headless start-up to its first frame by it.
    err << "--screenshot " << CommandLine::Value("screenshot")
        << ": a headless game draws no picture, so the screenshot is all black; run on a display "
           "(or under xvfb-run) for a picture"
        << std::endl;
  }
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

// Every library opened at run time (Mesa's drivers and what they open in turn, the GL dispatch's
// vendor library, the sound stack's plugins) stays loaded until the process ends. Unloaded when
// the window goes, a driver takes with it the globals that held its lifetime blocks, which the
// leak checker of the sanitizer build then reports as leaks from "<unknown module>" that no
// suppression can name; kept, those blocks stay reachable, and a frame still reported names its
// library (the suppressions above). The libraries' own lookups reach this definition before the
// C library's, as the program exports it (app/CMakeLists.txt).
extern "C" void* dlopen(const char* file, int mode) {
  using Open = void* (*)(const char*, int);
  static const auto next = reinterpret_cast<Open>(::dlsym(RTLD_NEXT, "dlopen"));
  return next(file, mode | RTLD_NODELETE);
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
  if (platform::gfx::StartDisplay(CommandLine::Has("headless"), std::cerr) ==
          platform::gfx::DisplayLayer::Headless &&
      (CommandLine::Has("headless") || !platform::gfx::DisplayPresent())) {
    NoteHeadless(std::cerr);
  }
  VelmorGame::StartMessages = &std::cerr;
  TDebugger::SetFirstSeriousLineNotice(&NoteFirstSeriousLine);
  return AppMain();
}
