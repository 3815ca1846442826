#pragma once
// A bounding-volume hierarchy over triangles for exact ray queries (picking, line of sight,
// collision). Built once per geometry with binned surface-area splits; a query walks it nearest
// child first and keeps the closest hit, so cost grows with the log of the triangle count.

#include <cstdint>
#include <vector>

#include "platform/gfx/math/GfxMath.h"

namespace platform::gfx {

struct MeshTriangle;

struct RayHit {
  float t = 0;         // parameter along the ray: point = origin + t * direction
  float u = 0, v = 0;  // barycentric weights of the second and third vertex
  int triangle = -1;   // index into the source triangle list
  int group = -1;
};

class TriangleBvh {
 public:
  TriangleBvh() = default;
  // `triangleGroups[i]` is the group of triangle i (used by the group filter of queries).
  void Build(const std::vector<Vec3>& a, const std::vector<Vec3>& b, const std::vector<Vec3>& c,
             const std::vector<int>& triangleGroups);
  void Build(const std::vector<struct MeshVertex>& vertices,
             const std::vector<MeshTriangle>& triangles);

  bool Empty() const { return tris_.empty(); }
  int TriangleCount() const { return static_cast<int>(tris_.size()); }
  Box Bounds() const;

  // Closest hit of the ray with 0 <= t <= maxT, both faces counted. `groupEnabled`, when given,
  // is indexed by group: a triangle whose entry is 0 (or lies past the end) is ignored.
  bool Intersect(const Vec3& origin, const Vec3& direction, float maxT, RayHit& hit,
                 const std::vector<std::uint8_t>* groupEnabled = nullptr) const;
  // Any hit within [0, maxT]: stops at the first one found.
  bool Occluded(const Vec3& origin, const Vec3& direction, float maxT,
                const std::vector<std::uint8_t>* groupEnabled = nullptr) const;

  // The leaves, for a ray core that finds them by a structure of its own: `visit(leaf, box)` for
  // every leaf (`leaf` is what LayLeaf takes).
  template <class Visit>
  void ForEachLeaf(Visit&& visit) const {
    for (int i = 0; i < static_cast<int>(nodes_.size()); ++i) {
      const Node& n = nodes_[i];
      if (n.count > 0)
        visit(i, Box{{n.bmin[0], n.bmin[1], n.bmin[2]}, {n.bmax[0], n.bmax[1], n.bmax[2]}});
    }
  }
  // A leaf laid out for many segment tests: its box, and its (at most four) triangles side by
  // side, a lane each, with the group filter already applied. A ray core that visits leaves in
  // its own order reads one block per leaf instead of a node and triangles far apart.
  // Three cache lines, the box in the first.
  struct alignas(64) LaidLeaf {
    float bmin[3], bmax[3];
    std::int32_t live;              // a bit for each lane whose triangle counts
    alignas(16) float lanes[9][4];  // corner, first edge, second edge (x y z each); spare lanes
                                    // repeat the last
  };
  // Lays out `leaf` under the group filter (as Occluded takes it); false when none of its
  // triangles passes the filter, so that no segment can meet the leaf.
  bool LayLeaf(int leaf, const std::vector<std::uint8_t>* groupEnabled, LaidLeaf& out) const;
  // What Occluded finds in one leaf, with the same arithmetic: the leaf's box test, then its
  // triangles in order. `inverse` is 1 / `direction`, per component. Occluded meets a triangle
  // exactly when this does for its leaf whenever a box that passes makes every box around it pass,
  // which holds unless a component of the direction is -0 or so small that its inverse is
  // infinite: for such rays ask Occluded.
  static bool LaidLeafOccluded(const LaidLeaf& leaf, const Vec3& origin, const Vec3& direction,
                               const float inverse[3], float maxT);

 private:
  struct Node {
    float bmin[3];
    std::int32_t leftOrFirst;  // inner: index of the left child (right = left + 1); leaf: first
    float bmax[3];
    std::int32_t count;  // 0 for an inner node
  };
  struct Tri {
    Vec3 p0, e1, e2;
    std::int32_t index;
    std::int32_t group;
  };

  template <bool kAny>
  bool Walk(const Vec3& origin, const Vec3& direction, float maxT, RayHit& hit,
            const std::vector<std::uint8_t>* groupEnabled) const;

  std::vector<Node> nodes_;
  std::vector<Tri> tris_;
};

}  // namespace platform::gfx
