/*
 * Answers questions about one stored collision record: whether a given body or material is on its
 * first or second side, and where and along which normal the contact lies. Matching goes by engine
 * handle, and the record is only read.
 */
#include "engine/render/physics/VelmorPhysicsCollisionEvent.h"

#include "engine/render/physics/VelmorPhysicsBody.h"
#include "engine/render/physics/VelmorPhysicsMaterial.h"

namespace {

int Out(const cTV_3DVECTOR& v, float& x, float& y, float& z) {
  x = v.x;
  y = v.y;
  z = v.z;
  return 0;
}

}  // namespace

// A destroyed body (handle 0) is no body an event can name.
int VelmorPhysicsCollisionEvent::Body1IsBody(const VelmorPhysicsBody& body) const {
  return body.TVPhysicsHandle > 0 && TVPhysicsHandle.iBody1 == body.TVPhysicsHandle ? 1 : 0;
}

// Looks at the second side only; a caller that does not care about the order has to ask
// Body1IsBody too.
int VelmorPhysicsCollisionEvent::Body2IsBody(const VelmorPhysicsBody& body) const {
  return body.TVPhysicsHandle > 0 && TVPhysicsHandle.iBody2 == body.TVPhysicsHandle ? 1 : 0;
}

int VelmorPhysicsCollisionEvent::Material1IsMaterial(const VelmorPhysicsMaterial& material) const {
  // Material handles are compared as they are, 0 included.
  return TVPhysicsHandle.iMaterial1 == material.TVPhysicsHandle ? 1 : 0;
}

int VelmorPhysicsCollisionEvent::Material2IsMaterial(const VelmorPhysicsMaterial& material) const {
  return TVPhysicsHandle.iMaterial2 == material.TVPhysicsHandle ? 1 : 0;
}

int VelmorPhysicsCollisionEvent::GetNormal(float& x, float& y, float& z) const {
  return Out(TVPhysicsHandle.vNormal, x, y, z);
}

int VelmorPhysicsCollisionEvent::GetPosition(float& x, float& y, float& z) const {
  return Out(TVPhysicsHandle.vPosition, x, y, z);
}
