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
#include "tests/game/world/FieldPinsTestSupport.h"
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

// The copies that take a field.
constexpr unsigned kCloned = 1;    // a clone
constexpr unsigned kRecorded = 2;  // the library record (weapons and armour)
constexpr unsigned kBoth = kCloned | kRecorded;
constexpr unsigned kNone = 0;

// A field's row as the pins' rows (attribute, rule, field, copies), with the items' own rules,
// and what some of them read: the fallback of a missing attribute, the words of a choice.
template <class O>
struct Row {
  const char* attribute;
  Rule rule;
  pins::Access<O> field;
  unsigned copies;
  double fallback = 0.0;
  std::span<const char* const> words = {};
};

// A row of the object `O`: ROW(O, attribute, rule, member, copies[, fallback, words]).
#define ROW(O, attribute, rule, member, ...)                                                \
  (Row<O>{attribute, Rule::rule, pins::Reach<O>([](auto& o) -> auto& { return o.member; }), \
          __VA_ARGS__})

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
    ROW(Item, "Description", kText, Description, kCloned),
    ROW(Item, "InventoryImageSectionU1", kFloat, InventoryImageSection.U1, kCloned),
    ROW(Item, "InventoryImageSectionV1", kFloat, InventoryImageSection.V1, kCloned),
    ROW(Item, "InventoryImageSectionU2", kFloat, InventoryImageSection.U2, kCloned),
    ROW(Item, "InventoryImageSectionV2", kFloat, InventoryImageSection.V2, kCloned),
    ROW(Item, "InventoryImageName", kPath, InventoryImageName, kCloned),
};

const std::vector<Row<Clip>> kClipRows = {
    ROW(Clip, "Class", kText, Class, kCloned),
    ROW(Clip, "Capacity", kInt, Capacity, kCloned),
};

const std::vector<Row<Armour>> kArmourRows = {
    ROW(Armour, "CatalogueCategory", kText, CatalogueCategory, kNone),
    ROW(Armour, "CatalogueName", kText, CatalogueName, kNone),
    ROW(Armour, "FrontArmor_Blunt", kInt, FrontArmor_Blunt, kBoth),
    ROW(Armour, "FrontArmor_Edged", kInt, FrontArmor_Edged, kBoth),
    ROW(Armour, "FrontArmor_Energy", kInt, FrontArmor_Energy, kBoth),
    ROW(Armour, "FrontArmor_Explosive", kInt, FrontArmor_Explosive, kBoth),
    ROW(Armour, "FrontArmor_Incendiary", kInt, FrontArmor_Incendiary, kBoth),
    ROW(Armour, "FrontArmor_Projectile", kInt, FrontArmor_Projectile, kBoth),
    ROW(Armour, "RearArmor_Blunt", kInt, RearArmor_Blunt, kBoth),
    ROW(Armour, "RearArmor_Edged", kInt, RearArmor_Edged, kBoth),
    ROW(Armour, "RearArmor_Energy", kInt, RearArmor_Energy, kBoth),
    ROW(Armour, "RearArmor_Explosive", kInt, RearArmor_Explosive, kBoth),
    ROW(Armour, "RearArmor_Incendiary", kInt, RearArmor_Incendiary, kBoth),
    ROW(Armour, "RearArmor_Projectile", kInt, RearArmor_Projectile, kBoth),
    ROW(Armour, "HasPersonalShield", kFlag, HasPersonalShield, kBoth),
    ROW(Armour, "PersonalShieldSize", kFloat, PersonalShieldSize, kBoth),
    ROW(Armour, "PersonalShieldBrushCategory", kText, PersonalShieldBrushCategory, kBoth),
    ROW(Armour, "PersonalShieldBrushName", kText, PersonalShieldBrushName, kBoth),
    ROW(Armour, "PersonalShieldOpenSound", kText, PersonalShieldOpenSound, kBoth),
    ROW(Armour, "PersonalShieldCloseSound", kText, PersonalShieldCloseSound, kBoth),
    ROW(Armour, "PersonalShieldHitSound", kText, PersonalShieldHitSound, kBoth),
    ROW(Armour, "PersonalShieldHitParticleEffectCategory", kText,
        PersonalShieldHitParticleEffectCategory, kBoth),
    ROW(Armour, "PersonalShieldHitParticleEffectName", kText, PersonalShieldHitParticleEffectName,
        kBoth),
    ROW(Armour, "PersonalShieldDamageCapacityTotal", kInt, PersonalShieldDamageCapacityTotal,
        kBoth),
    ROW(Armour, "PersonalShieldDamageCapacityRemaining", kInt,
        PersonalShieldDamageCapacityRemaining, kBoth),
    ROW(Armour, "PersonalShieldEnergyCapacity", kInt, PersonalShieldEnergyCapacity, kBoth),
    ROW(Armour, "PersonalShieldEnergyReserves", kInt, PersonalShieldEnergyReserves, kBoth),
    ROW(Armour, "PersonalShieldEnergyCostPerTurn", kInt, PersonalShieldEnergyCostPerTurn, kBoth),
    ROW(Armour, "PersonalShieldDisabled", kInt, PersonalShieldDisabled, kCloned),
};

