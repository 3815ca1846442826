// The saved item classes field by field: the inventory item, ammunition, armour and the weapon.
// For every field: the attribute it is written to and in what form, how its text reads back (a
// missing attribute, text that is no number or none of the words, a leading number, a default),
// and which copies take it: a clone, and for weapons and armour the library record that refreshes
// an item stored in a level or carried through saved play.

#include <gtest/gtest.h>

#include <libxml/tree.h>

#include <cctype>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "foundation/xml/XmlDocument.h"
#include "game/world/items/VelmorAmmunition.h"
#include "game/world/items/VelmorArmor.h"
#include "game/world/items/VelmorInventoryEntity.h"
#include "game/world/items/VelmorItemStatistics.h"
#include "game/world/items/VelmorPersonalShield.h"
#include "game/world/items/VelmorWeapon.h"
#include "tests/support/ProgramFolderTestSupport.h"

namespace velmor::test {
namespace {

// How a field is written and read.
enum class Rule {
  kText,   // as it stands; a missing attribute reads ""
  kPath,   // read with every backslash as "/"
  kBrush,  // an empty or missing value reads "*", any brush
  kInt,    // decimal; the leading number of the text, 0 without one or without the attribute
  kFloat,  // "%#.9g"; the leading number; the row's fallback without the attribute
  kFlag,   // "True" 1, anything else 0; written "True" or "False", other values not at all
  kFlagElseFalse,  // read as kFlag; written "True" for 1, "False" for any other value
  kCheckedFlag,    // read as kFlag; another value than 0 or 1 is written "False" and becomes 0
  kKeptFlag,       // "True" 1, "False" 0; other text, "" or no attribute leave the field
  kAutoFire,       // "True" 1; "False", "" or no attribute 0; other text leaves the field
  kChoiceKept,     // the row's words by index; other text or no attribute leave the field
  kChoiceElse,     // the row's words by index; other text or no attribute read the fallback
  kNotSaved,       // no attribute: only copied
};

template <class O>
using Access = std::variant<std::function<std::string&(O&)>, std::function<int&(O&)>,
                            std::function<float&(O&)>>;

template <class O>
struct Row {
  const char* attribute;
  Rule rule;
  Access<O> field;
  bool cloned;    // a clone takes it
  bool recorded;  // the library record takes it (weapons and armour)
  double fallback = 0.0;
  std::span<const char* const> words = {};
};

// The field `member` of the object, as a row reaches it.
#define FIELD(member) ([](auto& o) -> auto& { return o.member; })

template <class O, class F>
Access<O> Reach(F f) {
  using T = std::remove_reference_t<std::invoke_result_t<F, O&>>;
  return std::function<T&(O&)>(f);
}

// A row of the object `O`: ROW(O, attribute, rule, member, cloned, recorded[, fallback, words]).
#define ROW(O, attribute, rule, member, ...) \
  (Row<O>{attribute, Rule::rule, Reach<O>(FIELD(member)), __VA_ARGS__})

const char* const kWeaponTypes[] = {nullptr, "Melee", "Firearm", nullptr, "Projectile"};
const char* const kFirearmTypes[] = {"None", "Handgun", "Rifle"};
const char* const kDamageTypes[] = {"Blunt",     "Edged",      "Energy",
                                    "Explosive", "Incendiary", "Projectile"};

using Item = VelmorInventoryEntity;
using Clip = VelmorAmmunition;
using Armour = VelmorArmor;
using W = VelmorWeapon;

// Every row in the order the element is written.
const std::vector<Row<Item>> kItemRows = {
    ROW(Item, "Description", kText, Description, true, false),
    ROW(Item, "InventoryImageSectionU1", kFloat, InventoryImageSection.U1, true, false),
    ROW(Item, "InventoryImageSectionV1", kFloat, InventoryImageSection.V1, true, false),
    ROW(Item, "InventoryImageSectionU2", kFloat, InventoryImageSection.U2, true, false),
    ROW(Item, "InventoryImageSectionV2", kFloat, InventoryImageSection.V2, true, false),
    ROW(Item, "InventoryImageName", kPath, InventoryImageName, true, false),
};

const std::vector<Row<Clip>> kClipRows = {
    ROW(Clip, "Class", kText, Class, true, false),
    ROW(Clip, "Capacity", kInt, Capacity, true, false),
};

const std::vector<Row<Armour>> kArmourRows = {
    ROW(Armour, "CatalogueCategory", kText, CatalogueCategory, false, false),
    ROW(Armour, "CatalogueName", kText, CatalogueName, false, false),
    ROW(Armour, "FrontArmor_Blunt", kInt, FrontArmor_Blunt, true, true),
    ROW(Armour, "FrontArmor_Edged", kInt, FrontArmor_Edged, true, true),
    ROW(Armour, "FrontArmor_Energy", kInt, FrontArmor_Energy, true, true),
    ROW(Armour, "FrontArmor_Explosive", kInt, FrontArmor_Explosive, true, true),
    ROW(Armour, "FrontArmor_Incendiary", kInt, FrontArmor_Incendiary, true, true),
    ROW(Armour, "FrontArmor_Projectile", kInt, FrontArmor_Projectile, true, true),
    ROW(Armour, "RearArmor_Blunt", kInt, RearArmor_Blunt, true, true),
    ROW(Armour, "RearArmor_Edged", kInt, RearArmor_Edged, true, true),
    ROW(Armour, "RearArmor_Energy", kInt, RearArmor_Energy, true, true),
    ROW(Armour, "RearArmor_Explosive", kInt, RearArmor_Explosive, true, true),
    ROW(Armour, "RearArmor_Incendiary", kInt, RearArmor_Incendiary, true, true),
    ROW(Armour, "RearArmor_Projectile", kInt, RearArmor_Projectile, true, true),
    ROW(Armour, "HasPersonalShield", kFlag, HasPersonalShield, true, true),
    ROW(Armour, "PersonalShieldSize", kFloat, PersonalShieldSize, true, true),
    ROW(Armour, "PersonalShieldBrushCategory", kText, PersonalShieldBrushCategory, true, true),
    ROW(Armour, "PersonalShieldBrushName", kText, PersonalShieldBrushName, true, true),
    ROW(Armour, "PersonalShieldOpenSound", kText, PersonalShieldOpenSound, true, true),
    ROW(Armour, "PersonalShieldCloseSound", kText, PersonalShieldCloseSound, true, true),
    ROW(Armour, "PersonalShieldHitSound", kText, PersonalShieldHitSound, true, true),
    ROW(Armour, "PersonalShieldHitParticleEffectCategory", kText,
        PersonalShieldHitParticleEffectCategory, true, true),
    ROW(Armour, "PersonalShieldHitParticleEffectName", kText, PersonalShieldHitParticleEffectName,
        true, true),
    ROW(Armour, "PersonalShieldDamageCapacityTotal", kInt, PersonalShieldDamageCapacityTotal, true,
        true),
    ROW(Armour, "PersonalShieldDamageCapacityRemaining", kInt,
        PersonalShieldDamageCapacityRemaining, true, true),
    ROW(Armour, "PersonalShieldEnergyCapacity", kInt, PersonalShieldEnergyCapacity, true, true),
    ROW(Armour, "PersonalShieldEnergyReserves", kInt, PersonalShieldEnergyReserves, true, true),
    ROW(Armour, "PersonalShieldEnergyCostPerTurn", kInt, PersonalShieldEnergyCostPerTurn, true,
        true),
    ROW(Armour, "PersonalShieldDisabled", kInt, PersonalShieldDisabled, true, false),
};

const std::vector<Row<W>> kWeaponRows = {
    ROW(W, "CatalogueCategory", kText, CatalogueCategory, false, false),
    ROW(W, "CatalogueName", kText, CatalogueName, false, false),
    ROW(W, "FirearmFireSoundFilename", kText, FirearmFireSoundFilename, true, true),
    ROW(W, "FirearmReloadSoundFilename", kText, FirearmReloadSoundFilename, true, true),
    ROW(W, "ExplosionSoundFilename", kText, ExplosionSoundFilename, true, true),
    ROW(W, "WeaponType", kChoiceKept, WeaponType, true, true, 0, kWeaponTypes),
    ROW(W, "FirearmType", kChoiceKept, FirearmType, true, true, 0, kFirearmTypes),
    ROW(W, "Exploding", kFlag, Exploding, false, false),
    ROW(W, "EvaluateAutoShotsOnce", kFlag, EvaluateAutoShotsOnce, true, true),
    ROW(W, "Stunned", kFlagElseFalse, Stunned, true, false),
    ROW(W, "StunTurns", kInt, StunTurns, true, false),
    ROW(W, "AimedAPCost", kInt, AimedAPCost, true, true),
    ROW(W, "SnapAPCost", kInt, SnapAPCost, true, true),
    ROW(W, "AutoAPCost", kInt, AutoAPCost, true, true),
    ROW(W, "MeleeAPCost", kInt, MeleeAPCost, true, true),
    ROW(W, "MinimumDamage", kInt, MinimumDamage, true, true),
    ROW(W, "MaximumDamage", kInt, MaximumDamage, true, true),
    ROW(W, "Electrical", kFlagElseFalse, Electrical, true, true),
    ROW(W, "DamageType", kChoiceElse, DamageType, true, true, W::DAMAGETYPE_PROJECTILE,
        kDamageTypes),
    ROW(W, "NearAccuracy", kFloat, NearAccuracy, true, true),
    ROW(W, "MiddleAccuracy", kFloat, MiddleAccuracy, true, true),
    ROW(W, "FarAccuracy", kFloat, FarAccuracy, true, true),
    ROW(W, "NearRange", kFloat, NearRange, true, true),
    ROW(W, "MiddleRange", kFloat, MiddleRange, true, true),
    ROW(W, "FarRange", kFloat, FarRange, true, true),
    ROW(W, "Range", kFloat, Range, true, true),
    ROW(W, "BulletSpeed", kFloat, BulletSpeed, true, true, 0.5),
    ROW(W, "CannotMiss", kCheckedFlag, CannotMiss, true, true),
    ROW(W, "TargetsAllies", kCheckedFlag, TargetsAllies, true, true),
    ROW(W, "CausesNoPain", kCheckedFlag, CausesNoPain, true, true),
    ROW(W, "UsesAmmo", kFlag, UsesAmmo, true, true),
    ROW(W, "CurrentAmmo", kInt, CurrentAmmo, true, false),
    ROW(W, "MaximumAmmo", kInt, MaximumAmmo, true, true),
    ROW(W, "ReloadAPCost", kInt, ReloadAPCost, true, true),
    ROW(W, "AmmoClass", kText, AmmoClass, true, true),
    ROW(W, "NoiseRadius", kFloat, NoiseRadius, true, true),
    ROW(W, "NoiseVolume", kFloat, NoiseVolume, true, true),
    ROW(W, "AutoFireModeEnabled", kInt, AutoFireModeEnabled, true, false),
    ROW(W, "AutoFire", kAutoFire, bAutoFireAbility, true, true),
    ROW(W, "MuzzleOffsetX", kFloat, MuzzleOffsetX, true, true),
    ROW(W, "MuzzleOffsetY", kFloat, MuzzleOffsetY, true, true),
    ROW(W, "MuzzleOffsetZ", kFloat, MuzzleOffsetZ, true, true),
    ROW(W, "MountOffsetX", kFloat, MountOffsetX, true, true),
    ROW(W, "MountOffsetY", kFloat, MountOffsetY, true, true),
    ROW(W, "MountOffsetZ", kFloat, MountOffsetZ, true, true),
    ROW(W, "EjectOffsetX", kFloat, EjectOffsetX, true, false),
    ROW(W, "EjectOffsetY", kFloat, EjectOffsetY, true, false),
    ROW(W, "EjectOffsetZ", kFloat, EjectOffsetZ, true, false),
    ROW(W, "HasMuzzleFlash", kKeptFlag, HasMuzzleFlash, true, true),
    ROW(W, "BulletTrailLength", kFloat, BulletTrailLength, true, true, 1.0),
    ROW(W, "HasBulletTrail", kKeptFlag, HasBulletTrail, true, true),
    ROW(W, "MuzzleFlashScaleX", kFloat, MuzzleFlashScaleX, true, true),
    ROW(W, "MuzzleFlashScaleY", kFloat, MuzzleFlashScaleY, true, true),
    ROW(W, "MuzzleFlashScaleZ", kFloat, MuzzleFlashScaleZ, true, true),
    ROW(W, "MuzzleGroup0BrushCategory", kBrush, MuzzleGroup0BrushCategory, true, true),
    ROW(W, "MuzzleGroup0BrushName", kBrush, MuzzleGroup0BrushName, true, true),
    ROW(W, "MuzzleGroup1BrushCategory", kBrush, MuzzleGroup1BrushCategory, true, true),
    ROW(W, "MuzzleGroup1BrushName", kBrush, MuzzleGroup1BrushName, true, true),
    ROW(W, "BulletTrailBrushCategory", kBrush, BulletTrailBrushCategory, true, true),
    ROW(W, "BulletTrailBrushName", kBrush, BulletTrailBrushName, true, true),
    ROW(W, "ExplosionMeshBrushCategory", kBrush, ExplosionMeshBrushCategory, true, true),
    ROW(W, "ExplosionMeshBrushName", kBrush, ExplosionMeshBrushName, true, true),
    ROW(W, "MuzzleFlashFilenameAndPath", kText, MuzzleFlashFilenameAndPath, true, true),
    ROW(W, "MuzzleParticleEffectCategory", kText, MuzzleParticleEffectCategory, true, true),
    ROW(W, "MuzzleParticleEffectName", kText, MuzzleParticleEffectName, true, true),
    ROW(W, "ImpactParticleEffectCategory", kText, ImpactParticleEffectCategory, true, true),
    ROW(W, "ImpactParticleEffectName", kText, ImpactParticleEffectName, true, true),
    ROW(W, "TrajectoryParticleEffectCategory", kText, TrajectoryParticleEffectCategory, true, true),
    ROW(W, "TrajectoryParticleEffectName", kText, TrajectoryParticleEffectName, true, true),
    // The entity's and the item's values the library record carries as well.
    ROW(W, nullptr, kNotSaved, ExplosionType, true, true),
    ROW(W, nullptr, kNotSaved, ExplosionDuration, true, true),
    ROW(W, nullptr, kNotSaved, ExplosionRadius, true, true),
    ROW(W, nullptr, kNotSaved, ExplosionStrength, true, true),
    ROW(W, nullptr, kNotSaved, ExplosionMassLimit, true, true),
    ROW(W, nullptr, kNotSaved, DisplayName, true, true),
    ROW(W, nullptr, kNotSaved, Description, true, true),
    ROW(W, nullptr, kNotSaved, InventoryImageName, true, true),
    ROW(W, nullptr, kNotSaved, InventoryImageSection.U1, true, true),
    ROW(W, nullptr, kNotSaved, InventoryImageSection.V1, true, true),
    ROW(W, nullptr, kNotSaved, InventoryImageSection.U2, true, true),
    ROW(W, nullptr, kNotSaved, InventoryImageSection.V2, true, true),
};

// One reading: the attribute's text (null: absent) read over a field holding `before`.
template <class T>
struct Reading {
  const char* text;
  T before, after;
};

template <class O>
std::string Label(const Row<O>& row) {
  return row.attribute ? row.attribute : "(not saved)";
}

class ItemFieldsTest : public ProgramFolderTest {
 protected:
  // The object's specifics read from an element with the one attribute (or none).
  template <class O, class T>
  T ReadOver(const Row<O>& row, const char* text, const T& before) {
    std::string xml = "<VelmorEntity";
    if (text) xml += std::string(" ") + row.attribute + "=\"" + text + "\"";
    xml += "/>";
    const XmlDocument doc = XmlDocument::Parse(xml, "Item.xml");
    auto object = std::make_shared<O>();
    std::get<std::function<T&(O&)>>(row.field)(*object) = before;
    object->LoadEntitySpecificsFromNode(doc.Root());
    return std::get<std::function<T&(O&)>>(row.field)(*object);
  }

