#pragma once
// What rigid and static bodies share: a handle on a body of the graphics engine's physics world,
// each member forwarding to the physics method of the same concern with the handle first.
// A destroyed body (handle 0) and a body without a physics world do nothing: setters and getters
// answer 0, zero vectors or "".

#include <memory>
#include <string>

#include "foundation/tv3d65/core/TVValueRecords.h"

class CTVPhysics;
class VelmorPhysicsMaterial;

class VelmorPhysicsBody {
 public:
  explicit VelmorPhysicsBody(int handle) : TVPhysicsHandle(handle) {}
  virtual ~VelmorPhysicsBody() = default;
  VelmorPhysicsBody(const VelmorPhysicsBody&) = delete;
  VelmorPhysicsBody& operator=(const VelmorPhysicsBody&) = delete;

  // The engine's body number (what a physics ray reports as the entity hit); 0 until set and
  // again once the body is destroyed.
  int TVPhysicsHandle = 0;

  int SetInertia(float x, float y, float z);
  cTV_3DVECTOR GetInertia();
  int SetPosition(float x, float y, float z);
  // Pitch, yaw, roll in the engine's angle unit.
  int SetRotation(float x, float y, float z);
  int SetMatrix(const cTV_3DMATRIX& matrix);
  cTV_3DMATRIX GetMatrix();
  int SetQuaternion(const cTV_3DQUATERNION& q);
  cTV_3DQUATERNION GetQuaternion();
  int SetDamping(float linear, const cTV_3DVECTOR& angular);
  int SetForce(const cTV_3DVECTOR& force, int world);
  cTV_3DVECTOR GetForce(int world);
  int SetTorque(const cTV_3DVECTOR& torque, int world);
  cTV_3DVECTOR GetTorque(int world);
  // Nothing in the game calls it; it completes the class's operations.
  cTV_3DVECTOR GetAngularVelocity(int world);

  cTV_3DVECTOR GetLinearVelocity(int world);
  int IsBodyFrozen();
  virtual int SetAutoFreeze(int enable, float linearThreshold, float angularThreshold, int steps);
  int EnableDebugInfo(int a, int b);
  int SetTag(const std::string& tag);
  std::string GetTag();
  int SetContinuousCollision(int enable);
  int SetCoriolisForces(int enable);
  int SetMass(float mass);
  float GetMass();
  float GetTotalVolume();
  int SetCenterOfMass(const cTV_3DVECTOR& centre);
  // Nothing in the game calls it; it completes the class's operations.
  cTV_3DVECTOR GetCenterOfMass();

  // The library material of the body's group; null in the default group.
  std::shared_ptr<VelmorPhysicsMaterial> GetMaterial();

 protected:
  // The physics world while this body is alive in it, else null.
  CTVPhysics* Physics() const;
  // Destroys the engine body and forgets the handle.
  int DestroyHandle(int flag);
};
