/*
 * Forwards operations on a moving body to the physics engine, identifying the body by the
 * TVPhysicsHandle held in the base class. The methods that talk to the engine directly fetch it
 * through Physics() and skip the call when that gives null. They return 0 either way, so the
 * result does not tell whether the engine was reached. Auto-freeze and destruction go through the
 * base class instead. The only state changed here directly is the pair of auto-freeze thresholds;
 * shapes, materials and motion are handed straight to the engine.
 */
#include "engine/render/physics/VelmorRigidBody.h"

#include "engine/render/entities/Velmor3DActor.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/physics/VelmorPhysicsMaterial.h"
#include "foundation/tv3d65/geometry/CTVPhysics.h"

// Changes only the collidable setting and leaves the handle alone, so Disable can be undone by
// calling this again.
int VelmorRigidBody::Enable() {
  if (CTVPhysics* p = Physics()) p->SetBodyCollidable(TVPhysicsHandle, 1);
  return 0;
}

int VelmorRigidBody::Disable() {
  if (CTVPhysics* p = Physics()) p->SetBodyCollidable(TVPhysicsHandle, 0);
  return 0;
}

cTV_3DVECTOR VelmorRigidBody::GetPosition() {
  CTVPhysics* p = Physics();
  // Without a physics world the caller gets a default-made vector, which cannot be told apart from
  // a body that really is at that position.
  return p ? p->GetBodyPosition(TVPhysicsHandle) : cTV_3DVECTOR{};
}

// The world argument reaches the engine unchanged, here and in the velocity, force, torque and
// impulse calls below.
int VelmorRigidBody::SetAngularVelocity(const cTV_3DVECTOR& velocity, int world) {
  if (CTVPhysics* p = Physics()) p->SetBodyAngularVelocity(TVPhysicsHandle, velocity, world);
  return 0;
}

int VelmorRigidBody::SetLinearVelocity(const cTV_3DVECTOR& velocity, int world) {
  if (CTVPhysics* p = Physics()) p->SetBodyLinearVelocity(TVPhysicsHandle, velocity, world);
  return 0;
}

int VelmorRigidBody::AddForce(const cTV_3DVECTOR& force, int world) {
  if (CTVPhysics* p = Physics()) p->AddForce(TVPhysicsHandle, force, world);
  return 0;
}

int VelmorRigidBody::AddTorque(const cTV_3DVECTOR& torque, int world) {
  if (CTVPhysics* p = Physics()) p->AddTorque(TVPhysicsHandle, torque, world);
  return 0;
}

int VelmorRigidBody::AddImpulse(const cTV_3DVECTOR& impulse, int world) {
  if (CTVPhysics* p = Physics()) p->AddImpulse(TVPhysicsHandle, impulse, world);
  return 0;
}

// One world argument accompanies both vectors, so the impulse and the point cannot be given
// different settings.
int VelmorRigidBody::AddImpulseToPoint(const cTV_3DVECTOR& impulse, const cTV_3DVECTOR& point,
                                       int world) {
  if (CTVPhysics* p = Physics()) p->AddImpulseToPoint(TVPhysicsHandle, impulse, point, world);
  return 0;
}

int VelmorRigidBody::Freeze() {
  if (CTVPhysics* p = Physics()) p->FreezeBody(TVPhysicsHandle);
  return 0;
}

int VelmorRigidBody::Unfreeze() {
  if (CTVPhysics* p = Physics()) p->UnfreezeBody(TVPhysicsHandle);
  return 0;
}

int VelmorRigidBody::SetAutoFreeze(int enable, float linearThreshold, float angularThreshold,
                                   int steps) {
  // Stored before the engine is involved and whatever enable says: SetAutoFreeze(0, 0.1f, 0.2f,
  // 10) still leaves 0.1 and 0.2 in the two fields. The enable flag and the step count are not
  // kept here.
  LinearThreshold = linearThreshold;
  AngularThreshold = angularThreshold;
  // The base class must be named in this call; without it the override would call itself without
  // end.
  return VelmorPhysicsBody::SetAutoFreeze(enable, linearThreshold, angularThreshold, steps);
}

int VelmorRigidBody::SetMovable(int movable) {
  if (CTVPhysics* p = Physics()) p->SetBodyMovable(TVPhysicsHandle, movable);
  return 0;
}

// All values are passed on even when enable is 0, so a caller switching buoyancy off must still
// supply a plane.
int VelmorRigidBody::SetBuoyancy(int enable, float density, float linearViscosity,
                                 float angularViscosity, const cTV_PLANE& surface) {
  if (CTVPhysics* p = Physics()) {
    p->SetBodyBuoyancy(TVPhysicsHandle, enable, density, linearViscosity, angularViscosity,
                       surface);
  }
  return 0;
}

// Only the engine handle is taken from the mesh; this class keeps no reference to the mesh object
// itself.
int VelmorRigidBody::AddMesh(const Velmor3DMesh& mesh, int a, int b) {
  if (CTVPhysics* p = Physics()) p->AddMesh(TVPhysicsHandle, mesh.TVMeshHandle, a, b);
  return 0;
}

// Takes a but has no counterpart for the b of AddMesh; the placement follows directly.
int VelmorRigidBody::AddMeshEx(const Velmor3DMesh& mesh, int a, float x, float y, float z, float rx,
                               float ry, float rz) {
  if (CTVPhysics* p = Physics())
    p->AddMeshEx(TVPhysicsHandle, mesh.TVMeshHandle, a, x, y, z, rx, ry, rz);
  return 0;
}

