// The entity's fields, the entity element and copying.

#include "game/world/entities/VelmorEntity.h"

#include <libxml/tree.h>

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <utility>

#include "engine/files/DataFiles.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/xml/XmlDocument.h"
#include "game/shell/content/VelmorLibraryIndex.h"
#include "game/world/items/VelmorAmmunition.h"
#include "game/world/items/VelmorArmor.h"
#include "game/world/items/VelmorInventoryEntity.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/objects/ObjectXml.h"
#include "game/world/particles/VelmorParticleSystem.h"

namespace {

// libxml2 takes its strings as unsigned characters, so the plain literals used for element names
// and the XML version are cast here. Nothing is converted or copied, and the result lives as long
// as the text passed in.
const xmlChar* X(const char* text) {
  return reinterpret_cast<const xmlChar*>(text);
}

// The one counter behind LiveCount, handed out by reference so that the constructor, LeaveList and
// the state reset below all change the same number.
int& LiveEntities() {
  static int count = 0;
  return count;
}

// Set back once the entities it counts are gone: the level's and the libraries' own.
velmor::ClassStateReset g_reset("VelmorEntity", velmor::StateLayer::Game,
                                [] { LiveEntities() = 0; },
                                {"VelmorGame", "VelmorEntityObjectLibrary"});

// The position in this array is the ENTITYTYPE_ value: "Weapon" stands at 2, which is
// ENTITYTYPE_WEAPON. CreateFromNode searches it and the field table writes from it, so a new type
// must be added at the same place here and in the constants, and CreateOfType needs a case for it.
const char* const kEntityTypeText[] = {"None", "Inventory", "Weapon", "Armor", "Ammo"};
// Indexed by the EXPLOSIONTYPE_ values 0 to 2, so the order must follow those constants.
const char* const kExplosionTypeText[] = {"NORMAL", "STUN", "EMP"};

using E = VelmorEntity;
using Kind = velmor::world::FieldKind;
using velmor::world::Inside;
using velmor::world::kCloneCopy;
using velmor::world::kNoCopy;

// Lets a table row address one axis of a vector member as if it were a field of its own, so that
// StaticBoxMin can be spread over the attributes StaticBoxMinX, StaticBoxMinY and StaticBoxMinZ.
template <auto Vector, auto Axis>
constexpr auto kPart = &Inside<Vector, Axis, E>;

// The entity element's attributes, in the order they are written. A missing attribute reads 0,
// "" or off (BaseScale too), but "Enabled" on; a flag is on only for "True". Clone alone takes the
// display name, the sounds and HasInventory, and CloneTo (into an entity that exists) none of
// them. The kind of entity chooses its class before the element is read, by hand; a blast kind
// that is none of the words is said and reads as a normal blast.
const velmor::world::Field<E> kEntityFields[] = {
    {"EntityName", &E::Name, Kind::kText},
    {"DisplayName", &E::DisplayName, Kind::kText, 0, nullptr, {}, kCloneCopy},
    {"EntityType", &E::EntityType, Kind::kWrittenChoice, 0, nullptr, kEntityTypeText, kNoCopy},
    {"Enabled", &E::Enabled, Kind::kTrueFalse, 1},
    {"BaseMeshFilenameAndPath", &E::BaseMeshFilenameAndPath, Kind::kPath},
    {"ShadowMeshFilenameAndPath", &E::ShadowMeshFilenameAndPath, Kind::kPath},
    {"PhysicsMeshFilenameAndPath", &E::PhysicsMeshFilenameAndPath, Kind::kPath},
    {"OnUseSoundFilename", &E::OnUseSoundFilename, Kind::kPath, 0, nullptr, {}, kCloneCopy},
    {"OnOpenSoundFilename", &E::OnOpenSoundFilename, Kind::kPath, 0, nullptr, {}, kCloneCopy},
    {"OnCloseSoundFilename", &E::OnCloseSoundFilename, Kind::kPath, 0, nullptr, {}, kCloneCopy},
    {"OnExplodeSoundFilename", &E::OnExplodeSoundFilename, Kind::kPath, 0, nullptr, {}, kCloneCopy},
    {"BaseOffsetX", &E::BaseOffsetX, Kind::kFloat},
    {"BaseOffsetY", &E::BaseOffsetY, Kind::kFloat},
    {"BaseOffsetZ", &E::BaseOffsetZ, Kind::kFloat},
    {"BaseScale", &E::BaseScale, Kind::kFloat},
    {"ShadowOffsetX", &E::ShadowOffsetX, Kind::kFloat},
    {"ShadowOffsetY", &E::ShadowOffsetY, Kind::kFloat},
    {"ShadowOffsetZ", &E::ShadowOffsetZ, Kind::kFloat},
    {"ShadowScale", &E::ShadowScale, Kind::kFloat},
    {"PhysicsOffsetX", &E::PhysicsOffsetX, Kind::kFloat},
    {"PhysicsOffsetY", &E::PhysicsOffsetY, Kind::kFloat},
    {"PhysicsOffsetZ", &E::PhysicsOffsetZ, Kind::kFloat},
    {"PhysicsScale", &E::PhysicsScale, Kind::kFloat},
    {"HitPoints", &E::HitPoints, Kind::kInt},
    {"MaximumHitPoints", &E::MaximumHitPoints, Kind::kInt},
    {"UseAPCost", &E::UseAPCost, Kind::kInt},
    {"Useable", &E::Useable, Kind::kTrueFalse},
    {"SpecifyUseNode", &E::SpecifyUseNode, Kind::kTrueFalse, 0, nullptr, {}, kNoCopy},
    {"UnMissable", &E::UnMissable, Kind::kTrueFalse, 0, nullptr, {}, kNoCopy},
    {"UseNodeOffsetX", &E::UseNodeOffsetX, Kind::kInt, 0, nullptr, {}, kNoCopy},
    {"UseNodeOffsetZ", &E::UseNodeOffsetZ, Kind::kInt, 0, nullptr, {}, kNoCopy},
    {"HasInventory", &E::HasInventory, Kind::kTrueFalse, 0, nullptr, {}, kCloneCopy},
    {"Attackable", &E::Attackable, Kind::kTrueFalse},
    {"ObstructPaths", &E::ObstructPaths, Kind::kTrueFalse},
    {"OverrideStaticBoundings",
     &E::OverrideStaticBoundings,
     Kind::kTrueElseFalse,
     0,
     nullptr,
     {},
     kNoCopy},
    {"StaticBoxMinX",
     kPart<&E::StaticBoxMin, &cTV_3DVECTOR::x>,
     Kind::kFloat,
     0,
     nullptr,
     {},
     kNoCopy},
    {"StaticBoxMinY",
     kPart<&E::StaticBoxMin, &cTV_3DVECTOR::y>,
     Kind::kFloat,
     0,
     nullptr,
     {},
     kNoCopy},
    {"StaticBoxMinZ",
     kPart<&E::StaticBoxMin, &cTV_3DVECTOR::z>,
     Kind::kFloat,
     0,
     nullptr,
     {},
     kNoCopy},
    {"StaticBoxMaxX",
     kPart<&E::StaticBoxMax, &cTV_3DVECTOR::x>,
     Kind::kFloat,
     0,
     nullptr,
     {},
     kNoCopy},
    {"StaticBoxMaxY",
     kPart<&E::StaticBoxMax, &cTV_3DVECTOR::y>,
     Kind::kFloat,
     0,
     nullptr,
     {},
     kNoCopy},
    {"StaticBoxMaxZ",
     kPart<&E::StaticBoxMax, &cTV_3DVECTOR::z>,
     Kind::kFloat,
     0,
     nullptr,
     {},
     kNoCopy},
    {"OnDestroyParticleSystemCategory", &E::OnDestroyParticleSystemCategory, Kind::kText},
    {"OnDestroyParticleSystemName", &E::OnDestroyParticleSystemName, Kind::kText},
    {"OnDestroyParticleSystemOffsetX", kPart<&E::OnDestroyParticleSystemOffset, &cTV_3DVECTOR::x>,
     Kind::kFloat},
    {"OnDestroyParticleSystemOffsetY", kPart<&E::OnDestroyParticleSystemOffset, &cTV_3DVECTOR::y>,
     Kind::kFloat},
    {"OnDestroyParticleSystemOffsetZ", kPart<&E::OnDestroyParticleSystemOffset, &cTV_3DVECTOR::z>,
     Kind::kFloat},
    {"OnExplodeParticleSystemCategory", &E::OnExplodeParticleSystemCategory, Kind::kText},
    {"OnExplodeParticleSystemName", &E::OnExplodeParticleSystemName, Kind::kText},
    {"OnExplodeParticleSystemOffsetX", kPart<&E::OnExplodeParticleSystemOffset, &cTV_3DVECTOR::x>,
     Kind::kFloat},
    {"OnExplodeParticleSystemOffsetY", kPart<&E::OnExplodeParticleSystemOffset, &cTV_3DVECTOR::y>,
     Kind::kFloat},
    {"OnExplodeParticleSystemOffsetZ", kPart<&E::OnExplodeParticleSystemOffset, &cTV_3DVECTOR::z>,
     Kind::kFloat},
    {"OnHitParticleSystemCategory", &E::OnHitParticleSystemCategory, Kind::kText},
    {"OnHitParticleSystemName", &E::OnHitParticleSystemName, Kind::kText},
    {"OnHitParticleSystemOffsetX", kPart<&E::OnHitParticleSystemOffset, &cTV_3DVECTOR::x>,
     Kind::kFloat},
    {"OnHitParticleSystemOffsetY", kPart<&E::OnHitParticleSystemOffset, &cTV_3DVECTOR::y>,
     Kind::kFloat},
    {"OnHitParticleSystemOffsetZ", kPart<&E::OnHitParticleSystemOffset, &cTV_3DVECTOR::z>,
     Kind::kFloat},
    {"ExplosionType", &E::ExplosionType, Kind::kChoice, E::EXPLOSIONTYPE_NORMAL, nullptr,
     kExplosionTypeText},
    {"ExplosionRadius", &E::ExplosionRadius, Kind::kFloat},
    {"ExplosionDuration", &E::ExplosionDuration, Kind::kFloat},
    {"ExplosionStrength", &E::ExplosionStrength, Kind::kFloat},
    {"ExplosionMassLimit", &E::ExplosionMassLimit, Kind::kFloat},
    {"ExplodeWhenFrozen", &E::ExplodeWhenFrozen, Kind::kInt},
    {"PhysicsControlled", &E::PhysicsControlled, Kind::kTrueElseFalse},
    {"ControlsPhysics", &E::ControlsPhysics, Kind::kTrueElseFalse, 0, nullptr, {}, kNoCopy},
    {"PhysicsMaterial", &E::PhysicsMaterialName, Kind::kText},
    {"Mass", &E::Mass, Kind::kFloat},
    // Not in the element: the object's own values (the level writes its place), which both copies
    // take.
    {nullptr, &E::DevModeEnabled, Kind::kInt},
    {nullptr, &E::CatalogueCategory, Kind::kText},
    {nullptr, &E::CatalogueName, Kind::kText},
    {nullptr, &E::ShadowCastingEnabled, Kind::kInt},
    {nullptr, &E::ShadowReceivingEnabled, Kind::kInt},
    {nullptr, &E::XPos, Kind::kFloat},
    {nullptr, &E::YPos, Kind::kFloat},
    {nullptr, &E::ZPos, Kind::kFloat},
    {nullptr, &E::XOrientation, Kind::kFloat},
    {nullptr, &E::YOrientation, Kind::kFloat},
    {nullptr, &E::ZOrientation, Kind::kFloat},
    {nullptr, &E::WOrientation, Kind::kFloat},
};

}  // namespace

