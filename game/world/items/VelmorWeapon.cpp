// The weapon's values, its part of the entity element, its pivots, reloading and equipping.

#include "game/world/items/VelmorWeapon.h"

#include <libxml/tree.h>

#include <string>
#include <utility>

#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/sound/VelmorSoundEngine.h"
#include "engine/sound/VelmorSoundSample.h"
#include "foundation/debug/TDebugger.h"
#include "game/actors/VelmorActor.h"
#include "game/script/VelmorTutorialSystem.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/content/VelmorLibraryIndex.h"
#include "game/world/items/VelmorAmmunition.h"
#include "game/world/items/VelmorItemStatistics.h"
#include "game/world/objects/ObjectXml.h"
#include "game/world/objects/VelmorHitResult.h"
#include "game/world/particles/VelmorMuzzleFlash.h"
#include "game/world/particles/VelmorParticleSystem.h"

namespace {

// The position in the array stands for the type's value, so the null entries keep the later names
// in their places.
const char* const kWeaponTypeText[] = {nullptr, "Melee", "Firearm", nullptr, "Projectile"};
const char* const kFirearmTypeText[] = {"None", "Handgun", "Rifle"};
const char* const kDamageTypeText[] = {"Blunt",     "Edged",      "Energy",
                                       "Explosive", "Incendiary", "Projectile"};

using Field = velmor::world::Field<VelmorWeapon>;
using Kind = velmor::world::FieldKind;
using W = VelmorWeapon;
using velmor::world::kCloneCopy;
using velmor::world::kNoCopy;

// The weapon's part of the entity element, in the order it is written, then the values of the
// entity and the item its library record carries as well. The record and a clone take the game
// values; the weapon's own state (rounds loaded, stun, fire mode, eject point) only a clone takes,
// and the catalogue entry and whether it is exploding neither: those are the entity's.
const Field kWeaponFields[] = {
    {"CatalogueCategory", &W::CatalogueCategory, Kind::kText, 0, nullptr, {}, kNoCopy},
    {"CatalogueName", &W::CatalogueName, Kind::kText, 0, nullptr, {}, kNoCopy},
    {"FirearmFireSoundFilename", &W::FirearmFireSoundFilename, Kind::kText},
    {"FirearmReloadSoundFilename", &W::FirearmReloadSoundFilename, Kind::kText},
    {"ExplosionSoundFilename", &W::ExplosionSoundFilename, Kind::kText},
    {"WeaponType", &W::WeaponType, Kind::kChoiceOrKeep, 0, nullptr, kWeaponTypeText},
    {"FirearmType", &W::FirearmType, Kind::kChoiceOrKeep, W::FIREARMTYPE_NONE, nullptr,
     kFirearmTypeText},
    {"Exploding", &W::Exploding, Kind::kTrueFalse, 0, nullptr, {}, kNoCopy},
    {"EvaluateAutoShotsOnce", &W::EvaluateAutoShotsOnce, Kind::kTrueFalse},
    {"Stunned", &W::Stunned, Kind::kTrueElseFalse, 0, nullptr, {}, kCloneCopy},
    {"StunTurns", &W::StunTurns, Kind::kInt, 0, nullptr, {}, kCloneCopy},
    {"AimedAPCost", &W::AimedAPCost, Kind::kInt},
    {"SnapAPCost", &W::SnapAPCost, Kind::kInt},
    {"AutoAPCost", &W::AutoAPCost, Kind::kInt},
    {"MeleeAPCost", &W::MeleeAPCost, Kind::kInt},
    {"MinimumDamage", &W::MinimumDamage, Kind::kInt},
    {"MaximumDamage", &W::MaximumDamage, Kind::kInt},
    {"Electrical", &W::Electrical, Kind::kTrueElseFalse},
    {"DamageType", &W::DamageType, Kind::kChoice, W::DAMAGETYPE_PROJECTILE, nullptr,
     kDamageTypeText},
    {"NearAccuracy", &W::NearAccuracy, Kind::kFloat},
    {"MiddleAccuracy", &W::MiddleAccuracy, Kind::kFloat},
    {"FarAccuracy", &W::FarAccuracy, Kind::kFloat},
    {"NearRange", &W::NearRange, Kind::kFloat},
    {"MiddleRange", &W::MiddleRange, Kind::kFloat},
    {"FarRange", &W::FarRange, Kind::kFloat},
    {"Range", &W::Range, Kind::kFloat},
    {"BulletSpeed", &W::BulletSpeed, Kind::kFloat, 0.5},
    // Only 0 and 1 are meaningful; anything else is written, and held from then on, as 0.
    {"CannotMiss", &W::CannotMiss, Kind::kCheckedFlag},
    {"TargetsAllies", &W::TargetsAllies, Kind::kCheckedFlag},
    {"CausesNoPain", &W::CausesNoPain, Kind::kCheckedFlag},
    {"UsesAmmo", &W::UsesAmmo, Kind::kTrueFalse},
    {"CurrentAmmo", &W::CurrentAmmo, Kind::kInt, 0, nullptr, {}, kCloneCopy},
    {"MaximumAmmo", &W::MaximumAmmo, Kind::kInt},
    {"ReloadAPCost", &W::ReloadAPCost, Kind::kInt},
    {"AmmoClass", &W::AmmoClass, Kind::kText},
    {"NoiseRadius", &W::NoiseRadius, Kind::kFloat},
    {"NoiseVolume", &W::NoiseVolume, Kind::kFloat},
    {"AutoFireModeEnabled", &W::AutoFireModeEnabled, Kind::kInt, 0, nullptr, {}, kCloneCopy},
    {"AutoFire", &W::bAutoFireAbility, Kind::kTrueFalseEmptyOrKeep},
    {"MuzzleOffsetX", &W::MuzzleOffsetX, Kind::kFloat},
    {"MuzzleOffsetY", &W::MuzzleOffsetY, Kind::kFloat},
    {"MuzzleOffsetZ", &W::MuzzleOffsetZ, Kind::kFloat},
    {"MountOffsetX", &W::MountOffsetX, Kind::kFloat},
    {"MountOffsetY", &W::MountOffsetY, Kind::kFloat},
    {"MountOffsetZ", &W::MountOffsetZ, Kind::kFloat},
    {"EjectOffsetX", &W::EjectOffsetX, Kind::kFloat, 0, nullptr, {}, kCloneCopy},
    {"EjectOffsetY", &W::EjectOffsetY, Kind::kFloat, 0, nullptr, {}, kCloneCopy},
    {"EjectOffsetZ", &W::EjectOffsetZ, Kind::kFloat, 0, nullptr, {}, kCloneCopy},
    {"HasMuzzleFlash", &W::HasMuzzleFlash, Kind::kTrueFalseOrKeep},
    {"BulletTrailLength", &W::BulletTrailLength, Kind::kFloat, 1.0},
    {"HasBulletTrail", &W::HasBulletTrail, Kind::kTrueFalseOrKeep},
    {"MuzzleFlashScaleX", &W::MuzzleFlashScaleX, Kind::kFloat},
    {"MuzzleFlashScaleY", &W::MuzzleFlashScaleY, Kind::kFloat},
    {"MuzzleFlashScaleZ", &W::MuzzleFlashScaleZ, Kind::kFloat},
    {"MuzzleGroup0BrushCategory", &W::MuzzleGroup0BrushCategory, Kind::kBrushName},
    {"MuzzleGroup0BrushName", &W::MuzzleGroup0BrushName, Kind::kBrushName},
    {"MuzzleGroup1BrushCategory", &W::MuzzleGroup1BrushCategory, Kind::kBrushName},
    {"MuzzleGroup1BrushName", &W::MuzzleGroup1BrushName, Kind::kBrushName},
    {"BulletTrailBrushCategory", &W::BulletTrailBrushCategory, Kind::kBrushName},
    {"BulletTrailBrushName", &W::BulletTrailBrushName, Kind::kBrushName},
    {"ExplosionMeshBrushCategory", &W::ExplosionMeshBrushCategory, Kind::kBrushName},
    {"ExplosionMeshBrushName", &W::ExplosionMeshBrushName, Kind::kBrushName},
    {"MuzzleFlashFilenameAndPath", &W::MuzzleFlashFilenameAndPath, Kind::kText},
    {"MuzzleParticleEffectCategory", &W::MuzzleParticleEffectCategory, Kind::kText},
    {"MuzzleParticleEffectName", &W::MuzzleParticleEffectName, Kind::kText},
    {"ImpactParticleEffectCategory", &W::ImpactParticleEffectCategory, Kind::kText},
    {"ImpactParticleEffectName", &W::ImpactParticleEffectName, Kind::kText},
    {"TrajectoryParticleEffectCategory", &W::TrajectoryParticleEffectCategory, Kind::kText},
    {"TrajectoryParticleEffectName", &W::TrajectoryParticleEffectName, Kind::kText},
    // Written by the entity and the item; here for the record.
    {nullptr, &W::ExplosionType, Kind::kInt},
    {nullptr, &W::ExplosionDuration, Kind::kFloat},
    {nullptr, &W::ExplosionRadius, Kind::kFloat},
    {nullptr, &W::ExplosionStrength, Kind::kFloat},
    {nullptr, &W::ExplosionMassLimit, Kind::kFloat},
    {nullptr, &W::DisplayName, Kind::kText},
    {nullptr, &W::Description, Kind::kText},
    {nullptr, &W::InventoryImageName, Kind::kPath},
    {nullptr, &W::ImageSection<W, &qnUVSection::U1>, Kind::kFloat},
    {nullptr, &W::ImageSection<W, &qnUVSection::V1>, Kind::kFloat},
    {nullptr, &W::ImageSection<W, &qnUVSection::U2>, Kind::kFloat},
    {nullptr, &W::ImageSection<W, &qnUVSection::V2>, Kind::kFloat},
};

}  // namespace

