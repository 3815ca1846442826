// The weapon's values, its part of the entity element, its pivots, reloading and equipping.

#include "game/world/items/VelmorWeapon.h"

#include <libxml/tree.h>

#include <string>
#include <utility>

#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/sound/VelmorSoundEngine.h"
#include "engine/sound/VelmorSoundSample.h"
#include "foundation/core/NumberText.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/xml/XmlDocument.h"
#include "game/actors/VelmorActor.h"
#include "game/script/VelmorTutorialSystem.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/content/VelmorLibraryIndex.h"
#include "game/world/items/VelmorAmmunition.h"
#include "game/world/items/VelmorItemStatistics.h"
#include "game/world/objects/ObjectXml.h"
#include "game/world/particles/VelmorMuzzleFlash.h"
#include "game/world/particles/VelmorParticleSystem.h"

namespace {

using velmor::world::SetAttribute;
using velmor::world::SetFloatAttribute;

const char* const kWeaponTypeText[] = {nullptr, "Melee", "Firearm", nullptr, "Projectile"};
const char* const kFirearmTypeText[] = {"None", "Handgun", "Rifle"};
const char* const kDamageTypeText[] = {"Blunt",     "Edged",      "Energy",
                                       "Explosive", "Incendiary", "Projectile"};

std::string Text(const xmlNode* node, const char* name) {
  return velmor::xml::Attribute(node, name);
}
bool Has(const xmlNode* node, const char* name) {
  return xmlHasProp(node, reinterpret_cast<const xmlChar*>(name)) != nullptr;
}
int IntOf(const xmlNode* node, const char* name) {
  return static_cast<int>(velmor::ParseDoublePrefix(Text(node, name)));
}
float FloatOf(const xmlNode* node, const char* name) {
  return static_cast<float>(velmor::ParseDoublePrefix(Text(node, name)));
}
int OnlyTrue(const xmlNode* node, const char* name) {
  return Text(node, name) == "True" ? 1 : 0;
}
// "True" 1, "False" 0 (and "" 0 when `emptyIsFalse`), any other text leaves the field.
void TrueFalseKeep(const xmlNode* node, const char* name, int& field, bool emptyIsFalse) {
  const std::string text = Text(node, name);
  if (text == "True") field = 1;
  if (text == "False" || (emptyIsFalse && text.empty())) field = 0;
}
// A brush name read empty stands for "any": "*".
std::string BrushText(const xmlNode* node, const char* name) {
  std::string text = Text(node, name);
  return text.empty() ? "*" : text;
}
void SetInt(xmlNode* node, const char* name, int value) {
  SetAttribute(node, name, std::to_string(value));
}
void SetTrueElseFalse(xmlNode* node, const char* name, int value) {
  SetAttribute(node, name, value == 1 ? "True" : "False");
}

}  // namespace

VelmorWeapon::VelmorWeapon() {
  EntityType = ENTITYTYPE_WEAPON;
}

// ---- Queries ----

int VelmorWeapon::DoExtraneousChecks() {
  auto unset = [](float v) { return v > -0.001f && v < 0.001f; };
  if (unset(NearRange)) NearRange = 0.25f * Range;
  if (unset(MiddleRange)) MiddleRange = 0.5f * Range;
  if (unset(FarRange)) FarRange = 0.75f * Range;
  return 0;
}

int VelmorWeapon::AimedAttackPossible() const {
  return WeaponType == WEAPONTYPE_FIREARM || WeaponType == WEAPONTYPE_PROJECTILE ? 1 : 0;
}
int VelmorWeapon::SnapAttackPossible() const {
  return AimedAttackPossible();
}
int VelmorWeapon::AutoAttackPossible() const {
  return AimedAttackPossible() == 1 ? HasAutoAbility() : 0;
}
int VelmorWeapon::MeleeAttackPossible() const {
  return WeaponType == WEAPONTYPE_MELEE ? 1 : 0;
}

int VelmorWeapon::SetMuzzleOffset(float x, float y, float z) {
  MuzzleOffsetX = x;
  MuzzleOffsetY = y;
  MuzzleOffsetZ = z;
  if (MuzzlePivot) MuzzlePivot->SetPosition(x, y, z);
  return 0;
}

