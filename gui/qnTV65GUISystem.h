#pragma once
// The GUI system drawn through the 3D engine: an off-screen surface redrawn only when marked, then
// drawn over the frame. This holds the redraw mark and the screen size; the surface, the theme and
// the gadgets come with the GUI itself.

#include "gui/qnGUISystem.h"

class qnTV65GUISystem : public qnGUISystem {
 public:
  int Initialize(int width, int height, int bpp, int /*flag*/) override {
    ChangeResolution(width, height, bpp, 0);
    NeedsRedraw = 1;
    return 0;
  }
  int PreRender() override {
    if (NeedsRedraw) {
      NeedsRedraw = 0;
      ++Redraws;
    }
    return 0;
  }
  int Render() override { return 0; }
  int IndicateNeedToRedraw() override {
    NeedsRedraw = 1;
    return 0;
  }
  int Shutdown() override { return 0; }

  int NeedsRedraw = 0;
  int Redraws = 0;  // how often PreRender redrew the surface
};
