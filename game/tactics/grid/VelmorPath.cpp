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

std::shared_ptr<const VelmorPath> VelmorPath::Extend() const {
  // An empty path has nothing to share.
  if (displaySize_ == 0) return nullptr;
  return shared_from_this();
}

std::shared_ptr<VelmorPath> VelmorPath::Create(const std::shared_ptr<VelmorPathNode>& node) const {
  if (Closed == 1) return CreateClosed(node);
  auto path = std::make_shared<VelmorPath>();
  path->prev_ = Extend();
  path->node_ = node;
  path->listSize_ = listSize_ + 1;
  path->displaySize_ = displaySize_ + 1;
  return path;
}

std::shared_ptr<VelmorPath> VelmorPath::CreateClosed(
    const std::shared_ptr<VelmorPathNode>& node) const {
  auto path = std::make_shared<VelmorPath>();
  path->prev_ = Extend();
  path->node_ = node;
  path->listSize_ = listSize_;
  path->displaySize_ = displaySize_ + 1;
  path->Closed = 1;
  return path;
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