// ---- Control mechanism ----

namespace {

using Mechanism = VelmorEntityControlMechanism;

// The body kinds by their written names.
constexpr const char* kBodyTypeText[] = {"NONE",
                                         "BOX",
                                         "SPHERE",
                                         "CYLINDER",
                                         "CONVEXHULL",
                                         "MANUALBOUNDINGBOX",
                                         "MANUALBOUNDINGSPHERE",
                                         "NOCONTROLBOX",
                                         "NOCONTROLSPHERE",
                                         "NOCONTROLCYLINDER",
                                         "NOCONTROLCONVEXHULL",
                                         "STATICCONVEXHULL"};

// A self-controlled body is only ever made by the game: a file gives its no-control form.
int BodyTypeAsRead(int kind) {
  // The range test relies on the constants 1 to 4 being the box, sphere, cylinder and convex hull
  // in a row.
  const bool selfControlled = kind >= Mechanism::PHYSICSBODYTYPE_BOUNDINGBOX &&
                              kind <= Mechanism::PHYSICSBODYTYPE_CONVEXHULL;
  // The no-control kinds follow in the same order six places higher: "BOX" is found as 1 and
  // becomes 7, "CONVEXHULL" is 4 and becomes 10. "MANUALBOUNDINGBOX" at 5 and "NOCONTROLBOX" at 7
  // pass through unchanged, so reading a file that was written from an already read entity gives
  // the same kind again. Renumbering the constants breaks this sum.
  return selfControlled ? kind + 6 : kind;
}

// The "ControlMechanism" element's attributes: a body type's text that names no kind (or none)
// leaves it alone; "ContinuousCollision" is 1 only for "True".
const velmor::world::Field<Mechanism> kMechanismFields[] = {
    {"BodyType", &Mechanism::BodyType, Kind::kChoiceOrKeep, 0, nullptr, kBodyTypeText,
     velmor::world::kEveryCopy, &BodyTypeAsRead},
    {"ContinuousCollision", &Mechanism::ContinuousCollision, Kind::kTrueFalse},
};

}  // namespace

