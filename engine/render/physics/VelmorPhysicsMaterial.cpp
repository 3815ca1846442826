/*
 * Keeps the library of physics materials in two views, by slot and by name, and carries their
 * pairwise interactions to the physics world. Loading parses the XML file, rotates the backups,
 * builds every material and only then applies the interactions, which refer to their partners by
 * name. Each interaction setter writes its value into the maps of both materials and then, when a
 * physics world exists, into the engine. Saving walks the slots and writes each material with its
 * own map.
 */
#include "engine/render/physics/VelmorPhysicsMaterial.h"

#include <libxml/tree.h>

#include "engine/files/DataFiles.h"
#include "engine/objects/VelmorReferenceCounter.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/core/NumberText.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/tv3d65/geometry/CTVPhysics.h"

// The slot is tied to the engine's group number: Create gives the material in slot 0 handle 1.
// Slots are therefore emptied and never erased, since erasing one would shift every later material
// away from its group.
std::vector<std::shared_ptr<VelmorPhysicsMaterial>> VelmorPhysicsMaterial::Materials;
// The same materials under their current names. Both containers share ownership, so a material has
// to leave both before the library lets go of it.
std::map<std::string, std::shared_ptr<VelmorPhysicsMaterial>> VelmorPhysicsMaterial::ByName;

namespace datafiles = velmor::datafiles;
using velmor::xml::Attribute;
using velmor::xml::ChildElements;

namespace {

constexpr const char* kTypeName = "VelmorPhysicsMaterial";

// Null when there is no engine or no physics world. Making a material fails then, while the
// interaction setters still store their values.
CTVPhysics* Physics() {
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  return engine ? engine->TVPhysics.get() : nullptr;
}

// Returns a free name unchanged, else adds the first free number from 1: with "Metal" and "Metal1"
// taken, "Metal" becomes "Metal2".
std::string UniqueName(const std::string& name) {
  if (!VelmorPhysicsMaterial::ByName.contains(name)) return name;
  for (int n = 1;; ++n) {
    std::string candidate = name + std::to_string(n);
    if (!VelmorPhysicsMaterial::ByName.contains(candidate)) return candidate;
  }
}

const xmlChar* X(const char* text) {
  return reinterpret_cast<const xmlChar*>(text);
}

void SetAttribute(xmlNode* node, const char* name, const std::string& value) {
  // xmlNewProp adds an attribute without looking for one of the same name, so the element has to
  // be fresh and each name written once.
  xmlNewProp(node, X(name), X(value.c_str()));
}

// "True" / "False"; any other value writes no attribute.
void SetFlag(xmlNode* node, const char* name, int value) {
  if (value == 1) SetAttribute(node, name, "True");
  if (value == 0) SetAttribute(node, name, "False");
}

// 1 for exactly "True", 0 for exactly "False", else the value stays.
void ReadFlag(const xmlNode* node, const char* name, int& value) {
  const std::string text = Attribute(node, name);
  if (text == "True") value = 1;
  if (text == "False") value = 0;
}

float ReadFloat(const xmlNode* node, const char* name) {
  return static_cast<float>(velmor::ParseDoublePrefix(Attribute(node, name)));
}

// Copies a data file to a disk file (through a temporary file); false when it cannot.
bool CopyDataFile(const std::string& from, const std::string& to) {
  auto bank = datafiles::LoadBank(from);
  if (!bank) return false;
  // The explicit size carries the bytes over as they are, zero bytes included.
  return datafiles::WriteDiskFile(
             to, std::string_view(reinterpret_cast<const char*>(bank->Buf()), bank->Size())) == 0;
}

// Copies the library (read through the archives first) or a backup (`fromBackup`) over the
// backup `to`, where the backups go (datafiles::BackupDiskPath).
void RotateOne(const char* from, bool fromBackup, const char* to) {
  const std::string target = datafiles::BackupDiskPath(to);
  bool copied = false;
  if (fromBackup) {
    const std::string source = datafiles::BackupDiskPath(from);
    // A backup that does not exist yet is no error: the step ends without a log line and the
    // target stays as it was.
    if (source.empty() || datafiles::GetFileType(source) != datafiles::kFile) return;
    copied = CopyDataFile(source, target);
  } else {
    if (datafiles::GetFileType(from) != datafiles::kFile) return;
    copied = CopyDataFile(from, target);
  }
  if (!copied) {
    TDebugger::DebugLog(std::string("Physics materials: cannot copy ") + from + " to " + to, 1);
  }
}

}  // namespace

