#pragma once
// The game's cameras: the class-wide per-step update of the active camera. The cameras come with
// the world.

class VelmorCamera {
 public:
  virtual ~VelmorCamera() = default;
  static int UpdateAll(float /*delta*/) { return 0; }
};