// The upper bound is the last constant, 11, which is also the last index of the twelve names. A
// new kind after it needs both a name in the array and a new bound here.
std::string VelmorEntityControlMechanism::BodyTypeText(int bodyType) {
  if (bodyType < 0 || bodyType > PHYSICSBODYTYPE_STATICCONVEXHULL) return "";
  return kBodyTypeText[bodyType];
}

// Writing and reading go through the same table, so an attribute added there is handled in both
// directions. The result is always 0.
int VelmorEntityControlMechanism::SaveToNode(xmlNode* node) {
  velmor::world::SaveFields(node, *this, kMechanismFields);
  return 0;
}

// Kinds pass through BodyTypeAsRead on the way in, so a mechanism holding kind 2 that is saved and
// loaded again holds kind 8.
int VelmorEntityControlMechanism::LoadFromNode(xmlNode* node) {
  velmor::world::LoadFields(velmor::world::AttributeReader::Quiet(node), *this, kMechanismFields);
  return 0;
}

// The stream form of the body kind, separate from the XML element. The number is stored as it is,
// without the name table and without the shift to a no-control kind.
int VelmorEntityControlMechanism::Save(std::ostream& out) const {
  // Going through an unsigned value keeps the shifts well defined for a negative kind too: -1 is
  // written as four bytes of 0xff.
  const auto value = static_cast<std::uint32_t>(BodyType);
  // The bytes are taken out one by one, lowest first, so the result doesn't depend on the byte
  // order of the machine. Kind 11 becomes 0b 00 00 00.
  const char bytes[4] = {static_cast<char>(value & 0xffu), static_cast<char>((value >> 8) & 0xffu),
                         static_cast<char>((value >> 16) & 0xffu),
                         static_cast<char>((value >> 24) & 0xffu)};
  out.write(bytes, 4);
  // The state of the whole stream is tested, so a failure from an earlier write is also answered
  // with -1.
  return out ? 0 : -1;
}

