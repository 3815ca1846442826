// What an entity does in a level: its engine objects from preload to destruction, the per-step
// update, use, open and close, hits, hit points and explosions, and the rest of its body that lets
// a turn end.

#include <libxml/tree.h>

#include <cctype>
#include <cmath>
#include <string>

#include "engine/files/DataFiles.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/physics/VelmorRigidBody.h"
#include "engine/render/physics/VelmorStaticBody.h"
#include "engine/sound/VelmorSoundSample.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/tv3d65/geometry/CTVPhysics.h"
#include "game/actors/VelmorInventory.h"
#include "game/script/VelmorScriptControlSystem.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/app/VelmorTurnServices.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/entities/EntityBlast.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/level/VelmorOcclusionManager.h"
#include "game/world/objects/VelmorBoundingBox.h"
#include "game/world/particles/VelmorParticleSystem.h"

namespace {

// This returns a borrowed pointer that is null when no graphics engine exists. Callers test it, so
// entities can still be set up without engine objects.
VelmorGraphicsEngine* Engine() {
  return VelmorGame::GraphicsEngine.get();
}

// Every entity of the level (the played one unless given), in the level's key order (a copy: a
// step may destroy some).
std::vector<std::shared_ptr<VelmorEntity>> LevelEntities(
    const std::shared_ptr<VelmorLevel>& level = VelmorGame::CurrentLevel) {
  std::vector<std::shared_ptr<VelmorEntity>> entities;
  // With no level the list is empty, so UpdateAll, CountWaking and FreezeOrKillWaking simply find
  // nothing to do.
  if (!level) return entities;
  for (const auto& [name, object] : level->ObjectList) {
    // The level's list can hold other kinds of object; the cast drops them. The shared pointers in
    // the result keep an entity's memory valid while a caller loops, even if a step destroys it.
    if (auto entity = std::dynamic_pointer_cast<VelmorEntity>(object)) entities.push_back(entity);
  }
  return entities;
}

// The reference is emptied even if no mesh was there, so callers can release the same member again
// without a test.
void Release(std::shared_ptr<Velmor3DMesh>& mesh, int keepBrushes) {
  if (mesh) mesh->Destroy(1, keepBrushes);
  mesh.reset();
}

}  // namespace

// ---- Life cycle ----

int VelmorEntity::PreloadResources(int /*flag*/) {
  // Once instantiated, an entity has taken its meshes over from the preload slots or loaded them
  // itself, so preloading again would only fill slots that nobody empties before Destroy.
  if (Preloaded == 1 || Instantiated == 1) return 0;
  TDebugger::DebugLog("VelmorEntity->PreloadResources");
  PreloadMeshes();
  PreloadBaseBrushInfo();
  PreloadSounds();
  // The mark is set whether or not each mesh loaded. A failed one stays null in its preload slot,
  // and the Load...Mesh method that takes it over reports it.
  Preloaded = 1;
  return 0;
}

int VelmorEntity::PreloadMeshes() {
  VelmorGraphicsEngine* engine = Engine();
  if (!engine) return 0;
  if (!BaseMeshFilenameAndPath.empty()) {
    // The path serves as the cache name too, whereas meshes loaded later by InstantiateMeshes get
    // a name with a suffix such as "_Base".
    BaseMesh_Preload = engine->LoadMesh(BaseMeshFilenameAndPath, BaseMeshFilenameAndPath, 0, 0);
  }
  if (!ShadowMeshFilenameAndPath.empty()) {
    ShadowMesh_Preload =
        engine->LoadMesh(ShadowMeshFilenameAndPath, ShadowMeshFilenameAndPath, 0, 0);
  }
  if (!PhysicsMeshFilenameAndPath.empty()) {
    PhysicsMesh_Preload =
        engine->LoadMesh(PhysicsMeshFilenameAndPath, PhysicsMeshFilenameAndPath, 0, 0);
  }
  return 0;
}

