#pragma once
// A tree control lent to the engine by an editor that embeds it. The engine only calls these; the
// host implements them around its own control.

#include <memory>
#include <string>

#include "game/shell/app/VelmorAbstractTreeGadgetNode.h"

class VelmorAbstractTreeGadget {
 public:
  virtual ~VelmorAbstractTreeGadget() = default;
  virtual int Create(std::shared_ptr<void> hostObject) = 0;
  // Nothing in the game calls these; they complete the class's operations.
  virtual std::shared_ptr<VelmorAbstractTreeGadgetNode> FindUserDataNode(
      std::shared_ptr<void> userData) = 0;
  virtual int DeleteNode(const std::shared_ptr<VelmorAbstractTreeGadgetNode>& node) = 0;
  virtual std::shared_ptr<VelmorAbstractTreeGadgetNode> AddNode(
      const std::shared_ptr<VelmorAbstractTreeGadgetNode>& parent, const std::string& text) = 0;
  virtual int SetUserData(const std::shared_ptr<VelmorAbstractTreeGadgetNode>& node,
                          std::shared_ptr<void> userData) = 0;
};