// Counterpart of Save. The number is taken as found, with no range check, so a value outside 0 to
// 11 reaches BodyType and BodyTypeText answers "" for it.
int VelmorEntityControlMechanism::Load(std::istream& in) {
  unsigned char bytes[4] = {};
  // The bytes go into a local buffer first, so that a short stream returns before BodyType is
  // touched.
  if (!in.read(reinterpret_cast<char*>(bytes), 4)) return -1;
  // The buffer is unsigned so that bytes from 0x80 up aren't sign-extended into the higher ones.
  // The top byte is widened to 32 unsigned bits before its shift, since as an int it could run
  // into the sign bit.
  const std::uint32_t value =
      bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
  BodyType = static_cast<int>(value);
  return 0;
}

// The copy starts with null RigidBody and StaticBody: live bodies stay with the source, and the
// copy has to get its own when it is instantiated.
std::shared_ptr<VelmorEntityControlMechanism> VelmorEntityControlMechanism::Clone() const {
  auto copy = std::make_shared<VelmorEntityControlMechanism>();
  copy->BodyType = BodyType;
  return copy;
}

// ---- Construction ----

VelmorEntity::VelmorEntity()
    : PhysicsControlMechanism(std::make_shared<VelmorEntityControlMechanism>()) {
  // Named with its class because a virtual call made here would not reach a derived class's
  // override anyway; that part of the object doesn't exist yet.
  VelmorEntity::SetObjectType();
  // What a reader gives an element without shadow groups, so that a written entity reads back
  // the same.
  ShadowBrushInfo = {-1};
  // Counted here, in the base, so each entity of an item class is included too. The flag set next
  // records that this object owes the counter one decrement.
  ++LiveEntities();
  listed_ = true;
}

