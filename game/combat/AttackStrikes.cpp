// The per-weapon firing rules of an attack in progress, and when each strike falls due.
//
// The two kinds of attack are timed differently, and each keeps its timing so that a game
// replays alike from its seed: an attack on a soldier fires as the attack animation's
// "Attack" triggers come (VelmorActor::UpdateAll counts them into AttacksTriggered), and once per
// call after the animation's end; an attack on an entity fires once the animation passes the
// soldier's attack time for the weapon (for a burst, the time of its next shot). Both strike
// through one step, StrikeOnce.

#include "game/combat/AttackStrikes.h"

#include "game/actors/VelmorActor.h"
#include "game/combat/CombatNotices.h"
#include "game/combat/WeaponAttack.h"
#include "game/world/items/VelmorWeapon.h"

namespace velmor::combat {
namespace {

constexpr int kBurstShots = 5;

std::optional<float> StrikeTimeOf(const VelmorActor& attacker, int slot, int weaponType) {
  switch (weaponType) {
    case VelmorWeapon::WEAPONTYPE_MELEE:
      return attacker.GetMeleeWeaponAttackAnimTime(slot);
    case VelmorWeapon::WEAPONTYPE_FIREARM:
      // Any firearm but a handgun is timed as a rifle.
      return attacker.GetWeapon(slot)->FirearmType == VelmorWeapon::FIREARMTYPE_HANDGUN
                 ? attacker.GetHandgunWeaponAttackAnimTime(slot)
                 : attacker.GetRangedWeaponAttackAnimTime(slot);
    case VelmorWeapon::WEAPONTYPE_PROJECTILE:
      return attacker.GetProjectileUnderarmWeaponAttackAnimtime(slot);
    default:
      return std::nullopt;
  }
}

bool FiresABurst(const VelmorActor& attacker, int weaponType) {
  return weaponType == VelmorWeapon::WEAPONTYPE_FIREARM &&
         attacker.AttackMode == VelmorActor::ATTACKMODE_AUTO;
}

// When the next strike falls due: a burst's shots each have a time of their own.
std::optional<float> DueTime(const VelmorActor& attacker, int slot, int weaponType, int shot) {
  if (FiresABurst(attacker, weaponType)) {
    return attacker.GetWeapon(slot)->FirearmType == VelmorWeapon::FIREARMTYPE_HANDGUN
               ? attacker.GetHandgunWeaponAutoAttackAnimTimes(slot, shot)
               : attacker.GetRangedWeaponAutoAttackAnimTimes(slot, shot);
  }
  return StrikeTimeOf(attacker, slot, weaponType);
}

bool KnownFirearm(const VelmorWeapon& weapon) {
  return weapon.FirearmType == VelmorWeapon::FIREARMTYPE_HANDGUN ||
         weapon.FirearmType == VelmorWeapon::FIREARMTYPE_RIFLE;
}

enum class Struck {
  Complete,     // the attack is over: its blow, shot, throw or a burst's last shot
  BurstGoesOn,  // a burst's shot, more to come
  Nothing,      // nothing in the hand can strike
};

// One strike of the weapon in the hand `slot`. Read the hand afresh before each: a shot may change
// what it holds. A hand is of the firearm or thrown kind only while it holds a weapon.
// `knownFirearmsOnly`: the soldier attack fires only the two firearms it knows; the entity
// attack's timing reads any firearm but a handgun as a rifle, so such a weapon still fires there.
Struck StrikeOnce(const std::shared_ptr<VelmorActor>& attacker, int slot,
                  const StrikeTarget& target, int& shots, const UnarmedBlow& unarmedBlow,
                  bool knownFirearmsOnly) {
  VelmorActor& actor = *attacker;
  const int weaponType = actor.GetWeaponType(slot);
  const std::shared_ptr<VelmorWeapon> weapon = actor.GetWeapon(slot);
  CombatNotices& notices = CombatNotices::Get();
  const auto attack = [&] {
    weapon->Attack(attacker, target.Kind, target.Actor, target.Entity, 0, nullptr, nullptr, 0);
  };
  switch (weaponType) {
    case VelmorWeapon::WEAPONTYPE_MELEE:
      notices.Struck(actor, CombatNotices::Strike::Melee);
      if (weapon) {
        attack();
      } else if (unarmedBlow) {
        unarmedBlow(attacker, target.Kind, target.Actor, target.Entity, nullptr);
      }
      return Struck::Complete;
    case VelmorWeapon::WEAPONTYPE_FIREARM:
      if (knownFirearmsOnly && !KnownFirearm(*weapon)) return Struck::Nothing;
      if (!FiresABurst(actor, weaponType)) {
        attack();
        return Struck::Complete;
      }
      if (weapon->EvaluateAutoShotsOnce == 1) {
        if (shots == 0) {
          weapon->AttackAuto(attacker, target.Kind, target.Actor, target.Entity);
          notices.Struck(actor, CombatNotices::Strike::Burst);
        } else {
          weapon->UsePrecalculatedAutoAttack(shots, nullptr);
        }
      } else {
        notices.Struck(actor, CombatNotices::Strike::Burst);
        attack();
      }
      return ++shots >= kBurstShots ? Struck::Complete : Struck::BurstGoesOn;
    case VelmorWeapon::WEAPONTYPE_PROJECTILE:
      attack();
      return Struck::Complete;
    default:
      return Struck::Nothing;
  }
}

// The soldier's attack, timed by the animation's "Attack" triggers.
int FireOnAnimationTriggers(const std::shared_ptr<VelmorActor>& attacker, int slot,
                            const StrikeTarget& target, float progress, int& shots,
                            const UnarmedBlow& unarmedBlow) {
  VelmorActor& actor = *attacker;
  // The end of the animation forces one pass even without a pending trigger.
  bool forced = progress >= 1.0f;
  while (actor.AttacksTriggered > 0 || forced) {
    forced = false;
    --actor.AttacksTriggered;
    const Struck struck = StrikeOnce(attacker, slot, target, shots, unarmedBlow, true);
    if (struck == Struck::Complete) return 1;
    // A hand that cannot strike spends the trigger and waits for the next. Once the animation has
    // ended no trigger will come: the attack ends with it, as the entity attack does, rather than
    // keeping the game busy for good (a weapon whose data names no firearm kind would otherwise
    // stall every turn after it).
    if (struck == Struck::Nothing && progress >= 1.0f) {
      actor.AttacksTriggered = 0;
      return 1;
    }
  }
  actor.AttacksTriggered = 0;
  return 0;
}

// The entity attack, timed by the attacker's attack times.
int FireOnAttackTimes(const std::shared_ptr<VelmorActor>& attacker, int slot,
                      const StrikeTarget& target, float progress, int& shots,
                      const UnarmedBlow& unarmedBlow) {
  for (;;) {
    const int weaponType = attacker->GetWeaponType(slot);
    if (FiresABurst(*attacker, weaponType) && shots >= kBurstShots) return 1;
    const std::optional<float> due = DueTime(*attacker, slot, weaponType, shots);
    // An entity attack has no triggers to spend: with nothing that can strike it ends with its
    // animation instead of holding the game busy for good.
    if (!due) return progress >= 1.0f ? 1 : 0;
    if (progress <= *due) return 0;
    if (StrikeOnce(attacker, slot, target, shots, unarmedBlow, false) != Struck::BurstGoesOn) {
      return 1;
    }
  }
}

}  // namespace

std::optional<float> StrikeTime(const VelmorActor& attacker, int slot) {
  return StrikeTimeOf(attacker, slot, attacker.GetWeaponType(slot));
}

int Fire(const std::shared_ptr<VelmorActor>& attacker, int slot, const StrikeTarget& target,
         float progress, int& shots, const UnarmedBlow& unarmedBlow) {
  if (!attacker) return 1;
  return target.Kind == VelmorActor::ATTACKOBJECT_ACTOR
             ? FireOnAnimationTriggers(attacker, slot, target, progress, shots, unarmedBlow)
             : FireOnAttackTimes(attacker, slot, target, progress, shots, unarmedBlow);
}

}  // namespace velmor::combat

// ---- The soldier's attack in progress ----

int VelmorActor::UpdateAttackInProgress(float progress, const std::shared_ptr<VelmorActor>& target,
                                        int* shots) {
  const int first = UpdateAttackInProgressWeapon(progress, target, shots, 1);
  int second = 0;
  if (WeaponTwo) second = UpdateAttackInProgressWeapon(progress, target, shots, 2);
  return first == 1 || second == 1 ? 1 : 0;
}

int VelmorActor::UpdateAttackInProgressWeapon(float progress,
                                              const std::shared_ptr<VelmorActor>& target,
                                              int* shots, int slot) {
  const std::shared_ptr<VelmorActor> self =
      std::dynamic_pointer_cast<VelmorActor>(weak_from_this().lock());
  if (!self) return 0;
  int counter = 0;
  return velmor::combat::Fire(self, slot, {ATTACKOBJECT_ACTOR, target, nullptr}, progress,
                              shots ? *shots : counter, &velmor::combat::UnarmedStrike);
}
