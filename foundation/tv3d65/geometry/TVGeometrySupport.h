#pragma once
// Helpers shared by the mesh, actor, scene-geometry and physics members of the binding.

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/tv3d65/core/TVValueRecords.h"
#include "platform/gfx/core/Engine.h"
#include "platform/gfx/core/SceneState.h"
#include "platform/gfx/geometry/Picking.h"
#include "platform/gfx/geometry/SceneMeshes.h"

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
    case platform::gfx::ObjectKind::Mesh:
      return 1;
    case platform::gfx::ObjectKind::Actor:
      return 2;
    case platform::gfx::ObjectKind::Camera:
      return 3;
    case platform::gfx::ObjectKind::Node:
      return 4;
    default:
      return 99;
  }
}

// Members that meshes and actors forward alike. `O` is a table object with a `transform`, its
// groups and its world matrix; a null object (a dead handle) leaves everything as it is and reads
// as the neutral value.

template <class O>
int SetPosition(O* o, float x, float y, float z) {
  if (o) o->transform.SetPosition({x, y, z});
  return 0;
}

template <class O>
cTV_3DVECTOR GetPosition(O* o) {
  return o ? FromGfx(o->transform.Position()) : cTV_3DVECTOR{};
}

template <class O>
int SetScale(O* o, float x, float y, float z) {
  if (o) o->transform.SetScale({x, y, z});
  return 0;
}

template <class O>
cTV_3DVECTOR GetScale(O* o) {
  return o ? FromGfx(o->transform.Scale()) : cTV_3DVECTOR{};
}

// Angles in the engine's angle unit: x pitch, y yaw, z roll.
template <class O>
int SetRotation(O* o, float x, float y, float z) {
  namespace gfx = platform::gfx;
  if (o)
    o->transform.SetRotation(
        gfx::QuatFromYawPitchRoll(gfx::ToRadians(y), gfx::ToRadians(x), gfx::ToRadians(z)));
  return 0;
}

template <class O>
cTV_3DVECTOR GetRotation(O* o) {
  namespace gfx = platform::gfx;
  if (!o) return {};
  gfx::Vec3 e = gfx::EulerFromMatrix(gfx::RotationQuat(o->transform.Rotation()));
  return {gfx::FromRadians(e.x), gfx::FromRadians(e.y), gfx::FromRadians(e.z)};
}

template <class O>
int SetRotationMatrix(O* o, const cTV_3DMATRIX& matrix) {
  if (o) o->transform.SetRotation(platform::gfx::QuatFromMatrix(ToGfx(matrix)));
  return 0;
}

template <class O>
cTV_3DMATRIX GetRotationMatrix(O* o) {
  namespace gfx = platform::gfx;
  return FromGfx(o ? gfx::RotationQuat(o->transform.Rotation()) : gfx::Mat4::Identity());
}

template <class O>
cTV_3DMATRIX GetMatrix(O* o) {
  return FromGfx(o ? o->World() : platform::gfx::Mat4::Identity());
}

template <class O>
int SetQuaternion(O* o, const cTV_3DQUATERNION& q) {
  if (o) o->transform.SetRotation(ToGfx(q));
  return 0;
}

template <class O>
cTV_3DQUATERNION GetQuaternion(O* o) {
  return FromGfx(o ? o->transform.Rotation() : platform::gfx::Quat::Identity());
}

// Turns the object (yaw and pitch, no roll) to face a world point; the object's own point leaves
// it as it is.
template <class O>
int LookAtPoint(O* o, const cTV_3DVECTOR& point) {
  namespace gfx = platform::gfx;
  if (o) {
    gfx::Vec3 d = ToGfx(point) - o->World().Translation();
    if (gfx::LengthSq(d) > 0) {
      float yaw = std::atan2(d.x, d.z);
      float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z));
      o->transform.SetRotation(gfx::QuatFromYawPitchRoll(yaw, pitch, 0));
    }
  }
  return 0;
}

template <class O>
int GetBasisVectors(O* o, cTV_3DVECTOR& front, cTV_3DVECTOR& up, cTV_3DVECTOR& right) {
  namespace gfx = platform::gfx;
  gfx::Mat4 w = o ? o->World() : gfx::Mat4::Identity();
  front = FromGfx(gfx::Normalize(gfx::TransformNormal({0, 0, 1}, w)));
  up = FromGfx(gfx::Normalize(gfx::TransformNormal({0, 1, 0}, w)));
  right = FromGfx(gfx::Normalize(gfx::TransformNormal({1, 0, 0}, w)));
  return 0;
}

// Moves along the object's own axes.
template <class O>
int MoveRelative(O* o, float forward, float up, float right) {
  namespace gfx = platform::gfx;
  if (o) {
    const gfx::Quat& q = o->transform.Rotation();
    o->transform.SetPosition(o->transform.Position() + gfx::Rotate({0, 0, 1}, q) * forward +
                             gfx::Rotate({0, 1, 0}, q) * up + gfx::Rotate({1, 0, 0}, q) * right);
  }
  return 0;
}

template <class O>
int SetGroupEnable(O* o, int group, int enable) {
  if (o)
    ForGroups(o->Groups(), group, [&](platform::gfx::GroupState& g) { g.enabled = enable != 0; });
  return 0;
}

template <class O>
int GetGroupEnable(O* o, int group) {
  platform::gfx::GroupState* g = o ? o->Group(group) : nullptr;
  return g && g->enabled ? 1 : 0;
}

template <class O>
int SetMaterial(O* o, int material, int group) {
  if (o)
    ForGroups(o->Groups(), group, [&](platform::gfx::GroupState& g) { g.material = material; });
  return 0;
}

// Group -1 reads group 0.
template <class O>
int GetMaterial(O* o, int group) {
  platform::gfx::GroupState* g = o ? o->Group(std::max(0, group)) : nullptr;
  return g ? g->material : 0;
}

// The object's mode and every group's.
template <class O>
int SetLightingMode(O* o, int mode) {
  if (o) {
    o->lightingMode = mode;
    for (platform::gfx::GroupState& g : o->Groups()) g.lightingMode = mode;
  }
  return 0;
}

template <class O>
int SetCollisionEnable(O* o, int enable, int group, int testType) {
  if (o)
    ForGroups(o->Groups(), group,
              [&](platform::gfx::GroupState& g) { SetCollision(g, enable, testType); });
  return 0;
}

}  // namespace tvgeo
