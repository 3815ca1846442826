/*
 * Holds an editable triangle mesh: vertices, triangles that index them and carry a group number,
 * and the group names. Geometry arrives either as a stream, where BeginGroup and SetPrimitiveType
 * set the state in which AddVertex closes triangles, or as whole faces through AddTriangle and
 * AddQuad. Changed() follows an edit and drops the cached box and BVH, which LocalBox() and Bvh()
 * rebuild on the next request; code that writes the arrays directly must call it too, as
 * MakeSphere does. The functions at the end build primitives centred on the origin, wound
 * clockwise seen from outside.
 */
#include "platform/gfx/geometry/MeshGeometry.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/gfx/geometry/TriangleBvh.h"

namespace platform::gfx {

MeshGeometry::MeshGeometry() = default;
MeshGeometry::~MeshGeometry() = default;

// The BVH, its mutex and the change tracking are not copied, so the copy builds its own tree on
// first use.
MeshGeometry::MeshGeometry(const MeshGeometry& o)
    : vertices(o.vertices),
      triangles(o.triangles),
      groupNames(o.groupNames),
      skinned(o.skinned),
      primitive_(o.primitive_),
      currentGroup_(o.currentGroup_),
      stream_(o.stream_) {}

MeshGeometry& MeshGeometry::operator=(const MeshGeometry& o) {
  if (this == &o) return *this;
  vertices = o.vertices;
  triangles = o.triangles;
  groupNames = o.groupNames;
  skinned = o.skinned;
  primitive_ = o.primitive_;
  currentGroup_ = o.currentGroup_;
  stream_ = o.stream_;
  // The assigned mesh keeps its own version_ and watched_, so for its observers this counts as one
  // more change.
  Changed();
  return *this;
}

namespace {
// One total shared by all meshes whose watched_ flag is set. Relaxed order is enough for a count,
// but reading it does not order access to the mesh data itself.
std::atomic<std::uint64_t> watchedChanges{0};
}  // namespace

std::uint64_t MeshGeometry::WatchedChanges() {
  return watchedChanges.load(std::memory_order_relaxed);
}

void MeshGeometry::Changed() {
  ++version_;
  if (watched_.load(std::memory_order_relaxed))
    watchedChanges.fetch_add(1, std::memory_order_relaxed);
  boundsValid_ = false;
  // Bvh() is const and takes the same lock to build the tree, so the pointer must not be reset
  // outside it.
  std::lock_guard<std::mutex> lock(bvhMutex_);
  bvh_.reset();
}

int MeshGeometry::TriangleCountOfGroup(int group) const {
  int n = 0;
  for (const MeshTriangle& t : triangles) n += t.group == group;
  return n;
}

// Counts distinct vertices, not triangle corners: two triangles sharing an edge have six corners
// but give 4.
int MeshGeometry::VertexCountOfGroup(int group) const {
  std::vector<std::uint8_t> seen(vertices.size(), 0);
  int n = 0;
  for (const MeshTriangle& t : triangles) {
    if (t.group != group) continue;
    for (std::uint32_t v : t.v)
      if (!seen[v]) {
        seen[v] = 1;
        ++n;
      }
  }
  return n;
}

int MeshGeometry::BeginGroup(const std::string& name) {
  groupNames.push_back(name);
  currentGroup_ = GroupCount() - 1;
  // A strip or fan must not continue across groups, so the new one starts with an empty stream.
  stream_.clear();
  return currentGroup_;
}

void MeshGeometry::SetPrimitiveType(PrimitiveType type) {
  primitive_ = type;
  // Indices gathered under the old type would otherwise be joined into triangles by the new type's
  // rule.
  stream_.clear();
}

// Bulk form of AddVertex for triangle lists: takes `count` consecutive vertices starting at
// `first` and appends their indices in one go. It ignores primitive_ and leaves Changed() to the
// caller.
void MeshGeometry::AppendListTriangles(std::size_t first, std::size_t count) {
  const std::size_t before = stream_.size();
  stream_.resize(before + count);
  for (std::size_t i = 0; i < count; ++i) {
    stream_[before + i] = static_cast<std::uint32_t>(first + i);
  }
  // Stream lengths at which a triangle closes: the multiples of three past `before`.
  const std::size_t end = stream_.size();
  // With 4 indices already streamed and 5 more added, n starts at 6 and end is 9, so triangles
  // close at 6 and 9 and the reserve below adds room for (9 - 6) / 3 + 1 = 2.
  std::size_t n = before / 3 * 3 + 3;
  if (n > end) return;
  triangles.reserve(triangles.size() + (end - n) / 3 + 1);
  for (; n <= end; n += 3) {
    MeshTriangle& t = triangles.emplace_back();
    t.v = {stream_[n - 3], stream_[n - 2], stream_[n - 1]};
    t.group = currentGroup_;
  }
}

// Looks at the stream after one index was appended and adds at most one triangle. For a strip, n =
// 3 gives (0, 1, 2) and n = 4 gives (2, 1, 3), which keeps the same facing.
void MeshGeometry::CloseStripTriangle() {
  const std::size_t n = stream_.size();
  MeshTriangle t;
  t.group = currentGroup_;
  switch (primitive_) {
    case PrimitiveType::kTriangleList:
      if (n % 3 != 0) return;
      t.v = {stream_[n - 3], stream_[n - 2], stream_[n - 1]};
      break;
    case PrimitiveType::kTriangleStrip:
      if (n < 3) return;
      // Every other triangle of a strip is wound the other way round; swap to keep one facing.
      if (n % 2 == 1)
        t.v = {stream_[n - 3], stream_[n - 2], stream_[n - 1]};
      else
        t.v = {stream_[n - 2], stream_[n - 3], stream_[n - 1]};
      break;
    case PrimitiveType::kTriangleFan:
      if (n < 3) return;
      // A fan keeps its first index as the hub, so the stream must hold everything since the group
      // began.
      t.v = {stream_[0], stream_[n - 2], stream_[n - 1]};
      break;
  }
  triangles.push_back(t);
}

int MeshGeometry::AddVertex(const MeshVertex& v) {
  // Triangles need a valid group number, so a vertex added before any BeginGroup opens an unnamed
  // group.
  if (currentGroup_ < 0) BeginGroup("");
  vertices.push_back(v);
  stream_.push_back(static_cast<std::uint32_t>(vertices.size() - 1));
  CloseStripTriangle();
  Changed();
  return VertexCount() - 1;
}

// Adds three vertices of its own with the flat face normal, sharing none with earlier triangles;
// Weld can join them later. Missing groups up to `group` are created unnamed. The stream and
// current group are untouched, so it can be mixed with AddVertex.
int MeshGeometry::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, int group,
                              const Vec2& ta, const Vec2& tb, const Vec2& tc) {
  while (group >= GroupCount()) groupNames.emplace_back();
  // A negative group falls back to 0, and the resize makes sure group 0 exists without dropping
  // existing names.
  if (group < 0) group = 0, groupNames.resize(std::max(1, GroupCount()));
  Vec3 n = Normalize(Cross(b - a, c - a));
  auto base = static_cast<std::uint32_t>(vertices.size());
  MeshVertex va, vb, vc;
  va.position = a, vb.position = b, vc.position = c;
  va.normal = vb.normal = vc.normal = n;
  va.uv0 = va.uv1 = ta;
  vb.uv0 = vb.uv1 = tb;
  vc.uv0 = vc.uv1 = tc;
  vertices.push_back(va);
  vertices.push_back(vb);
  vertices.push_back(vc);
  triangles.push_back({{base, base + 1, base + 2}, group});
  Changed();
  return TriangleCount() - 1;
}

