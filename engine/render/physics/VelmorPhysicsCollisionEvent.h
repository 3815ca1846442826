#pragma once
// One collision event of the physics world, as polled by the graphics engine.

#include "foundation/tv3d65/core/TVValueRecords.h"

class VelmorPhysicsBody;
class VelmorPhysicsMaterial;

class VelmorPhysicsCollisionEvent {
 public:
  explicit VelmorPhysicsCollisionEvent(const cTV_EVENT_PHYSICSCOLLISION& record)
      : TVPhysicsHandle(record) {}
  cTV_EVENT_PHYSICSCOLLISION TVPhysicsHandle;

  float GetForce() const { return TVPhysicsHandle.fForce; }
  float GetNormalSpeed() const { return TVPhysicsHandle.fNormalSpeed; }
  float GetTangentSpeed() const { return TVPhysicsHandle.fTangentSpeed; }
  // 1 when the event's first (second) body is that body, else 0.
  int Body1IsBody(const VelmorPhysicsBody& body) const;
  int Body2IsBody(const VelmorPhysicsBody& body) const;
  // 1 when the event's first (second) material group is that material's, else 0.
  int Material1IsMaterial(const VelmorPhysicsMaterial& material) const;
  int Material2IsMaterial(const VelmorPhysicsMaterial& material) const;
  int GetNormal(float& x, float& y, float& z) const;
  int GetPosition(float& x, float& y, float& z) const;
};
