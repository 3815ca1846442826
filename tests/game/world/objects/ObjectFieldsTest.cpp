// A saved class's field table, read and written by SaveFields and LoadFields: what each kind
// writes, what an element missing or garbling an attribute reads as, and what is reported.

#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/xml/XmlDocument.h"
#include "game/world/objects/ObjectXml.h"
#include "tests/game/world/objects/ObjectTestSupport.h"
#include "tests/support/Logs.h"

namespace velmor::test {
namespace {

using world::FieldKind;

struct Probe {
  std::string Name, Label, File, Brush;
  int Count = 0, Open = 0, Shown = 0, Checked = 0, Kind = 0;
  float Size = 0.0f;
};

bool HasFile(const Probe& probe) {
  return !probe.File.empty();
}

const char* const kKinds[] = {"Zero", nullptr, "Two"};

const world::Field<Probe> kProbeFields[] = {
    {"ProbeName", &Probe::Name, FieldKind::kName, 0, world::Always},
    {"Label", &Probe::Label, FieldKind::kText},
    {"File", &Probe::File, FieldKind::kPath},
    {"Brush", &Probe::Brush, FieldKind::kBrushName},
    {"Count", &Probe::Count, FieldKind::kInt, 7},
    {"Open", &Probe::Open, FieldKind::kTrueFalse},
    {"Shown", &Probe::Shown, FieldKind::kTrueElseFalse, 1},
    {"Checked", &Probe::Checked, FieldKind::kCheckedFlag},
    {"Kind", &Probe::Kind, FieldKind::kChoice, 2, nullptr, kKinds},
    {"Size", &Probe::Size, FieldKind::kFloat, 0.5, HasFile},
};

// The element as text, as a file holds it.
std::string Dump(xmlNode* element) {
  xmlBufferPtr buffer = xmlBufferCreate();
  xmlNodeDump(buffer, element->doc, element, 0, 0);
  std::string text(reinterpret_cast<const char*>(xmlBufferContent(buffer)));
  xmlBufferFree(buffer);
  return text;
}

class ObjectFieldsTest : public LoggedFolderTest {
 protected:
  Probe Read(const std::string& element) {
    docs_.push_back(ParseNamed(element, "Probe.xml"));
    Probe probe;
    world::LoadFields(world::AttributeReader(docs_.back().Root(), "probe"), probe, kProbeFields);
    return probe;
  }

