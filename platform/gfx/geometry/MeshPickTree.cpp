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

bool SameBits(const Box& a, const Box& b) {
  return SameBits(a.min, b.min) && SameBits(a.max, b.max);
}

}  // namespace

bool MeshPickTree::SameGeometry(const Item& it, const MeshObject& m) {
  const std::shared_ptr<MeshGeometry>& g = m.geometry.Shared();
  return !it.geometry.owner_before(g) && !g.owner_before(it.geometry) && it.version == g->Version();
}

// Whether a mesh goes beside the tree, and else its world box.
void MeshPickTree::Classify(Item& it, const MeshObject& m, bool& loose, Box& box) {
  it.geometry = m.geometry.Shared();
  m.geometry->Watch();
  it.version = m.geometry->Version();
  // A parented mesh follows its parent, whose moves are not this mesh's.
  if (m.transform.Parent().IsSet()) {
    loose = true;
    return;
  }
  box = m.Placement().box;
  loose = !Trusted(box);
}

bool MeshPickTree::Recheck(Item& it) {
  Box box;
  bool loose = false;
  Classify(it, *it.mesh, loose, box);
  if (loose != it.loose) return false;
  if (!loose && !SameBits(box, it.box)) {
    it.box = box;
    changed_.push_back(it.leaf);
  }
  return true;
}

void MeshPickTree::Update() {
  ObjectTable<MeshObject>& table = MeshTable();
  if (!built_ || !table.WatchingMoves() || table.Changes() != tableChanges_) return Rebuild();
  const std::vector<int>& ids = table.Ids();
  changed_.clear();
  for (int id : table.TakeMoved(moved_)) {
    const auto at = std::lower_bound(ids.begin(), ids.end(), id);
    if (!Recheck(items_[static_cast<std::size_t>(at - ids.begin())])) return Rebuild();
  }
  // Some geometry the tree holds changed: find whose. Geometry is edited when it is loaded or
  // built, not while the game plays, so this walk is rare.
  const std::uint64_t geometryChanges = MeshGeometry::WatchedChanges();
  if (geometryChanges != geometryChanges_) {
    geometryChanges_ = geometryChanges;
    for (Item& it : items_)
      if (!SameGeometry(it, *it.mesh) && !Recheck(it)) return Rebuild();
  }
  refitted_ += static_cast<int>(changed_.size());
  // Refitted boxes only grow their parents; once many meshes moved, a new tree visits fewer.
  if (refitted_ > std::max(16, static_cast<int>(order_.size()) / 4)) return Rebuild();
  for (int leaf : changed_) Refit(leaf);
}

void MeshPickTree::Rebuild() {
  ObjectTable<MeshObject>& table = MeshTable();
  // From now on the table notes every move; those up to here are in the new tree.
  table.WatchMoves();
  table.TakeMoved(moved_);
  tableChanges_ = table.Changes();
  built_ = true;
  const std::vector<int>& ids = table.Ids();
  items_.resize(ids.size());
  order_.clear();
  loose_.clear();
  nodes_.clear();
  refitted_ = 0;
  for (std::size_t k = 0; k < ids.size(); ++k) {
    Item& it = items_[k];
    it.id = ids[k];
    it.mesh = table.Find(ids[k]);
    Classify(it, *it.mesh, it.loose, it.box);
    it.leaf = -1;
    (it.loose ? loose_ : order_).push_back(static_cast<int>(k));
  }
  // Read after the walk: Classify may have built a box, which reads but never edits geometry.
  geometryChanges_ = MeshGeometry::WatchedChanges();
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
  moved_ = {};
  candidates_ = {};
  refitted_ = 0;
  geometryChanges_ = 0;
  tableChanges_ = 0;
  built_ = false;
}

MeshPickTree& ScenePickTree() {
  static MeshPickTree tree;
  return tree;
}

namespace {
const os::PlatformStateReset kPickTreeState("gfx/pick-tree", [] { ScenePickTree().Clear(); });
}  // namespace

}  // namespace platform::gfx
