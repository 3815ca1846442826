/*
 * Keeps a dead body in the level, first as an animated model held on the last frame of its fall
 * and later as static meshes baked from that pose. CreateFromActor takes over the models of a
 * dying soldier, while a corpse read by CreateFromNode gets its own through PreloadResources, if
 * called, and Instantiate. Both ways lead to CalculateSwitchTime, which uses the shared pending
 * corpse to spread the switches out. UpdateAll then counts the time and calls SwitchActorForMesh,
 * which bakes, repaints and drops the animated models. The brush lists, indexed by group, serve
 * each repaint and the saved file.
 */
#include "game/actors/VelmorCorpse.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cstdlib>

#include "engine/files/DataFiles.h"
#include "engine/render/brushes/VelmorBrush.h"
#include "engine/render/entities/Velmor3DActor.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/xml/XmlDocument.h"
#include "game/actors/ActorBrushInfo.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/content/VelmorLibraryIndex.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/objects/ObjectXml.h"

namespace {

const xmlChar* X(const char* text) {
  return reinterpret_cast<const xmlChar*>(text);
}

// The corpse whose switch the next one waits a second after, until it switches or goes.
std::weak_ptr<VelmorCorpse>& Pending() {
  // A weak reference, so waiting for its switch does not keep a corpse alive after the level lets
  // it go.
  static std::weak_ptr<VelmorCorpse> pending;
  return pending;
}

// Clears the pending corpse when the game state is reset, so a corpse from before cannot delay the
// first one after.
velmor::ClassStateReset g_reset("VelmorCorpse", velmor::StateLayer::Game,
                                [] { Pending().reset(); });

VelmorGraphicsEngine* Engine() {
  return VelmorGame::GraphicsEngine.get();
}

using Kind = velmor::world::FieldKind;
using C = VelmorCorpse;

// The corpse's element, in the order it is written (its brushes follow as a child element).
const velmor::world::Field<VelmorCorpse> kCorpseFields[] = {
    {"CorpseName", &C::Name, Kind::kName},
    {"DisplayName", &C::DisplayName, Kind::kText},
    {"BaseActorFilenameAndPath", &C::BaseActorFilenameAndPath, Kind::kPath},
    {"Direction", &C::Direction, Kind::kInt},
    {"AnimID", &C::AnimID, Kind::kInt},
    {"Enabled", &C::Enabled, Kind::kInt},
    {"BaseOffsetX", &C::BaseOffsetX, Kind::kFloat},
    {"BaseOffsetY", &C::BaseOffsetY, Kind::kFloat},
    {"BaseOffsetZ", &C::BaseOffsetZ, Kind::kFloat},
    {"BaseScale", &C::BaseScale, Kind::kFloat},
};

// The attribute's leading whole number; 0 when missing or not a number.
int IntAttribute(const velmor::world::AttributeReader& reader, const char* name) {
  const auto value = reader.Get(name);
  return value ? static_cast<int>(std::strtol(value->c_str(), nullptr, 10)) : 0;
}

void SetInt(xmlNode* element, const char* name, int value) {
  velmor::world::SetAttribute(element, name, std::to_string(value));
}

// The category, name and fallback lists can differ in length; a missing entry reads as empty and
// so counts as unnamed.
std::string At(const std::vector<std::string>& v, std::size_t i) {
  return i < v.size() ? v[i] : std::string();
}

// Both parts must be given, and an asterisk in either counts as no name.
bool Named(const std::string& category, const std::string& name) {
  return !category.empty() && category != "*" && !name.empty() && name != "*";
}

std::shared_ptr<VelmorBrush> LibraryBrush(const char* category, const char* name) {
  return VelmorBrushLibraryIndex::GetBrush(category, name);
}

std::shared_ptr<VelmorBrush> StandardActorBrush() {
  // The library's brush is preferred; the one held by VelmorBrush steps in when the library has
  // none.
  auto brush = LibraryBrush("DevBrushes", "StandardActorBrush");
  return brush ? brush : VelmorBrush::StandardActorBrush;
}

// The group's brush from the entries; the standard actor brush where an entry names none.
std::shared_ptr<VelmorBrush> BrushOf(const std::vector<std::string>& categories,
                                     const std::vector<std::string>& names, std::size_t i) {
  if (!Named(At(categories, i), At(names, i))) return StandardActorBrush();
  // Named only passes when both entries exist and are not empty, so plain indexing stays within
  // the lists here.
  auto brush = VelmorBrushLibraryIndex::GetBrush(categories[i], names[i]);
  return brush ? brush : StandardActorBrush();
}

// Paints every group from the entries, or all groups with entry 0 when `allOne` is 1.
template <class Model, class PaintFn>
void PaintFromEntries(Model& model, int allOne, const std::vector<std::string>& categories,
                      const std::vector<std::string>& names, PaintFn paint) {
  if (allOne == 1) {
    // Group -1 stands for the whole model. With empty lists, entry 0 reads as unnamed and the
    // whole model gets the standard actor brush.
    paint(model, BrushOf(categories, names, 0), -1);
    return;
  }
  // The number of names sets how many groups are painted: three names paint groups 0, 1 and 2, and
  // an empty list paints nothing.
  for (std::size_t i = 0; i < names.size(); ++i) {
    paint(model, BrushOf(categories, names, i), static_cast<int>(i));
  }
}

// Shows the model posed on the last frame of `anim` (of the current animation with -1).
void PoseOnLastFrame(Velmor3DActor& model, int anim) {
  const int id = anim < 0 ? model.GetCurrentAnimation() : anim;
  // The last frame is one before the length: a length of 40 gives time 39.
  model.SetAnimationTime(model.GetAnimationLength(id) - 1.0f);
  model.Update();
}

void PlayToLastFrame(Velmor3DActor& model, int direction, int anim) {
  // Only directions 1 and 2 start the given animation. For others the model keeps its current one,
  // and just the time is set, from the length of `anim`.
  if (direction == 1 || direction == 2) {
    model.BlendAnimationTo(anim, 0.0f);
    // Looping is switched off so that the fall does not start over once it reaches its end.
    model.DisableAnimationLooping();
    model.PlayAnimation(1.0f);
  }
  PoseOnLastFrame(model, anim);
}

// Accepts an empty pointer and leaves the pointer empty, so a second call does nothing.
template <class Model>
void DestroyModel(std::shared_ptr<Model>& model) {
  if (model) model->Destroy(1, 0);
  model.reset();
}

}  // namespace

