#pragma once
// A player's controller (local or computer), as the game step and pausing use it. The controllers'
// turn logic comes with tactical control.

#include <memory>

class VelmorActor;

class VelmorPlayerController {
 public:
  virtual ~VelmorPlayerController() = default;
  virtual int Update(float /*delta*/) { return 0; }
  virtual int Enable(int /*flag*/) { return 0; }
  virtual int Disable(int /*flag*/) { return 0; }
  // The selected actor, or null.
  std::shared_ptr<VelmorActor> BoundActor;
  // What the action queue reads and tells: 1 while the hidden-movement screen is up for this
  // controller's turn; told when the queue begins.
  int HMInterfaceShowing = 0;
  virtual int NoteQueueProcessing() { return 0; }
};
