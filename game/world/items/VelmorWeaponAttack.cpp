// A weapon used: the melee strike applied at once, the firearm's shot carried by its bullet trail
// (a burst's further shots resolved in advance and replayed), the thrown weapon's flight under
// physics and its explosion, the rounds a shot takes and the durations scripts wait for.

#include <cmath>
#include <numbers>
#include <utility>

#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/physics/VelmorRigidBody.h"
#include "engine/sound/VelmorSoundSample.h"
#include "game/actors/VelmorActor.h"
#include "game/actors/combat/VelmorAttackResult.h"
#include "game/script/VelmorTutorialSystem.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorAITrigger.h"
#include "game/tactics/actions/VelmorProspectiveActorState.h"
#include "game/world/cameras/VelmorGameCamera.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/particles/VelmorBulletTrail.h"
#include "game/world/particles/VelmorMuzzleFlash.h"
#include "game/world/particles/VelmorParticleSystem.h"

namespace {

std::shared_ptr<VelmorParticleSystem> CloneOf(const std::shared_ptr<VelmorParticleSystem>& t) {
  return t ? t->Clone(0) : nullptr;
}

// Thrown and in flight. A grenade's flag also marks it in a pocket (the computer player's
// grenade choice reads it there), where it must neither tick towards its blast nor hold up the
// turn: a carried grenade went off the first time a turn's end was forced. Only a throw arms it,
// and the throw's record stays with it until its blast: a grenade a dying soldier lets fall is
// loose as well, and went off beside his body after holding up the turn while it lay there.
bool InFlight(const VelmorWeapon& weapon) {
  return weapon.ExplodeWhenFrozen == 1 && weapon.Location == VelmorWeapon::LOCATION_NONE &&
         weapon.ProjectileAttackResult != nullptr;
}

}  // namespace

float VelmorWeapon::Attack(const std::shared_ptr<VelmorActor>& attacker, int targetType,
                           const std::shared_ptr<VelmorActor>& targetActor,
                           const std::shared_ptr<VelmorEntity>& targetEntity, int additionalShots,
                           const std::shared_ptr<VelmorAttackResult>& precalculated,
                           int* hitCompletion, int doNotHit) {
  if (!attacker) return 0.0f;
  // Whatever happens to the weapon (a throw drops it), it lives to the end of the attack.
  const auto self = std::dynamic_pointer_cast<VelmorWeapon>(weak_from_this().lock());
  VelmorAITriggerManager::CreateSoundTrigger(attacker->XPos, attacker->YPos, attacker->ZPos,
                                             attacker->PathNode, NoiseRadius, NoiseVolume);
  float result = 0.0f;
  const bool atActor = targetType == VelmorActor::ATTACKOBJECT_ACTOR;
  switch (WeaponType) {
    case WEAPONTYPE_MELEE: {
      auto record = atActor ? VelmorAttackResult::ActorMeleeAttacksActor(attacker, targetActor)
                            : VelmorAttackResult::ActorMeleeAttacksEntity(attacker, targetEntity);
      record->HitCompletionPointer = hitCompletion;
      record->ImpactParticleEffect = CloneOf(ImpactParticleEffect);
      record->Hit(1);
      VelmorGame::CancelBusy();
      break;
    }
    case WEAPONTYPE_FIREARM: {
      // The tutorial teaches the player's own shots: a computer soldier's shot is none of his.
      if (attacker->Team == VelmorActor::TEAM_GOODIES) VelmorTutorialSystem::FirearmFired();
      if (MuzzleFlash) MuzzleFlash->Fire();
      std::shared_ptr<VelmorAttackResult> record = precalculated;
      if (!record) {
        record = atActor ? VelmorAttackResult::ActorAttacksActor(attacker, targetActor,
                                                                 additionalShots, self)
                         : VelmorAttackResult::ActorAttacksEntity(attacker, targetEntity,
                                                                  additionalShots);
      }
      record->HitCompletionPointer = hitCompletion;
      record->ImpactParticleEffect = CloneOf(ImpactParticleEffect);
      if (FirearmFireSound) FirearmFireSound->Play(attacker->XPos, attacker->YPos, attacker->ZPos);
      const cTV_3DVECTOR start = record->BulletStart.value_or(cTV_3DVECTOR{});
      const cTV_3DVECTOR end = record->ImpactPoint.value_or(start);
      const auto fire = [&] {
        auto trail = VelmorBulletTrail::Fire(attacker, start.x, start.y, start.z, end.x, end.y,
                                             end.z, BulletSpeed, 0.2f, 0.2f, BulletTrailLength,
                                             TrajectoryParticleEffect);
        trail->DoNotHit = doNotHit;
        trail->SetAttackResult(record);
        return trail;
      };
      if (record->Hits > 0 && HasBulletTrail == 1) {
        result = fire()->EstimatedDuration;
      } else if (record->Hits > 0) {
        if (record->Target) record->Target->GetsHit(record);
        VelmorGame::CancelBusy();
      } else {
        fire();
      }
      if (auto effect = CloneOf(MuzzleParticleEffect)) {
        effect->Name = Name + "_OnImpactParticleEffect";
        effect->DoNotSaveWithLevel = 1;
        if (VelmorGame::CurrentLevel) VelmorGame::CurrentLevel->AddObject(effect);
        const float a =
            std::atan2(end.z - start.z, end.x - start.x) * 180.0f / std::numbers::pi_v<float>;
        effect->Orient(-a);
        effect->SetPosition(start.x, start.y, start.z);
        effect->PreventTurnEnding();
        effect->UnPause();
      }
      break;
    }
    case WEAPONTYPE_PROJECTILE: {
      if (attacker->Team == VelmorActor::TEAM_GOODIES) VelmorTutorialSystem::ProjectileThrown();
      auto record = atActor ? VelmorAttackResult::ActorThrowsAtActor(attacker, targetActor)
                            : VelmorAttackResult::ActorThrowsAtEntity(attacker, targetEntity);
      record->HitCompletionPointer = hitCompletion;
      ProjectileAttackResult = record;
      Unequip(attacker, 1);
      DropInMidAir(attacker);
      const cTV_3DVECTOR start = record->BulletStart.value_or(cTV_3DVECTOR{});
      const cTV_3DVECTOR aim = record->ImpactPoint.value_or(start);
      SetPosition(start.x, start.y, start.z);
      ExplodeWhenFrozen = 1;
      ProjectileTime = 0.0f;
      const cTV_3DVECTOR impulse = CalculateThrowImpulse(start.x, start.y, start.z, aim.x,
                                                         atActor ? aim.y : 0.0f, aim.z, 1.0f);
      if (PhysicsControlMechanism && PhysicsControlMechanism->RigidBody) {
        PhysicsControlMechanism->RigidBody->AddImpulse(impulse, 1);
      }
      if (VelmorGame::GameCamera && self) VelmorGame::GameCamera->SetBoundEntityMode(self);
      VelmorGame::CancelBusy();
      break;
    }
    default:
      break;
  }
  return result;
}

