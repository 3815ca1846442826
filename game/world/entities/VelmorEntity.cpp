// The entity's fields, the entity element and copying.

#include "game/world/entities/VelmorEntity.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <istream>
#include <limits>
#include <ostream>
#include <string>
#include <utility>

#include "engine/files/DataFiles.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/core/NumberText.h"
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

const xmlChar* X(const char* text) {
  return reinterpret_cast<const xmlChar*>(text);
}

int& LiveEntities() {
  static int count = 0;
  return count;
}

// Set back once the entities it counts are gone: the level's and the libraries' own.
velmor::ClassStateReset g_reset("VelmorEntity", velmor::StateLayer::Game,
                                [] { LiveEntities() = 0; },
                                {"VelmorGame", "VelmorEntityObjectLibrary"});

const char* const kEntityTypeText[] = {"None", "Inventory", "Weapon", "Armor", "Ammo"};

using velmor::datafiles::ForwardSlashes;

// A missing number reads 0, as the entity element always has, and text that is not one number its
// leading number (reported); one past a Float's range reads as the largest Float of its sign, as
// infinity would be written as text that reads 0.
float Float(const xmlNode* node, const char* name) {
  return velmor::world::AttributeReader::Quiet(node).Float(name, 0.0f, false);
}
int Int(const xmlNode* node, const char* name) {
  return velmor::world::AttributeReader::Quiet(node).Int(name, 0, false);
}
// 1 only for "True".
int OnlyTrue(const xmlNode* node, const char* name) {
  const std::string text = velmor::xml::Attribute(node, name);
  if (text != "True" && text != "False" && velmor::xml::HasAttribute(node, name)) {
    velmor::world::AttributeReader::Quiet(node).Unreadable(name, text, "is neither True nor False",
                                                           "False");
  }
  return text == "True" ? 1 : 0;
}

void SetInt(xmlNode* node, const char* name, int value) {
  velmor::world::SetAttribute(node, name, std::to_string(value));
}

// "True" for 1, else "False".
void SetTrueElseFalse(xmlNode* node, const char* name, int value) {
  velmor::world::SetAttribute(node, name, value == 1 ? "True" : "False");
}

void SaveParticleKey(xmlNode* node, const char* prefix, const std::string& category,
                     const std::string& name, const cTV_3DVECTOR& offset) {
  const std::string p(prefix);
  velmor::world::SetAttribute(node, (p + "Category").c_str(), category);
  velmor::world::SetAttribute(node, (p + "Name").c_str(), name);
  velmor::world::SetFloatAttribute(node, (p + "OffsetX").c_str(), offset.x);
  velmor::world::SetFloatAttribute(node, (p + "OffsetY").c_str(), offset.y);
  velmor::world::SetFloatAttribute(node, (p + "OffsetZ").c_str(), offset.z);
}

void LoadParticleKey(const xmlNode* node, const char* prefix, std::string& category,
                     std::string& name, cTV_3DVECTOR& offset) {
  const std::string p(prefix);
  category = velmor::xml::Attribute(node, p + "Category");
  name = velmor::xml::Attribute(node, p + "Name");
  offset.x = Float(node, (p + "OffsetX").c_str());
  offset.y = Float(node, (p + "OffsetY").c_str());
  offset.z = Float(node, (p + "OffsetZ").c_str());
}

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
  const bool selfControlled = kind >= Mechanism::PHYSICSBODYTYPE_BOUNDINGBOX &&
                              kind <= Mechanism::PHYSICSBODYTYPE_CONVEXHULL;
  return selfControlled ? kind + 6 : kind;
}

// The "ControlMechanism" element's attributes: a body type's text that names no kind (or none)
// leaves it alone; "ContinuousCollision" is 1 only for "True".
using Kind = velmor::world::FieldKind;
const velmor::world::Field<Mechanism> kMechanismFields[] = {
    {"BodyType", &Mechanism::BodyType, Kind::kChoiceOrKeep, 0, nullptr, kBodyTypeText,
     velmor::world::kEveryCopy, &BodyTypeAsRead},
    {"ContinuousCollision", &Mechanism::ContinuousCollision, Kind::kTrueFalse},
};

}  // namespace

std::string VelmorEntityControlMechanism::BodyTypeText(int bodyType) {
  if (bodyType < 0 || bodyType > PHYSICSBODYTYPE_STATICCONVEXHULL) return "";
  return kBodyTypeText[bodyType];
}