VelmorCorpse::VelmorCorpse() {
  VelmorCorpse::SetObjectType();
}

std::shared_ptr<VelmorCorpse> VelmorCorpse::LastPendingCorpse() {
  return Pending().lock();
}

// ---- Made from a dying soldier ----

std::shared_ptr<VelmorCorpse> VelmorCorpse::CreateFromActor(
    const std::shared_ptr<VelmorActor>& actor, int direction) {
  if (!actor) return nullptr;
  for (const auto& model : {actor->BaseActor, actor->ShadowActor}) {
    if (!model) continue;
    // Both models are shown even if the soldier was hidden when it died.
    model->Enable();
  }
  if (actor->BaseActor) {
    // Freezes the body in the animation it is playing now, whichever that is. This comes before
    // the models change hands and pivot.
    PoseOnLastFrame(*actor->BaseActor, -1);
    actor->BaseActor->ForceMatrixUpdate();
    actor->BaseActor->Update();
  }
  auto corpse = std::make_shared<VelmorCorpse>();
  corpse->Name = actor->Name;
  corpse->FromActor = 1;
  // The corpse becomes the owner and the soldier is left with an empty pointer, so the soldier's
  // Destroy further down finds no model to take with it. The shadow model is handled the same way.
  corpse->BaseActor = std::move(actor->BaseActor);
  actor->BaseActor.reset();
  corpse->BaseActorFilenameAndPath = actor->BaseActorFilenameAndPath;
  corpse->BaseScale = actor->BaseScale;
  corpse->BaseOffsetX = actor->BaseOffsetX;
  corpse->BaseOffsetY = actor->BaseOffsetY;
  corpse->BaseOffsetZ = actor->BaseOffsetZ;
  corpse->ShadowActor = std::move(actor->ShadowActor);
  actor->ShadowActor.reset();
  corpse->ShadowScale = actor->BaseScale;
  corpse->ShadowOffsetX = actor->ShadowOffsetX;
  corpse->ShadowOffsetY = actor->ShadowOffsetY;
  corpse->ShadowOffsetZ = actor->ShadowOffsetZ;
  corpse->XPos = actor->XPos;
  corpse->YPos = actor->YPos;
  corpse->ZPos = actor->ZPos;
  corpse->XOrientation = actor->XOrientation;
  corpse->YOrientation = actor->YOrientation;
  corpse->ZOrientation = actor->ZOrientation;
  corpse->WOrientation = actor->WOrientation;
  // Without an engine there is no pivot, and the parenting below is skipped.
  if (VelmorGraphicsEngine* engine = Engine()) {
    corpse->Pivot = engine->CreateMeshPivot("VelmorCorpse");
  }
  if (corpse->Pivot) {
    // The models leave the soldier's pivot, which goes with the soldier, for one that stands and
    // lies exactly as it did, so the body keeps its place and its fallen pose.
    corpse->Pivot->SetPosition(corpse->XPos, corpse->YPos, corpse->ZPos);
    corpse->Pivot->SetQuaternionRotations(corpse->XOrientation, corpse->YOrientation,
                                          corpse->ZOrientation, corpse->WOrientation);
    for (const auto& model : {corpse->BaseActor, corpse->ShadowActor}) {
      if (model) model->SetParent(corpse->Pivot.get());
    }
  }
  // Does not change the pose shown now, which came from the current animation. It is saved with
  // the corpse, and PlayToLastFrame uses it when the body is loaded from file again.
  corpse->AnimID = actor->AnimCategoryID[static_cast<std::size_t>(
      VelmorActor::ANIMCATEGORY_MELEE_STANDING_HITFALLBACKWARD)];
  corpse->Direction = direction;
  // The painted model itself came over, but the baked meshes are painted anew at the switch, so
  // the soldier's brush lists are needed then.
  corpse->AllOneBaseBrush = actor->AllOneBaseBrush;
  corpse->AllOneBaseFallbackBrush = actor->AllOneBaseFallbackBrush;
  corpse->BaseBrushCategoryInfo = actor->BaseBrushCategoryInfo;
  corpse->BaseBrushNameInfo = actor->BaseBrushNameInfo;
  corpse->BaseFallbackBrushCategoryInfo = actor->BaseFallbackBrushCategoryInfo;
  corpse->BaseFallbackBrushNameInfo = actor->BaseFallbackBrushNameInfo;
  // The body lies where the soldier fell, enabled like any placed object.
  corpse->Enabled = actor->Enabled;
  // With this at 1, a later Instantiate loads nothing over the models taken from the soldier and
  // only works out the switch time.
  corpse->Instantiated = actor->Instantiated;
  // The body lies in the soldier's level, which the soldier forgets as it goes.
  const std::shared_ptr<VelmorLevel> level = actor->LevelOrCurrent();
  // The soldier goes before the corpse is added because both bear the same name and the level's
  // object list is keyed by name.
  actor->Destroy();
  if (level) level->AddObject(corpse);
  corpse->CalculateSwitchTime();
  return corpse;
}

