// Prefabs: members, the prefab element and file, copies, instantiation, the pivot's transform and
// the per-step script call.

#include "game/world/prefabs/VelmorPrefab.h"

#include <libxml/tree.h>

#include <algorithm>
#include <utility>

#include "engine/files/DataFiles.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/xml/XmlDocument.h"
#include "game/actors/VelmorActor.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/content/VelmorLibraryIndex.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/level/VelmorArea.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/lights/VelmorLight.h"
#include "game/world/objects/ObjectXml.h"
#include "game/world/objects/VelmorSoundEmitter.h"

namespace {

// The register of constructed prefabs that UpdateAll walks. It holds raw pointers and owns
// nothing: an entry stays valid because the constructor adds it and the destructor takes it out.
// As a function-local static it exists from the first call, whichever static object asks first.
std::vector<VelmorPrefab*>& Prefabs() {
  static std::vector<VelmorPrefab*> prefabs;
  return prefabs;
}

// A prefab that is not in the register is simply not found. That matters because Destroy takes the
// prefab out and the destructor then asks again.
void Unlist(VelmorPrefab* prefab) {
  auto& prefabs = Prefabs();
  prefabs.erase(std::remove(prefabs.begin(), prefabs.end(), prefab), prefabs.end());
}

// Compares addresses and never follows the pointer, so it may be asked about a prefab that has
// already been deleted.
bool Listed(VelmorPrefab* prefab) {
  const auto& prefabs = Prefabs();
  return std::find(prefabs.begin(), prefabs.end(), prefab) != prefabs.end();
}

// The reset forgets the prefabs without destroying them. One that outlives it gets no more script
// calls from UpdateAll, and its own Unlist later finds nothing to remove.
const velmor::ClassStateReset g_reset("VelmorPrefab", velmor::StateLayer::Game,
                                      [] { Prefabs().clear(); });

const xmlChar* X(const char* text) {
  return reinterpret_cast<const xmlChar*>(text);
}

using P = VelmorPrefab;
using Kind = velmor::world::FieldKind;

// What the prefab element says of the prefab itself, in the order it is written: its name, and
// its place and orientation, which its reader takes for a prefab file's root too. The object's
// shared attributes are written after them (the same place again, in place). A missing attribute
// reads 0 without a word. A clone takes them, and the catalogue place.
const velmor::world::Field<P> kPrefabName[] = {
    {"PrefabName", &P::Name, Kind::kText},
    {nullptr, &P::CatalogueCategory, Kind::kText},
    {nullptr, &P::CatalogueName, Kind::kText},
};
// A prefab inside a level or another prefab has its place read again by the object's shared
// reader straight after (which decides the value), so the prefab's own reader leaves it to that
// one there: a mistake in it is said once.
const velmor::world::Field<P> kPrefabPlace[] = {
    {"XPosition", &P::XPos, Kind::kCoordinate},
    {"YPosition", &P::YPos, Kind::kCoordinate},
    {"ZPosition", &P::ZPos, Kind::kCoordinate},
    {"XOrientation", &P::XOrientation, Kind::kFloat},
    {"YOrientation", &P::YOrientation, Kind::kFloat},
    {"ZOrientation", &P::ZOrientation, Kind::kFloat},
    {"WOrientation", &P::WOrientation, Kind::kFloat},
};

// The member read from one child element of a prefab; null for a name the prefab does not read.
std::shared_ptr<VelmorBaseObject> ReadMember(xmlNode* child) {
  // Each element name compared here is one that ChildElementFor writes, so a renamed element has
  // to change in both places. The match is exact, including case.
  const std::string name = reinterpret_cast<const char*>(child->name);
  if (name == "Entity") return VelmorEntity::CreateFromNode(child);
  if (name == "Area") return VelmorArea::CreateFromNode(child);
  if (name == "Actor") return VelmorActor::CreateFromNode(child);
  if (name == "PointLight") return VelmorPointLight::CreateFromNode(child);
  if (name == "DirectionalLight") return VelmorDirectionalLight::CreateFromNode(child);
  if (name == "SpotLight") return VelmorSpotLight::CreateFromNode(child);
  if (name == "Prefab") return VelmorPrefab::CreateMemberFromNode(child);
  if (name == "ParticleSystem") {
    // Particle systems read as the level reads them.
    if (auto reader = VelmorLevel::FindObjectReader("VelmorParticleSystem")) return reader(child);
    TDebugger::DebugLog("**Warning** - " + velmor::world::PlaceOf(child) +
                        ": no particle system reader is registered; member skipped");
  }
  return nullptr;
}

}  // namespace

