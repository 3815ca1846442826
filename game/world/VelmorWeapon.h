#pragma once
// A weapon as the path system reads it: the action points an aimed and a snap attack cost. The
// weapon's rules come with the world's items.

#include "game/world/VelmorBaseObject.h"

class VelmorWeapon : public VelmorBaseObject {
 public:
  int AimedAPCost = 0;
  int SnapAPCost = 0;
};
