#pragma once
// The HUD's unit scanner: its start-up (blip textures), the per-step update and the release.
// The scanner comes with the GUI's game screens.

class VelmorUnitScanner {
 public:
  static int Init() { return 0; }
  static int Update() { return 0; }
  static int Shutdown() { return 0; }
  // The game camera's heading in degrees, told once a step while a level is loaded.
  static int SetCameraAngle(float /*angle*/) { return 0; }
};
