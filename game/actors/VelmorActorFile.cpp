// A soldier's definition element: its attributes and children in the writer's order, the brush
// properties and virtual animations it embeds, the stand-alone file and the library lookup.
// Reading never fails on a missing attribute (each has its default); what the reader has to skip
// or cannot trust is a warning line naming the element's file and line.

#include <libxml/tree.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "engine/files/DataFiles.h"
#include "foundation/core/NumberText.h"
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

// libxml2 takes its strings as xmlChar, an unsigned byte type, so this only changes the pointer's
// type. Nothing is copied or re-encoded: the text must already be UTF-8 and must outlive the call
// it is passed to.
const xmlChar* X(const char* s) {
  return reinterpret_cast<const xmlChar*>(s);
}

// Text gives the empty string for a missing attribute, so this is the test that tells a missing
// attribute from one that is present but empty. The readers below use it to decide whether a bad
// value deserves a warning or a default.
bool Has(const xmlNode* e, const char* name) {
  return velmor::xml::HasAttribute(e, name);
}

std::string Text(const xmlNode* e, const std::string& name) {
  return velmor::xml::Attribute(e, name);
}

// The leading number of the text; the empty text (a missing attribute) reads 0.
int ToInt(const std::string& text) {
  errno = 0;
  // strtoll stops at the first character that is not part of a whole number, so "12.7" reads 12
  // and "abc" reads 0.
  const long long v = std::strtoll(text.c_str(), nullptr, 10);
  // Out-of-range text saturates instead of wrapping: "3000000000" becomes 2147483647. Text too
  // long even for a long long has already been held at that type's limit by strtoll.
  return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

float ToFloat(const std::string& text) {
  // Like ToInt this takes the leading number and ignores what follows, and text with no number at
  // its front reads 0.
  return std::strtof(text.c_str(), nullptr);
}

// Reports text of the attribute that is not of its kind, and what it reads as instead.
void Unreadable(const xmlNode* e, const std::string& name, const std::string& text,
                const char* problem, const std::string& readAs) {
  velmor::world::AttributeReader::Quiet(e).Unreadable(name, text, problem, readAs);
}

// Used only to decide on a warning. The value stored comes from ToInt or ToFloat, so a text that
// fails here still yields its leading number.
bool IsNumber(const std::string& text) {
  double value = 0.0;
  return velmor::TryParseDouble(text, value);
}

// Reads the attribute as a whole number and returns a value in every case. A missing attribute
// gives 0 silently, while "12abc" gives 12 and, when IsNumber rejects it, a warning that names the
// 12 used.
int Int(const xmlNode* e, const std::string& name) {
  const std::string text = Text(e, name);
  const int value = ToInt(text);
  // Has keeps missing attributes quiet: without it, each optional attribute that a file leaves out
  // could be reported as a bad number.
  if (!IsNumber(text) && Has(e, name.c_str())) {
    Unreadable(e, name, text, "is not a number", std::to_string(value));
  }
  return value;
}

// The counterpart of Int for fractions: a missing attribute gives 0. Where a missing number must
// read as something else, ReadAttributes tests for the attribute first and does not call this.
float Float(const xmlNode* e, const std::string& name) {
  const std::string text = Text(e, name);
  const float value = ToFloat(text);
  if (!IsNumber(text) && Has(e, name.c_str())) {
    Unreadable(e, name, text, "is not a number", velmor::FormatFloat(value));
  }
  return value;
}

// "True" 1, "False" 0, anything else the flag's default (reported when there is an attribute).
int Flag(const xmlNode* e, const std::string& name, int fallback) {
  // The comparison is exact, so "true" or "1" does not count as set: either one gives the fallback
  // and a warning.
  const std::string v = Text(e, name);
  if (v == "True") return 1;
  if (v == "False") return 0;
  if (Has(e, name.c_str())) {
    Unreadable(e, name, v, "is neither True nor False", fallback == 1 ? "True" : "False");
  }
  return fallback;
}

// Turns backslashes into forward slashes while reading. The writer stores the field as it stands,
// so a file that is loaded and saved again comes out with forward slashes.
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

// Any value other than 0 is written as set, so a flag holding 2 comes back as 1 after a save and a
// load.
void SetFlag(xmlNode* e, const std::string& name, int value) {
  SetTrueFalseAttribute(e, name.c_str(), value != 0 ? 1 : 0);
}

// The message carries whatever actor.Name holds at that moment, which is why CreateFromNode reads
// the attributes, ActorName among them, before it goes through the children.
void Warn(const xmlNode* e, const VelmorActor& actor, const std::string& problem) {
  velmor::world::AttributeReader(e, "VelmorActor \"" + actor.Name + "\"").Warn(problem);
}

// How an attribute reads and is written: a whole number (the decimal number at the front of the
// text, bounded to an Int; kIntOrKeep keeps the field when there is no attribute), a number (as the
// C library reads one; `missing` when there is no attribute), a flag ("True" or "False", anything
// else its default), text (kTextIfAny is written only when not empty), a file name (read with
// forward slashes), or a stance by its word.
enum class Rule { kInt, kIntOrKeep, kFloat, kFlagOff, kFlagOn, kText, kTextIfAny, kFile, kStance };

using A = VelmorActor;
// A member, or a function that answers the field (velmor::world::FieldOf reads either).
using Member = std::variant<int A::*, float A::*, std::string A::*, int& (*)(A&), float& (*)(A&),
                            std::string& (*)(A&)>;

// One attribute stored by its own name. `cloned`: a copy of the soldier takes it (its
// definition), where what only its game has made of it (its state, its memory of where others
// were unseen) stays behind.
struct Attribute {
  const char* name;
  // The alternative held here, int, float or string, decides how the row is read, written and
  // copied. The rule only refines that choice, so the two must agree: an int field with the rule
  // kFloat would be handled as a whole number.
  Member field;
  Rule rule;
  // Used only by float fields. An int or text row ignores it, but has to spell it out to reach
  // `cloned` behind it, hence the bare 0 in rows such as "State".
  float missing = 0.0f;
  bool cloned = true;
};

// A pointer to member cannot name one element of an array, so each index gets its own small
// function, and its address goes into the table as the float& (*)(A&) alternative of Member.
template <std::size_t N>
float& EyeBoneOffset(A& a) {
  return a.EyeBoneOffset[N];
}

// The element's attributes in the writer's order, up to the hands' attributes and after them.
const Attribute kAttributes[] = {
    {"ActorName", &A::Name, Rule::kText},
    {"DisplayName", &A::DisplayName, Rule::kText},
    {"CatalogueCategory", &A::CatalogueCategory, Rule::kText},
    {"CatalogueName", &A::CatalogueName, Rule::kText},
    {"State", &A::State, Rule::kInt, 0, false},
    {"CopyAnimActorCategory", &A::CopyAnimActorCategory, Rule::kTextIfAny},
    {"CopyAnimActorName", &A::CopyAnimActorName, Rule::kTextIfAny},
    {"Useable", &A::Useable, Rule::kFlagOff, 0, false},
    {"NonCombatant", &A::NonCombatant, Rule::kFlagOff, 0, false},
    {"Unmissable", &A::Unmissable, Rule::kFlagOff, 0, false},
    {"Attackable", &A::Attackable, Rule::kFlagOn},
    {"Enabled", &A::Enabled, Rule::kFlagOn},
    {"UseAPCost", &A::UseAPCost, Rule::kInt, 0, false},
    {"MaximumHitPoints", &A::MaximumHitPoints, Rule::kInt},
    {"HitPoints", &A::HitPoints, Rule::kInt},
    {"MaximumActionPoints", &A::MaximumActionPoints, Rule::kInt},
    {"ActionPoints", &A::ActionPoints, Rule::kInt},
    {"Team", &A::Team, Rule::kInt},
    {"PassiveAttackActionPoints", &A::PassiveAttackActionPoints, Rule::kInt, 0, false},
    {"PassiveDefenseActionPoints", &A::PassiveDefenseActionPoints, Rule::kInt, 0, false},
    {"FrontArmor_Blunt", &A::FrontArmor_Blunt, Rule::kInt},
    {"FrontArmor_Edged", &A::FrontArmor_Edged, Rule::kInt},
    {"FrontArmor_Energy", &A::FrontArmor_Energy, Rule::kInt},
    {"FrontArmor_Explosive", &A::FrontArmor_Explosive, Rule::kInt},
    {"FrontArmor_Incendiary", &A::FrontArmor_Incendiary, Rule::kInt},
    {"FrontArmor_Projectile", &A::FrontArmor_Projectile, Rule::kInt},
    {"RearArmor_Blunt", &A::RearArmor_Blunt, Rule::kInt},
    {"RearArmor_Edged", &A::RearArmor_Edged, Rule::kInt},
    {"RearArmor_Energy", &A::RearArmor_Energy, Rule::kInt},
    {"RearArmor_Explosive", &A::RearArmor_Explosive, Rule::kInt},
    {"RearArmor_Incendiary", &A::RearArmor_Incendiary, Rule::kInt},
    {"RearArmor_Projectile", &A::RearArmor_Projectile, Rule::kInt},
    {"EyeBoneOffsetsCalculated", &A::EyeBoneOffsetsCalculated, Rule::kFlagOff},
    {"EyeBoneOffset0", &EyeBoneOffset<0>, Rule::kFloat},
    {"EyeBoneOffset1", &EyeBoneOffset<1>, Rule::kFloat},
    {"EyeBoneOffset2", &EyeBoneOffset<2>, Rule::kFloat},
    {"EyeBoneOffset3", &EyeBoneOffset<3>, Rule::kFloat},
    {"EyeBoneOffset4", &EyeBoneOffset<4>, Rule::kFloat},
    {"UnseenPathNodeMapX", &A::UnseenPathNodeMapX, Rule::kInt, 0, false},
    {"UnseenPathNodeMapZ", &A::UnseenPathNodeMapZ, Rule::kInt, 0, false},
    {"BaseActorFilenameAndPath", &A::BaseActorFilenameAndPath, Rule::kFile},
    {"ShadowActorFilenameAndPath", &A::ShadowActorFilenameAndPath, Rule::kFile},
    {"PortraitTextureFilename", &A::PortraitTextureFilename, Rule::kFile},
    {"UnseenMeshPositionX", &A::UnseenMeshPositionX, Rule::kFloat, 1.0f, false},
    {"UnseenMeshPositionY", &A::UnseenMeshPositionY, Rule::kFloat, 1.0f, false},
    {"UnseenMeshPositionZ", &A::UnseenMeshPositionZ, Rule::kFloat, 1.0f, false},
    {"UnseenMeshOrientationX", &A::UnseenMeshOrientationX, Rule::kFloat, 0.0f, false},
    {"UnseenMeshOrientationY", &A::UnseenMeshOrientationY, Rule::kFloat, 0.0f, false},
    {"UnseenMeshOrientationZ", &A::UnseenMeshOrientationZ, Rule::kFloat, 0.0f, false},
    {"UnseenMeshOrientationW", &A::UnseenMeshOrientationW, Rule::kFloat, 1.0f, false},
    {"PortraitU0", &A::PortraitU0, Rule::kFloat},
    {"PortraitV0", &A::PortraitV0, Rule::kFloat},
    {"PortraitU1", &A::PortraitU1, Rule::kFloat},
    {"PortraitV1", &A::PortraitV1, Rule::kFloat},
    {"Footstep1SoundFilename", &A::Footstep1SoundFilename, Rule::kFile},
    {"Footstep2SoundFilename", &A::Footstep2SoundFilename, Rule::kFile},
    {"HitSoundFilename", &A::HitSoundFilename, Rule::kFile},
    {"MeleeAttackSoundFilename", &A::MeleeAttackSoundFilename, Rule::kFile},
    {"DieSoundFilename", &A::DieSoundFilename, Rule::kFile},
    {"HitFloorSoundFilename", &A::HitFloorSoundFilename, Rule::kFile},
    {"GeneralAIFolder", &A::GeneralAIFolder, Rule::kFile},
    {"GeneralAIScriptPrefix", &A::GeneralAIScriptPrefix, Rule::kText},
    {"AdditionalPathRadius", &A::AdditionalPathRadius, Rule::kInt},
    {"Organic", &A::Organic, Rule::kFlagOn},
    {"Electrical", &A::Electrical, Rule::kFlagOff},
    {"Stunned", &A::Stunned, Rule::kFlagOff},
    {"StunTurns", &A::StunTurns, Rule::kInt},
    {"Crippled", &A::Crippled, Rule::kInt, 0, false},
    {"BaseOffsetX", &A::BaseOffsetX, Rule::kFloat},
    {"BaseOffsetY", &A::BaseOffsetY, Rule::kFloat},
    {"BaseOffsetZ", &A::BaseOffsetZ, Rule::kFloat},
    {"BaseScale", &A::BaseScale, Rule::kFloat},
    {"ShadowOffsetX", &A::ShadowOffsetX, Rule::kFloat},
    {"ShadowOffsetY", &A::ShadowOffsetY, Rule::kFloat},
    {"ShadowOffsetZ", &A::ShadowOffsetZ, Rule::kFloat},
    {"ShadowScale", &A::ShadowScale, Rule::kFloat},
    {"Stance", &A::Stance, Rule::kStance, 0, false},
    {"RunningMoveTime", &A::RunningMoveTime, Rule::kFloat},
    {"StandingMoveTime", &A::StandingMoveTime, Rule::kFloat},
    {"DuckedMoveTime", &A::DuckedMoveTime, Rule::kFloat},
    {"ProneMoveTime", &A::ProneMoveTime, Rule::kFloat},
    {"RunningTurnTime", &A::RunningTurnTime, Rule::kFloat},
    {"StandingTurnTime", &A::StandingTurnTime, Rule::kFloat},
    {"DuckedTurnTime", &A::DuckedTurnTime, Rule::kFloat},
    {"ProneTurnTime", &A::ProneTurnTime, Rule::kFloat},
};
// A table of its own because the attributes of both hands are written between it and kAttributes.
// Moving a row from one table to the other changes its place in the saved element, but not how it
// reads.
const Attribute kAttributesAfterHands[] = {
    {"MeleeRange", &A::MeleeRange, Rule::kFloat},
    {"MeleeAPCost", &A::MeleeAPCost, Rule::kInt},
    {"MeleeCapable", &A::MeleeCapable, Rule::kFlagOn},
    {"HandgunCapable", &A::HandgunCapable, Rule::kFlagOn},
    {"RifleCapable", &A::RifleCapable, Rule::kFlagOn},
    {"ProjectileCapable", &A::ProjectileCapable, Rule::kFlagOn},
    {"NumMeleeAttacks", &A::NumMeleeAttacks, Rule::kInt},
    {"RunCapable", &A::RunCapable, Rule::kFlagOn},
    {"WalkCapable", &A::WalkCapable, Rule::kFlagOn},
    {"DuckCapable", &A::DuckCapable, Rule::kFlagOn},
    {"ProneCapable", &A::ProneCapable, Rule::kFlagOn},
    {"EyelineBoneID", &A::EyelineBoneID, Rule::kInt},
    {"EyelineBoneName", &A::EyelineBoneName, Rule::kText},
};
// The "Skills" child's attributes; a missing melee damage keeps the reader's default.
const Attribute kSkills[] = {
    {"Handgun", &A::HandgunSkill, Rule::kInt},
    {"Rifle", &A::RifleSkill, Rule::kInt},
    {"Throwing", &A::ThrowingSkill, Rule::kInt},
    {"Melee", &A::MeleeSkill, Rule::kInt},
    {"MeleeDamage", &A::MeleeDamage, Rule::kIntOrKeep},
    {"Speed", &A::SpeedSkill, Rule::kInt},
    {"Hearing", &A::HearingSkill, Rule::kFloat},
    {"Reactions", &A::ReactionsSkill, Rule::kInt},
    {"Endurance", &A::EnduranceSkill, Rule::kInt},
    {"Agility", &A::AgilitySkill, Rule::kInt},
    {"Strength", &A::StrengthSkill, Rule::kInt},
};

using velmor::world::FieldOf;

// Weapon kinds in the order of the bone attributes, and of the offset attributes, with their
// mount index.
struct Kind {
  const char* name;
  // Index into the second dimension of WeaponMounts, the first being the hand.
  int mount;
};
// The same four mounts as in kOffsetOrder, in another order. The order fixes only where the
// attributes stand in the saved element; reading goes by name, so each mount gets its own values
// either way.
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
  // The position in AttackAnimTimes is stored with the name because the writer's order differs
  // from the array's: the first row here fills slot 3 and the last one slot 0.
  int index;
  const char* before;
  const char* after;
};
// The full name is before + hand + after, so the first row gives
// "ProjectileUnderarmWeaponAttackAnimTime" for hand 0 and
// "ProjectileUnderarmWeaponTwoAttackAnimTime" for hand 1.
constexpr AttackTime kAttackTimes[] = {{3, "ProjectileUnderarmWeapon", "AttackAnimTime"},
                                       {4, "ProjectileOverarmWeapon", "AttackAnimTime"},
                                       {1, "HandgunWeapon", "AttackAnimTime"},
                                       {2, "RangedWeapon", "AttackAnimTime"},
                                       {0, "MeleeWeapon", "AttackAnimTime"}};

