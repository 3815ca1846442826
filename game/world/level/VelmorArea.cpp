// Areas: the element, the four meshes and the static body, the global box and the ground-point
// questions.

#include "game/world/level/VelmorArea.h"

#include <libxml/tree.h>

#include <cmath>
#include <string>
#include <utility>

#include "engine/files/DataFiles.h"
#include "engine/render/brushes/VelmorBrush.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/physics/VelmorPhysicsMaterial.h"
#include "engine/render/physics/VelmorStaticBody.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/xml/XmlDocument.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/entities/VelmorEntityObjectLibrary.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/level/VelmorOcclusionController.h"
#include "game/world/objects/ObjectXml.h"
#include "game/world/objects/VelmorBoundingBox.h"
#include "game/world/particles/VelmorParticleSystem.h"

namespace {

// One count shared by the constructor, the destructor, Destroy and the reset below. It is handed
// out by reference, so all of them change the same number.
int& LiveAreas() {
  static int count = 0;
  return count;
}

// Set back once the areas it counts are gone: the level's and the area library's.
velmor::ClassStateReset g_reset("VelmorArea", velmor::StateLayer::Game, [] { LiveAreas() = 0; },
                                {"VelmorGame", "VelmorEntityObjectLibrary"});

using A = VelmorArea;
using Kind = velmor::world::FieldKind;

// Lets the table below name one component of OnHitParticleSystemOffset as if it were a field of
// the area itself, so that x, y and z each get an attribute of their own.
template <auto Axis>
constexpr auto kHitOffset = &velmor::world::Inside<&A::OnHitParticleSystemOffset, Axis, A>;

// The area element's attributes, in the order they are written. A number reads as the leading
// number of its text (text that is not one number is said), and as 0 when missing (the base scale
// too: its absence is said apart). A clone takes them all, and the values without an attribute: the
// object's own (its place, but not its orientation) and Enabled.
const velmor::world::Field<A> kAreaFields[] = {
    {"AreaName", &A::Name, Kind::kText},
    {"BaseMeshFilenameAndPath", &A::BaseMeshFilenameAndPath, Kind::kPath},
    {"PhysicsMeshFilenameAndPath", &A::PhysicsMeshFilenameAndPath, Kind::kPath},
    {"FloorMeshFilenameAndPath", &A::FloorMeshFilenameAndPath, Kind::kPath},
    {"ShadowMeshFilenameAndPath", &A::ShadowMeshFilenameAndPath, Kind::kPath},
    {"BaseOffsetX", &A::BaseOffsetX, Kind::kLeadingFloat},
    {"BaseOffsetY", &A::BaseOffsetY, Kind::kLeadingFloat},
    {"BaseOffsetZ", &A::BaseOffsetZ, Kind::kLeadingFloat},
    {"BaseScale", &A::BaseScale, Kind::kLeadingFloat},
    {"PhysicsOffsetX", &A::PhysicsOffsetX, Kind::kLeadingFloat},
    {"PhysicsOffsetY", &A::PhysicsOffsetY, Kind::kLeadingFloat},
    {"PhysicsOffsetZ", &A::PhysicsOffsetZ, Kind::kLeadingFloat},
    {"PhysicsScale", &A::PhysicsScale, Kind::kLeadingFloat},
    {"FloorOffsetX", &A::FloorOffsetX, Kind::kLeadingFloat},
    {"FloorOffsetY", &A::FloorOffsetY, Kind::kLeadingFloat},
    {"FloorOffsetZ", &A::FloorOffsetZ, Kind::kLeadingFloat},
    {"FloorScale", &A::FloorScale, Kind::kLeadingFloat},
    {"ShadowOffsetX", &A::ShadowOffsetX, Kind::kLeadingFloat},
    {"ShadowOffsetY", &A::ShadowOffsetY, Kind::kLeadingFloat},
    {"ShadowOffsetZ", &A::ShadowOffsetZ, Kind::kLeadingFloat},
    {"ShadowScale", &A::ShadowScale, Kind::kLeadingFloat},
    {"OnHitParticleSystemCategory", &A::OnHitParticleSystemCategory, Kind::kText},
    {"OnHitParticleSystemName", &A::OnHitParticleSystemName, Kind::kText},
    {"OnHitParticleSystemOffsetX", kHitOffset<&cTV_3DVECTOR::x>, Kind::kLeadingFloat},
    {"OnHitParticleSystemOffsetY", kHitOffset<&cTV_3DVECTOR::y>, Kind::kLeadingFloat},
    {"OnHitParticleSystemOffsetZ", kHitOffset<&cTV_3DVECTOR::z>, Kind::kLeadingFloat},
    {"PhysicsMaterial", &A::PhysicsMaterialName, Kind::kText},
    // Not in the element.
    {nullptr, &A::DevModeEnabled, Kind::kInt},
    {nullptr, &A::CatalogueCategory, Kind::kText},
    {nullptr, &A::CatalogueName, Kind::kText},
    {nullptr, &A::ShadowCastingEnabled, Kind::kInt},
    {nullptr, &A::ShadowReceivingEnabled, Kind::kInt},
    {nullptr, &A::XPos, Kind::kFloat},
    {nullptr, &A::YPos, Kind::kFloat},
    {nullptr, &A::ZPos, Kind::kFloat},
    {nullptr, &A::Enabled, Kind::kInt},
};

struct MeshAttributes {
  const char* path;
  const char* offsetX;
  const char* offsetY;
  const char* offsetZ;
  const char* scale;
};

// Destroys the mesh and then lets go of the area's reference; a null mesh is fine. keepBrushes
// goes straight to the mesh's Destroy: the area passes 1 for its shadow mesh and 0 for the other
// three.
void Release(std::shared_ptr<Velmor3DMesh>& mesh, int keepBrushes) {
  if (mesh) mesh->Destroy(1, keepBrushes);
  mesh.reset();
}

// One factor serves all three axes, so an area's mesh can't be stretched along one of them.
void Place(Velmor3DMesh& mesh, float scale, float x, float y, float z) {
  mesh.SetScale(scale, scale, scale);
  mesh.SetPosition(x, y, z);
}

}  // namespace