VelmorPrefab::VelmorPrefab() {
  VelmorPrefab::SetObjectType();
  // Registration happens before any shared_ptr can own the object, and it covers every prefab
  // constructed, clones and nested ones included, whether instantiated or not.
  Prefabs().push_back(this);
}

VelmorPrefab::~VelmorPrefab() {
  Unlist(this);
}

const std::vector<VelmorPrefab*>& VelmorPrefab::AllPrefabs() {
  return Prefabs();
}

// Runs the operation over a snapshot of the member list. The copied shared pointers keep each
// member alive until the pass ends: a member that leaves the map midway is still visited if its
// turn has not come, and one added midway is not. Null entries are skipped.
template <class Operation>
void VelmorPrefab::ForEachMember(Operation operation) {
  // A member's operation may change the map (a member that destroys itself leaves it).
  std::vector<std::shared_ptr<VelmorBaseObject>> members;
  members.reserve(ObjectList.size());
  for (const auto& [name, member] : ObjectList) {
    if (member) members.push_back(member);
  }
  for (const auto& member : members) operation(*member);
}

// ---- Members ----

int VelmorPrefab::AddObject(const std::shared_ptr<VelmorBaseObject>& object) {
  if (!object) return 0;
  // shared_from_this needs a shared_ptr that already owns this prefab; on one without such an
  // owner it throws.
  const auto self = std::static_pointer_cast<VelmorPrefab>(shared_from_this());
  object->Prefab = self;
  object->ParentToPrefab(self);
  std::string name = object->getName();
  if (ObjectList.count(name) != 0) {
    // Tries number after number until the name is free. With "Lamp" and "Lamp1" already in the
    // list, a new "Lamp" tries "Lamp1", finds it taken and becomes "Lamp2".
    for (int suffix = 1;; ++suffix) {
      const std::string candidate = name + std::to_string(suffix);
      if (ObjectList.count(candidate) == 0) {
        name = candidate;
        break;
      }
    }
    // The object is renamed as well, so that the map key and the member's own name stay the same;
    // RemoveObject finds members by that key.
    object->setName(name);
  }
  ObjectList[name] = object;
  // The place and orientation the object had are overwritten with zero and the identity quaternion
  // (w = 1). A caller that wants an offset has to set it after this call.
  object->SetPosition(0.0f, 0.0f, 0.0f);
  object->SetQuaternionRotations(0.0f, 0.0f, 0.0f, 1.0f);
  return 0;
}

int VelmorPrefab::AddEntity(const std::shared_ptr<VelmorEntity>& entity) {
  return AddObject(entity);
}

int VelmorPrefab::AddSound(const std::shared_ptr<VelmorSoundEmitter>& sound) {
  return AddObject(sound);
}

int VelmorPrefab::RemoveObject(const std::string& name) {
  auto it = ObjectList.find(name);
  if (it == ObjectList.end()) return 0;
  // The member is moved out and its entry erased before Destroy runs, so whatever Destroy does to
  // the map cannot invalidate an iterator still in use here. An unknown name changes nothing and
  // also returns 0.
  std::shared_ptr<VelmorBaseObject> member = std::move(it->second);
  ObjectList.erase(it);
  if (member) member->Destroy();
  return 0;
}

int VelmorPrefab::InstantiateEntity(const std::shared_ptr<VelmorEntity>& entity, int flag) {
  if (!entity) return 0;
  const auto self = std::static_pointer_cast<VelmorPrefab>(shared_from_this());
  // The link to the prefab is set before Instantiate, so the entity can already reach its prefab
  // there; parenting and the forced transform update follow once it is instantiated. ObjectList is
  // not touched, so an entity handed in from outside does not become a member by this call.
  entity->Prefab = self;
  entity->Instantiate(flag);
  entity->ParentToPrefab(self);
  entity->ForceTransformUpdate();
  return 0;
}

