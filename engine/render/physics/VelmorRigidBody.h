#pragma once
// A handle on a moving body of the physics world.

class VelmorRigidBody {
 public:
  explicit VelmorRigidBody(int handle) : TVPhysicsHandle(handle) {}
  // The engine's body number (what a physics ray reports as the entity hit).
  int TVPhysicsHandle = 0;
  // The last auto-freeze thresholds given.
  float LinearThreshold = 0.0f;
  float AngularThreshold = 0.0f;
};
