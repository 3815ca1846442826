#pragma once
// Which display the process runs on, chosen once at start-up: a window on the desktop (the SDL
// layer, platform/os/SdlWindow.h) when a display is there and the headless switch is not given,
// otherwise headless as the tests and benchmarks always run. Starting the window layer also feeds
// the input state from the window's events and tells the device model the display's modes.

#include <iosfwd>
#include <string>

namespace platform::gfx {

enum class DisplayLayer { Headless, Window };

// True when DISPLAY or WAYLAND_DISPLAY names a display.
bool DisplayPresent();

// Picks and starts the display layer. A window layer that cannot start leaves the process
// headless, with the reason on `err` and in the engine log; it never ends the program. With the
// window layer, the first device start (InitWindowed, InitFullScreen) makes its window's OpenGL
// context and installs the OpenGL renderer over it; when either fails the process falls back to
// headless (FallBackToHeadless) and runs on with the null renderer. `err` must outlive the run.
DisplayLayer StartDisplay(bool headlessSwitch, std::ostream& err);

// Leaves the window layer for headless (a renderer that cannot start on the window calls this),
// with the reason on `err` and in the engine log.
void FallBackToHeadless(const std::string& reason, std::ostream& err);

// The device model's display modes, current mode and adapter names from the window layer; the
// model is left as it is while headless.
void DescribeDeviceFromDisplay();

}  // namespace platform::gfx