  std::vector<XmlDocument> docs_;
};

TEST_F(ObjectFieldsTest, EveryKindWritesInTableOrderAndReadsBack) {
  Probe probe{"P", "A label", "Dir/File.x", "Skin", -12, 1, 1, 1, 2, 0.1f};
  XmlDocument doc = ParseNamed("<Probe/>");
  world::SaveFields(doc.Root(), probe, kProbeFields);
  EXPECT_EQ(Dump(doc.Root()),
            "<Probe ProbeName=\"P\" Label=\"A label\" File=\"Dir/File.x\" Brush=\"Skin\" "
            "Count=\"-12\" Open=\"True\" Shown=\"True\" Checked=\"True\" Kind=\"Two\" "
            "Size=\"0.100000001\"/>");
  const Probe back = Read(Dump(doc.Root()));
  EXPECT_EQ(back.Name, "P");
  EXPECT_EQ(back.Label, "A label");
  EXPECT_EQ(back.File, "Dir/File.x");
  EXPECT_EQ(back.Brush, "Skin");
  EXPECT_EQ(back.Count, -12);
  EXPECT_EQ(std::vector<int>({back.Open, back.Shown, back.Checked, back.Kind}),
            std::vector<int>({1, 1, 1, 2}));
  EXPECT_EQ(back.Size, 0.1f);
  EXPECT_EQ(Log().find("**Warning**"), std::string::npos) << Log();
}

TEST_F(ObjectFieldsTest, ValuesWithoutASpellingWriteAsTheirKindSays) {
  // Flags hold only 0 and 1 and a choice only its named indexes; anything else is left out,
  // written "False", or (a checked flag) reported and made 0.
  Probe probe;
  probe.Open = 3;
  probe.Shown = 3;
  probe.Checked = 3;
  probe.Kind = 1;
  std::vector<std::pair<std::string, int>> reported;
  XmlDocument doc = ParseNamed("<Probe/>");
  world::SaveFields(doc.Root(), probe, kProbeFields,
                    [&](const char* name, int value) { reported.emplace_back(name, value); });
  const xmlNode* e = doc.Root();
  EXPECT_FALSE(HasAttribute(e, "Open"));
  EXPECT_EQ(AttributeOf(e, "Shown"), "False");
  EXPECT_EQ(AttributeOf(e, "Checked"), "False");
  EXPECT_FALSE(HasAttribute(e, "Kind"));
  EXPECT_EQ(reported, (std::vector<std::pair<std::string, int>>{{"Checked", 3}}));
  EXPECT_EQ(probe.Checked, 0);
  EXPECT_EQ(probe.Open, 3);
}

TEST_F(ObjectFieldsTest, MissingAndUnreadableAttributesReadTheirFallbacks) {
  const Probe bare = Read("<Probe/>");
  EXPECT_EQ(bare.Name, "");
  EXPECT_EQ(bare.Brush, "*");
  EXPECT_EQ(bare.Count, 7);
  EXPECT_EQ(bare.Shown, 1);
  EXPECT_EQ(bare.Kind, 2);
  EXPECT_EQ(bare.Size, 0.5f);
  // Only the name is reported missing: the size only matters once there is a file.
  EXPECT_NE(Log().find("**Warning** - Probe.xml line 1: probe: attribute ProbeName missing"),
            std::string::npos)
      << Log();
  EXPECT_EQ(Log().find("Size missing"), std::string::npos) << Log();

  const Probe odd = Read(
      "<Probe ProbeName=\"Odd\" File=\"Dir\\File.x\" Brush=\"\" Count=\"1e12\" Open=\"Yes\" "
      "Shown=\"\" Kind=\"One\"/>");
  EXPECT_EQ(odd.File, "Dir/File.x");
  EXPECT_EQ(odd.Brush, "*");
  EXPECT_EQ(odd.Count, 2147483647);
  EXPECT_EQ(odd.Open, 0);
  EXPECT_EQ(odd.Shown, 1);
  EXPECT_EQ(odd.Kind, 2);
  // Warnings after the name name the object.
  EXPECT_NE(Log().find("probe \"Odd\": attribute Size missing"), std::string::npos) << Log();
}

TEST_F(ObjectFieldsTest, AQuietReaderReportsNothing) {
  XmlDocument doc = ParseNamed("<Probe File=\"F\" Size=\"big\"/>");
  Probe probe;
  world::LoadFields(world::AttributeReader::Quiet(doc.Root()), probe, kProbeFields);
  EXPECT_EQ(probe.Size, 0.0f);
  EXPECT_EQ(Log().find("**Warning**"), std::string::npos) << Log();
}

// A table that copies as well: what each copy takes, a value held inside a member, and a value
// that is copied but has no attribute.
struct Pair {
  float Low = 0.0f, High = 0.0f;
};
struct Held {
  std::string Name, Note;
  int Rounds = 0;
  Pair Span;
};

float& HeldHigh(Held& held) {
  return held.Span.High;
}

const world::Field<Held> kHeldFields[] = {
    {"Name", &Held::Name, FieldKind::kText, 0, nullptr, {}, world::kNoCopy},
    {"Rounds", &Held::Rounds, FieldKind::kInt, 0, nullptr, {}, world::kCloneCopy},
    {"High", &HeldHigh, FieldKind::kFloat, 2.0},
    {nullptr, &Held::Note, FieldKind::kText, 0, nullptr, {}, world::kRecordCopy},
};

TEST_F(ObjectFieldsTest, EachCopyTakesItsFieldsAndUnsavedFieldsAreOnlyCopied) {
  const Held from{"Rifle", "Kept", 12, {0.5f, 4.5f}};
  Held clone;
  world::CopyFields(from, clone, kHeldFields, world::kCloneCopy);
  EXPECT_EQ(clone.Name, "");
  EXPECT_EQ(clone.Rounds, 12);
  EXPECT_EQ(clone.Span.High, 4.5f);
  EXPECT_EQ(clone.Span.Low, 0.0f);
  EXPECT_EQ(clone.Note, "");
  Held record;
  world::CopyFields(from, record, kHeldFields, world::kRecordCopy);
  EXPECT_EQ(record.Rounds, 0);
  EXPECT_EQ(record.Span.High, 4.5f);
  EXPECT_EQ(record.Note, "Kept");

  Held saved = from;
  XmlDocument doc = ParseNamed("<Held/>");
  world::SaveFields(doc.Root(), saved, kHeldFields);
  EXPECT_EQ(Dump(doc.Root()), "<Held Name=\"Rifle\" Rounds=\"12\" High=\"4.50000000\"/>");
  XmlDocument bare = ParseNamed("<Held/>");
  Held read{"", "Note", 0, {}};
  world::LoadFields(world::AttributeReader::Quiet(bare.Root()), read, kHeldFields);
  EXPECT_EQ(read.Span.High, 2.0f);
  EXPECT_EQ(read.Note, "Note");
}

}  // namespace
}  // namespace velmor::test