const char* Hand(int hand) {
  return hand == 0 ? "" : "Two";
}

// The inverse of StanceCode for the five known stances. A code outside them is written as
// "Standing", so saving cannot produce a word that the reader would report.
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

// An empty or unknown word falls through to standing with no sign of it in the result.
// ReadAttributes finds such words by turning the code back into text and comparing.
int StanceCode(const std::string& text) {
  if (text == "Running") return VelmorActor::STANCE_RUNNING;
  if (text == "Ducked") return VelmorActor::STANCE_DUCKED;
  if (text == "Prone") return VelmorActor::STANCE_PRONE;
  if (text == "Unable") return VelmorActor::STANCE_UNABLETOLIEPRONE;
  return VelmorActor::STANCE_STANDING;
}

// Fills the actor's fields from one table. For each row FieldOf is tried as int, then as string,
// and what is left must be a float. Every field in the table is assigned even when its attribute
// is missing, apart from kIntOrKeep rows, so defaults set beforehand do not survive.
template <std::size_t N>
void ReadAttributes(const xmlNode* e, A& a, const Attribute (&table)[N]) {
  for (const Attribute& row : table) {
    if (int* value = FieldOf<int>(a, row.field)) {
      switch (row.rule) {
        case Rule::kFlagOff:
        case Rule::kFlagOn:
          *value = Flag(e, row.name, row.rule == Rule::kFlagOn ? 1 : 0);
          break;
        case Rule::kStance:
          *value = StanceCode(Text(e, row.name));
          // A word that was understood survives the round trip through its code. "Crouched"
          // becomes the standing code and then "Standing", which differs, so it is reported; a
          // missing attribute is not.
          if (Has(e, row.name) && StanceText(*value) != Text(e, row.name)) {
            Unreadable(e, row.name, Text(e, row.name),
                       "is none of Standing, Running, Ducked, Prone or Unable", "Standing");
          }
          break;
        case Rule::kIntOrKeep:
          // The field must already hold its default here. For MeleeDamage, the one row with this
          // rule, CreateFromNode sets 10 before it reads the Skills child.
          if (Has(e, row.name)) *value = Int(e, row.name);
          break;
        default:
          *value = Int(e, row.name);
      }
    } else if (std::string* text = FieldOf<std::string>(a, row.field)) {
      *text = row.rule == Rule::kFile ? FileName(e, row.name) : Text(e, row.name);
    } else {
      *FieldOf<float>(a, row.field) = Has(e, row.name) ? Float(e, row.name) : row.missing;
    }
  }
}