int VelmorEntityControlMechanism::SaveToNode(xmlNode* node) {
  velmor::world::SaveFields(node, *this, kMechanismFields);
  return 0;
}

int VelmorEntityControlMechanism::LoadFromNode(xmlNode* node) {
  velmor::world::LoadFields(velmor::world::AttributeReader::Quiet(node), *this, kMechanismFields);
  return 0;
}

int VelmorEntityControlMechanism::Save(std::ostream& out) const {
  const auto value = static_cast<std::uint32_t>(BodyType);
  const char bytes[4] = {static_cast<char>(value & 0xffu), static_cast<char>((value >> 8) & 0xffu),
                         static_cast<char>((value >> 16) & 0xffu),
                         static_cast<char>((value >> 24) & 0xffu)};
  out.write(bytes, 4);
  return out ? 0 : -1;
}

int VelmorEntityControlMechanism::Load(std::istream& in) {
  unsigned char bytes[4] = {};
  if (!in.read(reinterpret_cast<char*>(bytes), 4)) return -1;
  const std::uint32_t value =
      bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
  BodyType = static_cast<int>(value);
  return 0;
}

std::shared_ptr<VelmorEntityControlMechanism> VelmorEntityControlMechanism::Clone() const {
  auto copy = std::make_shared<VelmorEntityControlMechanism>();
  copy->BodyType = BodyType;
  return copy;
}

// ---- Construction ----

VelmorEntity::VelmorEntity()
    : PhysicsControlMechanism(std::make_shared<VelmorEntityControlMechanism>()) {
  VelmorEntity::SetObjectType();
  // What a reader gives an element without shadow groups, so that a written entity reads back
  // the same.
  ShadowBrushInfo = {-1};
  ++LiveEntities();
  listed_ = true;
}

VelmorEntity::~VelmorEntity() {
  LeaveList();
}

void VelmorEntity::LeaveList() {
  if (listed_) --LiveEntities();
  listed_ = false;
}

int VelmorEntity::LiveCount() {
  return LiveEntities();
}

int VelmorEntity::GetUseAPCost() const {
  if (HasInventory == 0) return UseAPCost;
  // Opening a container costs the same whatever the entity says.
  if (HasInventory == 1) return 5;
  return 0;
}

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
      return nullptr;
  }
  entity->EntityType = entityType;
  return entity;
}

// ---- Reading ----

