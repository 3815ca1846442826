#pragma once
// An orbit camera whose origin and look-at point move together along the ground.

#include <memory>

#include "game/world/cameras/VelmorOrbitCamera.h"

class VelmorPanningOrbitCamera : public VelmorOrbitCamera {
 public:
  static std::shared_ptr<VelmorPanningOrbitCamera> create(float x, float y, float z, float radius,
                                                          float vertical, float horizontal);
  // Moves origin and look-at point by (dx, dz); heights stay.
  int Pan(float dx, float dz);
};
