// A soldier's presence in the scene: the pivot every part hangs from, the base and shadow models
// with their offsets, scales and brushes, the lifecycle the level drives, enabling, showing and
// hiding, and the transform. Moving or turning the soldier moves the pivot only.

#include <algorithm>
#include <cmath>

#include "engine/render/brushes/VelmorBrush.h"
#include "engine/render/effects/VelmorShadowMappingSystem.h"
#include "engine/render/entities/Velmor3DActor.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/resources/VelmorTexture.h"
#include "engine/sound/VelmorSoundEngine.h"
#include "engine/sound/VelmorSoundSample.h"
#include "foundation/debug/TDebugger.h"
#include "game/actors/ActorBrushInfo.h"
#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorActorStatistics.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/content/VelmorLibraryIndex.h"
#include "game/tactics/VelmorAITrigger.h"
#include "game/tactics/VelmorMousePickController.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/sight/VelmorLineOfSightManager.h"
#include "game/tactics/sight/VelmorNewlyDiscoveredActor.h"
#include "game/tactics/sight/VelmorUnseenMesh.h"
#include "game/world/ScreenNotices.h"
#include "game/world/indicators/VelmorIndicator3D.h"
#include "game/world/items/VelmorArmor.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/objects/VelmorBrushInfo.h"
#include "platform/os/MessageBox.h"

namespace {

// Borrowed pointer that may be null, so the callers below test it before they load anything.
VelmorGraphicsEngine* Engine() {
  return VelmorGame::GraphicsEngine.get();
}

// In this mode no unseen mesh is made, and enabling or disabling a soldier leaves the
// line-of-sight manager out of it.
bool DeveloperMode() {
  return VelmorGame::MODE_DEV == 1;
}

// Takes the member by reference so that it ends up null; a second call on it then does nothing.
void DestroySample(std::shared_ptr<VelmorSoundSample>& sample) {
  if (sample) sample->Destroy();
  sample.reset();
}

// A group's brush entry counts as named when both texts are neither "*" nor empty.
bool Named(const std::string& category, const std::string& name) {
  return !category.empty() && category != "*" && !name.empty() && name != "*";
}

// Does not return null as long as the standard brush exists: an index past either list, an unnamed
// entry and a failed library lookup all end at that brush. With two categories and three names, i
// = 2 gives the standard brush.
std::shared_ptr<VelmorBrush> BrushOf(const std::vector<std::string>& categories,
                                     const std::vector<std::string>& names, std::size_t i) {
  if (i >= categories.size() || i >= names.size() || !Named(categories[i], names[i])) {
    return VelmorBrush::StandardActorBrush;
  }
  auto brush = VelmorBrushLibraryIndex::GetBrush(categories[i], names[i]);
  return brush ? brush : VelmorBrush::StandardActorBrush;
}

// Paints the model per group from the entries, or all over with entry 0 when `allOne`.
template <class PaintFn>
void PaintGroups(int allOne, const std::vector<std::string>& categories,
                 const std::vector<std::string>& names, PaintFn paint) {
  // With either list empty the model keeps the paint it has. An entry 0 that is present but
  // unnamed still paints the standard brush over the whole model.
  if (allOne == 1) {
    if (!categories.empty() && !names.empty()) paint(BrushOf(categories, names, 0), -1);
    return;
  }
  // The names set the count. Three names and one category paint groups 0 to 2, the last two with
  // the standard brush; categories beyond the names are ignored.
  for (std::size_t i = 0; i < names.size(); ++i)
    paint(BrushOf(categories, names, i), static_cast<int>(i));
}

// Logs and shows the notice but changes no model; the caller must drop the one it has just loaded.
void Refuse(const char* which) {
  // A notice the user must answer: a mismatched pair of models cannot be animated together.
  const std::string text =
      "Invalid Base Actor - This Base Actor has animation data which does not match the currently "
      "loaded shadow mesh!";
  TDebugger::DebugLog(std::string("VelmorActor->") + which + ":" + text, 1);
  platform::os::ShowMessageBox(VelmorGame::Title, text);
}

}  // namespace

// ---- Transform ----

