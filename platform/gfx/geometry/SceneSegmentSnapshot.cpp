#include "platform/gfx/geometry/SceneSegmentSnapshot.h"

#include <embree3/rtcore.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/gfx/geometry/MeshGeometry.h"
#include "platform/gfx/geometry/RayDevice.h"
#include "platform/gfx/geometry/SceneMeshes.h"
#include "platform/gfx/geometry/TriangleBvh.h"

namespace platform::gfx {

namespace {

bool Inside(const Box& b, const Vec3& p) {
  return b.min.x <= p.x && p.x <= b.max.x && b.min.y <= p.y && p.y <= b.max.y && b.min.z <= p.z &&
         p.z <= b.max.z;
}

// The slab test of the segment o + d t, 0 <= t <= 1, where d = to - o, against the box (as the
// scene query's); `fromInside` is Inside(b, o), which a fan of segments from o shares.
bool SegmentMeetsBox(const Box& b, const Vec3& o, const Vec3& to, const Vec3& d, bool fromInside) {
  // A segment with both ends in the box passes the test, whose divisions can be spared: rounding
  // keeps each quotient on its side of 0 and 1, since hi - o >= to - o = d (lo alike) and
  // rounding never reverses an order.
  if (fromInside && Inside(b, to)) return true;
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

// The segment's own box, widened by a margin: a mesh whose (widened) box lies apart from it on
// some axis cannot pass the slab test either, so most meshes are passed over by comparisons alone
// and the answers stay the slab test's.
Box WidenedSpan(const Vec3& from, const Vec3& to) {
  const Vec3 slack{Slack(from.x, to.x), Slack(from.y, to.y), Slack(from.z, to.z)};
  return {Vec3{std::min(from.x, to.x), std::min(from.y, to.y), std::min(from.z, to.z)} - slack,
          Vec3{std::max(from.x, to.x), std::max(from.y, to.y), std::max(from.z, to.z)} + slack};
}

bool Apart(const Box& a, const Box& b) {
  return a.max.x < b.min.x || a.min.x > b.max.x || a.max.y < b.min.y || a.min.y > b.max.y ||
         a.max.z < b.min.z || a.min.z > b.max.z;
}

using Held = SceneSegmentSnapshot::Held;

// Where the shared structure starts to answer sooner than the trees one mesh after another
// (bench/lightmap_bake measures both): a few hundred triangles of floors and walls in two meshes
// are passed over by the trees' boxes faster than a call into the structure takes, while on hills
// of 512 triangles or more, or among 60 meshes, the structure answers in half the time.
constexpr std::size_t kMeshesThatPay = 16;
constexpr std::size_t kTrianglesThatPay = 2000;

// The part of a segment's test that depends on the mesh only: its box tests and the segment in
// the mesh's own space, worked out when the ray structure first hands over one of its leaves.
struct MeshSide {
  enum Answer { kMiss, kLeaves, kHit };
  Answer answer = kMiss;
  Vec3 origin, direction;
  float inverse[3] = {0, 0, 0};
};

// What a segment carries through the ray structure. The structure's own context comes first: the
// callbacks get back a pointer to it.
struct SegmentContext {
  RTCIntersectContext context;
  Vec3 from, to, d;
  Box span;                    // WidenedSpan(from, to)
  const Held* mesh = nullptr;  // the mesh `side` belongs to
  MeshSide side;
};

// The mesh's part of the answer, worked out as HitsMeshByMesh does for it. Written in place: a
// copy of the whole would be read back field by field at once, before its stores have settled.
void WorkOutSide(const Held& m, SegmentContext& c) {
  MeshSide& s = c.side;
  s.answer = MeshSide::kMiss;
  const Vec3 &from = c.from, &to = c.to;
  if (Apart(c.span, m.reach) || !SegmentMeetsBox(m.box, from, to, c.d, Inside(m.box, from))) return;
  // Placing a finite point (the structure takes no other) by the identity gives the point itself
  // but for a -0 coordinate, which the final sum with the matrix's +0 turns into +0: adding +0
  // does just that.
  const Vec3 zero{0, 0, 0};
  const Vec3 lf = m.unmoved ? from + zero : TransformCoord(from, m.inverse);
  const Vec3 lt = m.unmoved ? to + zero : TransformCoord(to, m.inverse);
  s.origin = lf;
  s.direction = lt - lf;
  // Leaf by leaf gives the tree's answer when a box that passes its test makes every box around
  // it pass: so for every finite direction component and for +0, not for -0 or a component so
  // small that its inverse is infinite. Such a segment (and one that is not a number in the
  // mesh's space) walks the mesh's tree itself, once.
  bool leaves = true;
  for (int k = 0; k < 3; ++k) {
    const float dk = s.direction[k];
    s.inverse[k] = 1.0f / dk;
    if (!std::isfinite(lf[k]) || !std::isfinite(dk) || (dk == 0 && std::signbit(dk)) ||
        (dk != 0 && !std::isfinite(s.inverse[k])))
      leaves = false;
  }
  if (leaves) {
    s.answer = MeshSide::kLeaves;
  } else {
    s.answer = m.bvh->Occluded(lf, s.direction, 1.0f, m.groups.empty() ? nullptr : &m.groups)
                   ? MeshSide::kHit
                   : MeshSide::kMiss;
  }
}

void LeafBounds(const RTCBoundsFunctionArguments* args) {
  const Box& b = static_cast<const Held*>(args->geometryUserPtr)->leafBounds[args->primID];
  RTCBounds& o = *args->bounds_o;
  o.lower_x = b.min.x, o.lower_y = b.min.y, o.lower_z = b.min.z;
  o.upper_x = b.max.x, o.upper_y = b.max.y, o.upper_z = b.max.z;
}

void LeafOccluded(const RTCOccludedFunctionNArguments* args) {
  if (!args->valid[0]) return;
  // Segments are cast one at a time (N is 1): the packet is a plain ray.
  auto* ray = reinterpret_cast<RTCRay*>(args->ray);
  auto& c = *reinterpret_cast<SegmentContext*>(args->context);
  const Held& m = *static_cast<const Held*>(args->geometryUserPtr);
  if (c.mesh != &m) {
    c.mesh = &m;
    WorkOutSide(m, c);
  }
  bool hit = c.side.answer == MeshSide::kHit;
  if (c.side.answer == MeshSide::kLeaves) {
    hit = TriangleBvh::LaidLeafOccluded(m.leaves[args->primID], c.side.origin, c.side.direction,
                                        c.side.inverse, 1.0f);
  }
  if (hit) ray->tfar = -std::numeric_limits<float>::infinity();
}

// Only segment tests are asked of the structure; a closest-hit query finds nothing.
void LeafIntersect(const RTCIntersectFunctionNArguments*) {}

// Bit for bit the identity, every zero +0 (what the fast placement in WorkOutSide stands on).
bool ExactlyIdentity(const Mat4& m) {
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      if (std::bit_cast<std::uint32_t>(m.m[i][j]) !=
          std::bit_cast<std::uint32_t>(i == j ? 1.0f : 0.0f))
        return false;
    }
  }
  return true;
}

// The largest of the absolute sums of a matrix's rows and of its columns (upper left 3 x 3): how
// much the matrix can stretch a rounding error of a point it places.
double Stretch(const Mat4& m) {
  double most = 0;
  for (int i = 0; i < 3; ++i) {
    double row = 0, column = 0;
    for (int j = 0; j < 3; ++j) {
      row += std::fabs(static_cast<double>(m.m[i][j]));
      column += std::fabs(static_cast<double>(m.m[j][i]));
    }
    most = std::max({most, row, column});
  }
  return most;
}

// The largest float not above `v`, and the smallest not below.
float Down(double v) {
  const auto f = static_cast<float>(v);
  return static_cast<double>(f) > v ? std::nextafter(f, -INFINITY) : f;
}
float Up(double v) {
  const auto f = static_cast<float>(v);
  return static_cast<double>(f) < v ? std::nextafter(f, INFINITY) : f;
}

}  // namespace

