#pragma once
// The post-process warp: a screen transition that copies the finished frame into a 512 x 512
// surface and redraws it through the warp shader, one texture edge sliding in from a side of the
// screen. Everything is class-wide: Init at game start, UpdateAll in the world update with the step
// length, RenderAll in the frame after the GUI, Shutdown at game end. Without shader version 2.0
// (vertex and pixel) the timers still run but nothing is loaded, sent or drawn.

#include <memory>

class CTVRenderSurface;
class CTVShader;

class VelmorPostProcessEffects {
 public:
  static constexpr int WARPMODE_NONE = 0;
  static constexpr int WARPMODE_INLEFT = 1;
  static constexpr int WARPMODE_INRIGHT = 2;
  static constexpr int WARPMODE_INBOTTOM = 3;
  static constexpr int WARPMODE_INTOP = 4;
  // The outward warps are named but have no operation.
  static constexpr int WARPMODE_OUTLEFT = 5;
  static constexpr int WARPMODE_OUTRIGHT = 6;
  static constexpr int WARPMODE_OUTUP = 7;
  static constexpr int WARPMODE_OUTDOWN = 8;

  static int Init();
  static int Shutdown();
  static int WarpInTop(float duration);
  static int WarpInBottom(float duration);
  static int WarpInLeft(float duration);
  static int WarpInRight(float duration);
  static int UpdateAll(float step);
  static int RenderAll();

  static std::shared_ptr<CTVShader> WarpShader;
  static std::shared_ptr<CTVRenderSurface> ScreenCopy;
  static int Active;
  static int Running;
  static float TexLeft, TexRight, TexTop, TexBottom;
  static int WarpMode;
  static float Elapsed;
  static float Duration;
  static void ResetClassState();
};
