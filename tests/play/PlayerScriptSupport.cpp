#include "tests/play/PlayerScriptSupport.h"

#include "foundation/tv3d65/core/CTVWindow.h"
#include "platform/os/SdlWindow.h"

// Last: the X headers this brings in define macros (None, Status...) that the game's names share.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

namespace velmor::test {

unsigned long GameXWindow() {
  const CTVWindow* window = CTVWindow::Current();
  SDL_Window* sdl = window ? platform::os::SdlWindowOf(window->hWnd) : nullptr;
  if (sdl == nullptr) return 0;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(sdl, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return 0;
  return static_cast<unsigned long>(info.info.x11.window);
}

}  // namespace velmor::test
