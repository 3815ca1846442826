#pragma once
// The walk list and display list that a grid search produces for one tile: the tiles the soldier
// will walk and the tiles shown to the player, start tile first. Once a path runs into a tile held
// by an actor the mover's side cannot see it is closed: the walk list stops growing while the
// display list goes on.
//
// Paths are values: extending one makes a new path and leaves the old one as it was. A search makes
// one path per tile it claims, each one step longer than its parent's, so a new path shares its
// parent's tiles instead of copying them (the walk list is always a prefix of the display list);
// the lists are put together when asked for.

#include <memory>
#include <vector>

class VelmorPathNode;

class VelmorPath : public std::enable_shared_from_this<VelmorPath> {
 public:
  using NodeList = std::vector<std::shared_ptr<VelmorPathNode>>;

  VelmorPath() = default;
  ~VelmorPath();
  VelmorPath(const VelmorPath&) = delete;
  VelmorPath& operator=(const VelmorPath&) = delete;

  // 1 once the walk list has stopped growing.
  int Closed = 0;

  static std::shared_ptr<VelmorPath> CreateBlank();
  // This path with the node appended to both lists (to the display list only when closed).
  std::shared_ptr<VelmorPath> Create(const std::shared_ptr<VelmorPathNode>& node) const;
  // The walk list as it is, the node appended to the display list, closed.
  std::shared_ptr<VelmorPath> CreateClosed(const std::shared_ptr<VelmorPathNode>& node) const;
  std::shared_ptr<VelmorPath> Clone() const;
  // Create and CreateClosed for a caller that holds the path: the searches, which extend one path
  // per tile they claim.
  static std::shared_ptr<VelmorPath> Extend(const std::shared_ptr<VelmorPath>& path,
                                            const std::shared_ptr<VelmorPathNode>& node,
                                            int closed);

  NodeList List() const;
  NodeList DisplayList() const;
  // Nothing in the game calls it; it completes the class's operations.
  NodeList CopyList() const { return List(); }
  int ListSize() const { return listSize_; }
  int DisplayListSize() const { return displaySize_; }

 private:
  std::shared_ptr<const VelmorPath> Shared() const;
  static std::shared_ptr<VelmorPath> Make(std::shared_ptr<const VelmorPath> prev,
                                          const VelmorPath& from,
                                          const std::shared_ptr<VelmorPathNode>& node, int closed);
  NodeList Collect(int count) const;

  // The path this one extends (null for the first tile), and the tile it adds.
  std::shared_ptr<const VelmorPath> prev_;
  std::shared_ptr<VelmorPathNode> node_;
  int listSize_ = 0;
  int displaySize_ = 0;
};