// The destructor only settles the count by hand; meshes, effects and the mechanism are released by
// their shared pointers.
VelmorEntity::~VelmorEntity() {
  LeaveList();
}

// The flag makes a second call harmless: the counter goes down the first time only.
void VelmorEntity::LeaveList() {
  if (listed_) --LiveEntities();
  listed_ = false;
}

int VelmorEntity::LiveCount() {
  return LiveEntities();
}

// HasInventory decides before UseAPCost is looked at. An entity with UseAPCost 12 costs 12 while
// HasInventory is 0 and 5 once it is 1.
int VelmorEntity::GetUseAPCost() const {
  if (HasInventory == 0) return UseAPCost;
  // Opening a container costs the same whatever the entity says.
  if (HasInventory == 1) return 5;
  return 0;
}

// The single place that maps a type number to a class; both CreateFromNode and Clone build through
// it. The object comes back with its constructor's values and only its type set.
std::shared_ptr<VelmorEntity> VelmorEntity::CreateOfType(int entityType) {
  std::shared_ptr<VelmorEntity> entity;
  switch (entityType) {
    case ENTITYTYPE_NONE:
      entity = std::make_shared<VelmorGeneralEntity>();
      break;
    case ENTITYTYPE_INVENTORYITEM:
      entity = std::make_shared<VelmorInventoryEntity>();
      break;
    case ENTITYTYPE_WEAPON:
      entity = std::make_shared<VelmorWeapon>();
      break;
    case ENTITYTYPE_ARMOR:
      entity = std::make_shared<VelmorArmor>();
      break;
    case ENTITYTYPE_AMMO:
      entity = std::make_shared<VelmorAmmunition>();
      break;
    default:
      // A number without a class gives null, which callers must test. CreateFromNode relies on
      // this by passing -1 for a word it doesn't know.
      return nullptr;
  }
  // The type is stamped here because neither the element's field table nor the copying fills it
  // in: its row is only written, and is marked as not copied.
  entity->EntityType = entityType;
  return entity;
}

// ---- Reading ----

