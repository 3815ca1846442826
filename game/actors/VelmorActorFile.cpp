// A soldier's definition element: its attributes and children in the writer's order, the brush
// properties and virtual animations it embeds, the stand-alone file and the library lookup.
// Reading never fails on a missing attribute (each has its default); what the reader has to skip
// or cannot trust is a warning line naming the element's file and line.

#include <libxml/tree.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/files/DataFiles.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlText.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/content/VelmorLibraryIndex.h"
#include "game/tactics/VelmorAITrigger.h"
#include "game/world/objects/ObjectXml.h"

namespace {

using velmor::world::SetAttribute;
using velmor::world::SetFloatAttribute;
using velmor::world::SetTrueFalseAttribute;

const xmlChar* X(const char* s) {
  return reinterpret_cast<const xmlChar*>(s);
}

bool Has(const xmlNode* e, const char* name) {
  return xmlHasProp(e, X(name)) != nullptr;
}

std::string Text(const xmlNode* e, const std::string& name) {
  return velmor::xml::Attribute(e, name);
}

// The leading number of the text; the empty text (a missing attribute) reads 0.
int ToInt(const std::string& text) {
  errno = 0;
  const long long v = std::strtoll(text.c_str(), nullptr, 10);
  return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

float ToFloat(const std::string& text) {
  return std::strtof(text.c_str(), nullptr);
}

int Int(const xmlNode* e, const std::string& name) {
  return ToInt(Text(e, name));
}

float Float(const xmlNode* e, const std::string& name) {
  return ToFloat(Text(e, name));
}

// "True" 1, "False" 0, anything else the flag's default.
int Flag(const xmlNode* e, const std::string& name, int fallback) {
  const std::string v = Text(e, name);
  if (v == "True") return 1;
  if (v == "False") return 0;
  return fallback;
}

std::string FileName(const xmlNode* e, const std::string& name) {
  std::string v = Text(e, name);
  std::replace(v.begin(), v.end(), '\\', '/');
  return v;
}

void SetInt(xmlNode* e, const std::string& name, int value) {
  SetAttribute(e, name.c_str(), std::to_string(value));
}

void SetFloat(xmlNode* e, const std::string& name, float value) {
  SetFloatAttribute(e, name.c_str(), value);
}

void SetFlag(xmlNode* e, const std::string& name, int value) {
  SetTrueFalseAttribute(e, name.c_str(), value != 0 ? 1 : 0);
}

void Warn(const xmlNode* e, const VelmorActor& actor, const std::string& problem) {
  velmor::world::AttributeReader(e, "VelmorActor \"" + actor.Name + "\"").Warn(problem);
}

// The int and float fields stored by their own names, in the writer's order.
struct IntField {
  const char* name;
  int VelmorActor::*field;
};
struct FloatField {
  const char* name;
  float VelmorActor::*field;
};

constexpr IntField kHitAndActionPoints[] = {
    {"UseAPCost", &VelmorActor::UseAPCost},
    {"MaximumHitPoints", &VelmorActor::MaximumHitPoints},
    {"HitPoints", &VelmorActor::HitPoints},
    {"MaximumActionPoints", &VelmorActor::MaximumActionPoints},
    {"ActionPoints", &VelmorActor::ActionPoints},
    {"Team", &VelmorActor::Team},
    {"PassiveAttackActionPoints", &VelmorActor::PassiveAttackActionPoints},
    {"PassiveDefenseActionPoints", &VelmorActor::PassiveDefenseActionPoints},
    {"FrontArmor_Blunt", &VelmorActor::FrontArmor_Blunt},
    {"FrontArmor_Edged", &VelmorActor::FrontArmor_Edged},
    {"FrontArmor_Energy", &VelmorActor::FrontArmor_Energy},
    {"FrontArmor_Explosive", &VelmorActor::FrontArmor_Explosive},
    {"FrontArmor_Incendiary", &VelmorActor::FrontArmor_Incendiary},
    {"FrontArmor_Projectile", &VelmorActor::FrontArmor_Projectile},
    {"RearArmor_Blunt", &VelmorActor::RearArmor_Blunt},
    {"RearArmor_Edged", &VelmorActor::RearArmor_Edged},
    {"RearArmor_Energy", &VelmorActor::RearArmor_Energy},
    {"RearArmor_Explosive", &VelmorActor::RearArmor_Explosive},
    {"RearArmor_Incendiary", &VelmorActor::RearArmor_Incendiary},
    {"RearArmor_Projectile", &VelmorActor::RearArmor_Projectile},
};

struct FileField {
  const char* name;
  std::string VelmorActor::*field;
};
constexpr FileField kModelFiles[] = {
    {"BaseActorFilenameAndPath", &VelmorActor::BaseActorFilenameAndPath},
    {"ShadowActorFilenameAndPath", &VelmorActor::ShadowActorFilenameAndPath},
    {"PortraitTextureFilename", &VelmorActor::PortraitTextureFilename},
};
constexpr FileField kSoundFiles[] = {
    {"Footstep1SoundFilename", &VelmorActor::Footstep1SoundFilename},
    {"Footstep2SoundFilename", &VelmorActor::Footstep2SoundFilename},
    {"HitSoundFilename", &VelmorActor::HitSoundFilename},
    {"MeleeAttackSoundFilename", &VelmorActor::MeleeAttackSoundFilename},
    {"DieSoundFilename", &VelmorActor::DieSoundFilename},
    {"HitFloorSoundFilename", &VelmorActor::HitFloorSoundFilename},
};
constexpr FloatField kUnseenPosition[] = {
    {"UnseenMeshPositionX", &VelmorActor::UnseenMeshPositionX},
    {"UnseenMeshPositionY", &VelmorActor::UnseenMeshPositionY},
    {"UnseenMeshPositionZ", &VelmorActor::UnseenMeshPositionZ},
};
constexpr FloatField kUnseenOrientation[] = {
    {"UnseenMeshOrientationX", &VelmorActor::UnseenMeshOrientationX},
    {"UnseenMeshOrientationY", &VelmorActor::UnseenMeshOrientationY},
    {"UnseenMeshOrientationZ", &VelmorActor::UnseenMeshOrientationZ},
    {"UnseenMeshOrientationW", &VelmorActor::UnseenMeshOrientationW},
};
constexpr FloatField kPortrait[] = {
    {"PortraitU0", &VelmorActor::PortraitU0},
    {"PortraitV0", &VelmorActor::PortraitV0},
    {"PortraitU1", &VelmorActor::PortraitU1},
    {"PortraitV1", &VelmorActor::PortraitV1},
};
constexpr FloatField kBase[] = {
    {"BaseOffsetX", &VelmorActor::BaseOffsetX},
    {"BaseOffsetY", &VelmorActor::BaseOffsetY},
    {"BaseOffsetZ", &VelmorActor::BaseOffsetZ},
    {"BaseScale", &VelmorActor::BaseScale},
};
constexpr FloatField kShadow[] = {
    {"ShadowOffsetX", &VelmorActor::ShadowOffsetX},
    {"ShadowOffsetY", &VelmorActor::ShadowOffsetY},
    {"ShadowOffsetZ", &VelmorActor::ShadowOffsetZ},
    {"ShadowScale", &VelmorActor::ShadowScale},
};
constexpr FloatField kMoveTimes[] = {
    {"RunningMoveTime", &VelmorActor::RunningMoveTime},
    {"StandingMoveTime", &VelmorActor::StandingMoveTime},
    {"DuckedMoveTime", &VelmorActor::DuckedMoveTime},
    {"ProneMoveTime", &VelmorActor::ProneMoveTime},
    {"RunningTurnTime", &VelmorActor::RunningTurnTime},
    {"StandingTurnTime", &VelmorActor::StandingTurnTime},
    {"DuckedTurnTime", &VelmorActor::DuckedTurnTime},
    {"ProneTurnTime", &VelmorActor::ProneTurnTime},
};
constexpr IntField kCapabilities[] = {
    {"MeleeCapable", &VelmorActor::MeleeCapable},
    {"HandgunCapable", &VelmorActor::HandgunCapable},
    {"RifleCapable", &VelmorActor::RifleCapable},
    {"ProjectileCapable", &VelmorActor::ProjectileCapable},
};
constexpr IntField kMoveCapabilities[] = {
    {"RunCapable", &VelmorActor::RunCapable},
    {"WalkCapable", &VelmorActor::WalkCapable},
    {"DuckCapable", &VelmorActor::DuckCapable},
    {"ProneCapable", &VelmorActor::ProneCapable},
};

// Weapon kinds in the order of the bone attributes, and of the offset attributes, with their
// mount index.
struct Kind {
  const char* name;
  int mount;
};
constexpr Kind kBoneOrder[] = {{"Projectile", VelmorActor::MOUNT_PROJECTILE},
                               {"Ranged", VelmorActor::MOUNT_RANGED},
                               {"Melee", VelmorActor::MOUNT_MELEE},
                               {"Handgun", VelmorActor::MOUNT_HANDGUN}};
constexpr Kind kOffsetOrder[] = {{"Melee", VelmorActor::MOUNT_MELEE},
                                 {"Handgun", VelmorActor::MOUNT_HANDGUN},
                                 {"Ranged", VelmorActor::MOUNT_RANGED},
                                 {"Projectile", VelmorActor::MOUNT_PROJECTILE}};
// The attack times in the writer's order: index into AttackAnimTimes and the name's two halves
// around the hand ("" or "Two").
struct AttackTime {
  int index;
  const char* before;
  const char* after;
};
constexpr AttackTime kAttackTimes[] = {{3, "ProjectileUnderarmWeapon", "AttackAnimTime"},
                                       {4, "ProjectileOverarmWeapon", "AttackAnimTime"},
                                       {1, "HandgunWeapon", "AttackAnimTime"},
                                       {2, "RangedWeapon", "AttackAnimTime"},
                                       {0, "MeleeWeapon", "AttackAnimTime"}};

const char* Hand(int hand) {
  return hand == 0 ? "" : "Two";
}

std::string StanceText(int stance) {
  switch (stance) {
    case VelmorActor::STANCE_RUNNING:
      return "Running";
    case VelmorActor::STANCE_DUCKED:
      return "Ducked";
    case VelmorActor::STANCE_PRONE:
      return "Prone";
    case VelmorActor::STANCE_UNABLETOLIEPRONE:
      return "Unable";
    default:
      return "Standing";
  }
}

int StanceCode(const std::string& text) {
  if (text == "Running") return VelmorActor::STANCE_RUNNING;
  if (text == "Ducked") return VelmorActor::STANCE_DUCKED;
  if (text == "Prone") return VelmorActor::STANCE_PRONE;
  if (text == "Unable") return VelmorActor::STANCE_UNABLETOLIEPRONE;
  return VelmorActor::STANCE_STANDING;
}

// The hand's attack times, automatic shots, bones and offsets (rows 47 to 50, then 51 to 54).
void ReadHand(const xmlNode* e, VelmorActor& a, int hand) {
  const std::string h = Hand(hand);
  for (const AttackTime& t : kAttackTimes) {
    a.AttackAnimTimes[static_cast<std::size_t>(hand)][static_cast<std::size_t>(t.index)] =
        Float(e, t.before + h + t.after);
  }
  auto& handgun = a.HandgunWeaponAutoAttackAnimTimes[static_cast<std::size_t>(hand)];
  auto& ranged = a.RangedWeaponAutoAttackAnimTimes[static_cast<std::size_t>(hand)];
  handgun.assign(5, 0.0f);
  ranged.assign(5, 0.0f);
  for (int i = 0; i < 5; ++i) {
    handgun[static_cast<std::size_t>(i)] =
        Float(e, "HandgunWeapon" + h + "AutoAttackAnimTime" + std::to_string(i));
    ranged[static_cast<std::size_t>(i)] =
        Float(e, "RangedWeapon" + h + "AutoAttackAnimTime" + std::to_string(i));
  }
  for (const Kind& k : kBoneOrder) {
    auto& m = a.WeaponMounts[static_cast<std::size_t>(hand)][static_cast<std::size_t>(k.mount)];
    const std::string p = std::string(k.name) + "Weapon" + h;
    m.ParentBoneID = Int(e, p + "ParentBoneID");
    m.ParentBoneName = Text(e, p + "ParentBoneName");
    m.PositionBoneID = Int(e, p + "PositionBoneID");
    m.PositionBoneName = Text(e, p + "PositionBoneName");
  }
  for (const Kind& k : kOffsetOrder) {
    auto& m = a.WeaponMounts[static_cast<std::size_t>(hand)][static_cast<std::size_t>(k.mount)];
    const std::string p = std::string(k.name) + "Weapon" + h + "Parent";
    m.OffsetX = Float(e, p + "OffsetX");
    m.OffsetY = Float(e, p + "OffsetY");
    m.OffsetZ = Float(e, p + "OffsetZ");
    m.RotationX = Float(e, p + "RotationX");
    m.RotationY = Float(e, p + "RotationY");
    m.RotationZ = Float(e, p + "RotationZ");
  }
}

void WriteHand(xmlNode* e, const VelmorActor& a, int hand) {
  const std::string h = Hand(hand);
  for (const AttackTime& t : kAttackTimes) {
    SetFloat(e, t.before + h + t.after,
             a.AttackAnimTimes[static_cast<std::size_t>(hand)][static_cast<std::size_t>(t.index)]);
  }
  const auto& handgun = a.HandgunWeaponAutoAttackAnimTimes[static_cast<std::size_t>(hand)];
  const auto& ranged = a.RangedWeaponAutoAttackAnimTimes[static_cast<std::size_t>(hand)];
  for (std::size_t i = 0; i < 5; ++i) {
    SetFloat(e, "HandgunWeapon" + h + "AutoAttackAnimTime" + std::to_string(i),
             i < handgun.size() ? handgun[i] : 0.0f);
    SetFloat(e, "RangedWeapon" + h + "AutoAttackAnimTime" + std::to_string(i),
             i < ranged.size() ? ranged[i] : 0.0f);
  }
  for (const Kind& k : kBoneOrder) {
    const auto& m =
        a.WeaponMounts[static_cast<std::size_t>(hand)][static_cast<std::size_t>(k.mount)];
    const std::string p = std::string(k.name) + "Weapon" + h;
    SetInt(e, p + "ParentBoneID", m.ParentBoneID);
    SetAttribute(e, (p + "ParentBoneName").c_str(), m.ParentBoneName);
    SetInt(e, p + "PositionBoneID", m.PositionBoneID);
    SetAttribute(e, (p + "PositionBoneName").c_str(), m.PositionBoneName);
  }
  for (const Kind& k : kOffsetOrder) {
    const auto& m =
        a.WeaponMounts[static_cast<std::size_t>(hand)][static_cast<std::size_t>(k.mount)];
    const std::string p = std::string(k.name) + "Weapon" + h + "Parent";
    SetFloat(e, p + "OffsetX", m.OffsetX);
    SetFloat(e, p + "OffsetY", m.OffsetY);
    SetFloat(e, p + "OffsetZ", m.OffsetZ);
    SetFloat(e, p + "RotationX", m.RotationX);
    SetFloat(e, p + "RotationY", m.RotationY);
    SetFloat(e, p + "RotationZ", m.RotationZ);
  }
}

void ReadSkills(const xmlNode* e, VelmorActor& a) {
  a.HandgunSkill = Int(e, "Handgun");
  a.RifleSkill = Int(e, "Rifle");
  a.ThrowingSkill = Int(e, "Throwing");
  a.MeleeSkill = Int(e, "Melee");
  if (Has(e, "MeleeDamage")) a.MeleeDamage = Int(e, "MeleeDamage");
  a.SpeedSkill = Int(e, "Speed");
  a.HearingSkill = Float(e, "Hearing");
  a.ReactionsSkill = Int(e, "Reactions");
  a.EnduranceSkill = Int(e, "Endurance");
  a.AgilitySkill = Int(e, "Agility");
  a.StrengthSkill = Int(e, "Strength");
}

void WriteSkills(xmlNode* e, const VelmorActor& a) {
  SetInt(e, "Handgun", a.HandgunSkill);
  SetInt(e, "Rifle", a.RifleSkill);
  SetInt(e, "Throwing", a.ThrowingSkill);
  SetInt(e, "Melee", a.MeleeSkill);
  SetInt(e, "MeleeDamage", a.MeleeDamage);
  SetInt(e, "Speed", a.SpeedSkill);
  SetFloat(e, "Hearing", a.HearingSkill);
  SetInt(e, "Reactions", a.ReactionsSkill);
  SetInt(e, "Endurance", a.EnduranceSkill);
  SetInt(e, "Agility", a.AgilitySkill);
  SetInt(e, "Strength", a.StrengthSkill);
}

void ReadAnimations(const xmlNode* e, VelmorActor& a) {
  for (xmlNode* child : velmor::xml::ChildElements(e)) {
    const std::string name = reinterpret_cast<const char*>(child->name);
    const int cat = VelmorActor::CategoryByName(name);
    if (cat < 0) {
      Warn(child, a, "unknown animation category \"" + name + "\" skipped");
      continue;
    }
    const auto c = static_cast<std::size_t>(cat);
    a.AnimCategoryName[c] = Text(child, "Name");
    a.AnimCategorySpeed[c] = Float(child, "Speed");
    a.AnimCategoryBlendTime[c] = Float(child, "BlendTime");
    for (xmlNode* triggers : velmor::xml::ChildElements(child, "Triggers")) {
      std::vector<VelmorAnimationTrigger> list;
      for (xmlNode* t : velmor::xml::ChildElements(triggers)) {
        VelmorAnimationTrigger trigger;
        trigger.Time = Float(t, "Time");
        trigger.Class = Text(t, "Class");
        list.push_back(trigger);
      }
      a.AnimCategoryTriggers[c] = std::move(list);
    }
  }
}

void WriteAnimations(xmlNode* e, const VelmorActor& a) {
  for (std::size_t c = 0; c < VelmorActor::kCategoryNames.size(); ++c) {
    const std::string name(VelmorActor::kCategoryNames[c]);
    xmlNode* cat = xmlNewChild(e, nullptr, X(name.c_str()), nullptr);
    SetAttribute(cat, "Name", a.AnimCategoryName[c]);
    SetFloat(cat, "Speed", a.AnimCategorySpeed[c]);
    SetFloat(cat, "BlendTime", a.AnimCategoryBlendTime[c]);
    if (a.AnimCategoryTriggers[c].empty()) continue;
    xmlNode* triggers = xmlNewChild(cat, nullptr, X("Triggers"), nullptr);
    for (const VelmorAnimationTrigger& t : a.AnimCategoryTriggers[c]) {
      xmlNode* trigger = xmlNewChild(triggers, nullptr, X("Trigger"), nullptr);
      SetFloat(trigger, "Time", t.Time);
      SetAttribute(trigger, "Class", t.Class);
    }
  }
}

// A sight list holds one empty child per soldier, named by the soldier's name (or, for a name
// that cannot be an element's, an "Actor" child with a "Name" attribute).
std::vector<std::string> ReadNames(const xmlNode* e) {
  std::vector<std::string> names;
  for (xmlNode* child : velmor::xml::ChildElements(e))
    names.push_back(velmor::xml::NameOfEntry(child));
  return names;
}

void WriteNames(xmlNode* parent, const char* listName, const VelmorActor::ActorMap& actors) {
  xmlNode* list = xmlNewChild(parent, nullptr, X(listName), nullptr);
  for (const auto& [key, weak] : actors) {
    const auto actor = weak.lock();
    if (!actor) continue;
    velmor::xml::AppendNameEntry(list, actor->getName(), "Actor");
  }
}

void AppendElement(xmlNode* parent, const velmor::xml::XmlElementText& text) {
  xmlNode* e = xmlNewChild(parent, nullptr, X(text.Name.c_str()), nullptr);
  for (const auto& [name, value] : text.Attributes) SetAttribute(e, name.c_str(), value);
  for (const auto& child : text.Children) AppendElement(e, child);
}

}  // namespace

// ---- Virtual animations ----

std::shared_ptr<VelmorActorVirtualAnimation> VelmorActorVirtualAnimation::CreateFromNode(
    xmlNode* element) {
  auto record = std::make_shared<VelmorActorVirtualAnimation>();
  record->Name = Text(element, "AnimName");
  record->ID = Int(element, "ID");
  record->RangeSource = Int(element, "RangeSource");
  record->RangeStart = Float(element, "RangeStart");
  record->RangeEnd = Float(element, "RangeEnd");
  return record;
}

int VelmorActorVirtualAnimation::SaveToNode(xmlNode* element) const {
  SetAttribute(element, "AnimName", Name);
  SetInt(element, "ID", ID);
  SetInt(element, "RangeSource", RangeSource);
  SetFloat(element, "RangeStart", RangeStart);
  SetFloat(element, "RangeEnd", RangeEnd);
  return 0;
}

// ---- Brush properties ----

int VelmorActor::LoadBaseBrushInfoFromNode(xmlNode* element) {
  AllOneBaseBrush = Int(element, "AllOneBaseBrush");
  const std::vector<xmlNode*> children = velmor::xml::ChildElements(element);
  const std::size_t n = children.size();
  BaseBrushCategoryInfo.assign(n, "");
  BaseBrushNameInfo.assign(n, "");
  BaseFallbackBrushCategoryInfo.assign(n, "");
  BaseFallbackBrushNameInfo.assign(n, "");
  for (xmlNode* child : children) {
    const std::string name = reinterpret_cast<const char*>(child->name);
    const std::string digits = name.size() > 5 ? name.substr(5) : "";
    const long long index = std::strtoll(digits.c_str(), nullptr, 10);
    if (index < 0 || index >= static_cast<long long>(n)) {
      Warn(child, *this,
           "brush \"" + name + "\" is outside the " + std::to_string(n) + " groups; skipped");
      continue;
    }
    const auto i = static_cast<std::size_t>(index);
    BaseBrushCategoryInfo[i] = Text(child, "BrushCategory");
    BaseBrushNameInfo[i] = Text(child, "BrushName");
    BaseFallbackBrushCategoryInfo[i] = Text(child, "FallbackBrushCategory");
    BaseFallbackBrushNameInfo[i] = Text(child, "FallbackBrushName");
  }
  return 0;
}

int VelmorActor::SaveBrushInfoToNode(xmlNode* element) const {
  SetInt(element, "AllOneBaseBrush", AllOneBaseBrush);
  auto at = [](const std::vector<std::string>& v, std::size_t i) {
    return i < v.size() ? v[i] : std::string();
  };
  for (std::size_t i = 0; i < BaseBrushNameInfo.size(); ++i) {
    const std::string name = "Brush" + std::to_string(i);
    xmlNode* child = xmlNewChild(element, nullptr, X(name.c_str()), nullptr);
    SetAttribute(child, "BrushName", at(BaseBrushNameInfo, i));
    SetAttribute(child, "BrushCategory", at(BaseBrushCategoryInfo, i));
    SetAttribute(child, "FallbackBrushName", at(BaseFallbackBrushNameInfo, i));
    SetAttribute(child, "FallbackBrushCategory", at(BaseFallbackBrushCategoryInfo, i));
  }
  return 0;
}

// ---- The element ----

std::shared_ptr<VelmorActor> VelmorActor::CreateFromNode(xmlNode* e) {
  auto a = std::make_shared<VelmorActor>();
  if (!e) return a;
  VelmorActor& r = *a;
  r.Name = Text(e, "ActorName");
  r.DisplayName = Text(e, "DisplayName");
  r.CatalogueCategory = Text(e, "CatalogueCategory");
  r.CatalogueName = Text(e, "CatalogueName");
  r.State = Int(e, "State");
  r.CopyAnimActorCategory = Text(e, "CopyAnimActorCategory");
  r.CopyAnimActorName = Text(e, "CopyAnimActorName");
  r.Useable = Flag(e, "Useable", 0);
  r.NonCombatant = Flag(e, "NonCombatant", 0);
  r.Unmissable = Flag(e, "Unmissable", 0);
  r.Attackable = Flag(e, "Attackable", 1);
  r.Enabled = Flag(e, "Enabled", 1);
  for (const IntField& f : kHitAndActionPoints) r.*f.field = Int(e, f.name);
  r.EyeBoneOffsetsCalculated = Flag(e, "EyeBoneOffsetsCalculated", 0);
  for (std::size_t s = 0; s < 5; ++s)
    r.EyeBoneOffset[s] = Float(e, "EyeBoneOffset" + std::to_string(s));
  r.UnseenPathNodeMapX = Int(e, "UnseenPathNodeMapX");
  r.UnseenPathNodeMapZ = Int(e, "UnseenPathNodeMapZ");
  for (const FileField& f : kModelFiles) r.*f.field = FileName(e, f.name);
  for (const FloatField& f : kUnseenPosition) r.*f.field = Has(e, f.name) ? Float(e, f.name) : 1.0f;
  for (const FloatField& f : kUnseenOrientation) {
    const bool w = std::string(f.name) == "UnseenMeshOrientationW";
    r.*f.field = Has(e, f.name) ? Float(e, f.name) : (w ? 1.0f : 0.0f);
  }
  for (const FloatField& f : kPortrait) r.*f.field = Float(e, f.name);
  for (const FileField& f : kSoundFiles) r.*f.field = FileName(e, f.name);
  r.GeneralAIFolder = FileName(e, "GeneralAIFolder");
  r.GeneralAIScriptPrefix = Text(e, "GeneralAIScriptPrefix");
  r.AdditionalPathRadius = Int(e, "AdditionalPathRadius");
  r.Organic = Flag(e, "Organic", 1);
  r.Electrical = Flag(e, "Electrical", 0);
  r.Stunned = Flag(e, "Stunned", 0);
  r.StunTurns = Int(e, "StunTurns");
  r.Crippled = Int(e, "Crippled");
  for (const FloatField& f : kBase) r.*f.field = Float(e, f.name);
  for (const FloatField& f : kShadow) r.*f.field = Float(e, f.name);
  // A model of scale 0 is invisible: the file keeps its value, but the reader says so.
  for (const char* scale : {"BaseScale", "ShadowScale"}) {
    if (!Has(e, scale)) Warn(e, r, std::string("no \"") + scale + "\": the model's scale is 0");
  }
  r.Stance = StanceCode(Text(e, "Stance"));
  for (const FloatField& f : kMoveTimes) r.*f.field = Float(e, f.name);
  ReadHand(e, r, 0);
  ReadHand(e, r, 1);
  r.MeleeRange = Float(e, "MeleeRange");
  r.MeleeAPCost = Int(e, "MeleeAPCost");
  for (const IntField& f : kCapabilities) r.*f.field = Flag(e, f.name, 1);
  r.NumMeleeAttacks = Int(e, "NumMeleeAttacks");
  for (const IntField& f : kMoveCapabilities) r.*f.field = Flag(e, f.name, 1);
  r.EyelineBoneID = Int(e, "EyelineBoneID");
  r.EyelineBoneName = Text(e, "EyelineBoneName");

  r.HandgunSkill = r.RifleSkill = r.ThrowingSkill = r.MeleeSkill = r.SpeedSkill = 50;
  r.ReactionsSkill = r.EnduranceSkill = r.AgilitySkill = r.StrengthSkill = 50;
  r.MeleeDamage = 10;
  r.HearingSkill = 0.5f;

  for (xmlNode* child : velmor::xml::ChildElements(e)) {
    const std::string name = reinterpret_cast<const char*>(child->name);
    if (name == "AIInfo") {
      r.AIInfo = VelmorActorAIInfo::LoadFromNode(child);
    } else if (name == "Skills") {
      ReadSkills(child, r);
    } else if (name == "Animations") {
      ReadAnimations(child, r);
    } else if (name == "BrushProperties") {
      r.LoadBaseBrushInfoFromNode(child);
    } else if (name == "VirtualAnimation") {
      r.AnimationList.push_back(VelmorActorVirtualAnimation::CreateFromNode(child));
    } else if (name == "VisibleActors") {
      r.VisibleActorNames = ReadNames(child);
    } else if (name == "InvisibleActors") {
      r.InvisibleActorNames = ReadNames(child);
    } else if (name == "UnseenActors") {
      r.UnseenVisibleActorNames = ReadNames(child);
    }
  }
  return a;
}

std::shared_ptr<VelmorActor> VelmorActor::CreateFromLevelNode(xmlNode* e) {
  auto actor = CreateFromNode(e);
  if (e && !Has(e, "ActorName")) actor->Name = Text(e, "Name");
  return actor;
}

int VelmorActor::SaveToNode(xmlNode* e) {
  if (!e) return 0;
  SetAttribute(e, "ActorName", Name);
  SetAttribute(e, "DisplayName", DisplayName);
  SetAttribute(e, "CatalogueCategory", CatalogueCategory);
  SetAttribute(e, "CatalogueName", CatalogueName);
  SetInt(e, "State", State);
  if (!CopyAnimActorCategory.empty())
    SetAttribute(e, "CopyAnimActorCategory", CopyAnimActorCategory);
  if (!CopyAnimActorName.empty()) SetAttribute(e, "CopyAnimActorName", CopyAnimActorName);
  SetFlag(e, "Useable", Useable);
  SetFlag(e, "NonCombatant", NonCombatant);
  SetFlag(e, "Unmissable", Unmissable);
  SetFlag(e, "Attackable", Attackable);
  SetFlag(e, "Enabled", Enabled);
  for (const IntField& f : kHitAndActionPoints) SetInt(e, f.name, this->*f.field);
  SetFlag(e, "EyeBoneOffsetsCalculated", EyeBoneOffsetsCalculated);
  for (std::size_t s = 0; s < 5; ++s)
    SetFloat(e, "EyeBoneOffset" + std::to_string(s), EyeBoneOffset[s]);
  SetInt(e, "UnseenPathNodeMapX", UnseenPathNodeMapX);
  SetInt(e, "UnseenPathNodeMapZ", UnseenPathNodeMapZ);
  if (AIInfo) {
    velmor::xml::XmlElementText info{"AIInfo", {}, {}};
    AIInfo->SaveToNode(info);
    AppendElement(e, info);
  }
  WriteSkills(xmlNewChild(e, nullptr, X("Skills"), nullptr), *this);
  for (const FileField& f : kModelFiles) SetAttribute(e, f.name, this->*f.field);
  for (const FloatField& f : kUnseenPosition) SetFloat(e, f.name, this->*f.field);
  for (const FloatField& f : kUnseenOrientation) SetFloat(e, f.name, this->*f.field);
  for (const FloatField& f : kPortrait) SetFloat(e, f.name, this->*f.field);
  for (const FileField& f : kSoundFiles) SetAttribute(e, f.name, this->*f.field);
  SetAttribute(e, "GeneralAIFolder", GeneralAIFolder);
  SetAttribute(e, "GeneralAIScriptPrefix", GeneralAIScriptPrefix);
  SetInt(e, "AdditionalPathRadius", AdditionalPathRadius);
  SetFlag(e, "Organic", Organic);
  SetFlag(e, "Electrical", Electrical);
  SetFlag(e, "Stunned", Stunned);
  SetInt(e, "StunTurns", StunTurns);
  SaveBrushInfoToNode(xmlNewChild(e, nullptr, X("BrushProperties"), nullptr));
  WriteAnimations(xmlNewChild(e, nullptr, X("Animations"), nullptr), *this);
  SetInt(e, "Crippled", Crippled);
  for (const FloatField& f : kBase) SetFloat(e, f.name, this->*f.field);
  for (const FloatField& f : kShadow) SetFloat(e, f.name, this->*f.field);
  SetAttribute(e, "Stance", StanceText(Stance));
  for (const FloatField& f : kMoveTimes) SetFloat(e, f.name, this->*f.field);
  WriteHand(e, *this, 0);
  WriteHand(e, *this, 1);
  SetFloat(e, "MeleeRange", MeleeRange);
  SetInt(e, "MeleeAPCost", MeleeAPCost);
  for (const IntField& f : kCapabilities) SetFlag(e, f.name, this->*f.field);
  SetInt(e, "NumMeleeAttacks", NumMeleeAttacks);
  for (const IntField& f : kMoveCapabilities) SetFlag(e, f.name, this->*f.field);
  WriteNames(e, "VisibleActors", VisibleActors);
  WriteNames(e, "InvisibleActors", InvisibleActors);
  WriteNames(e, "UnseenActors", UnseenVisibleActors);
  SetInt(e, "EyelineBoneID", EyelineBoneID);
  SetAttribute(e, "EyelineBoneName", EyelineBoneName);
  for (const auto& record : AnimationList) {
    if (const auto* v = dynamic_cast<const VelmorActorVirtualAnimation*>(record.get()))
      v->SaveToNode(xmlNewChild(e, nullptr, X("VirtualAnimation"), nullptr));
  }
  return 0;
}

// ---- Files and the library ----

int VelmorActor::Export(const std::string& path) {
  velmor::XmlDocument doc(xmlNewDoc(X("1.0")));
  xmlNode* root = xmlNewNode(nullptr, X("VelmorActor"));
  xmlDocSetRootElement(doc.get(), root);
  SaveToNode(root);
  // SaveXml logs a path it cannot write (the empty one included).
  return velmor::datafiles::SaveXml(doc, path) == 0 ? 0 : -1;
}

int VelmorActor::SaveToFile(const std::string& path) {
  if (path.empty()) return 0;
  return Export(path);
}

std::shared_ptr<VelmorActor> VelmorActor::ImportFromFile(const std::string& path) {
  if (velmor::datafiles::GetFileType(path) != velmor::datafiles::kFile) {
    TDebugger::DebugLog("**Warning** - VelmorActor->ImportFromFile: no file \"" + path + "\"");
    return nullptr;
  }
  const velmor::XmlDocument doc = velmor::datafiles::ParseXml(path);
  if (!doc || !doc.Root()) return nullptr;  // the parser has logged the file and line
  return CreateFromNode(doc.Root());
}

std::shared_ptr<VelmorActor> VelmorActor::LoadFromLibrary(const std::string& category,
                                                          const std::string& name) {
  return std::dynamic_pointer_cast<VelmorActor>(VelmorActorLibraryIndex::GetActor(category, name));
}