VelmorWeapon::VelmorWeapon() {
  EntityType = ENTITYTYPE_WEAPON;
}

// ---- Queries ----

int VelmorWeapon::DoExtraneousChecks() {
  // A range within 0.001 of zero counts as not given and is derived from Range: with Range 40 the
  // three become 10, 20 and 30. Values that were given are kept, so this must run after the fields
  // are loaded.
  auto unset = [](float v) { return v > -0.001f && v < 0.001f; };
  if (unset(NearRange)) NearRange = 0.25f * Range;
  if (unset(MiddleRange)) MiddleRange = 0.5f * Range;
  if (unset(FarRange)) FarRange = 0.75f * Range;
  return 0;
}

// Firearms and projectiles can make aimed attacks. The snap and automatic queries build on this
// answer, so a change here reaches all three.
int VelmorWeapon::AimedAttackPossible() const {
  return WeaponType == WEAPONTYPE_FIREARM || WeaponType == WEAPONTYPE_PROJECTILE ? 1 : 0;
}
int VelmorWeapon::SnapAttackPossible() const {
  return AimedAttackPossible();
}
int VelmorWeapon::AutoAttackPossible() const {
  // The automatic ability is asked for only once the type allows ranged attacks; a melee weapon
  // gives 0 even if the ability is set.
  return AimedAttackPossible() == 1 ? HasAutoAbility() : 0;
}
int VelmorWeapon::MeleeAttackPossible() const {
  return WeaponType == WEAPONTYPE_MELEE ? 1 : 0;
}