// ---- The switch to static meshes ----

int VelmorCorpse::CalculateSwitchTime() {
  // Each corpse waits at least MinSwitchTime, and at least a second longer than the target of the
  // one pending before it. If MinSwitchTime were 5, three bodies made in a row would get 5, 6 and
  // 7, so the costly baking does not fall on one frame.
  TargetSwitchTime = MinSwitchTime;
  // A corpse that is itself the pending one is left out, or calling this again would push its own
  // target back by a second each time.
  if (const auto last = Pending().lock(); last && last.get() != this) {
    TargetSwitchTime = std::max(MinSwitchTime, last->TargetSwitchTime + 1.0f);
  }
  // The corpse must already be held by a shared_ptr, since shared_from_this throws
  // std::bad_weak_ptr otherwise. It must therefore not be called from the constructor.
  Pending() = std::static_pointer_cast<VelmorCorpse>(shared_from_this());
  return 0;
}

int VelmorCorpse::UpdateAll(float delta) {
  const auto& level = VelmorGame::CurrentLevel;
  if (!level) return 0;
  // The waiting corpses are gathered first, so the object list is not being walked while they
  // switch, and the copies keep each one alive until its turn.
  std::vector<std::shared_ptr<VelmorCorpse>> waiting;
  for (const auto& [name, object] : level->ObjectList) {
    auto corpse = std::dynamic_pointer_cast<VelmorCorpse>(object);
    if (corpse && corpse->Switched == 0) waiting.push_back(std::move(corpse));
  }
  for (const auto& corpse : waiting) {
    // Each corpse counts its own time from when it began to wait, so `delta` must be in the same
    // unit as TargetSwitchTime.
    corpse->SwitchTime += delta;
    if (corpse->SwitchTime >= corpse->TargetSwitchTime) corpse->SwitchActorForMesh();
  }
  return 0;
}

