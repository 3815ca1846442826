#include "platform/gfx/geometry/SceneSegmentSnapshot.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/geometry/MeshGeometry.h"
#include "platform/gfx/geometry/SceneMeshes.h"
#include "platform/gfx/geometry/TriangleBvh.h"

namespace platform::gfx {

namespace {

// The slab test of the segment o + d t, 0 <= t <= 1, against the box (as the scene query's).
bool SegmentMeetsBox(const Box& b, const Vec3& o, const Vec3& d) {
  float t0 = 0, t1 = 1;
  for (int k = 0; k < 3; ++k) {
    const float ok = o[k], dk = d[k], lo = b.min[k], hi = b.max[k];
    if (dk == 0) {
      if (ok < lo || ok > hi) return false;
      continue;
    }
    float a = (lo - ok) / dk, c = (hi - ok) / dk;
    if (a > c) std::swap(a, c);
    t0 = std::max(t0, a);
    t1 = std::min(t1, c);
    if (t0 > t1) return false;
  }
  return true;
}

// A margin far wider than the rounding of the slab test's arithmetic on values of these sizes.
float Slack(float a, float b) {
  return 1e-4f * (1.0f + std::fabs(a) + std::fabs(b));
}

}  // namespace

SceneSegmentSnapshot::SceneSegmentSnapshot() {
  MeshTable().ForEach([&](int, MeshObject& m) {
    if (!m.enabled || m.geometry->TriangleCount() == 0) return;
    const MeshGeometry& g = *m.geometry;
    GroupFilter filter = CollisionFilter(m.groups, g.GroupCount(), kTestAccurate);
    if (filter.none) return;
    const MeshPlacement& place = m.Placement();
    if (!place.invertible) return;
    Held held;
    held.geometry = m.geometry.Shared();
    held.bvh = &g.Bvh();  // built here, once, rather than by the first ray of each thread
    held.inverse = place.inverse;
    held.box = place.box;
    const Box& b = place.box;
    const Vec3 slack{Slack(b.min.x, b.max.x), Slack(b.min.y, b.max.y), Slack(b.min.z, b.max.z)};
    held.reach = {b.min - slack, b.max + slack};
    if (!filter.all) held.groups = std::move(filter.enabled);
    meshes_.push_back(std::move(held));
  });
}

bool SceneSegmentSnapshot::Hits(const Vec3& from, const Vec3& to) const {
  if (from == to) return false;
  const Vec3 d = to - from;
  // The segment's own box, widened by a margin: a mesh whose (widened) box lies apart from it on
  // some axis cannot pass the slab test either, so most meshes are passed over by comparisons
  // alone and the answers stay the slab test's.
  const Vec3 slack{Slack(from.x, to.x), Slack(from.y, to.y), Slack(from.z, to.z)};
  const Vec3 lo =
      Vec3{std::min(from.x, to.x), std::min(from.y, to.y), std::min(from.z, to.z)} - slack;
  const Vec3 hi =
      Vec3{std::max(from.x, to.x), std::max(from.y, to.y), std::max(from.z, to.z)} + slack;
  for (const Held& m : meshes_) {
    if (hi.x < m.reach.min.x || lo.x > m.reach.max.x || hi.y < m.reach.min.y ||
        lo.y > m.reach.max.y || hi.z < m.reach.min.z || lo.z > m.reach.max.z)
      continue;
    if (!SegmentMeetsBox(m.box, from, d)) continue;
    const Vec3 lf = TransformCoord(from, m.inverse), lt = TransformCoord(to, m.inverse);
    if (m.bvh->Occluded(lf, lt - lf, 1.0f, m.groups.empty() ? nullptr : &m.groups)) return true;
  }
  return false;
}

}  // namespace platform::gfx
