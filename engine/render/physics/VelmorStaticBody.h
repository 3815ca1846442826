#pragma once
// A handle on an immovable body of the physics world (collision geometry built from meshes).

class VelmorStaticBody {
 public:
  explicit VelmorStaticBody(int handle) : TVPhysicsHandle(handle) {}
  int TVPhysicsHandle = 0;
};
