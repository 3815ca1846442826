#pragma once
// The handler the game installs for the physics world's events: it drains the step's collision
// events, which nothing in the game reads further.

class VelmorPhysicsEventManager {
 public:
  VelmorPhysicsEventManager() = delete;
  static int Update();
};
