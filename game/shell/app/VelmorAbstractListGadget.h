#pragma once
// A list control lent to the engine by an editor that embeds it. The engine only calls these; the
// host implements them around its own control.

#include <memory>
#include <string>

class VelmorAbstractListGadget {
 public:
  virtual ~VelmorAbstractListGadget() = default;
  virtual int Create(std::shared_ptr<void> hostObject) = 0;
  virtual int Empty() = 0;
  virtual int Add(const std::string& text, std::shared_ptr<void> userData) = 0;
  // Nothing in the game calls it; it completes the class's operations.
  virtual int CountItems() = 0;
  virtual std::shared_ptr<void> GetUserData(int index) = 0;
};
