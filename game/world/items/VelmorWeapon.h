#pragma once
// The item that attacks: a melee weapon, a firearm or a thrown weapon. Its kinds and codes, its
// game values (costs, damage, range bands, ammunition), its part of the entity element, the pivots
// it hangs from and fires out of, its inventory text and how it is equipped.

#include <array>
#include <map>
#include <memory>
#include <string>

#include "game/world/items/VelmorInventoryEntity.h"

class Velmor3DMesh;
class VelmorActor;
class VelmorAmmunition;
class VelmorAttackResult;
class VelmorHitResult;
class VelmorMuzzleFlash;
class VelmorParticleSystem;
class VelmorProspectiveActorState;
class VelmorEntity;
class VelmorSoundSample;

class VelmorWeapon : public VelmorInventoryEntity {
 public:
  static constexpr int WEAPONTYPE_MELEE = 1;
  static constexpr int WEAPONTYPE_FIREARM = 2;
  static constexpr int WEAPONTYPE_PROJECTILE = 4;
  static constexpr int FIREARMTYPE_NONE = 0;
  static constexpr int FIREARMTYPE_HANDGUN = 1;
  static constexpr int FIREARMTYPE_RIFLE = 2;
  static constexpr int DAMAGETYPE_BLUNT = 0;
  static constexpr int DAMAGETYPE_EDGED = 1;
  static constexpr int DAMAGETYPE_ENERGY = 2;
  static constexpr int DAMAGETYPE_EXPLOSIVE = 3;
  static constexpr int DAMAGETYPE_INCENDIARY = 4;
  static constexpr int DAMAGETYPE_PROJECTILE = 5;
  static constexpr float ProjectileDuration = 2.0f;

  VelmorWeapon();

  // ---- Fields (declaration order) ----
  float MuzzleOffsetX = 0.0f, MuzzleOffsetY = 0.0f, MuzzleOffsetZ = 0.0f;
  float EjectOffsetX = 0.0f, EjectOffsetY = 0.0f, EjectOffsetZ = 0.0f;
  float MountOffsetX = 0.0f, MountOffsetY = 0.0f, MountOffsetZ = 0.0f;
  int WeaponType = 0;
  int FirearmType = FIREARMTYPE_NONE;
  int Stunned = 0;
  int StunTurns = 0;
  int AimedAPCost = 0, SnapAPCost = 0, AutoAPCost = 0, MeleeAPCost = 0;
  std::shared_ptr<Velmor3DMesh> ExplosionMesh, ExplosionMesh_Preload;
  std::string ExplosionMeshBrushName, ExplosionMeshBrushCategory;
  int Electrical = 0;
  int MinimumDamage = 0, MaximumDamage = 0;
  int DamageType = DAMAGETYPE_BLUNT;
  float NearAccuracy = 0.0f, MiddleAccuracy = 0.0f, FarAccuracy = 0.0f;
  float NearRange = 0.0f, MiddleRange = 0.0f, FarRange = 0.0f;
  float Range = 0.0f;
  int UsesAmmo = 0;
  int CurrentAmmo = 0, MaximumAmmo = 0;
  int ReloadAPCost = 0;
  std::string AmmoClass;
  int AutoFireModeEnabled = 0;
  int bAutoFireAbility = 0;
  float BulletSpeed = 0.5f;
  std::shared_ptr<Velmor3DMesh> MuzzlePivot, MountPivot, EjectPivot;
  std::string BulletTrailBrushCategory, BulletTrailBrushName;
  int HasBulletTrail = 0;
  std::shared_ptr<Velmor3DMesh> BulletTrailMesh;
  float BulletTrailLength = 0.0f;
  std::string MuzzleGroup0BrushCategory, MuzzleGroup0BrushName, MuzzleGroup1BrushCategory,
      MuzzleGroup1BrushName;
  std::string MuzzleFlashFilenameAndPath;
  float MuzzleFlashScaleX = 0.0f, MuzzleFlashScaleY = 0.0f, MuzzleFlashScaleZ = 0.0f;
  int HasMuzzleFlash = 0;
  std::shared_ptr<VelmorMuzzleFlash> MuzzleFlash;
  std::shared_ptr<VelmorParticleSystem> MuzzleParticleEffect, ImpactParticleEffect,
      TrajectoryParticleEffect;
  std::string MuzzleParticleEffectCategory, MuzzleParticleEffectName, ImpactParticleEffectCategory,
      ImpactParticleEffectName, TrajectoryParticleEffectCategory, TrajectoryParticleEffectName;
  std::string FirearmFireSoundFilename;
  std::shared_ptr<VelmorSoundSample> FirearmFireSound;
  std::string FirearmReloadSoundFilename;
  std::shared_ptr<VelmorSoundSample> FirearmReloadSound;
  std::string ExplosionSoundFilename;
  std::shared_ptr<VelmorSoundSample> ExplosionSound;
  int CannotMiss = 0;
  int TargetsAllies = 0;
  int CausesNoPain = 0;
  std::shared_ptr<VelmorHitResult> ProjectileAttackResult;
  float NoiseVolume = 0.0f, NoiseRadius = 0.0f;
  int StatsConfirmed = 0;
  int Hidden = 0;
  int EvaluateAutoShotsOnce = 0;
  std::array<std::shared_ptr<VelmorAttackResult>, 4> AdditionalPrecalculatedAttacks{};
  float ProjectileTime = 0.0f;

