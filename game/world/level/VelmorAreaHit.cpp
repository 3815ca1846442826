// An area struck by a shot plays its on-hit effect where the shot landed; the effect lives in the
// level under the area's name.

#include "game/world/level/VelmorArea.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/objects/VelmorHitResult.h"
#include "game/world/particles/VelmorParticleSystem.h"

int VelmorArea::GetsHit(const std::shared_ptr<VelmorHitResult>& result) {
  if (!result || result->Hits <= 0 || !OnHitParticleSystem || !result->ImpactPoint) return 0;
  const cTV_3DVECTOR& p = *result->ImpactPoint;
  OnHitParticleSystem->SetPosition(p.x, p.y, p.z);
  OnHitParticleSystem->UnPause();
  OnHitParticleSystem->ResetAll();
  return 0;
}

int VelmorArea::InstantiateParticleSystems(int final) {
  if (!OnHitParticleSystem) return 0;
  OnHitParticleSystem->Instantiate(final);
  OnHitParticleSystem->setName(Name + "OnHitParticleSystem");
  // An area not yet placed in a level shows its effect in the current one.
  if (const std::shared_ptr<VelmorLevel> level = LevelOrCurrent())
    level->AddObject(OnHitParticleSystem);
  OnHitParticleSystem->DoNotSaveWithLevel = 1;
  return 0;
}

int VelmorArea::ParentToLevel(const std::shared_ptr<VelmorLevel>& level) {
  if (OnHitParticleSystem) OnHitParticleSystem->ParentToLevel(level);
  return VelmorBaseObject::ParentToLevel(level);
}
