#pragma once
// A node of a tree control lent to the engine by an editor that embeds it.

#include <memory>

class VelmorAbstractTreeGadget;

class VelmorAbstractTreeGadgetNode {
 public:
  virtual ~VelmorAbstractTreeGadgetNode() = default;
  virtual int Create(std::shared_ptr<void> hostObject) = 0;
  // Nothing in the game calls it; it completes the class's operations.
  virtual std::shared_ptr<VelmorAbstractTreeGadgetNode> FindUserDataNode(
      const std::shared_ptr<VelmorAbstractTreeGadget>& tree, std::shared_ptr<void> userData) = 0;
};
