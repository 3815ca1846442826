// A weapon used, and the soldier's unarmed blow. The weapon's and the soldier's members of these
// names are defined here, as forwarders: the strike's way lives in combat, above the weapon and the
// soldier, which include nothing of it.

#include "game/combat/WeaponAttack.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/physics/VelmorRigidBody.h"
#include "engine/sound/VelmorSoundSample.h"
#include "game/actors/VelmorActor.h"
#include "game/combat/CombatNotices.h"
#include "game/combat/VelmorAttackResult.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/actions/VelmorProspectiveActorState.h"
#include "game/world/cameras/VelmorGameCamera.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/particles/VelmorBulletTrail.h"
#include "game/world/particles/VelmorMuzzleFlash.h"
#include "game/world/particles/VelmorParticleSystem.h"

namespace velmor::combat {
namespace {

// Gives the attack an effect of its own, so the weapon's template stays free for the next one. A
// weapon without the effect yields null.
std::shared_ptr<VelmorParticleSystem> CloneOf(const std::shared_ptr<VelmorParticleSystem>& t) {
  return t ? t->Clone(0) : nullptr;
}

}  // namespace

// Resolves the attack into a VelmorAttackResult by the weapon's kind, then decides who applies it:
// a melee blow is applied here, a firearm's hit goes to its trail or straight to the target, and a
// throw leaves the record on the flying weapon. Only the firearm branch reads additionalShots,
// precalculated and doNotHit.
float WeaponAttack(VelmorWeapon& weapon, const std::shared_ptr<VelmorActor>& attacker,
                   int targetType, const std::shared_ptr<VelmorActor>& targetActor,
                   const std::shared_ptr<VelmorEntity>& targetEntity, int additionalShots,
                   const std::shared_ptr<VelmorAttackResult>& precalculated, int* hitCompletion,
                   int doNotHit) {
  // Without an attacker nothing happens at all: no noise is reported and hitCompletion is left
  // untouched.
  if (!attacker) return 0.0f;
  // Whatever happens to the weapon (a throw drops it), it lives to the end of the attack.
  const auto self = std::dynamic_pointer_cast<VelmorWeapon>(weapon.weak_from_this().lock());
  CombatNotices& notices = CombatNotices::Get();
  // Reported before the kind is looked at, so a miss, a replayed shot and a weapon of an unlisted
  // kind are heard as well.
  notices.WeaponHeard(*attacker, weapon.NoiseRadius, weapon.NoiseVolume);
  float result = 0.0f;
  // A target type other than ATTACKOBJECT_ACTOR is taken as an entity, so targetEntity is the
  // argument that counts then.
  const bool atActor = targetType == VelmorActor::ATTACKOBJECT_ACTOR;
  switch (weapon.WeaponType) {
    case VelmorWeapon::WEAPONTYPE_MELEE: {
      auto record = atActor ? VelmorAttackResult::ActorMeleeAttacksActor(attacker, targetActor)
                            : VelmorAttackResult::ActorMeleeAttacksEntity(attacker, targetEntity);
      // The completion pointer and the effect go into the record before Hit, so they are in place
      // when the blow is applied.
      record->HitCompletionPointer = hitCompletion;
      record->ImpactParticleEffect = CloneOf(weapon.ImpactParticleEffect);
      record->Hit(1);
      VelmorGame::CancelBusy();
      break;
    }
    case VelmorWeapon::WEAPONTYPE_FIREARM: {
      notices.Struck(*attacker, CombatNotices::Strike::Firearm);
      if (weapon.MuzzleFlash) weapon.MuzzleFlash->Fire();
      // A precalculated record already holds its outcome and its target. Resolving is skipped
      // then, and targetType, targetActor, targetEntity and additionalShots have no effect on the
      // shot.
      std::shared_ptr<VelmorAttackResult> record = precalculated;
      if (!record) {
        record = atActor ? VelmorAttackResult::ActorAttacksActor(attacker, targetActor,
                                                                 additionalShots, self)
                         : VelmorAttackResult::ActorAttacksEntity(attacker, targetEntity,
                                                                  additionalShots);
      }
      record->HitCompletionPointer = hitCompletion;
      record->ImpactParticleEffect = CloneOf(weapon.ImpactParticleEffect);
      if (weapon.FirearmFireSound)
        weapon.FirearmFireSound->Play(attacker->XPos, attacker->YPos, attacker->ZPos);
      // A record without a start falls back to the origin, and one without an impact point to the
      // start itself, which gives a path of no length rather than an unset end.
      const cTV_3DVECTOR start = record->BulletStart.value_or(cTV_3DVECTOR{});
      const cTV_3DVECTOR end = record->ImpactPoint.value_or(start);
      // Shared by the hit and the miss below: the trail gets the doNotHit flag first and then the
      // record, which it carries from there on.
      const auto fire = [&] {
        auto trail = VelmorBulletTrail::Fire(
            attacker, start.x, start.y, start.z, end.x, end.y, end.z, weapon.BulletSpeed, 0.2f,
            0.2f, weapon.BulletTrailLength, weapon.TrajectoryParticleEffect);
        trail->DoNotHit = doNotHit;
        trail->SetAttackResult(record);
        return trail;
      };
      // There are three outcomes. A hit with a trail returns the trail's estimated flight time, so
      // the caller can wait for it. A hit without one reaches the target at once and the result
      // stays 0. A miss fires a trail whatever HasBulletTrail says, and also returns 0.
      if (record->Hits > 0 && weapon.HasBulletTrail == 1) {
        result = fire()->EstimatedDuration;
      } else if (record->Hits > 0) {
        if (record->Target) record->Target->GetsHit(record);
        VelmorGame::CancelBusy();
      } else {
        fire();
      }
      if (auto effect = CloneOf(weapon.MuzzleParticleEffect)) {
        effect->Name = weapon.Name + "_OnImpactParticleEffect";
        effect->DoNotSaveWithLevel = 1;
        if (const auto level = attacker->LevelOrCurrent()) level->AddObject(effect);
        // The shot's heading in the ground plane, in degrees. From (0, 0, 0) to (0, 0, 5) atan2
        // gives 90, and the effect is turned to -90. If start and end coincide, atan2(0, 0) gives
        // 0 and the effect keeps a zero heading.
        const float a =
            std::atan2(end.z - start.z, end.x - start.x) * 180.0f / std::numbers::pi_v<float>;
        effect->Orient(-a);
        effect->SetPosition(start.x, start.y, start.z);
        effect->PreventTurnEnding();
        // Comes last, once the effect is in the level, turned and placed at the muzzle.
        effect->UnPause();
      }
      break;
    }
    case VelmorWeapon::WEAPONTYPE_PROJECTILE: {
      notices.Struck(*attacker, CombatNotices::Strike::Throw);
      auto record = atActor ? VelmorAttackResult::ActorThrowsAtActor(attacker, targetActor)
                            : VelmorAttackResult::ActorThrowsAtEntity(attacker, targetEntity);
      record->HitCompletionPointer = hitCompletion;
      // The thrown weapon is its own projectile, so the record stays with it for the flight.
      // Nothing is applied to the target here, and the function returns 0 for a throw.
      weapon.ProjectileAttackResult = record;
      // The weapon leaves the attacker's hand before it is dropped in mid-air, and only then is it
      // moved to the record's start, so the flight begins there and not where the drop left it.
      weapon.Unequip(attacker, 1);
      weapon.DropInMidAir(attacker);
      const cTV_3DVECTOR start = record->BulletStart.value_or(cTV_3DVECTOR{});
      const cTV_3DVECTOR aim = record->ImpactPoint.value_or(start);
      weapon.SetPosition(start.x, start.y, start.z);
      weapon.ExplodeWhenFrozen = 1;
      weapon.ProjectileTime = 0.0f;
      // The throw keeps the aim's height only against a soldier. With an impact point of (4, 1.5,
      // 7) a soldier is aimed at with height 1.5, an entity with height 0.
      const cTV_3DVECTOR impulse = weapon.CalculateThrowImpulse(
          start.x, start.y, start.z, aim.x, atActor ? aim.y : 0.0f, aim.z, 1.0f);
      // A weapon without a physics mechanism or a rigid body gets no impulse, but the rest of the
      // throw goes on.
      if (weapon.PhysicsControlMechanism && weapon.PhysicsControlMechanism->RigidBody) {
        weapon.PhysicsControlMechanism->RigidBody->AddImpulse(impulse, 1);
      }
      // The camera is bound to the weapon by shared pointer, so this needs a weapon that is owned
      // by one; otherwise the camera stays as it is.
      if (VelmorGame::GameCamera && self) VelmorGame::GameCamera->SetBoundEntityMode(self);
      VelmorGame::CancelBusy();
      break;
    }
    default:
      break;
  }
  return result;
}

float ReplayPrecalculatedShot(VelmorWeapon& weapon, int k, int* hitCompletion) {
  auto& table = weapon.AdditionalPrecalculatedAttacks;
  // k counts from 1 while the table counts from 0, so k = 3 takes table[2]. Zero, a negative k or
  // one past the table's size returns 0 and changes nothing.
  if (k < 1 || k > static_cast<int>(table.size())) return 0.0f;
  // Once replayed, the shot belongs to its trail: the table lets go of it, which would otherwise
  // hold the attacker (whose weapon holds the table) for good.
  const auto record = std::move(table[static_cast<std::size_t>(k - 1)]);
  table[static_cast<std::size_t>(k - 1)].reset();
  // An entry already replayed is null, so asking for the same k twice fires once and returns 0 the
  // second time.
  if (!record) return 0.0f;
  // The local record keeps the attacker and the target alive during the call. A cast that does not
  // fit gives null, which a firearm does not mind, since it works from the record. The 0 for
  // additional shots keeps a replay from asking for a further burst.
  return WeaponAttack(weapon, record->Attacker, record->TargetType,
                      std::dynamic_pointer_cast<VelmorActor>(record->Target),
                      std::dynamic_pointer_cast<VelmorEntity>(record->Target), 0, record,
                      hitCompletion, 0);
}

// Stricter than WeaponAttack about its target: the kind must be named and the matching pointer
// set, or no record is made. The completion pointer is then not handed on, and the return value is
// 0 in either case.
int UnarmedStrike(const std::shared_ptr<VelmorActor>& attacker, int targetKind,
                  const std::shared_ptr<VelmorActor>& targetActor,
                  const std::shared_ptr<VelmorEntity>& targetEntity, int* completed) {
  std::shared_ptr<VelmorAttackResult> result;
  if (attacker && targetKind == VelmorActor::ATTACKOBJECT_ACTOR && targetActor) {
    result = VelmorAttackResult::ActorMeleeAttacksActor(attacker, targetActor);
  } else if (attacker && targetKind == VelmorActor::ATTACKOBJECT_ENTITY && targetEntity) {
    result = VelmorAttackResult::ActorMeleeAttacksEntity(attacker, targetEntity);
  }
  if (result) {
    // A miss is applied too: the target learns of the blow that failed.
    result->HitCompletionPointer = completed;
    result->Hit(1);
  }
  // Runs even when no blow was resolved, so a call without a valid target does not leave the game
  // busy.
  VelmorGame::CancelBusy();
  return 0;
}

}  // namespace velmor::combat