// The order matters. The pivot comes first because the mesh loaders hang their meshes on it, and
// brushes need the loaded meshes. InstantiatePhysics must run while the real physics mesh still
// exists, since the block for flag 1 swaps that mesh for an empty pivot. The mark is set at the
// top, so a second call does nothing.
int VelmorEntity::Instantiate(int flag) {
  if (Instantiated == 1) return 0;
  Instantiated = 1;
  FinalReleaseMode = 1;
  if (VelmorGraphicsEngine* engine = Engine()) {
    Pivot = engine->CreateMeshPivot("VelmorEntity");
    if (Pivot) {
      Pivot->SetPosition(XPos, YPos, ZPos);
      Pivot->SetQuaternion(GetQuaternion());
    }
  }
  InstantiateMeshes(flag);
  InstantiateSounds();
  if (BaseMesh) InstantiateBaseBrushInfo();
  if (ShadowMesh) InstantiateShadowBrushInfo();
  InstantiatePhysics();
  InstantiateParticleSystems(flag);
  if (HasInventory == 1) AddInventory();
  // Flag 1 means the entity is set up for play. Other values keep the shadow mesh even without
  // shadow casting, keep the full physics mesh, and create no mouse pick controllers for targeting
  // and use.
  if (flag == 1) {
    if (ShadowMesh) {
      if (ShadowCastingEnabled == 1) {
        ShadowMesh->EnableShadowCasting();
      } else {
        // A shadow mesh that casts no shadow has no use in play, so it is dropped; later code must
        // therefore expect a null ShadowMesh even where a shadow file is named.
        Release(ShadowMesh, 1);
      }
    }
    CreateWeaponTargetMousePickController();
    CreateUseMousePickController();
    // The body is built from the physics mesh already; in play only its place is kept, as an empty
    // pivot where the mesh hung.
    if (PhysicsMesh) {
      Release(PhysicsMesh, 0);
      if (VelmorGraphicsEngine* engine = Engine()) {
        PhysicsMesh = engine->CreateMeshPivot("VelmorEntity_Physics");
        if (PhysicsMesh && Pivot) PhysicsMesh->SetParent(Pivot.get());
        if (PhysicsMesh) PhysicsMesh->SetPosition(PhysicsOffsetX, PhysicsOffsetY, PhysicsOffsetZ);
      }
    }
  }
  // This stays last so that it also reaches the pivot that has just replaced the physics mesh. In
  // developer mode a disabled entity is left switched on here, although Enabled remains 0.
  if (Enabled == 0 && VelmorGame::MODE_DEV == 0) Disable();
  return 0;
}

int VelmorEntity::PostInstantiate(int /*flag*/) {
  // Developer mode skips both steps, so there the entity is neither finalized nor registered for
  // occlusion by this call.
  if (VelmorGame::MODE_DEV != 0) return 0;
  FinalizePosition();
  if (DynamicBoundingBox) {
    VelmorOcclusionManager::RegisterAutomatically(*this, *DynamicBoundingBox);
  }
  return 0;
}

int VelmorEntity::InstantiateMeshes(int mode) {
  const int preloaded = Preloaded == 1 ? 1 : 0;
  const std::string& base = BaseMeshFilenameAndPath;
  // The 1 for keepBrushes stops LoadBaseMesh from painting the standard brush; Instantiate paints
  // afterwards through InstantiateBaseBrushInfo.
  if (!BaseMeshFilenameAndPath.empty()) LoadBaseMesh(base, base + "_Base", 1, preloaded);
  if (!ShadowMeshFilenameAndPath.empty()) {
    LoadShadowMesh(ShadowMeshFilenameAndPath, base + "_Shadow", 1, preloaded);
  }
  if (!PhysicsMeshFilenameAndPath.empty()) {
    LoadPhysicsMesh(PhysicsMeshFilenameAndPath, base + "_Physics", 1, preloaded);
    // In play the physics mesh is disabled as soon as it is loaded, and it serves only until
    // InstantiatePhysics has run.
    if (mode == 1 && PhysicsMesh) PhysicsMesh->Disable(1);
  }
  return 0;
}

