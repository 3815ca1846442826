#pragma once
// The channel named "Corvane" in the game definition.

#include "game/shell/services/VelmorVendor.h"

class VelmorGenericVendor : public VelmorVendor {
 public:
  int Initialize() override { return 1; }
  int ImplementsAchievements() override { return 0; }
  int ImplementsCustomUpdates() override { return 1; }
};