VelmorArea::VelmorArea() {
  VelmorArea::SetObjectType();
  // What a reader gives an element without shadow groups, so that a written area reads back the
  // same.
  ShadowBrushInfo = {-1};
  // Taken off again by Destroy or by the destructor, whichever comes first; listed_ sees that it
  // happens once.
  ++LiveAreas();
}

VelmorArea::~VelmorArea() {
  // An area that went through Destroy has listed_ cleared and is already off the count. One that
  // is simply dropped is taken off here.
  if (listed_) --LiveAreas();
}

int VelmorArea::LiveCount() {
  return LiveAreas();
}

// ---- Reading and writing ----

std::shared_ptr<VelmorArea> VelmorArea::CreateFromNode(xmlNode* node) {
  // No node gives no area, so callers must be ready for null.
  if (!node) return nullptr;
  auto area = std::make_shared<VelmorArea>();
  VelmorArea& a = *area;
  // Has to come before the rest: the warning below prints the name read here, and the particle
  // system is looked up by the category and name read here.
  velmor::world::LoadFields(velmor::world::AttributeReader::Quiet(node), a, kAreaFields);
  // Like every number of the element, a missing scale reads 0.0; the area's mesh is then drawn at
  // nothing, so the file is named for whoever wonders where it went. (A scale that is there but
  // not a number, empty too, is said by the field's reader.)
  if (!velmor::xml::HasAttribute(node, "BaseScale")) {
    // Only a warning: the area is still built and returned with its scale of 0.
    TDebugger::DebugLog("**Warning** - " + velmor::world::PlaceOf(node) + ": area \"" + a.Name +
                        "\" has no BaseScale; its mesh is scaled to 0");
  }
  // Both parts are needed for the lookup; with one of them missing the area simply has no hit
  // effect. The library may also return nothing, hence the check before DestroyWhenSpent is set.
  if (!a.OnHitParticleSystemCategory.empty() && !a.OnHitParticleSystemName.empty()) {
    a.OnHitParticleSystem = VelmorParticleSystem::LoadFromLibrary(a.OnHitParticleSystemCategory,
                                                                  a.OnHitParticleSystemName);
    // It plays again on every hit.
    if (a.OnHitParticleSystem) a.OnHitParticleSystem->DestroyWhenSpent = 0;
  }
  // Records that the element was there, not what it held: an empty ShadowBrushProperties also
  // keeps the defaults away.
  bool shadowInfo = false;
  for (xmlNode* child : velmor::xml::ChildElements(node)) {
    if (velmor::xml::IsElement(child, "BrushProperties")) {
      a.LoadBaseBrushInfoFromNode(child);
    } else if (velmor::xml::IsElement(child, "ShadowBrushProperties")) {
      a.LoadShadowBrushInfoFromNode(child);
      shadowInfo = true;
    }
  }
  // Waits until all children have been seen, since the shadow element may stand anywhere among
  // them.
  if (!shadowInfo) a.DefaultShadowBrushInfo();
  return area;
}

