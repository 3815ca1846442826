/*
 * Answers segment queries by moving the segment into an object's own space with the inverse world
 * matrix and testing box, sphere or triangles there. The hit parameter t runs from 0 at the start
 * to 1 at the end and marks the same point in both spaces, so impact and distance come from the
 * world ends. PickScene rejects objects by world box, hands the rest to PickMesh and PickActor,
 * then sorts the hits by distance and cuts the list.
 */
#include "platform/gfx/geometry/Picking.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/core/Camera.h"
#include "platform/gfx/geometry/MeshPickTree.h"
#include "platform/gfx/geometry/RayTriangle.h"
#include "platform/gfx/geometry/TriangleBvh.h"

namespace platform::gfx {

namespace {

// Entry parameter (0..1) of the segment o + d t into the box, with the face normal there.
bool SegmentBox(const Box& b, const Vec3& o, const Vec3& d, float& tHit, Vec3& normal) {
  // t0..t1 is the part of the segment inside the slabs looked at so far. For a box 0..1 on each
  // axis, o = (-1, 0.5, 0.5) and d = (4, 0, 0), x gives a = 0.25 and c = 0.5, so the entry is 0.25
  // with normal (-1, 0, 0).
  float t0 = 0, t1 = 1;
  int axis = -1;
  float sign = 0;
  for (int k = 0; k < 3; ++k) {
    float ok = o[k], dk = d[k], lo = b.min[k], hi = b.max[k];
    // Parallel to this slab: dividing by zero is avoided, and the segment is either outside for
    // its whole length or not limited by this axis.
    if (dk == 0) {
      if (ok < lo || ok > hi) return false;
      continue;
    }
    float a = (lo - ok) / dk, c = (hi - ok) / dk;
    float s = -1;
    if (a > c) std::swap(a, c), s = 1;
    // Strictly greater, so a start inside the box or on its face leaves axis at -1, and a tie
    // between axes keeps the earlier one.
    if (a > t0) t0 = a, axis = k, sign = s;
    t1 = std::min(t1, c);
    if (t0 > t1) return false;
  }
  tHit = t0;
  normal = {};
  if (axis < 0) {
    normal = -Normalize(d);  // the segment starts inside
  } else {
    float n[3] = {0, 0, 0};
    n[axis] = sign;
    normal = {n[0], n[1], n[2]};
  }
  return true;
}

// Solves a t² + 2 b t + cc = 0 for the distance to the centre. With radius 1 at the origin, o =
// (-3, 0, 0) and d = (4, 0, 0): a = 16, b = -12, cc = 8, disc = 16, so t = (12 - 4) / 16 = 0.5.
bool SegmentSphere(const Vec3& c, float r, const Vec3& o, const Vec3& d, float& tHit) {
  Vec3 m = o - c;
  float a = Dot(d, d);
  if (a == 0) return false;
  float b = Dot(m, d), cc = Dot(m, m) - r * r;
  // A start inside or on the sphere counts as a hit at the start itself.
  if (cc <= 0) {
    tHit = 0;
    return true;
  }
  float disc = b * b - a * cc;
  if (disc < 0) return false;
  float t = (-b - std::sqrt(disc)) / a;
  // The start is outside here, so both roots have the same sign: when the nearer one is negative
  // the sphere lies behind, and the farther one need not be tried.
  if (t < 0 || t > 1) return false;
  tHit = t;
  return true;
}

// Normals go through the inverse transpose so that scaled objects keep them perpendicular.
Vec3 WorldNormal(const Vec3& local, const Mat4& inverse) {
  // The matrix passed in is already the inverse, so only the transpose is left to do. Under scale
  // (2, 1, 1) the normal (1, 1, 0) turns into (0.5, 1, 0) before it is normalised.
  return Normalize(TransformNormal(local, Transpose(inverse)));
}

// Closest hit by testing every triangle: for posed actors, whose triangles move every frame, a
// tree would cost more to build than the test saves.
bool IntersectAll(const MeshGeometry& g, const Vec3& o, const Vec3& d, float maxT, RayHit& hit,
                  const std::vector<std::uint8_t>* groupEnabled) {
  bool found = false;
  float best = maxT;
  for (int i = 0; i < g.TriangleCount(); ++i) {
    const MeshTriangle& tri = g.triangles[i];
    // With a filter given, a triangle whose group lies outside the list counts as switched off;
    // the range checks also guard the index.
    if (groupEnabled && (tri.group < 0 || tri.group >= static_cast<int>(groupEnabled->size()) ||
                         !(*groupEnabled)[tri.group]))
      continue;
    const Vec3& a = g.vertices[tri.v[0]].position;
    Vec3 e1 = g.vertices[tri.v[1]].position - a, e2 = g.vertices[tri.v[2]].position - a;
    float t, u, v;
    // Passing best as the limit drops farther triangles at once. An equal t still passes, so the
    // last of several equally near triangles wins.
    if (!RayTriangle(o, d, a, e1, e2, best, t, u, v)) continue;
    best = t;
    hit = {t, u, v, i, tri.group};
    found = true;
  }
  return found;
}

// The shared part of mesh and actor picks: geometry in object space under `world`.
bool PickGeometry(const MeshGeometry& g, bool useTree, const std::vector<GroupState>& groups,
                  const Mat4* inverse, const Vec3& from, const Vec3& to, int testType,
                  PickHit& out) {
  if (g.TriangleCount() == 0) return false;
  // Box and sphere tests use no more of the filter than this check: one enabled group is enough
  // for the whole volume to be tested.
  GroupFilter filter = CollisionFilter(groups, g.GroupCount(), testType);
  if (filter.none) return false;
  // A null inverse means a world matrix that cannot be inverted, such as one with zero scale; the
  // object is then missed.
  if (!inverse) return false;
  const Mat4& inv = *inverse;
  Vec3 lf = TransformCoord(from, inv), lt = TransformCoord(to, inv);
  // Left unnormalised on purpose of the parameter: t = 0.25 on a world segment 10 long gives
  // distance 2.5, whatever the object's scale.
  Vec3 ld = lt - lf;
  float length = Length(to - from);
  float t = 0;
  Vec3 localNormal;
  if (testType == kTestBoundingBox) {
    if (!SegmentBox(g.LocalBox(), lf, ld, t, localNormal)) return false;
    out.group = 0;
    // -1 says that no triangle was involved; PickActor relies on it to skip the bone lookup.
    out.face = -1;
    out.normal = WorldNormal(localNormal, inv);
  } else if (testType == kTestBoundingSphere) {
    Sphere s = g.LocalSphere();
    if (!SegmentSphere(s.center, s.radius, lf, ld, t)) return false;
    Vec3 p = lf + ld * t;
    localNormal = p - s.center;
    // A hit point at the very centre has no outward direction, so the normal points back along the
    // segment.
    if (LengthSq(localNormal) == 0) localNormal = -ld;
    out.group = 0;
    out.face = -1;
    out.normal = WorldNormal(Normalize(localNormal), inv);
  } else {
    RayHit hit;
    bool found = useTree ? g.Bvh().Intersect(lf, ld, 1.0f, hit, filter.Get())
                         : IntersectAll(g, lf, ld, 1.0f, hit, filter.Get());
    if (!found) return false;
    t = hit.t;
    out.group = hit.group;
    out.face = hit.triangle;
    out.u = hit.u;
    out.v = hit.v;
    const MeshTriangle& tri = g.triangles[hit.triangle];
    const MeshVertex &a = g.vertices[tri.v[0]], &b = g.vertices[tri.v[1]],
                     &c = g.vertices[tri.v[2]];
    // u and v weigh the second and third corner, the first gets the rest: u = v = 0.25 leaves it
    // 0.5.
    float w = 1 - hit.u - hit.v;
    out.texU = a.uv0.x * w + b.uv0.x * hit.u + c.uv0.x * hit.v;
    out.texV = a.uv0.y * w + b.uv0.y * hit.u + c.uv0.y * hit.v;
    out.normal = WorldNormal(g.FaceNormal(hit.triangle), inv);
  }
  out.hit = true;
  out.impact = from + (to - from) * t;
  out.distance = t * length;
  return true;
}

}  // namespace

PickHit PickMesh(int meshId, const MeshObject& mesh, const Vec3& from, const Vec3& to,
                 int testType) {
  PickHit out;
  if (!mesh.enabled) return out;
  const MeshPlacement& place = mesh.Placement();
  // Placement gives the cached inverse, and null stands in for it when the matrix was not
  // invertible.
  if (PickGeometry(*mesh.geometry, true, mesh.groups, place.invertible ? &place.inverse : nullptr,
                   from, to, testType, out)) {
    out.objectType = kObjectMesh;
    out.meshId = meshId;
    out.entityId = mesh.entityId;
  }
  return out;
}

PickHit PickActor(int actorId, const ActorObject& actor, const Vec3& from, const Vec3& to,
                  int testType) {
  PickHit out;
  if (!actor.enabled) return out;
  // The pose is brought up to date here, and the pick runs on the posed triangles instead of the
  // rest shape.
  const MeshGeometry& g = actor.Deformed();
  Mat4 inverse;
  const bool invertible = Inverse(actor.World(), inverse);
  if (PickGeometry(g, false, actor.groups, invertible ? &inverse : nullptr, from, to, testType,
                   out)) {
    out.objectType = kObjectActor;
    out.actorId = actorId;
    out.entityId = actor.entityId;
    // The bone that carries most of the face's first corner.
    if (out.face >= 0 && actor.model->geometry.skinned) {
      // The posed copy has its skinned flag cleared but keeps the triangle and vertex order, so a
      // face found in it also indexes the model's own vertices.
      const MeshVertex& v = actor.model->geometry.vertices[g.triangles[out.face].v[0]];
      int best = 0;
      for (int s = 1; s < kMaxInfluences; ++s)
        if (v.weights[s] > v.weights[best]) best = s;
      // Equal weights keep the lower slot; a corner without a positive weight reports no bone.
      out.bone = v.weights[best] > 0 ? v.bones[best] : -1;
    }
  }
  return out;
}

namespace {

bool SegmentTouchesBox(const Box& world, const Vec3& from, const Vec3& to) {
  float t;
  Vec3 n;
  return SegmentBox(world, from, to - from, t, n);
}

}  // namespace

std::vector<PickHit> PickScene(const Vec3& from, const Vec3& to, int objectTypes, int testType,
                               int maxResults) {
  std::vector<PickHit> hits;
  bool meshes = objectTypes == 0 || (objectTypes & kObjectMesh);
  bool actors = objectTypes == 0 || (objectTypes & kObjectActor);
  if (from == to) return hits;
  if (meshes) {
    // The tree narrows the meshes down to those whose box the segment may meet; each is then
    // tested exactly as if every mesh were walked, and the hits put back in identity order so that
    // equal distances rank as they always did.
    MeshPickTree& tree = ScenePickTree();
    // Must come before Candidates, because meshes the tree leaves out are not looked at again.
    tree.Update();
    for (int id :
         tree.Candidates([&](const Box& box) { return SegmentTouchesBox(box, from, to); })) {
      const MeshObject& m = *MeshTable().Find(id);
      if (!m.enabled || m.geometry->TriangleCount() == 0) continue;
      // Cheap rejection by the world box before the exact test.
      if (!SegmentTouchesBox(m.Placement().box, from, to)) continue;
      PickHit h = PickMesh(id, m, from, to, testType);
      if (h.hit) hits.push_back(h);
    }
    std::sort(hits.begin(), hits.end(),
              [](const PickHit& a, const PickHit& b) { return a.meshId < b.meshId; });
  }
  if (actors)
    ActorTable().ForEach([&](int id, ActorObject& a) {
      if (!a.enabled || a.model->geometry.TriangleCount() == 0) return;
      // Uses the box of the current pose, since an animated limb may reach outside the rest box.
      if (!SegmentTouchesBox(TransformBox(a.Deformed().LocalBox(), a.World()), from, to)) return;
      PickHit h = PickActor(id, a, from, to, testType);
      if (h.hit) hits.push_back(h);
    });
  // Stable, so hits at equal distance keep the mesh id order set above, and meshes stay ahead of
  // actors.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const PickHit& a, const PickHit& b) { return a.distance < b.distance; });
  // Cut after sorting, so the nearest hits are the ones kept; a small limit does not save any
  // tests.
  if (maxResults > 0 && static_cast<int>(hits.size()) > maxResults) hits.resize(maxResults);
  return hits;
}

PickHit PickSceneClosest(const Vec3& from, const Vec3& to, int objectTypes, int testType) {
  std::vector<PickHit> hits = PickScene(from, to, objectTypes, testType, 1);
  return hits.empty() ? PickHit{} : hits.front();
}

bool MousePickSegment(int x, int y, float rangeLimit, Vec3& from, Vec3& to) {
  if (!CurrentPickRay(static_cast<float>(x), static_cast<float>(y), from, to)) return false;
  if (rangeLimit > 0) {
    Vec3 d = Normalize(to - from);
    // Only shortens: with a limit of 50 a segment 1000 long ends 50 units from its start, while
    // one 30 long stays as it is.
    if (Length(to - from) > rangeLimit) to = from + d * rangeLimit;
  }
  return true;
}

}  // namespace platform::gfx