int VelmorActor::GetGlobalPosition(float& x, float& y, float& z) {
  // The pivot answers first because the models hang from it. Before Instantiate has made one, the
  // base model's own place is used, and with neither the stored position.
  if (Pivot) return Pivot->GetGlobalPosition(x, y, z);
  if (BaseActor) return BaseActor->GetGlobalPosition(x, y, z);
  x = XPos;
  y = YPos;
  z = ZPos;
  return 0;
}

int VelmorActor::GetPosition(float& x, float& y, float& z) {
  x = XPos;
  y = YPos;
  z = ZPos;
  return 0;
}

int VelmorActor::SetPosition(float x, float y, float z) {
  // A bound soldier takes the sound listener with him at each move.
  if (IsBound() == 1) {
    if (VelmorSoundEngine* sound = VelmorSoundEngine::Get()) sound->SetListenerToActor(this);
  }
  // The unseen mesh follows while he is visible and otherwise stays put. If he moves to (4, 0, 2)
  // while visible and then to (9, 0, 2) with Visible at 0, both the mesh and its stored place
  // remain at (4, 0, 2).
  if (Visible == 1 && UnseenMesh) {
    UnseenMesh->SetPosition({x, y, z});
    UnseenMeshPositionX = x;
    UnseenMeshPositionY = y;
    UnseenMeshPositionZ = z;
  }
  XPos = x;
  YPos = y;
  ZPos = z;
  if (Pivot) Pivot->SetPosition(x, y, z);
  // Has to come after the pivot's move, so that the disabled model's matrix is refreshed from the
  // new place and not the old one.
  if (Enabled == 0 && BaseActor) BaseActor->ForceMatrixUpdate();
  // Sent last, when the stored fields and the pivot already agree on the new position.
  velmor::ScreenNotices::Get().ActorMoved(*this);
  return 0;
}

// Pushes the stored position to the pivot again, without touching the listener or the unseen mesh
// and without sending a notice.
int VelmorActor::ForcePositionUpdate() {
  if (Pivot) Pivot->SetPosition(XPos, YPos, ZPos);
  return 0;
}

cTV_3DQUATERNION VelmorActor::GetQuaternion() {
  return {XOrientation, YOrientation, ZOrientation, WOrientation};
}

// The orientation is held twice, as four floats and as Quaternion. Both must change together:
// GetQuaternion and Instantiate read the floats.
int VelmorActor::SetQuaternionRotations(float x, float y, float z, float w) {
  XOrientation = x;
  YOrientation = y;
  ZOrientation = z;
  WOrientation = w;
  Quaternion = {x, y, z, w};
  if (Pivot) Pivot->SetQuaternionRotations(x, y, z, w);
  return 0;
}

int VelmorActor::SetQuaternion(const cTV_3DQUATERNION& q) {
  return SetQuaternionRotations(q.x, q.y, q.z, q.w);
}

// The pivot does the turning and its result is read back into both stored forms, so the soldier
// and the pivot cannot drift apart. Without a pivot the turn is dropped, not saved for later.
int VelmorActor::TurnByAxis(float x, float y, float z, float angle) {
  if (!Pivot) return 0;
  Pivot->TurnByAxis(x, y, z, angle);
  float qx = 0.0f, qy = 0.0f, qz = 0.0f, qw = 1.0f;
  Pivot->GetQuaternionRotations(qx, qy, qz, qw);
  XOrientation = qx;
  YOrientation = qy;
  ZOrientation = qz;
  WOrientation = qw;
  Quaternion = {qx, qy, qz, qw};
  return 0;
}

// Reports 1 on each axis whatever BaseScale and ShadowScale are; those belong to the models under
// the pivot.
int VelmorActor::GetScale(float& x, float& y, float& z) {
  x = y = z = 1.0f;
  return 0;
}

// ---- Models ----

int VelmorActor::PreloadActorMeshes() {
  // The models wait in the preload slots with no parent, offset or scale. LoadBaseActor and
  // LoadShadowActor give them those when they take them over.
  VelmorGraphicsEngine* engine = Engine();
  if (!engine) return 0;
  if (!BaseActorFilenameAndPath.empty())
    BaseActor_Preload = engine->LoadActor(BaseActorFilenameAndPath, BaseActorFilenameAndPath, 0, 0);
  if (!ShadowActorFilenameAndPath.empty())
    ShadowActor_Preload =
        engine->LoadActor(ShadowActorFilenameAndPath, ShadowActorFilenameAndPath, 0, 0);
  return 0;
}