// Corners go round the quad in order and it is split along a-c. Texture v runs downward: a gets
// (0, tileV) and b gets (0, 0). Six vertices are stored, with a and c held twice until a Weld.
void MeshGeometry::AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, int group,
                           float tileU, float tileV) {
  AddTriangle(a, b, c, group, {0, tileV}, {0, 0}, {tileU, 0});
  AddTriangle(a, c, d, group, {0, tileV}, {tileU, 0}, {tileU, tileV});
}

void MeshGeometry::Clear() {
  vertices.clear();
  triangles.clear();
  groupNames.clear();
  skinned = false;
  // With no current group, the next AddVertex opens a fresh one. The primitive type survives the
  // clear.
  currentGroup_ = -1;
  stream_.clear();
  Changed();
}

// Merges each vertex into the first kept one that matches in position, normal, texture coordinates
// and skinning, and returns how many were removed. The kept vertex is not averaged, so chains of
// close points do not drift. Triangles that collapse to repeated indices stay until Compact().
int MeshGeometry::Weld(float distance, float normalTolerance) {
  if (vertices.empty()) return 0;
  // A zero distance cannot divide the coordinates, so a tiny cell stands in; d2 stays 0 and only
  // equal positions merge.
  const float cell = distance > 0 ? distance : 1e-6f;
  const float d2 = distance * distance;
  struct Key {
    long long x, y, z;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return std::hash<long long>()(k.x * 73856093LL ^ k.y * 19349663LL ^ k.z * 83492791LL);
    }
  };
  std::unordered_map<Key, std::vector<std::uint32_t>, KeyHash> grid;
  std::vector<std::uint32_t> remap(vertices.size());
  std::vector<MeshVertex> kept;
  kept.reserve(vertices.size());
  auto keyOf = [&](const Vec3& p) {
    return Key{static_cast<long long>(std::floor(p.x / cell)),
               static_cast<long long>(std::floor(p.y / cell)),
               static_cast<long long>(std::floor(p.z / cell))};
  };
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const MeshVertex& v = vertices[i];
    Key k = keyOf(v.position);
    long long found = -1;
    // A cell is as wide as the distance, so a match may lie one cell away but no further. At
    // distance 0.1, x = 0.09 is in cell 0 and x = 0.11 in cell 1, yet they are only 0.02 apart.
    for (long long dx = -1; dx <= 1 && found < 0; ++dx)
      for (long long dy = -1; dy <= 1 && found < 0; ++dy)
        for (long long dz = -1; dz <= 1 && found < 0; ++dz) {
          auto it = grid.find(Key{k.x + dx, k.y + dy, k.z + dz});
          if (it == grid.end()) continue;
          for (std::uint32_t j : it->second) {
            const MeshVertex& w = kept[j];
            if (LengthSq(w.position - v.position) > d2) continue;
            if (std::fabs(w.normal.x - v.normal.x) > normalTolerance ||
                std::fabs(w.normal.y - v.normal.y) > normalTolerance ||
                std::fabs(w.normal.z - v.normal.z) > normalTolerance)
              continue;
            // Both texture sets must agree, so welding never loses a seam of either.
            if (std::fabs(w.uv0.x - v.uv0.x) > distance ||
                std::fabs(w.uv0.y - v.uv0.y) > distance ||
                std::fabs(w.uv1.x - v.uv1.x) > distance || std::fabs(w.uv1.y - v.uv1.y) > distance)
              continue;
            // Skinning must match exactly, or a merged corner would follow the wrong bones.
            if (w.bones != v.bones || w.weights != v.weights) continue;
            found = j;
            break;
          }
        }
    if (found >= 0) {
      remap[i] = static_cast<std::uint32_t>(found);
    } else {
      remap[i] = static_cast<std::uint32_t>(kept.size());
      grid[k].push_back(remap[i]);
      kept.push_back(v);
    }
  }
  int removed = static_cast<int>(vertices.size() - kept.size());
  for (MeshTriangle& t : triangles)
    for (std::uint32_t& v : t.v) v = remap[v];
  // The stream holds vertex indices too; renumbering it lets a strip or fan in progress carry on
  // after the weld.
  for (std::uint32_t& s : stream_) s = remap[s];
  vertices.swap(kept);
  Changed();
  return removed;
}

