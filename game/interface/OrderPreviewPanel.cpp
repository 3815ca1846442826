/*
 * Fills the table of order preview hooks with functions that forward to the action preview panel.
 * The hooks hand over shared pointers while the panel takes raw ones, so small templates adapt
 * each display, which is fixed as a template argument. Attack displays over a soldier go through
 * adapters that also show the hit chance. InstallOrderPreviewPanel must run before a hook is used
 * to reach the panel.
 */
#include "game/interface/OrderPreviewPanel.h"

#include "game/actors/VelmorActor.h"
#include "game/combat/TargetPreview.h"
#include "game/interface/VelmorActionPreview.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/objects/VelmorOrderPreview.h"

namespace velmor {
namespace {

using ActorPtr = VelmorOrderPreview::ActorPtr;
using EntityPtr = VelmorOrderPreview::EntityPtr;
using Panel = VelmorActionPreview;

// A hook that shows the panel's display for its target, with the cost where it has one.
template <int (*Display)(VelmorActor*)>
int OnActor(const ActorPtr& actor) {
  // The raw pointer is only lent for the call; the caller's shared pointer keeps the actor alive
  // meanwhile.
  return Display(actor.get());
}
template <int (*Display)(VelmorActor*, int)>
int OnActorAt(const ActorPtr& actor, int cost) {
  return Display(actor.get(), cost);
}
template <int (*Display)(VelmorBaseObject*)>
int OnEntity(const EntityPtr& entity) {
  // The entity's pointer converts to VelmorBaseObject*, the type the panel's entity displays take.
  return Display(entity.get());
}
template <int (*Display)(VelmorBaseObject*, int)>
int OnEntityAt(const EntityPtr& entity, int cost) {
  return Display(entity.get(), cost);
}
// An attack's display over a soldier shows the selected soldier's chance to hit him as well.
template <int (*Display)(VelmorActor*)>
int AttackOnActor(const ActorPtr& actor) {
  combat::ShowChanceOfSelected(actor);
  return Display(actor.get());
}
// Not a template like its neighbour, because only one attack display over a soldier takes a cost.
int AttackOnActorAt(const ActorPtr& actor, int cost) {
  combat::ShowChanceOfSelected(actor);
  return Panel::DisplayAttackActorPreview(actor.get(), cost);
}

}  // namespace

void InstallOrderPreviewPanel() {
  VelmorOrderPreview::Services& hooks = VelmorOrderPreview::Hooks();
  // Hooks returns a reference, so these assignments change the shared table itself; installing
  // again writes the same values.
  hooks.DisplayAttackActorPreview = AttackOnActorAt;
  hooks.DisplayInsufficientAPAttackActorPreview =
      AttackOnActor<&Panel::DisplayInsufficientAPAttackActorPreview>;
  hooks.DisplayNoLineOfSightAttackActorPreview =
      AttackOnActor<&Panel::DisplayNoLineOfSightAttackActorPreview>;
  hooks.DisplayOutOfRangeAttackActorPreview =
      AttackOnActor<&Panel::DisplayOutOfRangeAttackActorPreview>;
  hooks.DisplayAttackEntityPreview = OnEntityAt<&Panel::DisplayAttackEntityPreview>;
  hooks.DisplayInsufficientAPAttackEntityPreview =
      OnEntity<&Panel::DisplayInsufficientAPAttackEntityPreview>;
  hooks.DisplayNoLineOfSightAttackEntityPreview =
      OnEntity<&Panel::DisplayNoLineOfSightAttackEntityPreview>;
  hooks.DisplayOutOfRangeAttackEntityPreview =
      OnEntity<&Panel::DisplayOutOfRangeAttackEntityPreview>;
  // Using a soldier is no attack, so this goes through the plain adapter and shows no hit chance.
  hooks.DisplayUseActorPreview = OnActorAt<&Panel::DisplayUseActorPreview>;
  hooks.DisplayUseEntityPreview = OnEntityAt<&Panel::DisplayUseEntityPreview>;
  hooks.DisplayInsufficientAPUseEntityPreview =
      OnEntity<&Panel::DisplayInsufficientAPUseEntityPreview>;
  hooks.DisplayCannotReachUseEntityPreview = OnEntity<&Panel::DisplayCannotReachUseEntityPreview>;
  hooks.DisplayPickupEntityPreview = OnEntityAt<&Panel::DisplayPickupEntityPreview>;
  hooks.DisplayReloadPreview = OnActor<&Panel::DisplayReloadPreview>;
  hooks.DisplayInsufficientAPReloadPreview = OnActor<&Panel::DisplayInsufficientAPReloadPreview>;
  hooks.DisplayInsufficientAmmoReloadPreview =
      OnActor<&Panel::DisplayInsufficientAmmoReloadPreview>;
  // Takes no target, so the panel's function fits the hook without an adapter.
  hooks.HidePreview = &Panel::HidePreview;
}

}  // namespace velmor
