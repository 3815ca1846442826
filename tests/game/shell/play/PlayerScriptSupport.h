#pragma once
// The player's hands (tests/support/PlayerInput.h) on the game's own window: its X window found
// through the window layer, its GUI's virtual points turned into window pixels, and a soldier's
// place on the screen.

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <cmath>
#include <utility>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/tv3d65/core/CTVWindow.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "gui/VelmorGUIGadget.h"
#include "gui/qnGUISystem.h"
#include "platform/os/SdlWindow.h"
#include "tests/support/PlayerInput.h"

namespace velmor::test {

// The X window of the game's render window; 0 while there is none.
inline unsigned long GameXWindow() {
  const CTVWindow* window = CTVWindow::Current();
  SDL_Window* sdl = window ? platform::os::SdlWindowOf(window->hWnd) : nullptr;
  if (sdl == nullptr) return 0;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(sdl, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return 0;
  return static_cast<unsigned long>(info.info.x11.window);
}

// The window pixel that the GUI reads as its virtual point (x, y).
inline std::pair<int, int> GuiPixel(float x, float y) {
  return {qnGUISystem::GUIOffsetX + static_cast<int>(std::ceil(x * qnGUISystem::GUIScaleX)),
          qnGUISystem::GUIOffsetY + static_cast<int>(std::ceil(y * qnGUISystem::GUIScaleY))};
}

// The window pixel at the middle of a gadget.
inline std::pair<int, int> GadgetMiddle(const VelmorGUIGadget& g) {
  return GuiPixel(static_cast<float>(g.X) + static_cast<float>(g.width) / 2.0f,
                  static_cast<float>(g.Y) + static_cast<float>(g.height) / 2.0f);
}

// The window pixel where the soldier's body is drawn, a metre above its feet.
inline std::pair<int, int> SoldierPixel(VelmorActor& soldier) {
  float x = 0, y = 0, z = 0, sx = 0, sy = 0;
  soldier.GetPosition(x, y, z);
  VelmorGame::GraphicsEngine->Project3DPointTo2D(x, y + 1.0f, z, sx, sy);
  return {static_cast<int>(sx), static_cast<int>(sy)};
}

}  // namespace velmor::test