// Drops degenerate triangles first, then vertices no remaining triangle uses, and returns the
// vertex count left. Vertices are renumbered in order of first use, so indices held by callers
// become stale, as do group numbers when dropEmptyGroups is set.
int MeshGeometry::Compact(bool dropEmptyGroups) {
  // Degenerate triangles (repeated vertex or zero area) draw nothing and confuse picking.
  std::vector<MeshTriangle> keptTris;
  keptTris.reserve(triangles.size());
  for (const MeshTriangle& t : triangles) {
    if (t.v[0] == t.v[1] || t.v[1] == t.v[2] || t.v[0] == t.v[2]) continue;
    const Vec3& a = vertices[t.v[0]].position;
    // The test is for exactly zero, so thin slivers survive.
    if (LengthSq(Cross(vertices[t.v[1]].position - a, vertices[t.v[2]].position - a)) == 0.0f)
      continue;
    keptTris.push_back(t);
  }
  triangles.swap(keptTris);
  std::vector<std::int64_t> remap(vertices.size(), -1);
  std::vector<MeshVertex> kept;
  for (MeshTriangle& t : triangles)
    for (std::uint32_t& v : t.v) {
      if (remap[v] < 0) {
        remap[v] = static_cast<std::int64_t>(kept.size());
        kept.push_back(vertices[v]);
      }
      v = static_cast<std::uint32_t>(remap[v]);
    }
  vertices.swap(kept);
  // Streamed indices may name vertices that are now gone, so an unfinished strip cannot continue.
  stream_.clear();
  if (dropEmptyGroups) {
    std::vector<int> count(groupNames.size(), 0);
    for (const MeshTriangle& t : triangles)
      if (t.group >= 0 && t.group < GroupCount()) ++count[t.group];
    // Triangle counts of {4, 0, 2} give the remap {0, -1, 1}: group 2 becomes group 1 and the
    // order of names is kept.
    std::vector<int> groupRemap(groupNames.size(), -1);
    std::vector<std::string> names;
    for (int g = 0; g < GroupCount(); ++g)
      if (count[g] > 0) {
        groupRemap[g] = static_cast<int>(names.size());
        names.push_back(groupNames[g]);
      }
    for (MeshTriangle& t : triangles) t.group = groupRemap[t.group];
    groupNames.swap(names);
    // If no group is left this is -1, and the next AddVertex opens a new one.
    currentGroup_ = GroupCount() - 1;
  }
  Changed();
  return VertexCount();
}