// Writes one table in row order, which is the order the attributes get in a new element. The actor
// is not const because the accessor functions in Member take a plain A&; that is also why
// SaveToNode cannot be const.
template <std::size_t N>
void WriteAttributes(xmlNode* e, A& a, const Attribute (&table)[N]) {
  for (const Attribute& row : table) {
    if (const int* value = FieldOf<int>(a, row.field)) {
      switch (row.rule) {
        case Rule::kFlagOff:
        case Rule::kFlagOn:
          SetFlag(e, row.name, *value);
          break;
        case Rule::kStance:
          SetAttribute(e, row.name, StanceText(*value));
          break;
        // Covers kIntOrKeep as well: the value is always written, so a saved file states its melee
        // damage even where the file it was read from did not.
        default:
          SetInt(e, row.name, *value);
      }
    } else if (const std::string* text = FieldOf<std::string>(a, row.field)) {
      // Only kTextIfAny rows may be left out. Other texts are written even when empty, and a
      // missing text reads back as empty, so nothing is lost by the omission.
      if (row.rule != Rule::kTextIfAny || !text->empty()) SetAttribute(e, row.name, *text);
    } else {
      SetFloat(e, row.name, *FieldOf<float>(a, row.field));
    }
  }
}

// Copies field by field between two actors without going through XML, so no text rounding or
// clamping takes place. The same row addresses the same member in both, which makes the type found
// for `from` valid for `to`.
template <std::size_t N>
void CopyAttributes(A& from, A& to, const Attribute (&table)[N]) {
  for (const Attribute& row : table) {
    // A field left out here keeps whatever `to` already holds; it is not reset.
    if (!row.cloned) continue;
    if (int* value = FieldOf<int>(from, row.field)) {
      *FieldOf<int>(to, row.field) = *value;
    } else if (std::string* text = FieldOf<std::string>(from, row.field)) {
      *FieldOf<std::string>(to, row.field) = *text;
    } else {
      *FieldOf<float>(to, row.field) = *FieldOf<float>(from, row.field);
    }
  }
}

