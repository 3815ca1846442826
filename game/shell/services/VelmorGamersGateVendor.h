#pragma once
// The "GamersGate" channel: updates through the store, no achievements.

#include "game/shell/services/VelmorVendor.h"

class VelmorGamersGateVendor : public VelmorVendor {
 public:
  int Initialize() override { return 1; }
  int ImplementsAchievements() override { return 0; }
  int ImplementsCustomUpdates() override { return 1; }
};
