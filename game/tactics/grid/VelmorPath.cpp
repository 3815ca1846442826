#include "game/tactics/grid/VelmorPath.h"

#include <utility>

#include "game/tactics/grid/VelmorPathNode.h"

VelmorPath::~VelmorPath() {
  // A path across a large maze is a chain of tens of thousands of links: release the links this
  // path alone holds one by one, not by recursion.
  std::shared_ptr<const VelmorPath> link = std::move(prev_);
  while (link && link.use_count() == 1) {
    // The link was made non-const (by Extend) and nothing else holds it.
    std::shared_ptr<const VelmorPath> next = std::move(const_cast<VelmorPath&>(*link).prev_);
    link = std::move(next);
  }
}

std::shared_ptr<VelmorPath> VelmorPath::CreateBlank() {
  return std::make_shared<VelmorPath>();
}

std::shared_ptr<const VelmorPath> VelmorPath::Shared() const {
  // An empty path has nothing to share.
  if (displaySize_ == 0) return nullptr;
  return shared_from_this();
}

std::shared_ptr<VelmorPath> VelmorPath::Make(std::shared_ptr<const VelmorPath> prev,
                                             const VelmorPath& from,
                                             const std::shared_ptr<VelmorPathNode>& node,
                                             int closed) {
  auto path = std::make_shared<VelmorPath>();
  path->prev_ = from.displaySize_ == 0 ? nullptr : std::move(prev);
  path->node_ = node;
  // Once closed, the walk list stops growing.
  const int close = closed == 1 || from.Closed == 1 ? 1 : 0;
  path->listSize_ = from.listSize_ + (close ? 0 : 1);
  path->displaySize_ = from.displaySize_ + 1;
  path->Closed = close;
  return path;
}

std::shared_ptr<VelmorPath> VelmorPath::Create(const std::shared_ptr<VelmorPathNode>& node) const {
  return Make(Shared(), *this, node, 0);
}

std::shared_ptr<VelmorPath> VelmorPath::CreateClosed(
    const std::shared_ptr<VelmorPathNode>& node) const {
  return Make(Shared(), *this, node, 1);
}

std::shared_ptr<VelmorPath> VelmorPath::Extend(const std::shared_ptr<VelmorPath>& path,
                                               const std::shared_ptr<VelmorPathNode>& node,
                                               int closed) {
  return Make(path, *path, node, closed);
}

std::shared_ptr<VelmorPath> VelmorPath::Clone() const {
  auto path = std::make_shared<VelmorPath>();
  path->prev_ = prev_;
  path->node_ = node_;
  path->listSize_ = listSize_;
  path->displaySize_ = displaySize_;
  path->Closed = Closed;
  return path;
}

VelmorPath::NodeList VelmorPath::Collect(int count) const {
  NodeList all(static_cast<std::size_t>(displaySize_));
  const VelmorPath* link = this;
  for (int i = displaySize_ - 1; i >= 0 && link; --i) {
    all[static_cast<std::size_t>(i)] = link->node_;
    link = link->prev_.get();
  }
  all.resize(static_cast<std::size_t>(count));
  return all;
}

VelmorPath::NodeList VelmorPath::List() const {
  return Collect(listSize_);
}

VelmorPath::NodeList VelmorPath::DisplayList() const {
  return Collect(displaySize_);
}