// The hand's attack times, automatic shots, bones and offsets (rows 47 to 50, then 51 to 54).
void ReadHand(const xmlNode* e, VelmorActor& a, int hand) {
  // Held as a std::string because the names below are built with +, which cannot join two plain
  // character pointers.
  const std::string h = Hand(hand);
  for (const AttackTime& t : kAttackTimes) {
    a.AttackAnimTimes[static_cast<std::size_t>(hand)][static_cast<std::size_t>(t.index)] =
        Float(e, t.before + h + t.after);
  }
  auto& handgun = a.HandgunWeaponAutoAttackAnimTimes[static_cast<std::size_t>(hand)];
  auto& ranged = a.RangedWeaponAutoAttackAnimTimes[static_cast<std::size_t>(hand)];
  // Each list is set to exactly five entries before the loop indexes it; on a list of another
  // length the assignments below could run past its end.
  handgun.assign(5, 0.0f);
  ranged.assign(5, 0.0f);
  for (int i = 0; i < 5; ++i) {
    // The shot number ends the name: hand 1, shot 3 reads "HandgunWeaponTwoAutoAttackAnimTime3". A
    // missing attribute gives 0.
    handgun[static_cast<std::size_t>(i)] =
        Float(e, "HandgunWeapon" + h + "AutoAttackAnimTime" + std::to_string(i));
    ranged[static_cast<std::size_t>(i)] =
        Float(e, "RangedWeapon" + h + "AutoAttackAnimTime" + std::to_string(i));
  }
  // Bones and offsets belong to the same WeaponMounts entries but are visited in two passes,
  // mirroring WriteHand, where the bone attributes of all four kinds come before the first offset.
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
    // The prefix already ends in "Parent" here, unlike the one for the bones, so the names become,
    // for instance, "MeleeWeaponTwoParentOffsetX".
    const std::string p = std::string(k.name) + "Weapon" + h + "Parent";
    m.OffsetX = Float(e, p + "OffsetX");
    m.OffsetY = Float(e, p + "OffsetY");
    m.OffsetZ = Float(e, p + "OffsetZ");
    m.RotationX = Float(e, p + "RotationX");
    m.RotationY = Float(e, p + "RotationY");
    m.RotationZ = Float(e, p + "RotationZ");
  }
}

