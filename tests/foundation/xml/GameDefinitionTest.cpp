// The tests' editor of a game definition: attributes set by element, the rest of the file kept, and
// a request it cannot carry out a clear failure of the calling test with the file untouched.

#include "tests/support/GameDefinition.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <string>
#include <vector>

#include "foundation/xml/XmlDocument.h"
#include "tests/support/Files.h"
#include "tests/support/Logs.h"

namespace velmor::test {
namespace {

class GameDefinitionTest : public LoggedFolderTest {};

TEST_F(GameDefinitionTest, SetsAttributesOnANestedElementAndKeepsTheRest) {
  const std::string file = dir.File("Game.XML");
  // There are two Options elements, a comment and a nested level, so an edit that hits the wrong
  // element or drops its neighbours shows up.
  WriteFile(file,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<Game Title=\"T\" Main=\"Scripts/Start.lua\">\n"
            "  <!-- the options -->\n"
            "  <Options Sound=\"On\" Music=\"Off\"/>\n"
            "  <Options Sound=\"Second\"/>\n"
            "  <Levels><Level Name=\"A\"/></Levels>\n"
            "</Game>\n");
  // The path begins with the root's own name. The new value contains an ampersand, quotes and
  // angle brackets, which have to be escaped in the file to be read back unchanged.
  SetGameDefinition(file, "Game/Options", {{"Sound", "Off"}, {"Credits", "Tom & \"Jerry\" <3>"}});

  const XmlDocument doc = XmlDocument::Parse(ReadFile(file), file);
  ASSERT_NE(doc, nullptr);
  const xmlNode* game = doc.Root();
  EXPECT_EQ(xml::Attribute(game, "Title"), "T");
  EXPECT_EQ(xml::Attribute(game, "Main"), "Scripts/Start.lua");
  // The root must not pick up the attribute meant for its child.
  EXPECT_EQ(xml::Attribute(game, "Sound"), "");
  const std::vector<xmlNode*> options = xml::ChildElements(game, "Options");
  ASSERT_EQ(options.size(), 2U);
  EXPECT_EQ(xml::Attribute(options[0], "Sound"), "Off");  // there already: a new value
  EXPECT_EQ(xml::Attribute(options[0], "Music"), "Off");
  EXPECT_EQ(xml::Attribute(options[0], "Credits"), "Tom & \"Jerry\" <3>");  // not there: added
  // Where several elements match the path, only the first is edited.
  EXPECT_EQ(xml::Attribute(options[1], "Sound"), "Second");
  const std::vector<xmlNode*> levels = xml::ChildElements(xml::ChildElements(game, "Levels").at(0));
  ASSERT_EQ(levels.size(), 1U);
  EXPECT_EQ(xml::Attribute(levels[0], "Name"), "A");

  // The root's own attributes by the short form; the value set before stays.
  SetGameDefinition(file, {{"Main", "Scripts/Other.lua"}});
  const XmlDocument again = XmlDocument::Parse(ReadFile(file), file);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(xml::Attribute(again.Root(), "Main"), "Scripts/Other.lua");
  // The second edit works on the file written by the first, so the earlier value must still be
  // there.
  EXPECT_EQ(xml::Attribute(xml::ChildElements(again.Root(), "Options").at(0), "Sound"), "Off");
}

TEST_F(GameDefinitionTest, WhatItCannotDoFailsTheTestAndLeavesTheFileAsItWas) {
  // A case gives the file's text, the element to edit and a piece of the message that the failure
  // must contain; the first field only labels the trace.
  struct Case {
    const char* what;
    std::string text;
    std::string element;
    std::string says;
  };
  const std::string game = "<Game Title=\"T\"><Options Sound=\"On\"/></Game>";
  // The message names the path up to the first step that is missing: for Game/Audio/Options that
  // is Game/Audio. In the first row Sound exists only as an attribute, so it is not found as an
  // element.
  const std::vector<Case> cases = {
      {"a missing nested element", game, "Game/Options/Sound", "has no element Game/Options/Sound"},
      {"a missing element on the way", game, "Game/Audio/Options", "has no element Game/Audio"},
      {"another root", game, "Level", "has no element Level"},
      {"text the writer would lose", "<Game><Intro>Hello</Intro></Game>", "Game",
       "element Intro holds text"},
      {"a file that is not XML", "<Game Title=\"T\"", "Game", "is not a well-formed XML document"},
  };
  const std::string file = dir.File("Game.XML");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The file is written anew for each case, so the comparison at the end has a known starting
    // text.
    WriteFile(file, c.text);
    testing::TestPartResultArray failures;
    {
      // While this reporter exists, failures on this thread are collected in the array instead of
      // failing the running test. The inner block ends its life before the assertions below, which
      // would otherwise be collected too and go unnoticed.
      const testing::ScopedFakeTestPartResultReporter intercept(
          testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
      SetGameDefinition(file, c.element, {{"Sound", "Off"}});
    }
    // One request gives exactly one failure, not a chain of them.
    ASSERT_EQ(failures.size(), 1);
    const testing::TestPartResult& failure = failures.GetTestPartResult(0);
    // The failure must be a fatal one, as an ASSERT or FAIL raises.
    EXPECT_TRUE(failure.fatally_failed());
    EXPECT_NE(std::string(failure.message()).find(c.says), std::string::npos) << failure.message();
    // The comparison is byte for byte, so even rewriting the file with the same meaning would be
    // caught.
    EXPECT_EQ(ReadFile(file), c.text);
  }
}

}  // namespace
}  // namespace velmor::test
