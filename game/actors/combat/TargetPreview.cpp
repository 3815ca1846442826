/*
 * Connects the order previews to the interface by filling the hooks of VelmorOrderPreview. Each
 * preview is forwarded to the VelmorActionPreview panel, and the four for attacking an actor first
 * put the selected soldier's hit chance over the target. That chance goes from
 * CalculateActorHitChance through PercentText to ShowChance, which keeps the text overlay on the
 * target itself for later previews. InstallOrderPreview has to run before the hooks are used for
 * them to reach this code.
 */
#include "game/actors/combat/TargetPreview.h"

#include <memory>
#include <string>

#include "game/actors/VelmorActor.h"
#include "game/actors/combat/VelmorAttackResult.h"
#include "game/interface/VelmorActionPreview.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/objects/VelmorOrderPreview.h"
#include "gui/gadgets/VelmorGUITextOverlay.h"
#include "gui/system/VelmorInterface.h"
#include "gui/system/VelmorInterfaceManager.h"

namespace velmor::combat {

namespace {

using ActorPtr = VelmorOrderPreview::ActorPtr;
using EntityPtr = VelmorOrderPreview::EntityPtr;

// The hit chance truncated toward zero, then "%".
std::string PercentText(float chance) {
  // The chance is taken as a percentage already, with no scaling: 67.9 gives "67%" and 0.8 gives
  // "0%".
  return std::to_string(static_cast<int>(chance)) + "%";
}

// The text over the target: made on the game's full-screen overlay interface at the target's
// mid-height, centred, with the chance. A target that already has its caption (the indicator that
// attack mode gives it) keeps what that says: out of range, no line of sight, too few points.
void ShowChance(VelmorActor& target, const std::string& text) {
  if (!target.TargetTextOverlay) {
    const std::shared_ptr<VelmorInterface>& screen =
        VelmorInterfaceManager::Get(VelmorInterfaceManager::MainGameGame);
    // With no overlay interface, or no overlay from it, the target's pointer stays null and the
    // next preview tries again.
    if (!screen) return;
    target.TargetTextOverlay = screen->AddTextOverlay(text, 0, 0, nullptr, 1);
    if (!target.TargetTextOverlay) return;
    // The box heights are relative to the target's position. With YPos 2, StaticBoxMin.y 0 and
    // StaticBoxMax.y 1.8, the text sits at 2 + 0.5 * 1.8 = 2.9. The position is set only when the
    // overlay is made here.
    target.TargetTextOverlay->Set3DPosition(
        target.XPos, target.YPos + 0.5f * (target.StaticBoxMin.y + target.StaticBoxMax.y),
        target.ZPos);
    target.TargetTextOverlay->SetHAlignStyle(3);
    target.TargetTextOverlay->SetVAlignStyle(2);
  }
  // Also runs for an overlay that already existed, since it may have been hidden after an earlier
  // preview.
  target.TargetTextOverlay->Show();
}

// The selected soldier's chance against the target, over the target; nothing without a selected
// soldier or when it is the target.
void ShowChanceOfSelected(const ActorPtr& target) {
  const ActorPtr attacker = VelmorGame::SelectedActor();
  // The null checks guard the dereferences below; comparing the pointers rules out a soldier
  // aiming at himself.
  if (!target || !attacker || attacker == target) return;
  ShowChance(*target, PercentText(VelmorAttackResult::CalculateActorHitChance(*attacker, *target)));
}

}  // namespace

// The functions capture nothing, so they depend on no object's lifetime, and installing them again
// merely assigns the same behaviour.
void InstallOrderPreview() {
  using Panel = VelmorActionPreview;
  // Bound by reference, so the assignments below change the shared services and not a local copy.
  VelmorOrderPreview::Services& hooks = VelmorOrderPreview::Hooks();
  // The chance appears first, then the panel's own result goes back to the caller. The panel gets
  // a raw pointer, which the caller's shared pointer keeps valid during the call.
  hooks.DisplayAttackActorPreview = [](const ActorPtr& actor, int cost) {
    ShowChanceOfSelected(actor);
    return Panel::DisplayAttackActorPreview(actor.get(), cost);
  };
  // An attack that cannot be made now still shows the chance, here and in the next two hooks,
  // while the panel gives the reason.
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
  // Attacks on entities go to the panel alone, because the hit chance is worked out between two
  // actors.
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
  // Using and picking up show no hit chance. The cost is passed on where the action is possible;
  // the refusals below carry only the target.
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

}  // namespace velmor::combat
