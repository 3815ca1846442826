// The prefab element field by field: its own attributes and its place, how their text reads back
// and what is said, and what a clone takes.

#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/xml/XmlDocument.h"
#include "game/world/prefabs/VelmorPrefab.h"
#include "tests/game/world/FieldPinsTestSupport.h"
#include "tests/support/XmlElements.h"

namespace velmor::test {
namespace {

using pins::Rule;
using P = VelmorPrefab;

constexpr unsigned kClone = 1;
constexpr unsigned kNone = 0;

#define ROW(attribute, rule, member, copies) PIN_ROW(P, attribute, rule, member, copies)

// The fields the prefab reads itself, in the order they are written; the rest of the element is
// the object's shared attributes, written after them.
const std::vector<pins::Row<P>> kRows = {
    ROW("PrefabName", kText, Name, kClone),
    ROW("XPosition", kCoordinate, XPos, kClone),
    ROW("YPosition", kCoordinate, YPos, kClone),
    ROW("ZPosition", kCoordinate, ZPos, kClone),
    ROW("XOrientation", kFloat, XOrientation, kClone),
    ROW("YOrientation", kFloat, YOrientation, kClone),
    ROW("ZOrientation", kFloat, ZOrientation, kClone),
    ROW("WOrientation", kFloat, WOrientation, kClone),
    ROW(nullptr, kNotSaved, CatalogueCategory, kClone),
    ROW(nullptr, kNotSaved, CatalogueName, kClone),
    ROW(nullptr, kNotSaved, Enabled, kNone),
    ROW(nullptr, kNotSaved, DevModeEnabled, kNone),
    ROW(nullptr, kNotSaved, ShadowCastingEnabled, kNone),
};

#undef ROW

class PrefabFieldPinsTest : public pins::FieldPinsTest<P> {
 protected:
  void SetUp() override {
    pins::FieldPinsTest<P>::SetUp();
    file_ = "Prefab.xml";
    element_ = "VelmorPrefab";
    warningPrefix_ = "**Warning** - Prefab.xml line 1: prefab: ";
  }
};

TEST_F(PrefabFieldPinsTest, TheElementIsWrittenInItsOrder) {
  XmlDocument doc = XmlDocument::Parse("<VelmorPrefab/>", "Prefab.xml");
  P prefab;
  prefab.Name = "Gate";
  prefab.XPos = 1.5f;
  prefab.WOrientation = 1.0f;
  prefab.SaveToNode(doc.Root());
  EXPECT_EQ(ElementText(doc.Root()),
            "<VelmorPrefab PrefabName=\"Gate\" XPosition=\"1.50000000\" YPosition=\"0.00000000\" "
            "ZPosition=\"0.00000000\" XOrientation=\"0.00000000\" YOrientation=\"0.00000000\" "
            "ZOrientation=\"0.00000000\" WOrientation=\"1.00000000\" XScale=\"1.00000000\" "
            "YScale=\"1.00000000\" ZScale=\"1.00000000\" ShadowReceivingEnabled=\"False\" "
            "ShadowCastingEnabled=\"False\"/>");
}

TEST_F(PrefabFieldPinsTest, EveryFieldReadsAndWritesByItsRule) {
  ExpectEveryRule(kRows);
}

TEST_F(PrefabFieldPinsTest, AClonesTakesItsFields) {
  ExpectCopied(kRows, kClone, [](P& from) { return from.Clone(0); });
}

}  // namespace
}  // namespace velmor::test