int VelmorPrefab::Decouple() {
  // Only the parenting is undone here; this function does not take the members out of ObjectList.
  ForEachMember([](VelmorBaseObject& m) { m.RemovePrefabParent(); });
  return 0;
}

// ---- Life cycle ----

int VelmorPrefab::Instantiate(int flag) {
  // A second call does nothing, whatever its flag: FinalReleaseMode is set only if the first call
  // passed 1.
  if (Instantiated == 1) return 0;
  Instantiated = 1;
  if (flag == 1) FinalReleaseMode = 1;
  // Without a graphics engine the pivot stays null, which is why the transform methods test it and
  // fall back on the stored fields or do nothing.
  if (VelmorGraphicsEngine* engine = VelmorGame::GraphicsEngine.get()) {
    Pivot = engine->CreateMeshPivot("VelmorPrefab");
  }
  // Entities are gathered first and instantiated afterwards, so the walk over ObjectList is
  // finished before any entity code runs. Members of other kinds are not instantiated by this
  // function.
  std::vector<std::shared_ptr<VelmorEntity>> entities;
  for (const auto& [name, member] : ObjectList) {
    if (member && member->ObjectType == OBJECTTYPE_ENTITY) {
      if (auto entity = std::dynamic_pointer_cast<VelmorEntity>(member)) entities.push_back(entity);
    }
  }
  for (const auto& entity : entities) InstantiateEntity(entity, flag);
  return 0;
}

int VelmorPrefab::PreloadResources(int /*flag*/) {
  // Preloading happens once at most, and not at all after Instantiate. The flag is set before the
  // members are visited, so a call that comes back here during the pass returns at once.
  if (Preloaded == 1 || Instantiated == 1) return 0;
  Preloaded = 1;
  ForEachMember([](VelmorBaseObject& m) { m.PreloadResources(0); });
  return 0;
}

int VelmorPrefab::Destroy() {
  // Keeps this prefab alive to the end of the function, since destroying members or clearing links
  // may drop the last other owner. lock() gives null instead of throwing when no shared_ptr owns
  // the prefab.
  const std::shared_ptr<VelmorScriptableObject> keep = weak_from_this().lock();
  // Members are destroyed while the pivot still exists, and only then is the list cleared and the
  // pivot released. A second Destroy meets an empty list, a null pivot and no register entry, and
  // goes straight on to the base class.
  ForEachMember([](VelmorBaseObject& m) { m.Destroy(); });
  ObjectList.clear();
  if (Pivot) Pivot->Destroy(1, 0);
  Pivot.reset();
  Prefab.reset();
  Unlist(this);
  return VelmorBaseObject::Destroy();
}

int VelmorPrefab::UpdateAll() {
  const std::shared_ptr<VelmorLevel>& level = VelmorGame::CurrentLevel;
  if (!level || !level->VM) return 0;
  // A script may destroy prefabs, this one included: each is asked again before its call.
  const std::vector<VelmorPrefab*> prefabs = Prefabs();
  for (VelmorPrefab* prefab : prefabs) {
    // Listed has to come first: an earlier script may have deleted this prefab, and reading
    // OnUpdateEventName through the old pointer would then be undefined. A prefab without an event
    // name costs no script call.
    if (!Listed(prefab) || prefab->OnUpdateEventName.empty()) continue;
    // Holds the prefab through its own call, so a script that destroys it does not free the object
    // passed as the argument.
    const std::shared_ptr<VelmorScriptableObject> keep = prefab->weak_from_this().lock();
    VelmorVirtualMachine& vm = *level->VM;
    // The call is built in order: the function is named, the prefab is added as its argument, and
    // the result of SendAll goes to the run.
    vm.SetupLuaFunction(prefab->OnUpdateEventName);
    vm.SendToLua->SendObject(prefab);
    vm.RunSetupLuaFunction(vm.SendToLua->SendAll(), -1);
  }
  return 0;
}

// ---- Switches: the prefab's own, then every member's ----

int VelmorPrefab::EnableDevMode() {
  VelmorBaseObject::EnableDevMode();
  ForEachMember([](VelmorBaseObject& m) { m.EnableDevMode(); });
  return 0;
}

int VelmorPrefab::DisableDevMode() {
  VelmorBaseObject::DisableDevMode();
  ForEachMember([](VelmorBaseObject& m) { m.DisableDevMode(); });
  return 0;
}