// ---- The weapon's and the soldier's names for them ----

float VelmorWeapon::Attack(const std::shared_ptr<VelmorActor>& attacker, int targetType,
                           const std::shared_ptr<VelmorActor>& targetActor,
                           const std::shared_ptr<VelmorEntity>& targetEntity, int additionalShots,
                           const std::shared_ptr<VelmorAttackResult>& precalculated,
                           int* hitCompletion, int doNotHit) {
  return velmor::combat::WeaponAttack(*this, attacker, targetType, targetActor, targetEntity,
                                      additionalShots, precalculated, hitCompletion, doNotHit);
}

float VelmorWeapon::AttackAuto(const std::shared_ptr<VelmorActor>& attacker, int targetType,
                               const std::shared_ptr<VelmorActor>& targetActor,
                               const std::shared_ptr<VelmorEntity>& targetEntity) {
  // The first shot is fired by this call, and 4 more are asked for in advance, to be replayed with
  // UsePrecalculatedAutoAttack for k = 1 to 4. No completion pointer is passed for the first.
  return velmor::combat::WeaponAttack(*this, attacker, targetType, targetActor, targetEntity, 4,
                                      nullptr, nullptr, 0);
}

float VelmorWeapon::UsePrecalculatedAutoAttack(int k, int* hitCompletion) {
  return velmor::combat::ReplayPrecalculatedShot(*this, k, hitCompletion);
}

