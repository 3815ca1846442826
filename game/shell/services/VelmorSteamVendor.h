#pragma once
// The "Steam" channel: achievements and updates through the store.

#include "game/shell/services/VelmorVendor.h"

class VelmorSteamVendor : public VelmorVendor {
 public:
  int Initialize() override { return 1; }
  int ImplementsAchievements() override { return 1; }
  int ImplementsCustomUpdates() override { return 1; }
};