  // The attribute written for the field holding `value` (null when none is written), and the
  // value the field holds after the writing.
  template <class O, class T>
  std::pair<std::optional<std::string>, T> Write(const Row<O>& row, const T& value) {
    XmlDocument doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
    xmlNode* root = xmlNewDocNode(doc.get(), nullptr,
                                  reinterpret_cast<const xmlChar*>("VelmorEntity"), nullptr);
    xmlDocSetRootElement(doc.get(), root);
    auto object = std::make_shared<O>();
    object->Name = "Probe";
    auto& field = std::get<std::function<T&(O&)>>(row.field)(*object);
    field = value;
    object->SaveEntitySpecificsToNode(root);
    std::optional<std::string> text;
    if (xmlHasProp(root, reinterpret_cast<const xmlChar*>(row.attribute)))
      text = xml::Attribute(root, row.attribute);
    return {text, field};
  }

  // The attribute names a new object writes on its own element, in order.
  template <class O>
  static std::vector<std::string> WrittenNames(const std::function<void(O&)>& prepare = {}) {
    XmlDocument doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
    xmlNode* root = xmlNewDocNode(doc.get(), nullptr,
                                  reinterpret_cast<const xmlChar*>("VelmorEntity"), nullptr);
    xmlDocSetRootElement(doc.get(), root);
    O object;
    if (prepare) prepare(object);
    object.SaveEntitySpecificsToNode(root);
    std::vector<std::string> names;
    for (xmlAttr* a = root->properties; a; a = a->next)
      names.emplace_back(reinterpret_cast<const char*>(a->name));
    return names;
  }

