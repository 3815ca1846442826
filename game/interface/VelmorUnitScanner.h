#pragma once
// The HUD's unit scanner: a small radar drawn by the engine into a 128 x 128 surface, on which the
// selected soldier's surroundings within 50 units are plotted as friendly and enemy blips. The
// HUD shows its texture on the portrait canvas while the scanner display is on. It is redrawn
// only when flagged (the HUD changed the portrait while the scanner is on, an action queue
// ended), at the next per-step Update.

#include <memory>

class CTVRenderSurface;
class VelmorActor;
class VelmorTexture;

class VelmorUnitScanner {
 public:
  static constexpr int SurfaceSize = 128;
  static constexpr float Radius = 50.0f;

  VelmorUnitScanner() = delete;

  // The surface (transparent black), its texture and the two blip textures; at start-up.
  static int Init();
  // Releases the surface, its texture and both blip textures.
  static int Shutdown();
  // The game camera's heading in degrees, told once a step while a level is loaded: the HUD
  // turns its scanner display to match.
  static int SetCameraAngle(float angle);
  // With the redraw flag set and a selected soldier, redraws around that soldier; the flag is
  // cleared either way.
  static int Update();
  static int UpdateSurface(VelmorActor& actor);
  static int PlotUnits(VelmorActor& centre);

  // Asks for a redraw at the next Update.
  static int MarkForRedraw();
  static int NeedsRedraw();
  // The scanner's picture (none before Init).
  static std::shared_ptr<VelmorTexture> Texture();
  static std::shared_ptr<CTVRenderSurface> Surface();
};
