#pragma once
// The game's actors as the game shell calls them: the animation names set up at start-up, the
// class-wide per-step update, and pausing. The actors themselves come with the actor rules.

#include <memory>

#include "engine/objects/VelmorReferenceCounter.h"

class VelmorPlayer;

class VelmorActor {
 public:
  virtual ~VelmorActor() = default;
  static int InitAnimationNames() { return 0; }
  static int UpdateAll(const std::shared_ptr<VelmorPlayer>& /*currentPlayer*/, float /*delta*/) {
    return 0;
  }
  static int PauseAll() { return 0; }
  // The actor's position in the world.
  virtual int GetGlobalPosition(float& x, float& y, float& z) {
    x = y = z = 0.0f;
    return 0;
  }
  static int ResumeAll() { return 0; }

 private:
  struct CountedName {
    static constexpr const char* value = "VelmorActor";
  };
  velmor::ReferenceCounted<CountedName> counted_;
};