int VelmorWeapon::SetMuzzleOffset(float x, float y, float z) {
  MuzzleOffsetX = x;
  MuzzleOffsetY = y;
  MuzzleOffsetZ = z;
  // The fields are kept even when there is no pivot yet, because CreateMuzzlePivot reads them when
  // it makes one. An existing pivot is moved at once.
  if (MuzzlePivot) MuzzlePivot->SetPosition(x, y, z);
  return 0;
}

std::string VelmorWeapon::GetInventoryDescription() {
  std::string text = Description + "\n\nAP Cost:" + std::to_string(SnapAPCost) +
                     "\nMax Damage:" + std::to_string(MaximumDamage) + "\n";
  // Only a weapon that uses ammunition shows its count, such as "Ammo: 12/30" for 12 rounds loaded
  // out of 30.
  if (UsesAmmo == 1)
    return text + "Ammo: " + std::to_string(CurrentAmmo) + "/" + std::to_string(MaximumAmmo) + "\n";
  return text + "Ammo: N/A";
}

int VelmorWeapon::Stun(float distance, float radius, float strength) {
  const int turns = VelmorHitResult::CalculateStunTurns(distance, radius, strength);
  // Too weak or too distant a blast, giving no turns, leaves an earlier stun untouched.
  if (turns <= 0) return 0;
  Stunned = 1;
  // Stuns add up: 2 turns followed by 3 make 5.
  StunTurns += turns;
  return 0;
}

