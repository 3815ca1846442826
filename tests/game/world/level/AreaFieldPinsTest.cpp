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

// Every field in the order the element is written. The numbers read their leading number, by a
// rule of the area's own (TheNumbersReadTheirLeadingNumber).
const std::vector<pins::Row<A>> kRows = {
    ROW("AreaName", kText, Name, kClone),
    ROW("BaseMeshFilenameAndPath", kPath, BaseMeshFilenameAndPath, kClone),
    ROW("PhysicsMeshFilenameAndPath", kPath, PhysicsMeshFilenameAndPath, kClone),
    ROW("FloorMeshFilenameAndPath", kPath, FloorMeshFilenameAndPath, kClone),
    ROW("ShadowMeshFilenameAndPath", kPath, ShadowMeshFilenameAndPath, kClone),
    ROW("BaseOffsetX", kOwnTest, BaseOffsetX, kClone),
    ROW("BaseOffsetY", kOwnTest, BaseOffsetY, kClone),
    ROW("BaseOffsetZ", kOwnTest, BaseOffsetZ, kClone),
    ROW("BaseScale", kOwnTest, BaseScale, kClone),
    ROW("PhysicsOffsetX", kOwnTest, PhysicsOffsetX, kClone),
    ROW("PhysicsOffsetY", kOwnTest, PhysicsOffsetY, kClone),
    ROW("PhysicsOffsetZ", kOwnTest, PhysicsOffsetZ, kClone),
    ROW("PhysicsScale", kOwnTest, PhysicsScale, kClone),
    ROW("FloorOffsetX", kOwnTest, FloorOffsetX, kClone),
    ROW("FloorOffsetY", kOwnTest, FloorOffsetY, kClone),
    ROW("FloorOffsetZ", kOwnTest, FloorOffsetZ, kClone),
    ROW("FloorScale", kOwnTest, FloorScale, kClone),
    ROW("ShadowOffsetX", kOwnTest, ShadowOffsetX, kClone),
    ROW("ShadowOffsetY", kOwnTest, ShadowOffsetY, kClone),
    ROW("ShadowOffsetZ", kOwnTest, ShadowOffsetZ, kClone),
    ROW("ShadowScale", kOwnTest, ShadowScale, kClone),
    ROW("OnHitParticleSystemCategory", kText, OnHitParticleSystemCategory, kClone),
    ROW("OnHitParticleSystemName", kText, OnHitParticleSystemName, kClone),
    ROW("OnHitParticleSystemOffsetX", kOwnTest, OnHitParticleSystemOffset.x, kClone),
    ROW("OnHitParticleSystemOffsetY", kOwnTest, OnHitParticleSystemOffset.y, kClone),
    ROW("OnHitParticleSystemOffsetZ", kOwnTest, OnHitParticleSystemOffset.z, kClone),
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

// A number reads as the number its text begins with and is written as "%#.9g". Text that is not
// one number is said once; a number past a Float's range too, and it reads as 0, as its infinity
// read once it was written: a save and load gave the level another value.
TEST_F(AreaFieldPinsTest, TheNumbersReadTheirLeadingNumber) {
  warningPrefix_ = "**Warning** - Area.xml line 1: element VelmorArea: ";
  const char* notANumber = "is not a number; read as 0.00000000";
  const char* beyond = "is beyond the range of a Float; read as 0.00000000";
  const std::vector<pins::Reading<float>> readings = {
      {"0.1", 0.1f},
      {"-2.5e3", -2500.0f},
      {" 7", 7.0f},
      {"3.40282347e+38", std::numeric_limits<float>::max()},
      {"2.5m", 2.5f, "is not a number; read as 2.50000000"},
      {"1.5x", 1.5f, "is not a number; read as 1.50000000"},
      {"x", 0.0f, notANumber},
      {"", 0.0f, notANumber},
      {"inf", 0.0f, notANumber},
      {"1e39", 0.0f, beyond},
      {"-1e300", 0.0f, beyond},
      {"1e39m", 0.0f, beyond}};
  int numbers = 0;
  for (const auto& row : kRows) {
    if (row.rule != pins::Rule::kOwnTest) continue;
    SCOPED_TRACE(row.attribute);
    ++numbers;
    ExpectReadings(row, readings);
    // Without the attribute: 0 (BaseScale's absence is said, in the test below).
    if (std::string(row.attribute) != "BaseScale") {
      ExpectReadings(row, std::vector<pins::Reading<float>>{{nullptr, 0.0f}});
    }
    for (const auto& w : pins::FloatWritings()) EXPECT_EQ(WriteOne(row, w.value), w.text);
  }
  EXPECT_EQ(numbers, 19);
}

TEST_F(AreaFieldPinsTest, AMissingBaseScaleIsSaidAndReadsZero) {
  struct Case {
    const char* text;
    float value;
    bool said;
  };
  // Present but not a number (empty too), it is said as every number is (above).
  const Case cases[] = {{"2", 2.0f, false}, {nullptr, 0.0f, true}};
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
