#pragma once
// A last-resort candidate of the permissive path search: a tile held by a soldier the mover's side
// cannot see, which the search walks through only once every other route is exhausted, with the
// claimed tile whose path leads to it.

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

class VelmorPathNode;

class VelmorLastResortPath {
 public:
  // The front of a list is its back: records are put at the front and taken from it, and a vector
  // spares the search an allocation per record once it has room.
  using List = std::vector<VelmorLastResortPath>;

  // Its place in the list it was put in.
  std::size_t Link = 0;
  // The already claimed tile whose path leads to the candidate.
  int PathMapX = 0, PathMapZ = 0;
  std::shared_ptr<VelmorPathNode> Node;

  // A new record put at the front of `list`.
  static VelmorLastResortPath& Create(List& list, int pathMapX, int pathMapZ,
                                      std::shared_ptr<VelmorPathNode> node) {
    VelmorLastResortPath& record = list.emplace_back();
    record.Link = list.size() - 1;
    record.PathMapX = pathMapX;
    record.PathMapZ = pathMapZ;
    record.Node = std::move(node);
    return record;
  }
};