int VelmorCorpse::SwitchActorForMesh() {
  // Set even when there is no model to bake; otherwise UpdateAll would try this corpse again on
  // each call.
  Switched = 1;
  // Once this corpse has switched, the next one no longer has to queue behind it and starts from
  // MinSwitchTime.
  if (Pending().lock().get() == this) Pending().reset();
  if (BaseActor) {
    // The pose and the matrices are brought up to date first, because the meshes are baked from
    // the model as it stands at that moment.
    BaseActor->Update();
    BaseActor->ForceMatrixUpdate();
    // Two meshes are baked from the same body: one is painted to be seen, the other only to cast
    // the shadow, so they cannot share their paint.
    BaseMesh = BaseActor->GetDeformedMesh();
    ShadowMesh = BaseActor->GetDeformedMesh();
    if (ShadowMesh) ShadowMesh->EnableShadowCasting();
  }
  CopyPaint();
  // The animated models may go only now, after both meshes have been taken from BaseActor.
  DestroyModel(ShadowActor);
  DestroyModel(BaseActor);
  return 0;
}

int VelmorCorpse::CopyPaint() {
  auto paint = [](Velmor3DMesh& m, const std::shared_ptr<VelmorBrush>& b, int g) {
    m.Paint(b, g, 0);
  };
  auto paintFallback = [](Velmor3DMesh& m, const std::shared_ptr<VelmorBrush>& b, int g) {
    m.PaintFallback(b, g, 0);
  };
  if (BaseMesh) {
    // The main brushes and the fallback brushes have separate lists and separate all-in-one flags,
    // so the mesh is painted in two passes.
    PaintFromEntries(*BaseMesh, AllOneBaseBrush, BaseBrushCategoryInfo, BaseBrushNameInfo, paint);
    PaintFromEntries(*BaseMesh, AllOneBaseFallbackBrush, BaseFallbackBrushCategoryInfo,
                     BaseFallbackBrushNameInfo, paintFallback);
  }
  if (ShadowMesh) {
    // The shadow mesh ignores the corpse's own lists and gets one brush on all groups. The
    // standard actor brush takes the place of either library brush that is missing.
    auto caster = LibraryBrush("EngineBrushes", "ShadowCasterBrush");
    auto standard = LibraryBrush("DevBrushes", "StandardBrush");
    ShadowMesh->Paint(caster ? caster : StandardActorBrush(), -1, 0);
    ShadowMesh->PaintFallback(standard ? standard : StandardActorBrush(), -1, 0);
  }
  return 0;
}

// ---- Files ----

int VelmorCorpse::SaveToNode(xmlNode* element) {
  if (!element) return 0;
  // The table holds neither the position nor the shadow's scale and offsets; CreateFromNode fills
  // in the shadow values from the base ones.
  velmor::world::SaveFields(element, *this, kCorpseFields);
  SaveBrushInfoToNode(xmlNewChild(element, nullptr, X("BrushProperties"), nullptr));
  return 0;
}

std::shared_ptr<VelmorCorpse> VelmorCorpse::CreateFromNode(xmlNode* element) {
  auto corpse = velmor::world::NewFromFields(element, "corpse", kCorpseFields);
  if (!corpse) return nullptr;
  // The file has no shadow values, so the shadow takes the size and offset of the body and lies
  // exactly over it.
  corpse->ShadowScale = corpse->BaseScale;
  corpse->ShadowOffsetX = corpse->BaseOffsetX;
  corpse->ShadowOffsetY = corpse->BaseOffsetY;
  corpse->ShadowOffsetZ = corpse->BaseOffsetZ;
  for (xmlNode* child = element->children; child; child = child->next) {
    if (velmor::xml::IsElement(child, "BrushProperties")) corpse->LoadBaseBrushInfoFromNode(child);
  }
  return corpse;
}

int VelmorCorpse::LoadBaseBrushInfoFromNode(xmlNode* element) {
  const velmor::world::AttributeReader reader(element, "corpse \"" + Name + "\" brushes");
  AllOneBaseBrush = IntAttribute(reader, "AllOneBaseBrush");
  const std::vector<xmlNode*> children = velmor::xml::ChildElements(element);
  // The number of child elements sets the size of all four lists, and each child is then placed by
  // the number in its name, so their order in the file does not matter.
  const std::size_t n = children.size();
  BaseBrushCategoryInfo.assign(n, "");
  BaseBrushNameInfo.assign(n, "");
  BaseFallbackBrushCategoryInfo.assign(n, "");
  BaseFallbackBrushNameInfo.assign(n, "");
  for (xmlNode* child : children) {
    const std::string name = reinterpret_cast<const char*>(child->name);
    // Drops the five letters of "Brush" and keeps the number: "Brush12" gives "12".
    const std::string digits = name.size() > 5 ? name.substr(5) : "";
    char* end = nullptr;
    const long long index = std::strtoll(digits.c_str(), &end, 10);
    const velmor::world::AttributeReader brush(child, "corpse \"" + Name + "\" " + name);
    // A child that names no group of the element would write outside the arrays.
    if (digits.empty() || *end != '\0' || index < 0 || index >= static_cast<long long>(n)) {
      brush.Warn("not one of the " + std::to_string(n) + " groups; skipped");
      continue;
    }
    const auto i = static_cast<std::size_t>(index);
    BaseBrushNameInfo[i] = brush.Text("BrushName", "", false);
    BaseBrushCategoryInfo[i] = brush.Text("BrushCategory", "", false);
    BaseFallbackBrushNameInfo[i] = brush.Text("FallbackBrushName", "", false);
    BaseFallbackBrushCategoryInfo[i] = brush.Text("FallbackBrushCategory", "", false);
  }
  return 0;
}

