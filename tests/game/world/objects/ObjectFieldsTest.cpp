// A saved class's field table, read and written by SaveFields and LoadFields: what each kind
// writes, what an element missing or garbling an attribute reads as, and what is reported.

#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlText.h"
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

TEST_F(ObjectFieldsTest, AQuietReaderReportsOnlyWhatItCannotRead) {
  // Missing attributes pass without a word; a value not of its kind or outside its set is
  // reported all the same, naming the file, line, element and attribute, and what it reads as.
  XmlDocument doc = ParseNamed("<Probe File=\"F\" Size=\"big\" Kind=\"Three\" Open=\"Yes\"/>");
  Probe probe;
  world::LoadFields(world::AttributeReader::Quiet(doc.Root()), probe, kProbeFields);
  EXPECT_EQ(probe.Size, 0.0f);
  EXPECT_EQ(probe.Kind, 2);
  EXPECT_EQ(probe.Open, 0);
  const std::vector<std::string> expected = {
      "**Warning** - Level.xml line 1: element Probe: attribute Open \"Yes\" is neither True nor "
      "False; read as False",
      "**Warning** - Level.xml line 1: element Probe: attribute Kind \"Three\" is none of Zero or "
      "Two; read as Two",
      "**Warning** - Level.xml line 1: element Probe: attribute Size \"big\" is not a number; read "
      "as 0.00000000",
  };
  EXPECT_EQ(LogLines(), expected);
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

// The kinds of the saved game's own state and of elements that keep what they do not name, with
// fields inside members, class-wide fields and a choice whose names read as other values.
struct Point {
  float x = 0.0f, y = 0.0f;
};
struct Keeper {
  std::string Name = "Old";
  int Whole = 9, Flag = 9, Choice = 9;
  Point Place;
  float Unread = 9.0f;
};
int g_shared = 9;
int TwoAsOne(int index) {
  return index == 2 ? 1 : index;
}
const world::Field<Keeper> kKeeperFields[] = {
    {"KeptName", &Keeper::Name, FieldKind::kNameOrKeep},
    {"Whole", &Keeper::Whole, FieldKind::kLeadingInt},
    {"Flag", &Keeper::Flag, FieldKind::kTrueFalseOrKeep},
    {"Choice", &Keeper::Choice, FieldKind::kChoiceOrKeep, 0, nullptr, kKinds, world::kEveryCopy,
     &TwoAsOne},
    {"PlaceY", &world::Inside<&Keeper::Place, &Point::y, Keeper>, FieldKind::kFloat},
    {"Shared", &world::Shared<&g_shared, Keeper>, FieldKind::kLeadingInt},
    {"Unread", &Keeper::Unread, FieldKind::kWrittenFloat},
};

TEST_F(ObjectFieldsTest, KeepingKindsPartsAndClassWideFields) {
  const auto read = [this](const std::string& element) {
    docs_.push_back(ParseNamed(element, "Keeper.xml"));
    Keeper keeper;
    g_shared = 9;
    world::LoadFields(world::AttributeReader(docs_.back().Root(), "keeper"), keeper, kKeeperFields);
    return keeper;
  };
  const Keeper none = read("<Keeper/>");
  EXPECT_EQ(none.Name, "Old");
  EXPECT_EQ(none.Whole, 0);
  EXPECT_EQ(none.Flag, 9);
  EXPECT_EQ(none.Choice, 9);
  EXPECT_EQ(none.Place.y, 0.0f);
  EXPECT_EQ(g_shared, 0);
  EXPECT_EQ(none.Unread, 9.0f);
  const Keeper some = read(
      "<Keeper KeptName=\"New\" Whole=\"$1F\" Flag=\"Yes\" Choice=\"Two\" PlaceY=\"2.5\" "
      "Shared=\"%101\" Unread=\"1\"/>");
  EXPECT_EQ(some.Name, "New");
  EXPECT_EQ(some.Whole, 31);
  EXPECT_EQ(some.Flag, 9);
  EXPECT_EQ(some.Choice, 1);
  EXPECT_EQ(some.Place.y, 2.5f);
  EXPECT_EQ(g_shared, 5);
  EXPECT_EQ(some.Unread, 9.0f);
  EXPECT_NE(Log().find("Keeper.xml line 1: keeper \"New\": attribute Flag \"Yes\" is neither True "
                       "nor False"),
            std::string::npos)
      << Log();
  EXPECT_EQ(read("<Keeper Whole=\"1e3\" Flag=\"False\" Choice=\"Zero\"/>").Whole, 1);
  EXPECT_EQ(read("<Keeper Flag=\"False\" Choice=\"Zero\"/>").Flag, 0);
  EXPECT_EQ(read("<Keeper Choice=\"Zero\"/>").Choice, 0);

  // Written by the index's own name; 1 has none, as 9 is no flag.
  Keeper keeper = some;
  keeper.Choice = 2;
  g_shared = -4;
  XmlDocument doc = ParseNamed("<Keeper/>");
  world::SaveFields(doc.Root(), keeper, kKeeperFields);
  EXPECT_EQ(Dump(doc.Root()),
            "<Keeper KeptName=\"New\" Whole=\"31\" Choice=\"Two\" PlaceY=\"2.50000000\" "
            "Shared=\"-4\" Unread=\"9.00000000\"/>");
  // Written as text, the same attributes in the same order.
  xml::XmlElementText text{"Keeper", {}, {}};
  world::SaveFields(text, keeper, kKeeperFields);
  EXPECT_EQ(xml::RenderDocument(text),
            "<?xml version=\"1.0\"?>\n<Keeper KeptName=\"New\" Whole=\"31\" Choice=\"Two\" "
            "PlaceY=\"2.50000000\" Shared=\"-4\" Unread=\"9.00000000\"/>\n");
  g_shared = 9;
}

// A place bounded to the world, numbers read as their leading number (text that is not one said,
// and one past a Float's range said and read as 0, as its infinity would read once written), a
// choice the table writes but its class reads, and the copy into an object that exists.
struct Placed {
  float X = 9.0f, Scale = 9.0f;
  int Kind = 0, Note = 0;
};
const world::Field<Placed> kPlacedFields[] = {
    {"X", &Placed::X, FieldKind::kCoordinate},
    {"Scale", &Placed::Scale, FieldKind::kLeadingFloat, 1.0},
    {"Kind", &Placed::Kind, FieldKind::kWrittenChoice, 0, nullptr, kKinds},
    {"Note", &Placed::Note, FieldKind::kInt, 0, nullptr, {}, world::kCloneCopy},
};

TEST_F(ObjectFieldsTest, BoundedPlacesLeadingNumbersAndChoicesTheClassReads) {
  const auto read = [this](const std::string& element) {
    docs_.push_back(ParseNamed(element, "Placed.xml"));
    Placed placed;
    placed.Kind = 7;
    world::LoadFields(world::AttributeReader(docs_.back().Root(), "placed"), placed, kPlacedFields);
    return placed;
  };
  const Placed none = read("<Placed/>");
  EXPECT_EQ(none.X, 0.0f);
  EXPECT_EQ(none.Scale, 1.0f);
  EXPECT_EQ(none.Kind, 7);
  EXPECT_EQ(LogLines(), std::vector<std::string>{});
  const Placed odd = read("<Placed X=\"-5e6\" Scale=\"2.5cm\" Kind=\"Two\"/>");
  EXPECT_EQ(odd.X, -1.0e6f);
  EXPECT_EQ(odd.Scale, 2.5f);
  EXPECT_EQ(odd.Kind, 7);
  EXPECT_EQ(LogLines(),
            (std::vector<std::string>{
                "**Warning** - Placed.xml line 1: placed: attribute X \"-5e6\" is beyond the "
                "world's bounds; read as -1000000.00",
                "**Warning** - Placed.xml line 1: placed: attribute Scale \"2.5cm\" is not a "
                "number; read as 2.50000000"}));
  const Placed huge = read("<Placed Scale=\"-1e39cm\"/>");
  EXPECT_EQ(huge.Scale, 0.0f);
  ASSERT_EQ(LogLines().size(), 3u);
  EXPECT_EQ(LogLines().back(),
            "**Warning** - Placed.xml line 1: placed: attribute Scale \"-1e39cm\" is beyond the "
            "range of a Float; read as 0.00000000");

  Placed placed{0.5f, 2.0f, 2, 3};
  XmlDocument doc = ParseNamed("<Placed/>");
  world::SaveFields(doc.Root(), placed, kPlacedFields);
  EXPECT_EQ(Dump(doc.Root()),
            "<Placed X=\"0.500000000\" Scale=\"2.00000000\" Kind=\"Two\" Note=\"3\"/>");
  Placed into;
  world::CopyFields(placed, into, kPlacedFields, world::kIntoCopy);
  EXPECT_EQ(into.X, 0.5f);
  EXPECT_EQ(into.Kind, 2);
  EXPECT_EQ(into.Note, 0);
}

}  // namespace
}  // namespace velmor::test