int VelmorPrefab::Enable() {
  // Sets the flag directly, without calling the base class as the dev-mode pair does.
  Enabled = 1;
  ForEachMember([](VelmorBaseObject& m) { m.Enable(); });
  return 0;
}

int VelmorPrefab::Disable() {
  Enabled = 0;
  ForEachMember([](VelmorBaseObject& m) { m.Disable(); });
  return 0;
}

int VelmorPrefab::EnableShadowCasting() {
  // Only the prefab's own flag changes; this function and the three after it do not pass the
  // switch on to the members.
  ShadowCastingEnabled = 1;
  return 0;
}

int VelmorPrefab::DisableShadowCasting() {
  ShadowCastingEnabled = 0;
  return 0;
}

int VelmorPrefab::EnableShadowReceiving() {
  ShadowReceivingEnabled = 1;
  return 0;
}

int VelmorPrefab::DisableShadowReceiving() {
  ShadowReceivingEnabled = 0;
  return 0;
}

int VelmorPrefab::EnableBase() {
  // From here to DisableBoundingBoxes only the members are switched. The prefab records nothing,
  // so a member added later does not pick up the earlier switch.
  ForEachMember([](VelmorBaseObject& m) { m.EnableBase(); });
  return 0;
}

int VelmorPrefab::DisableBase() {
  ForEachMember([](VelmorBaseObject& m) { m.DisableBase(); });
  return 0;
}

int VelmorPrefab::EnableShadow() {
  ForEachMember([](VelmorBaseObject& m) { m.EnableShadow(); });
  return 0;
}

int VelmorPrefab::DisableShadow() {
  ForEachMember([](VelmorBaseObject& m) { m.DisableShadow(); });
  return 0;
}

int VelmorPrefab::EnablePhysics() {
  ForEachMember([](VelmorBaseObject& m) { m.EnablePhysics(); });
  return 0;
}

int VelmorPrefab::DisablePhysics() {
  ForEachMember([](VelmorBaseObject& m) { m.DisablePhysics(); });
  return 0;
}

int VelmorPrefab::EnableBoundingBoxes() {
  ForEachMember([](VelmorBaseObject& m) { m.EnableBoundingBoxes(); });
  return 0;
}

int VelmorPrefab::DisableBoundingBoxes() {
  ForEachMember([](VelmorBaseObject& m) { m.DisableBoundingBoxes(); });
  return 0;
}

int VelmorPrefab::ExportResourceList(std::map<std::string, std::string>& resources) {
  // All members write into the caller's one map, so a key that several of them use ends as a
  // single entry.
  ForEachMember([&resources](VelmorBaseObject& m) { m.ExportResourceList(resources); });
  return 0;
}

// ---- Transform ----

int VelmorPrefab::MatchMembersToBodies() {
  // Called after the pivot has been moved or turned, to bring the members' physics bodies to where
  // the objects now are.
  ForEachMember([](VelmorBaseObject& m) { m.MatchPhysicsBodyToObject(); });
  return 0;
}

int VelmorPrefab::ReadPivotOrientation() {
  // Turns and rotations are applied by the pivot, so the resulting quaternion is read back into
  // the stored fields that SaveToNode writes. Without a pivot the fields keep their values.
  if (Pivot) Pivot->GetQuaternionRotations(XOrientation, YOrientation, ZOrientation, WOrientation);
  return 0;
}

int VelmorPrefab::SetPosition(float x, float y, float z) {
  // The stored position is set first and does not depend on the pivot, so a prefab that is not yet
  // instantiated remembers its place.
  VelmorBaseObject::SetPosition(x, y, z);
  if (Pivot) Pivot->SetPosition(x, y, z);
  return MatchMembersToBodies();
}

int VelmorPrefab::ForcePositionUpdate() {
  // Hands the stored position to the pivot, for when the fields were filled without SetPosition,
  // as they are on loading. It does not match the members' bodies.
  if (Pivot) Pivot->SetPosition(XPos, YPos, ZPos);
  return 0;
}

int VelmorPrefab::GetGlobalPosition(float& x, float& y, float& z) {
  if (Pivot) return Pivot->GetGlobalPosition(x, y, z);
  // Without a pivot there is no global transform to ask, so the stored position stands in for it.
  return VelmorBaseObject::GetPosition(x, y, z);
}