void MeshGeometry::ComputeNormals() {
  for (MeshVertex& v : vertices) v.normal = {};
  for (const MeshTriangle& t : triangles) {
    const Vec3& a = vertices[t.v[0]].position;
    // Left unnormalized on purpose: its length is twice the triangle's area, so larger faces weigh
    // more in the sum. Smoothing reaches only across shared vertices; split corners keep a hard
    // edge.
    Vec3 n = Cross(vertices[t.v[1]].position - a, vertices[t.v[2]].position - a);
    for (std::uint32_t v : t.v) vertices[v].normal += n;
  }
  for (MeshVertex& v : vertices) v.normal = Normalize(v.normal);
  Changed();
}

void MeshGeometry::InvertNormals() {
  for (MeshVertex& v : vertices) v.normal = -v.normal;
  // Winding has to flip together with the normals, or FaceNormal() would disagree with the stored
  // ones.
  for (MeshTriangle& t : triangles) std::swap(t.v[1], t.v[2]);
  Changed();
}

void MeshGeometry::Transform(const Mat4& m) {
  Mat4 inv;
  // The inverse transpose keeps normals perpendicular under uneven scaling. Doubling x turns the
  // surface direction (1, -1, 0) into (2, -1, 0) and the normal (1, 1, 0) into (0.5, 1, 0), whose
  // dot product is still 0. A matrix with no inverse is used as it is.
  Mat4 normalMatrix = Inverse(m, inv) ? Transpose(inv) : m;
  for (MeshVertex& v : vertices) {
    v.position = TransformCoord(v.position, m);
    v.normal = Normalize(TransformNormal(v.normal, normalMatrix));
  }
  Changed();
}

