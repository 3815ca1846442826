#pragma once
// Muzzle flashes: the class-wide per-step update. The flashes come with the world.

class VelmorMuzzleFlash {
 public:
  static int UpdateAll(float /*delta*/) { return 0; }
};