int VelmorWeapon::ConfirmStatsFromLibrary() {
  if (StatsConfirmed == 1) return 0;
  // Marked before the lookup, so a weapon missing from the library is looked up and logged once,
  // not again when Instantiate follows PreloadResources.
  StatsConfirmed = 1;
  // One of the two names is enough to try the lookup. A weapon with neither has no catalogue entry
  // and keeps the values it was loaded with.
  if (!CatalogueCategory.empty() || !CatalogueName.empty())
    VelmorWeaponStatistics::CheckWeaponAgainstLibrary(*this, CatalogueCategory, CatalogueName);
  return 0;
}

// ---- Equipment ----

int VelmorWeapon::Equip(const std::shared_ptr<VelmorActor>& actor) {
  if (!actor) return 0;
  // The tutorial is told before the soldier takes the weapon, so it hears of the attempt whatever
  // EquipWeapon returns.
  VelmorTutorialSystem::WeaponEquipped();
  return actor->EquipWeapon(std::static_pointer_cast<VelmorWeapon>(shared_from_this()), 1);
}

int VelmorWeapon::EquipTwo(const std::shared_ptr<VelmorActor>& actor) {
  if (!actor) return 0;
  return actor->EquipWeaponTwo(std::static_pointer_cast<VelmorWeapon>(shared_from_this()));
}

int VelmorWeapon::Unequip(const std::shared_ptr<VelmorActor>& actor, int flag) {
  // With no soldier, or nothing in his first weapon slot, there is nothing to take off and the
  // answer is 0.
  return actor && actor->Weapon ? actor->UnEquipWeapon(flag) : 0;
}

int VelmorWeapon::UnequipTwo(const std::shared_ptr<VelmorActor>& actor, int flag) {
  return actor && actor->WeaponTwo ? actor->UnEquipWeaponTwo(flag) : 0;
}

int VelmorWeapon::Show() {
  // The wish to be visible is recorded even for a disabled weapon, whose meshes stay off for now.
  Hidden = 0;
  if (Enabled == 1) ShowMeshes(1);
  return 0;
}

int VelmorWeapon::Hide() {
  Hidden = 1;
  ShowMeshes(0);
  return 0;
}

// ---- Ammunition ----

int VelmorWeapon::Reload(const std::shared_ptr<VelmorAmmunition>& ammunition,
                         const std::shared_ptr<VelmorActor>& /*actor*/) {
  if (!ammunition) return 0;
  // Ammunition of another class is refused before anything changes: both counts stay, no sound
  // plays and the tutorial is not told.
  if (AmmoClass != ammunition->GetClass()) {
    TDebugger::DebugLog("Trying to reload a weapon with ammo class:" + AmmoClass +
                            " with Ammunition of class:" + ammunition->GetClass(),
                        1);
    return 0;
  }
  // Given no soldier, the sound plays at the weapon's own position.
  MakeReloadSound(nullptr);
  VelmorTutorialSystem::WeaponReloaded();
  // All the rounds go in first and the surplus is handed back: 10 loaded plus a clip of 30 makes
  // 40, and with a maximum of 30 the weapon keeps 30 and the clip 10. Capacity is thus the number
  // of rounds still in the clip, not its size.
  CurrentAmmo += ammunition->Capacity;
  ammunition->Capacity = 0;
  if (CurrentAmmo > MaximumAmmo) {
    ammunition->Capacity = CurrentAmmo - MaximumAmmo;
    CurrentAmmo = MaximumAmmo;
  }
  // A clip emptied by the reload is destroyed; one with rounds left over stays for another time.
  if (ammunition->Capacity < 1) ammunition->Destroy();
  return 0;
}

int VelmorWeapon::MakeReloadSound(const std::shared_ptr<VelmorActor>& actor) {
  // The sample is missing when the weapon names no reload sound or was loaded without a sound
  // engine, and then the reload is silent.
  if (!FirearmReloadSound) return 0;
  float x = XPos, y = YPos, z = ZPos;
  if (actor) {
    x = actor->XPos;
    y = actor->YPos;
    z = actor->ZPos;
  }
  FirearmReloadSound->Play(x, y, z);
  return 0;
}

