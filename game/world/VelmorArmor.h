#pragma once
// Armour as the turn order uses it: the personal shield that some armour carries is switched on for
// its wearer's turn, runs down at the end of it and is switched off when the action queue has
// played out. The shield itself comes with the world's items.

#include <memory>

#include "game/world/VelmorBaseObject.h"

class VelmorActor;

class VelmorArmor : public VelmorBaseObject {
 public:
  // Armour per damage type against hits from the front and from behind (percent), added to the
  // wearer's own.
  int FrontArmor_Projectile = 0, FrontArmor_Energy = 0, FrontArmor_Edged = 0, FrontArmor_Blunt = 0,
      FrontArmor_Incendiary = 0, FrontArmor_Explosive = 0;
  int RearArmor_Projectile = 0, RearArmor_Energy = 0, RearArmor_Edged = 0, RearArmor_Blunt = 0,
      RearArmor_Incendiary = 0, RearArmor_Explosive = 0;

  virtual int EnablePersonalShield(const std::shared_ptr<VelmorActor>& /*wearer*/) { return 0; }
  virtual int RunDownPersonalShield(const std::shared_ptr<VelmorActor>& /*wearer*/) { return 0; }
  virtual int DisablePersonalShield(const std::shared_ptr<VelmorActor>& /*wearer*/) { return 0; }
};
