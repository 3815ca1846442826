#pragma once
// The per-weapon firing rules of an attack in progress, one set for every target: a melee weapon
// or an unarmed soldier strikes one blow, a handgun or rifle fires one shot (or, in automatic
// mode, a burst of five), a thrown weapon is thrown once. The soldier's attack and the entity
// attack event both fire through Fire as the attack animation plays.

#include <functional>
#include <memory>
#include <optional>

class VelmorActor;
class VelmorEntity;

namespace velmor::combat {

// What an attack strikes: a soldier or an entity, with its kind (VelmorActor::ATTACKOBJECT_ACTOR
// or ATTACKOBJECT_ENTITY); the other pointer stays empty.
struct StrikeTarget {
  int Kind = 0;
  std::shared_ptr<VelmorActor> Actor;
  std::shared_ptr<VelmorEntity> Entity;
};

// How an unarmed blow is dealt: (attacker, target kind, target soldier, target entity, completion
// flag or null), as VelmorActor::MeleeAttack. Empty, the blow resolves nothing.
using UnarmedBlow =
    std::function<int(const std::shared_ptr<VelmorActor>&, int, const std::shared_ptr<VelmorActor>&,
                      const std::shared_ptr<VelmorEntity>&, int*)>;

// The share of the attack animation (progress, as VelmorAttackAnimationProgress gives it) after
// which the weapon in the attacker's hand `slot` (1 or 2) strikes its single blow, shot or throw;
// none when the hand holds nothing that can strike.
std::optional<float> StrikeTime(const VelmorActor& attacker, int slot);

// Fires what the attack animation has made due for the weapon in the attacker's hand `slot` at
// `progress`; `shots` counts a burst's shots across calls (start it at 0). 1 when the attack is
// complete. Both attacks fire here, each on its own timing so that a game replays alike from its
// seed:
//
// A soldier target (the soldier's attack order): a strike for each of the animation's "Attack"
// triggers the attacker has pending (AttacksTriggered, all spent by the call), a burst one shot a
// trigger; from the animation's end one strike a call, and a hand that cannot strike then ends the
// attack. Only a handgun or a rifle fires.
//
// An entity target (the entity attack event): the strike once `progress` has passed the
// attacker's attack time for the weapon (StrikeTime), a burst each shot past its own time; with
// nothing that can strike the attack ends with its animation.
int Fire(const std::shared_ptr<VelmorActor>& attacker, int slot, const StrikeTarget& target,
         float progress, int& shots, const UnarmedBlow& unarmedBlow);

}  // namespace velmor::combat