float VelmorWeapon::AttackAuto(const std::shared_ptr<VelmorActor>& attacker, int targetType,
                               const std::shared_ptr<VelmorActor>& targetActor,
                               const std::shared_ptr<VelmorEntity>& targetEntity) {
  return Attack(attacker, targetType, targetActor, targetEntity, 4, nullptr, nullptr, 0);
}

float VelmorWeapon::UsePrecalculatedAutoAttack(int k, int* hitCompletion) {
  if (k < 1 || k > static_cast<int>(AdditionalPrecalculatedAttacks.size())) return 0.0f;
  // Once replayed, the shot belongs to its trail: the table lets go of it, which would otherwise
  // hold the attacker (whose weapon holds the table) for good.
  const auto record = std::move(AdditionalPrecalculatedAttacks[static_cast<std::size_t>(k - 1)]);
  AdditionalPrecalculatedAttacks[static_cast<std::size_t>(k - 1)].reset();
  if (!record) return 0.0f;
  return Attack(
      record->Attacker, record->TargetType, std::dynamic_pointer_cast<VelmorActor>(record->Target),
      std::dynamic_pointer_cast<VelmorEntity>(record->Target), 0, record, hitCompletion, 0);
}

int VelmorWeapon::FireAmmo() {
  if (UsesAmmo == 0) return 0;
  if (AutoFireModeEnabled == 1) {
    CurrentAmmo -= 5;
  } else if (AutoFireModeEnabled == 0) {
    CurrentAmmo -= 1;
  }
  return 0;
}

float VelmorWeapon::CalculateActorAttacksActorDuration(
    const std::shared_ptr<VelmorActor>& attacker, const std::shared_ptr<VelmorActor>& target,
    const VelmorProspectiveActorState& attackerState,
    const VelmorProspectiveActorState& targetState) {
  switch (WeaponType) {
    case WEAPONTYPE_MELEE:
      return VelmorAttackResult::CalculateMeleeAttackActorDuration(attacker, target);
    case WEAPONTYPE_FIREARM:
      return VelmorAttackResult::CalculateAttackActorDuration(attackerState, targetState, 0.5f);
    case WEAPONTYPE_PROJECTILE:
      return VelmorAttackResult::CalculateActorThrowsAtActorDuration(attacker, target);
    default:
      return 0.0f;
  }
}