VelmorPhysicsMaterial::VelmorPhysicsMaterial() {
  // Paired with _Delete in the destructor under the same type name; any further constructor has to
  // make this call too, or the count goes out of balance.
  VelmorReferenceCounter::_New(kTypeName);
}

VelmorPhysicsMaterial::~VelmorPhysicsMaterial() {
  VelmorReferenceCounter::_Delete(kTypeName);
}

// --- Interactions
// ---------------------------------------------------------------------------------

std::shared_ptr<VelmorPhysicsMaterialInteraction> VelmorPhysicsMaterialInteraction::CreateFromNode(
    const xmlNode* node) {
  auto interaction = std::make_shared<VelmorPhysicsMaterialInteraction>();
  interaction->SecondMaterialName = Attribute(node, "SecondMaterialName");
  interaction->Softness = ReadFloat(node, "Softness");
  interaction->StaticFriction = ReadFloat(node, "StaticFriction");
  interaction->KineticFriction = ReadFloat(node, "KineticFriction");
  interaction->Bounciness = ReadFloat(node, "Bounciness");
  // The -1 survives when the attribute is missing or is neither "True" nor "False", and both flags
  // then keep their defaults. Otherwise they are set as opposites: "True" gives CollisionsEnabled
  // 1 and CollisionDisabled 0.
  int enabled = -1;
  ReadFlag(node, "CollisionsEnabled", enabled);
  if (enabled >= 0) {
    interaction->CollisionsEnabled = enabled;
    interaction->CollisionDisabled = 1 - enabled;
  }
  ReadFlag(node, "CollisionEventsEnabled", interaction->CollisionEventsEnabled);
  ReadFlag(node, "OneEventPerPair", interaction->OneEventPerPair);
  // This attribute is read after CollisionsEnabled, so it wins when the two disagree: "True" for
  // both ends with CollisionsEnabled 0 and CollisionDisabled 1.
  int disabled = -1;
  ReadFlag(node, "CollisionDisabled", disabled);
  if (disabled >= 0) {
    interaction->CollisionDisabled = disabled;
    interaction->CollisionsEnabled = 1 - disabled;
  }
  ReadFlag(node, "ContinuousCollision", interaction->ContinuousCollision);
  return interaction;
}

int VelmorPhysicsMaterialInteraction::SaveToNode(xmlNode* node) const {
  if (!node) return 0;
  SetAttribute(node, "SecondMaterialName", SecondMaterialName);
  SetAttribute(node, "Softness", velmor::FormatFloat(Softness));
  SetAttribute(node, "StaticFriction", velmor::FormatFloat(StaticFriction));
  SetAttribute(node, "KineticFriction", velmor::FormatFloat(KineticFriction));
  SetAttribute(node, "Bounciness", velmor::FormatFloat(Bounciness));
  SetFlag(node, "CollisionsEnabled", CollisionsEnabled);
  SetFlag(node, "CollisionEventsEnabled", CollisionEventsEnabled);
  SetFlag(node, "OneEventPerPair", OneEventPerPair);
  SetFlag(node, "CollisionDisabled", CollisionDisabled);
  SetFlag(node, "ContinuousCollision", ContinuousCollision);
  return 0;
}

// --- The library
// ----------------------------------------------------------------------------------