SceneSegmentSnapshot::SceneSegmentSnapshot(SegmentStructure structure) {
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
    held.world = place.world;
    held.inverse = place.inverse;
    held.unmoved = ExactlyIdentity(held.inverse);
    held.box = place.box;
    const Box& b = place.box;
    const Vec3 slack{Slack(b.min.x, b.max.x), Slack(b.min.y, b.max.y), Slack(b.min.z, b.max.z)};
    held.reach = {b.min - slack, b.max + slack};
    if (!filter.all) held.groups = std::move(filter.enabled);
    meshes_.push_back(std::move(held));
  });
  BuildRays(structure);
}

SceneSegmentSnapshot::~SceneSegmentSnapshot() {
  if (rays_) rtcReleaseScene(rays_);
}

void SceneSegmentSnapshot::BuildRays(SegmentStructure structure) {
  if (structure == SegmentStructure::kNever) return;
  if (structure == SegmentStructure::kWhenItPays) {
    std::size_t triangles = 0;
    for (const Held& m : meshes_) triangles += static_cast<std::size_t>(m.bvh->TriangleCount());
    if (meshes_.size() < kMeshesThatPay && triangles < kTrianglesThatPay) return;
  }
  // The segments the structure answers stay within the held meshes' boxes and a little beyond
  // (a bake's rays start on the meshes and are short); a longer one, say to a light far away,
  // is answered mesh by mesh. No structure for a scene beyond the size the ray core takes.
  double extent = 1;
  for (const Held& m : meshes_) {
    for (int k = 0; k < 3; ++k)
      extent = std::max({extent, std::fabs(static_cast<double>(m.box.min[k])),
                         std::fabs(static_cast<double>(m.box.max[k]))});
  }
  const double span = extent * (1 + 1.0 / 1024) + 1;
  if (!(span < 1e8)) return;
  // How far from a leaf's true place in the world a segment can pass and still meet it in the
  // mesh's space: the rounding of placing the segment's ends in the mesh's space, of the leaf's
  // box test there and of the structure's own test, each a few units in the last place of the
  // coordinates involved and stretched by the mesh's matrix and its inverse. Each leaf's box is
  // widened by a good many times that, so that the structure never passes over a leaf its tree
  // would have tested.
  constexpr double kUnit = 1.0 / (1 << 24);
  bool usable = true;
  for (Held& m : meshes_) {
    const double stretch = std::max(1.0, Stretch(m.world) * Stretch(m.inverse));
    double moved = 0;
    for (int k = 0; k < 3; ++k) moved = std::max(moved, std::fabs(double{m.world.m[3][k]}));
    const double pad = 64 * kUnit * stretch * (1 + span + moved);
    m.bvh->ForEachLeaf([&](int leaf, const Box& box) {
      constexpr double kFar = std::numeric_limits<double>::infinity();
      double lo[3] = {kFar, kFar, kFar}, hi[3] = {-kFar, -kFar, -kFar};
      for (int c = 0; c < 8; ++c) {
        const double p[3] = {(c & 1) ? box.max.x : box.min.x, (c & 2) ? box.max.y : box.min.y,
                             (c & 4) ? box.max.z : box.min.z};
        for (int k = 0; k < 3; ++k) {
          const double w = p[0] * m.world.m[0][k] + p[1] * m.world.m[1][k] +
                           p[2] * m.world.m[2][k] + m.world.m[3][k];
          lo[k] = std::min(lo[k], w);
          hi[k] = std::max(hi[k], w);
        }
      }
      Box wide{{Down(lo[0] - pad), Down(lo[1] - pad), Down(lo[2] - pad)},
               {Up(hi[0] + pad), Up(hi[1] + pad), Up(hi[2] + pad)}};
      for (int k = 0; k < 3; ++k)
        usable = usable && std::isfinite(wide.min[k]) && std::isfinite(wide.max[k]);
      TriangleBvh::LaidLeaf laid;
      if (!m.bvh->LayLeaf(leaf, m.groups.empty() ? nullptr : &m.groups, laid)) return;
      m.leaves.push_back(laid);
      m.leafBounds.push_back(wide);
    });
  }
  const bool anyLeaf =
      std::any_of(meshes_.begin(), meshes_.end(), [](const Held& m) { return !m.leaves.empty(); });
  if (!usable || !anyLeaf) {
    for (Held& m : meshes_) m.leaves.clear(), m.leafBounds.clear();
    return;
  }
  const RTCDevice device = RayDevice();
  RTCScene scene = rtcNewScene(device);
  rtcSetSceneFlags(scene, RTC_SCENE_FLAG_ROBUST);
  for (Held& m : meshes_) {
    if (m.leaves.empty()) continue;
    RTCGeometry g = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_USER);
    rtcSetGeometryUserPrimitiveCount(g, static_cast<unsigned>(m.leaves.size()));
    rtcSetGeometryUserData(g, &m);
    rtcSetGeometryBoundsFunction(g, &LeafBounds, nullptr);
    rtcSetGeometryIntersectFunction(g, &LeafIntersect);
    rtcSetGeometryOccludedFunction(g, &LeafOccluded);
    rtcCommitGeometry(g);
    rtcAttachGeometry(scene, g);
    rtcReleaseGeometry(g);
  }
  rtcCommitScene(scene);
  for (Held& m : meshes_) {
    m.leafBounds.clear();
    m.leafBounds.shrink_to_fit();
  }
  if (rtcGetDeviceError(device) != RTC_ERROR_NONE) {
    rtcReleaseScene(scene);
    return;
  }
  rays_ = scene;
  span_ = static_cast<float>(span);
}