std::shared_ptr<VelmorArea> VelmorArea::ImportFromFile(const std::string& file) {
  // A file of another type, one that doesn't parse and one without a root all end in null. The
  // root's element name is not looked at.
  if (VelmorGraphicsEngine::GetFileType(file) != 1) return nullptr;
  const velmor::XmlDocument doc = VelmorGraphicsEngine::ParseXMLDoc(file);
  if (!doc) return nullptr;
  return CreateFromNode(doc.Root());
}

int VelmorArea::SaveToNode(xmlNode* node) {
  // The same table drives reading, writing and cloning, so an attribute added there is taken up by
  // all three.
  velmor::world::SaveFields(node, *this, kAreaFields);
  // Brush groups are written only for an area that names a base mesh. Without them, reading the
  // element back falls to DefaultShadowBrushInfo.
  if (!BaseMeshFilenameAndPath.empty()) {
    SaveBaseBrushInfoToNode(node);
    SaveShadowBrushInfoToNode(node);
  }
  return 0;
}

int VelmorArea::Export(const std::string& file) {
  velmor::XmlDocument doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
  xmlNode* root =
      xmlNewDocNode(doc.get(), nullptr, reinterpret_cast<const xmlChar*>("VelmorArea"), nullptr);
  // A node made by xmlNewDocNode is not yet part of the tree. This links it in, so that it is
  // written with the document and freed with it.
  xmlDocSetRootElement(doc.get(), root);
  SaveToNode(root);
  // Whatever non-zero result the save gives is passed on as -1.
  return velmor::datafiles::SaveXml(doc, file) == 0 ? 0 : -1;
}

int VelmorArea::SaveToFile(const std::string& file) {
  // An empty name writes nothing and returns 0.
  if (file.empty()) return 0;
  return Export(file);
}

std::shared_ptr<VelmorArea> VelmorArea::Clone(int flag) {
  // The copy gets its data first and its meshes last, because Instantiate reads the paths, scales,
  // offsets and position from the fields copied here. The particle system is cloned rather than
  // shared, so that the two areas don't play the same one.
  auto copy = std::make_shared<VelmorArea>();
  VelmorArea& c = *copy;
  velmor::world::CopyFields(*this, c, kAreaFields, velmor::world::kCloneCopy);
  if (OnHitParticleSystem) c.OnHitParticleSystem = OnHitParticleSystem->Clone(0);
  CloneBaseBrushInfo(c);
  CloneShadowBrushInfo(c);
  // With a flag other than 0 the copy is data only, even when the source is instantiated. With 0
  // it is built in the source's own mode: FinalReleaseMode is passed on as Instantiate's flag.
  if (flag == 0 && Instantiated == 1) {
    c.Instantiate(FinalReleaseMode);
    // The copy's meshes come from its own Instantiate, which knows nothing of what was hidden on
    // the source since. Only hiding is carried over; a mesh the copy has hidden itself is not
    // shown again. Either mesh may be null, as a shadow mesh is after a release build without
    // shadow casting.
    auto hideLike = [](const std::shared_ptr<Velmor3DMesh>& from,
                       const std::shared_ptr<Velmor3DMesh>& to) {
      if (from && to && from->Enabled == 0) to->Disable(1);
    };
    hideLike(BaseMesh, c.BaseMesh);
    hideLike(ShadowMesh, c.ShadowMesh);
    hideLike(PhysicsMesh, c.PhysicsMesh);
    hideLike(FloorMesh, c.FloorMesh);
  }
  return copy;
}

// ---- Questions ----