int VelmorPhysicsMaterial::LoadLibrary() {
  // Having no library file is a normal start and gives 0; only a file that exists but cannot be
  // read gives -1.
  if (datafiles::GetFileType(PathToLibrary) != datafiles::kFile) return 0;
  // A file that does not parse has logged why (file and line) and leaves the library as it was.
  const velmor::XmlDocument doc = datafiles::ParseXml(PathToLibrary);
  if (!doc) {
    TDebugger::DebugLog(std::string("Physics materials: ") + PathToLibrary +
                            " could not be read; no materials loaded",
                        1);
    return -1;
  }
  // The backups rotate only after the file has parsed, so a damaged library never pushes out an
  // older good copy.
  BackupLibrary();
  for (xmlNode* element : ChildElements(doc.Root(), "VelmorPhysicsMaterial")) {
    if (auto material = CreateFromNode(element)) AddToLibrary(material);
  }
  // This has to wait until all materials are in ByName. If the first material names one that comes
  // later in the file, applying it inside the loop would find no partner and skip the pair.
  InstantiateLibrary();
  return 0;
}

int VelmorPhysicsMaterial::SaveLibrary() {
  velmor::XmlDocument doc(xmlNewDoc(X("1.0")));
  xmlNode* root = xmlNewDocNode(doc.get(), nullptr, X("MaterialLibrary"), nullptr);
  xmlDocSetRootElement(doc.get(), root);
  for (const auto& material : Materials) {
    // Destroyed materials leave empty slots, which are not written, so the file does not preserve
    // slot numbers. The interactions do not depend on them, as they name their partner.
    if (!material) continue;
    xmlNode* element = xmlNewChild(root, nullptr, X("VelmorPhysicsMaterial"), nullptr);
    material->SaveToNode(element);
  }
  if (datafiles::GetFileType("Materials") != datafiles::kFolder)
    datafiles::CreateFolder("Materials");
  return datafiles::SaveXml(doc, PathToLibrary);
}

int VelmorPhysicsMaterial::BackupLibrary() {
  // The oldest copy moves first: 2 to 3, 1 to 2, then the library to 1. In the opposite order each
  // step would copy what the one before had just written, and all three backups would end up equal
  // to the library.
  RotateOne(PathToBackup2, true, PathToBackup3);
  RotateOne(PathToBackup1, true, PathToBackup2);
  RotateOne(PathToLibrary, false, PathToBackup1);
  return 0;
}

int VelmorPhysicsMaterial::InstantiateLibrary() {
  // Copies of the lists: applying an interaction adds the other side's entry to its map.
  const auto materials = ByName;
  // ByName is sorted, and the first material of a pair decides when the two sides differ. If Iron
  // stores friction 0.5 for Wood and Wood stores 0.3 for Iron, Iron's turn writes 0.5 into both
  // maps, and Wood's turn then only repeats 0.5.
  for (const auto& [name, material] : materials) {
    const auto interactions = material->InteractionMap;
    for (const auto& [other, interaction] : interactions)
      material->InstantiateInteraction(*interaction);
  }
  return 0;
}

std::shared_ptr<VelmorPhysicsMaterial> VelmorPhysicsMaterial::Create(const std::string& name) {
  CTVPhysics* physics = Physics();
  if (!physics) return nullptr;
  auto material = std::make_shared<VelmorPhysicsMaterial>();
  material->Name = UniqueName(name);
  const int slot = FindReusableSlot();
  if (slot >= 0) {
    // A freed slot brings its engine group along: slot 2 gives handle 3, and no new group is
    // requested.
    material->TVPhysicsHandle = slot + 1;
    Materials[static_cast<size_t>(slot)] = material;
  } else {
    // The engine numbers its groups in creation order, matching the array's growth.
    material->TVPhysicsHandle = physics->CreateMaterialGroup(name);
    Materials.push_back(material);
  }
  ByName[material->Name] = material;
  return material;
}