namespace {

// A mesh that did not load is reported with the entity and the file, and play goes on without it.
void ReportMissing(const std::shared_ptr<Velmor3DMesh>& mesh, const std::string& entity,
                   const char* which, const std::string& file) {
  if (!mesh) {
    TDebugger::DebugLog(std::string("VelmorEntity->LoadMeshes:") + which + " Is Null: entity \"" +
                            entity + "\", file \"" + file + "\"",
                        1);
  }
}

}  // namespace

// Replaces the base mesh, either by loading the file or by taking over the preloaded mesh, then
// hangs it on the pivot and measures it. On failure the member stays null, the loss is logged, and
// the static bounds keep their earlier values.
int VelmorEntity::LoadBaseMesh(const std::string& file, const std::string& cacheName,
                               int keepBrushes, int usePreloaded) {
  // InstantiateMeshes passes this very member as the file, so the assignment may be to itself,
  // which std::string allows.
  BaseMeshFilenameAndPath = file;
  Release(BaseMesh, 0);
  if (usePreloaded == 0) {
    if (VelmorGraphicsEngine* engine = Engine()) BaseMesh = engine->LoadMesh(file, cacheName, 0, 0);
  } else {
    // The move empties the preload slot, so a preloaded mesh can be taken only once. A second load
    // with usePreloaded set would find null and report the mesh missing.
    BaseMesh = std::move(BaseMesh_Preload);
  }
  ReportMissing(BaseMesh, Name, "BaseMesh", file);
  if (!BaseMesh) return 0;
  BaseMesh->bUseFallbackMaterials = bUseFallbackMaterials;
  // Without keepBrushes any earlier brush assignment is reset, and the whole mesh starts again
  // from the standard brush, by the fallback route if the entity asks for it.
  if (keepBrushes == 0) {
    InitBrushInfo();
    if (bUseFallbackMaterials == 1) {
      PaintFallback(VelmorGame::StandardBrush, -1, 0);
    } else {
      PaintBest(VelmorGame::StandardBrush, -1, 0);
    }
  }
  if (Pivot) BaseMesh->SetParent(Pivot.get());
  // The mesh's own scale and the entity's scale multiply per axis: a BaseScale of 0.5 with a
  // YScale of 2 gives 1 in height. SetScale uses the same products, so the two must be changed
  // together.
  BaseMesh->SetScale(BaseScale * XScale, BaseScale * YScale, BaseScale * ZScale);
  BaseMesh->SetPosition(BaseOffsetX, BaseOffsetY, BaseOffsetZ);
  BaseMesh->UpdateNormals();
  // The bounds are taken from the mesh in place, so this must come after scale, position and
  // parent are set.
  DetermineStaticBoundings();
  return 0;
}

int VelmorEntity::LoadShadowMesh(const std::string& file, const std::string& cacheName,
                                 int /*flag*/, int usePreloaded) {
  ShadowMeshFilenameAndPath = file;
  Release(ShadowMesh, 1);
  if (usePreloaded == 0) {
    if (VelmorGraphicsEngine* engine = Engine()) {
      ShadowMesh = engine->LoadMesh(file, cacheName, 1, 1);
    }
  } else {
    // As with the base mesh, the preload slot is emptied here and cannot supply a second load.
    ShadowMesh = std::move(ShadowMesh_Preload);
  }
  ReportMissing(ShadowMesh, Name, "ShadowMesh", file);
  if (!ShadowMesh) return 0;
  if (Pivot) ShadowMesh->SetParent(Pivot.get());
  ShadowMesh->SetScale(ShadowScale * XScale, ShadowScale * YScale, ShadowScale * ZScale);
  ShadowMesh->SetPosition(ShadowOffsetX, ShadowOffsetY, ShadowOffsetZ);
  return 0;
}