// ---- Pivots and life cycle ----

std::shared_ptr<Velmor3DMesh> VelmorWeapon::MakePivot(const char* name, float x, float y, float z) {
  // Makes a small hidden marker that follows the weapon's mesh. Null when there is no graphics
  // engine or the pivot cannot be made, so users of the three pivots must check for it.
  if (!VelmorGame::GraphicsEngine) return nullptr;
  auto pivot = VelmorGame::GraphicsEngine->CreateMeshPivot(name);
  if (!pivot) return nullptr;
  // The order matters: the pivot goes to the weapon's place, is hung under the base mesh, and only
  // then takes its offset, which from that point is relative to the mesh.
  pivot->SetPosition(XPos, YPos, ZPos);
  if (BaseMesh) pivot->SetParent(BaseMesh.get());
  pivot->SetScale(0.1f, 0.1f, 0.1f);
  pivot->SetPosition(x, y, z);
  pivot->Disable(1);
  return pivot;
}

int VelmorWeapon::CreateMuzzlePivot() {
  MuzzlePivot = MakePivot("WeaponMuzzle", MuzzleOffsetX, MuzzleOffsetY, MuzzleOffsetZ);
  return 0;
}
int VelmorWeapon::CreateEjectPivot() {
  EjectPivot = MakePivot("WeaponEject", EjectOffsetX, EjectOffsetY, EjectOffsetZ);
  return 0;
}
int VelmorWeapon::CreateMountPivot() {
  MountPivot = MakePivot("WeaponMount", MountOffsetX, MountOffsetY, MountOffsetZ);
  return 0;
}

int VelmorWeapon::LoadParticleSystems() {
  auto load = [](std::shared_ptr<VelmorParticleSystem>& slot, const std::string& category,
                 const std::string& name, int destroyWhenSpent, const char* failure) {
    // Both PreloadResources and Instantiate come here, so a slot already filled, by an earlier
    // call or by cloning, is left alone. An effect with no category or no name is skipped without
    // a log line, since the weapon simply has none.
    if (slot || category.empty() || name.empty()) return;
    slot = VelmorParticleSystem::LoadFromLibrary(category, name);
    if (!slot) {
      TDebugger::DebugLog(failure, 1);
      return;
    }
    // Set to 1 for the muzzle effect and 0 for the impact and trajectory effects.
    slot->DestroyWhenSpent = destroyWhenSpent;
  };
  load(ImpactParticleEffect, ImpactParticleEffectCategory, ImpactParticleEffectName, 0,
       "VelmorWeapon->LoadParticleSystems:Impact ParticleEffect is Null");
  load(MuzzleParticleEffect, MuzzleParticleEffectCategory, MuzzleParticleEffectName, 1,
       "VelmorWeapon->LoadParticleSystems:Muzzle ParticleEffect is Null");
  load(TrajectoryParticleEffect, TrajectoryParticleEffectCategory, TrajectoryParticleEffectName, 0,
       "VelmorWeapon->LoadParticleSystems:Trajacetory ParticleEffect is Null");
  return 0;
}

