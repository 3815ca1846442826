#include "platform/gfx/physics/PhysicsRayShapes.h"

#include <LinearMath/btConvexHullComputer.h>

#include <cmath>
#include <limits>

namespace platform::gfx::physics {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// The part of the line origin + t * direction inside a convex shape, built up constraint by
// constraint, with the outward normal of the face that bounds each end. Roots are found in double:
// a segment tens of units long meets a shape of a few units at tangents where float loses the hit.
struct Span {
  double lo = -kInf, hi = kInf;
  Vec3 loNormal, hiNormal;
  bool empty = false;

  void Enter(double t, const Vec3& n) {
    if (t > lo) {
      lo = t;
      loNormal = n;
    }
  }
  void Leave(double t, const Vec3& n) {
    if (t < hi) {
      hi = t;
      hiNormal = n;
    }
  }
  // lo <= t <= hi with NaN counted as empty.
  void Clip(double a, double b, const Vec3& na, const Vec3& nb) {
    if (!(a <= b)) {
      empty = true;
      return;
    }
    Enter(a, na);
    Leave(b, nb);
  }
  bool Valid() const { return !empty && lo <= hi; }
};

// Dot(n, p) <= offset along the line.
void ClipPlane(Span& s, const Vec3& n, double offset, const Vec3& o, const Vec3& d) {
  const double nd = static_cast<double>(Dot(n, d));
  const double gap = offset - static_cast<double>(Dot(n, o));
  if (nd == 0) {
    if (!(gap >= 0)) s.empty = true;
    return;
  }
  const double t = gap / nd;
  if (nd > 0)
    s.Leave(t, n);
  else
    s.Enter(t, n);
  if (std::isnan(t)) s.empty = true;
}

// min <= p[axis] <= max along the line.
void ClipSlab(Span& s, int axis, float min, float max, const Vec3& o, const Vec3& d) {
  Vec3 up;
  (axis == 0 ? up.x : axis == 1 ? up.y : up.z) = 1;
  ClipPlane(s, up, max, o, d);
  ClipPlane(s, -up, -static_cast<double>(min), o, d);
}

// The roots of a t^2 + b t + c = 0, or false when there are none (or a is 0).
bool Roots(double a, double b, double c, double& t1, double& t2) {
  const double disc = b * b - 4 * a * c;
  if (!(disc >= 0) || a == 0) return false;
  const double q = -0.5 * (b + std::copysign(std::sqrt(disc), b));
  t1 = q / a;
  t2 = q != 0 ? c / q : t1;
  if (t1 > t2) std::swap(t1, t2);
  return true;
}

Vec3 Div(const Vec3& a, const Vec3& b) {
  return {a.x / b.x, a.y / b.y, a.z / b.z};
}

Vec3 At(const Vec3& o, const Vec3& d, double t) {
  const auto f = static_cast<float>(t);
  return o + d * f;
}

// Inside the unit sphere after dividing by `radii`; the normal is the gradient there.
Span Ellipsoid(const Vec3& radii, const Vec3& o, const Vec3& d, const Vec3& centre = {}) {
  Span s;
  const Vec3 so = Div(o - centre, radii), sd = Div(d, radii);
  double t1 = 0, t2 = 0;
  const double a = Dot(sd, sd), b = 2.0 * Dot(so, sd), c = static_cast<double>(Dot(so, so)) - 1;
  if (a == 0) {
    s.empty = !(c <= 0);
    return s;
  }
  if (!Roots(a, b, c, t1, t2)) {
    s.empty = true;
    return s;
  }
  const Vec3 r2{radii.x * radii.x, radii.y * radii.y, radii.z * radii.z};
  s.Clip(t1, t2, Div(At(o, d, t1) - centre, r2), Div(At(o, d, t2) - centre, r2));
  return s;
}

// Inside x^2 + z^2 <= r^2.
void ClipInfiniteCylinder(Span& s, float r, const Vec3& o, const Vec3& d) {
  const double a = static_cast<double>(d.x) * d.x + static_cast<double>(d.z) * d.z;
  const double b = 2.0 * (static_cast<double>(o.x) * d.x + static_cast<double>(o.z) * d.z);
  const double c =
      static_cast<double>(o.x) * o.x + static_cast<double>(o.z) * o.z - static_cast<double>(r) * r;
  if (a == 0) {
    if (!(c <= 0)) s.empty = true;
    return;
  }
  double t1 = 0, t2 = 0;
  if (!Roots(a, b, c, t1, t2)) {
    s.empty = true;
    return;
  }
  const Vec3 p1 = At(o, d, t1), p2 = At(o, d, t2);
  s.Clip(t1, t2, {p1.x, 0, p1.z}, {p2.x, 0, p2.z});
}

// The solid cone below its apex at (0, apex, 0): x^2 + z^2 <= k^2 (apex - y)^2 with y <= apex.
void ClipCone(Span& s, float apex, float k, const Vec3& o, const Vec3& d) {
  const double k2 = static_cast<double>(k) * k;
  const double h = static_cast<double>(apex) - o.y;  // apex - y at t = 0; apex - y(t) = h - dy t
  const double a = static_cast<double>(d.x) * d.x + static_cast<double>(d.z) * d.z -
                   k2 * static_cast<double>(d.y) * d.y;
  const double b = 2.0 * (static_cast<double>(o.x) * d.x + static_cast<double>(o.z) * d.z +
                          k2 * h * static_cast<double>(d.y));
  const double c = static_cast<double>(o.x) * o.x + static_cast<double>(o.z) * o.z - k2 * h * h;
  auto normal = [&](double t) {
    const Vec3 p = At(o, d, t);
    return Vec3{p.x, static_cast<float>(k2 * (static_cast<double>(apex) - p.y)), p.z};
  };
  // The half space below the apex first: it picks the lower of the two nappes below.
  ClipPlane(s, {0, 1, 0}, apex, o, d);
  if (!s.Valid()) return;
  double t1 = 0, t2 = 0;
  if (a > 0) {
    // The set where the quadric is negative is one interval, in one nappe.
    if (!Roots(a, b, c, t1, t2)) {
      s.empty = true;
      return;
    }
    s.Clip(t1, t2, normal(t1), normal(t2));
  } else if (a < 0) {
    if (!Roots(a, b, c, t1, t2)) {
      // Steeper than the cone's side everywhere: inside the double cone all along.
      if (!(c <= 0 || b * b - 4 * a * c < 0)) s.empty = true;
      return;
    }
    // Two rays of the line are inside the double cone, one in each nappe; the one below the apex
    // lies where the line goes down.
    if (d.y > 0)
      s.Leave(t1, normal(t1));
    else
      s.Enter(t2, normal(t2));
  } else if (b != 0) {
    // Parallel to a line of the cone's side: one root.
    const double t = -c / b;
    if (b > 0)
      s.Leave(t, normal(t));
    else
      s.Enter(t, normal(t));
  } else if (!(c <= 0)) {
    s.empty = true;
  }
}

Span Interval(const RayShape& shape, const Vec3& o, const Vec3& d) {
  Span s;
  const Vec3& z = shape.size;
  switch (shape.kind) {
    case RayShapeKind::kBox:
      for (int k = 0; k < 3 && s.Valid(); ++k) ClipSlab(s, k, -z[k], z[k], o, d);
      return s;
    case RayShapeKind::kEllipsoid:
      return Ellipsoid(z, o, d);
    case RayShapeKind::kCylinder:
      ClipSlab(s, 1, -z.y, z.y, o, d);
      if (s.Valid()) ClipInfiniteCylinder(s, z.x, o, d);
      return s;
    case RayShapeKind::kCone:
      ClipPlane(s, {0, -1, 0}, z.y, o, d);
      if (s.Valid() && z.y > 0) ClipCone(s, z.y, z.x / (2 * z.y), o, d);
      return s;
    case RayShapeKind::kCapsule: {
      // Convex union of the straight part and the two caps: the hull of their spans.
      const Vec3 r{z.x, z.x, z.x};
      Span parts[3] = {Span{}, Ellipsoid(r, o, d, {0, z.y, 0}), Ellipsoid(r, o, d, {0, -z.y, 0})};
      ClipSlab(parts[0], 1, -z.y, z.y, o, d);
      if (parts[0].Valid()) ClipInfiniteCylinder(parts[0], z.x, o, d);
      s.empty = true;
      for (const Span& p : parts) {
        if (!p.Valid()) continue;
        if (s.empty) {
          s = p;
          continue;
        }
        if (p.lo < s.lo) {
          s.lo = p.lo;
          s.loNormal = p.loNormal;
        }
        if (p.hi > s.hi) {
          s.hi = p.hi;
          s.hiNormal = p.hiNormal;
        }
      }
      return s;
    }
    case RayShapeKind::kHull:
      if (shape.planes.empty()) s.empty = true;
      for (const RayPlane& p : shape.planes) {
        ClipPlane(s, p.normal, p.offset, o, d);
        if (!s.Valid()) break;
      }
      return s;
  }
  s.empty = true;
  return s;
}

}  // namespace