std::shared_ptr<VelmorEntity> VelmorEntity::CreateFromNode(xmlNode* node) {
  if (!node) return nullptr;
  const std::string typeText = velmor::xml::Attribute(node, "EntityType");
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
  e.Enabled = velmor::xml::Attribute(node, "Enabled") == "False" ? 0 : 1;
  if (e.Enabled == 1 && velmor::xml::HasAttribute(node, "Enabled") &&
      velmor::xml::Attribute(node, "Enabled") != "True") {
    velmor::world::AttributeReader::Quiet(node).Unreadable(
        "Enabled", velmor::xml::Attribute(node, "Enabled"), "is neither True nor False", "True");
  }
  e.setName(velmor::xml::Attribute(node, "EntityName"));
  e.SetDisplayName(velmor::xml::Attribute(node, "DisplayName"));
  e.BaseMeshFilenameAndPath =
      ForwardSlashes(velmor::xml::Attribute(node, "BaseMeshFilenameAndPath"));
  e.ShadowMeshFilenameAndPath =
      ForwardSlashes(velmor::xml::Attribute(node, "ShadowMeshFilenameAndPath"));
  e.PhysicsMeshFilenameAndPath =
      ForwardSlashes(velmor::xml::Attribute(node, "PhysicsMeshFilenameAndPath"));
  e.OnUseSoundFilename = ForwardSlashes(velmor::xml::Attribute(node, "OnUseSoundFilename"));
  e.OnOpenSoundFilename = ForwardSlashes(velmor::xml::Attribute(node, "OnOpenSoundFilename"));
  e.OnCloseSoundFilename = ForwardSlashes(velmor::xml::Attribute(node, "OnCloseSoundFilename"));
  e.OnExplodeSoundFilename = ForwardSlashes(velmor::xml::Attribute(node, "OnExplodeSoundFilename"));
  e.BaseOffsetX = Float(node, "BaseOffsetX");
  e.BaseOffsetY = Float(node, "BaseOffsetY");
  e.BaseOffsetZ = Float(node, "BaseOffsetZ");
  e.BaseScale = Float(node, "BaseScale");
  e.ShadowOffsetX = Float(node, "ShadowOffsetX");
  e.ShadowOffsetY = Float(node, "ShadowOffsetY");
  e.ShadowOffsetZ = Float(node, "ShadowOffsetZ");
  e.ShadowScale = Float(node, "ShadowScale");
  e.PhysicsOffsetX = Float(node, "PhysicsOffsetX");
  e.PhysicsOffsetY = Float(node, "PhysicsOffsetY");
  e.PhysicsOffsetZ = Float(node, "PhysicsOffsetZ");
  e.PhysicsScale = Float(node, "PhysicsScale");
  e.HitPoints = Int(node, "HitPoints");
  e.MaximumHitPoints = Int(node, "MaximumHitPoints");
  e.UseAPCost = Int(node, "UseAPCost");
  e.Useable = OnlyTrue(node, "Useable");
  e.SpecifyUseNode = OnlyTrue(node, "SpecifyUseNode");
  e.UnMissable = OnlyTrue(node, "UnMissable");
  e.UseNodeOffsetX = Int(node, "UseNodeOffsetX");
  e.UseNodeOffsetZ = Int(node, "UseNodeOffsetZ");
  e.Attackable = OnlyTrue(node, "Attackable");
  e.ObstructPaths = OnlyTrue(node, "ObstructPaths");
  e.HasInventory = OnlyTrue(node, "HasInventory");
  e.OverrideStaticBoundings = OnlyTrue(node, "OverrideStaticBoundings");
  e.StaticBoxMin = {Float(node, "StaticBoxMinX"), Float(node, "StaticBoxMinY"),
                    Float(node, "StaticBoxMinZ")};
  e.StaticBoxMax = {Float(node, "StaticBoxMaxX"), Float(node, "StaticBoxMaxY"),
                    Float(node, "StaticBoxMaxZ")};
  LoadParticleKey(node, "OnDestroyParticleSystem", e.OnDestroyParticleSystemCategory,
                  e.OnDestroyParticleSystemName, e.OnDestroyParticleSystemOffset);
  LoadParticleKey(node, "OnExplodeParticleSystem", e.OnExplodeParticleSystemCategory,
                  e.OnExplodeParticleSystemName, e.OnExplodeParticleSystemOffset);
  LoadParticleKey(node, "OnHitParticleSystem", e.OnHitParticleSystemCategory,
                  e.OnHitParticleSystemName, e.OnHitParticleSystemOffset);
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
  e.ExplosionRadius = Float(node, "ExplosionRadius");
  const std::string explosion = velmor::xml::Attribute(node, "ExplosionType");
  e.ExplosionType = explosion == "STUN"  ? EXPLOSIONTYPE_STUN
                    : explosion == "EMP" ? EXPLOSIONTYPE_EMP
                                         : EXPLOSIONTYPE_NORMAL;
  e.ExplosionDuration = Float(node, "ExplosionDuration");
  e.ExplosionStrength = Float(node, "ExplosionStrength");
  e.ExplosionMassLimit = Float(node, "ExplosionMassLimit");
  e.ExplodeWhenFrozen = Int(node, "ExplodeWhenFrozen");
  e.PhysicsControlled = OnlyTrue(node, "PhysicsControlled");
  e.ControlsPhysics = OnlyTrue(node, "ControlsPhysics");
  e.PhysicsMaterialName = velmor::xml::Attribute(node, "PhysicsMaterial");
  e.Mass = Float(node, "Mass");
  bool shadowInfo = false;
  for (xmlNode* child : velmor::xml::ChildElements(node)) {
    if (velmor::xml::IsElement(child, "BrushProperties")) {
      e.LoadBaseBrushInfoFromNode(child);
    } else if (velmor::xml::IsElement(child, "ShadowBrushProperties")) {
      e.LoadShadowBrushInfoFromNode(child);
      shadowInfo = true;
    } else if (velmor::xml::IsElement(child, "ControlMechanism")) {
      e.PhysicsControlMechanism->LoadFromNode(child);
    }
  }
  if (!shadowInfo) e.DefaultShadowBrushInfo();
  e.LoadEntitySpecificsFromNode(node);
  return entity;
}

std::shared_ptr<VelmorEntity> VelmorEntity::ImportFromFile(const std::string& path) {
  if (VelmorGraphicsEngine::GetFileType(path) != 1) return nullptr;
  const velmor::XmlDocument doc = VelmorGraphicsEngine::ParseXMLDoc(path);
  if (!doc) return nullptr;
  return CreateFromNode(doc.Root());
}

