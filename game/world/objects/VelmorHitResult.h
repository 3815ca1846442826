#pragma once
// What one resolved attack or blast does to the one it strikes, as the target receives it: whether
// it connected, the hit points it takes, the side it strikes (the fall's direction), where the
// projectile started and landed and which way the impact faces, the shield that took it, the
// effect it shows where it lands. The target's GetsHit reads it and resolves nothing again.
//
// Combat (game/combat/VelmorAttackResult.h) makes these records and holds the rules that fill
// them; the world, the soldiers and the bullet trails below it only carry and apply them, so they
// need nothing of combat but this type.

#include <memory>
#include <optional>
#include <string>

#include "foundation/tv3d65/core/TVValueRecords.h"

class VelmorActor;
class VelmorBaseObject;
class VelmorParticleSystem;

class VelmorHitResult : public std::enable_shared_from_this<VelmorHitResult> {
 public:
  static constexpr int MinStunTurns = 1;
  static constexpr int MaxStunTurns = 5;

  virtual ~VelmorHitResult() = default;

  int Hits = 0;
  int DamageDone = 0;
  int HitDirection = 0;
  // Unset for a missed melee strike (no impact point or normal).
  std::optional<cTV_3DVECTOR> BulletStart, ImpactPoint, ImpactNormal;
  // Owned by whoever waits for the attack to finish; set to 1 when the record is applied or
  // discarded. It must outlive the record's application.
  int* HitCompletionPointer = nullptr;
  int CausesPain = 0;
  std::shared_ptr<VelmorParticleSystem> ImpactParticleEffect;
  int HitShield = 0;
  std::shared_ptr<VelmorActor> ShieldActor;
  float NoiseRadius = 0.0f;
  std::shared_ptr<VelmorActor> Attacker;
  // What dealt the blow when no soldier did (the exploding grenade or barrel), for the debug
  // log's line of the attack; empty otherwise.
  std::string Source;
  int TargetType = 0;
  std::shared_ptr<VelmorBaseObject> Target;

  // Applies the record to the target when apply is 1, then sets the completion flag.
  int Hit(int apply);
  // Only the completion flag: the attack ended without effect.
  int DoNotHit();

  // The turns a stun blast of `strength` and `radius` stuns whom it reaches at `distance` from
  // its centre: MinStunTurns to MaxStunTurns, more nearer the centre. The stunned soldier or
  // weapon counts them itself, so the rule sits with the record it receives.
  static int CalculateStunTurns(float distance, float radius, float strength);
};
