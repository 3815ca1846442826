#pragma once
// The game's orbiting camera as the players' controllers use it: looking at a soldier at once and
// going back to free player control. Orbiting, following, easing and the camera's keys come with
// the cameras.

#include <memory>

#include "game/world/VelmorCamera.h"

class VelmorActor;

class VelmorGameCamera : public VelmorCamera {
 public:
  static constexpr int MODE_GAME = 0;
  static constexpr int MODE_CUTSCENE = 1;
  static constexpr int MODE_BOUNDACTOR = 2;

  int Mode = MODE_GAME;
  // The point the camera looks at.
  float LookAtX = 0.0f, LookAtY = 0.0f, LookAtZ = 0.0f;

  int GetMode() const { return Mode; }
  // Looks at the soldier's position at once; the flags would also reset the orbit angles and the
  // radius to their defaults.
  virtual int SetToActor(const std::shared_ptr<VelmorActor>& actor, int changeRotation,
                         int changeZoom);
  virtual int SetGameMode() {
    Mode = MODE_GAME;
    return 0;
  }
};
