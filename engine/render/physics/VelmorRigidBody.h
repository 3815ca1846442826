#pragma once
// A handle on a moving body of the physics world.

#include <memory>

#include "engine/objects/VelmorReferenceCounter.h"
#include "engine/render/physics/VelmorPhysicsBody.h"

class Velmor3DActor;
class Velmor3DMesh;

class VelmorRigidBody : public VelmorPhysicsBody {
 public:
  explicit VelmorRigidBody(int handle) : VelmorPhysicsBody(handle) {}

  // The last auto-freeze thresholds given.
  float LinearThreshold = 0.0f;
  float AngularThreshold = 0.0f;

  // Whether other bodies collide with this one.
  int Enable();
  int Disable();
  cTV_3DVECTOR GetPosition();
  int SetAngularVelocity(const cTV_3DVECTOR& velocity, int world);
  int SetLinearVelocity(const cTV_3DVECTOR& velocity, int world);
  int AddForce(const cTV_3DVECTOR& force, int world);
  int AddTorque(const cTV_3DVECTOR& torque, int world);
  int AddImpulse(const cTV_3DVECTOR& impulse, int world);
  int AddImpulseToPoint(const cTV_3DVECTOR& impulse, const cTV_3DVECTOR& point, int world);
  int Freeze();
  int Unfreeze();
  // Also keeps the two thresholds.
  int SetAutoFreeze(int enable, float linearThreshold, float angularThreshold, int steps) override;
  int SetMovable(int movable);
  int SetBuoyancy(int enable, float density, float linearViscosity, float angularViscosity,
                  const cTV_PLANE& surface);

  // Shapes: the six floats of the ...Ex forms are a position and a rotation in the body's space.
  int AddMesh(const Velmor3DMesh& mesh, int a, int b);
  int AddMeshEx(const Velmor3DMesh& mesh, int a, float x, float y, float z, float rx, float ry,
                float rz);
  int AddConvexHull(const Velmor3DMesh& mesh);
  int AddConvexHullEx(const Velmor3DMesh& mesh, float x, float y, float z, float rx, float ry,
                      float rz);
  int AddActor(const Velmor3DActor& actor, int a, int b);
  int AddActorEx(const Velmor3DActor& actor, int a, float x, float y, float z, float rx, float ry,
                 float rz);
  int AddBox(const cTV_3DVECTOR& min, const cTV_3DVECTOR& max);
  int AddBoxEx(const cTV_3DVECTOR& size, float x, float y, float z, float rx, float ry, float rz);
  int AddSphere(const cTV_3DVECTOR& centre, float radius);
  int AddSphereEx(float radius, float x, float y, float z, float rx, float ry, float rz);
  int AddEllipsoid(const cTV_3DVECTOR& centre, const cTV_3DVECTOR& radii);
  int AddEllipsoidEx(const cTV_3DVECTOR& radii, float x, float y, float z, float rx, float ry,
                     float rz);
  int AddCylinder(float radius, float height);
  int AddCylinderEx(float radius, float height, float x, float y, float z, float rx, float ry,
                    float rz);
  int AddCone(float radius, float height);
  int AddConeEx(float radius, float height, float x, float y, float z, float rx, float ry,
                float rz);
  int AddCapsule(const cTV_3DVECTOR& centre, float radius, float height);
  int AddCapsuleEx(float radius, float height, float x, float y, float z, float rx, float ry,
                   float rz);

  // The material's group; no material puts the body back in the default group. Acts on the
  // body's contacts at once.
  int SetMaterial(const std::shared_ptr<VelmorPhysicsMaterial>& material);
  // Removes the body from the world (always with flag 1; the argument is ignored) and forgets
  // the handle.
  int DestroyBody(int flag);

 private:
  struct TypeName {
    static constexpr const char* value = "VelmorRigidBody";
  };
  velmor::ReferenceCounted<TypeName> counted_;
};