std::string VelmorWeapon::GetInventoryDescription() {
  std::string text = Description + "\n\nAP Cost:" + std::to_string(SnapAPCost) +
                     "\nMax Damage:" + std::to_string(MaximumDamage) + "\n";
  if (UsesAmmo == 1)
    return text + "Ammo: " + std::to_string(CurrentAmmo) + "/" + std::to_string(MaximumAmmo) + "\n";
  return text + "Ammo: N/A";
}

int VelmorWeapon::ConfirmStatsFromLibrary() {
  if (StatsConfirmed == 1) return 0;
  StatsConfirmed = 1;
  if (!CatalogueCategory.empty() || !CatalogueName.empty())
    VelmorWeaponStatistics::CheckWeaponAgainstLibrary(*this, CatalogueCategory, CatalogueName);
  return 0;
}

// ---- Equipment ----

int VelmorWeapon::Equip(const std::shared_ptr<VelmorActor>& actor) {
  if (!actor) return 0;
  VelmorTutorialSystem::WeaponEquipped();
  return actor->EquipWeapon(std::static_pointer_cast<VelmorWeapon>(shared_from_this()), 1);
}

int VelmorWeapon::EquipTwo(const std::shared_ptr<VelmorActor>& actor) {
  if (!actor) return 0;
  return actor->EquipWeaponTwo(std::static_pointer_cast<VelmorWeapon>(shared_from_this()));
}

int VelmorWeapon::Unequip(const std::shared_ptr<VelmorActor>& actor, int flag) {
  return actor && actor->Weapon ? actor->UnEquipWeapon(flag) : 0;
}

int VelmorWeapon::UnequipTwo(const std::shared_ptr<VelmorActor>& actor, int flag) {
  return actor && actor->WeaponTwo ? actor->UnEquipWeaponTwo(flag) : 0;
}

int VelmorWeapon::Show() {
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
  if (AmmoClass != ammunition->GetClass()) {
    TDebugger::DebugLog("Trying to reload a weapon with ammo class:" + AmmoClass +
                            " with Ammunition of class:" + ammunition->GetClass(),
                        1);
    return 0;
  }
  MakeReloadSound(nullptr);
  VelmorTutorialSystem::WeaponReloaded();
  CurrentAmmo += ammunition->Capacity;
  ammunition->Capacity = 0;
  if (CurrentAmmo > MaximumAmmo) {
    ammunition->Capacity = CurrentAmmo - MaximumAmmo;
    CurrentAmmo = MaximumAmmo;
  }
  if (ammunition->Capacity < 1) ammunition->Destroy();
  return 0;
}

int VelmorWeapon::MakeReloadSound(const std::shared_ptr<VelmorActor>& actor) {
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
  if (!VelmorGame::GraphicsEngine) return nullptr;
  auto pivot = VelmorGame::GraphicsEngine->CreateMeshPivot(name);
  if (!pivot) return nullptr;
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
    if (slot || category.empty() || name.empty()) return;
    slot = VelmorParticleSystem::LoadFromLibrary(category, name);
    if (!slot) {
      TDebugger::DebugLog(failure, 1);
      return;
    }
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
  if (w.BulletTrailMesh) w.BulletTrailMesh->Destroy(1, 0);
  w.BulletTrailMesh = MakeBulletTrail(w);
}

// The flash takes its preloaded mesh (or loads one, and the trail template with it), hung under
// the base mesh at the muzzle so that it follows the weapon wherever it is held or thrown, full
// size and hidden until a shot fires it.
void PlaceMuzzleFlash(VelmorWeapon& w) {
  VelmorMuzzleFlash& flash = *w.MuzzleFlash;
  if (flash.Mesh) flash.Mesh->Destroy(1, 0);
  if (flash.Mesh_Preload) {
    flash.Mesh = std::move(flash.Mesh_Preload);
  } else {
    flash.Mesh = MakeMuzzleFlash(w);
    RemakeBulletTrail(w);
  }
  flash.FullScaleX = w.MuzzleFlashScaleX;
  flash.FullScaleY = w.MuzzleFlashScaleY;
  flash.FullScaleZ = w.MuzzleFlashScaleZ;
  if (!flash.Mesh) return;
  flash.Mesh->SetPosition(w.XPos, w.YPos, w.ZPos);
  if (w.BaseMesh) flash.Mesh->SetParent(w.BaseMesh.get());
  flash.Mesh->SetPosition(w.MuzzleOffsetX, w.MuzzleOffsetY, w.MuzzleOffsetZ);
  flash.Mesh->SetScale(w.MuzzleFlashScaleX, w.MuzzleFlashScaleY, w.MuzzleFlashScaleZ);
  flash.Mesh->Disable(1);
}

}  // namespace

