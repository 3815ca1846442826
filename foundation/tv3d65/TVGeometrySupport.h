#pragma once
// Helpers shared by the mesh, actor, scene-geometry and physics members of the binding.

#include <vector>

#include "foundation/tv3d65/TVValueRecords.h"
#include "platform/gfx/Picking.h"
#include "platform/gfx/SceneMeshes.h"
#include "platform/gfx/SceneState.h"

namespace tvgeo {

// f(state) for the group, or for every group when `group` is -1; unknown groups are ignored.
template <class F>
void ForGroups(std::vector<platform::gfx::GroupState>& groups, int group, F f) {
  if (group < 0) {
    for (auto& g : groups) f(g);
  } else if (group < static_cast<int>(groups.size())) {
    f(groups[group]);
  }
}

// A group's collision switch for one test type, or for all of them when `testType` is -1 (or
// unknown).
inline void SetCollision(platform::gfx::GroupState& g, int enable, int testType) {
  std::uint8_t on = enable ? 1 : 0;
  if (testType >= 0 && testType < platform::gfx::kTestTypes)
    g.collision[testType] = on;
  else
    g.collision.fill(on);
}

inline cTV_COLLISIONRESULT ToRecord(const platform::gfx::PickHit& h) {
  cTV_COLLISIONRESULT r;
  if (!h.hit) return r;
  r.vCollisionNormal = FromGfx(h.normal);
  r.vCollisionImpact = FromGfx(h.impact);
  r.fDistance = h.distance;
  r.fU = h.u;
  r.fV = h.v;
  r.iFaceindex = h.face;
  r.iGroupIndex = h.group;
  r.bHasCollided = 1;
  r.eCollidedObjectType = h.objectType;
  r.iEntityID = h.entityId;
  r.iMeshID = h.objectType == platform::gfx::kObjectActor ? h.actorId : h.meshId;
  r.iLandscapeID = 0;
  r.iBoneID = h.bone;
  r.fTexU = h.texU;
  r.fTexV = h.texV;
  return r;
}

inline platform::gfx::CollisionResultObject ToResultObject(const platform::gfx::PickHit& h) {
  platform::gfx::CollisionResultObject r;
  if (!h.hit) return r;
  r.collided = 1;
  r.objectType = h.objectType;
  r.impact = h.impact;
  r.normal = h.normal;
  r.distance = h.distance;
  r.u = h.u;
  r.v = h.v;
  r.texU = h.texU;
  r.texV = h.texV;
  r.faceIndex = h.face;
  r.groupIndex = h.group;
  r.meshId = h.meshId;
  r.actorId = h.actorId;
  r.boneId = h.bone;
  r.entityId = h.entityId;
  return r;
}

// The engine's parent-kind number of a table kind (99: none).
inline int KindCode(platform::gfx::ObjectKind kind) {
  switch (kind) {
    case platform::gfx::ObjectKind::Mesh: return 1;
    case platform::gfx::ObjectKind::Actor: return 2;
    case platform::gfx::ObjectKind::Camera: return 3;
    case platform::gfx::ObjectKind::Node: return 4;
    default: return 99;
  }
}

}  // namespace tvgeo
