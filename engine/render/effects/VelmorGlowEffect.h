#pragma once
// The glow post-effect: a pre-pass that renders the glowing entities into a small off-screen glow
// surface, which the 3D engine's graphic-effect object blurs, and a composite that adds the blurred
// glow over the finished scene. The graphic-effect object and the glow surface are class-wide;
// the graphics engine owns one VelmorGlowEffect and calls Update and Render from its frame.

#include <memory>
#include <string>

#include "foundation/tv3d65/core/TVValueRecords.h"

class CTVCamera;
class CTVGraphicEffect;
class CTVRenderSurface;
class VelmorBrush;

class VelmorGlowEffect {
 public:
  // Makes the effect object anew, replaces the glow surface with a size x size one and sets the
  // glow parameters to white, 1.5 and 1.0.
  int Setup(int size);
  // Destroys the glow surface and drops the no-glow brush.
  int ShutDown();
  // The camera the glow surface renders from.
  int SetCamera(const std::shared_ptr<CTVCamera>& camera);
  // The frame's glow pre-pass: the glow pass of the render lists into the glow surface, then the
  // effect's own blur. Nothing without a surface.
  int Update();
  // The frame's glow composite over the scene. Nothing without a surface.
  int Render();
  int SetParameters(const cTV_COLOR& color, float intensity, float blur);
  static int SaveSurfaceToDisk(const std::string& file);

  // The brush meshes that must not glow wear during the glow pass; null until the game sets it.
  std::shared_ptr<VelmorBrush> NoGlowBrush;

  static std::shared_ptr<CTVGraphicEffect> Effect;
  static std::shared_ptr<CTVRenderSurface> Surface;
  static void ResetClassState();
};