// Builds the material and its engine group but does not list it. The caller passes it to
// AddToLibrary, and its interactions reach the engine only through InstantiateInteraction.
std::shared_ptr<VelmorPhysicsMaterial> VelmorPhysicsMaterial::CreateFromNode(const xmlNode* node) {
  CTVPhysics* physics = Physics();
  if (!physics || !node) return nullptr;
  auto material = std::make_shared<VelmorPhysicsMaterial>();
  material->Name = Attribute(node, "Name");
  material->TVPhysicsHandle = physics->CreateMaterialGroup(material->Name);
  for (xmlNode* child : ChildElements(node, "Interaction")) {
    auto interaction = VelmorPhysicsMaterialInteraction::CreateFromNode(child);
    // Interactions are keyed by partner, so of two elements naming the same partner the later one
    // stays.
    material->InteractionMap[interaction->SecondMaterialName] = interaction;
  }
  return material;
}

void VelmorPhysicsMaterial::AddToLibrary(const std::shared_ptr<VelmorPhysicsMaterial>& material) {
  if (!material || material->TVPhysicsHandle <= 0) return;
  const auto index = static_cast<size_t>(material->GetIndex());
  // Growing can leave gaps: index 4 in an array of 2 makes it 5 long with slots 2 and 3 empty.
  // FindReusableSlot treats such gaps like destroyed materials.
  if (Materials.size() <= index) Materials.resize(index + 1);
  Materials[index] = material;
  ByName[material->Name] = material;
}

std::shared_ptr<VelmorPhysicsMaterial> VelmorPhysicsMaterial::LoadFromFile(const std::string&) {
  return nullptr;
}

// Returns the lowest empty slot; -1 tells Create to ask the engine for a new group and append.
int VelmorPhysicsMaterial::FindReusableSlot() {
  for (size_t i = 0; i < Materials.size(); ++i) {
    if (!Materials[i]) return static_cast<int>(i);
  }
  return -1;
}

std::shared_ptr<VelmorPhysicsMaterial> VelmorPhysicsMaterial::GetDefaultMaterial() {
  // Slot 0 can itself be empty after a Destroy, so null is possible even when the array has
  // entries.
  return Materials.empty() ? nullptr : Materials[0];
}

// The name map rather than the engine's group names: a uniquified or renamed material keeps the
// engine group of the name it was first created with.
std::shared_ptr<VelmorPhysicsMaterial> VelmorPhysicsMaterial::GetMaterialByName(
    const std::string& name) {
  auto it = ByName.find(name);
  return it == ByName.end() ? nullptr : it->second;
}

// Drops only the library's references: a material held elsewhere lives on, and the physics world
// is not told.
void VelmorPhysicsMaterial::ClearLibrary() {
  Materials.clear();
  ByName.clear();
}

// --- One material
// ---------------------------------------------------------------------------------

int VelmorPhysicsMaterial::Destroy() {
  const int index = GetIndex();
  // Destroy does not clear the handle, and Create may since have given the slot to another
  // material. The identity test keeps a second Destroy from removing that successor.
  if (index >= 0 && static_cast<size_t>(index) < Materials.size() &&
      Materials[static_cast<size_t>(index)].get() == this) {
    Materials[static_cast<size_t>(index)].reset();
  }
  auto it = ByName.find(Name);
  // The name may likewise belong to another material by now. Erasing can drop the last reference
  // and delete this object, so no member may be used after this line.
  if (it != ByName.end() && it->second.get() == this) ByName.erase(it);
  return 0;
}

