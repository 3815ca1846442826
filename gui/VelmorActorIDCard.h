#pragma once
// The actors' identity cards on the HUD: class-wide set-up, the per-step update and the release.
// The cards come with the GUI's game screens; until then there is nothing to update.

class VelmorActorIDCard {
 public:
  static int Initialize() { return 0; }
  static int UpdateAll() { return 0; }
  static int Shutdown() { return 0; }
  static int HideAllOverlays() { return 0; }
};