std::shared_ptr<VelmorEntity> VelmorEntity::CreateFromNode(xmlNode* node) {
  if (!node) return nullptr;
  const std::string typeText = velmor::xml::Attribute(node, "EntityType");
  // A missing or empty attribute means a plain entity, while -1 stays in place for text that
  // matches nothing below. The comparison is exact, so "Weapon" gives 2 but "weapon" stays -1 and
  // the element is refused.
  int type = typeText.empty() ? ENTITYTYPE_NONE : -1;
  for (int k = ENTITYTYPE_NONE; k <= ENTITYTYPE_AMMO; ++k) {
    if (typeText == kEntityTypeText[k]) type = k;
  }
  auto entity = CreateOfType(type);
  if (!entity) {
    TDebugger::DebugLog("**Warning** - " + velmor::world::PlaceOf(node) + ": entity \"" +
                        velmor::xml::Attribute(node, "EntityName") + "\" has the unknown type \"" +
                        typeText + "\"; not created");
    return nullptr;
  }
  VelmorEntity& e = *entity;
  // The fields come first because the effect lookups below use the category and name texts read
  // here.
  velmor::world::LoadFields(velmor::world::AttributeReader::Quiet(node), e, kEntityFields);
  // An effect needs both its category and its name; with either one empty the library isn't asked
  // and the effect stays null.
  auto fetch = [](const std::string& category, const std::string& name) {
    return category.empty() || name.empty() ? nullptr
                                            : VelmorParticleSystem::LoadFromLibrary(category, name);
  };
  e.OnDestroyParticleSystem =
      fetch(e.OnDestroyParticleSystemCategory, e.OnDestroyParticleSystemName);
  e.OnExplodeParticleSystem =
      fetch(e.OnExplodeParticleSystemCategory, e.OnExplodeParticleSystemName);
  e.OnHitParticleSystem = fetch(e.OnHitParticleSystemCategory, e.OnHitParticleSystemName);
  // The hit effect plays again on every hit.
  if (e.OnHitParticleSystem) e.OnHitParticleSystem->DestroyWhenSpent = 0;
  // Remembers whether the element had a shadow brush child at all. An empty one counts as present
  // and suppresses the default.
  bool shadowInfo = false;
  for (xmlNode* child : velmor::xml::ChildElements(node)) {
    if (velmor::xml::IsElement(child, "BrushProperties")) {
      e.LoadBaseBrushInfoFromNode(child);
    } else if (velmor::xml::IsElement(child, "ShadowBrushProperties")) {
      e.LoadShadowBrushInfoFromNode(child);
      shadowInfo = true;
    } else if (velmor::xml::IsElement(child, "ControlMechanism")) {
      // The constructor has already made the mechanism, so it can be used without a test. Without
      // this child the body kind stays PHYSICSBODYTYPE_NONE.
      e.PhysicsControlMechanism->LoadFromNode(child);
    }
  }
  // Decided after the loop, because the children may come in any order and only then is it certain
  // that none was a shadow brush element.
  if (!shadowInfo) e.DefaultShadowBrushInfo();
  // The item class's hook runs last, so it finds the common fields, brushes and mechanism already
  // filled in.
  e.LoadEntitySpecificsFromNode(node);
  return entity;
}

// Null has several causes here: a file type other than 1, a document that doesn't parse, or a root
// whose entity type is unknown. The name of the root element isn't checked.
std::shared_ptr<VelmorEntity> VelmorEntity::ImportFromFile(const std::string& path) {
  if (VelmorGraphicsEngine::GetFileType(path) != 1) return nullptr;
  const velmor::XmlDocument doc = VelmorGraphicsEngine::ParseXMLDoc(path);
  if (!doc) return nullptr;
  return CreateFromNode(doc.Root());
}

std::shared_ptr<VelmorEntity> VelmorEntity::LoadFromLibrary(const std::string& category,
                                                            const std::string& name) {
  // The cast yields null both when the index has no such object and when the object found is not
  // an entity.
  return std::dynamic_pointer_cast<VelmorEntity>(
      VelmorEntityLibraryIndex::GetEntity(category, name));
}

// ---- Writing ----

int VelmorEntity::SaveToNode(xmlNode* node) {
  velmor::world::SaveFields(node, *this, kEntityFields);
  // The child element is written even if the mechanism is null; it then has no attributes and
  // reading it leaves the body kind alone.
  xmlNode* control = xmlNewChild(node, nullptr, X("ControlMechanism"), nullptr);
  if (PhysicsControlMechanism) PhysicsControlMechanism->SaveToNode(control);
  SaveBaseBrushInfoToNode(node);
  SaveShadowBrushInfoToNode(node);
  // The item class adds its part to the same node, after the common one, so its attribute names
  // must differ from those in the field table.
  SaveEntitySpecificsToNode(node);
  return 0;
}

