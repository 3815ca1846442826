#pragma once
// The exact ray answers of the convex shapes a body is made of, each in its own space: boxes,
// spheres and ellipsoids, cylinders, cones and capsules (their axis along y, centred on the
// origin), and convex hulls as the planes of their faces.
//
// A segment that starts inside a shape meets it where it leaves: the exit face, as a segment that
// starts inside a closed triangle mesh meets the far side's triangle. Every kind answers so.

#include <vector>

#include "platform/gfx/math/GfxMath.h"

namespace platform::gfx::physics {

enum class RayShapeKind { kBox, kEllipsoid, kCylinder, kCone, kCapsule, kHull };

struct RayPlane {
  Vec3 normal;       // unit, outward
  float offset = 0;  // the inside is Dot(normal, p) <= offset
};

struct RayShape {
  RayShapeKind kind = RayShapeKind::kBox;
  // Box: half extents. Ellipsoid: radii. Cylinder: radius, half height, radius. Cone: base radius,
  // half height, radius (apex at +y). Capsule: radius, half the straight part, radius.
  Vec3 size;
  std::vector<RayPlane> planes;  // hull
  Vec3 hullMin, hullMax;         // hull: the box of its corners
  // The shape's own box in its space.
  Box LocalBounds() const;
};

struct RayShapeHit {
  float t = 0;
  Vec3 normal;  // outward at the face met, not normalised
};

// The segment origin + t * direction (t in [0, maxT]) against the shape: the entry point, or the
// exit point for a segment that starts inside. False when it misses, and for any NaN on the way.
bool IntersectRayShape(const RayShape& shape, const Vec3& origin, const Vec3& direction, float maxT,
                       RayShapeHit& hit);

// The planes of the convex hull of the points; false when the hull is flat or degenerate (then
// its triangles stand in for it). `triangles` receives the hull's faces as triangles either way.
bool HullPlanes(const std::vector<Vec3>& points, std::vector<RayPlane>& planes,
                std::vector<Vec3>& triangles);

}  // namespace platform::gfx::physics
