#pragma once
// A loaded level as the game step calls it. Levels, their objects and scripts come with the world.

class VelmorLevel {
 public:
  virtual ~VelmorLevel() = default;
  // Once per game step.
  virtual int Update(float /*delta*/) { return 0; }
};
