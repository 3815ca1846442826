#pragma once
// Personal shields: the class-wide per-step update. The shields come with the world.

class VelmorPersonalShield {
 public:
  static int UpdateAll(float /*delta*/) { return 0; }
};
