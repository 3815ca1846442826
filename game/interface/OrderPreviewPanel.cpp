#include "game/interface/OrderPreviewPanel.h"

#include "game/actors/VelmorActor.h"
#include "game/actors/combat/TargetPreview.h"
#include "game/interface/VelmorActionPreview.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/objects/VelmorOrderPreview.h"

namespace velmor {

using ActorPtr = VelmorOrderPreview::ActorPtr;
using EntityPtr = VelmorOrderPreview::EntityPtr;
using combat::ShowChanceOfSelected;

void InstallOrderPreviewPanel() {
  using Panel = VelmorActionPreview;
  VelmorOrderPreview::Services& hooks = VelmorOrderPreview::Hooks();
  hooks.DisplayAttackActorPreview = [](const ActorPtr& actor, int cost) {
    ShowChanceOfSelected(actor);
    return Panel::DisplayAttackActorPreview(actor.get(), cost);
  };
  hooks.DisplayInsufficientAPAttackActorPreview = [](const ActorPtr& actor) {
    ShowChanceOfSelected(actor);
    return Panel::DisplayInsufficientAPAttackActorPreview(actor.get());
  };
  hooks.DisplayNoLineOfSightAttackActorPreview = [](const ActorPtr& actor) {
    ShowChanceOfSelected(actor);
    return Panel::DisplayNoLineOfSightAttackActorPreview(actor.get());
  };
  hooks.DisplayOutOfRangeAttackActorPreview = [](const ActorPtr& actor) {
    ShowChanceOfSelected(actor);
    return Panel::DisplayOutOfRangeAttackActorPreview(actor.get());
  };
  hooks.DisplayAttackEntityPreview = [](const EntityPtr& entity, int cost) {
    return Panel::DisplayAttackEntityPreview(entity.get(), cost);
  };
  hooks.DisplayInsufficientAPAttackEntityPreview = [](const EntityPtr& entity) {
    return Panel::DisplayInsufficientAPAttackEntityPreview(entity.get());
  };
  hooks.DisplayNoLineOfSightAttackEntityPreview = [](const EntityPtr& entity) {
    return Panel::DisplayNoLineOfSightAttackEntityPreview(entity.get());
  };
  hooks.DisplayOutOfRangeAttackEntityPreview = [](const EntityPtr& entity) {
    return Panel::DisplayOutOfRangeAttackEntityPreview(entity.get());
  };
  hooks.DisplayUseActorPreview = [](const ActorPtr& actor, int cost) {
    return Panel::DisplayUseActorPreview(actor.get(), cost);
  };
  hooks.DisplayUseEntityPreview = [](const EntityPtr& entity, int cost) {
    return Panel::DisplayUseEntityPreview(entity.get(), cost);
  };
  hooks.DisplayInsufficientAPUseEntityPreview = [](const EntityPtr& entity) {
    return Panel::DisplayInsufficientAPUseEntityPreview(entity.get());
  };
  hooks.DisplayCannotReachUseEntityPreview = [](const EntityPtr& entity) {
    return Panel::DisplayCannotReachUseEntityPreview(entity.get());
  };
  hooks.DisplayPickupEntityPreview = [](const EntityPtr& entity, int cost) {
    return Panel::DisplayPickupEntityPreview(entity.get(), cost);
  };
  hooks.DisplayReloadPreview = [](const ActorPtr& actor) {
    return Panel::DisplayReloadPreview(actor.get());
  };
  hooks.DisplayInsufficientAPReloadPreview = [](const ActorPtr& actor) {
    return Panel::DisplayInsufficientAPReloadPreview(actor.get());
  };
  hooks.DisplayInsufficientAmmoReloadPreview = [](const ActorPtr& actor) {
    return Panel::DisplayInsufficientAmmoReloadPreview(actor.get());
  };
  hooks.HidePreview = [] { return Panel::HidePreview(); };
}

}  // namespace velmor
