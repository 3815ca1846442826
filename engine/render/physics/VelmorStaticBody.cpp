/*
 * Puts an immovable body into a material's group; unlike VelmorRigidBody, a null material changes
 * nothing rather than resetting the group to 0.
 */
#include "engine/render/physics/VelmorStaticBody.h"

#include "engine/render/physics/VelmorPhysicsMaterial.h"
#include "foundation/tv3d65/geometry/CTVPhysics.h"

int VelmorStaticBody::SetMaterial(const std::shared_ptr<VelmorPhysicsMaterial>& material) {
  if (!material) return 0;
  if (CTVPhysics* p = Physics())
    p->SetBodyMaterialGroup(TVPhysicsHandle, material->TVPhysicsHandle);
  return 0;
}

int VelmorStaticBody::DestroyBody(int flag) {
  return DestroyHandle(flag);
}
