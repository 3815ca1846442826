// A soldier receiving a resolved attack: the "Missed" note, the damage scaled by the mission's
// difficulty with its hit reaction or fall, the injury the AI perceives and the floating
// "Hit"/"Heal" note. The fall ends in the death (VelmorActorDamage.cpp).

#include <cstddef>
#include <string>

#include "foundation/core/Random.h"
#include "foundation/debug/TDebugger.h"
#include "game/actors/VelmorActor.h"
#include "game/actors/combat/VelmorAttackResult.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorAITrigger.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/indicators/VelmorIndicator3D.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/mission/VelmorMission.h"

namespace {

// One debug-log line per resolved attack on a soldier, so that a game's log tells who shot whom
// and what came of it (a replay from the same seed writes the same lines). `lost` is what the
// soldier lost after the mission's difficulty scaled the damage.
void LogAttackOutcome(VelmorActor& target, const VelmorAttackResult& result, int lost) {
  const std::string attacker = result.Attacker          ? result.Attacker->getName()
                               : !result.Source.empty() ? result.Source
                                                        : std::string("-");
  if (result.Hits < 1) {
    TDebugger::DebugLog("Attack: " + attacker + " missed " + target.getName());
    return;
  }
  TDebugger::DebugLog("Attack: " + attacker + " hit " + target.getName() + ": " +
                      std::to_string(lost) + " HP lost, " + std::to_string(target.HitPoints) +
                      " HP left");
}

void Rising(const std::shared_ptr<VelmorIndicator3D>& indicator) {
  if (!indicator) return;
  indicator->Velocity.y = 0.01f;
  indicator->Moving = 1;
}

}  // namespace

float VelmorActor::GetDamageModifier() const {
  const auto& mission = VelmorGame::CurrentMission;
  if (!mission) return 1.0f;
  const int level = mission->GetDifficultyLevel();
  if (level < 0 || level > 2) return 1.0f;
  const auto i = static_cast<std::size_t>(level);
  switch (Team) {
    case TEAM_BADDIES:
      return mission->DifficultyLevelDamageDealtModifiers[i];
    case TEAM_GOODIES:
    case TEAM_NEUTRALS:
      return mission->DifficultyLevelDamageReceivedModifiers[i];
    default:
      return 0.0f;
  }
}

int VelmorActor::Injure(int damage) {
  const int loss = static_cast<int>(GetDamageModifier() * static_cast<float>(damage));
  SetHitPoints(GetHitPoints() - loss);
  SetActionMode(ACTIONMODE_BUSY);
  if (HitPoints > 0) {
    // A heal flinches too; the side it shows is chance, whatever the hit's direction.
    SetBusyMode(BUSYMODE_HIT);
    HitTime = 0.0f;
    BeginGetHitAnimation(velmor::Random::Int(1, 2));
  } else {
    Fall(velmor::Random::Int(0, 1) == 0 ? 1 : 2);
  }
  return 0;
}

int VelmorActor::GetsHit(const std::shared_ptr<VelmorAttackResult>& result) {
  if (!result) return 0;
  auto self = std::dynamic_pointer_cast<VelmorActor>(weak_from_this().lock());
  if (result->Hits < 1) {
    LogAttackOutcome(*this, *result, 0);
    if (self) Rising(VelmorIndicator3D::CreateForActor(self, "Missed", 3));
    return 0;
  }
  const int before = HitPoints;
  Injure(result->DamageDone);
  LogAttackOutcome(*this, *result, before - HitPoints);
  // The AI perceives the injury where the shot came from.
  float x = 0.0f, y = 0.0f, z = 0.0f;
  std::shared_ptr<VelmorPathNode> node;
  if (result->Attacker) {
    x = result->Attacker->XPos;
    y = result->Attacker->YPos;
    z = result->Attacker->ZPos;
    node = result->Attacker->PathNode;
  } else if (result->BulletStart) {
    x = result->BulletStart->x;
    y = result->BulletStart->y;
    z = result->BulletStart->z;
    const auto& level = VelmorGame::CurrentLevel;
    if (level && level->PathSystem) node = level->PathSystem->FindNode(x, y, z, 0);
  }
  VelmorAITriggerManager::CreateActorInjuredTrigger(
      x, y, z, node, result->NoiseRadius, self, result->DamageDone, HitPoints + result->DamageDone,
      result->Attacker);
  if (HitPoints <= 0) {
    // The fall follows the real hit direction, not the one Injure chose.
    SetActionMode(ACTIONMODE_BUSY);
    Fall(result->HitDirection);
  } else if (result->CausesPain == 1) {
    // While Injure's reaction shows, this one changes nothing.
    SetActionMode(ACTIONMODE_BUSY);
    SetBusyMode(BUSYMODE_HIT);
    HitTime = 0.0f;
    BeginGetHitAnimation(result->HitDirection);
  }
  if (!self) return 0;
  if (result->CausesPain == 1) {
    Rising(VelmorIndicator3D::CreateForActor(
        self, "Hit: " + std::to_string(result->DamageDone) + " HP", 1));
  } else {
    Rising(VelmorIndicator3D::CreateForActor(
        self, "Heal: " + std::to_string(-result->DamageDone) + " HP", 2));
  }
  return 0;
}
