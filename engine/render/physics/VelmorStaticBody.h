#pragma once
// A handle on an immovable body of the physics world (collision geometry built from meshes).

#include <memory>

#include "engine/objects/VelmorReferenceCounter.h"
#include "engine/render/physics/VelmorPhysicsBody.h"

class VelmorStaticBody : public VelmorPhysicsBody {
 public:
  explicit VelmorStaticBody(int handle) : VelmorPhysicsBody(handle) {}

  // The material's group; no material leaves the body's group as it is.
  int SetMaterial(const std::shared_ptr<VelmorPhysicsMaterial>& material);
  // Removes the body from the world with the flag given and forgets the handle.
  int DestroyBody(int flag);

 private:
  struct TypeName {
    static constexpr const char* value = "VelmorStaticBody";
  };
  velmor::ReferenceCounted<TypeName> counted_;
};