float VelmorWeapon::CalculateActorAttacksEntityDuration(
    const std::shared_ptr<VelmorActor>& attacker, const std::shared_ptr<VelmorEntity>& target,
    const VelmorProspectiveActorState& attackerState) {
  switch (WeaponType) {
    case WEAPONTYPE_MELEE:
      return VelmorAttackResult::CalculateMeleeAttackEntityDuration(attacker, target);
    case WEAPONTYPE_FIREARM:
      return target
                 ? VelmorAttackResult::CalculateAttackEntityDuration(attackerState, *target, 0.5f)
                 : 0.0f;
    case WEAPONTYPE_PROJECTILE:
      return VelmorAttackResult::CalculateActorThrowsAtEntityDuration(attacker, target);
    default:
      return 0.0f;
  }
}

cTV_3DVECTOR VelmorWeapon::CalculateThrowImpulse(float fx, float fy, float fz, float tx, float ty,
                                                 float tz, float factor) {
  const float dx = tx - fx, dy = ty - fy, dz = tz - fz;
  const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
  float ux = 0.0f, uz = 0.0f;
  if (length > 0.0f) {
    ux = dx / length;
    uz = dz / length;
  }
  const float half = length * 0.5f;
  return {ux * half * factor, dy * 0.5f + 10.0f, uz * half * factor};
}

cTV_3DVECTOR VelmorWeapon::GetProjectileImpactPoint() const {
  if (!ProjectileAttackResult || !ProjectileAttackResult->ImpactPoint) return {};
  return *ProjectileAttackResult->ImpactPoint;
}

// ---- Thrown weapon after release ----

int VelmorWeapon::UpdateProjectileInMotion(float delta) {
  if (!InFlight(*this)) return 0;
  ProjectileTime += delta;
  return ProjectileTime >= ProjectileDuration ? 1 : 0;
}

int VelmorWeapon::MatchObjectToPhysicsBody() {
  VelmorInventoryEntity::MatchObjectToPhysicsBody();
  if (ExplosionMesh && Pivot) {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    Pivot->GetGlobalPosition(x, y, z);
    ExplosionMesh->SetPosition(x, y, z);
  }
  return 0;
}

int VelmorWeapon::IsHappyToEndTurn(int longWait) {
  if (!InFlight(*this)) return VelmorInventoryEntity::IsHappyToEndTurn(longWait);
  if (VelmorInventoryEntity::IsHappyToEndTurn(longWait) == 1 &&
      ProjectileTime > ProjectileDuration) {
    Explode();
  }
  return 0;
}

int VelmorWeapon::ForceTurnEnd() {
  if (InFlight(*this)) Explode();
  return VelmorInventoryEntity::ForceTurnEnd();
}

int VelmorWeapon::Explode() {
  ExplodeWhenFrozen = 0;
  if (ExplosionType != EXPLOSIONTYPE_NORMAL && ExplosionMesh) {
    ExplosionMesh->Enable();
    ExplosionMesh->SetScale(0.001f, 0.001f, 0.001f);
  }
  return VelmorInventoryEntity::Explode();
}

int VelmorWeapon::UpdateExploding(float delta) {
  // The blast destroys the weapon, which may drop the level's last reference to it.
  const auto self = weak_from_this().lock();
  VelmorInventoryEntity::UpdateExploding(delta);
  if (ExplosionType != EXPLOSIONTYPE_NORMAL) {
    const float progress =
        ExplosionDuration >= 0.001f ? ExplosionTime / (ExplosionDuration * 0.5f) : 1.0f;
    if (progress < 1.0f) {
      if (ExplosionMesh) ExplosionMesh->SetScale(progress, progress, progress);
    } else {
      if (ProjectileAttackResult) ProjectileAttackResult->Hit(0);
      ProjectileAttackResult.reset();
      if (ExplosionMesh) ExplosionMesh->Disable(1);
    }
  } else if (Exploding == 0 && ProjectileAttackResult) {
    // A normal blast has taken effect: whoever waits for the throw is let go.
    ProjectileAttackResult->Hit(0);
    ProjectileAttackResult.reset();
  }
  return 0;
}