int VelmorEntity::LoadPhysicsMesh(const std::string& file, const std::string& cacheName,
                                  int /*flag*/, int usePreloaded) {
  PhysicsMeshFilenameAndPath = file;
  Release(PhysicsMesh, 0);
  if (usePreloaded == 0) {
    if (VelmorGraphicsEngine* engine = Engine()) {
      PhysicsMesh = engine->LoadMesh(file, cacheName, 1, 1);
    }
  } else {
    PhysicsMesh = std::move(PhysicsMesh_Preload);
  }
  ReportMissing(PhysicsMesh, Name, "PhysicsMesh", file);
  if (!PhysicsMesh) return 0;
  if (Pivot) PhysicsMesh->SetParent(Pivot.get());
  // Instantiate builds the body after this, so scale and offset must already be on the mesh when
  // it returns.
  PhysicsMesh->SetScale(PhysicsScale * XScale, PhysicsScale * YScale, PhysicsScale * ZScale);
  PhysicsMesh->SetPosition(PhysicsOffsetX, PhysicsOffsetY, PhysicsOffsetZ);
  return 0;
}

int VelmorEntity::InstantiateBaseBrushInfo() {
  if (!BaseMesh) return 0;
  // One brush for the whole mesh is painted in every case. Separate brush names are applied only
  // if the entity was not preloaded and has names to apply.
  if (AllOneBaseBrush != 1 && (Preloaded == 1 || BaseBrushNameInfo.empty())) return 0;
  return PaintFromNames(*BaseMesh);
}

int VelmorEntity::DetermineStaticBoundings() {
  // With the override set, the box and sphere keep the values they were given, whatever mesh is
  // loaded.
  if (OverrideStaticBoundings == 1 || !BaseMesh) return 0;
  BaseMesh->GetBoundingBox(StaticBoxMin, StaticBoxMax, 1);
  BaseMesh->GetBoundingSphere(StaticSphereCenter, StaticSphereRadius, 1);
  return 0;
}

int VelmorEntity::DetermineDynamicBoundingBox() {
  // The box starts afresh from the static one on each call, so scale and rotation do not build up
  // when this is called repeatedly as the entity turns.
  DynamicBoundingBox = VelmorBoundingBox::Create(StaticBoxMin, StaticBoxMax);
  DynamicBoundingBox->SetBox(StaticBoxMin, StaticBoxMax);
  DynamicBoundingBox->MultiplyByScale(BaseScale);
  DynamicBoundingBox->RotateByQuaternion(GetQuaternion());
  return 0;
}

int VelmorEntity::AddInventory() {
  // An inventory already present is replaced by an empty one, and this entity gives up its hold on
  // the old contents.
  Inventory = std::make_shared<VelmorInventory>();
  return 0;
}

int VelmorEntity::RemoveInventory() {
  Inventory.reset();
  return 0;
}

// Takes the entity apart from the outside in: effect and path marks first, while the level link is
// still in place, then the meshes before the pivot they hang on, then the physics body, and the
// lists and the base object last.
int VelmorEntity::Destroy() {
  TriggerOnDestroyParticleSystem();
  // Only the entity's own level holds its marks: one never placed leaves every grid alone.
  const std::shared_ptr<VelmorLevel> level = Level.lock();
  if (AffectsPaths() == 1 && level && level->PathSystem) PlotInPathSystem(0);
  Release(BaseMesh, 0);
  Release(PhysicsMesh, 0);
  Release(ShadowMesh, 1);
  BaseMesh_Preload.reset();
  ShadowMesh_Preload.reset();
  PhysicsMesh_Preload.reset();
  OnUseSound.reset();
  OnOpenSound.reset();
  OnCloseSound.reset();
  OnExplodeSound.reset();
  SelectionMPController.reset();
  WeaponTargetMPController.reset();
  UseMPController.reset();
  UseNode.reset();
  if (Pivot) Pivot->Destroy(1, 0);
  Pivot.reset();
  if (PhysicsControlMechanism) {
    PhysicsControlMechanism->Destroy();
    // The static body is held by the control mechanism and is destroyed separately from it. The
    // mechanism object itself stays in its member, so code that tests only that pointer still
    // finds it set.
    if (PhysicsControlMechanism->StaticBody) PhysicsControlMechanism->StaticBody->DestroyBody(1);
    PhysicsControlMechanism->StaticBody.reset();
  }
  LeaveList();
  return VelmorBaseObject::Destroy();
}

