#pragma once
// Level entities: the class-wide per-step update. The entities come with the world.

class VelmorEntity {
 public:
  static int UpdateAll(float /*delta*/) { return 0; }
  static int WakeLoose() { return 0; }
};
