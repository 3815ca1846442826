/*
 * Turns reports of strikes and injuries into triggers for the computer players, events for the
 * tutorial and rising notes over the struck. WeaponAttack reports the noise and the kind of strike
 * through the CombatNotices interface, while the injury and struck calls carry a hit result. The
 * listener holds no state of its own and works from the arguments of each call. It receives
 * nothing until InstallGameCombatNotices has run.
 */
#include "game/interface/GameCombatNotices.h"

#include <memory>
#include <string>

#include "game/actors/VelmorActor.h"
#include "game/combat/CombatNotices.h"
#include "game/script/VelmorTutorialSystem.h"
#include "game/tactics/VelmorAITrigger.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/indicators/VelmorIndicator3D.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/objects/VelmorHitResult.h"

namespace velmor {
namespace {

// The note's colours: 1 a hit, 2 a heal, 3 a miss.
constexpr int kHitColour = 1, kHealColour = 2, kMissedColour = 3;

// Sets a note drifting upwards. Creating one may yield null, and then there is nothing to move.
void Rising(const std::shared_ptr<VelmorIndicator3D>& indicator) {
  if (!indicator) return;
  indicator->Velocity.y = 0.01f;
  indicator->Moving = 1;
}

class GameCombatNotices final : public CombatNotices {
 public:
  void WeaponHeard(const VelmorActor& attacker, float radius, float volume) override {
    VelmorAITriggerManager::CreateSoundTrigger(attacker.XPos, attacker.YPos, attacker.ZPos,
                                               attacker.PathNode, radius, volume);
  }

  // The tutorial teaches the player's own strikes: a computer soldier's are none of its.
  void Struck(const VelmorActor& attacker, Strike strike) override {
    if (attacker.Team != VelmorActor::TEAM_GOODIES) return;
    switch (strike) {
      case Strike::Melee:
        VelmorTutorialSystem::MeleeAttackHappens();
        break;
      case Strike::Firearm:
        VelmorTutorialSystem::FirearmFired();
        break;
      case Strike::Burst:
        VelmorTutorialSystem::AutoAttackHappens();
        break;
      case Strike::Throw:
        VelmorTutorialSystem::ProjectileThrown();
        break;
    }
  }

  // The computer players perceive the injury where the blow came from: the attacker's place, or
  // for a blow no soldier dealt, where its projectile started.
  void ActorInjured(VelmorActor& actor, const VelmorHitResult& result) override {
    // With neither an attacker nor a bullet start the trigger is placed at the origin with no path
    // node.
    float x = 0.0f, y = 0.0f, z = 0.0f;
    std::shared_ptr<VelmorPathNode> node;
    if (result.Attacker) {
      x = result.Attacker->XPos;
      y = result.Attacker->YPos;
      z = result.Attacker->ZPos;
      node = result.Attacker->PathNode;
    } else if (result.BulletStart) {
      x = result.BulletStart->x;
      y = result.BulletStart->y;
      z = result.BulletStart->z;
      const std::shared_ptr<VelmorLevel> level = actor.LevelOrCurrent();
      // A bare position has no node of its own, so one is looked up, which needs a level with a
      // path system.
      if (level && level->PathSystem) node = level->PathSystem->FindNode(x, y, z, 0);
    }
    // The second figure is the health before the blow, taking HitPoints as already reduced: 30
    // left after 12 damage gives 42.
    VelmorAITriggerManager::CreateActorInjuredTrigger(
        x, y, z, node, result.NoiseRadius, SelfOf(actor), result.DamageDone,
        actor.HitPoints + result.DamageDone, result.Attacker);
  }

  void ActorStruck(VelmorActor& actor, const VelmorHitResult& result) override {
    const std::shared_ptr<VelmorActor> self = SelfOf(actor);
    if (!self) return;
    // The miss is tested first, so CausesPain only matters for a hit that landed.
    if (result.Hits < 1) {
      Rising(VelmorIndicator3D::CreateForActor(self, "Missed", kMissedColour));
    } else if (result.CausesPain == 1) {
      Rising(VelmorIndicator3D::CreateForActor(
          self, "Hit: " + std::to_string(result.DamageDone) + " HP", kHitColour));
    } else {
      // Healing is negative damage, so the sign is turned: -8 reads "Heal: 8 HP".
      Rising(VelmorIndicator3D::CreateForActor(
          self, "Heal: " + std::to_string(-result.DamageDone) + " HP", kHealColour));
    }
  }

  void EntityStruck(VelmorEntity& entity, const VelmorHitResult& result) override {
    const auto self = std::dynamic_pointer_cast<VelmorEntity>(entity.weak_from_this().lock());
    if (!self) return;
    if (result.Hits > 0) {
      Rising(VelmorIndicator3D::CreateForEntity(
          self, "Hit: " + std::to_string(result.DamageDone) + " HP", kHitColour));
    } else {
      Rising(VelmorIndicator3D::CreateForEntity(self, "Missed", kMissedColour));
    }
  }

 private:
  static std::shared_ptr<VelmorActor> SelfOf(VelmorActor& actor) {
    // Locking the weak pointer gives null for an actor no shared pointer owns, where
    // shared_from_this would throw.
    return std::dynamic_pointer_cast<VelmorActor>(actor.weak_from_this().lock());
  }
};

}  // namespace

void InstallGameCombatNotices() {
  // Static, because Install is given only its address, which must stay valid after this function
  // returns.
  static GameCombatNotices notices;
  CombatNotices::Install(&notices);
}

}  // namespace velmor
