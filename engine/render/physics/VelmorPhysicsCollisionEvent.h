#pragma once
// One collision event of the physics world, as polled by the graphics engine.

#include "foundation/tv3d65/core/TVValueRecords.h"

class VelmorPhysicsCollisionEvent {
 public:
  explicit VelmorPhysicsCollisionEvent(const cTV_EVENT_PHYSICSCOLLISION& record)
      : TVPhysicsHandle(record) {}
  cTV_EVENT_PHYSICSCOLLISION TVPhysicsHandle;
};