bool SceneSegmentSnapshot::Covers(const Vec3& from, const Vec3& to) const {
  if (!rays_) return false;
  for (const float v : {from.x, from.y, from.z, to.x, to.y, to.z}) {
    if (!(std::fabs(v) <= span_)) return false;
  }
  return true;
}

bool SceneSegmentSnapshot::Hits(const Vec3& from, const Vec3& to) const {
  if (from == to) return false;
  if (!Covers(from, to)) return HitsMeshByMesh(from, to);
  SegmentContext c;
  rtcInitIntersectContext(&c.context);
  c.from = from;
  c.to = to;
  c.d = to - from;
  c.span = WidenedSpan(from, to);
  RTCRay ray{};
  ray.org_x = from.x;
  ray.org_y = from.y;
  ray.org_z = from.z;
  ray.dir_x = c.d.x;
  ray.dir_y = c.d.y;
  ray.dir_z = c.d.z;
  ray.tnear = 0;
  ray.tfar = 1;
  ray.mask = 0xFFFFFFFFu;
  rtcOccluded1(rays_, &c.context, &ray);
  return ray.tfar < 0;
}

namespace {

// The segment's test mesh after mesh, each mesh's tree asked once the segment meets its box.
// `inside(m)` is whether `from` lies in mesh m's box, `local(m)` its place in the mesh's space.
template <class Inside, class Local>
bool MeetsMeshes(const std::vector<Held>& meshes, const Vec3& from, const Vec3& to, Inside&& inside,
                 Local&& local) {
  if (from == to) return false;
  const Vec3 d = to - from;
  const Box span = WidenedSpan(from, to);
  for (const Held& m : meshes) {
    if (Apart(span, m.reach) || !SegmentMeetsBox(m.box, from, to, d, inside(m))) continue;
    const Vec3 lf = local(m), lt = TransformCoord(to, m.inverse);
    if (m.bvh->Occluded(lf, lt - lf, 1.0f, m.groups.empty() ? nullptr : &m.groups)) return true;
  }
  return false;
}

}  // namespace

