#pragma once
// The ray-triangle test behind every exact ray query: the BVH walk, and the picks of posed actors,
// which test each triangle in turn. Möller-Trumbore, both faces counted.

#include "platform/gfx/math/GfxMath.h"

namespace platform::gfx {

// The ray origin + t * direction against the triangle with corner `p0` and edges `e1`, `e2` from
// it. True when the ray meets the triangle at 0 <= t <= maxT; `t` and the barycentric weights of
// the second (`u`) and third (`v`) corner are then set (and may be overwritten otherwise). A ray
// in the triangle's plane never hits. The rejections are written as they are so that a NaN on the
// way decides as it always has.
inline bool RayTriangle(const Vec3& origin, const Vec3& direction, const Vec3& p0, const Vec3& e1,
                        const Vec3& e2, float maxT, float& t, float& u, float& v) {
  Vec3 p = Cross(direction, e2);
  float det = Dot(e1, p);
  if (det == 0.0f) return false;
  float invDet = 1.0f / det;
  Vec3 s = origin - p0;
  u = Dot(s, p) * invDet;
  if (u < 0.0f || u > 1.0f) return false;
  Vec3 q = Cross(s, e1);
  v = Dot(direction, q) * invDet;
  if (v < 0.0f || u + v > 1.0f) return false;
  t = Dot(e2, q) * invDet;
  if (t < 0.0f || t > maxT) return false;
  return true;
}

}  // namespace platform::gfx