  template <class O>
  void ExpectReadingAndWriting(const std::vector<Row<O>>& rows) {
    for (const Row<O>& row : rows) {
      if (row.rule == Rule::kNotSaved) continue;
      SCOPED_TRACE(Label(row));
      if (std::holds_alternative<std::function<std::string&(O&)>>(row.field)) {
        ExpectText(row);
      } else if (std::holds_alternative<std::function<float&(O&)>>(row.field)) {
        ExpectFloat(row);
      } else {
        ExpectInt(row);
      }
    }
  }

  template <class O>
  void ExpectText(const Row<O>& row) {
    std::vector<Reading<std::string>> readings;
    switch (row.rule) {
      case Rule::kText:
        readings = {{"A\\b c", "old", "A\\b c"}, {"", "old", ""}, {nullptr, "old", ""}};
        break;
      case Rule::kPath:
        readings = {{"A\\b\\c.png", "old", "A/b/c.png"}, {nullptr, "old", ""}};
        break;
      case Rule::kBrush:
        readings = {{"Star", "old", "Star"}, {"", "old", "*"}, {nullptr, "old", "*"}};
        break;
      default:
        FAIL() << "no text rule";
    }
    for (const auto& r : readings) {
      SCOPED_TRACE(r.text ? r.text : "(absent)");
      EXPECT_EQ(ReadOver(row, r.text, r.before), r.after);
    }
    // Text is written as the field holds it.
    for (const std::string value : {"A\\b c", ""}) EXPECT_EQ(Write(row, value).first, value);
  }