int VelmorEntity::Export(const std::string& path) {
  velmor::XmlDocument doc(xmlNewDoc(X("1.0")));
  xmlNode* root = xmlNewDocNode(doc.get(), nullptr, X("VelmorEntity"), nullptr);
  // From here the document owns the root and frees it along with itself.
  xmlDocSetRootElement(doc.get(), root);
  SaveToNode(root);
  // Any failure code of the writer is folded into -1, so callers can only tell success from
  // failure.
  return velmor::datafiles::SaveXml(doc, path) == 0 ? 0 : -1;
}

int VelmorEntity::SaveToFile(const std::string& path) {
  // An empty path counts as success and writes nothing, unlike Export, which would try to save.
  if (path.empty()) return 0;
  return Export(path);
}

// ---- Copying ----

namespace {

// What both copies make of their own beside the fields: the mechanism (its body kind) and the
// effects.
void CopyParts(const VelmorEntity& s, VelmorEntity& t) {
  // Cloned, not shared, so that changing the body kind of one entity doesn't change the other. A
  // source without a mechanism leaves the target's own in place.
  if (s.PhysicsControlMechanism) t.PhysicsControlMechanism = s.PhysicsControlMechanism->Clone();
  // Pairs of pointers to the members are used so that the loop can assign the target's effect
  // itself and not a temporary copy of the pointer.
  for (auto [from, to] : {std::pair{&s.OnDestroyParticleSystem, &t.OnDestroyParticleSystem},
                          std::pair{&s.OnExplodeParticleSystem, &t.OnExplodeParticleSystem},
                          std::pair{&s.OnHitParticleSystem, &t.OnHitParticleSystem}}) {
    // Each entity gets its own effect object, since effects are moved and restarted per entity. A
    // null source effect leaves whatever the target holds.
    if (*from) *to = (*from)->Clone(0);
  }
}

// A copy of an instantiated source is instantiated alike, with the source's hidden meshes hidden.
void InstantiateLike(VelmorEntity& source, VelmorEntity& copy, int flag) {
  // Any flag but 0 asks for the data alone, and a source that was never instantiated has nothing
  // to imitate.
  if (flag != 0 || source.Instantiated != 1) return;
  copy.Instantiate(source.FinalReleaseMode);
  auto hideLike = [](const std::shared_ptr<Velmor3DMesh>& from,
                     const std::shared_ptr<Velmor3DMesh>& to) {
    // Meshes are only ever hidden here, never shown, and only where both sides have one.
    if (from && to && from->Enabled == 0) to->Disable(1);
  };
  hideLike(source.BaseMesh, copy.BaseMesh);
  hideLike(source.ShadowMesh, copy.ShadowMesh);
  hideLike(source.PhysicsMesh, copy.PhysicsMesh);
}

}  // namespace

std::shared_ptr<VelmorEntity> VelmorEntity::Clone(int flag) {
  // The new object's class follows the EntityType number, not the real class of the source, so the
  // two must agree for the specifics copied below.
  auto copy = CreateOfType(EntityType);
  if (!copy) return nullptr;
  velmor::world::CopyFields(*this, *copy, kEntityFields, velmor::world::kCloneCopy);
  CloneEntitySpecifics(*copy);
  CloneBaseBrushInfo(*copy);
  CloneShadowBrushInfo(*copy);
  CopyParts(*this, *copy);
  // Last, so that the copy is instantiated with its mesh paths, offsets, brushes and body kind
  // already in place.
  InstantiateLike(*this, *copy, flag);
  return copy;
}

int VelmorEntity::CloneTo(VelmorEntity& target, int flag) {
  // The hook expects a target of its own item class, so it is skipped when the types differ:
  // copying a weapon onto an armor carries over only the common part. The target keeps its own
  // type either way.
  if (target.EntityType == EntityType) CloneEntitySpecifics(target);
  velmor::world::CopyFields(*this, target, kEntityFields, velmor::world::kIntoCopy);
  CloneBaseBrushInfo(target);
  CloneShadowBrushInfo(target);
  CopyParts(*this, target);
  // With flag 0 and an instantiated source, the target is instantiated here whether or not it was
  // before.
  InstantiateLike(*this, target, flag);
  return 0;
}