int VelmorCorpse::SaveBrushInfoToNode(xmlNode* element) const {
  if (!element) return 0;
  using velmor::world::SetAttribute;
  SetInt(element, "AllOneBaseBrush", AllOneBaseBrush);
  // One child is written for each group, even with empty names, because loading takes the number
  // of groups from the number of children. Leaving one out would push the highest group out of
  // range.
  for (std::size_t i = 0; i < BaseBrushNameInfo.size(); ++i) {
    const std::string name = "Brush" + std::to_string(i);
    xmlNode* child = xmlNewChild(element, nullptr, X(name.c_str()), nullptr);
    SetAttribute(child, "BrushName", At(BaseBrushNameInfo, i));
    SetAttribute(child, "BrushCategory", At(BaseBrushCategoryInfo, i));
    SetAttribute(child, "FallbackBrushName", At(BaseFallbackBrushNameInfo, i));
    SetAttribute(child, "FallbackBrushCategory", At(BaseFallbackBrushCategoryInfo, i));
  }
  return 0;
}

int VelmorCorpse::Export(const std::string& path) {
  velmor::XmlDocument doc(xmlNewDoc(X("1.0")));
  xmlNode* root = xmlNewDocNode(doc.get(), nullptr, X("VelmorCorpse"), nullptr);
  // Once it is the root, the element belongs to the document and is freed with it.
  xmlDocSetRootElement(doc.get(), root);
  SaveToNode(root);
  // Any failure to save, whatever its code, comes back as -1.
  return velmor::datafiles::SaveXml(doc, path) == 0 ? 0 : -1;
}

// ---- Lifecycle (corpses read from a level) ----

int VelmorCorpse::PreloadResources(int /*flag*/) {
  if (Preloaded == 1 || Instantiated == 1) return 0;
  // The model has to be loaded before PreloadBaseBrushInfo, which paints it and does nothing
  // without it.
  PreloadActorMeshes();
  PreloadBaseBrushInfo();
  // Makes LoadBaseActor take the preloaded model instead of reading the file, and
  // InstantiateBaseBrushInfo skip paint that has already been applied.
  Preloaded = 1;
  return 0;
}

int VelmorCorpse::PreloadActorMeshes() {
  VelmorGraphicsEngine* engine = Engine();
  if (BaseActorFilenameAndPath.empty() || !engine) return 0;
  BaseActor_Preload = engine->LoadActor(BaseActorFilenameAndPath, BaseActorFilenameAndPath, 0, 0);
  // Posed already at preload, since LoadBaseActor takes a preloaded model over without posing it.
  if (BaseActor_Preload) PlayToLastFrame(*BaseActor_Preload, Direction, AnimID);
  return 0;
}

int VelmorCorpse::PreloadBaseBrushInfo() {
  if (!BaseActor_Preload) return 0;
  auto paint = [](Velmor3DActor& m, const std::shared_ptr<VelmorBrush>& b, int g) {
    m.Paint(b, g, 0);
  };
  auto paintFallback = [](Velmor3DActor& m, const std::shared_ptr<VelmorBrush>& b, int g) {
    m.PaintFallback(b, g, 0);
  };
  PaintFromEntries(*BaseActor_Preload, AllOneBaseBrush, BaseBrushCategoryInfo, BaseBrushNameInfo,
                   paint);
  PaintFromEntries(*BaseActor_Preload, AllOneBaseFallbackBrush, BaseFallbackBrushCategoryInfo,
                   BaseFallbackBrushNameInfo, paintFallback);
  return 0;
}