  template <class O>
  void ExpectFloat(const Row<O>& row) {
    ASSERT_EQ(row.rule, Rule::kFloat);
    const auto fallback = static_cast<float>(row.fallback);
    const Reading<float> readings[] = {
        {"0.1", 9.0f, 0.1f},
        {"-2.5e3", 9.0f, -2500.0f},
        {"2.5m", 9.0f, 2.5f},
        {"x", 9.0f, 0.0f},
        {"", 9.0f, 0.0f},
        {nullptr, 9.0f, fallback},
        {"1e300", 9.0f, 3.40282347e38f},
    };
    for (const auto& r : readings) {
      SCOPED_TRACE(r.text ? r.text : "(absent)");
      EXPECT_EQ(ReadOver(row, r.text, r.before), r.after);
    }
    const std::pair<float, const char*> written[] = {{0.1f, "0.100000001"},
                                                     {40.0f, "40.0000000"},
                                                     {-0.5f, "-0.500000000"},
                                                     {1.0e-5f, "9.99999975e-06"},
                                                     {0.0f, "0.00000000"}};
    for (const auto& [value, text] : written) EXPECT_EQ(Write(row, value).first, text);
  }

  template <class O>
  void ExpectInt(const Row<O>& row) {
    std::vector<Reading<int>> readings;
    std::vector<std::pair<int, std::optional<std::string>>> written;
    std::vector<std::string> lowered;
    int oddValueBecomes = -1;  // what an odd value holds after writing; -1: itself
    const std::optional<std::string> none;
    switch (row.rule) {
      case Rule::kInt:
        readings = {{"42", 5, 42}, {"-7", 5, -7}, {"12.9x", 5, 12},
                    {"x", 5, 0},   {"", 5, 0},    {nullptr, 5, 0}};
        written = {{42, "42"}, {-7, "-7"}, {0, "0"}};
        break;
      case Rule::kFlag:
      case Rule::kFlagElseFalse:
      case Rule::kCheckedFlag:
        readings = {{"True", 0, 1}, {"False", 1, 0}, {"Yes", 1, 0},  {"true", 1, 0},
                    {"1", 1, 0},    {"", 1, 0},      {nullptr, 1, 0}};
        written = {{1, "True"}, {0, "False"}};
        if (row.rule == Rule::kFlag) written.emplace_back(2, none);
        if (row.rule == Rule::kFlagElseFalse) written.emplace_back(2, "False");
        if (row.rule == Rule::kCheckedFlag) {
          written.emplace_back(2, "False");
          oddValueBecomes = 0;
        }
        break;
      case Rule::kKeptFlag:
        readings = {{"True", 0, 1}, {"False", 1, 0}, {"Yes", 1, 1},  {"Yes", 0, 0},
                    {"", 1, 1},     {nullptr, 1, 1}, {nullptr, 0, 0}};
        written = {{1, "True"}, {0, "False"}, {2, none}};
        break;
      case Rule::kAutoFire:
        readings = {{"True", 0, 1},  {"False", 1, 0}, {"", 1, 0},
                    {nullptr, 1, 0}, {"Yes", 1, 1},   {"Yes", 0, 0}};
        written = {{1, "True"}, {0, "False"}, {2, none}};
        break;
      case Rule::kChoiceKept:
      case Rule::kChoiceElse: {
        const int other = static_cast<int>(row.words.size()) + 3;
        for (std::size_t i = 0; i < row.words.size(); ++i) {
          const int code = static_cast<int>(i);
          if (!row.words[i]) {
            written.emplace_back(code, none);
            continue;
          }
          readings.push_back({row.words[i], other, code});
          written.emplace_back(code, row.words[i]);
        }
        const int kept = row.rule == Rule::kChoiceKept ? other : static_cast<int>(row.fallback);
        readings.push_back({"Laser", other, kept});
        readings.push_back({"", other, kept});
        readings.push_back({nullptr, other, kept});
        // The words are matched as written: another case is other text.
        lowered.reserve(row.words.size());
        for (const char* word : row.words) {
          if (!word) continue;
          lowered.emplace_back(word);
          for (char& c : lowered.back()) c = static_cast<char>(std::tolower(c));
          readings.push_back({lowered.back().c_str(), other, kept});
        }
        written.emplace_back(-1, none);
        written.emplace_back(other, none);
        break;
      }
      default:
        FAIL() << "no whole-number rule";
    }
    for (const auto& r : readings) {
      SCOPED_TRACE(std::string(r.text ? r.text : "(absent)") + " over " + std::to_string(r.before));
      EXPECT_EQ(ReadOver(row, r.text, r.before), r.after);
    }
    for (const auto& [value, text] : written) {
      SCOPED_TRACE(value);
      const auto [got, after] = Write(row, value);
      EXPECT_EQ(got, text);
      EXPECT_EQ(after, value == 2 && oddValueBecomes >= 0 ? oddValueBecomes : value);
    }
  }

