#pragma once
// The "Direct2Drive" channel: updates through the store, no achievements.

#include "game/shell/services/VelmorVendor.h"

class VelmorDirect2DriveVendor : public VelmorVendor {
 public:
  int Initialize() override { return 1; }
  int ImplementsAchievements() override { return 0; }
  int ImplementsCustomUpdates() override { return 1; }
};
