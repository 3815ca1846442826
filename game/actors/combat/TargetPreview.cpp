#include "game/actors/combat/TargetPreview.h"

#include <cmath>
#include <string>

#include "game/actors/VelmorActor.h"
#include "game/actors/combat/VelmorAttackResult.h"
#include "game/world/VelmorWeapon.h"
#include "gui/VelmorActionPreview.h"
#include "gui/VelmorGUITextOverlay.h"
#include "gui/VelmorInterface.h"
#include "gui/VelmorInterfaceManager.h"

namespace velmor::combat {

namespace {

// The hit chance truncated toward zero, then "%".
std::string PercentText(float chance) {
  return std::to_string(static_cast<int>(chance)) + "%";
}

// The text over the target: made on the game's full-screen overlay interface at the target's
// mid-height, centred; its caption follows the chance every time the mouse comes back.
void ShowChance(VelmorActor& target, const std::string& text) {
  if (!target.TargetTextOverlay) {
    const std::shared_ptr<VelmorInterface>& screen =
        VelmorInterfaceManager::Get(VelmorInterfaceManager::MainGameGame);
    if (!screen) return;
    target.TargetTextOverlay = screen->AddTextOverlay(text, 0, 0, nullptr, 1);
    if (!target.TargetTextOverlay) return;
    target.TargetTextOverlay->Set3DPosition(
        target.XPos, target.YPos + 0.5f * (target.StaticBoxMin.y + target.StaticBoxMax.y),
        target.ZPos);
    target.TargetTextOverlay->SetHAlignStyle(3);
    target.TargetTextOverlay->SetVAlignStyle(2);
  }
  target.TargetTextOverlay->SetCaption(text);
  target.TargetTextOverlay->Show();
}

}  // namespace

int ShowAttackPreview(VelmorActor& attacker, VelmorActor& target) {
  if (&attacker == &target) return 0;
  const int cost = VelmorActor::GetCurrentAttackCost();
  ShowChance(target, PercentText(VelmorAttackResult::CalculateActorHitChance(attacker, target)));
  const float dx = target.XPos - attacker.XPos;
  const float dz = target.ZPos - attacker.ZPos;
  const float distance = std::sqrt(dx * dx + dz * dz);
  if (attacker.ActionPoints < cost) {
    return VelmorActionPreview::DisplayInsufficientAPAttackActorPreview(&target);
  }
  if (attacker.GetWeaponRange() < distance) {
    return VelmorActionPreview::DisplayOutOfRangeAttackActorPreview(&target);
  }
  if (attacker.GetWeaponType(1) == VelmorWeapon::WEAPONTYPE_PROJECTILE ||
      attacker.HasPhysicsLineOfSightToActor(target) != 0) {
    return VelmorActionPreview::DisplayAttackActorPreview(&target, cost);
  }
  return VelmorActionPreview::DisplayNoLineOfSightAttackActorPreview(&target);
}

int HideAttackPreview(VelmorActor& target) {
  if (target.TargetTextOverlay) target.TargetTextOverlay->Hide();
  return VelmorActionPreview::HidePreview();
}

}  // namespace velmor::combat