bool SceneSegmentSnapshot::HitsMeshByMesh(const Vec3& from, const Vec3& to) const {
  return MeetsMeshes(
      meshes_, from, to, [&](const Held& m) { return Inside(m.box, from); },
      [&](const Held& m) { return TransformCoord(from, m.inverse); });
}

// The box tests are taken into the loop (flatten) rather than called for every segment and mesh.
[[gnu::flatten]] int SceneSegmentSnapshot::CountHits(const Vec3& from,
                                                     std::span<const Vec3> ends) const {
  int hits = 0;
  // The start's side of each mesh, for as many meshes as a bake's scene without the structure
  // holds; a scene of more is answered segment by segment.
  constexpr std::size_t kStarts = 16;
  if (rays_ || meshes_.size() > kStarts) {
    for (const Vec3& to : ends) hits += Hits(from, to) ? 1 : 0;
    return hits;
  }
  bool inside[kStarts];
  Vec3 local[kStarts];
  for (std::size_t i = 0; i < meshes_.size(); ++i) {
    inside[i] = Inside(meshes_[i].box, from);
    local[i] = TransformCoord(from, meshes_[i].inverse);
  }
  auto at = [&](const Held& m) { return static_cast<std::size_t>(&m - meshes_.data()); };
  for (const Vec3& to : ends) {
    hits += MeetsMeshes(
                meshes_, from, to, [&](const Held& m) { return inside[at(m)]; },
                [&](const Held& m) { return local[at(m)]; })
                ? 1
                : 0;
  }
  return hits;
}

}  // namespace platform::gfx