  // Every row's field set to a mark of its own in `from` (no two rows alike, none what a new
  // object holds, so that a field copied into another or never copied shows); `copy` copies into
  // a new object; the rows that `taken` names hold the mark there, the others what a new object
  // holds.
  template <class O>
  void ExpectCopied(const std::vector<Row<O>>& rows, bool Row<O>::*taken,
                    const std::function<void(O& from, O& to)>& copy) {
    auto from = std::make_shared<O>();
    const auto fresh = std::make_shared<O>();
    int mark = 100;
    for (const Row<O>& row : rows) {
      ++mark;
      SCOPED_TRACE(Label(row));
      std::visit(
          [&](const auto& reach) {
            auto& field = reach(*from);
            using T = std::remove_reference_t<decltype(field)>;
            if constexpr (std::is_same_v<T, std::string>) {
              field = "mark " + std::to_string(mark);
            } else if constexpr (std::is_same_v<T, int>) {
              field = mark;
            } else {
              // A quarter past the row's number: no whole-number field's mark, exact as a float.
              field = static_cast<float>(mark) + 0.25f;
            }
            ASSERT_NE(field, reach(*fresh)) << "the mark is what a new object holds";
          },
          row.field);
    }
    auto to = std::make_shared<O>();
    copy(*from, *to);
    for (const Row<O>& row : rows) {
      SCOPED_TRACE(Label(row));
      std::visit(
          [&](const auto& reach) {
            EXPECT_EQ(reach(*to), row.*taken ? reach(*from) : reach(*fresh));
          },
          row.field);
    }
  }
};

template <class O>
std::vector<std::string> NamesOf(const std::vector<Row<Item>>& item,
                                 const std::vector<Row<O>>& own) {
  std::vector<std::string> names;
  for (const auto& row : item) names.emplace_back(row.attribute);
  for (const auto& row : own) {
    if (row.attribute) names.emplace_back(row.attribute);
  }
  return names;
}

TEST_F(ItemFieldsTest, EachClassWritesItsAttributesInItsOrder) {
  std::vector<std::string> item;
  for (const auto& row : kItemRows) item.emplace_back(row.attribute);
  EXPECT_EQ(WrittenNames<Item>(), item);
  EXPECT_EQ(WrittenNames<Clip>(), NamesOf(kItemRows, kClipRows));
  EXPECT_EQ(WrittenNames<Armour>(), NamesOf(kItemRows, kArmourRows));
  // A weapon of no type writes none.
  EXPECT_EQ(WrittenNames<W>([](W& w) { w.WeaponType = W::WEAPONTYPE_MELEE; }),
            NamesOf(kItemRows, kWeaponRows));
}

TEST_F(ItemFieldsTest, EveryFieldReadsAndWritesByItsRule) {
  const std::string before = Log();
  ExpectReadingAndWriting(kItemRows);
  ExpectReadingAndWriting(kClipRows);
  ExpectReadingAndWriting(kArmourRows);
  ExpectReadingAndWriting(kWeaponRows);
  // The readers take what they can (numbers past a Float's range without a word); each value not
  // of its kind or outside its set is reported with the element and attribute, and what it reads
  // as. The checked flags' warnings are the only other lines.
  const std::string log = Log().substr(before.size());
  std::size_t others = 0;
  for (const std::string& line : LinesOf(log)) {
    if (line.starts_with("**Warning** - Item.xml line 1: element VelmorEntity: attribute ")) {
      EXPECT_NE(line.find("; read as "), std::string::npos) << line;
    } else {
      ++others;
    }
  }
  EXPECT_EQ(others, 3u) << log;
  EXPECT_NE(log.find("attribute MinimumDamage \"x\" is not a number; read as 0"), std::string::npos)
      << log;
  EXPECT_EQ(log.find("\"1e300\""), std::string::npos) << log;
  EXPECT_NE(log.find("**Warning** Weapon:Probe has a CannotMiss state of:2 - SETTING FALSE"),
            std::string::npos)
      << log;
}

TEST_F(ItemFieldsTest, AClonesSpecificsTakeTheFieldsOfItsClass) {
  const auto clone = [](auto& from, auto& to) { from.CloneEntitySpecifics(to); };
  ExpectCopied<Item>(kItemRows, &Row<Item>::cloned, clone);
  ExpectCopied<Clip>(kClipRows, &Row<Clip>::cloned, clone);
  ExpectCopied<Armour>(kArmourRows, &Row<Armour>::cloned, clone);
  ExpectCopied<W>(kWeaponRows, &Row<W>::cloned, clone);
}

TEST_F(ItemFieldsTest, TheLibraryRecordCarriesTheGameValuesButNotTheItemsOwnState) {
  // A record made from one item and written into another.
  ExpectCopied<Armour>(kArmourRows, &Row<Armour>::recorded, [](Armour& from, Armour& to) {
    VelmorArmorStatistics::CopyToArmor(to, *VelmorArmorStatistics::ExtractArmor(&from));
  });
  ExpectCopied<W>(kWeaponRows, &Row<W>::recorded, [](W& from, W& to) {
    VelmorWeaponStatistics::CopyToWeapon(to, *VelmorWeaponStatistics::ExtractWeapon(&from));
  });
  // The record keeps the rounds in the magazine; refreshing a weapon from it leaves the weapon's.
  W weapon;
  weapon.CurrentAmmo = 12;
  const auto record = VelmorWeaponStatistics::ExtractWeapon(&weapon);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->Values->CurrentAmmo, 12);
  W refreshed;
  refreshed.CurrentAmmo = 3;
  VelmorWeaponStatistics::CopyToWeapon(refreshed, *record);
  EXPECT_EQ(refreshed.CurrentAmmo, 3);
}

// What a copy makes beside the values: a weapon with a muzzle flash gets a flash of its own, and
// an armour whose shield object exists gets a new one of the armour's shield size.
TEST_F(ItemFieldsTest, ACloneGetsItsOwnFlashAndShield) {
  W rifle;
  rifle.HasMuzzleFlash = 1;
  W rifleCopy;
  rifle.CloneEntitySpecifics(rifleCopy);
  EXPECT_TRUE(rifleCopy.MuzzleFlash);
  W knife;
  W knifeCopy;
  knife.CloneEntitySpecifics(knifeCopy);
  EXPECT_FALSE(knifeCopy.MuzzleFlash);

  const XmlDocument doc = XmlDocument::Parse(
      "<VelmorEntity HasPersonalShield=\"True\" PersonalShieldSize=\"1.5\"/>", "Vest.xml");
  Armour vest;
  vest.LoadEntitySpecificsFromNode(doc.Root());
  ASSERT_TRUE(vest.PersonalShield);
  Armour vestCopy;
  vest.CloneEntitySpecifics(vestCopy);
  ASSERT_TRUE(vestCopy.PersonalShield);
  EXPECT_NE(vestCopy.PersonalShield, vest.PersonalShield);
  Armour plain;
  plain.HasPersonalShield = 1;  // a shield setting without a shield object
  Armour plainCopy;
  plain.CloneEntitySpecifics(plainCopy);
  EXPECT_FALSE(plainCopy.PersonalShield);
  // A record gives the refreshed armour a shield when the library's has one.
  Armour bare;
  VelmorArmorStatistics record;
  record.Values = std::make_shared<Armour>();
  record.Values->HasPersonalShield = 1;
  record.Values->PersonalShieldSize = 1.5f;
  VelmorArmorStatistics::CopyToArmor(bare, record);
  EXPECT_TRUE(bare.PersonalShield);
}

}  // namespace
}  // namespace velmor::test
