#pragma once
// The player's hands (tests/support/PlayerInput.h) on the game's own window: its X window found
// through the window layer, its GUI's virtual points turned into window pixels, and a soldier's
// place on the screen.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "engine/render/entities/Velmor3DActor.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "gui/gadgets/VelmorGUIGadget.h"
#include "gui/system/qnGUISystem.h"
#include "platform/gfx/surfaces/Image.h"
#include "tests/support/PlayerInput.h"

namespace velmor::test {

// The X window of the game's render window; 0 while there is none (PlayerScriptSupport.cpp: the
// X headers' macros stay out of the game's headers).
unsigned long GameXWindow();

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

// A rectangle of window pixels, ends excluded.
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int Area() const { return std::max(0, x1 - x0) * std::max(0, y1 - y0); }
};

// The window pixels that the soldier's model's box covers, clipped to the window.
inline PixelBox SoldierBox(VelmorActor& soldier) {
  PixelBox box{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
  if (!soldier.BaseActor) return {};
  cTV_3DVECTOR lo{}, hi{};
  soldier.BaseActor->GetBoundingBox(lo, hi, 0);
  for (int i = 0; i < 8; ++i) {
    float sx = 0, sy = 0;
    VelmorGame::GraphicsEngine->Project3DPointTo2D((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y,
                                                   (i & 4) ? hi.z : lo.z, sx, sy);
    box.x0 = std::min(box.x0, static_cast<int>(sx));
    box.y0 = std::min(box.y0, static_cast<int>(sy));
    box.x1 = std::max(box.x1, static_cast<int>(std::ceil(sx)));
    box.y1 = std::max(box.y1, static_cast<int>(std::ceil(sy)));
  }
  const VelmorGraphicsEngine& engine = *VelmorGame::GraphicsEngine;
  box.x0 = std::clamp(box.x0, 0, engine.gWidth), box.x1 = std::clamp(box.x1, 0, engine.gWidth);
  box.y0 = std::clamp(box.y0, 0, engine.gHeight), box.y1 = std::clamp(box.y1, 0, engine.gHeight);
  return box;
}

// The window pixel where the soldier's body is drawn, a metre above its feet.
inline std::pair<int, int> SoldierPixel(VelmorActor& soldier) {
  float x = 0, y = 0, z = 0, sx = 0, sy = 0;
  soldier.GetPosition(x, y, z);
  VelmorGame::GraphicsEngine->Project3DPointTo2D(x, y + 1.0f, z, sx, sy);
  return {static_cast<int>(sx), static_cast<int>(sy)};
}

// The window pixels a gadget covers.
inline PixelBox BoxOf(const VelmorGUIGadget& g) {
  const auto [x0, y0] = GuiPixel(static_cast<float>(g.X), static_cast<float>(g.Y));
  const auto [x1, y1] =
      GuiPixel(static_cast<float>(g.X + g.width), static_cast<float>(g.Y + g.height));
  return {x0, y0, x1, y1};
}

// True when the whole box lies in the picture.
inline bool Inside(const platform::gfx::Image& image, const PixelBox& box) {
  return box.x0 >= 0 && box.y0 >= 0 && box.x1 <= image.width && box.y1 <= image.height;
}

// The share of the box's pixels that are light (a caption's ink); 0 when the picture is missing
// or the box leaves it.
inline double LightShare(const platform::gfx::Image& image, const PixelBox& box) {
  if (image.Empty() || !Inside(image, box)) return 0.0;
  int light = 0;
  for (int y = box.y0; y < box.y1; ++y) {
    for (int x = box.x0; x < box.x1; ++x) {
      const uint32_t p = image.At(x, y);
      light += platform::gfx::RedOf(p) > 170 && platform::gfx::GreenOf(p) > 170 &&
                       platform::gfx::BlueOf(p) > 170
                   ? 1
                   : 0;
    }
  }
  return box.Area() == 0 ? 0.0 : static_cast<double>(light) / box.Area();
}

// The share of the box's pixels that differ clearly between the two pictures.
inline double ChangedShare(const platform::gfx::Image& a, const platform::gfx::Image& b,
                           const PixelBox& box) {
  int changed = 0, all = 0;
  for (int y = box.y0; y < box.y1; ++y) {
    for (int x = box.x0; x < box.x1; ++x) {
      const uint32_t p = a.At(x, y), q = b.At(x, y);
      const int diff = std::abs(static_cast<int>(platform::gfx::RedOf(p)) -
                                static_cast<int>(platform::gfx::RedOf(q))) +
                       std::abs(static_cast<int>(platform::gfx::GreenOf(p)) -
                                static_cast<int>(platform::gfx::GreenOf(q))) +
                       std::abs(static_cast<int>(platform::gfx::BlueOf(p)) -
                                static_cast<int>(platform::gfx::BlueOf(q)));
      changed += diff > 30 ? 1 : 0;
      ++all;
    }
  }
  return all == 0 ? 0.0 : static_cast<double>(changed) / all;
}

// The share of the box's pixels drawn in the selection's green (the squad's paint is blue, the
// floor sand-coloured).
inline double GreenShare(const platform::gfx::Image& image, const PixelBox& box) {
  int green = 0;
  for (int y = box.y0; y < box.y1; ++y) {
    for (int x = box.x0; x < box.x1; ++x) {
      const uint32_t p = image.At(x, y);
      const int r = static_cast<int>(platform::gfx::RedOf(p)),
                g = static_cast<int>(platform::gfx::GreenOf(p));
      green += g > r + 30 && g > static_cast<int>(platform::gfx::BlueOf(p)) + 20 ? 1 : 0;
    }
  }
  return box.Area() == 0 ? 0.0 : static_cast<double>(green) / box.Area();
}

}  // namespace velmor::test