// ---- Switches and transforms ----

int VelmorEntity::Enable() {
  Enabled = 1;
  if (BaseMesh) BaseMesh->Enable();
  if (ShadowMesh) ShadowMesh->Enable();
  return 0;
}

int VelmorEntity::Disable() {
  Enabled = 0;
  if (BaseMesh) BaseMesh->Disable(1);
  if (ShadowMesh) ShadowMesh->Disable(1);
  if (PhysicsMesh) PhysicsMesh->Disable(1);
  return 0;
}

int VelmorEntity::Occlude() {
  // Occlusion has its own flag and leaves Enabled untouched, so hiding an entity from view does
  // not switch it off in the game.
  Occluded = 1;
  if (BaseMesh) BaseMesh->Occlude();
  if (ShadowMesh) ShadowMesh->Occlude();
  return 0;
}

int VelmorEntity::UnOcclude() {
  Occluded = 0;
  if (BaseMesh) BaseMesh->UnOcclude();
  if (ShadowMesh) ShadowMesh->UnOcclude();
  return 0;
}

int VelmorEntity::SetPosition(float x, float y, float z) {
  XPos = x;
  YPos = y;
  ZPos = z;
  // Meshes are children of the pivot, so moving it carries them along. The physics body is not,
  // and must be matched separately in the return line.
  if (Pivot) Pivot->SetPosition(x, y, z);
  return MatchPhysicsBodyToObject();
}

int VelmorEntity::GetGlobalPosition(float& x, float& y, float& z) {
  // Without a pivot the arguments are left as they were. Callers such as Explode and
  // GetCenterPoint rely on this: they fill in XPos, YPos and ZPos first as the fallback.
  if (!Pivot) return 0;
  Pivot->GetGlobalPosition(x, y, z);
  return 1;
}

int VelmorEntity::SetQuaternion(const cTV_3DQUATERNION& q) {
  // The base object stores the rotation before the pivot and the body are brought into line with
  // it.
  VelmorBaseObject::SetQuaternion(q);
  if (Pivot) Pivot->SetQuaternion(q);
  return MatchPhysicsBodyToObject();
}

int VelmorEntity::SetQuaternionRotations(float x, float y, float z, float w) {
  return SetQuaternion(cTV_3DQUATERNION{x, y, z, w});
}

int VelmorEntity::GetScale(float& x, float& y, float& z) {
  x = y = z = 1.0f;
  return 0;
}

int VelmorEntity::SetScale(float x, float y, float z) {
  XScale = x;
  YScale = y;
  ZScale = z;
  if (BaseMesh) BaseMesh->SetScale(BaseScale * x, BaseScale * y, BaseScale * z);
  if (ShadowMesh) ShadowMesh->SetScale(ShadowScale * x, ShadowScale * y, ShadowScale * z);
  if (PhysicsMesh) PhysicsMesh->SetScale(PhysicsScale * x, PhysicsScale * y, PhysicsScale * z);
  return 0;
}

// For use after the stored position was changed directly: it carries XPos, YPos and ZPos to the
// pivot and, where physics is involved, to the body, which SetPosition would otherwise have done.
int VelmorEntity::ForcePositionUpdate() {
  if (AffectsPaths() == 1) GetUseNode(1);
  if (Pivot) Pivot->SetPosition(XPos, YPos, ZPos);
  if (PhysicsControlled == 1 || ControlsPhysics == 1) MatchPhysicsBodyToObject();
  return 0;
}

// ---- Per step ----

int VelmorEntity::UpdateAll(float delta) {
  for (const auto& entity : LevelEntities()) {
    if (entity->Instantiated == 1) entity->Update(delta);
  }
  return 0;
}

