#pragma once
// The display layer on a desktop: SDL2 windows behind the platform's window records, with the
// keyboard, mouse, focus and close events of those windows turned into the window messages the
// program was written against (Window.h, MessageQueue.h).
//
// Events become messages as follows. Keys: key down 0x100 / key up 0x101 with the keyboard scan
// code in bits 16-23 of lParam, bit 24 for the extended keys (codes 128 and up), bit 30 on a key
// that was already down (auto-repeat) and on every release. Mouse: move 0x200 and the buttons (left
// 0x201/0x202, right 0x204/0x205, middle 0x207/0x208, extra 0x20B/0x20C) with the client position
// in lParam (x low word, y high word); the wheel 0x20A with 120 per notch in the high word of
// wParam. Focus gained / lost: the activation message (6) with kWaActive / kWaInactive. The close
// button: the close request (0x10), which the default window procedure turns into the window's
// destruction and so the quit message. Each input message is also handed to the input observer
// as it is pumped, so the input state is current before the message is dispatched.
//
// The OpenGL hooks below are what a renderer needs: every window is made able to carry an OpenGL
// 3.3 core context (double-buffered, 24-bit depth, 8-bit stencil); CreateGlContext makes the
// window's context (one per window, owned here and deleted with the window or the layer), and
// SwapWindow presents. V-sync follows the display mode (WindowBackend::DisplayModeChanged) and is
// applied to the context whenever either changes.
//
// Main thread only (SDL's video calls must come from the thread that started it).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/Window.h"

struct SDL_Window;

namespace platform::os {

using InputObserver = std::function<void(const Message&)>;

// Starts SDL's video and installs the SDL layer as the window backend. False, with the reason in
// `error`, when no display can be opened; the layer in place stays as it was.
bool StartSdlWindows(InputObserver observer, std::string& error);
// True while the SDL layer is the installed backend.
bool SdlWindowsActive();

// The SDL window behind a window handle; null for an unknown handle or without the SDL layer.
SDL_Window* SdlWindowOf(int hwnd);
// Makes (once) and makes current the window's OpenGL context; null, with SDL's reason in `error`,
// when the context cannot be made (no GL 3.3 core on this display) or there is no such window.
void* CreateGlContext(int hwnd, std::string* error = nullptr);
bool MakeGlCurrent(int hwnd);
// Presents the window's back buffer; nothing for a window without a context.
void SwapWindow(int hwnd);
// The size of the window's drawable in pixels; false for an unknown window.
bool DrawableSize(int hwnd, int& width, int& height);

// Display modes of the first display, as SDL lists them (largest first).
struct SdlDisplayMode {
  int width = 0, height = 0, bitsPerPixel = 0, refreshRate = 0;
};
std::vector<SdlDisplayMode> SdlDisplayModes();
bool SdlDesktopMode(SdlDisplayMode& mode);
// The display's name and SDL's video driver ("x11", "wayland"); empty without the SDL layer.
std::string SdlDisplayName();
std::string SdlVideoDriver();

// The engine's keyboard scan code of an SDL scan code; 0 for keys the engine has no code for.
int ScanCodeFromSdl(int sdlScancode);

}  // namespace platform::os
