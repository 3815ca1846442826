// A soldier receiving a resolved attack: the damage scaled by the mission's difficulty with its hit
// reaction or fall, and the debug log's line of it. The fall ends in the death
// (VelmorActorDamage.cpp). The injury the AI perceives and the floating "Missed", "Hit" or "Heal"
// note are told through the combat notices.

#include <cstddef>
#include <string>

#include "foundation/core/Random.h"
#include "foundation/debug/TDebugger.h"
#include "game/actors/VelmorActor.h"
#include "game/combat/CombatNotices.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/mission/VelmorMission.h"
#include "game/world/objects/VelmorHitResult.h"

namespace {

// One debug-log line per resolved attack on a soldier, so that a game's log tells who shot whom
// and what came of it (a replay from the same seed writes the same lines). `lost` is what the
// soldier lost after the mission's difficulty scaled the damage.
void LogAttackOutcome(VelmorActor& target, const VelmorHitResult& result, int lost) {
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

int VelmorActor::GetsHit(const std::shared_ptr<VelmorHitResult>& result) {
  if (!result) return 0;
  velmor::CombatNotices& notices = velmor::CombatNotices::Get();
  if (result->Hits < 1) {
    LogAttackOutcome(*this, *result, 0);
    notices.ActorStruck(*this, *result);
    return 0;
  }
  const int before = HitPoints;
  Injure(result->DamageDone);
  LogAttackOutcome(*this, *result, before - HitPoints);
  notices.ActorInjured(*this, *result);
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
  notices.ActorStruck(*this, *result);
  return 0;
}