int VelmorPhysicsMaterial::SetName(const std::string& name) {
  // Holds a reference while the material is out of ByName, so that erasing the entry cannot free
  // it halfway through. It stays null for a material that was not listed, which is then renamed
  // without being added.
  std::shared_ptr<VelmorPhysicsMaterial> self;
  auto it = ByName.find(Name);
  if (it != ByName.end() && it->second.get() == this) {
    self = it->second;
    ByName.erase(it);
  }
  // The partners' maps still use the old name as key, so they are updated before Name changes. A
  // listed material has just left ByName and is not found here under its old name; its entry for
  // itself would otherwise change the map being walked.
  for (const auto& [otherName, interaction] : InteractionMap) {
    auto other = GetMaterialByName(otherName);
    if (!other) continue;
    auto mine = other->InteractionMap.find(Name);
    if (mine == other->InteractionMap.end()) continue;
    auto moved = mine->second;
    other->InteractionMap.erase(mine);
    moved->SecondMaterialName = name;
    other->InteractionMap[name] = moved;
  }
  // An interaction with itself is keyed under its own name too.
  if (auto own = InteractionMap.find(Name); own != InteractionMap.end() && Name != name) {
    auto moved = own->second;
    InteractionMap.erase(own);
    moved->SecondMaterialName = name;
    InteractionMap[name] = moved;
  }
  Name = name;
  // The new name is used as given, without the numbering Create applies, and replaces any entry
  // already under it; the caller has to choose a free one.
  if (self) ByName[Name] = self;
  return 0;
}

VelmorPhysicsMaterialInteraction& VelmorPhysicsMaterial::Pair(const std::string& other) {
  // The lookup inserts an empty pointer for a new partner, and it is filled at once.
  // InstantiateLibrary and SaveToNode rely on this, as they use the map's pointers without testing
  // them.
  auto& slot = InteractionMap[other];
  if (!slot) {
    // A pair the engine has not been told about collides; saying so keeps the two collision
    // flags opposite, so the pair reads back from the library file as it was written.
    slot = std::make_shared<VelmorPhysicsMaterialInteraction>();
    slot->SecondMaterialName = other;
    slot->CollisionsEnabled = 1;
  }
  return *slot;
}

int VelmorPhysicsMaterial::InstantiateInteraction(
    const VelmorPhysicsMaterialInteraction& interaction) {
  auto other = GetMaterialByName(interaction.SecondMaterialName);
  // A partner that is not in the library is no error: nothing reaches the engine, but the entry
  // stays in the map and is still saved.
  if (!other) return 0;
  // Each setter rewrites the stored interaction, so every value is read just before its call.
  SetMaterialInteractionBounciness(*other, interaction.Bounciness);
  SetMaterialInteractionCollision(*other, interaction.CollisionsEnabled);
  SetMaterialInteractionContinuousCollision(*other, interaction.ContinuousCollision);
  // InstantiateLibrary passes the stored entry itself, which the collision setter above has
  // already rewritten. With CollisionsEnabled 1, CollisionDisabled now reads 0, and the events
  // setter stores 1 - 0 = 1 again, so the two calls agree.
  SetMaterialInteractionEvents(*other, interaction.CollisionEventsEnabled,
                               interaction.OneEventPerPair, interaction.CollisionDisabled);
  SetMaterialInteractionFriction(*other, interaction.StaticFriction, interaction.KineticFriction);
  SetMaterialInteractionSoftness(*other, interaction.Softness);
  return 0;
}

int VelmorPhysicsMaterial::SetMaterialInteractionSoftness(VelmorPhysicsMaterial& other,
                                                          float softness) {
  // Both materials keep the value, so it can be looked up from either side, and it is stored even
  // when there is no physics world to tell.
  Pair(other.Name).Softness = softness;
  other.Pair(Name).Softness = softness;
  if (CTVPhysics* physics = Physics())
    physics->SetMaterialInteractionSoftness(TVPhysicsHandle, other.TVPhysicsHandle, softness);
  return 0;
}

int VelmorPhysicsMaterial::SetMaterialInteractionFriction(VelmorPhysicsMaterial& other,
                                                          float staticFriction,
                                                          float kineticFriction) {
  // For a material paired with itself both pointers lead to the same entry, which is simply
  // written twice.
  for (auto* side : {&Pair(other.Name), &other.Pair(Name)}) {
    side->StaticFriction = staticFriction;
    side->KineticFriction = kineticFriction;
  }
  if (CTVPhysics* physics = Physics()) {
    physics->SetMaterialInteractionFriction(TVPhysicsHandle, other.TVPhysicsHandle, staticFriction,
                                            kineticFriction);
  }
  return 0;
}