int VelmorActor::MeleeAttack(const std::shared_ptr<VelmorActor>& attacker, int targetKind,
                             const std::shared_ptr<VelmorActor>& targetActor,
                             const std::shared_ptr<VelmorEntity>& targetEntity, int* completed) {
  return velmor::combat::UnarmedStrike(attacker, targetKind, targetActor, targetEntity, completed);
}

// The flight times scripts wait for, by the weapon's kind.

float VelmorWeapon::CalculateActorAttacksActorDuration(
    const std::shared_ptr<VelmorActor>& attacker, const std::shared_ptr<VelmorActor>& target,
    const VelmorProspectiveActorState& attackerState,
    const VelmorProspectiveActorState& targetState) {
  // Only the firearm is timed from the prospective states, that is, from where the two would
  // stand. Melee and throws are timed from the soldiers as they are now. An unlisted kind takes 0.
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
      // The firearm's calculation takes the entity by reference, so a null target has to be caught
      // before it is dereferenced. The other two receive the pointer as it is.
      return target
                 ? VelmorAttackResult::CalculateAttackEntityDuration(attackerState, *target, 0.5f)
                 : 0.0f;
    case WEAPONTYPE_PROJECTILE:
      return VelmorAttackResult::CalculateActorThrowsAtEntityDuration(attacker, target);
    default:
      return 0.0f;
  }
}