int VelmorWeapon::PreloadResources(int flag) {
  if (Preloaded == 1 || Instantiated == 1) return 0;
  ConfirmStatsFromLibrary();
  TDebugger::DebugLog("StatsConfirmed");
  VelmorInventoryEntity::PreloadResources(flag);
  if (ExplosionType != EXPLOSIONTYPE_NORMAL) ExplosionMesh_Preload = MakeExplosionSphere(*this);
  if (HasMuzzleFlash == 1 && !MuzzleFlash) MuzzleFlash = std::make_shared<VelmorMuzzleFlash>();
  if (MuzzleFlash) {
    if (MuzzleFlash->Mesh_Preload) MuzzleFlash->Mesh_Preload->Destroy(1, 0);
    MuzzleFlash->Mesh_Preload = MakeMuzzleFlash(*this);
  }
  RemakeBulletTrail(*this);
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
  ConfirmStatsFromLibrary();
  VelmorInventoryEntity::Instantiate(flag);
  if (WeaponType == WEAPONTYPE_FIREARM) {
    CreateMuzzlePivot();
    CreateEjectPivot();
    CreateMountPivot();
    if (flag == 0 && MuzzlePivot) MuzzlePivot->Enable();
  }
  LoadParticleSystems();
  if (ExplosionType != EXPLOSIONTYPE_NORMAL) {
    ExplosionMesh = ExplosionMesh_Preload ? ExplosionMesh_Preload : MakeExplosionSphere(*this);
    ExplosionMesh_Preload.reset();
    if (ExplosionMesh) {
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
    if (!file->empty()) resources[*file] = *file;
  }
  return 0;
}

// ---- File ----

int VelmorWeapon::SaveEntitySpecificsToNode(xmlNode* node) {
  VelmorInventoryEntity::SaveEntitySpecificsToNode(node);
  SetAttribute(node, "CatalogueCategory", CatalogueCategory);
  SetAttribute(node, "CatalogueName", CatalogueName);
  SetAttribute(node, "FirearmFireSoundFilename", FirearmFireSoundFilename);
  SetAttribute(node, "FirearmReloadSoundFilename", FirearmReloadSoundFilename);
  SetAttribute(node, "ExplosionSoundFilename", ExplosionSoundFilename);
  if (WeaponType >= 1 && WeaponType <= 4 && kWeaponTypeText[WeaponType])
    SetAttribute(node, "WeaponType", kWeaponTypeText[WeaponType]);
  if (FirearmType >= 0 && FirearmType <= 2)
    SetAttribute(node, "FirearmType", kFirearmTypeText[FirearmType]);
  velmor::world::SetTrueFalseAttribute(node, "Exploding", Exploding);
  velmor::world::SetTrueFalseAttribute(node, "EvaluateAutoShotsOnce", EvaluateAutoShotsOnce);
  SetTrueElseFalse(node, "Stunned", Stunned);
  SetInt(node, "StunTurns", StunTurns);
  SetInt(node, "AimedAPCost", AimedAPCost);
  SetInt(node, "SnapAPCost", SnapAPCost);
  SetInt(node, "AutoAPCost", AutoAPCost);
  SetInt(node, "MeleeAPCost", MeleeAPCost);
  SetInt(node, "MinimumDamage", MinimumDamage);
  SetInt(node, "MaximumDamage", MaximumDamage);
  SetTrueElseFalse(node, "Electrical", Electrical);
  if (DamageType >= DAMAGETYPE_BLUNT && DamageType <= DAMAGETYPE_PROJECTILE)
    SetAttribute(node, "DamageType", kDamageTypeText[DamageType]);
  SetFloatAttribute(node, "NearAccuracy", NearAccuracy);
  SetFloatAttribute(node, "MiddleAccuracy", MiddleAccuracy);
  SetFloatAttribute(node, "FarAccuracy", FarAccuracy);
  SetFloatAttribute(node, "NearRange", NearRange);
  SetFloatAttribute(node, "MiddleRange", MiddleRange);
  SetFloatAttribute(node, "FarRange", FarRange);
  SetFloatAttribute(node, "Range", Range);
  SetFloatAttribute(node, "BulletSpeed", BulletSpeed);
  // Only 0 and 1 are meaningful; anything else is written, and held from now on, as 0.
  auto checked = [this, node](const char* name, int& field) {
    if (field != 0 && field != 1) {
      TDebugger::DebugLog("**Warning** Weapon:" + Name + " has a " + name +
                          " state of:" + std::to_string(field) + " - SETTING FALSE");
      field = 0;
    }
    velmor::world::SetTrueFalseAttribute(node, name, field);
  };
  checked("CannotMiss", CannotMiss);
  checked("TargetsAllies", TargetsAllies);
  checked("CausesNoPain", CausesNoPain);
  velmor::world::SetTrueFalseAttribute(node, "UsesAmmo", UsesAmmo);
  SetInt(node, "CurrentAmmo", CurrentAmmo);
  SetInt(node, "MaximumAmmo", MaximumAmmo);
  SetInt(node, "ReloadAPCost", ReloadAPCost);
  SetAttribute(node, "AmmoClass", AmmoClass);
  SetFloatAttribute(node, "NoiseRadius", NoiseRadius);
  SetFloatAttribute(node, "NoiseVolume", NoiseVolume);
  SetInt(node, "AutoFireModeEnabled", AutoFireModeEnabled);
  velmor::world::SetTrueFalseAttribute(node, "AutoFire", bAutoFireAbility);
  SetFloatAttribute(node, "MuzzleOffsetX", MuzzleOffsetX);
  SetFloatAttribute(node, "MuzzleOffsetY", MuzzleOffsetY);
  SetFloatAttribute(node, "MuzzleOffsetZ", MuzzleOffsetZ);
  SetFloatAttribute(node, "MountOffsetX", MountOffsetX);
  SetFloatAttribute(node, "MountOffsetY", MountOffsetY);
  SetFloatAttribute(node, "MountOffsetZ", MountOffsetZ);
  SetFloatAttribute(node, "EjectOffsetX", EjectOffsetX);
  SetFloatAttribute(node, "EjectOffsetY", EjectOffsetY);
  SetFloatAttribute(node, "EjectOffsetZ", EjectOffsetZ);
  velmor::world::SetTrueFalseAttribute(node, "HasMuzzleFlash", HasMuzzleFlash);
  SetFloatAttribute(node, "BulletTrailLength", BulletTrailLength);
  velmor::world::SetTrueFalseAttribute(node, "HasBulletTrail", HasBulletTrail);
  SetFloatAttribute(node, "MuzzleFlashScaleX", MuzzleFlashScaleX);
  SetFloatAttribute(node, "MuzzleFlashScaleY", MuzzleFlashScaleY);
  SetFloatAttribute(node, "MuzzleFlashScaleZ", MuzzleFlashScaleZ);
  SetAttribute(node, "MuzzleGroup0BrushCategory", MuzzleGroup0BrushCategory);
  SetAttribute(node, "MuzzleGroup0BrushName", MuzzleGroup0BrushName);
  SetAttribute(node, "MuzzleGroup1BrushCategory", MuzzleGroup1BrushCategory);
  SetAttribute(node, "MuzzleGroup1BrushName", MuzzleGroup1BrushName);
  SetAttribute(node, "BulletTrailBrushCategory", BulletTrailBrushCategory);
  SetAttribute(node, "BulletTrailBrushName", BulletTrailBrushName);
  SetAttribute(node, "ExplosionMeshBrushCategory", ExplosionMeshBrushCategory);
  SetAttribute(node, "ExplosionMeshBrushName", ExplosionMeshBrushName);
  SetAttribute(node, "MuzzleFlashFilenameAndPath", MuzzleFlashFilenameAndPath);
  SetAttribute(node, "MuzzleParticleEffectCategory", MuzzleParticleEffectCategory);
  SetAttribute(node, "MuzzleParticleEffectName", MuzzleParticleEffectName);
  SetAttribute(node, "ImpactParticleEffectCategory", ImpactParticleEffectCategory);
  SetAttribute(node, "ImpactParticleEffectName", ImpactParticleEffectName);
  SetAttribute(node, "TrajectoryParticleEffectCategory", TrajectoryParticleEffectCategory);
  SetAttribute(node, "TrajectoryParticleEffectName", TrajectoryParticleEffectName);
  return 0;
}

int VelmorWeapon::LoadEntitySpecificsFromNode(xmlNode* node) {
  VelmorInventoryEntity::LoadEntitySpecificsFromNode(node);
  CatalogueCategory = Text(node, "CatalogueCategory");
  CatalogueName = Text(node, "CatalogueName");
  FirearmFireSoundFilename = Text(node, "FirearmFireSoundFilename");
  FirearmReloadSoundFilename = Text(node, "FirearmReloadSoundFilename");
  ExplosionSoundFilename = Text(node, "ExplosionSoundFilename");
  const std::string weaponType = Text(node, "WeaponType");
  for (int k : {WEAPONTYPE_MELEE, WEAPONTYPE_FIREARM, WEAPONTYPE_PROJECTILE}) {
    if (weaponType == kWeaponTypeText[k]) WeaponType = k;
  }
  const std::string firearmType = Text(node, "FirearmType");
  for (int k = FIREARMTYPE_NONE; k <= FIREARMTYPE_RIFLE; ++k) {
    if (firearmType == kFirearmTypeText[k]) FirearmType = k;
  }
  Exploding = OnlyTrue(node, "Exploding");
  NoiseRadius = FloatOf(node, "NoiseRadius");
  NoiseVolume = FloatOf(node, "NoiseVolume");
  EvaluateAutoShotsOnce = OnlyTrue(node, "EvaluateAutoShotsOnce");
  Stunned = OnlyTrue(node, "Stunned");
  StunTurns = IntOf(node, "StunTurns");
  AimedAPCost = IntOf(node, "AimedAPCost");
  SnapAPCost = IntOf(node, "SnapAPCost");
  AutoAPCost = IntOf(node, "AutoAPCost");
  MeleeAPCost = IntOf(node, "MeleeAPCost");
  MinimumDamage = IntOf(node, "MinimumDamage");
  MaximumDamage = IntOf(node, "MaximumDamage");
  Electrical = OnlyTrue(node, "Electrical");
  const std::string damage = Text(node, "DamageType");
  DamageType = DAMAGETYPE_PROJECTILE;
  for (int k = DAMAGETYPE_BLUNT; k <= DAMAGETYPE_PROJECTILE; ++k) {
    if (damage == kDamageTypeText[k]) DamageType = k;
  }
  NearAccuracy = FloatOf(node, "NearAccuracy");
  MiddleAccuracy = FloatOf(node, "MiddleAccuracy");
  FarAccuracy = FloatOf(node, "FarAccuracy");
  NearRange = FloatOf(node, "NearRange");
  MiddleRange = FloatOf(node, "MiddleRange");
  FarRange = FloatOf(node, "FarRange");
  Range = FloatOf(node, "Range");
  BulletSpeed = Has(node, "BulletSpeed") ? FloatOf(node, "BulletSpeed") : 0.5f;
  CannotMiss = OnlyTrue(node, "CannotMiss");
  TargetsAllies = OnlyTrue(node, "TargetsAllies");
  CausesNoPain = OnlyTrue(node, "CausesNoPain");
  AutoFireModeEnabled = IntOf(node, "AutoFireModeEnabled");
  UsesAmmo = OnlyTrue(node, "UsesAmmo");
  CurrentAmmo = IntOf(node, "CurrentAmmo");
  MaximumAmmo = IntOf(node, "MaximumAmmo");
  ReloadAPCost = IntOf(node, "ReloadAPCost");
  AmmoClass = Text(node, "AmmoClass");
  TrueFalseKeep(node, "AutoFire", bAutoFireAbility, true);
  MuzzleOffsetX = FloatOf(node, "MuzzleOffsetX");
  MuzzleOffsetY = FloatOf(node, "MuzzleOffsetY");
  MuzzleOffsetZ = FloatOf(node, "MuzzleOffsetZ");
  MountOffsetX = FloatOf(node, "MountOffsetX");
  MountOffsetY = FloatOf(node, "MountOffsetY");
  MountOffsetZ = FloatOf(node, "MountOffsetZ");
  EjectOffsetX = FloatOf(node, "EjectOffsetX");
  EjectOffsetY = FloatOf(node, "EjectOffsetY");
  EjectOffsetZ = FloatOf(node, "EjectOffsetZ");
  TrueFalseKeep(node, "HasMuzzleFlash", HasMuzzleFlash, false);
  BulletTrailLength = Has(node, "BulletTrailLength") ? FloatOf(node, "BulletTrailLength") : 1.0f;
  TrueFalseKeep(node, "HasBulletTrail", HasBulletTrail, false);
  MuzzleGroup0BrushCategory = BrushText(node, "MuzzleGroup0BrushCategory");
  MuzzleGroup0BrushName = BrushText(node, "MuzzleGroup0BrushName");
  MuzzleGroup1BrushCategory = BrushText(node, "MuzzleGroup1BrushCategory");
  MuzzleGroup1BrushName = BrushText(node, "MuzzleGroup1BrushName");
  BulletTrailBrushCategory = BrushText(node, "BulletTrailBrushCategory");
  BulletTrailBrushName = BrushText(node, "BulletTrailBrushName");
  ExplosionMeshBrushCategory = BrushText(node, "ExplosionMeshBrushCategory");
  ExplosionMeshBrushName = BrushText(node, "ExplosionMeshBrushName");
  MuzzleFlashScaleX = FloatOf(node, "MuzzleFlashScaleX");
  MuzzleFlashScaleY = FloatOf(node, "MuzzleFlashScaleY");
  MuzzleFlashScaleZ = FloatOf(node, "MuzzleFlashScaleZ");
  MuzzleFlashFilenameAndPath = Text(node, "MuzzleFlashFilenameAndPath");
  MuzzleParticleEffectCategory = Text(node, "MuzzleParticleEffectCategory");
  MuzzleParticleEffectName = Text(node, "MuzzleParticleEffectName");
  ImpactParticleEffectCategory = Text(node, "ImpactParticleEffectCategory");
  ImpactParticleEffectName = Text(node, "ImpactParticleEffectName");
  TrajectoryParticleEffectCategory = Text(node, "TrajectoryParticleEffectCategory");
  TrajectoryParticleEffectName = Text(node, "TrajectoryParticleEffectName");
  DoExtraneousChecks();
  return 0;
}

int VelmorWeapon::CloneEntitySpecifics(VelmorEntity& target) {
  VelmorInventoryEntity::CloneEntitySpecifics(target);
  auto* w = dynamic_cast<VelmorWeapon*>(&target);
  if (!w) return 0;
  VelmorWeaponStatistics::CopyValues(*this, *w);
  w->CurrentAmmo = CurrentAmmo;
  w->Stunned = Stunned;
  w->StunTurns = StunTurns;
  w->AutoFireModeEnabled = AutoFireModeEnabled;
  w->EjectOffsetX = EjectOffsetX;
  w->EjectOffsetY = EjectOffsetY;
  w->EjectOffsetZ = EjectOffsetZ;
  if (HasMuzzleFlash == 1) w->MuzzleFlash = std::make_shared<VelmorMuzzleFlash>();
  auto cloneEffect = [](const std::shared_ptr<VelmorParticleSystem>& effect) {
    return effect ? effect->Clone(0) : nullptr;
  };
  w->MuzzleParticleEffect = cloneEffect(MuzzleParticleEffect);
  w->ImpactParticleEffect = cloneEffect(ImpactParticleEffect);
  w->TrajectoryParticleEffect = cloneEffect(TrajectoryParticleEffect);
  return 0;
}
