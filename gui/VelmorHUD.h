#pragma once
// The main game HUD as the game shell reaches it: showing an actor's state. The buttons and their
// effects come with the GUI's game screens.

#include <memory>

class VelmorActor;

class VelmorHUD {
 public:
  static int SetToActor(const std::shared_ptr<VelmorActor>& /*actor*/) { return 0; }
};