std::shared_ptr<VelmorArea> VelmorArea::FindByCoords(float x, float z) {
  const auto& level = VelmorGame::CurrentLevel;
  if (!level) return nullptr;
  // Height plays no part and the edges count as inside: a box from 0 to 10 on x and z holds (10,
  // 10) but not (10.1, 10). Where boxes overlap, the first area in the list's order wins. An area
  // without a global box can't be found.
  for (const auto& [name, object] : level->ObjectList) {
    auto area = std::dynamic_pointer_cast<VelmorArea>(object);
    if (!area || !area->GlobalBoundingBox) continue;
    const VelmorBoundingBox& b = *area->GlobalBoundingBox;
    if (b.vMin.x <= x && x <= b.vMax.x && b.vMin.z <= z && z <= b.vMax.z) return area;
  }
  return nullptr;
}

std::shared_ptr<VelmorBoundingBox> VelmorArea::GetAllVisibleBoundings(const cTV_3DVECTOR& point) {
  // The box starts as the point itself and takes in the areas from there. With no level, or
  // nothing visible, the caller gets a box of no size at the point rather than null.
  auto box = VelmorBoundingBox::Create(point, point);
  box->SetBox(point, point);
  const auto& level = VelmorGame::CurrentLevel;
  if (!level) return box;
  for (const auto& [name, object] : level->ObjectList) {
    auto area = std::dynamic_pointer_cast<VelmorArea>(object);
    // Occlusion is what counts as hidden here; Enabled is not asked.
    if (area && area->GlobalBoundingBox && area->IsOccluded() == 0) {
      box->AddBox(*area->GlobalBoundingBox);
    }
  }
  return box;
}

int VelmorArea::ContainsBox(float x, float z, const VelmorBoundingBox& box) const {
  // Tests for overlap on x and z, not for full containment. The given box is relative to (x, z),
  // and touching edges count. With an area from 0 to 10 on x and a box from -1 to 1, x = 11 still
  // gives 1, as the box begins at 10; x = 12 gives 0, as it begins at 11.
  if (!GlobalBoundingBox) return 0;
  const VelmorBoundingBox& a = *GlobalBoundingBox;
  return (a.vMin.x <= x + box.vMax.x && x + box.vMin.x <= a.vMax.x && a.vMin.z <= z + box.vMax.z &&
          z + box.vMin.z <= a.vMax.z)
             ? 1
             : 0;
}

// ---- Life cycle ----

std::shared_ptr<Velmor3DMesh> VelmorArea::LoadMeshOf(const std::string& file, int flags,
                                                     std::shared_ptr<Velmor3DMesh>& preload,
                                                     const char* which) {
  std::shared_ptr<Velmor3DMesh> mesh;
  // A preloaded area takes the mesh it was given and does not go to the engine, even if that mesh
  // is null. The move empties the preload slot, so each preloaded mesh can be taken once and then
  // belongs to the area's live mesh.
  if (Preloaded == 1) {
    mesh = std::move(preload);
  } else if (VelmorGraphicsEngine* engine = VelmorGame::GraphicsEngine.get()) {
    mesh = engine->LoadMesh(file, file, flags, flags);
  }
  // A missing mesh is logged and returned as null. The area goes on without it, which is why the
  // users of the four meshes check them first.
  if (!mesh) {
    TDebugger::DebugLog(std::string("VelmorArea->InstantiateMeshes:") + which +
                            " Is Null: area \"" + Name + "\", file \"" + file + "\"",
                        1);
  }
  return mesh;
}

int VelmorArea::PreloadResources(int /*flag*/) {
  // Once the area is instantiated a preload would have no taker, and a second preload would load
  // the files again.
  if (Preloaded == 1 || Instantiated == 1) return 0;
  if (VelmorGraphicsEngine* engine = VelmorGame::GraphicsEngine.get()) {
    auto load = [engine](const std::string& file, std::shared_ptr<Velmor3DMesh>& into) {
      // A file that fails leaves its slot null; LoadMeshOf reports it when the area is
      // instantiated.
      if (!file.empty()) into = engine->LoadMesh(file, file, 0, 0);
    };
    load(BaseMeshFilenameAndPath, BaseMesh_Preload);
    load(ShadowMeshFilenameAndPath, ShadowMesh_Preload);
    load(PhysicsMeshFilenameAndPath, PhysicsMesh_Preload);
    load(FloorMeshFilenameAndPath, FloorMesh_Preload);
    // Painted here, so that Instantiate can skip it; it does so by looking at Preloaded.
    if (BaseMesh_Preload) PaintFromNames(*BaseMesh_Preload);
  }
  Preloaded = 1;
  return 0;
}