// Returns 0 on success and on failure alike, so a caller learns the outcome by testing BaseActor
// afterwards. The file name is stored even when the load fails.
int VelmorActor::LoadBaseActor(const std::string& file, const std::string& name, int keepBrushes,
                               int usePreloaded) {
  BaseActorFilenameAndPath = file;
  // The old model goes before the new one is fetched, so a failed load leaves the soldier with no
  // base model.
  if (BaseActor) BaseActor->Destroy(1, 0);
  BaseActor.reset();
  // The slot is emptied by the move, so a preloaded model can be taken once. If the slot is
  // already empty there is no second attempt from the file, and BaseActor stays null.
  if (usePreloaded == 1) {
    BaseActor = std::move(BaseActor_Preload);
    BaseActor_Preload.reset();
  } else if (VelmorGraphicsEngine* engine = Engine()) {
    BaseActor = engine->LoadActor(file, name, 0, 0);
  }
  if (!BaseActor) return 0;
  BaseActor->bUseFallbackMaterials = bUseFallbackMaterials;
  PopulateAnimations();
  // InstantiateActorMeshes passes 1 to keep the brush entries for painting later. ReloadActors
  // passes 0, which sets the entries up afresh and paints the standard brush as the fallback or
  // the main brush, depending on the flag.
  if (keepBrushes == 0) {
    InitBrushInfo();
    if (bUseFallbackMaterials == 1) {
      PaintFallback(VelmorBrush::StandardActorBrush, -1, 0);
    } else {
      PaintBest(VelmorBrush::StandardActorBrush, -1, 0);
    }
  }
  // Offset and scale are relative to the pivot. The pivot must therefore exist by now if the model
  // is to follow the soldier, which is why Instantiate makes it first.
  BaseActor->SetParent(Pivot.get());
  BaseActor->SetScale(BaseScale, BaseScale, BaseScale);
  BaseActor->SetPosition(BaseOffsetX, BaseOffsetY, BaseOffsetZ);
  // The comparison is by number of animations, against whatever shadow model is loaded at this
  // moment. The model that arrives second is the one refused: with a shadow model of 40
  // animations, a base of 38 is destroyed here.
  if (ShadowActor && ShadowActor->GetAnimationCount() != BaseActor->GetAnimationCount()) {
    Refuse("LoadBaseActor");
    BaseActor->Destroy(1, 0);
    BaseActor.reset();
    return 0;
  }
  // Bone numbers belong to one model, so they are looked up again by name after each accepted
  // load. A refused model returns before this and leaves the old numbers standing.
  EyelineBoneID = BaseActor->GetBoneID(EyelineBoneName);
  for (auto& mount : WeaponMounts[0]) {
    mount.ParentBoneID = BaseActor->GetBoneID(mount.ParentBoneName);
    mount.PositionBoneID = BaseActor->GetBoneID(mount.PositionBoneName);
  }
  DetermineStaticBoundings();
  return 0;
}

int VelmorActor::LoadShadowActor(const std::string& file, const std::string& name, int /*ignored*/,
                                 int usePreloaded) {
  ShadowActorFilenameAndPath = file;
  if (ShadowActor) ShadowActor->Destroy(1, 1);
  ShadowActor.reset();
  if (usePreloaded == 1) {
    ShadowActor = std::move(ShadowActor_Preload);
    ShadowActor_Preload.reset();
  } else if (VelmorGraphicsEngine* engine = Engine()) {
    ShadowActor = engine->LoadActor(file, name, 0, 0);
  }
  if (!ShadowActor) return 0;
  // Given the standard brush at once whatever the third argument says; InstantiateShadowBrushInfo
  // may replace it later.
  ShadowActor->Paint(VelmorBrush::StandardActorBrush, -1, 0);
  ShadowActor->SetParent(Pivot.get());
  ShadowActor->SetPosition(ShadowOffsetX, ShadowOffsetY, ShadowOffsetZ);
  ShadowActor->SetScale(ShadowScale, ShadowScale, ShadowScale);
  // The same test as in LoadBaseActor, from the other side: here the shadow model is given up and
  // the base model stays.
  if (BaseActor && BaseActor->GetAnimationCount() != ShadowActor->GetAnimationCount()) {
    Refuse("LoadShadowActor");
    ShadowActor->Destroy(1, 1);
    ShadowActor.reset();
  }
  return 0;
}

