#pragma once
// What one attack or one explosion does to one target: whether it connects, with what, where the
// projectile starts and ends, which way the impact faces, which side it strikes and how many hit
// points it takes (the record itself, VelmorHitResult, is the world's: its targets receive it).
// The class-wide resolvers only compute (the one lasting effect is the passive defence points a
// hit on an actor spends); the record is applied later, by the bullet trail when its tip arrives
// or at once for melee strikes and explosions, through the target's GetsHit. The stun turns
// (CalculateStunTurns) are the record's own rule.
//
// Cover, lines of fire and deviated shots are physics rays cast into the graphics engine's world;
// every random draw comes from the game's one seeded generator.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/tv3d65/core/TVValueRecords.h"
#include "game/world/objects/VelmorHitResult.h"

class VelmorActor;
class VelmorBaseObject;
class VelmorEntity;
class VelmorParticleSystem;
class VelmorProspectiveActorState;
class VelmorWeapon;

class VelmorAttackResult : public VelmorHitResult {
 public:
  static constexpr int MinHitChance = 5;
  static constexpr int MaxHitChance = 95;
  static constexpr float SkillFactor = 10.0f;
  static constexpr float MaxArmorEffect = 90.0f;

  using ActorPtr = std::shared_ptr<VelmorActor>;
  using EntityPtr = std::shared_ptr<VelmorEntity>;
  using Ptr = std::shared_ptr<VelmorAttackResult>;

  // A copy for a precalculated shot: outcome, attacker, target and the three vectors.
  Ptr Clone() const;

  // ---- Resolvers: each returns a new record ----
  static Ptr ActorAttacksActor(const ActorPtr& attacker, const ActorPtr& target, int extraShots,
                               const std::shared_ptr<VelmorWeapon>& weapon);
  static Ptr ActorAttacksEntity(const ActorPtr& attacker, const EntityPtr& target, int extraShots);
  static Ptr ActorThrowsAtActor(const ActorPtr& attacker, const ActorPtr& target);
  static Ptr ActorThrowsAtEntity(const ActorPtr& attacker, const EntityPtr& target);
  static Ptr ActorMeleeAttacksActor(const ActorPtr& attacker, const ActorPtr& target);
  static Ptr ActorMeleeAttacksEntity(const ActorPtr& attacker, const EntityPtr& target);
  static Ptr ActorTakesExplosionDamage(const ActorPtr& actor, const cTV_3DVECTOR& centre,
                                       float strength, float radius);

  // ---- Chances ----
  // The parts one actor's hit chance is made of, for the attack mode's display over each target.
  struct HitChancePreview {
    std::shared_ptr<VelmorActor> Target;
    float Chance = 0.0f;
    // 1 when the line of fire between the three-quarter points is blocked (chance 1).
    int LineOfFireBlocked = 0;
    // Of the eight rays to the corners of the target's box; -1 where none were cast.
    int ReachingRays = -1;
    float CoverFactor = 0.0f, RangeFactor = 0.0f, ModeFactor = 0.0f, SkillModifier = 0.0f;
    float Distance = 0.0f;
  };
  static HitChancePreview PreviewActorHitChance(VelmorActor& attacker, VelmorActor& target);
  // Every enabled soldier of another team in the current level (name order), or of any team when
  // the attacker's weapon may target allies.
  static std::vector<HitChancePreview> PreviewHitChances(const ActorPtr& attacker);
  static float CalculateActorHitChance(VelmorActor& attacker, VelmorActor& target);
  static float CalculateEntityHitChance(VelmorActor& attacker, VelmorEntity& target);
  // The cover factor from eight rays to the corners of the target's box: 1, 25, 50, 75 or 100.
  static float CalculatePhysicalHitChance(float sx, float sy, float sz, float px, float py,
                                          float pz, const cTV_3DVECTOR& boxMin,
                                          const cTV_3DVECTOR& boxMax);

  // ---- Damage, direction, normals ----
  static int CalculateActorDamage(VelmorActor& attacker, VelmorActor& target, int direction);
  static int CalculateEntityDamage(VelmorActor& attacker, VelmorEntity& target);
  static int CalculateExplosionDamage(const cTV_3DVECTOR& centre, VelmorActor& actor,
                                      float strength, int direction, float radius);
  static int CalculateActorHitDirection(VelmorActor& attacker, VelmorActor& target);
  static int CalculateExplosionHitDirection(float cx, float cz, VelmorActor& actor);
  static cTV_3DVECTOR CalculateActorHitNormal(VelmorActor& attacker, VelmorActor& target);
  // Nothing in the game calls it; it completes the class's operations.
  static cTV_3DVECTOR CalculateEntityHitNormal(VelmorActor& attacker, VelmorEntity& target);
  static cTV_3DVECTOR CalculateExplosionNormal(float cx, float cz, VelmorActor& actor);

  // ---- Flight times (seconds) ----
  static float CalculateAttackActorDuration(const VelmorProspectiveActorState& from,
                                            const VelmorProspectiveActorState& to, float speed);
  static float CalculateAttackEntityDuration(const VelmorProspectiveActorState& from,
                                             VelmorEntity& entity, float speed);
  static float CalculateMeleeAttackActorDuration(const ActorPtr&, const ActorPtr&) { return 0.0f; }
  static float CalculateMeleeAttackEntityDuration(const ActorPtr&, const EntityPtr&) {
    return 0.0f;
  }
  static float CalculateActorThrowsAtActorDuration(const ActorPtr&, const ActorPtr&) {
    return 0.0f;
  }
  static float CalculateActorThrowsAtEntityDuration(const ActorPtr&, const EntityPtr&) {
    return 0.0f;
  }

  // The physics rays the resolvers have cast since the process started (benchmarks count them).
  static std::uint64_t RaysCast();
};