int VelmorPrefab::SetRotation(float x, float y, float z) {
  // A prefab without a pivot is not turned at all: the angles are dropped and the stored
  // orientation stays. The same holds for TurnByAxis and Turn.
  if (Pivot) Pivot->SetRotation(x, y, z);
  return ReadPivotOrientation();
}

int VelmorPrefab::TurnByAxis(float x, float y, float z, float angle) {
  if (Pivot) Pivot->TurnByAxis(x, y, z, angle);
  return ReadPivotOrientation();
}

int VelmorPrefab::Turn(float x, float y, float z) {
  if (Pivot) Pivot->Turn(x, y, z);
  ReadPivotOrientation();
  return MatchMembersToBodies();
}

int VelmorPrefab::SetQuaternionRotations(float x, float y, float z, float w) {
  VelmorBaseObject::SetQuaternionRotations(x, y, z, w);
  if (Pivot) Pivot->SetQuaternionRotations(x, y, z, w);
  return MatchMembersToBodies();
}

int VelmorPrefab::SetQuaternion(const cTV_3DQUATERNION& q) {
  if (Pivot) Pivot->SetQuaternion(q);
  return MatchMembersToBodies();
}

int VelmorPrefab::GetQuaternionRotations(float& x, float& y, float& z, float& w) {
  if (Pivot) return Pivot->GetQuaternionRotations(x, y, z, w);
  return VelmorBaseObject::GetQuaternionRotations(x, y, z, w);
}

int VelmorPrefab::GetScale(float& x, float& y, float& z) {
  // A prefab reports 1 on each axis whatever its members' scales are, so the caller's variables
  // are always set.
  x = y = z = 1.0f;
  return 0;
}

// ---- Copies and the library ----

std::shared_ptr<VelmorPrefab> VelmorPrefab::Clone(int flag) {
  auto copy = std::make_shared<VelmorPrefab>();
  // The name, catalogue place, position and orientation are copied; the pivot and the instantiated
  // state are not, so the copy needs its own Instantiate.
  velmor::world::CopyFields(*this, *copy, kPrefabName, velmor::world::kCloneCopy);
  velmor::world::CopyFields(*this, *copy, kPrefabPlace, velmor::world::kCloneCopy);
  for (const auto& [name, member] : ObjectList) {
    if (!member) continue;
    if (std::shared_ptr<VelmorBaseObject> memberCopy = member->CloneBase(flag)) {
      // Filed under the name the copy itself reports. The member's link back to the new prefab is
      // not set here; InstantiateEntity sets it for entities.
      copy->ObjectList[memberCopy->getName()] = memberCopy;
    }
  }
  return copy;
}

std::shared_ptr<VelmorPrefab> VelmorPrefab::LoadFromLibrary(const std::string& category,
                                                            const std::string& name) {
  return VelmorPrefabLibraryIndex::GetPrefab(category, name);
}

// ---- The prefab element and file ----

std::string VelmorPrefab::ChildElementFor(VelmorBaseObject& member) {
  // An empty result means the member has no element, and SaveToNode then leaves it out.
  switch (member.ObjectType) {
    case OBJECTTYPE_ACTOR:
      return "Actor";
    case OBJECTTYPE_AREA:
      return "Area";
    case OBJECTTYPE_ENTITY:
      return "Entity";
    case OBJECTTYPE_LIGHT: {
      // The light kinds share one ObjectType, so LightType decides between the three element
      // names.
      auto* light = dynamic_cast<VelmorLight*>(&member);
      const int type = light ? light->LightType : 0;
      if (type == VelmorLight::LIGHTTYPE_POINT) return "PointLight";
      if (type == VelmorLight::LIGHTTYPE_DIRECTIONAL) return "DirectionalLight";
      if (type == VelmorLight::LIGHTTYPE_SPOT) return "SpotLight";
      return "";
    }
    case OBJECTTYPE_PARTICLESYSTEM:
      return "ParticleSystem";
    case OBJECTTYPE_PREFAB:
      return "Prefab";
    case OBJECTTYPE_SOUNDEMITTER:
      return "SoundEmitter";
    default:
      return "";
  }
}