Box RayShape::LocalBounds() const {
  switch (kind) {
    case RayShapeKind::kHull:
      return {hullMin, hullMax};
    case RayShapeKind::kCapsule:
      return {{-size.x, -size.y - size.x, -size.x}, {size.x, size.y + size.x, size.x}};
    default:
      return {-size, size};
  }
}

bool IntersectRayShape(const RayShape& shape, const Vec3& origin, const Vec3& direction, float maxT,
                       RayShapeHit& hit) {
  const Span s = Interval(shape, origin, direction);
  if (!s.Valid()) return false;
  if (s.lo >= 0) {
    if (!(s.lo <= maxT)) return false;
    hit.t = static_cast<float>(s.lo);
    hit.normal = s.loNormal;
  } else {
    if (!(s.hi >= 0 && s.hi <= maxT)) return false;
    hit.t = static_cast<float>(s.hi);
    hit.normal = s.hiNormal;
  }
  return true;
}

bool HullPlanes(const std::vector<Vec3>& points, std::vector<RayPlane>& planes,
                std::vector<Vec3>& triangles) {
  planes.clear();
  triangles.clear();
  if (points.size() < 3) return false;
  for (const Vec3& p : points)
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
  btConvexHullComputer hull;
  hull.compute(&points[0].x, static_cast<int>(sizeof(Vec3)), static_cast<int>(points.size()), 0, 0);
  Vec3 centre;
  for (int i = 0; i < hull.vertices.size(); ++i)
    centre = centre + Vec3{hull.vertices[i].x(), hull.vertices[i].y(), hull.vertices[i].z()};
  if (hull.vertices.size() > 0) centre = centre / static_cast<float>(hull.vertices.size());
  Box bounds{points[0], points[0]};
  for (const Vec3& p : points) bounds = {Min(bounds.min, p), Max(bounds.max, p)};
  const float scale = Length(bounds.max - bounds.min);
  bool solid = hull.faces.size() >= 4;
  for (int f = 0; f < hull.faces.size(); ++f) {
    const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
    std::vector<Vec3> corners;
    const btConvexHullComputer::Edge* e = first;
    do {
      const btVector3& v = hull.vertices[e->getSourceVertex()];
      corners.push_back({v.x(), v.y(), v.z()});
      e = e->getNextEdgeOfFace();
    } while (e != first && corners.size() <= static_cast<std::size_t>(hull.vertices.size()));
    // Newell's normal: exact for a planar polygon, robust for thin ones.
    Vec3 n, mid;
    for (std::size_t i = 0; i < corners.size(); ++i) {
      const Vec3& a = corners[i];
      const Vec3& b = corners[(i + 1) % corners.size()];
      n = n + Vec3{(a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y)};
      mid = mid + a;
    }
    for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
      triangles.push_back(corners[0]);
      triangles.push_back(corners[i]);
      triangles.push_back(corners[i + 1]);
    }
    const float len = Length(n);
    if (!(len > 0)) {
      solid = false;
      continue;
    }
    n = n / len;
    mid = mid / static_cast<float>(corners.size());
    float offset = Dot(n, mid);
    if (Dot(n, centre) > offset) {
      n = -n;
      offset = -offset;
    }
    // A face with the centre on it: the hull has no inside.
    if (!(offset - Dot(n, centre) > 1e-6f * scale)) solid = false;
    planes.push_back({n, offset});
  }
  if (!solid) planes.clear();
  return solid;
}

}  // namespace platform::gfx::physics