int VelmorCorpse::Instantiate(int finalRelease) {
  // Pivot, models and paint are made only once; a later call goes straight to the switch time.
  if (Instantiated == 0) {
    Instantiated = 1;
    if (Pivot) Pivot->Destroy(1, 0);
    Pivot.reset();
    if (VelmorGraphicsEngine* engine = Engine()) {
      // The pivot must exist before the models are loaded, because both loaders attach their model
      // to it.
      Pivot = engine->CreateMeshPivot("VelmorCorpse");
      if (Pivot) Pivot->SetPosition(XPos, YPos, ZPos);
    }
    InstantiateActorMeshes(finalRelease);
    // The stored rotation is put on the pivot only in final release mode. The models are updated
    // afterwards so that they follow it.
    if (finalRelease == 1) {
      if (Pivot)
        Pivot->SetQuaternionRotations(XOrientation, YOrientation, ZOrientation, WOrientation);
      FinalReleaseMode = 1;
      if (BaseActor) BaseActor->Update();
      if (ShadowActor) ShadowActor->Update();
    }
    if (ShadowActor) InstantiateShadowBrushInfo();
    if (BaseActor) InstantiateBaseBrushInfo();
  }
  return CalculateSwitchTime();
}

int VelmorCorpse::InstantiateActorMeshes(int /*flag*/) {
  if (!BaseActorFilenameAndPath.empty()) {
    // The 1 skips the standard paint in LoadBaseActor, as the corpse's own brushes come from
    // InstantiateBaseBrushInfo or were applied at preload.
    LoadBaseActor(BaseActorFilenameAndPath, BaseActorFilenameAndPath, 1, Preloaded);
  }
  // The shadow is a duplicate of the body, so it comes second; without a body there is none.
  return LoadShadowActor();
}

int VelmorCorpse::LoadBaseActor(const std::string& file, const std::string& name, int skipPaint,
                                int usePreloaded) {
  BaseActorFilenameAndPath = file;
  // A model from an earlier load is destroyed first, so a failed load leaves the corpse without
  // one.
  DestroyModel(BaseActor);
  if (usePreloaded == 1) {
    BaseActor = std::move(BaseActor_Preload);
    BaseActor_Preload.reset();
  } else if (VelmorGraphicsEngine* engine = Engine()) {
    BaseActor = engine->LoadActor(file, name, 0, 0);
    if (BaseActor) PlayToLastFrame(*BaseActor, Direction, AnimID);
  }
  if (!BaseActor) return 0;
  BaseActor->bUseFallbackMaterials = bUseFallbackMaterials;
  if (skipPaint == 0) {
    // The brush lists are set up before the paint calls below, which go through
    // PaintBaseAndRecord.
    InitBrushInfo();
    if (bUseFallbackMaterials == 1) {
      PaintFallback(StandardActorBrush(), -1, 0);
    } else {
      PaintBest(StandardActorBrush(), -1, 0);
    }
  }
  // As a child of the pivot, the model takes its offset from the corpse's position, so moving the
  // pivot moves the body with it.
  BaseActor->SetParent(Pivot.get());
  BaseActor->SetScale(BaseScale, BaseScale, BaseScale);
  BaseActor->SetPosition(BaseOffsetX, BaseOffsetY, BaseOffsetZ);
  return 0;
}

int VelmorCorpse::LoadShadowActor() {
  DestroyModel(ShadowActor);
  if (!BaseActor) return 0;
  // Duplicate hands back a more general type. If the cast fails, the corpse simply has no shadow
  // model.
  ShadowActor = std::dynamic_pointer_cast<Velmor3DActor>(BaseActor->Duplicate(Name, 0));
  if (!ShadowActor) return 0;
  ShadowActor->SetParent(Pivot.get());
  ShadowActor->SetScale(ShadowScale, ShadowScale, ShadowScale);
  ShadowActor->SetPosition(ShadowOffsetX, ShadowOffsetY, ShadowOffsetZ);
  ShadowActor->Enable();
  ShadowActor->EnableShadowCasting();
  // The duplicate is put in the fallen pose on its own, so the shadow matches the body.
  PlayToLastFrame(*ShadowActor, Direction, AnimID);
  return 0;
}

int VelmorCorpse::InitBrushInfo() {
  return velmor::actors::InitBaseBrushInfo(*this);
}

int VelmorCorpse::InstantiateBaseBrushInfo() {
  // A preloaded body was painted by PreloadBaseBrushInfo and is not painted a second time.
  if (Preloaded == 1 || !BaseActor) return 0;
  auto paint = [](Velmor3DActor& m, const std::shared_ptr<VelmorBrush>& b, int g) {
    m.Paint(b, g, 0);
  };
  auto paintFallback = [](Velmor3DActor& m, const std::shared_ptr<VelmorBrush>& b, int g) {
    m.PaintFallback(b, g, 0);
  };
  PaintFromEntries(*BaseActor, AllOneBaseBrush, BaseBrushCategoryInfo, BaseBrushNameInfo, paint);
  PaintFromEntries(*BaseActor, AllOneBaseFallbackBrush, BaseFallbackBrushCategoryInfo,
                   BaseFallbackBrushNameInfo, paintFallback);
  return 0;
}

