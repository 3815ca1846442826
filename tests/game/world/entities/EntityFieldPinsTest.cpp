// The entity element field by field: the attribute each field is written to and in what form, how
// its text reads back (a missing attribute, text that is no number or no flag, the warning said),
// and which copies take it: a clone, and CloneTo, the copy into an entity that exists.

#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/xml/XmlDocument.h"
#include "game/world/entities/VelmorEntity.h"
#include "tests/game/world/FieldPinsTestSupport.h"
#include "tests/support/XmlElements.h"

namespace velmor::test {
namespace {

using pins::Rule;
using E = VelmorGeneralEntity;

// Checks how an entity's fields pass through its XML element and through its two kinds of copy,
// mostly from one table, kRows. Each row ties an attribute to a member, a reading rule and a mask
// of the copies that take it. The fixture's inherited helpers walk that table for the order of
// writing, the rules and the copies. Entity types, blast kinds, the wording of warnings and the
// control mechanism don't fit a row and have tests of their own, which compare only the log lines
// each case adds.
constexpr unsigned kClone = 1;
// A bit of its own, so that a row can name either copy or both: kBoth is 1 | 2 = 3.
// EachCopyTakesItsFields passes one bit at a time.
constexpr unsigned kCloneTo = 2;
constexpr unsigned kBoth = kClone | kCloneTo;
// For fields that are written and read but that neither copy carries over, such as UseNodeOffsetX.
constexpr unsigned kNone = 0;

// Fixes the class to E, so a row gives only what differs. The member may be a path into a nested
// value, as in StaticBoxMin.x. The name is undefined again right after the table.
#define ROW(attribute, rule, member, copies) PIN_ROW(E, attribute, rule, member, copies)

// Every field in the order the element is written ("EntityType", third, has a test of its own).
const std::vector<pins::Row<E>> kRows = {
    ROW("EntityName", kText, Name, kBoth),
    ROW("DisplayName", kText, DisplayName, kClone),
    ROW("Enabled", kOnFlag, Enabled, kBoth),
    ROW("BaseMeshFilenameAndPath", kPath, BaseMeshFilenameAndPath, kBoth),
    ROW("ShadowMeshFilenameAndPath", kPath, ShadowMeshFilenameAndPath, kBoth),
    ROW("PhysicsMeshFilenameAndPath", kPath, PhysicsMeshFilenameAndPath, kBoth),
    ROW("OnUseSoundFilename", kPath, OnUseSoundFilename, kClone),
    ROW("OnOpenSoundFilename", kPath, OnOpenSoundFilename, kClone),
    ROW("OnCloseSoundFilename", kPath, OnCloseSoundFilename, kClone),
    ROW("OnExplodeSoundFilename", kPath, OnExplodeSoundFilename, kClone),
    ROW("BaseOffsetX", kFloat, BaseOffsetX, kBoth),
    ROW("BaseOffsetY", kFloat, BaseOffsetY, kBoth),
    ROW("BaseOffsetZ", kFloat, BaseOffsetZ, kBoth),
    ROW("BaseScale", kFloat, BaseScale, kBoth),
    ROW("ShadowOffsetX", kFloat, ShadowOffsetX, kBoth),
    ROW("ShadowOffsetY", kFloat, ShadowOffsetY, kBoth),
    ROW("ShadowOffsetZ", kFloat, ShadowOffsetZ, kBoth),
    ROW("ShadowScale", kFloat, ShadowScale, kBoth),
    ROW("PhysicsOffsetX", kFloat, PhysicsOffsetX, kBoth),
    ROW("PhysicsOffsetY", kFloat, PhysicsOffsetY, kBoth),
    ROW("PhysicsOffsetZ", kFloat, PhysicsOffsetZ, kBoth),
    ROW("PhysicsScale", kFloat, PhysicsScale, kBoth),
    ROW("HitPoints", kInt, HitPoints, kBoth),
    ROW("MaximumHitPoints", kInt, MaximumHitPoints, kBoth),
    ROW("UseAPCost", kInt, UseAPCost, kBoth),
    ROW("Useable", kFlag, Useable, kBoth),
    ROW("SpecifyUseNode", kFlag, SpecifyUseNode, kNone),
    ROW("UnMissable", kFlag, UnMissable, kNone),
    ROW("UseNodeOffsetX", kInt, UseNodeOffsetX, kNone),
    ROW("UseNodeOffsetZ", kInt, UseNodeOffsetZ, kNone),
    ROW("HasInventory", kFlag, HasInventory, kClone),
    ROW("Attackable", kFlag, Attackable, kBoth),
    ROW("ObstructPaths", kFlag, ObstructPaths, kBoth),
    ROW("OverrideStaticBoundings", kFlagElseFalse, OverrideStaticBoundings, kNone),
    ROW("StaticBoxMinX", kFloat, StaticBoxMin.x, kNone),
    ROW("StaticBoxMinY", kFloat, StaticBoxMin.y, kNone),
    ROW("StaticBoxMinZ", kFloat, StaticBoxMin.z, kNone),
    ROW("StaticBoxMaxX", kFloat, StaticBoxMax.x, kNone),
    ROW("StaticBoxMaxY", kFloat, StaticBoxMax.y, kNone),
    ROW("StaticBoxMaxZ", kFloat, StaticBoxMax.z, kNone),
    ROW("OnDestroyParticleSystemCategory", kText, OnDestroyParticleSystemCategory, kBoth),
    ROW("OnDestroyParticleSystemName", kText, OnDestroyParticleSystemName, kBoth),
    ROW("OnDestroyParticleSystemOffsetX", kFloat, OnDestroyParticleSystemOffset.x, kBoth),
    ROW("OnDestroyParticleSystemOffsetY", kFloat, OnDestroyParticleSystemOffset.y, kBoth),
    ROW("OnDestroyParticleSystemOffsetZ", kFloat, OnDestroyParticleSystemOffset.z, kBoth),
    ROW("OnExplodeParticleSystemCategory", kText, OnExplodeParticleSystemCategory, kBoth),
    ROW("OnExplodeParticleSystemName", kText, OnExplodeParticleSystemName, kBoth),
    ROW("OnExplodeParticleSystemOffsetX", kFloat, OnExplodeParticleSystemOffset.x, kBoth),
    ROW("OnExplodeParticleSystemOffsetY", kFloat, OnExplodeParticleSystemOffset.y, kBoth),
    ROW("OnExplodeParticleSystemOffsetZ", kFloat, OnExplodeParticleSystemOffset.z, kBoth),
    ROW("OnHitParticleSystemCategory", kText, OnHitParticleSystemCategory, kBoth),
    ROW("OnHitParticleSystemName", kText, OnHitParticleSystemName, kBoth),
    ROW("OnHitParticleSystemOffsetX", kFloat, OnHitParticleSystemOffset.x, kBoth),
    ROW("OnHitParticleSystemOffsetY", kFloat, OnHitParticleSystemOffset.y, kBoth),
    ROW("OnHitParticleSystemOffsetZ", kFloat, OnHitParticleSystemOffset.z, kBoth),
    ROW("ExplosionType", kOwnTest, ExplosionType, kBoth),
    ROW("ExplosionRadius", kFloat, ExplosionRadius, kBoth),
    ROW("ExplosionDuration", kFloat, ExplosionDuration, kBoth),
    ROW("ExplosionStrength", kFloat, ExplosionStrength, kBoth),
    ROW("ExplosionMassLimit", kFloat, ExplosionMassLimit, kBoth),
    ROW("ExplodeWhenFrozen", kInt, ExplodeWhenFrozen, kBoth),
    ROW("PhysicsControlled", kFlagElseFalse, PhysicsControlled, kBoth),
    ROW("ControlsPhysics", kFlagElseFalse, ControlsPhysics, kNone),
    ROW("PhysicsMaterial", kText, PhysicsMaterialName, kBoth),
    ROW("Mass", kFloat, Mass, kBoth),
    // The object's own values that both copies take; its place is written by the level.
    ROW(nullptr, kNotSaved, DevModeEnabled, kBoth),
    ROW(nullptr, kNotSaved, CatalogueCategory, kBoth),
    ROW(nullptr, kNotSaved, CatalogueName, kBoth),
    ROW(nullptr, kNotSaved, ShadowCastingEnabled, kBoth),
    ROW(nullptr, kNotSaved, ShadowReceivingEnabled, kBoth),
    ROW(nullptr, kNotSaved, XPos, kBoth),
    ROW(nullptr, kNotSaved, YPos, kBoth),
    ROW(nullptr, kNotSaved, ZPos, kBoth),
    ROW(nullptr, kNotSaved, XOrientation, kBoth),
    ROW(nullptr, kNotSaved, YOrientation, kBoth),
    ROW(nullptr, kNotSaved, ZOrientation, kBoth),
    ROW(nullptr, kNotSaved, WOrientation, kBoth),
};

#undef ROW

// Supplies the file name, element name and warning text that the inherited table checks work with.
class EntityFieldPinsTest : public pins::FieldPinsTest<E> {
 protected:
  // The base's SetUp runs first, so nothing it does can replace the values set here.
  void SetUp() override {
    pins::FieldPinsTest<E>::SetUp();
    file_ = "Entity.xml";
    element_ = "VelmorEntity";
    // Spells out the file and element names again: changing file_ or element_ means changing this
    // text too.
    warningPrefix_ = "**Warning** - Entity.xml line 1: element VelmorEntity: ";
  }
};

// The expected order comes from kRows itself, so moving a row changes what this test demands. Rows
// with a null attribute are skipped, as they are never written. EntityType has no row and is
// slipped in after DisplayName, giving EntityName, DisplayName, EntityType, Enabled and so on.
TEST_F(EntityFieldPinsTest, TheElementIsWrittenInItsOrderWithItsChildren) {
  std::vector<std::string> names;
  for (const auto& row : kRows) {
    if (!row.attribute) continue;
    names.emplace_back(row.attribute);
    if (names.back() == "DisplayName") names.emplace_back("EntityType");
  }
  // Whole lists are compared, so a missing, additional or misplaced attribute fails alike.
  EXPECT_EQ(WrittenNames(), names);
  // The mechanism first, then the brushes of the base and of the shadow.
  XmlDocument doc = XmlDocument::Parse("<VelmorEntity/>", "Entity.xml");
  // A default entity is enough: the three child elements are expected even when nothing has been
  // set on it.
  E entity;
  entity.SaveToNode(doc.Root());
  std::vector<std::string> children;
  for (xmlNode* child : xml::ChildElements(doc.Root())) {
    // libxml2 keeps names as unsigned xmlChar, hence the cast.
    children.emplace_back(reinterpret_cast<const char*>(child->name));
  }
  EXPECT_EQ(children, (std::vector<std::string>{"ControlMechanism", "BrushProperties",
                                                "ShadowBrushProperties"}));
}

// ExplosionType is marked kOwnTest in the table; its accepted words and its warning are covered by
// the next test.
TEST_F(EntityFieldPinsTest, EveryFieldReadsAndWritesByItsRule) {
  ExpectEveryRule(kRows);
}

// Covers both named values in both directions, text to number and number to text. They treat bad
// text differently: an unknown entity type yields no entity, while an unknown blast kind still
// yields one, with kind 0.
TEST_F(EntityFieldPinsTest, TheTypeChoosesTheClassAndAnUnknownBlastKindIsSaid) {
  struct TypeCase {
    const char* text;
    int type;  // -1: no entity
  };
  // Matching is exact in case: "Ammo" gives 4 but "ammo" gives no entity. An absent or empty type
  // counts as "None", without a warning.
  const TypeCase types[] = {{nullptr, 0},     {"", 0},       {"None", 0},
                            {"Inventory", 1}, {"Weapon", 2}, {"Armor", 3},
                            {"Ammo", 4},      {"ammo", -1},  {"Spaceship", -1}};
  for (const TypeCase& c : types) {
    SCOPED_TRACE(c.text ? c.text : "(absent)");
    // The log grows over the whole test, so its length is noted first and only the text added
    // after it is judged.
    const std::size_t before = Log().size();
    const XmlDocument doc = OneAttribute("VelmorEntity", "EntityType", c.text);
    const auto entity = VelmorEntity::CreateFromNode(doc.Root());
    const std::vector<std::string> said = LinesOf(Log().substr(before));
    if (c.type < 0) {
      EXPECT_FALSE(entity);
      // The entity's name is empty in the message because the element carries the EntityType
      // attribute alone.
      EXPECT_EQ(said,
                (std::vector<std::string>{"**Warning** - (memory) line 0: entity \"\" has the "
                                          "unknown type \"" +
                                          std::string(c.text) + "\"; not created"}));
    } else {
      ASSERT_TRUE(entity);
      EXPECT_EQ(entity->EntityType, c.type);
      EXPECT_TRUE(said.empty()) << Log();
    }
  }
  const char* const typeNames[] = {"None", "Inventory", "Weapon", "Armor", "Ammo"};
  // Runs one step past each end of typeNames. Types -1 and 5 have no name and must leave the
  // attribute out, so such an entity reads back as type 0, by the absent case above.
  for (int type = -1; type <= 5; ++type) {
    SCOPED_TRACE(type);
    XmlDocument doc = XmlDocument::Parse("<VelmorEntity/>", "Entity.xml");
    E entity;
    entity.EntityType = type;
    entity.SaveToNode(doc.Root());
    if (type >= 0 && type <= 4) {
      EXPECT_EQ(xml::Attribute(doc.Root(), "EntityType"), typeNames[type]);
    } else {
      // Asks for the attribute itself rather than its value, so one written with empty text would
      // fail too.
      EXPECT_FALSE(xmlHasProp(doc.Root(), reinterpret_cast<const xmlChar*>("EntityType")));
    }
  }

  // Text that is no blast kind is a normal blast, said once; no attribute is one without a word.
  struct BlastCase {
    const char* text;
    int kind;
    bool said;
  };
  // Neither case nor spaces are forgiven: "stun" and " EMP" both become 0 with a warning. Empty
  // text also warns here, unlike an empty EntityType.
  const BlastCase blasts[] = {{nullptr, 0, false}, {"NORMAL", 0, false}, {"STUN", 1, false},
                              {"EMP", 2, false},   {"", 0, true},        {"stun", 0, true},
                              {"NONE", 0, true},   {" EMP", 0, true}};
  for (const BlastCase& c : blasts) {
    SCOPED_TRACE(c.text ? c.text : "(absent)");
    const std::size_t before = Log().size();
    const XmlDocument doc = OneAttribute("VelmorEntity", "ExplosionType", c.text);
    EXPECT_EQ(VelmorEntity::CreateFromNode(doc.Root())->ExplosionType, c.kind);
    // Stays empty for the cases that should be silent, so the one comparison below checks both the
    // wording and the silence.
    std::vector<std::string> expected;
    if (c.said) {
      expected.push_back(
          "**Warning** - (memory) line 0: element VelmorEntity: attribute "
          "ExplosionType \"" +
          std::string(c.text) + "\" is none of NORMAL, STUN or EMP; read as NORMAL");
    }
    EXPECT_EQ(LinesOf(Log().substr(before)), expected);
  }
  const char* const blastNames[] = {"NORMAL", "STUN", "EMP"};
  // Kinds -1 and 3 lie just outside the three names and are written without an attribute, which
  // reads back as 0 with no warning.
  for (int kind = -1; kind <= 3; ++kind) {
    SCOPED_TRACE(kind);
    XmlDocument doc = XmlDocument::Parse("<VelmorEntity/>", "Entity.xml");
    E entity;
    entity.ExplosionType = kind;
    entity.SaveToNode(doc.Root());
    if (kind >= 0 && kind <= 2) {
      EXPECT_EQ(xml::Attribute(doc.Root(), "ExplosionType"), blastNames[kind]);
    } else {
      EXPECT_FALSE(xmlHasProp(doc.Root(), reinterpret_cast<const xmlChar*>("ExplosionType")));
    }
  }
}

TEST_F(EntityFieldPinsTest, AWarningNamesTheElementNotTheEntity) {
  // The tag is Object, not VelmorEntity, to show that the warning takes the tag as it stands in
  // the document. EntityName is given so that its absence from the message means something.
  const XmlDocument doc = XmlDocument::Parse(
      "<Object EntityName=\"Crate\" HitPoints=\"lots\" Useable=\"yes\"/>", "Level.xml");
  const std::size_t before = Log().size();
  // Unreadable values don't stop the entity from being created; they fall back to 0 and False.
  ASSERT_TRUE(VelmorEntity::CreateFromNode(doc.Root()));
  const std::vector<std::string> expected = {
      "**Warning** - Level.xml line 1: element Object: attribute HitPoints \"lots\" is not a "
      "number; read as 0",
      "**Warning** - Level.xml line 1: element Object: attribute Useable \"yes\" is neither True "
      "nor False; read as False"};
  // The order counts as well: HitPoints is reported before Useable.
  EXPECT_EQ(LinesOf(Log().substr(before)), expected);
}

TEST_F(EntityFieldPinsTest, EachCopyTakesItsFields) {
  // Clone's result is cast back to E because the rows point at members of E; a clone of another
  // class would come out null.
  ExpectCopied(kRows, kClone, [](E& from) { return std::dynamic_pointer_cast<E>(from.Clone(1)); });
  ExpectCopied(kRows, kCloneTo, [](E& from) {
    // CloneTo needs a target that exists, so a fresh entity with default values receives the copy.
    auto to = std::make_shared<E>();
    from.CloneTo(*to, 1);
    return to;
  });
}

// What the copies make beside the values: the mechanism's body kind (its collision setting stays
// behind) and effects of their own.
TEST_F(EntityFieldPinsTest, CopiesGetTheirOwnMechanismAndEffects) {
  // Both settings are given non-default-looking text on purpose: the body kind has to arrive in
  // the copy, while the collision setting, True here, has to be 0 there.
  const XmlDocument doc = XmlDocument::Parse(
      "<VelmorEntity EntityName=\"Barrel\"><ControlMechanism BodyType=\"SPHERE\" "
      "ContinuousCollision=\"True\"/></VelmorEntity>",
      "Entity.xml");
  const auto barrel = VelmorEntity::CreateFromNode(doc.Root());
  ASSERT_TRUE(barrel);
  // Pass 0 uses Clone and pass 1 uses CloneTo. The entity made at the top of the loop is the
  // target for CloneTo only; Clone replaces it with its own result.
  for (int into = 0; into < 2; ++into) {
    SCOPED_TRACE(into);
    std::shared_ptr<VelmorEntity> copy = std::make_shared<E>();
    if (into == 1) {
      barrel->CloneTo(*copy, 1);
    } else {
      copy = barrel->Clone(1);
    }
    ASSERT_TRUE(copy && copy->PhysicsControlMechanism);
    // Compares pointers: a copy sharing the source's mechanism would fail here even though its
    // values matched.
    EXPECT_NE(copy->PhysicsControlMechanism, barrel->PhysicsControlMechanism);
    EXPECT_EQ(copy->PhysicsControlMechanism->BodyType,
              VelmorEntityControlMechanism::PHYSICSBODYTYPE_NOCONTROLBOUNDINGSPHERE);
    EXPECT_EQ(copy->PhysicsControlMechanism->ContinuousCollision, 0);
  }
}

}  // namespace
}  // namespace velmor::test