namespace {

// The sphere a thrown weapon shows while it explodes, painted with its brush; null (logged)
// without one.
std::shared_ptr<Velmor3DMesh> MakeExplosionSphere(const VelmorWeapon& w) {
  if (!VelmorGame::GraphicsEngine) return nullptr;
  // Built at the full blast radius, so that scale 1 is the finished explosion; Instantiate shrinks
  // it to 0.001 to begin with.
  auto sphere =
      VelmorGame::GraphicsEngine->CreateSphere(w.ExplosionRadius, 32, 32, "ExplosionMesh");
  if (!sphere) {
    TDebugger::DebugLog("VelmorWeapon->PreloadResources:ExplosionMesh_Preload is Null", 1);
    return nullptr;
  }
  auto brush =
      VelmorBrushLibraryIndex::GetBrush(w.ExplosionMeshBrushCategory, w.ExplosionMeshBrushName);
  if (brush) {
    sphere->Paint_Paint(brush, 0);
  } else {
    // A missing brush is only logged: the sphere is still returned, unpainted.
    TDebugger::DebugLog("VelmorWeapon->PreloadResources:Explosion Brush is Null", 1);
  }
  sphere->DisableShadowCasting();
  return sphere;
}

// The template every bullet trail of the weapon is copied from, painted and hidden.
std::shared_ptr<Velmor3DMesh> MakeBulletTrail(const VelmorWeapon& w) {
  if (!VelmorGame::GraphicsEngine) return nullptr;
  auto trail = VelmorGame::GraphicsEngine->CreateBulletTrailMesh();
  if (!trail) {
    TDebugger::DebugLog("VelmorWeapon->PreloadResources:BulletTrailMesh Is Null", 1);
    return nullptr;
  }
  auto brush =
      VelmorBrushLibraryIndex::GetBrush(w.BulletTrailBrushCategory, w.BulletTrailBrushName);
  // Painted and kept as the group's brush: every trail fired paints itself with a clone of it.
  if (brush) {
    trail->Paint(brush, 0, 0);
  } else {
    TDebugger::DebugLog("VelmorWeapon->PreloadResources:BulletTrail Brush Is Null", 1);
  }
  // Hidden because it is only a source for copies and is not itself a trail in flight.
  trail->Disable(1);
  return trail;
}

// The muzzle-flash mesh of the weapon's file, its two groups painted with their brushes; null
// (logged) when the file gives none. Hidden until the weapon places it: a flash must never show
// where it was loaded.
std::shared_ptr<Velmor3DMesh> MakeMuzzleFlash(const VelmorWeapon& w) {
  if (!VelmorGame::GraphicsEngine) return nullptr;
  auto flash = VelmorGame::GraphicsEngine->LoadMesh(w.MuzzleFlashFilenameAndPath,
                                                    w.MuzzleFlashFilenameAndPath, 0, 0);
  if (!flash) {
    TDebugger::DebugLog("VelmorWeapon->PreloadResources:MuzzleFlash.Mesh_Preload is Null", 1);
    return nullptr;
  }
  const auto paint = [&flash](int group, const std::string& category, const std::string& name,
                              const char* failure) {
    // Each group is painted independently, so one missing brush costs that group its paint and
    // leaves the other as intended.
    if (auto brush = VelmorBrushLibraryIndex::GetBrush(category, name)) {
      flash->Paint(brush, group, 0);
    } else {
      TDebugger::DebugLog(failure, 1);
    }
  };
  paint(0, w.MuzzleGroup0BrushCategory, w.MuzzleGroup0BrushName,
        "VelmorWeapon->PreloadResources:MuzzleFlash Brush1 is Null");
  paint(1, w.MuzzleGroup1BrushCategory, w.MuzzleGroup1BrushName,
        "VelmorWeapon->PreloadResources:MuzzleFlash Brush2 is Null");
  flash->DisableShadowCasting();
  flash->Disable(1);
  return flash;
}

// A weapon with a bullet trail gets a new template for its trails.
void RemakeBulletTrail(VelmorWeapon& w) {
  if (w.HasBulletTrail != 1) return;
  // The old template is destroyed before its slot is overwritten; dropping the pointer alone would
  // not take the mesh out through Destroy. If no new one can be made the slot becomes null.
  if (w.BulletTrailMesh) w.BulletTrailMesh->Destroy(1, 0);
  w.BulletTrailMesh = MakeBulletTrail(w);
}

// The flash takes its preloaded mesh (or loads one, and the trail template with it), hung under
// the base mesh at the muzzle so that it follows the weapon wherever it is held or thrown, full
// size and hidden until a shot fires it.
void PlaceMuzzleFlash(VelmorWeapon& w) {
  // The caller must have checked that the weapon has a flash object, as it is dereferenced
  // straight away.
  VelmorMuzzleFlash& flash = *w.MuzzleFlash;
  if (flash.Mesh) flash.Mesh->Destroy(1, 0);
  if (flash.Mesh_Preload) {
    // Moving empties the preload slot, so a later preload, which destroys whatever that slot
    // holds, cannot destroy the mesh now in use.
    flash.Mesh = std::move(flash.Mesh_Preload);
  } else {
    // Reached when nothing was preloaded, as with a cloned weapon, whose flash object starts
    // without a mesh. Such a weapon has had no trail template made by PreloadResources either, so
    // that is made here too.
    flash.Mesh = MakeMuzzleFlash(w);
    RemakeBulletTrail(w);
  }
  // The full size is recorded before the mesh is checked, so the flash knows it even if its file
  // could not be loaded.
  flash.FullScaleX = w.MuzzleFlashScaleX;
  flash.FullScaleY = w.MuzzleFlashScaleY;
  flash.FullScaleZ = w.MuzzleFlashScaleZ;
  if (!flash.Mesh) return;
  flash.Mesh->SetPosition(w.XPos, w.YPos, w.ZPos);
  if (w.BaseMesh) flash.Mesh->SetParent(w.BaseMesh.get());
  // Once the parent is set this is the muzzle offset relative to the base mesh, the same offset
  // the muzzle pivot uses.
  flash.Mesh->SetPosition(w.MuzzleOffsetX, w.MuzzleOffsetY, w.MuzzleOffsetZ);
  flash.Mesh->SetScale(w.MuzzleFlashScaleX, w.MuzzleFlashScaleY, w.MuzzleFlashScaleZ);
  flash.Mesh->Disable(1);
}

}  // namespace