std::shared_ptr<VelmorEntity> VelmorEntity::LoadFromLibrary(const std::string& category,
                                                            const std::string& name) {
  return std::dynamic_pointer_cast<VelmorEntity>(
      VelmorEntityLibraryIndex::GetEntity(category, name));
}

// ---- Writing ----

int VelmorEntity::SaveToNode(xmlNode* node) {
  using velmor::world::SetAttribute;
  using velmor::world::SetFloatAttribute;
  SetAttribute(node, "EntityName", Name);
  SetAttribute(node, "DisplayName", DisplayName);
  if (EntityType >= ENTITYTYPE_NONE && EntityType <= ENTITYTYPE_AMMO) {
    SetAttribute(node, "EntityType", kEntityTypeText[EntityType]);
  }
  velmor::world::SetTrueFalseAttribute(node, "Enabled", Enabled);
  SetAttribute(node, "BaseMeshFilenameAndPath", BaseMeshFilenameAndPath);
  SetAttribute(node, "ShadowMeshFilenameAndPath", ShadowMeshFilenameAndPath);
  SetAttribute(node, "PhysicsMeshFilenameAndPath", PhysicsMeshFilenameAndPath);
  SetAttribute(node, "OnUseSoundFilename", OnUseSoundFilename);
  SetAttribute(node, "OnOpenSoundFilename", OnOpenSoundFilename);
  SetAttribute(node, "OnCloseSoundFilename", OnCloseSoundFilename);
  SetAttribute(node, "OnExplodeSoundFilename", OnExplodeSoundFilename);
  SetFloatAttribute(node, "BaseOffsetX", BaseOffsetX);
  SetFloatAttribute(node, "BaseOffsetY", BaseOffsetY);
  SetFloatAttribute(node, "BaseOffsetZ", BaseOffsetZ);
  SetFloatAttribute(node, "BaseScale", BaseScale);
  SetFloatAttribute(node, "ShadowOffsetX", ShadowOffsetX);
  SetFloatAttribute(node, "ShadowOffsetY", ShadowOffsetY);
  SetFloatAttribute(node, "ShadowOffsetZ", ShadowOffsetZ);
  SetFloatAttribute(node, "ShadowScale", ShadowScale);
  SetFloatAttribute(node, "PhysicsOffsetX", PhysicsOffsetX);
  SetFloatAttribute(node, "PhysicsOffsetY", PhysicsOffsetY);
  SetFloatAttribute(node, "PhysicsOffsetZ", PhysicsOffsetZ);
  SetFloatAttribute(node, "PhysicsScale", PhysicsScale);
  SetInt(node, "HitPoints", HitPoints);
  SetInt(node, "MaximumHitPoints", MaximumHitPoints);
  SetInt(node, "UseAPCost", UseAPCost);
  velmor::world::SetTrueFalseAttribute(node, "Useable", Useable);
  velmor::world::SetTrueFalseAttribute(node, "SpecifyUseNode", SpecifyUseNode);
  velmor::world::SetTrueFalseAttribute(node, "UnMissable", UnMissable);
  SetInt(node, "UseNodeOffsetX", UseNodeOffsetX);
  SetInt(node, "UseNodeOffsetZ", UseNodeOffsetZ);
  velmor::world::SetTrueFalseAttribute(node, "HasInventory", HasInventory);
  velmor::world::SetTrueFalseAttribute(node, "Attackable", Attackable);
  velmor::world::SetTrueFalseAttribute(node, "ObstructPaths", ObstructPaths);
  SetTrueElseFalse(node, "OverrideStaticBoundings", OverrideStaticBoundings);
  SetFloatAttribute(node, "StaticBoxMinX", StaticBoxMin.x);
  SetFloatAttribute(node, "StaticBoxMinY", StaticBoxMin.y);
  SetFloatAttribute(node, "StaticBoxMinZ", StaticBoxMin.z);
  SetFloatAttribute(node, "StaticBoxMaxX", StaticBoxMax.x);
  SetFloatAttribute(node, "StaticBoxMaxY", StaticBoxMax.y);
  SetFloatAttribute(node, "StaticBoxMaxZ", StaticBoxMax.z);
  SaveParticleKey(node, "OnDestroyParticleSystem", OnDestroyParticleSystemCategory,
                  OnDestroyParticleSystemName, OnDestroyParticleSystemOffset);
  SaveParticleKey(node, "OnExplodeParticleSystem", OnExplodeParticleSystemCategory,
                  OnExplodeParticleSystemName, OnExplodeParticleSystemOffset);
  SaveParticleKey(node, "OnHitParticleSystem", OnHitParticleSystemCategory, OnHitParticleSystemName,
                  OnHitParticleSystemOffset);
  if (ExplosionType == EXPLOSIONTYPE_NORMAL) SetAttribute(node, "ExplosionType", "NORMAL");
  if (ExplosionType == EXPLOSIONTYPE_STUN) SetAttribute(node, "ExplosionType", "STUN");
  if (ExplosionType == EXPLOSIONTYPE_EMP) SetAttribute(node, "ExplosionType", "EMP");
  SetFloatAttribute(node, "ExplosionRadius", ExplosionRadius);
  SetFloatAttribute(node, "ExplosionDuration", ExplosionDuration);
  SetFloatAttribute(node, "ExplosionStrength", ExplosionStrength);
  SetFloatAttribute(node, "ExplosionMassLimit", ExplosionMassLimit);
  SetInt(node, "ExplodeWhenFrozen", ExplodeWhenFrozen);
  SetTrueElseFalse(node, "PhysicsControlled", PhysicsControlled);
  SetTrueElseFalse(node, "ControlsPhysics", ControlsPhysics);
  SetAttribute(node, "PhysicsMaterial", PhysicsMaterialName);
  SetFloatAttribute(node, "Mass", Mass);
  xmlNode* control = xmlNewChild(node, nullptr, X("ControlMechanism"), nullptr);
  if (PhysicsControlMechanism) PhysicsControlMechanism->SaveToNode(control);
  SaveBaseBrushInfoToNode(node);
  SaveShadowBrushInfoToNode(node);
  SaveEntitySpecificsToNode(node);
  return 0;
}