int VelmorEntity::Update(float delta) {
  // An enabled script control system owns the whole step. It moves the object and the body
  // follows; the update event, the projectile check and the explosion timer all wait until it is
  // done.
  if (ScriptControlSystem && ScriptControlSystem->IsEnabled() == 1) {
    ScriptControlSystem->Update(delta);
    MatchPhysicsBodyToObject();
    return 0;
  }
  if (!OnUpdateEventName.empty()) RunEventWithObject(OnUpdateEventName);
  // Here the direction is reversed: the simulated body leads and the object follows. Developer
  // mode leaves the object where it was placed.
  if (VelmorGame::MODE_DEV == 0 && PhysicsControlled == 1) MatchObjectToPhysicsBody();
  UpdateEntitySpecifics();
  if (ExplodeWhenFrozen == 1 && UpdateProjectileInMotion(delta) == 1) Freeze();
  // UpdateExploding can end in Destroy, so it comes last and nothing in this step touches the
  // entity afterwards.
  if (Exploding == 1) UpdateExploding(delta);
  return 0;
}

// ---- Use, open, close ----

int VelmorEntity::RunEventHoldingCutscenes(const std::string& functionName) {
  // The empty name returns before cutscenes are held back, so each start below is matched by its
  // end.
  if (functionName.empty()) return 0;
  velmor::turnservices::StartPendAllCutscenes(1);
  RunEvent(functionName);
  velmor::turnservices::EndPendAllCutscenes();
  return 0;
}

// ---- Hits and hit points ----

int VelmorEntity::Injure(int damage) {
  // Hit points of -1 mark an entity that cannot be injured. For others death comes at zero or
  // below: 10 points less 4 leaves 6, and another 6 kills.
  if (HitPoints == -1) return 0;
  HitPoints -= damage;
  if (HitPoints <= 0) Die();
  return 0;
}

int VelmorEntity::Die() {
  return Destroy();
}

int VelmorEntity::TakeExplosionDamage(const cTV_3DVECTOR& centre, float radius, float minimum,
                                      float maximum) {
  float x = XPos, y = YPos, z = ZPos;
  GetGlobalPosition(x, y, z);
  const float d = std::sqrt((x - centre.x) * (x - centre.x) + (y - centre.y) * (y - centre.y) +
                            (z - centre.z) * (z - centre.z));
  // This test also covers a radius of zero, so the division below never sees one.
  if (d >= radius) return 0;
  // Damage falls in a straight line from maximum at the centre towards minimum at the edge, then
  // loses its fraction. With radius 4, minimum 10 and maximum 50, a distance of 1 gives 10 + 0.75
  // * 40 = 40.
  return Injure(static_cast<int>(minimum + (1.0f - d / radius) * (maximum - minimum)));
}

// ---- Explosions ----

int VelmorEntity::Explode() {
  float x = XPos, y = YPos, z = ZPos;
  GetGlobalPosition(x, y, z);
  VelmorGraphicsEngine* engine = Engine();
  if (engine && engine->TVPhysics) {
    // The physical push happens at once, while damage and hit reactions wait for UpdateExploding
    // to reach its threshold.
    engine->TVPhysics->Explosion(cTV_3DVECTOR{x, y, z}, ExplosionRadius, ExplosionStrength, 1,
                                 ExplosionMassLimit);
  }
  TriggerOnExplodeParticleSystem();
  if (OnExplodeSound) OnExplodeSound->Play(XPos, YPos, ZPos);
  VelmorGame::ResetWaitingForTurnToEndTime();
  return BeginExploding();
}

float VelmorEntity::GetDistanceToEntity(VelmorEntity& other) const {
  // Height is left out: entities 3 apart in x and 4 in z are 5 apart, even on different floors.
  // TakeExplosionDamage, by contrast, measures in all three axes.
  const float dx = other.XPos - XPos;
  const float dz = other.ZPos - ZPos;
  return std::sqrt(dx * dx + dz * dz);
}