const std::vector<Row<W>> kWeaponRows = {
    ROW(W, "CatalogueCategory", kText, CatalogueCategory, kNone),
    ROW(W, "CatalogueName", kText, CatalogueName, kNone),
    ROW(W, "FirearmFireSoundFilename", kText, FirearmFireSoundFilename, kBoth),
    ROW(W, "FirearmReloadSoundFilename", kText, FirearmReloadSoundFilename, kBoth),
    ROW(W, "ExplosionSoundFilename", kText, ExplosionSoundFilename, kBoth),
    ROW(W, "WeaponType", kChoiceKept, WeaponType, kBoth, 0, kWeaponTypes),
    ROW(W, "FirearmType", kChoiceKept, FirearmType, kBoth, 0, kFirearmTypes),
    ROW(W, "Exploding", kFlag, Exploding, kNone),
    ROW(W, "EvaluateAutoShotsOnce", kFlag, EvaluateAutoShotsOnce, kBoth),
    ROW(W, "Stunned", kFlagElseFalse, Stunned, kCloned),
    ROW(W, "StunTurns", kInt, StunTurns, kCloned),
    ROW(W, "AimedAPCost", kInt, AimedAPCost, kBoth),
    ROW(W, "SnapAPCost", kInt, SnapAPCost, kBoth),
    ROW(W, "AutoAPCost", kInt, AutoAPCost, kBoth),
    ROW(W, "MeleeAPCost", kInt, MeleeAPCost, kBoth),
    ROW(W, "MinimumDamage", kInt, MinimumDamage, kBoth),
    ROW(W, "MaximumDamage", kInt, MaximumDamage, kBoth),
    ROW(W, "Electrical", kFlagElseFalse, Electrical, kBoth),
    ROW(W, "DamageType", kChoiceElse, DamageType, kBoth, W::DAMAGETYPE_PROJECTILE, kDamageTypes),
    ROW(W, "NearAccuracy", kFloat, NearAccuracy, kBoth),
    ROW(W, "MiddleAccuracy", kFloat, MiddleAccuracy, kBoth),
    ROW(W, "FarAccuracy", kFloat, FarAccuracy, kBoth),
    ROW(W, "NearRange", kFloat, NearRange, kBoth),
    ROW(W, "MiddleRange", kFloat, MiddleRange, kBoth),
    ROW(W, "FarRange", kFloat, FarRange, kBoth),
    ROW(W, "Range", kFloat, Range, kBoth),
    ROW(W, "BulletSpeed", kFloat, BulletSpeed, kBoth, 0.5),
    ROW(W, "CannotMiss", kCheckedFlag, CannotMiss, kBoth),
    ROW(W, "TargetsAllies", kCheckedFlag, TargetsAllies, kBoth),
    ROW(W, "CausesNoPain", kCheckedFlag, CausesNoPain, kBoth),
    ROW(W, "UsesAmmo", kFlag, UsesAmmo, kBoth),
    ROW(W, "CurrentAmmo", kInt, CurrentAmmo, kCloned),
    ROW(W, "MaximumAmmo", kInt, MaximumAmmo, kBoth),
    ROW(W, "ReloadAPCost", kInt, ReloadAPCost, kBoth),
    ROW(W, "AmmoClass", kText, AmmoClass, kBoth),
    ROW(W, "NoiseRadius", kFloat, NoiseRadius, kBoth),
    ROW(W, "NoiseVolume", kFloat, NoiseVolume, kBoth),
    ROW(W, "AutoFireModeEnabled", kInt, AutoFireModeEnabled, kCloned),
    ROW(W, "AutoFire", kAutoFire, bAutoFireAbility, kBoth),
    ROW(W, "MuzzleOffsetX", kFloat, MuzzleOffsetX, kBoth),
    ROW(W, "MuzzleOffsetY", kFloat, MuzzleOffsetY, kBoth),
    ROW(W, "MuzzleOffsetZ", kFloat, MuzzleOffsetZ, kBoth),
    ROW(W, "MountOffsetX", kFloat, MountOffsetX, kBoth),
    ROW(W, "MountOffsetY", kFloat, MountOffsetY, kBoth),
    ROW(W, "MountOffsetZ", kFloat, MountOffsetZ, kBoth),
    ROW(W, "EjectOffsetX", kFloat, EjectOffsetX, kCloned),
    ROW(W, "EjectOffsetY", kFloat, EjectOffsetY, kCloned),
    ROW(W, "EjectOffsetZ", kFloat, EjectOffsetZ, kCloned),
    ROW(W, "HasMuzzleFlash", kKeptFlag, HasMuzzleFlash, kBoth),
    ROW(W, "BulletTrailLength", kFloat, BulletTrailLength, kBoth, 1.0),
    ROW(W, "HasBulletTrail", kKeptFlag, HasBulletTrail, kBoth),
    ROW(W, "MuzzleFlashScaleX", kFloat, MuzzleFlashScaleX, kBoth),
    ROW(W, "MuzzleFlashScaleY", kFloat, MuzzleFlashScaleY, kBoth),
    ROW(W, "MuzzleFlashScaleZ", kFloat, MuzzleFlashScaleZ, kBoth),
    ROW(W, "MuzzleGroup0BrushCategory", kBrush, MuzzleGroup0BrushCategory, kBoth),
    ROW(W, "MuzzleGroup0BrushName", kBrush, MuzzleGroup0BrushName, kBoth),
    ROW(W, "MuzzleGroup1BrushCategory", kBrush, MuzzleGroup1BrushCategory, kBoth),
    ROW(W, "MuzzleGroup1BrushName", kBrush, MuzzleGroup1BrushName, kBoth),
    ROW(W, "BulletTrailBrushCategory", kBrush, BulletTrailBrushCategory, kBoth),
    ROW(W, "BulletTrailBrushName", kBrush, BulletTrailBrushName, kBoth),
    ROW(W, "ExplosionMeshBrushCategory", kBrush, ExplosionMeshBrushCategory, kBoth),
    ROW(W, "ExplosionMeshBrushName", kBrush, ExplosionMeshBrushName, kBoth),
    ROW(W, "MuzzleFlashFilenameAndPath", kText, MuzzleFlashFilenameAndPath, kBoth),
    ROW(W, "MuzzleParticleEffectCategory", kText, MuzzleParticleEffectCategory, kBoth),
    ROW(W, "MuzzleParticleEffectName", kText, MuzzleParticleEffectName, kBoth),
    ROW(W, "ImpactParticleEffectCategory", kText, ImpactParticleEffectCategory, kBoth),
    ROW(W, "ImpactParticleEffectName", kText, ImpactParticleEffectName, kBoth),
    ROW(W, "TrajectoryParticleEffectCategory", kText, TrajectoryParticleEffectCategory, kBoth),
    ROW(W, "TrajectoryParticleEffectName", kText, TrajectoryParticleEffectName, kBoth),
    // The entity's and the item's values the library record carries as well.
    ROW(W, nullptr, kNotSaved, ExplosionType, kBoth),
    ROW(W, nullptr, kNotSaved, ExplosionDuration, kBoth),
    ROW(W, nullptr, kNotSaved, ExplosionRadius, kBoth),
    ROW(W, nullptr, kNotSaved, ExplosionStrength, kBoth),
    ROW(W, nullptr, kNotSaved, ExplosionMassLimit, kBoth),
    ROW(W, nullptr, kNotSaved, DisplayName, kBoth),
    ROW(W, nullptr, kNotSaved, Description, kBoth),
    ROW(W, nullptr, kNotSaved, InventoryImageName, kBoth),
    ROW(W, nullptr, kNotSaved, InventoryImageSection.U1, kBoth),
    ROW(W, nullptr, kNotSaved, InventoryImageSection.V1, kBoth),
    ROW(W, nullptr, kNotSaved, InventoryImageSection.U2, kBoth),
    ROW(W, nullptr, kNotSaved, InventoryImageSection.V2, kBoth),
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
    return pins::AttributeNames(root);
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
    for (const auto& w : pins::FloatWritings()) EXPECT_EQ(Write(row, w.value).first, w.text);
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

// A copy made into a new object of the class.
template <class O, class F>
std::function<std::shared_ptr<O>(O&)> IntoNew(F copy) {
  return [copy](O& from) {
    auto to = std::make_shared<O>();
    copy(from, *to);
    return to;
  };
}

TEST_F(ItemFieldsTest, AClonesSpecificsTakeTheFieldsOfItsClass) {
  const auto clone = [](auto& from, auto& to) { from.CloneEntitySpecifics(to); };
  pins::ExpectCopied(kItemRows, kCloned, IntoNew<Item>(clone));
  pins::ExpectCopied(kClipRows, kCloned, IntoNew<Clip>(clone));
  pins::ExpectCopied(kArmourRows, kCloned, IntoNew<Armour>(clone));
  pins::ExpectCopied(kWeaponRows, kCloned, IntoNew<W>(clone));
}

TEST_F(ItemFieldsTest, TheLibraryRecordCarriesTheGameValuesButNotTheItemsOwnState) {
  // A record made from one item and written into another.
  pins::ExpectCopied(kArmourRows, kRecorded, IntoNew<Armour>([](Armour& from, Armour& to) {
                       VelmorArmorStatistics::CopyToArmor(
                           to, *VelmorArmorStatistics::ExtractArmor(&from));
                     }));
  pins::ExpectCopied(kWeaponRows, kRecorded, IntoNew<W>([](W& from, W& to) {
                       VelmorWeaponStatistics::CopyToWeapon(
                           to, *VelmorWeaponStatistics::ExtractWeapon(&from));
                     }));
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