int VelmorCorpse::InstantiateShadowBrushInfo() {
  auto standard = LibraryBrush("DevBrushes", "StandardBrush");
  // Serves twice: as the fallback paint, and as the main paint when the caster brush is missing.
  if (!standard) standard = StandardActorBrush();
  if (ShadowMesh) {
    auto caster = LibraryBrush("EngineBrushes", "ShadowCasterBrush");
    ShadowMesh->Paint(caster ? caster : standard, -1, 0);
    ShadowMesh->PaintFallback(standard, -1, 0);
  }
  if (ShadowActor) {
    // The animated model has a caster brush of its own, separate from the one for static meshes.
    auto caster = LibraryBrush("EngineBrushes", "ActorShadowCasterBrush");
    ShadowActor->Paint(caster ? caster : standard, -1, 0);
    ShadowActor->PaintFallback(standard, -1, 0);
  }
  return 0;
}

int VelmorCorpse::PaintBest(const std::shared_ptr<VelmorBrush>& brush, int group, int flag) {
  // PaintBest and PaintFallback differ just in the last argument, which is true for the fallback
  // paint.
  return velmor::actors::PaintBaseAndRecord(*this, brush, group, flag, false);
}

int VelmorCorpse::PaintFallback(const std::shared_ptr<VelmorBrush>& brush, int group, int flag) {
  return velmor::actors::PaintBaseAndRecord(*this, brush, group, flag, true);
}

int VelmorCorpse::Destroy() {
  // A corpse that leaves before its switch must not hold up the next one, even if something still
  // keeps a reference to it.
  if (Pending().lock().get() == this) Pending().reset();
  DestroyModel(BaseActor);
  DestroyModel(BaseMesh);
  DestroyModel(ShadowMesh);
  DestroyModel(ShadowActor);
  // The pivot goes after the models that may be attached to it.
  DestroyModel(Pivot);
  return VelmorBaseObject::Destroy();
}

// ---- Copies ----

int VelmorCorpse::CloneBaseBrushInfo(VelmorCorpse& target) const {
  target.AllOneBaseBrush = AllOneBaseBrush;
  // An empty list is not copied, so the target keeps whatever it had there.
  if (!BaseBrushCategoryInfo.empty()) target.BaseBrushCategoryInfo = BaseBrushCategoryInfo;
  if (!BaseBrushNameInfo.empty()) target.BaseBrushNameInfo = BaseBrushNameInfo;
  if (!BaseFallbackBrushCategoryInfo.empty())
    target.BaseFallbackBrushCategoryInfo = BaseFallbackBrushCategoryInfo;
  if (!BaseFallbackBrushNameInfo.empty())
    target.BaseFallbackBrushNameInfo = BaseFallbackBrushNameInfo;
  return 0;
}

std::shared_ptr<VelmorCorpse> VelmorCorpse::Clone(int flag) {
  auto copy = std::make_shared<VelmorCorpse>();
  CloneBaseBrushInfo(*copy);
  copy->CatalogueCategory = CatalogueCategory;
  copy->CatalogueName = CatalogueName;
  copy->ObjectType = ObjectType;
  copy->Prefab = Prefab;
  copy->DevModeEnabled = DevModeEnabled;
  copy->XPos = XPos;
  copy->YPos = YPos;
  copy->ZPos = ZPos;
  copy->XOrientation = XOrientation;
  copy->YOrientation = YOrientation;
  copy->ZOrientation = ZOrientation;
  copy->WOrientation = WOrientation;
  copy->Enabled = Enabled;
  copy->BaseOffsetX = BaseOffsetX;
  copy->BaseOffsetY = BaseOffsetY;
  copy->BaseOffsetZ = BaseOffsetZ;
  copy->BaseScale = BaseScale;
  copy->ShadowOffsetX = ShadowOffsetX;
  copy->ShadowOffsetY = ShadowOffsetY;
  copy->ShadowOffsetZ = ShadowOffsetZ;
  copy->ShadowScale = ShadowScale;
  // The copy bears the same name. It is not put into a level here, where objects are keyed by
  // name.
  copy->Name = Name;
  copy->BaseActorFilenameAndPath = BaseActorFilenameAndPath;
  // Only with flag 0 and a source that has its models does the copy get models at once, loaded
  // anew and not shared. Otherwise it holds just the data until Instantiate is called.
  if (flag == 0 && Instantiated == 1) {
    copy->Instantiate(FinalReleaseMode);
    // Loading shows the models, so a body or shadow that is hidden on the source has to be hidden
    // again on the copy.
    if (BaseActor && BaseActor->Enabled == 0 && copy->BaseActor) copy->BaseActor->Disable(1);
    if (ShadowActor && ShadowActor->Enabled == 0 && copy->ShadowActor)
      copy->ShadowActor->Disable(1);
  }
  return copy;
}