int VelmorWeapon::PreloadResources(int flag) {
  // Does nothing for a weapon already preloaded or already in the world, whose meshes must not be
  // made a second time.
  if (Preloaded == 1 || Instantiated == 1) return 0;
  // Comes first because the library may change the values read below: the explosion type, the
  // flash flag, the brush names and the sound files.
  ConfirmStatsFromLibrary();
  TDebugger::DebugLog("StatsConfirmed");
  VelmorInventoryEntity::PreloadResources(flag);
  if (ExplosionType != EXPLOSIONTYPE_NORMAL) ExplosionMesh_Preload = MakeExplosionSphere(*this);
  // A flash object made earlier, for instance by cloning, is kept and only gets a fresh mesh.
  if (HasMuzzleFlash == 1 && !MuzzleFlash) MuzzleFlash = std::make_shared<VelmorMuzzleFlash>();
  if (MuzzleFlash) {
    if (MuzzleFlash->Mesh_Preload) MuzzleFlash->Mesh_Preload->Destroy(1, 0);
    MuzzleFlash->Mesh_Preload = MakeMuzzleFlash(*this);
  }
  RemakeBulletTrail(*this);
  // Without a sound engine no samples are loaded and the slots stay as they are. A sound with an
  // empty file name is skipped in the same way.
  if (VelmorSoundEngine* sound = VelmorGame::SoundEngine.get()) {
    auto load = [sound](const std::string& file, std::shared_ptr<VelmorSoundSample>& slot,
                        const char* what) {
      if (file.empty()) return;
      slot = sound->LoadSoundSample(file);
      TDebugger::DebugLog(std::string("VelmorWeapon->PreloadResources:Successfully loaded ") +
                          what + " Sound");
    };
    load(FirearmFireSoundFilename, FirearmFireSound, "FirearmFire");
    load(FirearmReloadSoundFilename, FirearmReloadSound, "FirearmReload");
    load(ExplosionSoundFilename, ExplosionSound, "FirearmExplosion");
  }
  LoadParticleSystems();
  return 0;
}

int VelmorWeapon::Instantiate(int flag) {
  if (Instantiated == 1) return 0;
  // Needed here as well for a weapon that was never preloaded; after a preload it returns at once.
  ConfirmStatsFromLibrary();
  // The item's own part goes before the pivots and the flash, because these are hung under the
  // base mesh if there is one at that moment.
  VelmorInventoryEntity::Instantiate(flag);
  // Only firearms get the three pivots, so code that uses them must expect null on melee and
  // projectile weapons.
  if (WeaponType == WEAPONTYPE_FIREARM) {
    CreateMuzzlePivot();
    CreateEjectPivot();
    CreateMountPivot();
    // MakePivot leaves its pivot disabled; with flag 0 the muzzle pivot alone is switched on
    // again.
    if (flag == 0 && MuzzlePivot) MuzzlePivot->Enable();
  }
  LoadParticleSystems();
  if (ExplosionType != EXPLOSIONTYPE_NORMAL) {
    // Takes over the preloaded sphere or makes one now. The preload slot is then emptied, so that
    // the mesh has a single holder in the weapon.
    ExplosionMesh = ExplosionMesh_Preload ? ExplosionMesh_Preload : MakeExplosionSphere(*this);
    ExplosionMesh_Preload.reset();
    if (ExplosionMesh) {
      // Starts almost at a point and hidden, ready to grow when the weapon explodes.
      ExplosionMesh->SetScale(0.001f, 0.001f, 0.001f);
      ExplosionMesh->Disable(1);
      ExplosionMesh->DisableShadowCasting();
      ExplosionMesh->DisableOverlay();
    }
  }
  if (MuzzleFlash) PlaceMuzzleFlash(*this);
  return 0;
}