void MeshGeometry::Translate(const Vec3& offset) {
  for (MeshVertex& v : vertices) v.position += offset;
  Changed();
}

// Returns the cached box until Changed() clears boundsValid_. With no vertices it is a
// default-constructed Box.
Box MeshGeometry::LocalBox() const {
  if (boundsValid_) return box_;
  Box b;
  bool first = true;
  // Only vertices that belong to a triangle bound the mesh; loose stream vertices do too, so a
  // mesh still being built reports a sensible box.
  for (const MeshVertex& v : vertices) {
    if (first) {
      b.min = b.max = v.position;
      first = false;
    } else {
      b.min = Min(b.min, v.position);
      b.max = Max(b.max, v.position);
    }
  }
  box_ = b;
  boundsValid_ = true;
  return b;
}

// Centred on the box, with the radius reaching the farthest vertex rather than a box corner. It
// encloses all vertices but need not be the smallest such sphere.
Sphere MeshGeometry::LocalSphere() const {
  Box b = LocalBox();
  Sphere s;
  s.center = (b.min + b.max) * 0.5f;
  float r2 = 0;
  for (const MeshVertex& v : vertices) r2 = std::max(r2, LengthSq(v.position - s.center));
  s.radius = std::sqrt(r2);
  return s;
}

// Taken from positions and winding, not from the stored vertex normals. The index is not checked,
// so it must be below TriangleCount().
Vec3 MeshGeometry::FaceNormal(int triangle) const {
  const MeshTriangle& t = triangles[triangle];
  const Vec3& a = vertices[t.v[0]].position;
  return Normalize(Cross(vertices[t.v[1]].position - a, vertices[t.v[2]].position - a));
}

// Built on first use. The lock is held throughout, so a second thread waits instead of building
// again. The reference may dangle after the next Changed(), so don't keep it across edits.
const TriangleBvh& MeshGeometry::Bvh() const {
  std::lock_guard<std::mutex> lock(bvhMutex_);
  if (!bvh_) {
    auto bvh = std::make_shared<TriangleBvh>();
    bvh->Build(vertices, triangles);
    bvh_ = bvh;
  }
  return *bvh_;
}

// --- Primitives -----------------------------------------------------------------------------

MeshGeometry MakeBox(float w, float h, float d, float tileU, float tileV) {
  MeshGeometry g;
  g.groupNames.push_back("");
  float x = w / 2, y = h / 2, z = d / 2;
  // Each face clockwise seen from outside (left-handed front faces).
  g.AddQuad({-x, -y, -z}, {-x, y, -z}, {x, y, -z}, {x, -y, -z}, 0, tileU, tileV);  // front (-z)
  g.AddQuad({x, -y, z}, {x, y, z}, {-x, y, z}, {-x, -y, z}, 0, tileU, tileV);      // back (+z)
  g.AddQuad({-x, -y, z}, {-x, y, z}, {-x, y, -z}, {-x, -y, -z}, 0, tileU, tileV);  // left (-x)
  g.AddQuad({x, -y, -z}, {x, y, -z}, {x, y, z}, {x, -y, z}, 0, tileU, tileV);      // right (+x)
  g.AddQuad({-x, y, -z}, {-x, y, z}, {x, y, z}, {x, y, -z}, 0, tileU, tileV);      // top (+y)
  g.AddQuad({-x, -y, z}, {-x, -y, -z}, {x, -y, -z}, {x, -y, z}, 0, tileU, tileV);  // bottom
  // Merges exact duplicates only: each face goes from 6 vertices to 4, and edges stay hard because
  // neighbouring faces differ in normal.
  g.Weld(0.0f, 0.0f);
  return g;
}

