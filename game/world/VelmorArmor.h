#pragma once
// Armour as the turn order uses it: the personal shield that some armour carries is switched on for
// its wearer's turn, runs down at the end of it and is switched off when the action queue has
// played out. The shield itself comes with the world's items.

#include <memory>

#include "game/world/VelmorBaseObject.h"

class VelmorActor;

class VelmorArmor : public VelmorBaseObject {
 public:
  virtual int EnablePersonalShield(const std::shared_ptr<VelmorActor>& /*wearer*/) { return 0; }
  virtual int RunDownPersonalShield(const std::shared_ptr<VelmorActor>& /*wearer*/) { return 0; }
  virtual int DisablePersonalShield(const std::shared_ptr<VelmorActor>& /*wearer*/) { return 0; }
};