int VelmorWeapon::Destroy() {
  VelmorInventoryEntity::Destroy();
  // Walks pointers to the slots, not copies of them, so that the reset empties the weapon's own
  // members. After that a second Destroy finds nothing left to destroy here.
  for (auto* mesh : {&MountPivot, &MuzzlePivot, &EjectPivot, &ExplosionMesh, &BulletTrailMesh}) {
    if (*mesh) (*mesh)->Destroy(1, 0);
    mesh->reset();
  }
  if (MuzzleFlash) MuzzleFlash->Destroy();
  MuzzleFlash.reset();
  return 0;
}

int VelmorWeapon::ExportResourceList(std::map<std::string, std::string>& resources) {
  VelmorInventoryEntity::ExportResourceList(resources);
  for (const std::string* file :
       {&FirearmFireSoundFilename, &FirearmReloadSoundFilename, &ExplosionSoundFilename}) {
    // The file name is both key and value, so a sound used twice, or by several weapons, appears
    // once in the list.
    if (!file->empty()) resources[*file] = *file;
  }
  return 0;
}

// ---- File ----

int VelmorWeapon::SaveEntitySpecificsToNode(xmlNode* node) {
  VelmorInventoryEntity::SaveEntitySpecificsToNode(node);
  // The callback is for a flag that is neither 0 nor 1: a CannotMiss of 7 is logged with the
  // weapon's name and saved as false.
  velmor::world::SaveFields(node, *this, kWeaponFields, [this](const char* name, int value) {
    TDebugger::DebugLog("**Warning** Weapon:" + Name + " has a " + name +
                        " state of:" + std::to_string(value) + " - SETTING FALSE");
  });
  return 0;
}

int VelmorWeapon::LoadEntitySpecificsFromNode(xmlNode* node) {
  VelmorInventoryEntity::LoadEntitySpecificsFromNode(node);
  velmor::world::LoadFields(velmor::world::AttributeReader::Quiet(node), *this, kWeaponFields);
  // Runs last, since the ranges missing from the file are worked out from the Range just read.
  DoExtraneousChecks();
  return 0;
}

// Uses the same table as saving and loading, filtered by the copy mark of each field. A new game
// value added to the table without a mark of its own therefore reaches the library refresh as
// well.
void VelmorWeapon::CopyRecordValuesTo(VelmorWeapon& to) const {
  velmor::world::CopyFields(*this, to, kWeaponFields, velmor::world::kRecordCopy);
}

int VelmorWeapon::CloneEntitySpecifics(VelmorEntity& target) {
  VelmorInventoryEntity::CloneEntitySpecifics(target);
  auto* w = dynamic_cast<VelmorWeapon*>(&target);
  // A target that is not a weapon keeps the item values already copied and gets nothing more.
  if (!w) return 0;
  velmor::world::CopyFields(*this, *w, kWeaponFields, kCloneCopy);
  // The clone gets a flash object of its own with no mesh yet; Instantiate supplies one. Sharing
  // the object would have two weapons moving and destroying the same mesh.
  if (HasMuzzleFlash == 1) w->MuzzleFlash = std::make_shared<VelmorMuzzleFlash>();
  auto cloneEffect = [](const std::shared_ptr<VelmorParticleSystem>& effect) {
    // Each effect is cloned so that every weapon plays its own; a weapon without the effect passes
    // on null, which LoadParticleSystems may fill later.
    return effect ? effect->Clone(0) : nullptr;
  };
  w->MuzzleParticleEffect = cloneEffect(MuzzleParticleEffect);
  w->ImpactParticleEffect = cloneEffect(ImpactParticleEffect);
  w->TrajectoryParticleEffect = cloneEffect(TrajectoryParticleEffect);
  return 0;
}
