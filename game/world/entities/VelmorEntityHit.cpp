// An entity receiving a resolved attack: the push of the impact on its body, its on-hit effect and
// event; its floating note is told through the combat notices. The blast of an exploding entity on
// the soldiers around it is combat's (game/combat/EntityBlasts.cpp).

#include "engine/render/physics/VelmorRigidBody.h"
#include "game/combat/CombatNotices.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/objects/VelmorHitResult.h"
#include "game/world/particles/VelmorParticleSystem.h"

int VelmorEntity::GetsHit(const std::shared_ptr<VelmorHitResult>& result) {
  if (!result) return 0;
  if (result->Hits > 0) {
    if (PhysicsControlled == 1 && result->ImpactNormal && result->ImpactPoint) {
      if (VelmorRigidBody* body = Body()) {
        const cTV_3DVECTOR& n = *result->ImpactNormal;
        body->AddImpulseToPoint(cTV_3DVECTOR{-n.x * 5.0f, -n.y * 5.0f, -n.z * 5.0f},
                                *result->ImpactPoint, 0);
      }
    }
    if (OnHitParticleSystem && result->ImpactPoint) {
      const cTV_3DVECTOR& p = *result->ImpactPoint;
      OnHitParticleSystem->SetPosition(p.x, p.y, p.z);
      OnHitParticleSystem->UnPause();
      OnHitParticleSystem->ResetAll();
    }
    RunEventHoldingCutscenes(OnHitEventName);
  }
  velmor::CombatNotices::Get().EntityStruck(*this, *result);
  return 0;
}
