#include "platform/gfx/geometry/MeshPickTree.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/gfx/geometry/SceneMeshes.h"
#include "platform/os/PlatformState.h"

namespace platform::gfx {

namespace {

constexpr int kLeafItems = 4;

// A box whose parents' boxes can be unions: finite and the right way round. The segment test
// treats an inside-out box as its mirror, which a union would not contain.
bool Trusted(const Box& b) {
  for (int k = 0; k < 3; ++k)
    if (!std::isfinite(b.min[k]) || !std::isfinite(b.max[k]) || b.min[k] > b.max[k]) return false;
  return true;
}

Box Union(const Box& a, const Box& b) {
  return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y), std::min(a.min.z, b.min.z)},
          {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y), std::max(a.max.z, b.max.z)}};
}

bool SameBits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
bool SameBits(const Vec3& a, const Vec3& b) {
  return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}
bool SameBits(const Quat& a, const Quat& b) {
  return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z) && SameBits(a.w, b.w);
}

bool SameBits(const Box& a, const Box& b) {
  return SameBits(a.min, b.min) && SameBits(a.max, b.max);
}

}  // namespace

bool MeshPickTree::Unchanged(const Item& it, const MeshObject& m, bool versions) {
  const Source& s = it.source;
  return s.valid && !m.transform.parent.IsSet() && SameBits(s.position, m.transform.position) &&
         SameBits(s.rotation, m.transform.rotation) && SameBits(s.scale, m.transform.scale) &&
         !s.geometry.owner_before(m.geometry) && !m.geometry.owner_before(s.geometry) &&
         (!versions || s.version == m.geometry->Version());
}

// Whether a mesh goes beside the tree, and else its world box.
void MeshPickTree::Classify(Item& it, const MeshObject& m, bool& loose, Box& box) {
  Source& s = it.source;
  // A parented mesh follows its parent, which no source records.
  s.valid = !m.transform.parent.IsSet();
  if (!s.valid) {
    loose = true;
    return;
  }
  s.position = m.transform.position;
  s.rotation = m.transform.rotation;
  s.scale = m.transform.scale;
  s.geometry = m.geometry;
  m.geometry->Watch();
  s.version = m.geometry->Version();
  box = m.Placement().box;
  loose = !Trusted(box);
}

void MeshPickTree::Update() {
  const ObjectTable<MeshObject>& table = MeshTable();
  const std::vector<int>& ids = table.Ids();
  if (ids.size() != items_.size()) return Rebuild();
  // No geometry the tree holds has changed while the count stands: then a geometry that is still
  // the same one needs no look at its version.
  const std::uint64_t geometryChanges = MeshGeometry::WatchedChanges();
  const bool versions = geometryChanges != geometryChanges_;
  geometryChanges_ = geometryChanges;
  changed_.clear();
  // The meshes lie wherever they were allocated: asking for those a few items ahead keeps many
  // reads in flight instead of waiting on each.
  constexpr std::size_t kAhead = 8;
  for (std::size_t k = 0; k < ids.size(); ++k) {
    if (k + kAhead < items_.size()) {
      const char* ahead = reinterpret_cast<const char*>(items_[k + kAhead].mesh);
      __builtin_prefetch(ahead);
      __builtin_prefetch(ahead + 64);
    }
    Item& it = items_[k];
    const MeshObject* m = table.Find(ids[k]);
    if (it.id != ids[k] || it.mesh != m) return Rebuild();
    if (Unchanged(it, *m, versions)) continue;
    Box box;
    bool loose = false;
    Classify(it, *m, loose, box);
    if (loose != it.loose) return Rebuild();
    if (loose || SameBits(box, it.box)) continue;
    it.box = box;
    changed_.push_back(it.leaf);
  }
  refitted_ += static_cast<int>(changed_.size());
  // Refitted boxes only grow their parents; once many meshes moved, a new tree visits fewer.
  if (refitted_ > std::max(16, static_cast<int>(order_.size()) / 4)) return Rebuild();
  for (int leaf : changed_) Refit(leaf);
}

