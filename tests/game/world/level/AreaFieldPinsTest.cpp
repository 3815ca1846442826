// The area element field by field: the attribute each field is written to and in what form, how
// its text reads back, what is said, and what a clone takes.

#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "foundation/xml/XmlDocument.h"
#include "game/world/level/VelmorArea.h"
#include "tests/game/world/FieldPinsTestSupport.h"

namespace velmor::test {
namespace {

using pins::Rule;
using A = VelmorArea;

constexpr unsigned kClone = 1;
constexpr unsigned kNone = 0;

#define ROW(attribute, rule, member, copies) PIN_ROW(A, attribute, rule, member, copies)

// Every field in the order the element is written. The numbers read their leading number without
// a word (BaseScale has a test of its own: its absence is said).
const std::vector<pins::Row<A>> kRows = {
    ROW("AreaName", kText, Name, kClone),
    ROW("BaseMeshFilenameAndPath", kPath, BaseMeshFilenameAndPath, kClone),
    ROW("PhysicsMeshFilenameAndPath", kPath, PhysicsMeshFilenameAndPath, kClone),
    ROW("FloorMeshFilenameAndPath", kPath, FloorMeshFilenameAndPath, kClone),
    ROW("ShadowMeshFilenameAndPath", kPath, ShadowMeshFilenameAndPath, kClone),
    ROW("BaseOffsetX", kLeadingFloat, BaseOffsetX, kClone),
    ROW("BaseOffsetY", kLeadingFloat, BaseOffsetY, kClone),
    ROW("BaseOffsetZ", kLeadingFloat, BaseOffsetZ, kClone),
    ROW("BaseScale", kOwnTest, BaseScale, kClone),
    ROW("PhysicsOffsetX", kLeadingFloat, PhysicsOffsetX, kClone),
    ROW("PhysicsOffsetY", kLeadingFloat, PhysicsOffsetY, kClone),
    ROW("PhysicsOffsetZ", kLeadingFloat, PhysicsOffsetZ, kClone),
    ROW("PhysicsScale", kLeadingFloat, PhysicsScale, kClone),
    ROW("FloorOffsetX", kLeadingFloat, FloorOffsetX, kClone),
    ROW("FloorOffsetY", kLeadingFloat, FloorOffsetY, kClone),
    ROW("FloorOffsetZ", kLeadingFloat, FloorOffsetZ, kClone),
    ROW("FloorScale", kLeadingFloat, FloorScale, kClone),
    ROW("ShadowOffsetX", kLeadingFloat, ShadowOffsetX, kClone),
    ROW("ShadowOffsetY", kLeadingFloat, ShadowOffsetY, kClone),
    ROW("ShadowOffsetZ", kLeadingFloat, ShadowOffsetZ, kClone),
    ROW("ShadowScale", kLeadingFloat, ShadowScale, kClone),
    ROW("OnHitParticleSystemCategory", kText, OnHitParticleSystemCategory, kClone),
    ROW("OnHitParticleSystemName", kText, OnHitParticleSystemName, kClone),
    ROW("OnHitParticleSystemOffsetX", kLeadingFloat, OnHitParticleSystemOffset.x, kClone),
    ROW("OnHitParticleSystemOffsetY", kLeadingFloat, OnHitParticleSystemOffset.y, kClone),
    ROW("OnHitParticleSystemOffsetZ", kLeadingFloat, OnHitParticleSystemOffset.z, kClone),
    ROW("PhysicsMaterial", kText, PhysicsMaterialName, kClone),
    // The object's own values a clone takes, its place but not its orientation.
    ROW(nullptr, kNotSaved, DevModeEnabled, kClone),
    ROW(nullptr, kNotSaved, CatalogueCategory, kClone),
    ROW(nullptr, kNotSaved, CatalogueName, kClone),
    ROW(nullptr, kNotSaved, ShadowCastingEnabled, kClone),
    ROW(nullptr, kNotSaved, ShadowReceivingEnabled, kClone),
    ROW(nullptr, kNotSaved, XPos, kClone),
    ROW(nullptr, kNotSaved, YPos, kClone),
    ROW(nullptr, kNotSaved, ZPos, kClone),
    ROW(nullptr, kNotSaved, Enabled, kClone),
    ROW(nullptr, kNotSaved, XOrientation, kNone),
    ROW(nullptr, kNotSaved, YOrientation, kNone),
    ROW(nullptr, kNotSaved, ZOrientation, kNone),
    ROW(nullptr, kNotSaved, WOrientation, kNone),
};

#undef ROW

class AreaFieldPinsTest : public pins::FieldPinsTest<A> {
 protected:
  void SetUp() override {
    pins::FieldPinsTest<A>::SetUp();
    file_ = "Area.xml";
    element_ = "VelmorArea";
    // Without a base scale a reading says so (see its own test).
    always_ = {{"BaseScale", "1"}};
  }
};

TEST_F(AreaFieldPinsTest, TheElementIsWrittenInItsOrder) {
  std::vector<std::string> names;
  for (const auto& row : kRows) {
    if (row.attribute) names.emplace_back(row.attribute);
  }
  EXPECT_EQ(WrittenNames(), names);
}

TEST_F(AreaFieldPinsTest, EveryFieldReadsAndWritesByItsRule) {
  ExpectEveryRule(kRows);
}

TEST_F(AreaFieldPinsTest, AMissingOrEmptyBaseScaleIsSaidAndReadsZero) {
  struct Case {
    const char* text;
    float value;
    bool said;
  };
  const Case cases[] = {{"2", 2.0f, false},
                        {"2.5m", 2.5f, false},
                        {"x", 0.0f, false},
                        {"", 0.0f, true},
                        {nullptr, 0.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(absent)");
    std::string xml = "<VelmorArea AreaName=\"Yard\"";
    if (c.text) xml += std::string(" BaseScale=\"") + c.text + "\"";
    xml += "/>";
    const XmlDocument doc = XmlDocument::Parse(xml, "Area.xml");
    const std::size_t before = Log().size();
    const auto area = A::CreateFromNode(doc.Root());
    ASSERT_TRUE(area);
    EXPECT_EQ(area->BaseScale, c.value);
    std::vector<std::string> expected;
    if (c.said) {
      expected.emplace_back(
          "**Warning** - Area.xml line 1: area \"Yard\" has no BaseScale; its mesh is scaled to 0");
    }
    EXPECT_EQ(LinesOf(Log().substr(before)), expected);
  }
  for (const auto& w : pins::FloatWritings()) {
    XmlDocument doc = XmlDocument::Parse("<VelmorArea/>", "Area.xml");
    A area;
    area.BaseScale = w.value;
    area.SaveToNode(doc.Root());
    EXPECT_EQ(xml::Attribute(doc.Root(), "BaseScale"), w.text);
  }
}

TEST_F(AreaFieldPinsTest, BrushesAreWrittenOnlyWithABaseMesh) {
  const auto childrenOf = [](const std::string& baseMesh) {
    XmlDocument doc = XmlDocument::Parse("<VelmorArea/>", "Area.xml");
    A area;
    area.BaseMeshFilenameAndPath = baseMesh;
    area.SaveToNode(doc.Root());
    std::vector<std::string> names;
    for (xmlNode* child : xml::ChildElements(doc.Root())) {
      names.emplace_back(reinterpret_cast<const char*>(child->name));
    }
    return names;
  };
  EXPECT_TRUE(childrenOf("").empty());
  EXPECT_EQ(childrenOf("Levels/Yard/Floor.x"),
            (std::vector<std::string>{"BrushProperties", "ShadowBrushProperties"}));
}

TEST_F(AreaFieldPinsTest, ACloneTakesItsFields) {
  ExpectCopied(kRows, kClone, [](A& from) { return from.Clone(1); });
}

}  // namespace
}  // namespace velmor::test
