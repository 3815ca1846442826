// Attack resolution: hit chances from cover rays, range bands, attack mode and skills; the roll;
// damage through armour and passive defence; the miss that deviates sideways into whatever lies
// beyond; explosions, stun turns, hit directions and impact normals.

#include "game/combat/VelmorAttackResult.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <type_traits>

#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/physics/VelmorRigidBody.h"
#include "engine/render/physics/VelmorStaticBody.h"
#include "foundation/core/NumberText.h"
#include "foundation/core/Random.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/tv3d65/geometry/CTVPhysics.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/actions/VelmorProspectiveActorState.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/particles/VelmorMuzzleFlash.h"

namespace {

std::atomic<std::uint64_t> g_rays{0};

constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

// A physics ray into the graphics engine's world; no collision without a world.
void Ray(const cTV_3DVECTOR& a, const cTV_3DVECTOR& b, cTV_COLLISIONRESULT& out) {
  out = cTV_COLLISIONRESULT{};
  g_rays.fetch_add(1, std::memory_order_relaxed);
  const VelmorGraphicsEngine* engine = VelmorGame::GraphicsEngine.get();
  if (engine && engine->TVPhysics) engine->TVPhysics->AdvancedCollision(a, b, out);
}

std::string BodyTag(int body) {
  const VelmorGraphicsEngine* engine = VelmorGame::GraphicsEngine.get();
  return engine && engine->TVPhysics ? engine->TVPhysics->GetBodyTag(body) : std::string();
}

// The object a ray's body is tagged with. A body names no level, so the current level's objects
// are searched.
std::shared_ptr<VelmorBaseObject> LevelObject(const std::string& name) {
  const auto& level = VelmorGame::CurrentLevel;
  if (!level || name.empty()) return nullptr;
  const auto it = level->ObjectList.find(name);
  return it == level->ObjectList.end() ? nullptr : it->second;
}

// The wearer of a shield tagged "<wearer>_PersonalShield".
std::shared_ptr<VelmorActor> ShieldWearer(const std::string& tag) {
  if (tag.size() < 15) return nullptr;
  return std::dynamic_pointer_cast<VelmorActor>(LevelObject(tag.substr(0, tag.size() - 15)));
}

bool IsShieldTag(const std::string& tag) {
  return tag.find("_PersonalShield") != std::string::npos;
}

cTV_3DVECTOR ThreeQuarter(const VelmorActor& actor) {
  cTV_3DVECTOR p;
  actor.GetThreeQuarterPoint(p.x, p.y, p.z);
  return p;
}

cTV_3DVECTOR Global(VelmorBaseObject& object) {
  cTV_3DVECTOR p{object.XPos, object.YPos, object.ZPos};
  object.GetGlobalPosition(p.x, p.y, p.z);
  return p;
}

cTV_3DVECTOR Centre(VelmorEntity& entity) {
  cTV_3DVECTOR p;
  entity.GetCenterPoint(p.x, p.y, p.z);
  return p;
}

float Distance3D(const cTV_3DVECTOR& a, const cTV_3DVECTOR& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

float Horizontal(const cTV_3DVECTOR& a, const cTV_3DVECTOR& b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

int Truncate(double x) {
  return static_cast<int>(x);
}

// Rnd(0, 100) against the truncated chance.
bool Roll(float chance) {
  return velmor::Random::Double(0.0, 100.0) < static_cast<double>(Truncate(chance));
}

// Where a firearm's shot leaves: the flash mesh at the muzzle, the muzzle pivot, or (a weapon
// without either) the attacker's three-quarter point, where its line of fire starts.
cTV_3DVECTOR Muzzle(const VelmorActor& attacker, const VelmorWeapon* weapon) {
  std::shared_ptr<Velmor3DMesh> mesh;
  if (weapon && weapon->MuzzleFlash && weapon->MuzzleFlash->Mesh) {
    mesh = weapon->MuzzleFlash->Mesh;
  } else if (weapon && weapon->MuzzlePivot) {
    mesh = weapon->MuzzlePivot;
  }
  if (mesh) {
    cTV_3DVECTOR p;
    mesh->GetGlobalPosition(p.x, p.y, p.z);
    return p;
  }
  return ThreeQuarter(attacker);
}

float FacingAngle(int direction) {
  switch (direction) {
    case 1:
      return 292.5f;
    case 2:
      return 112.5f;
    case 3:
      return 22.5f;
    case 4:
      return 202.5f;
    case 5:
      return 337.5f;
    case 6:
      return 247.5f;
    case 7:
      return 67.5f;
    case 8:
      return 157.5f;
    default:
      return 0.0f;
  }
}

int HitDirectionFrom(float fromX, float fromZ, float toX, float toZ, int facing) {
  const float a = std::atan2(toZ - fromZ, toX - fromX) * kDegrees + 202.5f;
  return std::fabs(a - FacingAngle(facing)) > 90.0f ? VelmorActor::HITDIRECTION_FRONT
                                                    : VelmorActor::HITDIRECTION_BACK;
}

cTV_3DVECTOR NormalFrom(float dx, float dz) {
  const float a = (std::atan2(dz, dx) * kDegrees + 202.5f) / kDegrees;
  return {std::cos(a), 0.0f, std::sin(a)};
}

// A soldier and an entity face a hit the same way: away from the attacker.
cTV_3DVECTOR FacingAway(VelmorActor& attacker, VelmorBaseObject& target) {
  const cTV_3DVECTOR a = Global(attacker), t = Global(target);
  return NormalFrom(t.x - a.x, t.z - a.z);
}

// Rnd(min, max) x modifier x armour factor, capped at max; negative results become 0 unless the
// weapon heals (both bounds negative), when they stay at least min. Worked in double precision, so
// that an exact tenth (armour 90) is not truncated a point short.
double Capped(double min, double max, double modifier, double armourFactor) {
  double damage = velmor::Random::Double(min, max) * modifier * armourFactor;
  damage = std::min(damage, max);
  if (max < 0.0 && min < 0.0) {
    damage = std::max(damage, min);
  } else if (damage < 0.0) {
    damage = 0.0;
  }
  return damage;
}

double ArmourFactor(const VelmorActor& target, int direction, int damageType) {
  const double armour = std::min(static_cast<double>(target.GetArmorValue(direction, damageType)),
                                 static_cast<double>(VelmorAttackResult::MaxArmorEffect));
  return (100.0 - armour) * 0.01;
}

// The chance from its parts: cover, mode, range and the two skills.
// How many of the eight rays from the start to the corners of the box at the position reach the
// corner: nothing in the way, or what they meet lies within 0.25 of the corner.
int ReachingCorners(const cTV_3DVECTOR& start, const cTV_3DVECTOR& at, const cTV_3DVECTOR& boxMin,
                    const cTV_3DVECTOR& boxMax) {
  cTV_COLLISIONRESULT hit;
  int reaching = 0;
  for (int corner = 0; corner < 8; ++corner) {
    const cTV_3DVECTOR aim{at.x + ((corner & 1) ? boxMax.x : boxMin.x),
                           at.y + ((corner & 2) ? boxMax.y : boxMin.y),
                           at.z + ((corner & 4) ? boxMax.z : boxMin.z)};
    Ray(start, aim, hit);
    if (!hit.bHasCollided || Distance3D(hit.vCollisionImpact, aim) < 0.25f) ++reaching;
  }
  return reaching;
}

float CoverFactor(int reaching) {
  static constexpr float kFactors[] = {1.0f, 25.0f, 50.0f, 75.0f};
  return reaching >= 0 && reaching < 4 ? kFactors[reaching] : 100.0f;
}

float ModeFactor(int mode) {
  if (mode == VelmorActor::ATTACKMODE_SNAPSHOT) return 0.75f;
  if (mode == VelmorActor::ATTACKMODE_AUTO) return 0.6f;
  return 1.0f;
}

float Combine(float physical, int mode, float base, float attacking, float defending,
              const char* logText, float* modifierOut) {
  attacking = std::max(attacking, 0.001f);
  defending = std::max(defending, 0.001f);
  const float modifier = (attacking - defending) / 100.0f;
  if (modifierOut) *modifierOut = modifier;
  if (modifier < -1.0f || modifier > 1.0f) {
    TDebugger::DebugLog(std::string(logText) + velmor::FormatFloat(modifier), 1);
  }
  const int chance =
      Truncate(physical * ModeFactor(mode) * base + VelmorAttackResult::SkillFactor * modifier);
  if (chance < VelmorAttackResult::MinHitChance) {
    return static_cast<float>(VelmorAttackResult::MinHitChance);
  }
  if (chance > VelmorAttackResult::MaxHitChance) {
    return static_cast<float>(VelmorAttackResult::MaxHitChance);
  }
  return static_cast<float>(chance);
}

// The skill the attack uses: melee mode the melee skill, else by the weapon's kind; -1 for a
// combination the rules do not list.
float AttackingSkill(const VelmorActor& attacker) {
  if (attacker.AttackMode == VelmorActor::ATTACKMODE_MELEE) {
    return static_cast<float>(attacker.MeleeSkill);
  }
  if (!attacker.Weapon) return -1.0f;
  const VelmorWeapon& w = *attacker.Weapon;
  switch (w.WeaponType) {
    case VelmorWeapon::WEAPONTYPE_FIREARM:
      if (w.FirearmType == VelmorWeapon::FIREARMTYPE_HANDGUN) {
        return static_cast<float>(attacker.HandgunSkill);
      }
      if (w.FirearmType == VelmorWeapon::FIREARMTYPE_RIFLE) {
        return static_cast<float>(attacker.RifleSkill);
      }
      return -1.0f;
    case VelmorWeapon::WEAPONTYPE_PROJECTILE:
      return static_cast<float>(attacker.ThrowingSkill);
    case VelmorWeapon::WEAPONTYPE_MELEE:
      return static_cast<float>(attacker.MeleeSkill);
    default:
      return -1.0f;
  }
}

// A point beside the aim, `factor` half-extents of the target's box to the left or right of the
// line of fire, at the aim's height.
cTV_3DVECTOR Deviated(const cTV_3DVECTOR& aim, const VelmorBaseObject& target, float heading,
                      float factor) {
  const float half = std::max(0.5f * (target.StaticBoxMax.x - target.StaticBoxMin.x),
                              0.5f * (target.StaticBoxMax.z - target.StaticBoxMin.z)) *
                     factor;
  const float angle = (velmor::Random::Int(0, 1) == 1 ? heading + 90.0f : heading - 90.0f);
  const float r = angle / kDegrees;
  return {aim.x + std::cos(r) * half, aim.y, aim.z + std::sin(r) * half};
}

// The missed shot's line: from the muzzle through the deviated point out to the weapon's range.
cTV_3DVECTOR TracedEnd(const cTV_3DVECTOR& muzzle, const cTV_3DVECTOR& through, float range) {
  cTV_3DVECTOR d{through.x - muzzle.x, through.y - muzzle.y, through.z - muzzle.z};
  const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  if (length > 0.0f) d = {d.x / length, d.y / length, d.z / length};
  return {muzzle.x + d.x * range, muzzle.y + d.y * range, muzzle.z + d.z * range};
}

void FillAutoTable(const VelmorAttackResult& record, VelmorWeapon* weapon, int n) {
  if (!weapon) return;
  const int count =
      std::clamp(n, 0, static_cast<int>(weapon->AdditionalPrecalculatedAttacks.size()));
  for (int i = 0; i < count; ++i) {
    weapon->AdditionalPrecalculatedAttacks[static_cast<std::size_t>(i)] = record.Clone();
  }
}

}  // namespace

// ---- The record ----

VelmorAttackResult::Ptr VelmorAttackResult::Clone() const {
  auto copy = std::make_shared<VelmorAttackResult>();
  copy->Hits = Hits;
  copy->DamageDone = DamageDone;
  copy->HitDirection = HitDirection;
  copy->CausesPain = CausesPain;
  copy->Attacker = Attacker;
  copy->TargetType = TargetType;
  copy->Target = Target;
  copy->BulletStart = BulletStart;
  copy->ImpactPoint = ImpactPoint;
  copy->ImpactNormal = ImpactNormal;
  return copy;
}

std::uint64_t VelmorAttackResult::RaysCast() {
  return g_rays.load(std::memory_order_relaxed);
}

// ---- Chances ----

float VelmorAttackResult::CalculatePhysicalHitChance(float sx, float sy, float sz, float px,
                                                     float py, float pz, const cTV_3DVECTOR& boxMin,
                                                     const cTV_3DVECTOR& boxMax) {
  return CoverFactor(ReachingCorners({sx, sy, sz}, {px, py, pz}, boxMin, boxMax));
}

VelmorAttackResult::HitChancePreview VelmorAttackResult::PreviewActorHitChance(
    VelmorActor& attacker, VelmorActor& target) {
  HitChancePreview p;
  if (target.Unmissable == 1 || attacker.CanMiss() == 0) {
    p.Chance = 100.0f;
    return p;
  }
  if (attacker.Weapon && attacker.Weapon->Stunned == 1) return p;
  const cTV_3DVECTOR from = ThreeQuarter(attacker);
  cTV_COLLISIONRESULT hit;
  Ray(from, ThreeQuarter(target), hit);
  if (attacker.GetWeaponType(1) != VelmorWeapon::WEAPONTYPE_PROJECTILE && hit.bHasCollided) {
    p.LineOfFireBlocked = 1;
    p.Chance = 1.0f;
    return p;
  }
  const cTV_3DVECTOR at = Global(target);
  p.ReachingRays = ReachingCorners(from, at, target.StaticBoxMin, target.StaticBoxMax);
  p.CoverFactor = CoverFactor(p.ReachingRays);
  p.Distance = Horizontal(at, from);
  p.RangeFactor = attacker.GetCurrentToHitPoints(p.Distance);
  float attacking = AttackingSkill(attacker);
  float defending = 0.0f;
  if (attacking < 0.0f) {
    attacking = 0.0f;
  } else {
    defending =
        static_cast<float>(target.AgilitySkill + target.SpeedSkill + target.MeleeSkill) / 3.0f;
  }
  p.ModeFactor = ModeFactor(attacker.AttackMode);
  p.Chance = Combine(p.CoverFactor, attacker.AttackMode, p.RangeFactor, attacking, defending,
                     "Invalid Skill Modifier:", &p.SkillModifier);
  return p;
}

std::vector<VelmorAttackResult::HitChancePreview> VelmorAttackResult::PreviewHitChances(
    const ActorPtr& attacker) {
  std::vector<HitChancePreview> previews;
  if (!attacker) return previews;
  const auto level = attacker->LevelOrCurrent();
  if (!level) return previews;
  for (const auto& [name, object] : level->ObjectList) {
    auto target = std::dynamic_pointer_cast<VelmorActor>(object);
    if (!target || target == attacker || target->IsEnabled() != 1) continue;
    if (target->Team == attacker->Team && attacker->CanTargetAllies() != 1) continue;
    HitChancePreview p = PreviewActorHitChance(*attacker, *target);
    p.Target = target;
    previews.push_back(std::move(p));
  }
  return previews;
}

float VelmorAttackResult::CalculateActorHitChance(VelmorActor& attacker, VelmorActor& target) {
  return PreviewActorHitChance(attacker, target).Chance;
}

float VelmorAttackResult::CalculateEntityHitChance(VelmorActor& attacker, VelmorEntity& target) {
  if (target.UnMissable == 1) return 100.0f;
  if (attacker.CanMiss() == 0) return 100.0f;
  const cTV_3DVECTOR from = ThreeQuarter(attacker);
  const cTV_3DVECTOR centre = Centre(target);
  cTV_COLLISIONRESULT hit;
  Ray(from, centre, hit);
  if (attacker.GetWeaponType(1) != VelmorWeapon::WEAPONTYPE_PROJECTILE && hit.bHasCollided &&
      BodyTag(hit.iEntityID) != target.getName()) {
    return 1.0f;
  }
  const cTV_3DVECTOR at = Global(target);
  const float physical =
      CoverFactor(ReachingCorners(from, at, target.StaticBoxMin, target.StaticBoxMax));
  const float base = attacker.GetCurrentToHitPoints(Horizontal(at, from));
  const float attacking = std::max(AttackingSkill(attacker), 0.0f);
  return Combine(physical, attacker.AttackMode, base, attacking, 0.001f,
                 "Invalid SkillModifier:", nullptr);
}

// ---- Damage ----

int VelmorAttackResult::CalculateActorDamage(VelmorActor& attacker, VelmorActor& target,
                                             int direction) {
  double min = 0.0, max = 0.0, modifier = 1.0;
  const VelmorWeapon* w = attacker.Weapon.get();
  const bool listed = w && (w->WeaponType == VelmorWeapon::WEAPONTYPE_FIREARM ||
                            w->WeaponType == VelmorWeapon::WEAPONTYPE_PROJECTILE ||
                            w->WeaponType == VelmorWeapon::WEAPONTYPE_MELEE);
  if (attacker.AttackMode != VelmorActor::ATTACKMODE_MELEE) {
    if (listed) {
      min = w->MinimumDamage;
      max = w->MaximumDamage;
    }
  } else if (w) {
    min = w->MinimumDamage;
    max = w->MaximumDamage;
  } else {
    min = 1.0;
    max = attacker.MeleeDamage;
    modifier = (attacker.MeleeSkill - target.EnduranceSkill + attacker.StrengthSkill) * 0.01;
  }
  double damage = Capped(min, max, modifier,
                         ArmourFactor(target, direction, attacker.GetAttackingDamageType()));
  const double passive = 1.0 - 0.05 * std::min(target.PassiveDefenseActionPoints, 10);
  target.SubtractPassiveDefenseActionPoints(10);
  damage *= passive;
  return Truncate(damage);
}

int VelmorAttackResult::CalculateEntityDamage(VelmorActor& attacker, VelmorEntity& /*target*/) {
  const VelmorWeapon* w = attacker.Weapon.get();
  if (attacker.AttackMode == VelmorActor::ATTACKMODE_MELEE) {
    if (w) return velmor::Random::Int(w->MinimumDamage, w->MaximumDamage);
    return velmor::Random::Int(0, attacker.MeleeSkill);
  }
  if (w && (w->WeaponType == VelmorWeapon::WEAPONTYPE_FIREARM ||
            w->WeaponType == VelmorWeapon::WEAPONTYPE_PROJECTILE)) {
    return velmor::Random::Int(w->MinimumDamage, w->MaximumDamage);
  }
  return 0;
}

int VelmorAttackResult::CalculateExplosionDamage(const cTV_3DVECTOR& centre, VelmorActor& actor,
                                                 float strength, int direction, float radius) {
  const double min = strength * 50.0, max = strength * 100.0;
  double d = Horizontal(Global(actor), centre);
  if (d > 0.5) d -= 0.5;
  const double modifier = 1.0 - d / radius;
  return Truncate(Capped(min, max, modifier,
                         ArmourFactor(actor, direction, VelmorWeapon::DAMAGETYPE_EXPLOSIVE)));
}

// ---- Directions and normals ----

int VelmorAttackResult::CalculateActorHitDirection(VelmorActor& attacker, VelmorActor& target) {
  const cTV_3DVECTOR a = Global(attacker), t = Global(target);
  return HitDirectionFrom(a.x, a.z, t.x, t.z, target.StandardDirection);
}

int VelmorAttackResult::CalculateExplosionHitDirection(float cx, float cz, VelmorActor& actor) {
  const cTV_3DVECTOR t = Global(actor);
  return HitDirectionFrom(cx, cz, t.x, t.z, actor.StandardDirection);
}

cTV_3DVECTOR VelmorAttackResult::CalculateActorHitNormal(VelmorActor& attacker,
                                                         VelmorActor& target) {
  return FacingAway(attacker, target);
}

cTV_3DVECTOR VelmorAttackResult::CalculateEntityHitNormal(VelmorActor& attacker,
                                                          VelmorEntity& target) {
  return FacingAway(attacker, target);
}

cTV_3DVECTOR VelmorAttackResult::CalculateExplosionNormal(float cx, float cz, VelmorActor& actor) {
  const cTV_3DVECTOR t = Global(actor);
  return NormalFrom(t.x - cx, t.z - cz);
}

// ---- Resolvers ----

namespace {

using ActorPtr = VelmorAttackResult::ActorPtr;

// The rules of one kind of target that are plain values.
struct TargetRules {
  int Kind = 0;  // VelmorActor::ATTACKOBJECT_ACTOR or ATTACKOBJECT_ENTITY
  // How far beside the target a miss passes, in half-extents of its box.
  float MissSpread = 0.0f;
  // The side a miss records (an entity has no sides: 0, as a new record has).
  int MissDirection = 0;
  // Personal shields guard soldiers against shots aimed at them: only a shot at a soldier stops at
  // a shield in its way.
  bool StoppedByShields = false;
  // The muzzle is read from the model's bones, which the step of a soldier nobody sees leaves
  // behind; a shot at a soldier brings them up to date first.
  bool UpdatesUnseenWeapon = false;
};

// What the resolvers ask of a target, by its kind: the aim point, the chance, what a connecting
// attack does, and the rules above.
struct ActorTarget {
  using Object = VelmorActor;
  static constexpr TargetRules Rules{.Kind = VelmorActor::ATTACKOBJECT_ACTOR,
                                     .MissSpread = 1.42f,
                                     .MissDirection = VelmorActor::HITDIRECTION_BACK,
                                     .StoppedByShields = true,
                                     .UpdatesUnseenWeapon = true};

  // A soldier's armour depends on the side struck, so the side comes first.
  static void Connect(VelmorAttackResult& r, VelmorActor& attacker, VelmorActor& target) {
    r.HitDirection = VelmorAttackResult::CalculateActorHitDirection(attacker, target);
    r.DamageDone = VelmorAttackResult::CalculateActorDamage(attacker, target, r.HitDirection);
  }
  // A shot that connects lands at the three-quarter point whatever the ray met first.
  static bool LandsWhereRayMet(VelmorActor& /*target*/, const cTV_COLLISIONRESULT& /*hit*/) {
    return false;
  }
  static cTV_3DVECTOR Aim(VelmorActor& target) { return ThreeQuarter(target); }
  static float Chance(VelmorActor& attacker, VelmorActor& target) {
    return VelmorAttackResult::CalculateActorHitChance(attacker, target);
  }
};

struct EntityTarget {
  using Object = VelmorEntity;
  static constexpr TargetRules Rules{.Kind = VelmorActor::ATTACKOBJECT_ENTITY,
                                     .MissSpread = 1.732f};

  // An entity's centre may lie inside a large body: where the line of fire meets the entity's own
  // body first, a shot that connects lands there, facing the way that surface does.
  static bool LandsWhereRayMet(VelmorEntity& target, const cTV_COLLISIONRESULT& hit) {
    if (!hit.bHasCollided || !target.PhysicsControlMechanism) return false;
    const auto& m = *target.PhysicsControlMechanism;
    const int handle = m.RigidBody    ? m.RigidBody->TVPhysicsHandle
                       : m.StaticBody ? m.StaticBody->TVPhysicsHandle
                                      : 0;
    return handle != 0 && handle == hit.iEntityID;
  }
  static cTV_3DVECTOR Aim(VelmorEntity& target) { return Centre(target); }
  static float Chance(VelmorActor& attacker, VelmorEntity& target) {
    return VelmorAttackResult::CalculateEntityHitChance(attacker, target);
  }
  static void Connect(VelmorAttackResult& r, VelmorActor& attacker, VelmorEntity& target) {
    r.DamageDone = VelmorAttackResult::CalculateEntityDamage(attacker, target);
  }
};

// The tag of what a ray met when it is a personal shield (a tagged body that is no level object),
// else empty.
std::string ShieldMet(const cTV_COLLISIONRESULT& hit) {
  if (!hit.bHasCollided) return {};
  std::string tag = BodyTag(hit.iEntityID);
  return !LevelObject(tag) && IsShieldTag(tag) ? tag : std::string();
}

void StopAtShield(VelmorAttackResult& r, const std::string& tag) {
  r.HitShield = 1;
  r.ShieldActor = ShieldWearer(tag);
}

void LandWhereRayMet(VelmorAttackResult& r, const cTV_COLLISIONRESULT& hit) {
  r.ImpactPoint = hit.vCollisionImpact;
  r.ImpactNormal = hit.vCollisionNormal;
}

// A new record of the attacker's attack on the target; an empty one (no attacker) when either is
// missing.
template <class T>
VelmorAttackResult::Ptr Addressed(const ActorPtr& attacker,
                                  const std::shared_ptr<typename T::Object>& target) {
  auto r = std::make_shared<VelmorAttackResult>();
  if (!attacker || !target) return r;
  r->Attacker = attacker;
  r->Target = target;
  r->TargetType = T::Rules.Kind;
  r->CausesPain = attacker->CausesPain();
  return r;
}

template <class T>
VelmorAttackResult::Ptr Shoot(const ActorPtr& attacker,
                              const std::shared_ptr<typename T::Object>& target, int extraShots,
                              VelmorWeapon* weapon) {
  auto r = Addressed<T>(attacker, target);
  if (!r->Attacker) return r;
  if (T::Rules.UpdatesUnseenWeapon && attacker->Visible == 0) attacker->ForceWeaponUpdate();
  const cTV_3DVECTOR muzzle = Muzzle(*attacker, weapon);
  const cTV_3DVECTOR aim = T::Aim(*target);
  cTV_COLLISIONRESULT hit;
  Ray(muzzle, aim, hit);
  r->BulletStart = muzzle;
  const bool landsWhereRayMet = T::LandsWhereRayMet(*target, hit);
  if (Roll(T::Chance(*attacker, *target))) {
    r->Hits = 1;
    const std::string shield = T::Rules.StoppedByShields ? ShieldMet(hit) : std::string();
    if (!shield.empty()) {
      StopAtShield(*r, shield);
      LandWhereRayMet(*r, hit);
    } else {
      T::Connect(*r, *attacker, *target);
      if (landsWhereRayMet) {
        LandWhereRayMet(*r, hit);
      } else {
        r->ImpactPoint = aim;
        r->ImpactNormal = FacingAway(*attacker, *target);
      }
    }
  } else {
    // The miss flies past the target to the weapon's range and hits whatever lies in its way.
    r->Hits = 0;
    r->DamageDone = 0;
    r->HitDirection = T::Rules.MissDirection;
    const cTV_3DVECTOR through =
        Deviated(aim, *target, target->GetAngleToObject(*attacker), T::Rules.MissSpread);
    const cTV_3DVECTOR end = TracedEnd(muzzle, through, weapon ? weapon->Range : 0.0f);
    Ray(muzzle, end, hit);
    if (hit.bHasCollided) {
      const std::string tag = BodyTag(hit.iEntityID);
      if (auto object = LevelObject(tag)) {
        if constexpr (std::is_same_v<typename T::Object, VelmorActor>) {
          // The soldier shot at is no longer the receiver, so he logs nothing when the trail
          // arrives: the game's log says here what came of the shot at him.
          if (object != target) {
            TDebugger::DebugLog("Attack: " + attacker->getName() + " missed " + target->getName());
          }
        }
        r->Hits = 1;
        r->Target = object;
        r->TargetType = object->GetTargetType();
      } else if (T::Rules.StoppedByShields && IsShieldTag(tag)) {
        StopAtShield(*r, tag);
      }
      LandWhereRayMet(*r, hit);
    } else {
      r->ImpactPoint = end;
      r->ImpactNormal = FacingAway(*attacker, *target);
    }
  }
  FillAutoTable(*r, weapon, extraShots);
  return r;
}

// A thrown weapon leaves from where it is held and lands at the aim, or beside it on a miss.
template <class T>
VelmorAttackResult::Ptr Throw(const ActorPtr& attacker,
                              const std::shared_ptr<typename T::Object>& target) {
  auto r = Addressed<T>(attacker, target);
  if (!r->Attacker) return r;
  r->BulletStart = attacker->Weapon ? Global(*attacker->Weapon) : ThreeQuarter(*attacker);
  const cTV_3DVECTOR aim = T::Aim(*target);
  if (Roll(T::Chance(*attacker, *target))) {
    r->Hits = 1;
    T::Connect(*r, *attacker, *target);
    r->ImpactPoint = aim;
  } else {
    r->HitDirection = T::Rules.MissDirection;
    r->ImpactPoint =
        Deviated(aim, *target, target->GetAngleToObject(*attacker), T::Rules.MissSpread);
  }
  r->ImpactNormal = FacingAway(*attacker, *target);
  return r;
}

// A blow starts and lands at the aim; a missed one has no impact at all.
template <class T>
VelmorAttackResult::Ptr Blow(const ActorPtr& attacker,
                             const std::shared_ptr<typename T::Object>& target) {
  auto r = Addressed<T>(attacker, target);
  if (!r->Attacker) return r;
  r->BulletStart = T::Aim(*target);
  if (Roll(T::Chance(*attacker, *target))) {
    r->Hits = 1;
    T::Connect(*r, *attacker, *target);
    r->ImpactPoint = T::Aim(*target);
    r->ImpactNormal = FacingAway(*attacker, *target);
  } else {
    r->HitDirection = T::Rules.MissDirection;
  }
  return r;
}

}  // namespace

VelmorAttackResult::Ptr VelmorAttackResult::ActorAttacksActor(
    const ActorPtr& attacker, const ActorPtr& target, int extraShots,
    const std::shared_ptr<VelmorWeapon>& weapon) {
  return Shoot<ActorTarget>(attacker, target, extraShots, weapon.get());
}

VelmorAttackResult::Ptr VelmorAttackResult::ActorAttacksEntity(const ActorPtr& attacker,
                                                               const EntityPtr& target,
                                                               int extraShots) {
  return Shoot<EntityTarget>(attacker, target, extraShots,
                             attacker ? attacker->Weapon.get() : nullptr);
}

VelmorAttackResult::Ptr VelmorAttackResult::ActorThrowsAtActor(const ActorPtr& attacker,
                                                               const ActorPtr& target) {
  return Throw<ActorTarget>(attacker, target);
}

VelmorAttackResult::Ptr VelmorAttackResult::ActorThrowsAtEntity(const ActorPtr& attacker,
                                                                const EntityPtr& target) {
  return Throw<EntityTarget>(attacker, target);
}

VelmorAttackResult::Ptr VelmorAttackResult::ActorMeleeAttacksActor(const ActorPtr& attacker,
                                                                   const ActorPtr& target) {
  return Blow<ActorTarget>(attacker, target);
}

VelmorAttackResult::Ptr VelmorAttackResult::ActorMeleeAttacksEntity(const ActorPtr& attacker,
                                                                    const EntityPtr& target) {
  return Blow<EntityTarget>(attacker, target);
}

VelmorAttackResult::Ptr VelmorAttackResult::ActorTakesExplosionDamage(const ActorPtr& actor,
                                                                      const cTV_3DVECTOR& centre,
                                                                      float strength,
                                                                      float radius) {
  auto r = std::make_shared<VelmorAttackResult>();
  if (!actor) return r;
  r->Target = actor;
  r->TargetType = VelmorActor::ATTACKOBJECT_ACTOR;
  r->CausesPain = 1;
  r->BulletStart = centre;
  r->ImpactPoint = ThreeQuarter(*actor);
  r->ImpactNormal = CalculateExplosionNormal(centre.x, centre.z, *actor);
  r->Hits = 1;
  r->HitDirection = CalculateExplosionHitDirection(centre.x, centre.z, *actor);
  r->DamageDone = CalculateExplosionDamage(centre, *actor, strength, r->HitDirection, radius);
  return r;
}

// ---- Flight times ----

float VelmorAttackResult::CalculateAttackActorDuration(const VelmorProspectiveActorState& from,
                                                       const VelmorProspectiveActorState& to,
                                                       float speed) {
  const float stepsPerSecond = 1.0f / static_cast<float>(VelmorGame::FixedDelta);
  return Horizontal(from.Position, to.Position) / (speed * stepsPerSecond);
}

float VelmorAttackResult::CalculateAttackEntityDuration(const VelmorProspectiveActorState& from,
                                                        VelmorEntity& entity, float speed) {
  const float stepsPerSecond = 1.0f / static_cast<float>(VelmorGame::FixedDelta);
  return Horizontal(from.Position, Global(entity)) / (speed * stepsPerSecond);
}