int VelmorActor::DetermineStaticBoundings() {
  if (!BaseActor) return 0;
  BaseActor->Update();
  // Every user of the box adds it to where the soldier stands (the hit chance's corners, the centre
  // point, the walk's clearance), so it is the model's box in the soldier's own frame: scaled and
  // offset as the model hangs on the pivot, at the pivot's origin and unturned. The pivot already
  // stands on the soldier's tile, turned his way, when the model loads: the engine's world box
  // would count his position twice.
  cTV_3DVECTOR lo{}, hi{}, centre{};
  float radius = 0.0f;
  BaseActor->GetBoundingBox(lo, hi, 1);
  BaseActor->GetBoundingSphere(centre, radius, 1);
  // Scale first, then offset, as the model hangs on the pivot: with BaseScale 2 and BaseOffsetY
  // -1, a corner at y = 3 lands at 5.
  const auto placed = [this](const cTV_3DVECTOR& v) {
    return cTV_3DVECTOR{v.x * BaseScale + BaseOffsetX, v.y * BaseScale + BaseOffsetY,
                        v.z * BaseScale + BaseOffsetZ};
  };
  const cTV_3DVECTOR a = placed(lo), b = placed(hi);
  // The corners are sorted again because a negative scale swaps them. With scale -1 and no offset,
  // x from -2 to 3 becomes 2 and -3, and the minimum has to be -3.
  StaticBoxMin = {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
  StaticBoxMax = {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
  StaticSphereCenter = placed(centre);
  // A radius is a length, so the sign of the scale is dropped and the offset plays no part.
  StaticSphereRadius = radius * std::fabs(BaseScale);
  StaticCenterOffset = {0.5f * (StaticBoxMin.x + StaticBoxMax.x),
                        0.5f * (StaticBoxMin.y + StaticBoxMax.y),
                        0.5f * (StaticBoxMin.z + StaticBoxMax.z)};
  return 0;
}

// Reads both models from their files again, not from the preload slots. The base brush entries are
// set up anew, so changes made to them are not kept.
int VelmorActor::ReloadActors() {
  LoadBaseActor(BaseActorFilenameAndPath, "", 0, 0);
  LoadShadowActor(ShadowActorFilenameAndPath, "", 0, 0);
  return 0;
}

// Stored even with no model loaded, since LoadBaseActor applies the stored offset to the next one.
// The shadow offset and both scales work the same way.
int VelmorActor::SetBaseActorOffset(float x, float y, float z) {
  BaseOffsetX = x;
  BaseOffsetY = y;
  BaseOffsetZ = z;
  if (BaseActor) BaseActor->SetPosition(x, y, z);
  return 0;
}

int VelmorActor::SetShadowActorOffset(float x, float y, float z) {
  ShadowOffsetX = x;
  ShadowOffsetY = y;
  ShadowOffsetZ = z;
  if (ShadowActor) ShadowActor->SetPosition(x, y, z);
  return 0;
}

int VelmorActor::SetBaseActorScale(float s) {
  BaseScale = s;
  if (BaseActor) {
    BaseActor->SetScale(s, s, s);
    BaseActor->Update();
  }
  return 0;
}

int VelmorActor::SetShadowActorScale(float s) {
  ShadowScale = s;
  if (ShadowActor) ShadowActor->SetScale(s, s, s);
  return 0;
}

int VelmorActor::InitBrushInfo() {
  return velmor::actors::InitBaseBrushInfo(*this);
}

namespace {
// The brushes of the brush entries on the base model, the shadow caster's on the shadow model,
// then the fallbacks: the standard actor brush on the shadow model.
void PaintFromBrushInfo(const VelmorActor& a, Velmor3DActor* base, Velmor3DActor* shadow) {
  if (base) {
    PaintGroups(a.AllOneBaseBrush, a.BaseBrushCategoryInfo, a.BaseBrushNameInfo,
                [&](const std::shared_ptr<VelmorBrush>& b, int g) { base->Paint(b, g, 0); });
  }
  if (shadow) {
    // A library without this entry gives null, and the shadow model then takes the standard brush.
    auto caster = VelmorBrushLibraryIndex::GetBrush("EngineBrushes", "ActorShadowCasterBrush");
    shadow->Paint(caster ? caster : VelmorBrush::StandardActorBrush, -1, 0);
  }
  if (base) {
    PaintGroups(
        a.AllOneBaseFallbackBrush, a.BaseFallbackBrushCategoryInfo, a.BaseFallbackBrushNameInfo,
        [&](const std::shared_ptr<VelmorBrush>& b, int g) { base->PaintFallback(b, g, 0); });
  }
  if (shadow) shadow->PaintFallback(VelmorBrush::StandardActorBrush, -1, 0);
}
}  // namespace

int VelmorActor::InstantiateBaseBrushInfo() {
  // PreloadBaseBrushInfo has already painted these models while they sat in the preload slots, so
  // they are not painted from the entries a second time.
  if (Preloaded == 1) return 0;
  PaintFromBrushInfo(*this, BaseActor.get(), ShadowActor.get());
  return 0;
}

// This and PaintFallback share one routine; the last argument tells it which of the two brush sets
// is meant.
int VelmorActor::PaintBest(const std::shared_ptr<VelmorBrush>& brush, int group, int flag) {
  return velmor::actors::PaintBaseAndRecord(*this, brush, group, flag, false);
}

int VelmorActor::PaintFallback(const std::shared_ptr<VelmorBrush>& brush, int group, int flag) {
  return velmor::actors::PaintBaseAndRecord(*this, brush, group, flag, true);
}

int VelmorActor::InstantiateShadowBrushInfo() {
  const std::shared_ptr<VelmorBrush>& brush = VelmorShadowMappingSystem::ActorShadowCasterBrush;
  // Without dynamic shadows started there is no such brush: the model keeps the one it has.
  if (!ShadowActor || !brush || !VelmorBrushInfo::ShadowBrushesWanted()) return 0;
  // Set as both main and fallback brush, so the shadow model uses the same one whichever set is in
  // force.
  ShadowActor->Paint(brush, -1, 0);
  ShadowActor->PaintFallback(brush, -1, 0);
  return 0;
}

int VelmorActor::PreloadBaseBrushInfo() {
  PaintFromBrushInfo(*this, BaseActor_Preload.get(), ShadowActor_Preload.get());
  return 0;
}

int VelmorActor::InstantiateActorMeshes(int flag) {
  // Decides for both models whether they come from the preload slots or from their files.
  const int p = Preloaded;
  if (!BaseActorFilenameAndPath.empty())
    LoadBaseActor(BaseActorFilenameAndPath, BaseActorFilenameAndPath, 1, p);
  if (!ShadowActorFilenameAndPath.empty()) {
    LoadShadowActor(ShadowActorFilenameAndPath, ShadowActorFilenameAndPath, 1, p);
    if (flag == 1 && ShadowActor) ShadowActor->Update();
  }
  if (DeveloperMode()) return 0;
  // The ghost at the stored place, hidden until the sight system shows it. Made where the body
  // stands, it is moved there and the place kept.
  const cTV_3DVECTOR place{UnseenMeshPositionX, UnseenMeshPositionY, UnseenMeshPositionZ};
  const cTV_3DQUATERNION turn{UnseenMeshOrientationX, UnseenMeshOrientationY,
                              UnseenMeshOrientationZ, UnseenMeshOrientationW};
  MakeUnseenMesh();
  UnseenMeshPositionX = place.x;
  UnseenMeshPositionY = place.y;
  UnseenMeshPositionZ = place.z;
  UnseenMeshOrientationX = turn.x;
  UnseenMeshOrientationY = turn.y;
  UnseenMeshOrientationZ = turn.z;
  UnseenMeshOrientationW = turn.w;
  // The stored place was put back above whether or not a mesh was made; the mesh itself may be
  // null here.
  if (UnseenMesh) {
    UnseenMesh->SetPosition(place);
    UnseenMesh->SetRotation(turn);
    UnseenMesh->Disable();
  }
  return 0;
}

// ---- Lifecycle ----

int VelmorActor::ConfirmStatsFromLibrary() {
  const auto level = LevelOrCurrent();
  // A level loaded from disk leaves its soldiers' figures as they are, without a check against the
  // library.
  if ((level && level->LoadedFromDisk == 1) || StatsConfirmed == 1) return 0;
  // One of the two texts is enough to go on with; the check is skipped when both are empty.
  if (CatalogueCategory.empty() && CatalogueName.empty()) return 0;
  VelmorActorStatistics::CheckActorAgainstLibrary(*this, CatalogueCategory, CatalogueName);
  // Preloading and instantiating both ask: the library is read once.
  StatsConfirmed = 1;
  return 0;
}

int VelmorActor::PreloadSounds() {
  VelmorSoundEngine* sound = VelmorSoundEngine::Get();
  if (!sound) return 0;
  // Pairs each file name with the address of the member it fills, so the loop writes straight into
  // the soldier. An empty name leaves its sample untouched.
  const std::pair<const std::string*, std::shared_ptr<VelmorSoundSample>*> samples[] = {
      {&Footstep1SoundFilename, &Footstep1Sound},
      {&Footstep2SoundFilename, &Footstep2Sound},
      {&MeleeAttackSoundFilename, &MeleeAttackSound},
      {&HitSoundFilename, &HitSound},
      {&DieSoundFilename, &DieSound},
      {&HitFloorSoundFilename, &HitFloorSound}};
  for (const auto& [file, sample] : samples) {
    if (!file->empty()) *sample = sound->LoadSoundSample(*file);
  }
  return 0;
}

int VelmorActor::InstantiateSounds() {
  // After PreloadResources the samples are already in place, and loading them again would only
  // repeat the work.
  if (Preloaded != 1) PreloadSounds();
  return 0;
}

int VelmorActor::CreateIDCard() {
  velmor::ScreenNotices::Get().ActorPlaced(*this);
  return 0;
}

namespace {
// Nothing without a started engine (no texture factory to load with).
std::shared_ptr<VelmorTexture> LoadPortrait(const std::string& file) {
  VelmorGraphicsEngine* engine = Engine();
  if (!engine || !engine->TVTextureFactory) return nullptr;
  return engine->LoadTextureWithAlphaChannel(file, file);
}
}  // namespace

int VelmorActor::PreloadResources(int /*flag*/) {
  // Too late once instantiated: the models would land in slots that Instantiate has already passed
  // by.
  if (Preloaded == 1 || Instantiated == 1) return 0;
  ConfirmStatsFromLibrary();
  PreloadActorMeshes();
  // Must follow PreloadActorMeshes, because it paints the models in the preload slots and passes
  // over empty ones.
  PreloadBaseBrushInfo();
  PreloadSounds();
  PortraitTexture = LoadPortrait(PortraitTextureFilename);
  // Instantiate reads this to take the models from the slots and to skip loading the sounds and
  // portrait again.
  Preloaded = 1;
  return 0;
}

int VelmorActor::Instantiate(int flag) {
  if (Instantiated == 1) return 0;
  ConfirmStatsFromLibrary();
  // Raised before the work starts, so a call that comes back here during it returns at once.
  Instantiated = 1;
  // The pivot comes before the models because both are parented to it as they load. It takes the
  // position and orientation stored so far, so a soldier may be placed before he is instantiated.
  if (VelmorGraphicsEngine* engine = Engine()) Pivot = engine->CreateMeshPivot("VelmorActor");
  if (Pivot) {
    Pivot->SetPosition(XPos, YPos, ZPos);
    Pivot->SetQuaternionRotations(XOrientation, YOrientation, ZOrientation, WOrientation);
  }
  InstantiateActorMeshes(flag);
  InstantiateSounds();
  // Casting, AI, the stun indicator, mouse picking, the idle animation and the placing notice
  // belong to flag 1. With another value the soldier gets his models, sounds, portrait, brushes
  // and equipment, but none of these.
  if (flag == 1) {
    FinalReleaseMode = 1;
    if (ShadowCastingEnabled == 1) {
      EnableShadowCasting();
    } else if (ShadowActor) {
      ShadowActor->Disable(1);
    }
    if (AIInfo) AIInfo->Instantiate(LevelOrCurrent());
    if (Stunned == 1) CreateStunIndicator();
    CreateSelectionMousePickController();
    CreateWeaponTargetMousePickController();
    CreateUseMousePickController();
    BeginIdleAnimation(1);
    CreateIDCard();
  }
  if (Preloaded == 0) PortraitTexture = LoadPortrait(PortraitTextureFilename);
  // Comes after InstantiateActorMeshes, which loads the base model with its brush entries kept but
  // not yet painted from them.
  if (BaseActor) InstantiateBaseBrushInfo();
  if (ShadowActor) InstantiateShadowBrushInfo();
  // What the soldier holds and wears goes onto his model (the second weapon is not).
  if (Weapon) EquipWeapon(Weapon, 1);
  if (Armor) EquipArmor(Armor);
  return 0;
}

int VelmorActor::PostInstantiate(int /*flag*/) {
  // Disable would report the soldier to the line-of-sight manager through ActorDies, which is
  // wrong for one who merely starts out disabled. Developer mode leaves him showing.
  if (Enabled == 0 && !DeveloperMode()) DisableWithoutTellingLOSManager();
  return 0;
}

int VelmorActor::Destroy() {
  // Sent first, while the soldier still has his models, tile and position.
  velmor::ScreenNotices::Get().ActorRemoved(*this);
  IDCard.reset();
  // The tile is cleared only if it still names this soldier; another may have taken it since, and
  // must not be wiped off.
  if (PathNode && PathNode->Actor.get() == this) PathNode->Actor.reset();
  PathNode.reset();
  if (BaseActor) BaseActor->Destroy(1, 0);
  BaseActor.reset();
  if (UnseenMesh && UnseenMesh->Mesh) UnseenMesh->Mesh->Destroy(1, 1);
  UnseenMesh.reset();
  if (ShadowActor) ShadowActor->Destroy(1, 1);
  ShadowActor.reset();
  // The dying and falling sounds play on to their end.
  DestroySample(Footstep1Sound);
  DestroySample(Footstep2Sound);
  DestroySample(MeleeAttackSound);
  DestroySample(HitSound);
  // The loop runs over addresses so that the members themselves become null, not copies of them.
  for (auto* mpc : {&SelectionMPController, &WeaponTargetMPController,
                    &UnseenWeaponTargetMPController, &UseMPController, &UnseenUseMPController}) {
    if (*mpc) (*mpc)->Destroy();
    mpc->reset();
  }
  if (StunIndicator) StunIndicator->Destroy();
  StunIndicator.reset();
  // Left until after the models that hang from it have been destroyed.
  if (Pivot) Pivot->Destroy(1, 0);
  Pivot.reset();
  Inventory.reset();
  if (PortraitTexture) PortraitTexture->Destroy(1, 0);
  PortraitTexture.reset();
  VisibleActors.clear();
  InvisibleActors.clear();
  UnseenVisibleActors.clear();
  UseTargetActor.reset();
  return VelmorBaseObject::Destroy();
}

// ---- Enabling and showing ----

namespace {
// Switches both models together and passes over a missing one. Enabled and Hidden are the caller's
// business.
void Models(VelmorActor& a, bool on) {
  for (Velmor3DActor* m : {a.BaseActor.get(), a.ShadowActor.get()}) {
    if (!m) continue;
    if (on) {
      m->Enable();
    } else {
      m->Disable(1);
    }
  }
}
}  // namespace

int VelmorActor::Enable() {
  Enabled = 1;
  // A hidden soldier becomes enabled without appearing. Enabled is already 1, so a later Show
  // brings the models up.
  if (Hidden != 1) {
    Models(*this, true);
    if (SelectionMPController) SelectionMPController->Enable();
    if (Weapon) Weapon->Enable();
    if (WeaponTwo) WeaponTwo->Enable();
  }
  if (DeveloperMode()) return 0;
  // The lock gives null when no shared pointer owns the soldier, and he is then not registered for
  // sight.
  if (auto self = std::dynamic_pointer_cast<VelmorActor>(weak_from_this().lock()))
    VelmorLineOfSightManager::InsertActor(self);
  return 0;
}

// Everything Disable does to the soldier himself. PostInstantiate uses it alone, when the sight
// system should hear nothing.
int VelmorActor::DisableWithoutTellingLOSManager() {
  Enabled = 0;
  Models(*this, false);
  if (SelectionMPController) SelectionMPController->Disable();
  if (Weapon) Weapon->Disable();
  if (WeaponTwo) WeaponTwo->Disable();
  return 0;
}

int VelmorActor::Disable() {
  DisableWithoutTellingLOSManager();
  if (DeveloperMode()) return 0;
  if (auto self = std::dynamic_pointer_cast<VelmorActor>(weak_from_this().lock())) {
    // To the line-of-sight manager a disabled soldier is reported in the same way as a dead one;
    // Enable puts him back with InsertActor.
    VelmorLineOfSightManager::ActorDies(self);
    VelmorNewlyDiscoveredActor::Remove(self);
  }
  return 0;
}

int VelmorActor::ToggleEnabled() {
  return Enabled == 1 ? Disable() : Enable();
}

int VelmorActor::Show() {
  Hidden = 0;
  // Showing a disabled soldier just clears Hidden. After Hide, Disable and Show he stays dark
  // until Enable is called.
  if (Enabled == 1) {
    Models(*this, true);
    ReActivateSelectionMPController();
  }
  return 0;
}

// Enabled is left alone and the line-of-sight manager is not told, so hiding changes what is drawn
// and picked, not whether he takes part.
int VelmorActor::Hide() {
  Hidden = 1;
  Models(*this, false);
  DeactivateSelectionMPController();
  return 0;
}

// This and the next three switch one model without recording it in Enabled or Hidden, so the next
// Enable, Disable or Hide overrides them.
int VelmorActor::EnableBase() {
  if (BaseActor) BaseActor->Enable();
  return 0;
}

int VelmorActor::DisableBase() {
  if (BaseActor) BaseActor->Disable(1);
  return 0;
}

int VelmorActor::EnableShadow() {
  if (ShadowActor) ShadowActor->Enable();
  return 0;
}

int VelmorActor::DisableShadow() {
  if (ShadowActor) ShadowActor->Disable(1);
  return 0;
}

int VelmorActor::EnableShadowCasting() {
  // Kept even without a shadow model, because Instantiate reads it to choose between casting and
  // disabling that model.
  ShadowCastingEnabled = 1;
  if (ShadowActor) ShadowActor->EnableShadowCasting();
  return 0;
}

int VelmorActor::DisableShadowCasting() {
  ShadowCastingEnabled = 0;
  if (ShadowActor) ShadowActor->DisableShadowCasting();
  return 0;
}

int VelmorActor::EnableShadowReceiving() {
  ShadowReceivingEnabled = 1;
  if (BaseActor) BaseActor->EnableShadowReceiving();
  return 0;
}

int VelmorActor::DisableShadowReceiving() {
  ShadowReceivingEnabled = 0;
  if (BaseActor) BaseActor->DisableShadowReceiving();
  return 0;
}

int VelmorActor::EnableDynamicLighting() {
  bUseFallbackMaterials = 0;
  if (BaseActor) {
    // The flag lives on both the soldier and his model: LoadBaseActor copies the soldier's to each
    // new model, and ReapplyBrushes has to run after the model's has changed.
    BaseActor->bUseFallbackMaterials = 0;
    BaseActor->ReapplyBrushes(1);
    InstantiateShadowBrushInfo();
  }
  return 0;
}

int VelmorActor::DisableDynamicLighting() {
  bUseFallbackMaterials = 1;
  if (BaseActor) {
    BaseActor->bUseFallbackMaterials = 1;
    BaseActor->ReapplyBrushes(1);
  }
  return 0;
}

int VelmorActor::ExportResourceList(std::map<std::string, std::string>& resources) {
  for (const std::string* file :
       {&BaseActorFilenameAndPath, &ShadowActorFilenameAndPath, &Footstep1SoundFilename,
        &Footstep2SoundFilename, &MeleeAttackSoundFilename, &HitSoundFilename, &DieSoundFilename,
        &HitFloorSoundFilename}) {
    // A soldier without a sound of a kind names no file for it.
    if (!file->empty()) resources.emplace(*file, *file);
  }
  // The files the model's brushes paint it with.
  if (BaseActor) {
    // Brushes are listed from the loaded model, so without one the list holds just the files named
    // above. Empty brush slots are skipped.
    for (const auto& brush : BaseActor->Brush) {
      if (brush) brush->ExportResourceList(resources);
    }
  }
  return 0;
}