int VelmorArea::InstantiateMeshes() {
  // An empty path leaves its mesh alone. Otherwise the old mesh is released before the new one is
  // fetched, so this can replace meshes that are already there.
  if (!BaseMeshFilenameAndPath.empty()) {
    Release(BaseMesh, 0);
    BaseMesh = LoadMeshOf(BaseMeshFilenameAndPath, 0, BaseMesh_Preload, "BaseMesh");
    if (BaseMesh) {
      BaseMesh->bUseFallbackMaterials = bUseFallbackMaterials;
      Place(*BaseMesh, BaseScale, BaseOffsetX, BaseOffsetY, BaseOffsetZ);
      // SetPosition and SetQuaternion move only the pivot. The base, shadow and floor meshes
      // follow because they hang under it.
      if (Pivot) BaseMesh->SetParent(Pivot.get());
    }
  }
  if (!ShadowMeshFilenameAndPath.empty()) {
    Release(ShadowMesh, 1);
    ShadowMesh = LoadMeshOf(ShadowMeshFilenameAndPath, 1, ShadowMesh_Preload, "ShadowMesh");
    if (ShadowMesh) {
      Place(*ShadowMesh, ShadowScale, ShadowOffsetX, ShadowOffsetY, ShadowOffsetZ);
      if (Pivot) ShadowMesh->SetParent(Pivot.get());
    }
  }
  if (!PhysicsMeshFilenameAndPath.empty()) {
    Release(PhysicsMesh, 0);
    PhysicsMesh = LoadMeshOf(PhysicsMeshFilenameAndPath, 1, PhysicsMesh_Preload, "PhysicsMesh");
    // Not under the pivot: the static body follows the pivot instead.
    if (PhysicsMesh)
      Place(*PhysicsMesh, PhysicsScale, PhysicsOffsetX, PhysicsOffsetY, PhysicsOffsetZ);
  }
  if (!FloorMeshFilenameAndPath.empty()) {
    Release(FloorMesh, 0);
    FloorMesh = LoadMeshOf(FloorMeshFilenameAndPath, 0, FloorMesh_Preload, "FloorMesh");
    if (FloorMesh) {
      Place(*FloorMesh, FloorScale, FloorOffsetX, FloorOffsetY, FloorOffsetZ);
      if (Pivot) FloorMesh->SetParent(Pivot.get());
    }
  }
  if (BaseMesh) BaseMesh->UpdateNormals();
  return 0;
}

// Order matters: the pivot comes first, since the meshes are parented to it and the static body
// copies its matrix; the meshes come before the brushes painted on them and before the body made
// from one of them. Flag 1 adds the release steps at the end. Without them the area has no global
// box until SetPosition computes one.
int VelmorArea::Instantiate(int flag) {
  if (Instantiated == 1) return 0;
  // Set before the work starts, so a later call does nothing, even if some mesh failed to load.
  Instantiated = 1;
  if (VelmorGraphicsEngine* engine = VelmorGame::GraphicsEngine.get()) {
    Pivot = engine->CreateMeshPivot("VelmorArea");
    if (Pivot) {
      Pivot->SetPosition(XPos, YPos, ZPos);
      Pivot->SetQuaternion(GetQuaternion());
    }
  }
  InstantiateMeshes();
  // A preloaded base mesh was painted in PreloadResources.
  if (BaseMesh && Preloaded == 0) PaintFromNames(*BaseMesh);
  if (ShadowMesh) InstantiateShadowBrushInfo();
  InstantiatePhysics();
  InstantiateParticleSystems(flag);
  if (flag != 1) return 0;
  // In release mode the shadow mesh is there only to cast shadows; without casting it is dropped
  // altogether.
  if (ShadowMesh) {
    if (ShadowCastingEnabled == 1) {
      ShadowMesh->EnableShadowCasting();
    } else {
      Release(ShadowMesh, 1);
    }
  }
  OcclusionList.clear();
  FinalReleaseMode = 1;
  // The static body has already been made from this mesh. The mesh is hidden but kept, because
  // MatchPhysicsBodyToObject moves the body only while PhysicsMesh is set.
  if (PhysicsMesh) PhysicsMesh->Disable(1);
  if (FloorMesh) FloorMesh->Disable(1);
  ComputeBoundingBox();
  if (ShadowReceivingEnabled == 1 && BaseMesh) BaseMesh->EnableShadowReceiving();
  return 0;
}