int VelmorEntity::UpdateExploding(float delta) {
  ExplosionTime += delta;
  // The blast takes effect partway through its duration: after a quarter for the normal type,
  // after half for the others. With a duration of 0.5, a normal blast strikes once ExplosionTime
  // passes 0.125.
  const float threshold = ExplosionType == EXPLOSIONTYPE_NORMAL ? 0.25f : 0.5f;
  // A zero duration takes effect at once.
  if (ExplosionDuration > 0.0f && ExplosionTime / ExplosionDuration <= threshold) return 0;
  // Cleared before the effects are dealt out, so the entity no longer counts as exploding while
  // others react to it.
  Exploding = 0;
  // Soldiers take the blast's damage; the entities around play their hit reaction.
  if (ExplosionType == EXPLOSIONTYPE_NORMAL) {
    velmor::world::BlastActors(*this);
    for (const auto& other : LevelEntities(LevelOrCurrent())) {
      // The entity itself and those already exploding are passed over, so a blast does not trigger
      // a hit reaction in something that is going off anyway.
      if (other.get() == this || other->Exploding == 1) continue;
      if (GetDistanceToEntity(*other) <= ExplosionRadius) other->FakeGettingHit();
    }
  } else {
    velmor::world::StunActors(*this);
  }
  return Destroy();
}

int VelmorEntity::GetCenterPoint(float& x, float& y, float& z) {
  x = XPos;
  y = YPos;
  z = ZPos;
  GetGlobalPosition(x, y, z);
  // The middle of the static box is added to the height only. A box from 0 to 2 in y raises the
  // point by 1 above the entity's origin.
  y += 0.5f * (StaticBoxMin.y + StaticBoxMax.y);
  return 0;
}

// ---- Turn end ----

int VelmorEntity::IsHappyToEndTurn(int longWait) {
  // Asking has side effects: IsNotWaking may freeze a slow body, and a yes finalizes the position.
  // A script in control refuses before either can happen.
  if (ScriptControlSystem && ScriptControlSystem->IsEnabled() == 1) return 0;
  if (IsNotWaking() != 1 || IsNotExploding() != 1) return 0;
  // Explosion and hit effects can each hold up the turn; an effect that was never created does
  // not.
  for (const auto* system : {&OnExplodeParticleSystem, &OnHitParticleSystem}) {
    if (*system && (*system)->IsHappyToEndTurn(longWait) == 0) return 0;
  }
  FinalizePosition();
  return 1;
}

int VelmorEntity::ForceTurnEnd() {
  // This goes through every entity of the played level, not only this one, whereas the position is
  // finalized for this one alone.
  FreezeOrKillWaking();
  return FinalizePosition();
}

int VelmorEntity::IsNotWaking() {
  VelmorRigidBody* body = Body();
  if (!body || body->IsBodyFrozen() == 1) return 1;
  const cTV_3DVECTOR v = body->GetLinearVelocity(0);
  // A body at or below its threshold counts as resting and is frozen on the spot. With velocity
  // (0.3, 0, 0.4) the speed is 0.5, which holds up the turn only if the threshold is lower.
  if (std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z) > body->LinearThreshold) return 0;
  body->Freeze();
  return 1;
}

int VelmorEntity::CountWaking() {
  int n = 0;
  for (const auto& entity : LevelEntities()) {
    VelmorRigidBody* body = entity->Body();
    // Counts without freezing anything, so a body that is barely moving is still counted until
    // IsNotWaking or FreezeOrKill has dealt with it.
    if (body && body->IsBodyFrozen() != 1) ++n;
  }
  return n;
}

int VelmorEntity::NoneWaking() {
  return CountWaking() == 0 ? 1 : 0;
}

int VelmorEntity::FreezeOrKillWaking() {
  for (const auto& entity : LevelEntities()) entity->FreezeOrKillIfWaking();
  return 0;
}