int VelmorPhysicsMaterial::SetMaterialInteractionBounciness(VelmorPhysicsMaterial& other,
                                                            float bounciness) {
  Pair(other.Name).Bounciness = bounciness;
  other.Pair(Name).Bounciness = bounciness;
  if (CTVPhysics* physics = Physics())
    physics->SetMaterialInteractionBounciness(TVPhysicsHandle, other.TVPhysicsHandle, bounciness);
  return 0;
}

int VelmorPhysicsMaterial::SetMaterialInteractionCollision(VelmorPhysicsMaterial& other,
                                                           int enabled) {
  for (auto* side : {&Pair(other.Name), &other.Pair(Name)}) {
    side->CollisionsEnabled = enabled;
    // Expects 0 or 1. A 2 would store -1 here, and SetFlag would then write neither flag to the
    // file.
    side->CollisionDisabled = 1 - enabled;
  }
  if (CTVPhysics* physics = Physics())
    physics->SetMaterialInteractionCollision(TVPhysicsHandle, other.TVPhysicsHandle, enabled);
  return 0;
}

int VelmorPhysicsMaterial::SetMaterialInteractionEvents(VelmorPhysicsMaterial& other, int events,
                                                        int onePerPair, int collisionDisabled) {
  for (auto* side : {&Pair(other.Name), &other.Pair(Name)}) {
    side->CollisionEventsEnabled = events;
    side->OneEventPerPair = onePerPair;
    // The events call also decides whether the pair collides, so it overrides an earlier
    // SetMaterialInteractionCollision: collisionDisabled 1 leaves CollisionsEnabled at 0.
    side->CollisionDisabled = collisionDisabled;
    side->CollisionsEnabled = 1 - collisionDisabled;
  }
  if (CTVPhysics* physics = Physics()) {
    physics->SetMaterialInteractionEvents(TVPhysicsHandle, other.TVPhysicsHandle, events,
                                          onePerPair, collisionDisabled);
  }
  return 0;
}

int VelmorPhysicsMaterial::SetMaterialInteractionContinuousCollision(VelmorPhysicsMaterial& other,
                                                                     int enabled) {
  Pair(other.Name).ContinuousCollision = enabled;
  other.Pair(Name).ContinuousCollision = enabled;
  if (CTVPhysics* physics = Physics()) {
    physics->SetMaterialInteractionContinuousCollision(TVPhysicsHandle, other.TVPhysicsHandle,
                                                       enabled);
  }
  return 0;
}

int VelmorPhysicsMaterial::SaveToFile(const std::string&) {
  return 0;
}

int VelmorPhysicsMaterial::SaveToNode(xmlNode* node) const {
  if (!node) return 0;
  SetAttribute(node, "Name", Name);
  for (const auto& [name, interaction] : InteractionMap) {
    // A pair made through the setters is in both maps, so the file holds it twice, once under each
    // material.
    interaction->SaveToNode(xmlNewChild(node, nullptr, X("Interaction"), nullptr));
  }
  return 0;
}

std::shared_ptr<VelmorPhysicsMaterialInteraction> VelmorPhysicsMaterial::GetInteraction(
    const std::string& name) const {
  // Unlike Pair, this only looks: null means nothing is stored for that name, and no entry is
  // created.
  auto it = InteractionMap.find(name);
  return it == InteractionMap.end() ? nullptr : it->second;
}

namespace {
// Hands ClearLibrary to the registry as this class's reset, which leaves both slots and names
// empty.
const velmor::ClassStateReset kLibraryState("VelmorPhysicsMaterial", velmor::StateLayer::Engine,
                                            &VelmorPhysicsMaterial::ClearLibrary);
}  // namespace