int VelmorPrefab::SaveToNode(xmlNode* element) {
  if (!element) return 0;
  velmor::world::SaveFields(element, *this, kPrefabName);
  velmor::world::SaveFields(element, *this, kPrefabPlace);
  SaveBaseToNode(element);
  for (const auto& [name, member] : ObjectList) {
    if (!member) continue;
    const std::string childName = ChildElementFor(*member);
    // Tested before the child is made, so a member without an element name leaves no empty element
    // behind.
    if (childName.empty()) continue;
    xmlNode* child = xmlNewChild(element, nullptr, X(childName.c_str()), nullptr);
    member->SaveToNode(child);
    // Setting an attribute again replaces it, so a nested prefab's element holds each once.
    member->SaveBaseToNode(child);
  }
  return 0;
}

std::shared_ptr<VelmorPrefab> VelmorPrefab::CreateFromNode(xmlNode* element) {
  // Nothing here calls LoadBaseFromNode for a root element, so the place has to be read by the
  // prefab's own reader.
  return ReadElement(element, true);
}

std::shared_ptr<VelmorPrefab> VelmorPrefab::CreateMemberFromNode(xmlNode* element) {
  // The place is left out because ReadElement of the enclosing prefab calls LoadBaseFromNode on
  // this member next.
  return ReadElement(element, false);
}

std::shared_ptr<VelmorPrefab> VelmorPrefab::ReadElement(xmlNode* element, bool readsPlace) {
  auto prefab = std::make_shared<VelmorPrefab>();
  // A null element gives an empty prefab, not a null pointer.
  if (!element) return prefab;
  const velmor::world::AttributeReader reader(element, "prefab");
  velmor::world::LoadFields(reader, *prefab, kPrefabName);
  if (readsPlace) velmor::world::LoadFields(reader, *prefab, kPrefabPlace);
  for (xmlNode* child : velmor::xml::ChildElements(element)) {
    std::shared_ptr<VelmorBaseObject> member = ReadMember(child);
    if (!member) continue;
    // The shared attributes are loaded before the name is asked for, so the key is the name as it
    // stands after both readings.
    member->LoadBaseFromNode(child);
    const std::string name = member->getName();
    auto it = prefab->ObjectList.find(name);
    if (it != prefab->ObjectList.end()) {
      TDebugger::DebugLog("**Warning** - " + velmor::world::PlaceOf(child) + ": prefab \"" +
                          prefab->Name + "\" holds a second member \"" + name +
                          "\"; the earlier one is dropped");
      // Of two members called "Lamp" the later one in the file wins, whereas AddObject would
      // rename it. The earlier one is destroyed only after its entry holds the new member, so its
      // Destroy already sees the finished map.
      std::shared_ptr<VelmorBaseObject> dropped = std::move(it->second);
      it->second = member;
      if (dropped) dropped->Destroy();
      continue;
    }
    prefab->ObjectList[name] = member;
  }
  return prefab;
}

std::shared_ptr<VelmorPrefab> VelmorPrefab::ImportFromFile(const std::string& path) {
  if (path.empty()) return nullptr;
  const velmor::XmlDocument doc = VelmorGraphicsEngine::ParseXMLDoc(path);
  // A file that does not parse and a document without a root element end the same way: a warning
  // and null.
  if (!doc || !doc.Root()) {
    TDebugger::DebugLog("**Warning** - Prefab file " + path + " is missing or does not parse");
    return nullptr;
  }
  return CreateFromNode(doc.Root());
}

int VelmorPrefab::Export(const std::string& path) {
  velmor::XmlDocument doc(xmlNewDoc(X("1.0")));
  // A file's root is named "VelmorPrefab" while a nested prefab is "Prefab"; ReadElement does not
  // check the name of the element it is given.
  xmlNode* root = xmlNewDocNode(doc.get(), nullptr, X("VelmorPrefab"), nullptr);
  xmlDocSetRootElement(doc.get(), root);
  SaveToNode(root);
  if (velmor::datafiles::SaveXml(doc, path) != 0) {
    TDebugger::DebugLog("**Warning** - Prefab file " + path + " could not be written", 1);
    return -1;
  }
  return 0;
}

int VelmorPrefab::SaveToFile(const std::string& path) {
  // An empty path writes nothing and returns 0, the same value as a successful save; a failed
  // write gives -1 from Export.
  if (path.empty()) return 0;
  return Export(path);
}
