#pragma once
// A camera around an existing 3D-engine camera that it never moves (the game's menu camera).

#include <memory>

#include "game/world/cameras/VelmorCamera.h"

class CTVCamera;

class VelmorStaticCamera : public VelmorCamera {
 public:
  // A new, inactive static camera wrapping the given 3D-engine camera.
  static std::shared_ptr<VelmorStaticCamera> CreateFromcTV(
      const std::shared_ptr<CTVCamera>& camera);

  int Update(float /*dt*/) override { return 0; }
  int UpdatePaused(float /*dt*/) override { return 0; }
};
