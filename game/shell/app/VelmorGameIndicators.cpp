/*
 * Works out, for the selected actor, what a click on each target or usable object of the current
 * level would do, and puts that answer into a caption and a mouse-pick controller. Each walk goes
 * through LevelObjects, which copies out the objects of one kind. The two Set functions settle
 * text and click together in an Indicator, then create the caption and pass the click to Enable.
 * Captions and controllers are undone separately: the Destroy functions leave the controllers
 * alone and the Disable functions leave the captions. The functions return 0 on every path, so a
 * caller cannot tell a skipped call from a finished one.
 */
#include "game/shell/app/VelmorGameIndicators.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/debug/TDebugger.h"
#include "game/actors/VelmorActor.h"
#include "game/combat/VelmorAttackResult.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorMousePickController.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorArea.h"
#include "game/world/level/VelmorLevel.h"

namespace velmor::gameindicators {

namespace {

using ActorPtr = std::shared_ptr<VelmorActor>;
using EntityPtr = std::shared_ptr<VelmorEntity>;
using ControllerPtr = std::shared_ptr<VelmorMousePickController>;

// The level's objects of one kind, in the list's order, taken before any is handled: a caption or
// a controller may change the level while the walk goes on.
template <class T>
std::vector<std::shared_ptr<T>> LevelObjects() {
  // The copies are shared pointers, so an object dropped from the level during a walk stays alive
  // until the walk is over.
  std::vector<std::shared_ptr<T>> out;
  // With no level the result is empty, which is why functions that only loop need no level check
  // of their own.
  if (!VelmorGame::CurrentLevel) return out;
  for (const auto& [name, object] : VelmorGame::CurrentLevel->ObjectList) {
    // The cast also accepts classes derived from T; a null entry casts to null and is left out
    // like an object of another kind.
    if (auto typed = std::dynamic_pointer_cast<T>(object)) out.push_back(std::move(typed));
  }
  return out;
}

// A null controller is accepted, so callers can pass an object's controller member without testing
// it first.
void Disable(const ControllerPtr& controller) {
  if (controller) controller->Disable();
}

// On, with the click acting or not (the caption shows either way).
void Enable(const ControllerPtr& controller, bool click) {
  if (!controller) return;
  controller->Enable();
  // The click event is set in both cases, so that the result does not hang on what an earlier
  // caption left in the same controller.
  if (click) {
    controller->EnableOnClickEvent();
  } else {
    controller->DisableOnClickEvent();
  }
}

void TemporarilyDisable(const ControllerPtr& controller) {
  if (controller) controller->TemporarilyDisable();
}

void Restore(const ControllerPtr& controller) {
  if (controller) controller->RestoreTempDisabled();
}

// Seen, or unseen but known where it was last seen.
bool Shown(const VelmorActor& actor) {
  return actor.Visible == 1 || actor.UnseenVisible == 1;
}

bool HostileEligible(const VelmorActor& attacker, const VelmorActor& target) {
  // Team 0 is never a target, even for an attacker who can target allies. For an attacker of team
  // 1, a target of team 2 passes, one of team 1 passes only when CanTargetAllies is non-zero, and
  // one of team 0 fails.
  return target.Team != 0 && (attacker.CanTargetAllies() != 0 || target.Team != attacker.GetTeam());
}

struct Indicator {
  std::string Text;
  bool Click = false;
};

// What a click on a target would do for the attacker, as its caption says it. `hitChance`,
// `distance` and `lineOfSight` are asked only where the answer needs them, the chance first.
Indicator TargetIndicator(VelmorActor& attacker, const std::function<float()>& hitChance,
                          const std::function<float()>& distance,
                          const std::function<bool()>& lineOfSight,
                          const std::string& noLineOfSight, const std::function<void(int)>& poor) {
  // The checks run in a fixed order, action points, then range, then line of sight, and the first
  // that fails gives the caption. A target both out of range and out of sight therefore reads "Out
  // of Range".
  if (attacker.HasEnoughAmmoToAttack() != 0) {
    // The cast cuts the fraction off instead of rounding: a chance of 72.9 is shown as "72%".
    const std::string percent = std::to_string(static_cast<int>(hitChance())) + "%";
    const int cost = VelmorActor::GetCurrentAttackCost();
    if (attacker.CanAffordActionPoints(cost) != 1) {
      // The callback may be empty: the actor loop passes nullptr and only the entity loop wants
      // the shortage logged.
      if (poor) poor(cost);
      return {"Insufficient\nAP", false};
    }
    // A distance exactly equal to the weapon's range still counts as in range.
    if (distance() > attacker.GetWeaponRange()) return {"Out of Range", false};
    // A thrown weapon needs no free line, as the hover preview has it.
    if (attacker.GetWeaponType(1) == VelmorWeapon::WEAPONTYPE_PROJECTILE || lineOfSight()) {
      return {percent, true};
    }
    return {noLineOfSight, false};
  }
  // From here on nothing depends on the target: chance, distance and line of sight are not asked,
  // so all eligible targets get the same caption. With a reload cost of 2 that is "Reload", a line
  // break and "2 AP".
  if (attacker.HasAmmunitionForCurrentWeapon() != 1) return {"Insufficient\nAmmunition", false};
  // An attacker without a weapon counts as a reload cost of 0, so the null pointer is never
  // followed.
  const int reload = attacker.Weapon ? attacker.Weapon->GetReloadAPCost() : 0;
  if (attacker.CanAffordActionPoints(reload) != 1) return {"Insufficient\nAP", false};
  return {"Reload\n" + std::to_string(reload) + " AP", true};
}

}  // namespace

int SetTargetIndicatorsAndMouseControllers() {
  const ActorPtr attacker = VelmorGame::SelectedActor();
  // The shared pointer is held for the whole function, which keeps the reference taken from it
  // valid while captions are being made.
  if (!attacker || !VelmorGame::CurrentLevel) return 0;
  VelmorActor& a = *attacker;
  for (const ActorPtr& target : LevelObjects<VelmorActor>()) {
    VelmorActor& t = *target;
    if (!Shown(t) || t.Attackable != 1 || !HostileEligible(a, t)) continue;
    const bool unseen = t.UnseenVisible == 1;
    const Indicator shown = TargetIndicator(
        a, [&] { return VelmorAttackResult::CalculateActorHitChance(a, t); },
        [&] { return a.GetAttackingDistanceToActor(t); },
        [&] { return a.HasPhysicsLineOfSightToActor(t) != 0; },
        unseen ? "No Line\nOfSight" : "No Line\nOf Sight", nullptr);
    // The unseen flag decides, so an actor with both flags set gets the unseen caption and the
    // unseen controller.
    if (unseen) {
      t.CreateUnseenTargetIndicator(shown.Text);
      Enable(t.UnseenWeaponTargetMPController, shown.Click);
    } else {
      t.CreateTargetIndicator(shown.Text);
      Enable(t.WeaponTargetMPController, shown.Click);
    }
    t.HideTargetInformation();
  }
  for (const EntityPtr& target : LevelObjects<VelmorEntity>()) {
    VelmorEntity& t = *target;
    // Entities are filtered by this test alone; no team or visibility is asked for them.
    if (t.IsAttackable() != 1) continue;
    const Indicator shown = TargetIndicator(
        a, [&] { return VelmorAttackResult::CalculateEntityHitChance(a, t); },
        [&] { return a.GetDistanceToEntity(t); },
        [&] { return a.HasPhysicsLineOfSightToEntity(t) != 0; }, "No Line\nOf Sight",
        [&](int cost) {
          TDebugger::DebugLog("Cannot Use " + t.Name + "as you do not have " +
                                  std::to_string(cost) + " AP remaining.",
                              0);
        });
    t.CreateTargetIndicator(shown.Text);
    Enable(t.WeaponTargetMPController, shown.Click);
    t.HideTargetInformation();
  }
  return 0;
}

int SetUseIndicatorsAndMouseControllers() {
  const ActorPtr user = VelmorGame::SelectedActor();
  if (!user || !VelmorGame::CurrentLevel) return 0;
  for (const ActorPtr& target : LevelObjects<VelmorActor>()) {
    VelmorActor& t = *target;
    if (!Shown(t) || t.IsUseable() == 0) continue;
    const std::shared_ptr<VelmorPathNode> node = t.GetUsePathNode();
    // An actor without a use node is passed over silently, whereas an entity without one is logged
    // further down.
    if (!node) continue;
    // The cost is taken as GetUseAPCost gives it; the entity loop adds the node's own cost on top.
    const int cost = t.GetUseAPCost();
    Indicator shown;
    if (node->Actor && node->Actor != target) {
      shown = {"Cannot\nReach", false};
    } else if (user->CanAffordActionPoints(cost) == 1) {
      shown = {"Use" + t.GetDisplayName(), true};
    } else {
      shown = {"Insufficient\nAP", false};
    }
    t.CreateUseIndicator(shown.Text);
    // Seen and unseen actors share the same caption call here; only the controller differs.
    Enable(t.UnseenVisible == 1 ? t.UnseenUseMPController : t.UseMPController, shown.Click);
    t.HideUseInformation();
  }
  for (const EntityPtr& target : LevelObjects<VelmorEntity>()) {
    VelmorEntity& t = *target;
    if (t.IsUseable() != 1) continue;
    const std::shared_ptr<VelmorPathNode> node = t.GetUseNode(0);
    // The walk goes on after the warning, so one badly set up entity does not cost the others
    // their captions.
    if (!node) {
      TDebugger::DebugLog("**Severe Warning** - Entity:" + t.Name +
                              " is marked as useable but has no valid UseNode defined.",
                          0);
      continue;
    }
    // The sum is made in floating point and cut to a whole number once, at the end: a use cost of
    // 2 and a node cost of 1.5 give 3.5, charged as 3.
    const int cost = static_cast<int>(static_cast<float>(t.GetUseAPCost()) + node->Cost);
    TDebugger::DebugLog("Entity:" + t.Name + " HAS AN AP COST OF " + std::to_string(cost), 0);
    Indicator shown;
    // Action points are checked before the node, the reverse of the actor loop: an entity both too
    // dear and blocked reads "Insufficient AP", where an actor reads "Cannot Reach".
    if (user->CanAffordActionPoints(cost) != 1) {
      shown = {"Insufficient\nAP", false};
    } else if (!node->Actor || node->Actor == user) {
      // A node is open when it is empty or when the user already stands on it; another actor there
      // blocks the use.
      shown = {"Use: " + std::to_string(cost) + " AP", true};
    } else {
      shown = {"Cannot\nReach", false};
    }
    t.CreateUseIndicator(shown.Text);
    Enable(t.UseMPController, shown.Click);
    t.HideUseInformation();
  }
  return 0;
}

int DestroyTargetIndicators() {
  // No filter is applied, so an actor that was hidden or changed team after its caption was made
  // is still covered.
  for (const ActorPtr& actor : LevelObjects<VelmorActor>()) actor->DestroyTargetIndicator();
  for (const EntityPtr& entity : LevelObjects<VelmorEntity>()) entity->DestroyTargetIndicator();
  return 0;
}

int DestroyUseIndicators() {
  for (const ActorPtr& actor : LevelObjects<VelmorActor>()) actor->DestroyUseIndicator();
  for (const EntityPtr& entity : LevelObjects<VelmorEntity>()) entity->DestroyUseIndicator();
  return 0;
}

int EnableWeaponTargetMouseControllers() {
  const ActorPtr attacker = VelmorGame::SelectedActor();
  if (!attacker) return 0;
  VelmorActor& a = *attacker;
  const bool ammo = a.HasEnoughAmmoToAttack() != 0;
  for (const ActorPtr& target : LevelObjects<VelmorActor>()) {
    VelmorActor& t = *target;
    // Without the ammunition to attack, any soldier offers the reload.
    if (!ammo || (HostileEligible(a, t) && Shown(t) && a.HasPhysicsLineOfSightToActor(t) != 0)) {
      // This is the controller's own Enable, not the helper above, so no click setting is chosen
      // here.
      if (t.WeaponTargetMPController) t.WeaponTargetMPController->Enable();
    }
  }
  for (const EntityPtr& target : LevelObjects<VelmorEntity>()) {
    // The line of sight is tested second, so entities that cannot be attacked never cost a physics
    // query.
    if (target->IsAttackable() == 1 && a.HasPhysicsLineOfSightToEntity(*target) != 0 &&
        target->WeaponTargetMPController) {
      target->WeaponTargetMPController->Enable();
    }
  }
  return 0;
}

int DisableWeaponTargetMouseControllers() {
  // One list serves both passes, and no eligibility is tested, since team or visibility may have
  // changed after the controllers were switched on.
  const std::vector<ActorPtr> actors = LevelObjects<VelmorActor>();
  for (const ActorPtr& actor : actors) Disable(actor->WeaponTargetMPController);
  for (const ActorPtr& actor : actors) Disable(actor->UnseenWeaponTargetMPController);
  for (const EntityPtr& entity : LevelObjects<VelmorEntity>()) {
    Disable(entity->WeaponTargetMPController);
  }
  return 0;
}

int EnableUseMouseControllers() {
  const ActorPtr user = VelmorGame::SelectedActor();
  if (!user) return 0;
  for (const ActorPtr& actor : LevelObjects<VelmorActor>()) {
    if (actor->Team != user->GetTeam() && actor->UseMPController) actor->UseMPController->Enable();
  }
  for (const EntityPtr& entity : LevelObjects<VelmorEntity>()) {
    if (entity->IsUseable() == 1 && entity->UseMPController) entity->UseMPController->Enable();
  }
  return 0;
}

// Every actor's, not only those of another team: use mode enables the controller of any useable
// soldier, and one left on would answer clicks after the mode.
int DisableUseMouseControllers() {
  for (const ActorPtr& actor : LevelObjects<VelmorActor>()) {
    Disable(actor->UseMPController);
    Disable(actor->UnseenUseMPController);
  }
  for (const EntityPtr& entity : LevelObjects<VelmorEntity>()) {
    if (entity->IsUseable() == 1) Disable(entity->UseMPController);
  }
  return 0;
}

// The controllers held back here must match those in RestoreDisabledMousePickControllers: one
// added to this list alone would not be given back there.
int TemporarilyDisableAllMousePickControllers() {
  for (const ActorPtr& actor : LevelObjects<VelmorActor>()) {
    TemporarilyDisable(actor->SelectionMPController);
    TemporarilyDisable(actor->WeaponTargetMPController);
  }
  for (const auto& area : LevelObjects<VelmorArea>())
    TemporarilyDisable(area->SelectionMPController);
  for (const EntityPtr& entity : LevelObjects<VelmorEntity>()) {
    TemporarilyDisable(entity->UseMPController);
    TemporarilyDisable(entity->WeaponTargetMPController);
  }
  return 0;
}

int RestoreDisabledMousePickControllers() {
  // The list is taken afresh, so only objects still in the current level get their controllers
  // back.
  for (const ActorPtr& actor : LevelObjects<VelmorActor>()) {
    Restore(actor->SelectionMPController);
    Restore(actor->WeaponTargetMPController);
  }
  for (const auto& area : LevelObjects<VelmorArea>()) Restore(area->SelectionMPController);
  for (const EntityPtr& entity : LevelObjects<VelmorEntity>()) {
    Restore(entity->UseMPController);
    Restore(entity->WeaponTargetMPController);
  }
  return 0;
}

}  // namespace velmor::gameindicators