int VelmorRigidBody::AddConvexHull(const Velmor3DMesh& mesh) {
  if (CTVPhysics* p = Physics()) p->AddConvexHull(TVPhysicsHandle, mesh.TVMeshHandle);
  return 0;
}

int VelmorRigidBody::AddConvexHullEx(const Velmor3DMesh& mesh, float x, float y, float z, float rx,
                                     float ry, float rz) {
  if (CTVPhysics* p = Physics())
    p->AddConvexHullEx(TVPhysicsHandle, mesh.TVMeshHandle, x, y, z, rx, ry, rz);
  return 0;
}

int VelmorRigidBody::AddActor(const Velmor3DActor& actor, int a, int b) {
  if (CTVPhysics* p = Physics()) p->AddActor(TVPhysicsHandle, actor.TVActorHandle, a, b);
  return 0;
}

int VelmorRigidBody::AddActorEx(const Velmor3DActor& actor, int a, float x, float y, float z,
                                float rx, float ry, float rz) {
  if (CTVPhysics* p = Physics())
    p->AddActorEx(TVPhysicsHandle, actor.TVActorHandle, a, x, y, z, rx, ry, rz);
  return 0;
}

// Two corners fix both extent and place, so no offset is needed. AddBoxEx takes the extents
// instead: corners (-1,0,-1) and (1,2,1) correspond to a size of (2,2,2), with the position given
// separately.
int VelmorRigidBody::AddBox(const cTV_3DVECTOR& min, const cTV_3DVECTOR& max) {
  if (CTVPhysics* p = Physics()) p->AddBox(TVPhysicsHandle, min, max);
  return 0;
}

int VelmorRigidBody::AddBoxEx(const cTV_3DVECTOR& size, float x, float y, float z, float rx,
                              float ry, float rz) {
  if (CTVPhysics* p = Physics()) p->AddBoxEx(TVPhysicsHandle, size, x, y, z, rx, ry, rz);
  return 0;
}

int VelmorRigidBody::AddSphere(const cTV_3DVECTOR& centre, float radius) {
  if (CTVPhysics* p = Physics()) p->AddSphere(TVPhysicsHandle, centre, radius);
  return 0;
}

int VelmorRigidBody::AddSphereEx(float radius, float x, float y, float z, float rx, float ry,
                                 float rz) {
  if (CTVPhysics* p = Physics()) p->AddSphereEx(TVPhysicsHandle, radius, x, y, z, rx, ry, rz);
  return 0;
}

int VelmorRigidBody::AddEllipsoid(const cTV_3DVECTOR& centre, const cTV_3DVECTOR& radii) {
  if (CTVPhysics* p = Physics()) p->AddEllipsoid(TVPhysicsHandle, centre, radii);
  return 0;
}

int VelmorRigidBody::AddEllipsoidEx(const cTV_3DVECTOR& radii, float x, float y, float z, float rx,
                                    float ry, float rz) {
  if (CTVPhysics* p = Physics()) p->AddEllipsoidEx(TVPhysicsHandle, radii, x, y, z, rx, ry, rz);
  return 0;
}

// Has no centre argument, unlike the sphere, ellipsoid and capsule; placing the shape elsewhere in
// the body takes the Ex form. The same holds for AddCone.
int VelmorRigidBody::AddCylinder(float radius, float height) {
  if (CTVPhysics* p = Physics()) p->AddCylinder(TVPhysicsHandle, radius, height);
  return 0;
}

int VelmorRigidBody::AddCylinderEx(float radius, float height, float x, float y, float z, float rx,
                                   float ry, float rz) {
  if (CTVPhysics* p = Physics())
    p->AddCylinderEx(TVPhysicsHandle, radius, height, x, y, z, rx, ry, rz);
  return 0;
}

int VelmorRigidBody::AddCone(float radius, float height) {
  if (CTVPhysics* p = Physics()) p->AddCone(TVPhysicsHandle, radius, height);
  return 0;
}

int VelmorRigidBody::AddConeEx(float radius, float height, float x, float y, float z, float rx,
                               float ry, float rz) {
  if (CTVPhysics* p = Physics()) p->AddConeEx(TVPhysicsHandle, radius, height, x, y, z, rx, ry, rz);
  return 0;
}

int VelmorRigidBody::AddCapsule(const cTV_3DVECTOR& centre, float radius, float height) {
  if (CTVPhysics* p = Physics()) p->AddCapsule(TVPhysicsHandle, centre, radius, height);
  return 0;
}

int VelmorRigidBody::AddCapsuleEx(float radius, float height, float x, float y, float z, float rx,
                                  float ry, float rz) {
  if (CTVPhysics* p = Physics())
    p->AddCapsuleEx(TVPhysicsHandle, radius, height, x, y, z, rx, ry, rz);
  return 0;
}

int VelmorRigidBody::SetMaterial(const std::shared_ptr<VelmorPhysicsMaterial>& material) {
  // The group number is the material's TVPhysicsHandle, not its index in the library: the material
  // at index 2 has group 3. No material owns group 0, which leaves that number free to stand for
  // none.
  if (CTVPhysics* p = Physics())
    p->SetBodyMaterialGroup(TVPhysicsHandle, material ? material->TVPhysicsHandle : 0);
  return 0;
}

// The signature matches VelmorStaticBody::DestroyBody, but there the caller's flag is passed on,
// while here it has no effect.
int VelmorRigidBody::DestroyBody(int /*flag*/) {
  return DestroyHandle(1);
}
