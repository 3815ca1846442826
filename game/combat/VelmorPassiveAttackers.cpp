// Reaction fire: the test an enemy in passive attack mode passes before it fires at a soldier it
// sees moving, and the queueing of the reactions found while an order is planned.

#include "game/combat/VelmorPassiveAttackers.h"

#include <cmath>

#include "foundation/core/ClassStateRegistry.h"
#include "foundation/debug/TDebugger.h"
#include "game/actors/VelmorActor.h"
#include "game/combat/VelmorAttackResult.h"
#include "game/combat/VelmorSkillRoll.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorLevel.h"

namespace {

// One instance serves the whole class: the reactions found so far, and the queue builders that
// turn them into actions.
struct PassiveState {
  std::list<VelmorPassiveAttackers::ActorPtr> attackers;
  VelmorPassiveAttackers::Services services;
};

// Built on the first call, so code running during static initialisation can use it whatever the
// order of the source files.
PassiveState& TheState() {
  static PassiveState state;
  return state;
}

// The list empties with the class-wide reset; the hooks belong to their installers and stay.
velmor::ClassStateReset g_reset("VelmorPassiveAttackers", velmor::StateLayer::Game,
                                [] { TheState().attackers.clear(); });

// Rounds one attack of the current mode uses: one, five in automatic mode.
int AttackAmmoCost(const VelmorWeapon& weapon) {
  if (weapon.AutoFireModeEnabled == 0) return 1;
  // With 4 rounds left a soldier can still react in single fire (cost 1) but not in automatic mode
  // (cost 5).
  return weapon.AutoFireModeEnabled == 1 ? 5 : 0;
}

int HasEnoughAmmoToAttack(const VelmorActor& actor) {
  // Without a weapon only a melee-capable actor already in melee mode qualifies.
  if (!actor.Weapon) {
    return actor.AttackMode == VelmorActor::ATTACKMODE_MELEE && actor.MeleeCapable == 1 ? 1 : 0;
  }
  if (actor.Weapon->UsesAmmo == 0) return 1;
  return actor.Weapon->CurrentAmmo >= AttackAmmoCost(*actor.Weapon) ? 1 : 0;
}

// Height is ignored: offsets of 3 in X and 4 in Z give 5, however far apart the two are
// vertically.
float GroundDistance(const VelmorActor& a, const VelmorActor& b) {
  const float dx = b.XPos - a.XPos, dz = b.ZPos - a.ZPos;
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

VelmorPassiveAttackers::Services& VelmorPassiveAttackers::Hooks() {
  return TheState().services;
}

std::list<VelmorPassiveAttackers::ActorPtr>& VelmorPassiveAttackers::Attackers() {
  return TheState().attackers;
}

// A null actor is ignored, but duplicates are kept, and each entry gets its own attack in
// QueueAny.
int VelmorPassiveAttackers::AddNewAttacker(const ActorPtr& actor) {
  if (actor) Attackers().push_back(actor);
  return 0;
}

int VelmorPassiveAttackers::Clear() {
  Attackers().clear();
  return 0;
}

int VelmorPassiveAttackers::AnyQueued() {
  return Attackers().empty() ? 0 : 1;
}

int VelmorPassiveAttackers::ActorWillPassiveAttack(VelmorActor& attacker, VelmorActor& mover) {
  if (attacker.Team == mover.Team) return 0;
  if (HasEnoughAmmoToAttack(attacker) != 1) return 0;
  if (attacker.CanAffordToPassiveAttack() != 1) return 0;
  // A mover exactly at weapon range still passes.
  if (GroundDistance(attacker, mover) > attacker.GetWeaponRange()) return 0;
  // A blocked line of fire yields a chance of 1, so the comparison must reject 1 itself.
  if (VelmorAttackResult::CalculateActorHitChance(attacker, mover) <= 1.0f) return 0;
  // Kept last because it uses up a random draw; testing it earlier would shift the results of
  // later draws.
  return VelmorSkillRoll::Test(attacker.ReactionsSkill);
}

VelmorPassiveAttackers::State VelmorPassiveAttackers::FindAll(const State& state,
                                                              const ActorPtr& mover) {
  const auto level = mover ? mover->LevelOrCurrent() : nullptr;
  if (level && mover) {
    for (const auto& [name, object] : level->ObjectList) {
      auto observer = std::dynamic_pointer_cast<VelmorActor>(object);
      if (!observer) continue;
      for (const auto& [seenName, seen] : observer->VisibleActors) {
        // An expired entry locks to null and so never matches the mover, which is non-null here.
        if (seen.lock() != mover) continue;
        if (ActorWillPassiveAttack(*observer, *mover) == 1) AddNewAttacker(observer);
      }
    }
  }
  // Passing 1 makes even the first reaction wait. Entries added before this call are queued too.
  State s = QueueAny(state, mover, 1);
  Clear();
  return s;
}

VelmorPassiveAttackers::State VelmorPassiveAttackers::QueueAny(const State& state,
                                                               const ActorPtr& mover, int allWait) {
  TDebugger::DebugLog("VelmorPassiveAttackers->QueueAny()");
  State s = state.Clone();
  const Services& hooks = Hooks();
  int k = 0;
  // A copy: a builder that plans further may change the list.
  const std::list<ActorPtr> attackers = Attackers();
  for (const ActorPtr& attacker : attackers) {
    // For three attackers, allWait 0 gives waits of 0, 1, 1, and allWait 1 gives 1, 1, 1.
    const int wait = allWait == 1 || k > 0 ? 1 : 0;
    // Each builder receives the state the previous one returned, so the order matters: switch to
    // the attacker, fire, then switch back to the mover.
    if (hooks.QueueSwitchProcessingActor) s = hooks.QueueSwitchProcessingActor(attacker, s);
    if (hooks.QueuePassiveAttackActor) s = hooks.QueuePassiveAttackActor(attacker, mover, s, wait);
    if (hooks.QueueSwitchProcessingActor) s = hooks.QueueSwitchProcessingActor(mover, s);
    ++k;
  }
  return s;
}
