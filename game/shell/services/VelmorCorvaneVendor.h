#pragma once
// The studio's own channel, chosen for any vendor name the table does not know.

#include "game/shell/services/VelmorVendor.h"

class VelmorCorvaneVendor : public VelmorVendor {
 public:
  int Initialize() override { return 1; }
  int ImplementsAchievements() override { return 0; }
  int ImplementsCustomUpdates() override { return 1; }
};
