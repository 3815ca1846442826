// An area struck by a shot plays its on-hit effect where the shot landed.

#include "game/actors/combat/VelmorAttackResult.h"
#include "game/world/level/VelmorArea.h"
#include "game/world/particles/VelmorParticleSystem.h"

int VelmorArea::GetsHit(const std::shared_ptr<VelmorAttackResult>& result) {
  if (!result || result->Hits <= 0 || !OnHitParticleSystem || !result->ImpactPoint) return 0;
  const cTV_3DVECTOR& p = *result->ImpactPoint;
  OnHitParticleSystem->SetPosition(p.x, p.y, p.z);
  OnHitParticleSystem->UnPause();
  OnHitParticleSystem->ResetAll();
  return 0;
}