int VelmorArea::InstantiatePhysics() {
  if (!PhysicsMesh) return 0;
  // The old body is destroyed before a new one is made, so calling this again does not leave two
  // bodies for one area.
  if (StaticBody) StaticBody->DestroyBody(1);
  StaticBody.reset();
  VelmorGraphicsEngine* engine = VelmorGame::GraphicsEngine.get();
  if (!engine) return 0;
  StaticBody = engine->CreateStaticBodyFromMesh(*PhysicsMesh, 0, 1);
  if (!StaticBody) return 0;
  StaticBody->SetTag(Name);
  // A name the engine doesn't know leaves the body with the material it was created with.
  if (auto material = engine->GetPhysicsMaterialByName(PhysicsMaterialName)) {
    StaticBody->SetMaterial(material);
  }
  return MatchPhysicsBodyToObject();
}

int VelmorArea::MatchPhysicsBodyToObject() {
  // The body is no child of the pivot, so whatever moves the pivot has to end with this call, as
  // SetPosition, ForcePositionUpdate and SetQuaternion do. Before instantiation there is nothing
  // to match and it does nothing.
  if (StaticBody && PhysicsMesh && Pivot) StaticBody->SetMatrix(Pivot->GetMatrix());
  return 0;
}

int VelmorArea::SetPhysicsMaterial(const std::shared_ptr<VelmorPhysicsMaterial>& material) {
  // The name is kept as well as the material: it is what gets saved and what InstantiatePhysics
  // looks up, so a material set before the body exists still reaches it. Null clears the name.
  PhysicsMaterialName = material ? material->Name : "";
  if (StaticBody) StaticBody->SetMaterial(material);
  return 0;
}

int VelmorArea::ComputeBoundingBox() {
  // Without a base mesh the box is left as it was, which may be none.
  if (!BaseMesh) return 0;
  BaseMesh->ComputeBoundings();
  cTV_3DVECTOR min, max;
  BaseMesh->GetBoundingBox(min, max, 1);
  const cTV_3DVECTOR centre{(min.x + max.x) / 2.0f, (min.y + max.y) / 2.0f, (min.z + max.z) / 2.0f};
  // Half the size on each axis, scaled about the centre; the position is added below. With x from
  // -4 to 4, BaseScale 0.5 and XPos 10, the half is 2 and the box runs from 8 to 12.
  const cTV_3DVECTOR half{std::abs(max.x - min.x) / 2.0f * BaseScale,
                          std::abs(max.y - min.y) / 2.0f * BaseScale,
                          std::abs(max.z - min.z) / 2.0f * BaseScale};
  const cTV_3DVECTOR lo{centre.x - half.x + XPos, centre.y - half.y + YPos,
                        centre.z - half.z + ZPos};
  const cTV_3DVECTOR hi{centre.x + half.x + XPos, centre.y + half.y + YPos,
                        centre.z + half.z + ZPos};
  GlobalBoundingBox = VelmorBoundingBox::Create(lo, hi);
  GlobalBoundingBox->SetBox(lo, hi);
  return 0;
}

int VelmorArea::Destroy() {
  // The meshes go before the pivot that three of them hang under.
  Release(BaseMesh, 0);
  Release(PhysicsMesh, 0);
  Release(FloorMesh, 0);
  Release(ShadowMesh, 1);
  BaseMesh_Preload.reset();
  PhysicsMesh_Preload.reset();
  FloorMesh_Preload.reset();
  ShadowMesh_Preload.reset();
  if (StaticBody) StaticBody->DestroyBody(1);
  StaticBody.reset();
  SelectionMPController.reset();
  if (Pivot) Pivot->Destroy(1, 0);
  Pivot.reset();
  // The objects hidden with this area no longer count it.
  for (const auto& weak : OcclusionList) {
    // The list holds weak references, as an object may be gone before the area. The controller's
    // map is keyed by this area's address, so the entry has to go now, before the address stops
    // meaning this area.
    if (auto object = weak.lock(); object && object->OcclusionController) {
      object->OcclusionController->Map.erase(this);
    }
  }
  OcclusionList.clear();
  // Clearing listed_ keeps a second Destroy, and the destructor after it, from counting the area
  // off again.
  if (listed_) --LiveAreas();
  listed_ = false;
  return VelmorBaseObject::Destroy();
}