int VelmorEntity::Export(const std::string& path) {
  velmor::XmlDocument doc(xmlNewDoc(X("1.0")));
  xmlNode* root = xmlNewDocNode(doc.get(), nullptr, X("VelmorEntity"), nullptr);
  xmlDocSetRootElement(doc.get(), root);
  SaveToNode(root);
  return velmor::datafiles::SaveXml(doc, path) == 0 ? 0 : -1;
}

int VelmorEntity::SaveToFile(const std::string& path) {
  if (path.empty()) return 0;
  return Export(path);
}

// ---- Copying ----

namespace {

// What Clone and CloneTo both copy.
void CopyShared(const VelmorEntity& s, VelmorEntity& t) {
  t.DevModeEnabled = s.DevModeEnabled;
  t.CatalogueCategory = s.CatalogueCategory;
  t.CatalogueName = s.CatalogueName;
  t.Name = s.Name;
  t.BaseMeshFilenameAndPath = s.BaseMeshFilenameAndPath;
  t.ShadowMeshFilenameAndPath = s.ShadowMeshFilenameAndPath;
  t.PhysicsMeshFilenameAndPath = s.PhysicsMeshFilenameAndPath;
  t.AllOneBaseBrush = s.AllOneBaseBrush;
  t.AllOneBaseFallbackBrush = s.AllOneBaseFallbackBrush;
  t.BaseOffsetX = s.BaseOffsetX;
  t.BaseOffsetY = s.BaseOffsetY;
  t.BaseOffsetZ = s.BaseOffsetZ;
  t.ShadowOffsetX = s.ShadowOffsetX;
  t.ShadowOffsetY = s.ShadowOffsetY;
  t.ShadowOffsetZ = s.ShadowOffsetZ;
  t.PhysicsOffsetX = s.PhysicsOffsetX;
  t.PhysicsOffsetY = s.PhysicsOffsetY;
  t.PhysicsOffsetZ = s.PhysicsOffsetZ;
  t.BaseScale = s.BaseScale;
  t.ShadowScale = s.ShadowScale;
  t.PhysicsScale = s.PhysicsScale;
  t.ShadowCastingEnabled = s.ShadowCastingEnabled;
  t.ShadowReceivingEnabled = s.ShadowReceivingEnabled;
  t.Useable = s.Useable;
  t.Attackable = s.Attackable;
  t.UseAPCost = s.UseAPCost;
  t.ObstructPaths = s.ObstructPaths;
  t.PhysicsMaterialName = s.PhysicsMaterialName;
  t.Mass = s.Mass;
}

// What both copy after the item hook and the brush information.
void CopyState(const VelmorEntity& s, VelmorEntity& t) {
  t.PhysicsControlled = s.PhysicsControlled;
  if (s.PhysicsControlMechanism) t.PhysicsControlMechanism = s.PhysicsControlMechanism->Clone();
  t.XPos = s.XPos;
  t.YPos = s.YPos;
  t.ZPos = s.ZPos;
  t.XOrientation = s.XOrientation;
  t.YOrientation = s.YOrientation;
  t.ZOrientation = s.ZOrientation;
  t.WOrientation = s.WOrientation;
  t.Enabled = s.Enabled;
  t.HitPoints = s.HitPoints;
  t.MaximumHitPoints = s.MaximumHitPoints;
  t.OnDestroyParticleSystemCategory = s.OnDestroyParticleSystemCategory;
  t.OnDestroyParticleSystemName = s.OnDestroyParticleSystemName;
  t.OnDestroyParticleSystemOffset = s.OnDestroyParticleSystemOffset;
  t.OnExplodeParticleSystemCategory = s.OnExplodeParticleSystemCategory;
  t.OnExplodeParticleSystemName = s.OnExplodeParticleSystemName;
  t.OnExplodeParticleSystemOffset = s.OnExplodeParticleSystemOffset;
  t.OnHitParticleSystemCategory = s.OnHitParticleSystemCategory;
  t.OnHitParticleSystemName = s.OnHitParticleSystemName;
  t.OnHitParticleSystemOffset = s.OnHitParticleSystemOffset;
  for (auto [from, to] : {std::pair{&s.OnDestroyParticleSystem, &t.OnDestroyParticleSystem},
                          std::pair{&s.OnExplodeParticleSystem, &t.OnExplodeParticleSystem},
                          std::pair{&s.OnHitParticleSystem, &t.OnHitParticleSystem}}) {
    if (*from) *to = (*from)->Clone(0);
  }
  t.ExplodeWhenFrozen = s.ExplodeWhenFrozen;
  t.ExplosionMassLimit = s.ExplosionMassLimit;
  t.ExplosionRadius = s.ExplosionRadius;
  t.ExplosionDuration = s.ExplosionDuration;
  t.ExplosionStrength = s.ExplosionStrength;
  t.ExplosionType = s.ExplosionType;
}

// A copy of an instantiated source is instantiated alike, with the source's hidden meshes hidden.
void InstantiateLike(VelmorEntity& source, VelmorEntity& copy, int flag) {
  if (flag != 0 || source.Instantiated != 1) return;
  copy.Instantiate(source.FinalReleaseMode);
  auto hideLike = [](const std::shared_ptr<Velmor3DMesh>& from,
                     const std::shared_ptr<Velmor3DMesh>& to) {
    if (from && to && from->Enabled == 0) to->Disable(1);
  };
  hideLike(source.BaseMesh, copy.BaseMesh);
  hideLike(source.ShadowMesh, copy.ShadowMesh);
  hideLike(source.PhysicsMesh, copy.PhysicsMesh);
}

}  // namespace

std::shared_ptr<VelmorEntity> VelmorEntity::Clone(int flag) {
  auto copy = CreateOfType(EntityType);
  if (!copy) return nullptr;
  CopyShared(*this, *copy);
  copy->DisplayName = DisplayName;
  copy->OnUseSoundFilename = OnUseSoundFilename;
  copy->OnOpenSoundFilename = OnOpenSoundFilename;
  copy->OnCloseSoundFilename = OnCloseSoundFilename;
  copy->OnExplodeSoundFilename = OnExplodeSoundFilename;
  copy->HasInventory = HasInventory;
  CloneEntitySpecifics(*copy);
  CloneBaseBrushInfo(*copy);
  CloneShadowBrushInfo(*copy);
  CopyState(*this, *copy);
  InstantiateLike(*this, *copy, flag);
  return copy;
}

int VelmorEntity::CloneTo(VelmorEntity& target, int flag) {
  if (target.EntityType == EntityType) CloneEntitySpecifics(target);
  CopyShared(*this, target);
  target.AllOneShadowBrush = AllOneShadowBrush;
  CloneBaseBrushInfo(target);
  CloneShadowBrushInfo(target);
  CopyState(*this, target);
  InstantiateLike(*this, target, flag);
  return 0;
}