// ---- Base-object answers ----

int VelmorCorpse::GetScale(float& x, float& y, float& z) {
  // The size sits on the models through BaseScale and ShadowScale, so the corpse as an object
  // reports 1 on each axis.
  x = y = z = 1.0f;
  return 0;
}

int VelmorCorpse::Enable() {
  Enabled = 1;
  if (BaseActor) BaseActor->Enable();
  if (ShadowActor) ShadowActor->Enable();
  return 0;
}

int VelmorCorpse::Disable() {
  Enabled = 0;
  if (BaseActor) BaseActor->Disable(1);
  if (ShadowActor) ShadowActor->Disable(1);
  return 0;
}

int VelmorCorpse::EnableBase() {
  // Before the switch the body is the animated model and after it the mesh, so both are tried.
  // Enabled is not touched.
  if (BaseActor) BaseActor->Enable();
  if (BaseMesh) BaseMesh->Enable();
  return 0;
}

int VelmorCorpse::DisableBase() {
  if (BaseActor) BaseActor->Disable(1);
  if (BaseMesh) BaseMesh->Disable(1);
  return 0;
}

int VelmorCorpse::EnableShadow() {
  if (ShadowActor) ShadowActor->Enable();
  if (ShadowMesh) ShadowMesh->Enable();
  return 0;
}

int VelmorCorpse::DisableShadow() {
  if (ShadowActor) ShadowActor->Disable(1);
  if (ShadowMesh) ShadowMesh->Disable(1);
  return 0;
}

int VelmorCorpse::EnableShadowCasting() {
  // The shadow has a model of its own, so casting is turned on and off by showing or hiding that
  // model.
  ShadowCastingEnabled = 1;
  return EnableShadow();
}

int VelmorCorpse::DisableShadowCasting() {
  ShadowCastingEnabled = 0;
  return DisableShadow();
}

int VelmorCorpse::EnableShadowReceiving() {
  ShadowReceivingEnabled = 1;
  return 0;
}

int VelmorCorpse::DisableShadowReceiving() {
  ShadowReceivingEnabled = 0;
  return 0;
}

int VelmorCorpse::EnableBoundingBoxes() {
  // Works only until the switch, when BaseActor is destroyed; the mesh has no part in it.
  if (BaseActor) BaseActor->ShowBoundingBox(-1);
  return 0;
}

int VelmorCorpse::DisableBoundingBoxes() {
  if (BaseActor) BaseActor->HideBoundingBox();
  return 0;
}

int VelmorCorpse::SetPosition(float x, float y, float z) {
  XPos = x;
  YPos = y;
  ZPos = z;
  // Only the pivot is moved, and the models attached to it follow. Without a pivot the values wait
  // in the fields until Instantiate places one there.
  if (Pivot) Pivot->SetPosition(x, y, z);
  return 0;
}

int VelmorCorpse::GetGlobalPosition(float& x, float& y, float& z) {
  if (Pivot) return Pivot->GetGlobalPosition(x, y, z);
  // Without a pivot the stored position is the only one there is.
  return GetPosition(x, y, z);
}

int VelmorCorpse::ForcePositionUpdate() {
  if (Pivot) Pivot->SetPosition(XPos, YPos, ZPos);
  return 0;
}

int VelmorCorpse::SetQuaternionRotations(float x, float y, float z, float w) {
  XOrientation = x;
  YOrientation = y;
  ZOrientation = z;
  WOrientation = w;
  if (Pivot) Pivot->SetQuaternionRotations(x, y, z, w);
  return 0;
}

int VelmorCorpse::SetQuaternion(const cTV_3DQUATERNION& q) {
  return SetQuaternionRotations(q.x, q.y, q.z, q.w);
}

int VelmorCorpse::TurnByAxis(float x, float y, float z, float angle) {
  if (!Pivot) return 0;
  Pivot->TurnByAxis(x, y, z, angle);
  // The pivot works out the new rotation, and it is read back so that the stored orientation stays
  // equal to what is shown. Without a pivot nothing turns.
  Pivot->GetQuaternionRotations(XOrientation, YOrientation, ZOrientation, WOrientation);
  return 0;
}
