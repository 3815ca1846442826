#include "game/combat/TargetPreview.h"

#include <memory>
#include <string>

#include "game/actors/VelmorActor.h"
#include "game/combat/VelmorAttackResult.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/objects/VelmorPickRef.h"
#include "gui/gadgets/VelmorGUITextOverlay.h"
#include "gui/system/VelmorInterface.h"
#include "gui/system/VelmorInterfaceManager.h"

namespace velmor::combat {

namespace {

using ActorPtr = std::shared_ptr<VelmorActor>;

// The hit chance truncated toward zero, then "%".
std::string PercentText(float chance) {
  return std::to_string(static_cast<int>(chance)) + "%";
}

// The text over the target: made on the game's full-screen overlay interface at the target's
// mid-height, centred, with the chance. A target that already has its caption (the indicator that
// attack mode gives it) keeps what that says: out of range, no line of sight, too few points.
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
  target.TargetTextOverlay->Show();
}

}  // namespace

void ShowChanceOfSelected(const std::shared_ptr<VelmorActor>& target) {
  const ActorPtr attacker = VelmorGame::SelectedActor();
  if (!target || !attacker || attacker == target) return;
  ShowChance(*target, PercentText(VelmorAttackResult::CalculateActorHitChance(*attacker, *target)));
}

}  // namespace velmor::combat

// The entity's side of the same, while the mouse rests on it in attack mode: its chance, the
// attack's cost, or the reload the attacker needs first. Declared with the entity's other mouse
// callbacks (VelmorEntity.h); the chance is combat's.
int VelmorEntity::ShowEntityTargetInformationCallback(int, int, const PickResult&,
                                                      const std::shared_ptr<void>& o) {
  const auto entity = VelmorPickRef::Target<VelmorEntity>(o);
  const std::shared_ptr<VelmorActor> attacker = VelmorGame::SelectedActor();
  if (!entity || !attacker) return 0;
  entity->EnableTargetOutline();
  if (attacker->HasEnoughAmmoToAttack() != 0) {
    const auto chance =
        static_cast<int>(VelmorAttackResult::CalculateEntityHitChance(*attacker, *entity));
    entity->ShowTargetInformation(attacker, VelmorActor::GetCurrentAttackCost(), chance);
  } else {
    entity->ShowReloadInformation(attacker, attacker->GetCurrentReloadAPCost());
  }
  return 0;
}