MeshGeometry MakeSphere(float radius, int slices, int stacks) {
  MeshGeometry g;
  g.groupNames.push_back("");
  slices = std::max(3, slices);
  stacks = std::max(2, stacks);
  for (int i = 0; i <= stacks; ++i) {
    float phi = kPi * i / stacks;  // from the top pole down
    // The last column repeats the first at u = 1 instead of 0, so the texture does not run
    // backwards across the seam.
    for (int j = 0; j <= slices; ++j) {
      float theta = 2 * kPi * j / slices;
      MeshVertex v;
      v.normal = {std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
      v.position = v.normal * radius;
      v.uv0 = v.uv1 = {static_cast<float>(j) / slices, static_cast<float>(i) / stacks};
      g.vertices.push_back(v);
    }
  }
  auto at = [&](int i, int j) { return static_cast<std::uint32_t>(i * (slices + 1) + j); };
  for (int i = 0; i < stacks; ++i)
    for (int j = 0; j < slices; ++j) {
      // Seen from outside, increasing theta runs to the right, so (top j, top j+1, bottom j) is
      // clockwise.
      if (i != 0) g.triangles.push_back({{at(i, j), at(i, j + 1), at(i + 1, j)}, 0});
      // In the top row the first triangle would have two corners on the pole, and in the bottom
      // row the second would, so each is skipped. 3 slices and 2 stacks give 12 vertices and 6
      // triangles.
      if (i != stacks - 1)
        g.triangles.push_back({{at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)}, 0});
    }
  // The arrays were filled directly, without the methods that report a change.
  g.Changed();
  return g;
}

namespace {

// A closed solid of revolution from a profile of (radius, y) points running from bottom to top.
MeshGeometry Revolve(float radiusBottom, float radiusTop, float height, int slices) {
  MeshGeometry g;
  g.groupNames.push_back("");
  slices = std::max(3, slices);
  float y0 = -height / 2, y1 = height / 2;
  for (int j = 0; j < slices; ++j) {
    float a0 = 2 * kPi * j / slices, a1 = 2 * kPi * (j + 1) / slices;
    Vec3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
    Vec3 b0 = d0 * radiusBottom + Vec3{0, y0, 0}, b1 = d1 * radiusBottom + Vec3{0, y0, 0};
    Vec3 t0 = d0 * radiusTop + Vec3{0, y1, 0}, t1 = d1 * radiusTop + Vec3{0, y1, 0};
    // Side, clockwise seen from outside; a cone's apex collapses the first triangle.
    if (radiusTop > 0) g.AddTriangle(b0, t0, t1, 0);
    g.AddTriangle(b0, t1, b1, 0);
    // Caps.
    if (radiusTop > 0) g.AddTriangle(Vec3{0, y1, 0}, t1, t0, 0);
    if (radiusBottom > 0) g.AddTriangle(Vec3{0, y0, 0}, b0, b1, 0);
  }
  // Joins corners within a facet. Neighbouring facets keep separate vertices while their normals
  // differ beyond the tolerance; at 16 slices they turn by 22.5 degrees, so the side looks
  // faceted.
  g.Weld(1e-5f, 1e-3f);
  return g;
}

}  // namespace

MeshGeometry MakeCylinder(float radius, float height, int slices) {
  return Revolve(radius, radius, height, slices);
}

MeshGeometry MakeCone(float radius, float height, int slices) {
  // A top radius of 0 leaves one side triangle per slice and no top cap.
  return Revolve(radius, 0, height, slices);
}

}  // namespace platform::gfx
