/*
 * Checks how source texts are turned into captions from GameText.xml. A test puts a table into the
 * program folder, picks a language, loads the table and then asks for translations, comparing the
 * returned text, the entry's id and the log. The table, its entries and the record of warnings
 * already given are static state, which Shutdown clears, so the tests also cover what a second run
 * sees. The last test works on the entry array alone, without any table file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/content/VelmorLocalizationManager.h"
#include "tests/support/ShellTestSupport.h"

using velmor::test::Fixture;
using velmor::test::ReadFile;
using velmor::test::WriteFile;

namespace {

// Searches again one character after each match's start, so overlapping matches count too: "aa"
// occurs twice in "aaa". The part must not be empty, since an empty one matches at every position.
int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

class LocalizationTest : public velmor::test::ShellTest {
 protected:
  // Stores the fixture under the name the manager reads, whatever the fixture is called, so it has
  // to run before LoadAllText.
  void Use(const std::string& fixture) {
    WriteFile(dir.File("GameText.xml"), ReadFile(Fixture("shell/" + fixture)));
  }
};

TEST_F(LocalizationTest, TranslatesByExactSourceTextInTheCurrentLanguage) {
  Use("GameText.xml");
  VelmorLocalizationManager::SetLanguage("English");
  EXPECT_EQ("English", VelmorLocalizationManager::GetLanguage());
  VelmorLocalizationManager::LoadAllText();

  struct Case {
    const char* text;
    const char* translation;
    int id;  // -1: left alone
  };
  for (const Case& c : std::vector<Case>{
           {"Load Game", "Load Game", 0},
           {"Quit", "", 1},            // the row has no English attribute
           {"Options", "Options", 3},  // the later row of the same text wins
           {"load game", "load game", -1},
           {"Save Game", "Save Game", -1},
           {"", "", -1},
       }) {
    // Reset for every case, because a failed lookup leaves the caller's id alone and would
    // otherwise show the previous case's result.
    int id = -1;
    EXPECT_EQ(c.translation, VelmorLocalizationManager::TranslateText(c.text, id)) << c.text;
    EXPECT_EQ(c.id, id) << c.text;
  }
  // Every row keeps its place in the entry array, the replaced one included.
  const auto& entries = VelmorLocalizationWordEntry::Entries();
  // Five rows give five entries but only four table keys, as "Options" occurs twice. Its first row
  // stays at index 2 with "Settings", while lookups reach the later one at index 3.
  ASSERT_EQ(5u, entries.size());
  EXPECT_EQ("Settings", entries[2]->TranslatedWord);
  EXPECT_EQ(4, entries[4]->id);
  EXPECT_EQ(4u, VelmorLocalizationManager::WordTable().size());
}

TEST_F(LocalizationTest, EveryRequestIsLogged) {
  Use("GameText.xml");
  VelmorLocalizationManager::SetLanguage("French");
  VelmorLocalizationManager::LoadAllText();
  int id = 0;
  EXPECT_EQ("Options", VelmorLocalizationManager::TranslateText("Options", id));
  VelmorLocalizationManager::TranslateText("Quit", id);
  VelmorLocalizationManager::TranslateText("Nothing", id);
  VelmorLocalizationManager::TranslateText("", id);
  // The whole log is compared, so the order matters as well: each request is traced before its
  // outcome, and an empty text gets a warning of its own.
  EXPECT_EQ(
      "VelmorLocalizationManager- Request to translate:Options\r\n"
      "VelmorLocalizationManager- Translated to:Options\r\n"
      "VelmorLocalizationManager- Request to translate:Quit\r\n"
      "VelmorLocalizationManager- Translated to:Quitter\r\n"
      "VelmorLocalizationManager- Request to translate:Nothing\r\n"
      "VelmorLocalizationManager- Warning: Could not translate:Nothing\r\n"
      "VelmorLocalizationManager- Request to translate:\r\n"
      "VelmorLocalizationManager- Warning: Null translation requested!\r\n",
      Log());
}

// Every interface load asks for its captions again: a text without a translation is said once a
// run, each other text once too, an empty caption once, and the requests are still traced every
// time.
TEST_F(LocalizationTest, AnUntranslatedTextIsSaidOnceARun) {
  Use("GameText.xml");
  VelmorLocalizationManager::SetLanguage("French");
  VelmorLocalizationManager::LoadAllText();
  int id = 0;
  // Each pass stands for one interface load. After three passes a text has three request lines but
  // a single warning.
  for (int load = 0; load < 3; ++load) {
    EXPECT_EQ("Nothing", VelmorLocalizationManager::TranslateText("Nothing", id));
    EXPECT_EQ("Else", VelmorLocalizationManager::TranslateText("Else", id));
    EXPECT_EQ("", VelmorLocalizationManager::TranslateText("", id));
  }
  // Copied before the restart below, so these counts cover the first run only.
  const std::string log = Log();
  for (const char* text : {"Nothing", "Else"}) {
    const std::string warning =
        std::string("VelmorLocalizationManager- Warning: Could not translate:") + text + "\r\n";
    const std::string request =
        std::string("VelmorLocalizationManager- Request to translate:") + text + "\r\n";
    EXPECT_EQ(CountOf(log, warning), 1) << text;
    EXPECT_EQ(CountOf(log, request), 3) << text;
  }
  EXPECT_EQ(CountOf(log, "Warning: Null translation requested!\r\n"), 1);
  // A new run (the game taken down and started again) says it again.
  VelmorLocalizationManager::Shutdown();
  // The log carries on across Shutdown while the record of warned texts does not, so the count
  // below is one warning from each run, 1 + 1 = 2.
  VelmorLocalizationManager::LoadAllText();
  VelmorLocalizationManager::TranslateText("Nothing", id);
  EXPECT_EQ(CountOf(Log(), "Warning: Could not translate:Nothing\r\n"), 2);
}

TEST_F(LocalizationTest, MissingOrBrokenTableLeavesTextsUnchangedAndIsReported) {
  // The empty name writes no file and stands for the missing table. It has to come first, because
  // a file written by Use stays in the folder for the following pass.
  for (const char* fixture : {"", "GameTextBroken.xml"}) {
    SCOPED_TRACE(fixture);
    if (*fixture) Use(fixture);
    VelmorLocalizationManager::SetLanguage("English");
    EXPECT_EQ(0, VelmorLocalizationManager::LoadAllText());
    EXPECT_TRUE(VelmorLocalizationManager::WordTable().empty());
    // A value other than 0 or -1, so that an id overwritten with either of those would be noticed.
    int id = 7;
    EXPECT_EQ("Load Game", VelmorLocalizationManager::TranslateText("Load Game", id));
    EXPECT_EQ(7, id);
    EXPECT_NE(std::string::npos, Errors().find("Could not read GameText.xml"));
  }
}

TEST_F(LocalizationTest, ShutdownForgetsEveryText) {
  Use("GameText.xml");
  VelmorLocalizationManager::SetLanguage("French");
  VelmorLocalizationManager::LoadAllText();
  int id = -1;
  EXPECT_EQ("Charger une partie", VelmorLocalizationManager::TranslateText("Load Game", id));
  VelmorLocalizationManager::Shutdown();
  EXPECT_TRUE(VelmorLocalizationWordEntry::Entries().empty());
  // With the table gone, the text comes back as it was given, just like one that never had a
  // translation.
  EXPECT_EQ("Load Game", VelmorLocalizationManager::TranslateText("Load Game", id));
}

TEST(LocalizationWordEntryTest, EntriesTakeConsecutivePositionsAndNeverRunPastTheArray) {
  // Room is prepared for one entry but two are created, so the array has to grow and the second
  // still gets the next id.
  VelmorLocalizationWordEntry::Prepare(1);
  auto a = VelmorLocalizationWordEntry::Create("a", "A");
  auto b = VelmorLocalizationWordEntry::Create("b", "B");
  EXPECT_EQ(0, a->id);
  EXPECT_EQ(1, b->id);
  ASSERT_EQ(2u, VelmorLocalizationWordEntry::Entries().size());
  EXPECT_EQ(b, VelmorLocalizationWordEntry::Entries()[1]);
  // A negative size counts as none: the old entries are dropped and ids start at 0 again.
  VelmorLocalizationWordEntry::Prepare(-3);
  EXPECT_TRUE(VelmorLocalizationWordEntry::Entries().empty());
  EXPECT_EQ(0, VelmorLocalizationWordEntry::Create("c", "C")->id);
  // The entries are static and this test has no fixture to tidy up, so it empties them itself for
  // whichever test runs next.
  VelmorLocalizationWordEntry::Clear();
}

}  // namespace
