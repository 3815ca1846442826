#pragma once
// What the ID card and the unit scanner share when they draw into their own surfaces: the 2D
// state both use (alpha blending on, alpha test off at 128, filtered textures), set up around the
// surface's rendering, and the engine's immediate 2D drawer they draw through.

#include <memory>

class CTVRenderSurface;
class CTVScreen2DImmediate;

namespace velmor::screens {

// The engine's immediate 2D drawer, or null without a started engine.
CTVScreen2DImmediate* ReadoutDrawer();
// Starts rendering into the surface (cleared to its background), sets the 2D state and begins 2D
// drawing; false (nothing started) without a surface or a drawer.
bool BeginReadout(const std::shared_ptr<CTVRenderSurface>& surface);
// Ends 2D drawing when `in2D`, turns texture filtering off and stops rendering into the surface.
void EndReadout(const std::shared_ptr<CTVRenderSurface>& surface, bool in2D);

}  // namespace velmor::screens