// Must build exactly the names ReadHand looks up. A name changed on one side only would make the
// reader find nothing and load 0 or an empty text without a warning.
void WriteHand(xmlNode* e, const VelmorActor& a, int hand) {
  const std::string h = Hand(hand);
  for (const AttackTime& t : kAttackTimes) {
    SetFloat(e, t.before + h + t.after,
             a.AttackAnimTimes[static_cast<std::size_t>(hand)][static_cast<std::size_t>(t.index)]);
  }
  const auto& handgun = a.HandgunWeaponAutoAttackAnimTimes[static_cast<std::size_t>(hand)];
  const auto& ranged = a.RangedWeaponAutoAttackAnimTimes[static_cast<std::size_t>(hand)];
  // Always writes five shots per weapon: a shorter list is filled up with 0, and entries beyond
  // the fifth are not saved.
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

// The child's element name selects the category slot, while its "Name" attribute is the value
// stored there. Categories without a child keep what the actor was constructed with.
void ReadAnimations(const xmlNode* e, VelmorActor& a) {
  for (xmlNode* child : velmor::xml::ChildElements(e)) {
    const std::string name = reinterpret_cast<const char*>(child->name);
    const int cat = VelmorActor::CategoryByName(name);
    // The check has to come before the cast below: a negative index turned into size_t would
    // address far outside the category arrays.
    if (cat < 0) {
      Warn(child, a, "unknown animation category \"" + name + "\" skipped");
      continue;
    }
    const auto c = static_cast<std::size_t>(cat);
    a.AnimCategoryName[c] = Text(child, "Name");
    a.AnimCategorySpeed[c] = Float(child, "Speed");
    a.AnimCategoryBlendTime[c] = Float(child, "BlendTime");
    for (xmlNode* triggers : velmor::xml::ChildElements(child, "Triggers")) {
      // Collected apart and then moved in, so a "Triggers" element replaces the category's list
      // instead of adding to it. A category without one keeps its list, and of several the last
      // one counts.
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

// Writes one element for every known category, in the order of kCategoryNames, even if the actor
// holds nothing for it. The actor's category arrays are indexed by the same position and so need
// an entry for each name.
void WriteAnimations(xmlNode* e, const VelmorActor& a) {
  for (std::size_t c = 0; c < VelmorActor::kCategoryNames.size(); ++c) {
    const std::string name(VelmorActor::kCategoryNames[c]);
    xmlNode* cat = xmlNewChild(e, nullptr, X(name.c_str()), nullptr);
    SetAttribute(cat, "Name", a.AnimCategoryName[c]);
    SetFloat(cat, "Speed", a.AnimCategorySpeed[c]);
    SetFloat(cat, "BlendTime", a.AnimCategoryBlendTime[c]);
    // Leaves out an empty "Triggers" element. This is the last thing written for a category, so
    // the `continue` skips nothing else.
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

// The list element is created even when there is nobody to put in it. Each entry takes the name
// from the actor itself and not from the map's key, so a key that differs from getName() does not
// reach the file.
void WriteNames(xmlNode* parent, const char* listName, const VelmorActor::ActorMap& actors) {
  xmlNode* list = xmlNewChild(parent, nullptr, X(listName), nullptr);
  for (const auto& [key, weak] : actors) {
    const auto actor = weak.lock();
    // The map holds weak references, so a soldier that no longer exists is simply dropped from the
    // saved list.
    if (!actor) continue;
    velmor::xml::AppendNameEntry(list, actor->getName(), "Actor");
  }
}

// Turns the plain tree that the AI info fills into real XML nodes, calling itself for each child,
// so attributes and children keep their order at any depth.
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
  // The name is stored under "AnimName", not "Name"; SaveToNode writes the same key.
  record->Name = Text(element, "AnimName");
  record->ID = Int(element, "ID");
  record->RangeSource = Int(element, "RangeSource");
  record->RangeStart = Float(element, "RangeStart");
  record->RangeEnd = Float(element, "RangeEnd");
  return record;
}

// Adds attributes only; the caller creates the "VirtualAnimation" element and passes it in.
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
  // The number of child elements sets the size of all four lists, so the children are expected to
  // be numbered from 0 without gaps. With Brush0, Brush1 and Brush3 there are three slots: slot 2
  // stays empty and Brush3 is skipped with a warning.
  const std::size_t n = children.size();
  BaseBrushCategoryInfo.assign(n, "");
  BaseBrushNameInfo.assign(n, "");
  BaseFallbackBrushCategoryInfo.assign(n, "");
  BaseFallbackBrushNameInfo.assign(n, "");
  for (xmlNode* child : children) {
    const std::string name = reinterpret_cast<const char*>(child->name);
    // Drops the first five characters, the length of "Brush", without checking what they are:
    // "Brush12" leaves "12". A name with nothing after them gives no digits and so reads as index
    // 0.
    const std::string digits = name.size() > 5 ? name.substr(5) : "";
    const long long index = std::strtoll(digits.c_str(), nullptr, 10);
    // Compared as a signed number before the cast to size_t, so a negative index is caught here
    // along with one that is too large.
    if (index < 0 || index >= static_cast<long long>(n)) {
      Warn(child, *this,
           "brush \"" + name + "\" is outside the " + std::to_string(n) + " groups; skipped");
      continue;
    }
    const auto i = static_cast<std::size_t>(index);
    // If two children carry the same index, the later one overwrites the earlier.
    BaseBrushCategoryInfo[i] = Text(child, "BrushCategory");
    BaseBrushNameInfo[i] = Text(child, "BrushName");
    BaseFallbackBrushCategoryInfo[i] = Text(child, "FallbackBrushCategory");
    BaseFallbackBrushNameInfo[i] = Text(child, "FallbackBrushName");
  }
  return 0;
}

int VelmorActor::SaveBrushInfoToNode(xmlNode* element) const {
  SetInt(element, "AllOneBaseBrush", AllOneBaseBrush);
  // The four lists are separate vectors and may differ in length. The name list decides how many
  // groups are written, and a shorter list supplies empty texts instead of being read past its
  // end.
  auto at = [](const std::vector<std::string>& v, std::size_t i) {
    return i < v.size() ? v[i] : std::string();
  };
  for (std::size_t i = 0; i < BaseBrushNameInfo.size(); ++i) {
    // Numbering runs from 0 without gaps, which is what lets LoadBaseBrushInfoFromNode size its
    // lists by counting the children.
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
  // Without an element the result is a freshly constructed actor, not a null pointer, and none of
  // the defaults set further down are applied.
  if (!e) return a;
  VelmorActor& r = *a;
  ReadAttributes(e, r, kAttributes);
  ReadHand(e, r, 0);
  ReadHand(e, r, 1);
  ReadAttributes(e, r, kAttributesAfterHands);
  // A model of scale 0 is invisible: the file keeps its value, but the reader says so.
  for (const char* scale : {"BaseScale", "ShadowScale"}) {
    // Both scales are kFloat rows whose value for a missing attribute is 0. A scale written in the
    // file as 0 does not get this message.
    if (!Has(e, scale)) Warn(e, r, std::string("no \"") + scale + "\": the model's scale is 0");
  }

  // These defaults hold only when there is no "Skills" child. Once there is one, kSkills assigns
  // every row, so a child with only Rifle="70" leaves the other skills at 0, not 50. MeleeDamage
  // alone stays at its default, 10. The assignments must therefore come before the loop over the
  // children.
  r.HandgunSkill = r.RifleSkill = r.ThrowingSkill = r.MeleeSkill = r.SpeedSkill = 50;
  r.ReactionsSkill = r.EnduranceSkill = r.AgilitySkill = r.StrengthSkill = 50;
  r.MeleeDamage = 10;
  r.HearingSkill = 0.5f;

  // Children are matched by name, so their order in the file does not matter, and unknown ones are
  // passed over without a warning. A repeated "AIInfo" or name list replaces the earlier one,
  // whereas each "VirtualAnimation" is added to the list.
  for (xmlNode* child : velmor::xml::ChildElements(e)) {
    const std::string name = reinterpret_cast<const char*>(child->name);
    if (name == "AIInfo") {
      r.AIInfo = VelmorActorAIInfo::LoadFromNode(child);
    } else if (name == "Skills") {
      ReadAttributes(child, r, kSkills);
    } else if (name == "Animations") {
      ReadAnimations(child, r);
    } else if (name == "BrushProperties") {
      r.LoadBaseBrushInfoFromNode(child);
    } else if (name == "VirtualAnimation") {
      r.AnimationList.push_back(VelmorActorVirtualAnimation::CreateFromNode(child));
    } else if (name == "VisibleActors") {
      // Only names are stored at this point. SaveToNode writes these lists from the actor maps,
      // not from the names, so the maps have to be filled before a save for the entries to appear.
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
  // The fallback depends on the attribute being absent: an ActorName that is present but empty
  // leaves the name empty. It runs after the whole element has been read, so warnings given during
  // the reading do not yet carry this name.
  if (e && !Has(e, "ActorName")) actor->Name = Text(e, "Name");
  return actor;
}

int VelmorActor::SaveToNode(xmlNode* e) {
  // With no element there is nothing to write to, and the result is the same 0 as after a save.
  if (!e) return 0;
  // The attributes, then the children: each in its own order.
  WriteAttributes(e, *this, kAttributes);
  WriteHand(e, *this, 0);
  WriteHand(e, *this, 1);
  WriteAttributes(e, *this, kAttributesAfterHands);
  if (AIInfo) {
    // The AI info writes into a neutral tree and not into libxml2 nodes, so it is saved there
    // first and then converted by AppendElement. An actor without AI info gets no such element,
    // unlike the skills, brushes and animations, which are always written.
    velmor::xml::XmlElementText info{"AIInfo", {}, {}};
    AIInfo->SaveToNode(info);
    AppendElement(e, info);
  }
  WriteAttributes(xmlNewChild(e, nullptr, X("Skills"), nullptr), *this, kSkills);
  SaveBrushInfoToNode(xmlNewChild(e, nullptr, X("BrushProperties"), nullptr));
  WriteAnimations(xmlNewChild(e, nullptr, X("Animations"), nullptr), *this);
  WriteNames(e, "VisibleActors", VisibleActors);
  WriteNames(e, "InvisibleActors", InvisibleActors);
  WriteNames(e, "UnseenActors", UnseenVisibleActors);
  for (const auto& record : AnimationList) {
    // AnimationList can hold other kinds of record. The cast gives null for those, and they are
    // left out of the file because only virtual animations have an element here.
    if (const auto* v = dynamic_cast<const VelmorActorVirtualAnimation*>(record.get()))
      v->SaveToNode(xmlNewChild(e, nullptr, X("VirtualAnimation"), nullptr));
  }
  return 0;
}

// Covers the fields listed in the three tables, less the rows marked as not cloned. The weapon
// mounts, attack times, animations, brushes, AI info and sight lists are in no table, so a caller
// that needs them in the copy must carry them over separately.
void VelmorActor::CopyStoredDefinitionTo(VelmorActor& to) {
  CopyAttributes(*this, to, kAttributes);
  CopyAttributes(*this, to, kAttributesAfterHands);
  CopyAttributes(*this, to, kSkills);
}

// ---- Files and the library ----

int VelmorActor::Export(const std::string& path) {
  velmor::XmlDocument doc(xmlNewDoc(X("1.0")));
  xmlNode* root = xmlNewNode(nullptr, X("VelmorActor"));
  // From here on the root belongs to the document's tree, and the nodes that SaveToNode adds below
  // it take their document from their parent.
  xmlDocSetRootElement(doc.get(), root);
  SaveToNode(root);
  // SaveXml logs a path it cannot write (the empty one included).
  return velmor::datafiles::SaveXml(doc, path) == 0 ? 0 : -1;
}

int VelmorActor::SaveToFile(const std::string& path) {
  // No path means nothing to save and counts as success. Calling Export directly with an empty
  // path instead goes on to SaveXml and returns -1 when that fails.
  if (path.empty()) return 0;
  return Export(path);
}

std::shared_ptr<VelmorActor> VelmorActor::ImportFromFile(const std::string& path) {
  // Tested before parsing so that a missing file gets its own message; a path that exists but is
  // not a plain file is turned away as well.
  if (velmor::datafiles::GetFileType(path) != velmor::datafiles::kFile) {
    TDebugger::DebugLog("**Warning** - VelmorActor->ImportFromFile: no file \"" + path + "\"");
    return nullptr;
  }
  const velmor::XmlDocument doc = velmor::datafiles::ParseXml(path);
  if (!doc || !doc.Root()) return nullptr;  // the parser has logged the file and line
  // The root's element name is not checked: any root is read as a soldier, with defaults for
  // whatever it lacks. The "Name" fallback of CreateFromLevelNode does not apply here.
  return CreateFromNode(doc.Root());
}

std::shared_ptr<VelmorActor> VelmorActor::LoadFromLibrary(const std::string& category,
                                                          const std::string& name) {
  // The result is null when the index gives nothing or an actor of another type, so callers must
  // test it. The cast makes no copy: the pointer shares ownership of the object that the index
  // returned.
  return std::dynamic_pointer_cast<VelmorActor>(VelmorActorLibraryIndex::GetActor(category, name));
}
