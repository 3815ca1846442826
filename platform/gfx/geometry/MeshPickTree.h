#pragma once
// A tree over the world boxes of the scene's meshes, so that a pick visits only the meshes whose
// box the segment meets rather than every mesh in the scene.
//
// The tree hears of moves from the mesh table (every transform change of a mesh, and a replaced
// geometry, is noted there), so a query refits only the leaves of the meshes that moved since the
// last one; when some geometry the tree holds changed (MeshGeometry::WatchedChanges), each mesh's
// geometry version is looked at as well. A mesh made or destroyed since the last query has the
// tree rebuilt. Meshes whose box cannot sit inside a tree (parented ones, whose parents move
// without them, and boxes that are not finite or are inside out) are kept beside the tree and
// tested one by one.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/math/GfxMath.h"

namespace platform::gfx {

struct MeshObject;
class MeshGeometry;

class MeshPickTree {
 public:
  // Brings the tree up to the mesh table as it stands now.
  void Update();
  // Every mesh identity that may be on a segment: each in the tree under a node whose box
  // `touches(box)` accepts, and every one kept beside the tree. A box the segment meets must be
  // accepted whenever a box inside it is, so the pick's own test on each mesh decides. Unordered;
  // the list is the tree's own, kept for the next query so that a pick allocates nothing.
  template <class Touches>
  const std::vector<int>& Candidates(Touches&& touches);
  void Clear();

 private:
  struct Node {
    Box box;
    int left = -1;  // internal: the first child (the second follows it); leaf: the first item
    int count = 0;  // items in a leaf; 0 for an internal node
    int parent = -1;
  };
  struct Item {
    int id = 0;
    const MeshObject* mesh = nullptr;
    // The geometry the box was worked out from: compared by identity (never a reused address)
    // and version when some held geometry changed.
    std::weak_ptr<const MeshGeometry> geometry;
    std::uint64_t version = 0;
    Box box;
    bool loose = false;  // tested one by one beside the tree
    int leaf = -1;
  };

  static bool SameGeometry(const Item& it, const MeshObject& m);
  static void Classify(Item& it, const MeshObject& m, bool& loose, Box& box);
  // Works the item's box out again; false when the mesh moved into or out of the tree.
  bool Recheck(Item& it);
  void Rebuild();
  void Build(int index, int first, int count);
  void Refit(int leaf);

  std::vector<Item> items_;  // in the table's identity order
  std::vector<int> order_;   // tree items (indices into items_), grouped by leaf
  std::vector<int> loose_;   // indices into items_
  std::vector<Node> nodes_;
  std::vector<int> changed_;           // leaves to refit
  std::vector<int> moved_;             // the mesh table's moved identities, taken per query
  std::vector<int> candidates_;        // the last query's answer
  int refitted_ = 0;                   // items moved since the last build
  std::uint64_t geometryChanges_ = 0;  // MeshGeometry::WatchedChanges() when last brought up
  std::uint64_t tableChanges_ = 0;     // the mesh table's Changes() when last built
  bool built_ = false;
};

template <class Touches>
const std::vector<int>& MeshPickTree::Candidates(Touches&& touches) {
  std::vector<int>& out = candidates_;
  out.clear();
  for (int k : loose_) out.push_back(items_[static_cast<std::size_t>(k)].id);
  if (nodes_.empty()) return out;
  // Median splits keep the depth near log2 of the mesh count, so this stack never fills.
  int stack[128];
  int top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const Node& node = nodes_[static_cast<std::size_t>(stack[--top])];
    if (!touches(node.box)) continue;
    if (node.count > 0) {
      for (int i = node.left; i < node.left + node.count; ++i)
        out.push_back(items_[static_cast<std::size_t>(order_[static_cast<std::size_t>(i)])].id);
    } else {
      stack[top++] = node.left;
      stack[top++] = node.left + 1;
    }
  }
  return out;
}

// The scene's tree (reset with the platform's state).
MeshPickTree& ScenePickTree();

}  // namespace platform::gfx
