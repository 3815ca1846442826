#pragma once
// The GUI system drawn through the 3D engine. The whole GUI is drawn at virtual resolution into
// one 1024 x 1024 off-screen surface, and only in a frame after something asked for a redraw;
// every frame then stretches the upper 1024 x 768 of that surface once onto the 4:3 area and
// draws the cursor straight to the screen over it.

#include <memory>

#include "gui/system/qnGUISystem.h"

class CTVRenderSurface;
class VelmorTexture;

class qnTV65GUISystem : public qnGUISystem {
 public:
  static constexpr int SurfaceSize = 1024;

  int NeedToRedraw = 1;
  std::shared_ptr<CTVRenderSurface> RenderSurface;
  std::shared_ptr<VelmorTexture> RenderTexture;
  int AlphaWriting = 1;
  // How often PreRender redrew the surface (what the redraw rule saves is counted here).
  int Redraws = 0;

  int SetClampingAndFiltering() override;
  int EnableAlphaWriting() override;
  int DisableAlphaWriting() override;
  int IndicateNeedToRedraw() override;
  int Initialize(int width, int height, int depth, int windowed) override;
  int Shutdown() override;
  int PreRender() override;
  int Render() override;
  int RenderMouse() override;
  int EnableBilinearFiltering() override;
  int DisableBilinearFiltering() override;
  int RenderSurfaceToScreen();
  // The callback's count of interfaces drawn, 0 without one.
  int RenderAllGadgets();
};