  // ---- Queries ----
  int ConfirmStatsFromLibrary();
  // An EMP blast at `distance` from a blast of that radius and strength: an electrical weapon
  // is out of use for the turns the blast's stun rule gives.
  virtual int Stun(float distance, float radius, float strength);
  int IsElectrical() const { return Electrical; }
  int DoExtraneousChecks();
  int AimedAttackPossible() const;
  int SnapAttackPossible() const;
  int AutoAttackPossible() const;
  int MeleeAttackPossible() const;
  int HasAutoAbility() const { return bAutoFireAbility; }
  int NeedsAmmunition() const { return UsesAmmo; }
  int GetCurrentAmmunition() const { return CurrentAmmo; }
  int GetMaximumAmmunition() const { return MaximumAmmo; }
  const std::string& GetAmmoClass() const { return AmmoClass; }
  int GetReloadAPCost() const { return ReloadAPCost; }
  int SetCurrentAmmo(int n) {
    CurrentAmmo = n;
    return 0;
  }
  int SetMaximumAmmo(int n) {
    MaximumAmmo = n;
    return 0;
  }
  int SetUsesAmmo(int n) {
    UsesAmmo = n;
    return 0;
  }
  int SetAmmoClass(const std::string& ammoClass) {
    AmmoClass = ammoClass;
    return 0;
  }
  // Nothing in the game calls it; it completes the class's operations.
  int SetMuzzleOffset(float x, float y, float z);
  std::string GetInventoryDescription() override;

  // ---- Equipment ----
  int Equip(const std::shared_ptr<VelmorActor>& actor) override;
  int EquipTwo(const std::shared_ptr<VelmorActor>& actor);
  int Unequip(const std::shared_ptr<VelmorActor>& actor, int flag) override;
  int UnequipTwo(const std::shared_ptr<VelmorActor>& actor, int flag);
  int Show();
  int Hide();

  // ---- Ammunition ----
  // Moves rounds from the clip into the magazine; a clip of another class changes nothing.
  int Reload(const std::shared_ptr<VelmorAmmunition>& ammunition,
             const std::shared_ptr<VelmorActor>& actor);
  int MakeReloadSound(const std::shared_ptr<VelmorActor>& actor);

  // ---- Attacks (game/combat/WeaponAttack.cpp: the attack is combat's, under the weapon's names;
  // the rounds, the throw's impulse and flight are the weapon's, items/VelmorWeaponThrow.cpp) ----
  // Fires, strikes or throws at the actor (target type 2) or entity (1); returns the fired trail's
  // flight in steps for a firearm hit with a trail, else 0.0. A precalculated record is replayed
  // instead of resolved; doNotHit 1 shows the shot without applying it.
  float Attack(const std::shared_ptr<VelmorActor>& attacker, int targetType,
               const std::shared_ptr<VelmorActor>& targetActor,
               const std::shared_ptr<VelmorEntity>& targetEntity, int additionalShots,
               const std::shared_ptr<VelmorAttackResult>& precalculated, int* hitCompletion,
               int doNotHit);
  // The first shot of a burst, resolving four more in advance.
  float AttackAuto(const std::shared_ptr<VelmorActor>& attacker, int targetType,
                   const std::shared_ptr<VelmorActor>& targetActor,
                   const std::shared_ptr<VelmorEntity>& targetEntity);
  // Replays the k-th (1 to 4) precalculated shot of the burst.
  float UsePrecalculatedAutoAttack(int k, int* hitCompletion);
  // The rounds of one shot (five in automatic mode); no lower bound.
  int FireAmmo();
  float CalculateActorAttacksActorDuration(const std::shared_ptr<VelmorActor>& attacker,
                                           const std::shared_ptr<VelmorActor>& target,
                                           const VelmorProspectiveActorState& attackerState,
                                           const VelmorProspectiveActorState& targetState);
  float CalculateActorAttacksEntityDuration(const std::shared_ptr<VelmorActor>& attacker,
                                            const std::shared_ptr<VelmorEntity>& target,
                                            const VelmorProspectiveActorState& attackerState);
  static cTV_3DVECTOR CalculateThrowImpulse(float fx, float fy, float fz, float tx, float ty,
                                            float tz, float factor);
  // Nothing in the game calls it; it completes the class's operations.
  cTV_3DVECTOR GetProjectileImpactPoint() const;
  // Thrown weapon in flight and exploding.
  int UpdateProjectileInMotion(float delta) override;
  int IsHappyToEndTurn(int longWait) override;
  int ForceTurnEnd() override;
  int Explode() override;
  int MatchObjectToPhysicsBody() override;
  int UpdateExploding(float delta) override;

  // ---- Pivots and life cycle ----
  int CreateMuzzlePivot();
  int CreateMountPivot();
  int CreateEjectPivot();
  int LoadParticleSystems();
  int PreloadResources(int flag) override;
  int Instantiate(int flag) override;
  int Destroy() override;
  int ExportResourceList(std::map<std::string, std::string>& resources) override;

  // ---- File ----
  // The values the weapon's library record carries (every game value, not the weapon's own state)
  // to another weapon.
  void CopyRecordValuesTo(VelmorWeapon& to) const;
  int SaveEntitySpecificsToNode(xmlNode* node) override;
  int LoadEntitySpecificsFromNode(xmlNode* node) override;
  int CloneEntitySpecifics(VelmorEntity& target) override;

 private:
  // A pivot named `name` under the base mesh at an offset, disabled.
  std::shared_ptr<Velmor3DMesh> MakePivot(const char* name, float x, float y, float z);
};