void MeshPickTree::Rebuild() {
  const std::vector<int>& ids = MeshTable().Ids();
  items_.resize(ids.size());
  order_.clear();
  loose_.clear();
  nodes_.clear();
  refitted_ = 0;
  geometryChanges_ = MeshGeometry::WatchedChanges();
  for (std::size_t k = 0; k < ids.size(); ++k) {
    Item& it = items_[k];
    it.id = ids[k];
    it.mesh = MeshTable().Find(ids[k]);
    Classify(it, *it.mesh, it.loose, it.box);
    it.leaf = -1;
    (it.loose ? loose_ : order_).push_back(static_cast<int>(k));
  }
  if (order_.empty()) return;
  nodes_.reserve(order_.size() * 2);
  nodes_.emplace_back();
  Build(0, 0, static_cast<int>(order_.size()));
}

// Fills node `index` with the items order_[first, first + count), split at the median of their
// centres along the longest axis of those centres.
void MeshPickTree::Build(int index, int first, int count) {
  const auto begin = order_.begin() + first, end = begin + count;
  Box box = items_[static_cast<std::size_t>(*begin)].box;
  Box centres{(box.min + box.max) * 0.5f, (box.min + box.max) * 0.5f};
  for (auto i = begin + 1; i != end; ++i) {
    const Box& b = items_[static_cast<std::size_t>(*i)].box;
    box = Union(box, b);
    const Vec3 c = (b.min + b.max) * 0.5f;
    centres = Union(centres, {c, c});
  }
  nodes_[static_cast<std::size_t>(index)].box = box;
  if (count <= kLeafItems) {
    Node& leaf = nodes_[static_cast<std::size_t>(index)];
    leaf.left = first;
    leaf.count = count;
    for (auto i = begin; i != end; ++i) items_[static_cast<std::size_t>(*i)].leaf = index;
    return;
  }
  const Vec3 extent = centres.max - centres.min;
  const int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : extent.y >= extent.z ? 1 : 2;
  const int half = count / 2;
  std::nth_element(begin, begin + half, end, [&](int a, int b) {
    const Box &ba = items_[static_cast<std::size_t>(a)].box,
              &bb = items_[static_cast<std::size_t>(b)].box;
    return ba.min[axis] + ba.max[axis] < bb.min[axis] + bb.max[axis];
  });
  const int left = static_cast<int>(nodes_.size());
  nodes_.emplace_back();
  nodes_.emplace_back();
  nodes_[static_cast<std::size_t>(index)].left = left;
  nodes_[static_cast<std::size_t>(left)].parent = index;
  nodes_[static_cast<std::size_t>(left) + 1].parent = index;
  Build(left, first, half);
  Build(left + 1, first + half, count - half);
}

void MeshPickTree::Refit(int leaf) {
  Node& n = nodes_[static_cast<std::size_t>(leaf)];
  Box box = items_[static_cast<std::size_t>(order_[static_cast<std::size_t>(n.left)])].box;
  for (int i = n.left + 1; i < n.left + n.count; ++i)
    box = Union(box, items_[static_cast<std::size_t>(order_[static_cast<std::size_t>(i)])].box);
  n.box = box;
  for (int p = n.parent; p >= 0; p = nodes_[static_cast<std::size_t>(p)].parent) {
    Node& up = nodes_[static_cast<std::size_t>(p)];
    up.box = Union(nodes_[static_cast<std::size_t>(up.left)].box,
                   nodes_[static_cast<std::size_t>(up.left) + 1].box);
  }
}

void MeshPickTree::Clear() {
  items_ = {};
  order_ = {};
  loose_ = {};
  nodes_ = {};
  changed_ = {};
  candidates_ = {};
  refitted_ = 0;
  geometryChanges_ = 0;
}

MeshPickTree& ScenePickTree() {
  static MeshPickTree tree;
  return tree;
}

namespace {
const os::PlatformStateReset kPickTreeState("gfx/pick-tree", [] { ScenePickTree().Clear(); });
}  // namespace

}  // namespace platform::gfx
