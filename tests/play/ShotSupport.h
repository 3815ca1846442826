#pragma once
// What a player judges before a shot: whether the target stands in the open for the shooter, and
// the hit chance a target's caption offers.

#include <cstdlib>
#include <string>

#include "engine/render/entities/Velmor3DActor.h"
#include "foundation/tv3d65/core/TVValueRecords.h"
#include "game/actors/VelmorActor.h"
#include "game/combat/VelmorAttackResult.h"

namespace velmor::test {

// The target stands in the open for the shooter: nothing across the line between their
// shoulders, and at least half of the rays from the shooter's shoulder to the corners of the space
// the target's model fills where he stands reach him. Judged from the drawn model, not from the
// body box the hit chance uses.
inline bool InTheOpen(VelmorActor& shooter, VelmorActor& target) {
  if (VelmorAttackResult::PreviewActorHitChance(shooter, target).LineOfFireBlocked != 0) {
    return false;
  }
  if (!target.BaseActor) return false;
  cTV_3DVECTOR lo{}, hi{};
  target.BaseActor->GetBoundingBox(lo, hi, 0);
  float sx = 0, sy = 0, sz = 0;
  shooter.GetThreeQuarterPoint(sx, sy, sz);
  return VelmorAttackResult::CalculatePhysicalHitChance(sx, sy, sz, 0, 0, 0, lo, hi) >= 100.0f;
}

// The target is in the open and within the range of the shooter's weapon: a shot there has a real
// chance, well above the rules' least.
inline bool ClearShot(VelmorActor& shooter, VelmorActor& target) {
  return InTheOpen(shooter, target) &&
         shooter.GetAttackingDistanceToActor(target) <= shooter.GetWeaponRange();
}

// The percent a caption such as "62%" offers; -1 when it offers none.
inline int OfferedChance(const std::string& caption) {
  if (caption.empty() || caption.back() != '%') return -1;
  return std::atoi(caption.c_str());
}

}  // namespace velmor::test