int VelmorEntity::FreezeOrKillIfWaking() {
  VelmorRigidBody* body = Body();
  if (body && body->IsBodyFrozen() != 1) FreezeOrKill();
  return 0;
}

int VelmorEntity::FreezeOrKill() {
  // A body that came to rest where no tile lies under it can never be used or reached again.
  if (!GetUseNode(1)) return Destroy();
  return Freeze();
}

// ---- Developer command ----

namespace {

// The text as a Lua string literal: quotes, backslashes and control characters escaped, so that no
// entity name becomes code.
std::string LuaQuoted(const std::string& text) {
  std::string out = "\"";
  // The unsigned type keeps bytes above 0x7f from turning negative and passing as control
  // characters; they are copied unchanged.
  for (const unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7f) {
      out += "\\" + std::to_string(static_cast<int>(c));
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// A name that can stand in a Lua function name as it is.
bool IsLuaNamePart(const std::string& text) {
  // std::isalnum needs a value in the unsigned char range, so a plain char with a negative value
  // must not reach it.
  for (const unsigned char c : text) {
    if (!(std::isalnum(c) != 0 || c == '_')) return false;
  }
  return true;
}

}  // namespace

std::string VelmorEntity::MakeBarrelsExplode() {
  const auto& level = VelmorGame::CurrentLevel;
  if (!level) return "";
  std::string code;
  for (const auto& entity : LevelEntities()) {
    // The match is case-sensitive and takes the word anywhere in the name. The explosion settings
    // below apply to each match, even one that gets no new hit function.
    if (entity->Name.find("Barrel") == std::string::npos) continue;
    entity->Attackable = 1;
    entity->OnExplodeSoundFilename = "Sounds/Set13/ExplosionPop.ogg";
    entity->OnExplodeParticleSystemCategory = "\\Explosions\\";
    entity->OnExplodeParticleSystemName = "Explosion5";
    entity->ExplosionDuration = 0.5f;
    entity->ExplosionRadius = 3.0f;
    entity->ExplosionStrength = 0.3f;
    // The level binds "<level>_<entity>_OnHit" when its script defines it: that is the function
    // written here, so a barrel already bound keeps its own.
    if (!entity->OnHitEventName.empty()) continue;
    const std::string function = level->getName() + "_" + entity->Name + "_OnHit";
    // A level "Yard" with entity "Barrel_2" gives "Yard_Barrel_2_OnHit", which passes. "Barrel 2"
    // fails on its space; that barrel keeps its explosion settings but gets no function.
    if (!IsLuaNamePart(function)) {
      TDebugger::DebugLog("**Warning** - MakeBarrelsExplode: \"" + entity->Name +
                          "\" cannot name a Lua function; no hit function written for it");
      continue;
    }
    code += "\nfunction " + function + "()\n";
    // The written function looks the barrel up by name when it is hit, so it holds no reference to
    // the entity between hits.
    code += "\tlocal B=VelmorLevel:GetEntityByName(" + LuaQuoted(entity->Name) + ")\n";
    code += "\tB:Explode()\nend\n\n";
  }
  std::string path = VelmorGame::DataFolder + "ExtraCode.lua";
  // The file is written even when no function was added, with empty text. An empty return value
  // means there was no level or the write failed.
  if (!velmor::datafiles::ReplaceDiskFile(path, code)) {
    TDebugger::DebugLog("**Warning** - MakeBarrelsExplode: cannot write " + path, 1);
    return "";
  }
  return path;
}

int VelmorEntity::ExportResourceList(std::map<std::string, std::string>& resources) {
  for (const std::string* file :
       {&BaseMeshFilenameAndPath, &ShadowMeshFilenameAndPath, &PhysicsMeshFilenameAndPath,
        &OnUseSoundFilename, &OnOpenSoundFilename, &OnCloseSoundFilename,
        &OnExplodeSoundFilename}) {
    // The path is both key and value, so a file used in several roles is listed once, and unset
    // names are left out.
    if (!file->empty()) resources[*file] = *file;
  }
  return 0;
}
