#include "platform/gfx/geometry/TriangleBvh.h"

#include <xmmintrin.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/gfx/geometry/MeshGeometry.h"
#include "platform/gfx/geometry/RayTriangle.h"

namespace platform::gfx {

namespace {

constexpr int kLeafSize = 4;
constexpr int kBins = 12;

struct BuildBox {
  Vec3 min{INFINITY, INFINITY, INFINITY};
  Vec3 max{-INFINITY, -INFINITY, -INFINITY};
  void Grow(const Vec3& p) {
    min = Min(min, p);
    max = Max(max, p);
  }
  void Grow(const BuildBox& b) {
    min = Min(min, b.min);
    max = Max(max, b.max);
  }
  float Area() const {
    Vec3 d = max - min;
    if (d.x < 0) return 0;
    return d.x * d.y + d.y * d.z + d.z * d.x;
  }
};

struct Prim {
  BuildBox box;
  Vec3 centroid;
  int tri;
};

// Where the ray enters the box within [0, limit], or INFINITY when it misses it. Slab test; the NaN
// that 0 * inf can give is avoided by the min/max order below.
inline float SlabEntry(const float bmin[3], const float bmax[3], const float org[3],
                       const float inv[3], float limit) {
  float t0 = 0, t1 = limit;
  for (int k = 0; k < 3; ++k) {
    float a = (bmin[k] - org[k]) * inv[k];
    float b = (bmax[k] - org[k]) * inv[k];
    if (a > b) std::swap(a, b);
    t0 = a > t0 ? a : t0;  // NaN leaves t0 unchanged
    t1 = b < t1 ? b : t1;
    if (t0 > t1) return INFINITY;
  }
  return t0;
}

}  // namespace

void TriangleBvh::Build(const std::vector<MeshVertex>& vertices,
                        const std::vector<MeshTriangle>& triangles) {
  std::vector<Vec3> a, b, c;
  std::vector<int> groups;
  a.reserve(triangles.size());
  b.reserve(triangles.size());
  c.reserve(triangles.size());
  groups.reserve(triangles.size());
  for (const MeshTriangle& t : triangles) {
    a.push_back(vertices[t.v[0]].position);
    b.push_back(vertices[t.v[1]].position);
    c.push_back(vertices[t.v[2]].position);
    groups.push_back(t.group);
  }
  Build(a, b, c, groups);
}

void TriangleBvh::Build(const std::vector<Vec3>& a, const std::vector<Vec3>& b,
                        const std::vector<Vec3>& c, const std::vector<int>& triangleGroups) {
  nodes_.clear();
  tris_.clear();
  // A triangle with a NaN or infinite corner can never be met and would poison the bins (a NaN
  // bin index): it stays out of the tree.
  auto finite = [](const Vec3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
  };
  std::vector<Prim> prims;
  prims.reserve(a.size());
  for (int i = 0; i < static_cast<int>(a.size()); ++i) {
    if (!finite(a[i]) || !finite(b[i]) || !finite(c[i])) continue;
    Prim p;
    p.box.Grow(a[i]);
    p.box.Grow(b[i]);
    p.box.Grow(c[i]);
    p.centroid = (p.box.min + p.box.max) * 0.5f;
    // Corners near the float limit give an infinite centroid or extent: left out as well.
    if (!finite(p.centroid) || !finite(p.box.max - p.box.min)) continue;
    p.tri = i;
    prims.push_back(p);
  }
  const int n = static_cast<int>(prims.size());
  if (n == 0) return;
  nodes_.reserve(2 * n / kLeafSize + 2);

  struct Job {
    int node, first, count;
  };
  std::vector<Job> stack;
  nodes_.push_back({});
  stack.push_back({0, 0, n});
  while (!stack.empty()) {
    Job job = stack.back();
    stack.pop_back();
    BuildBox bounds, cbounds;
    for (int i = job.first; i < job.first + job.count; ++i) {
      bounds.Grow(prims[i].box);
      cbounds.Grow(prims[i].centroid);
    }
    Node& node = nodes_[job.node];
    for (int k = 0; k < 3; ++k) {
      node.bmin[k] = bounds.min[k];
      node.bmax[k] = bounds.max[k];
    }
    auto makeLeaf = [&] {
      nodes_[job.node].leftOrFirst = job.first;
      nodes_[job.node].count = job.count;
    };
    if (job.count <= kLeafSize) {
      makeLeaf();
      continue;
    }
    // Binned SAH over the widest centroid axis, falling back to the other axes when all
    // centroids coincide along it.
    int bestAxis = -1, bestSplit = -1;
    float bestCost = INFINITY;
    for (int axis = 0; axis < 3; ++axis) {
      float lo = cbounds.min[axis], hi = cbounds.max[axis];
      if (!(hi - lo > 0)) continue;
      BuildBox bins[kBins];
      int counts[kBins] = {};
      float scale = kBins / (hi - lo);
      if (!std::isfinite(scale) || !(scale > 0)) continue;  // a spread too small or too wide
      for (int i = job.first; i < job.first + job.count; ++i) {
        int bin = std::min(kBins - 1, static_cast<int>((prims[i].centroid[axis] - lo) * scale));
        bins[bin].Grow(prims[i].box);
        ++counts[bin];
      }
      float leftArea[kBins - 1];
      int leftCount[kBins - 1];
      BuildBox acc;
      int cnt = 0;
      for (int i = 0; i < kBins - 1; ++i) {
        acc.Grow(bins[i]);
        cnt += counts[i];
        leftArea[i] = acc.Area();
        leftCount[i] = cnt;
      }
      acc = BuildBox{};
      cnt = 0;
      for (int i = kBins - 1; i > 0; --i) {
        acc.Grow(bins[i]);
        cnt += counts[i];
        float cost = leftArea[i - 1] * leftCount[i - 1] + acc.Area() * cnt;
        if (leftCount[i - 1] > 0 && cnt > 0 && cost < bestCost) {
          bestCost = cost;
          bestAxis = axis;
          bestSplit = i;
        }
      }
    }
    int mid;
    if (bestAxis < 0) {
      // Every centroid is the same point: split the list in half.
      mid = job.first + job.count / 2;
    } else {
      float lo = cbounds.min[bestAxis], hi = cbounds.max[bestAxis];
      float scale = kBins / (hi - lo);
      auto it = std::partition(
          prims.begin() + job.first, prims.begin() + job.first + job.count, [&](const Prim& p) {
            int bin = std::min(kBins - 1, static_cast<int>((p.centroid[bestAxis] - lo) * scale));
            return bin < bestSplit;
          });
      mid = static_cast<int>(it - prims.begin());
      if (mid == job.first || mid == job.first + job.count) mid = job.first + job.count / 2;
    }
    int left = static_cast<int>(nodes_.size());
    nodes_.push_back({});
    nodes_.push_back({});
    nodes_[job.node].leftOrFirst = left;
    nodes_[job.node].count = 0;
    stack.push_back({left + 1, mid, job.first + job.count - mid});
    stack.push_back({left, job.first, mid - job.first});
  }

  tris_.resize(n);
  for (int i = 0; i < n; ++i) {
    int t = prims[i].tri;
    tris_[i] =
        Tri{a[t], b[t] - a[t], c[t] - a[t], t, triangleGroups.empty() ? 0 : triangleGroups[t]};
  }
}

Box TriangleBvh::Bounds() const {
  if (nodes_.empty()) return {};
  const Node& r = nodes_[0];
  return {{r.bmin[0], r.bmin[1], r.bmin[2]}, {r.bmax[0], r.bmax[1], r.bmax[2]}};
}

template <bool kAny>
bool TriangleBvh::Walk(const Vec3& o, const Vec3& d, float maxT, RayHit& hit,
                       const std::vector<std::uint8_t>* groupEnabled) const {
  if (nodes_.empty()) return false;
  const float inv[3] = {1.0f / d.x, 1.0f / d.y, 1.0f / d.z};
  const float org[3] = {o.x, o.y, o.z};
  float best = maxT;
  bool found = false;

  auto boxEntry = [&](const Node& n, float limit) -> float {
    return SlabEntry(n.bmin, n.bmax, org, inv, limit);
  };

  // Deep trees are rare; the spill vector keeps them exact without a fixed depth limit. A child
  // waits with its entry distance, which does not depend on the limit it was tested against: on
  // its turn it is still worth visiting while that entry is within the closest hit so far.
  struct Pending {
    int node;
    float entry;
  };
  Pending stack[128];
  int sp = 0;
  std::vector<Pending> spill;
  int current = 0;
  if (boxEntry(nodes_[0], best) == INFINITY) return false;
  for (;;) {
    const Node& node = nodes_[current];
    if (node.count > 0) {
      for (int i = node.leftOrFirst; i < node.leftOrFirst + node.count; ++i) {
        const Tri& tri = tris_[i];
        if (groupEnabled) {
          if (tri.group < 0 || tri.group >= static_cast<int>(groupEnabled->size()) ||
              !(*groupEnabled)[tri.group])
            continue;
        }
        float t, u, v;
        if (!RayTriangle(o, d, tri.p0, tri.e1, tri.e2, best, t, u, v)) continue;
        best = t;
        found = true;
        hit.t = t;
        hit.u = u;
        hit.v = v;
        hit.triangle = tri.index;
        hit.group = tri.group;
        if (kAny) return true;
      }
    } else {
      int l = node.leftOrFirst, r = l + 1;
      float tl = boxEntry(nodes_[l], best);
      float tr = boxEntry(nodes_[r], best);
      if (tl > tr) {
        std::swap(tl, tr);
        std::swap(l, r);
      }
      if (tl != INFINITY) {
        if (tr != INFINITY) {
          if (sp < 128)
            stack[sp++] = {r, tr};
          else
            spill.push_back({r, tr});
        }
        current = l;
        continue;
      }
    }
    // Pop the next child still worth visiting.
    bool next = false;
    while (sp > 0 || !spill.empty()) {
      Pending cand;
      if (!spill.empty()) {
        cand = spill.back();
        spill.pop_back();
      } else {
        cand = stack[--sp];
      }
      if (cand.entry <= best) {
        current = cand.node;
        next = true;
        break;
      }
    }
    if (!next) break;
  }
  return found;
}

bool TriangleBvh::Intersect(const Vec3& origin, const Vec3& direction, float maxT, RayHit& hit,
                            const std::vector<std::uint8_t>* groupEnabled) const {
  return Walk<false>(origin, direction, maxT, hit, groupEnabled);
}

bool TriangleBvh::Occluded(const Vec3& origin, const Vec3& direction, float maxT,
                           const std::vector<std::uint8_t>* groupEnabled) const {
  RayHit scratch;
  return Walk<true>(origin, direction, maxT, scratch, groupEnabled);
}

bool TriangleBvh::LayLeaf(int leaf, const std::vector<std::uint8_t>* groupEnabled,
                          LaidLeaf& out) const {
  const Node& node = nodes_[leaf];
  static_assert(kLeafSize <= 4);
  out.live = 0;
  for (int k = 0; k < 3; ++k) out.bmin[k] = node.bmin[k], out.bmax[k] = node.bmax[k];
  for (int k = 0; k < 4; ++k) {
    const Tri& tri = tris_[node.leftOrFirst + std::min(k, node.count - 1)];
    const float corner[9] = {tri.p0.x, tri.p0.y, tri.p0.z, tri.e1.x, tri.e1.y,
                             tri.e1.z, tri.e2.x, tri.e2.y, tri.e2.z};
    for (int j = 0; j < 9; ++j) out.lanes[j][k] = corner[j];
    if (k >= node.count) continue;
    if (groupEnabled && (tri.group < 0 || tri.group >= static_cast<int>(groupEnabled->size()) ||
                         !(*groupEnabled)[tri.group]))
      continue;
    out.live |= 1 << k;
  }
  return out.live != 0;
}

bool TriangleBvh::LaidLeafOccluded(const LaidLeaf& leaf, const Vec3& o, const Vec3& d,
                                   const float inverse[3], float maxT) {
  const float org[3] = {o.x, o.y, o.z};
  if (SlabEntry(leaf.bmin, leaf.bmax, org, inverse, maxT) == INFINITY) return false;
  // The triangles side by side, each lane doing RayTriangle's operations in RayTriangle's order,
  // so that every lane's answer is bit for bit the one RayTriangle gives (the rejections read as
  // there, a NaN included).
  const auto& c = leaf.lanes;
  const __m128 p0x = _mm_load_ps(c[0]), p0y = _mm_load_ps(c[1]), p0z = _mm_load_ps(c[2]);
  const __m128 e1x = _mm_load_ps(c[3]), e1y = _mm_load_ps(c[4]), e1z = _mm_load_ps(c[5]);
  const __m128 e2x = _mm_load_ps(c[6]), e2y = _mm_load_ps(c[7]), e2z = _mm_load_ps(c[8]);
  const __m128 dx = _mm_set1_ps(d.x), dy = _mm_set1_ps(d.y), dz = _mm_set1_ps(d.z);
  auto dot = [](__m128 ax, __m128 ay, __m128 az, __m128 bx, __m128 by, __m128 bz) {
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(ax, bx), _mm_mul_ps(ay, by)), _mm_mul_ps(az, bz));
  };
  // p = Cross(direction, e2); det = Dot(e1, p)
  const __m128 px = _mm_sub_ps(_mm_mul_ps(dy, e2z), _mm_mul_ps(dz, e2y));
  const __m128 py = _mm_sub_ps(_mm_mul_ps(dz, e2x), _mm_mul_ps(dx, e2z));
  const __m128 pz = _mm_sub_ps(_mm_mul_ps(dx, e2y), _mm_mul_ps(dy, e2x));
  const __m128 det = dot(e1x, e1y, e1z, px, py, pz);
  const __m128 invDet = _mm_div_ps(_mm_set1_ps(1.0f), det);
  // s = origin - p0; u = Dot(s, p) * invDet
  const __m128 sx = _mm_sub_ps(_mm_set1_ps(o.x), p0x);
  const __m128 sy = _mm_sub_ps(_mm_set1_ps(o.y), p0y);
  const __m128 sz = _mm_sub_ps(_mm_set1_ps(o.z), p0z);
  const __m128 u = _mm_mul_ps(dot(sx, sy, sz, px, py, pz), invDet);
  // q = Cross(s, e1); v = Dot(direction, q) * invDet; t = Dot(e2, q) * invDet
  const __m128 qx = _mm_sub_ps(_mm_mul_ps(sy, e1z), _mm_mul_ps(sz, e1y));
  const __m128 qy = _mm_sub_ps(_mm_mul_ps(sz, e1x), _mm_mul_ps(sx, e1z));
  const __m128 qz = _mm_sub_ps(_mm_mul_ps(sx, e1y), _mm_mul_ps(sy, e1x));
  const __m128 v = _mm_mul_ps(dot(dx, dy, dz, qx, qy, qz), invDet);
  const __m128 t = _mm_mul_ps(dot(e2x, e2y, e2z, qx, qy, qz), invDet);
  const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
  __m128 out = _mm_cmpeq_ps(det, zero);
  out = _mm_or_ps(out, _mm_or_ps(_mm_cmplt_ps(u, zero), _mm_cmpgt_ps(u, one)));
  out = _mm_or_ps(out, _mm_or_ps(_mm_cmplt_ps(v, zero), _mm_cmpgt_ps(_mm_add_ps(u, v), one)));
  out = _mm_or_ps(out, _mm_or_ps(_mm_cmplt_ps(t, zero), _mm_cmpgt_ps(t, _mm_set1_ps(maxT))));
  return (~_mm_movemask_ps(out) & leaf.live) != 0;
}

}  // namespace platform::gfx