// ---- Switches and transforms ----

int VelmorArea::Enable() {
  Enabled = 1;
  for (auto* mesh : {BaseMesh.get(), ShadowMesh.get(), FloorMesh.get()}) {
    if (mesh) mesh->Enable();
  }
  // The loop has just shown the floor mesh, which in release mode must stay hidden, so it is
  // hidden again. The physics mesh is not in the loop; it is hidden here in case something else
  // showed it.
  if (FinalReleaseMode == 1) {
    if (PhysicsMesh) PhysicsMesh->Disable(1);
    if (FloorMesh) FloorMesh->Disable(1);
  }
  return 0;
}

int VelmorArea::Disable() {
  Enabled = 0;
  for (auto* mesh : {BaseMesh.get(), ShadowMesh.get(), FloorMesh.get()}) {
    if (mesh) mesh->Disable(1);
  }
  // Outside dev mode the physics mesh keeps its state. Neither Enable nor Disable touches the
  // static body.
  if (DevModeEnabled == 1 && PhysicsMesh) PhysicsMesh->Disable(1);
  return 0;
}

int VelmorArea::Occlude() {
  VelmorBaseObject::Occlude();
  // Only the base mesh is hidden with the area; the shadow mesh is left as it is.
  if (BaseMesh) BaseMesh->Occlude();
  return 0;
}

int VelmorArea::UnOcclude() {
  VelmorBaseObject::UnOcclude();
  if (BaseMesh) BaseMesh->UnOcclude();
  return 0;
}

int VelmorArea::SetPosition(float x, float y, float z) {
  // The numbers are stored first because ComputeBoundingBox adds them, and the pivot is moved
  // before the body copies its matrix. Before instantiation only the numbers change, and
  // Instantiate places the pivot by them.
  XPos = x;
  YPos = y;
  ZPos = z;
  if (Pivot) Pivot->SetPosition(x, y, z);
  if (BaseMesh) ComputeBoundingBox();
  return MatchPhysicsBodyToObject();
}

int VelmorArea::ForcePositionUpdate() {
  // Brings the pivot and the body to the stored position, for when XPos, YPos or ZPos was written
  // directly. The global box is not recomputed.
  if (Pivot) Pivot->SetPosition(XPos, YPos, ZPos);
  return MatchPhysicsBodyToObject();
}

int VelmorArea::SetQuaternion(const cTV_3DQUATERNION& q) {
  VelmorBaseObject::SetQuaternion(q);
  // The pivot turns first, as the body then takes its matrix from it. The global box is not
  // recomputed.
  if (Pivot) Pivot->SetQuaternion(q);
  return MatchPhysicsBodyToObject();
}

int VelmorArea::SetQuaternionRotations(float x, float y, float z, float w) {
  // The four values are the quaternion's components, not angles.
  return SetQuaternion(cTV_3DQUATERNION{x, y, z, w});
}

int VelmorArea::GetScale(float& x, float& y, float& z) {
  // The object itself has no scale: each mesh has its own, applied by Place.
  x = y = z = 1.0f;
  return 0;
}

int VelmorArea::GetGlobalPosition(float& x, float& y, float& z) {
  // Here 1 means the position was filled in. Without a pivot the result is 0 and x, y and z keep
  // what the caller put in them.
  if (!Pivot) return 0;
  Pivot->GetGlobalPosition(x, y, z);
  return 1;
}

int VelmorArea::ExportResourceList(std::map<std::string, std::string>& resources) {
  for (const std::string* file : {&BaseMeshFilenameAndPath, &PhysicsMeshFilenameAndPath,
                                  &FloorMeshFilenameAndPath, &ShadowMeshFilenameAndPath}) {
    // The path is both key and value, so a file used by several meshes or areas is listed once.
    // Entries already in the map stay.
    if (!file->empty()) resources[*file] = *file;
  }
  return 0;
}

std::shared_ptr<VelmorArea> VelmorArea::LoadFromLibrary(const std::string& category,
                                                        const std::string& name) {
  // An entry that is not an area comes back as null.
  return std::dynamic_pointer_cast<VelmorArea>(
      VelmorAreaObjectLibrary::Main().GetObjectFromLibrary(category, name));
}
