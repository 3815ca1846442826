/*
 * Tests the store for INI settings, both through the static manager and on single file objects, by
 * comparing answers and the exact bytes on disk. The first read of a name loads its file; a key
 * that is found leaves the disk alone, while a miss inserts the default and saves the whole file,
 * sorted by section and key. Writes change only the loaded copy until SaveFile or the next miss.
 * That copy goes on answering until it is cleared, so a test that changes the file on disk has to
 * clear first. A longer test runs random steps against a simple model of these rules.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/debug/TDebugger.h"
#include "foundation/ini/INIFileManager.h"
#include "tests/support/Files.h"
#include "tests/support/FreshState.h"
#include "tests/support/Logs.h"
#include "tests/support/Permissions.h"
#include "tests/support/TempDir.h"

using velmor::test::Fixture;
using velmor::test::ReadFile;
using velmor::test::TempDir;
using velmor::test::WithoutPermissionOverride;
using velmor::test::WriteFile;

namespace {

// The temporary folder is a member, so it exists before SetUp hands it to the manager. From then
// on the name "Game" stands for Game.ini in that folder.
class INIFileTest : public velmor::test::FreshStateTest {
 protected:
  void SetUp() override {
    FreshStateTest::SetUp();
    INIFileManager::Initialize(dir.Dir());
  }
  // Reads the disk on each call, so it shows what was saved and not what the manager holds in
  // memory.
  std::string Game() const { return ReadFile(dir.File("Game.ini")); }
  // Writes past the manager: a copy of Game that is already loaded does not notice.
  void SetGame(const std::string& bytes) { WriteFile(dir.File("Game.ini"), bytes); }

  TempDir dir;
};

}  // namespace

TEST_F(INIFileTest, ReadOfMissingFileReturnsDefaultAndWritesTwoLineFile) {
  EXPECT_EQ(INIFileManager::ReadInt("Game", "Graphics", "Width", 1024), 1024);
  EXPECT_EQ(Game(), "[Graphics]\r\nWidth=1024\r\n");
  // A successful save must not leave its temporary file behind.
  EXPECT_FALSE(std::filesystem::exists(dir.File("Game.ini.tmp")));
}

TEST_F(INIFileTest, FirstReadOfExistingFileReturnsStoredValueAndLeavesFileAlone) {
  SetGame("[Graphics]\r\nWidth=800\r\n");
  EXPECT_EQ(INIFileManager::ReadInt("Game", "Graphics", "Width", 1024), 800);
  // The same stored text answers in all three forms. The defaults differ from it, so an answer
  // that matches must come from the file.
  EXPECT_EQ(INIFileManager::ReadString("Game", "Graphics", "Width", "x"), "800");
  EXPECT_FLOAT_EQ(INIFileManager::ReadFloat("Game", "Graphics", "Width", 1.0f), 800.0f);
  EXPECT_EQ(Game(), "[Graphics]\r\nWidth=800\r\n");
}

// How lines of a stored file are read, and what the file looks like after the read (a miss adds
// the default and saves the file sorted).
TEST_F(INIFileTest, LinesAreTakenLiterally) {
  // Section names lose exactly one character at either end, so "[Caps] " is read as "Caps]". Where
  // the key is found, `after` equals `file` down to missing or bare line ends, as a hit saves
  // nothing.
  struct Case {
    const char* what;
    const char* file;
    const char* section;
    const char* key;
    const char* value;  // ReadString's answer, default "D"
    const char* after;  // the file after the read
  } cases[] = {
      {"keys are case-sensitive", "[Graphics]\r\nWidth=800\r\n", "Graphics", "width", "D",
       "[Graphics]\r\nWidth=800\r\nwidth=D\r\n"},
      {"sections are case-sensitive", "[Graphics]\r\nWidth=800\r\n", "graphics", "Width", "D",
       "[Graphics]\r\nWidth=800\r\n[graphics]\r\nWidth=D\r\n"},
      {"blanks around = belong to key and value", "[Graphics]\r\nWidth = 800\r\n", "Graphics",
       "Width ", " 800", "[Graphics]\r\nWidth = 800\r\n"},
      {"a key with blanks is not the bare key", "[Graphics]\r\nWidth = 800\r\n", "Graphics",
       "Width", "D", "[Graphics]\r\nWidth=D\r\nWidth = 800\r\n"},
      {"a blank after ] stays in the section name", "[Caps] \r\nX=1\r\n", "Caps]", "X", "1",
       "[Caps] \r\nX=1\r\n"},
      {"line without = has an empty key", "[A]\r\nhello\r\n\r\n", "A", "k", "D",
       "[A]\r\n=hello\r\n=\r\nk=D\r\n"},
      {"keys before the first section", "Top=1\r\n[S]\r\nK=2\r\n", "", "Top", "1",
       "Top=1\r\n[S]\r\nK=2\r\n"},
      {"only the first = splits", "[S]\r\nK=a=b\r\n", "S", "K", "a=b", "[S]\r\nK=a=b\r\n"},
      {"no line end at the end of the file", "[S]\r\nK=1", "S", "K", "1", "[S]\r\nK=1"},
      {"bare line feeds", "[S]\nA=1\nB=2\n", "S", "B", "2", "[S]\nA=1\nB=2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the copy loaded for the previous case would answer and the new file would not
    // be read.
    INIFileManager::ClearAll();
    SetGame(c.file);
    EXPECT_EQ(INIFileManager::ReadString("Game", c.section, c.key, "D"), c.value);
    EXPECT_EQ(Game(), c.after);
  }
}

TEST_F(INIFileTest, ValueFormsFollowTheText) {
  // As integers, "$" starts a hexadecimal and "%" a binary number; as floats both give 0.
  // Otherwise the leading number counts: "1e3" is 1 as an integer but 1000 as a float, and " -12x"
  // is -12. Text without a number gives 0, not the default.
  struct Case {
    const char* text;
    int asInt;
    float asFloat;
  } cases[] = {
      {"0.75", 0, 0.75f}, {"3", 3, 3.0f},         {"$1F", 31, 0.0f},   {"%101", 5, 0.0f},
      {"abc", 0, 0.0f},   {" -12x", -12, -12.0f}, {"1e3", 1, 1000.0f}, {"", 0, 0.0f},
  };
  std::string file = "[N]\r\n";
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    file += "K" + std::to_string(i) + "=" + cases[i].text + "\r\n";
  }
  SetGame(file);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::string key = "K" + std::to_string(i);
    // The default 99 matches none of the expected values, so it would show up if a key were
    // missed.
    EXPECT_EQ(INIFileManager::ReadInt("Game", "N", key, 99), cases[i].asInt) << cases[i].text;
    EXPECT_FLOAT_EQ(INIFileManager::ReadFloat("Game", "N", key, 99.0f), cases[i].asFloat)
        << cases[i].text;
  }
  EXPECT_EQ(Game(), file);  // every key was found
}

TEST_F(INIFileTest, NumbersWrittenAreKeptInAllThreeForms) {
  INIFileManager::ReadInt("Game", "Audio", "Force2D", 0);  // loads (and creates) the file
  // These writes rely on the read above, because a write to a file that is not loaded is dropped.
  INIFileManager::WriteFloat("Game", "Audio", "Volume", 0.1f);
  INIFileManager::WriteFloat("Game", "Audio", "Pan", -2.7f);
  INIFileManager::WriteInt("Game", "Audio", "Rate", 44100);
  INIFileManager::WriteString("Game", "Audio", "Gain", "$10");

  // Floats are stored with nine significant digits, enough to read back the same float. That shows
  // the nearest float to 0.1 as 0.100000001.
  EXPECT_EQ(INIFileManager::ReadString("Game", "Audio", "Volume", ""), "0.100000001");
  // Cut towards zero: -2.7 gives -2, not -3.
  EXPECT_EQ(INIFileManager::ReadInt("Game", "Audio", "Pan", 0), -2);
  EXPECT_FLOAT_EQ(INIFileManager::ReadFloat("Game", "Audio", "Rate", 0.0f), 44100.0f);
  // A value written as text is parsed like one from the file, so "$10" is 16.
  EXPECT_EQ(INIFileManager::ReadInt("Game", "Audio", "Gain", 0), 16);

  INIFileManager::SaveFile("Game");
  EXPECT_EQ(Game(),
            "[Audio]\r\nForce2D=0\r\nGain=$10\r\nPan=-2.70000005\r\nRate=44100\r\n"
            "Volume=0.100000001\r\n");
  // A float default missing from the file is stored in the same form.
  EXPECT_FLOAT_EQ(INIFileManager::ReadFloat("Game", "Audio", "MusicVolume", 0.5f), 0.5f);
  EXPECT_NE(Game().find("MusicVolume=0.500000000\r\n"), std::string::npos);
}

TEST_F(INIFileTest, SaveSortsBySectionThenKeyAndGathersSections) {
  SetGame("[B]\r\nx=1\r\n[A]\r\ny=2\r\n[B]\r\nw=3\r\n");
  // The nameless section sorts before the others and is written without a header. Anywhere else
  // its keys would be read back as part of the section above them.
  INIFileManager::ReadInt("Game", "", "Top", 5);  // a miss: saves at once
  INIFileManager::WriteInt("Game", "Graphics", "Width", 800);
  INIFileManager::WriteInt("Game", "Graphics", "Height", 600);
  INIFileManager::WriteInt("Game", "Graphics", "AA", 0);
  INIFileManager::SaveFile("Game");
  // Both [B] blocks have become one, with w before x, and keys are in byte order: AA, Height,
  // Width.
  EXPECT_EQ(Game(),
            "Top=5\r\n[A]\r\ny=2\r\n[B]\r\nw=3\r\nx=1\r\n"
            "[Graphics]\r\nAA=0\r\nHeight=600\r\nWidth=800\r\n");
}

TEST_F(INIFileTest, SaveOrderIsAStableSortWhateverTheDisorder) {
  // Few entries out of place and many out of place take different ways through the sort.
  for (int shuffled : {1, 3, 40}) {
    SCOPED_TRACE(shuffled);
    INIFile file("Game");
    std::vector<std::tuple<std::string, std::string, int>> expected;
    for (int i = 0; i < 60; ++i) {
      // For 1 the divisor is 60 and only i = 0 is out of place; for 3 it is each 20th entry; for
      // 40 the divisor is 60 / 40 = 1, so all 60 are.
      const bool outOfPlace = i % (60 / shuffled) == 0;
      // In order apart from the out-of-place entries, which repeat an earlier key (duplicates).
      std::string section = "S" + std::to_string(outOfPlace ? i % 3 : i / 20 + 10);
      // Adding 10 keeps the ordinary numbers at two digits, so text order equals number order.
      // Otherwise K10 would sort before K2.
      std::string key = outOfPlace ? "K0" : "K" + std::to_string(i % 20 + 10);
      // The value is the place in the order of insertion, so it tells duplicates apart and shows
      // when a sort has swapped them.
      file.InsertInt(section, key, i);
      expected.emplace_back(section, key, i);
    }
    // The comparison leaves the value out, so entries with the same section and key keep the order
    // in which they came.
    std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
      return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
    });
    file.Save();
    std::vector<std::tuple<std::string, std::string, int>> actual;
    // A save also reorders the list in memory, and that order is what is checked here.
    file.EntryList.ForEach(
        [&](INIFileEntry& e) { actual.emplace_back(e.Section, e.Name, e.ValueInt); });
    EXPECT_EQ(actual, expected);
  }
}

TEST_F(INIFileTest, DuplicateKeysAreAllKeptAndTheFirstAnswers) {
  SetGame("[S]\r\nK=1\r\nA=0\r\nK=2\r\n");
  EXPECT_EQ(INIFileManager::ReadInt("Game", "S", "K", 9), 1);
  // Only the first K takes the write. The second keeps its 2 and stays behind the first in the
  // sorted file.
  INIFileManager::WriteInt("Game", "S", "K", 5);
  INIFileManager::SaveFile("Game");
  EXPECT_EQ(Game(), "[S]\r\nA=0\r\nK=5\r\nK=2\r\n");
}

TEST_F(INIFileTest, WritesStayInMemoryUntilSaveFile) {
  SetGame("[S]\r\nK=1\r\n");
  EXPECT_EQ(INIFileManager::ReadInt("Game", "S", "K", 0), 1);
  INIFileManager::WriteInt("Game", "S", "K", 2);
  // A key not yet in the file is added by a write as well, but unlike a read that misses, this
  // saves nothing.
  INIFileManager::WriteInt("Game", "S", "New", 3);
  EXPECT_EQ(INIFileManager::ReadInt("Game", "S", "K", 0), 2);
  EXPECT_EQ(Game(), "[S]\r\nK=1\r\n");
  INIFileManager::SaveFile("Game");
  EXPECT_EQ(Game(), "[S]\r\nK=2\r\nNew=3\r\n");
}

TEST_F(INIFileTest, WriteToAFileNotLoadedIsDropped) {
  // A write does not load the file, and neither does SaveFile below: no copy appears in memory and
  // no file on disk.
  INIFileManager::WriteInt("Game", "S", "K", 2);
  INIFileManager::WriteString("Game", "S", "T", "x");
  INIFileManager::SaveFile("Game");
  EXPECT_EQ(INIFileManager::FindFile("Game"), nullptr);
  EXPECT_FALSE(std::filesystem::exists(dir.File("Game.ini")));
}

TEST_F(INIFileTest, ClearFileForgetsUnsavedWritesAndRereadsTheDisk) {
  SetGame("[S]\r\nK=1\r\n");
  EXPECT_EQ(INIFileManager::ReadInt("Game", "S", "K", 0), 1);
  INIFileManager::WriteInt("Game", "S", "K", 2);
  SetGame("[S]\r\nK=3\r\n");  // changed behind the program's back: not seen while loaded
  EXPECT_EQ(INIFileManager::ReadInt("Game", "S", "K", 0), 2);

  // Drops the copy without saving it, so the unsaved 2 is lost and the next read loads the 3 from
  // disk.
  INIFileManager::ClearFile("Game");
  EXPECT_EQ(INIFileManager::FindFile("Game"), nullptr);
  EXPECT_EQ(INIFileManager::ReadInt("Game", "S", "K", 0), 3);
}

TEST_F(INIFileTest, ClearAllForgetsEveryFileAndLeavesTheDisk) {
  INIFileManager::ReadInt("Game", "S", "K", 1);
  INIFileManager::ReadInt("Dev", "S", "K", 1);
  // Taken before the clear, so that the file object can still be inspected once the manager has
  // let go of it.
  auto game = INIFileManager::FindFile("Game");
  ASSERT_NE(game, nullptr);
  INIFileManager::ClearAll();
  EXPECT_EQ(INIFileManager::FindFile("Game"), nullptr);
  EXPECT_EQ(INIFileManager::FindFile("Dev"), nullptr);
  // Clearing empties the file object itself and unlinks it, so a handle kept from before finds no
  // old entries.
  EXPECT_TRUE(game->EntryList.Empty());
  EXPECT_FALSE(game->ManagerLink.Linked());
  EXPECT_EQ(Game(), "[S]\r\nK=1\r\n");
}

TEST_F(INIFileTest, FilesLoadedTwiceUnderOneNameAllTakeWrites) {
  SetGame("[S]\r\nK=1\r\n");
  // LoadFile makes a new object on each call and does not return the one already loaded, so two
  // copies of one name can exist side by side.
  auto first = INIFileManager::LoadFile("Game");
  auto second = INIFileManager::LoadFile("Game");
  ASSERT_NE(first, second);
  // Has to reach both copies. If only one took it, the other would hold the old value and could
  // write it back in a save of its own.
  INIFileManager::WriteInt("Game", "S", "K", 7);
  EXPECT_EQ(first->ReadInt("S", "K", 0), 7);
  EXPECT_EQ(second->ReadInt("S", "K", 0), 7);
  // Unlinks all copies of that name, not just the first one found.
  INIFileManager::ClearFile("Game");
  EXPECT_FALSE(first->ManagerLink.Linked());
  EXPECT_FALSE(second->ManagerLink.Linked());
}

TEST_F(INIFileTest, LoadReportsAMissingFileOrAFolder) {
  INIFile missing("Game");
  EXPECT_EQ(missing.Load(), -1);
  std::filesystem::create_directory(dir.File("Dev.ini"));
  INIFile folder("Dev");
  EXPECT_EQ(folder.Load(), -1);
  // An empty file is no error: loading gives 0 and no entries, unlike the -1 for a missing file or
  // a folder.
  SetGame("");
  INIFile empty("Game");
  EXPECT_EQ(empty.Load(), 0);
  EXPECT_TRUE(empty.EntryList.Empty());
}

TEST_F(INIFileTest, GarbageFileLoadsEveryKeyAndSavesStably) {
  const std::string original = ReadFile(Fixture("ini/garbage.ini"));
  ASSERT_FALSE(original.empty());
  SetGame(original);
  // The defaults in this test differ from the expected values, so a key the parser lost shows up
  // as a wrong answer and also as a changed file further down.
  EXPECT_EQ(INIFileManager::ReadInt("Game", "", "Version", 0), 3);
  // The fixture has Width twice in this section, 800 and 640, and the first one answers.
  EXPECT_EQ(INIFileManager::ReadInt("Game", "Graphics", "Width", 0), 800);
  EXPECT_EQ(INIFileManager::ReadInt("Game", "", "Lone", 0), 1);
  EXPECT_FLOAT_EQ(INIFileManager::ReadFloat("Game", "Audi", "MusicVolume", 0), 0.5f);
  // Bytes outside ASCII are compared and returned as they are, in the key as well as in the value.
  EXPECT_EQ(INIFileManager::ReadString("Game", "Audi", "Caf\xe9", ""), "Latin-1 \xe9");
  EXPECT_EQ(INIFileManager::ReadInt("Game", "Audi", "MidCR", 0), 7);
  EXPECT_EQ(INIFileManager::ReadInt("Game", "Audi", "Unix", 0), 9);
  EXPECT_EQ(INIFileManager::ReadInt("Game", "Audi", "Nul", 0), 1);
  EXPECT_EQ(INIFileManager::ReadInt("Game", "Audi", "After", 0), 2);
  EXPECT_EQ(INIFileManager::ReadString("Game", "Game", "Name", ""), "Squad");
  EXPECT_EQ(INIFileManager::ReadInt("Game", "Game", "Last", 0), 42);
  EXPECT_EQ(Game(), original);  // every read found its key

  INIFileManager::SaveFile("Game");
  // A line without "=" comes back as a value with an empty key, so Bare is written as "=Bare". The
  // "==" line is an empty key with the value "=", as the first "=" splits. Both kinds sort to the
  // front of their section.
  const std::string saved =
      "=\x01\x02\xff\xfe garbage without equals\r\nLone=1\r\nVersion=3\r\n"
      "[Audi]\r\n=Bare\r\nAfter=2\r\nCaf\xe9=Latin-1 \xe9\r\nMidCR=7\r\nMusicVolume=0.5\r\n"
      "Nul=1\r\nUnix=9\r\n"
      "[Game]\r\nLast=42\r\nName=Squad\r\n"
      "[Graphics]\r\n==\r\nWidth=800\r\nWidth=640\r\n";
  EXPECT_EQ(Game(), saved);

  // A file the program saved reads back to the same entries.
  INIFileManager::ClearAll();
  // Loading and saving once more must not change a byte. The first save may tidy the file, but
  // saving must not go on altering it.
  INIFileManager::LoadFile("Game");
  INIFileManager::SaveFile("Game");
  EXPECT_EQ(Game(), saved);
}

TEST_F(INIFileTest, FailedSaveKeepsTheOldFileAndTheDataAndIsLogged) {
  velmor::test::OpenLogIn(dir.Dir());
  SetGame("[S]\r\nK=1\r\n");
  EXPECT_EQ(INIFileManager::ReadInt("Game", "S", "K", 0), 1);
  // A folder that cannot be written makes every save fail.
  {
    // The folder is unwritable only within this block; the checks behind it and the last save need
    // it writable again.
    velmor::test::UnwritableFolder readOnly(dir.Path().string());
    INIFileManager::WriteInt("Game", "S", "K", 2);
    INIFileManager::SaveFile("Game");
    // The save behind this miss fails, but the caller still gets its default, and the entry stays
    // in memory for a later save.
    EXPECT_EQ(INIFileManager::ReadInt("Game", "S", "Missing", 5), 5);  // a miss saves too
  }
  // A failed save leaves the old file whole, neither emptied nor half written.
  EXPECT_EQ(Game(), "[S]\r\nK=1\r\n");
  EXPECT_EQ(INIFileManager::ReadInt("Game", "S", "K", 0), 2);
  EXPECT_EQ(INIFileManager::ReadInt("Game", "S", "Missing", 0), 5);

  const std::string log = velmor::test::ReadLog(dir.Dir());
  EXPECT_NE(log.find("INI file could not be saved: " + dir.File("Game.ini")), std::string::npos)
      << log;
  // The failure is reported in the normal log only; it does not count as a serious error.
  EXPECT_EQ(velmor::test::ReadErrors(dir.Dir()), "");

  // Once the way is clear the next save writes everything kept in memory.
  INIFileManager::SaveFile("Game");
  EXPECT_EQ(Game(), "[S]\r\nK=2\r\nMissing=5\r\n");
}

TEST_F(INIFileTest, MissingFolderReadsDefaultsWithoutFailing) {
  INIFileManager::Initialize(dir.File("no/such/folder") + "/");
  // There is nothing to load and no place to save, yet the default comes back and is kept in
  // memory. The next read shows this by returning 4 although its own default is 0.
  EXPECT_EQ(INIFileManager::ReadInt("Game", "S", "K", 4), 4);
  EXPECT_EQ(INIFileManager::ReadInt("Game", "S", "K", 0), 4);
}

TEST_F(INIFileTest, UnreadableFileIsNeverOverwritten) {
  SetGame("[S]\r\nK=1\r\n");
  std::filesystem::permissions(dir.File("Game.ini"), std::filesystem::perms::none);
  {
    // A user such as root can open a file whatever its permission bits say, so that privilege has
    // to be off for the bits to count.
    WithoutPermissionOverride asAnyUser;
    ASSERT_FALSE(std::ifstream(dir.File("Game.ini"))) << "the test needs a file it cannot open";
    // A miss would normally save. Here the file exists but could not be read, so a save would
    // replace its content with this one default.
    EXPECT_EQ(INIFileManager::ReadInt("Game", "S", "K", 9), 9);
  }
  // Gives the owner read access again, so that the test can look at the file.
  std::filesystem::permissions(dir.File("Game.ini"), std::filesystem::perms::owner_read);
  EXPECT_EQ(Game(), "[S]\r\nK=1\r\n");
}

// ---- The lookup index and the per-section save ----

TEST_F(INIFileTest, KeysMatchExactlyWithTheirCase) {
  SetGame("[S]\r\nK=1\r\n");
  // Another case is another key: a miss, inserted and saved.
  EXPECT_EQ(INIFileManager::ReadInt("Game", "S", "k", 2), 2);
  EXPECT_EQ(INIFileManager::ReadInt("Game", "s", "K", 3), 3);
  // A blank at the end makes another section name, which is written back with its blank.
  EXPECT_EQ(INIFileManager::ReadInt("Game", "S ", "K", 4), 4);
  EXPECT_EQ(INIFileManager::ReadInt("Game", "S", "K", 0), 1);
  EXPECT_EQ(INIFileManager::ReadInt("Game", "S", "k", 0), 2);
  // Byte order puts capitals before small letters and a name before its longer forms: "S", "S ",
  // "s".
  EXPECT_EQ(Game(), "[S]\r\nK=1\r\nk=2\r\n[S ]\r\nK=4\r\n[s]\r\nK=3\r\n");
}

TEST_F(INIFileTest, AKeyInsertedIsFoundAndTheFirstOfDuplicatesStillAnswers) {
  INIFile file("Game");
  // InsertInt adds an entry without looking for an existing one, which is how duplicates arise
  // here.
  file.InsertInt("S", "K", 1);
  EXPECT_EQ(file.ReadInt("S", "K", 0), 1);
  file.Save();
  // Duplicates inserted after a save, one before the other's sorted place and one after it.
  file.InsertInt("S", "K", 2);
  file.InsertInt("A", "K", 3);
  file.InsertInt("S", "K", 4);
  // The inserts after the save have left the list out of order, and the lookup still has to return
  // the oldest K.
  EXPECT_EQ(file.ReadInt("S", "K", 0), 1);
  file.WriteInt("S", "K", 5);  // the first takes the write
  file.Save();
  EXPECT_EQ(ReadFile(dir.File("Game.ini")), "[A]\r\nK=3\r\n[S]\r\nK=5\r\nK=2\r\nK=4\r\n");
  // The save has moved the entries, with A now in front, so these reads check that lookups follow
  // them to their new places.
  EXPECT_EQ(file.ReadInt("S", "K", 0), 5);
  EXPECT_EQ(file.ReadInt("A", "K", 0), 3);
}

TEST_F(INIFileTest, AFileEditedBetweenLoadsIsReadAnew) {
  SetGame("[S]\r\nA=1\r\nK=1\r\n");
  EXPECT_EQ(INIFileManager::ReadInt("Game", "S", "K", 0), 1);
  INIFileManager::ClearFile("Game");
  SetGame("[S]\r\nK=7\r\n[T]\r\nB=2\r\n");
  EXPECT_EQ(INIFileManager::ReadInt("Game", "S", "K", 0), 7);
  // A was in the copy that was cleared but is not in the new file. It has to count as a miss, so
  // nothing of the old copy may live on in the lookup.
  EXPECT_EQ(INIFileManager::ReadInt("Game", "S", "A", 3), 3);  // gone from the disk: a miss
  EXPECT_EQ(Game(), "[S]\r\nA=3\r\nK=7\r\n[T]\r\nB=2\r\n");
}

// Every save of a mix of misses, writes, inserts and loads writes what a save of the whole list,
// stable-sorted and formatted from scratch, would write.
TEST_F(INIFileTest, EverySaveWritesTheWholeSortedFile) {
  struct Entry {
    std::string section, key, value;
  };
  std::vector<Entry> model;  // in the order the entries came
  auto sorted = [&model] {
    std::vector<Entry> entries = model;
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
      return std::tie(a.section, a.key) < std::tie(b.section, b.key);
    });
    return entries;
  };
  // Writes a header only where the section changes. `section` starts out empty, so the nameless
  // section, which sorts first, gets none.
  auto expected = [&sorted] {
    std::string text, section;
    for (const Entry& e : sorted()) {
      if (e.section != section) text += "[" + e.section + "]\r\n";
      section = e.section;
      text += e.key + "=" + e.value + "\r\n";
    }
    return text;
  };
  // Finds the oldest match by a plain search. The pointer goes into the model's vector, so it must
  // not be used after a push_back.
  auto first = [&model](const std::string& section, const std::string& key) -> Entry* {
    for (Entry& e : model) {
      if (e.section == section && e.key == key) return &e;
    }
    return nullptr;
  };

  SetGame("[M]\r\nK3=0\r\nK1=0\r\n\r\nK3=9\r\n[B]\r\nK2=0\r\n");
  // The blank line in the file above counts as an entry of M with an empty key and an empty value.
  model = {{"M", "K3", "0"}, {"M", "K1", "0"}, {"M", "", ""}, {"M", "K3", "9"}, {"B", "K2", "0"}};
  INIFileManager::LoadFile("Game");
  unsigned seed = 7;
  // A small generator with a fixed seed, so each run takes the same steps and a failing step can
  // be repeated. The unsigned overflow is well defined, and dividing by 65536 drops the low bits,
  // which repeat in short cycles in such generators.
  auto next = [&seed](unsigned n) { return (seed = seed * 1103515245u + 12345u) / 65536u % n; };
  // Includes the nameless section and "BB" beside "B", a name that begins with another. With six
  // keys there are just 30 pairs, so 300 steps meet the same ones again and again.
  const std::vector<std::string> sections = {"", "B", "M", "Z", "BB"};
  for (int step = 0; step < 300; ++step) {
    SCOPED_TRACE(step);
    const std::string& section = sections[next(5)];
    const std::string key = "K" + std::to_string(next(6));
    const int value = static_cast<int>(next(1000));
    switch (next(4)) {
      case 0:  // a read: a miss inserts and saves
        if (Entry* e = first(section, key)) {
          // A hit is checked by its answer alone, since it must not save and the file may lag
          // behind earlier writes.
          EXPECT_EQ(INIFileManager::ReadString("Game", section, key, "x"), e->value);
        } else {
          INIFileManager::ReadInt("Game", section, key, value);
          model.push_back({section, key, std::to_string(value)});
          // The save behind a miss also writes out the writes and duplicates still waiting in
          // memory, so the whole model has to be on disk.
          EXPECT_EQ(Game(), expected());
        }
        break;
      case 1:  // a write
        INIFileManager::WriteInt("Game", section, key, value);
        if (Entry* e = first(section, key))
          e->value = std::to_string(value);
        else
          model.push_back({section, key, std::to_string(value)});
        break;
      case 2:  // a duplicate
        // Goes straight to the file object, past the manager's lookup. The file is loaded here
        // because each clear below is followed by a load.
        INIFileManager::FindFile("Game")->InsertInt(section, key, value);
        model.push_back({section, key, std::to_string(value)});
        break;
      default:
        INIFileManager::SaveFile("Game");
        EXPECT_EQ(Game(), expected());
        if (next(4) == 0) {  // and now and then loaded again from what was saved
          INIFileManager::ClearFile("Game");
          // The file on disk is in sorted order now, so the model has to take that order too. This
          // only works right after a save, as the clear drops whatever is not on disk.
          model = sorted();
          INIFileManager::LoadFile("Game");
        }
        break;
    }
  }
}

// ---- Files from editors and other users ----

TEST_F(INIFileTest, AByteOrderMarkIsSkippedAndKeysStayUntrimmed) {
  // Left in place, the three bytes of the mark would come before the "[", and the first line would
  // not be read as a section.
  SetGame("\xEF\xBB\xBF[Graphics]\r\nWidth=800\r\n Height =600\r\n");
  EXPECT_EQ(INIFileManager::ReadInt("Game", "Graphics", "Width", 1024), 800);
  EXPECT_EQ(INIFileManager::ReadInt("Game", "Graphics", " Height ", 0), 600);
  EXPECT_EQ(INIFileManager::ReadInt("Game", "Graphics", "Height", 480), 480);  // not trimmed
  // The saved file has no mark. " Height " sorts first because a blank comes before the letters,
  // and it stays a separate key from "Height".
  EXPECT_EQ(Game(), "[Graphics]\r\n Height =600\r\nHeight=480\r\nWidth=800\r\n");
  // The mark alone, or a file that is only a mark, adds no entry.
  SetGame("\xEF\xBB\xBF");
  INIFile onlyMark("Game");
  EXPECT_EQ(onlyMark.Load(), 0);
  EXPECT_TRUE(onlyMark.EntryList.Empty());
}

TEST_F(INIFileTest, AKeyThatBeginsWithAByteOrderMarkKeepsItThroughSaveAndLoad) {
  const std::string mark = "\xEF\xBB\xBF";
  struct Case {
    std::string what;
    std::string file;   // as found on disk
    std::string key;    // the key of the first line, as the load must see it
    std::string saved;  // the file a save writes
  };
  // Loading takes off one mark at most, so in a file that starts with two the second belongs to
  // the key. A save has to put an extra mark before such a key, or the next load would take the
  // key's own.
  const std::vector<Case> cases = {
      {"a marked file whose first key has a mark", mark + mark + "Key=1\r\n", mark + "Key",
       mark + mark + "Key=1\r\n"},
      {"a first key that is only the mark", mark + mark + "=1\r\n", mark, mark + mark + "=1\r\n"},
      {"a file marked once keeps no mark", mark + "Key=1\r\n", "Key", "Key=1\r\n"},
  };
  for (const Case& c : cases) {
    INIFileManager::ClearAll();
    SetGame(c.file);
    INIFile first("Game");
    ASSERT_EQ(first.Load(), 0) << c.what;
    EXPECT_EQ(first.ReadInt("", c.key, -1), 1) << c.what;
    first.WriteInt("", c.key, 1);  // the section must be written anew
    first.Save();
    EXPECT_EQ(Game(), c.saved) << c.what;
    INIFile again("Game");
    ASSERT_EQ(again.Load(), 0) << c.what;
    EXPECT_EQ(again.ReadInt("", c.key, -1), 1) << c.what;
  }

  // A key written by the program: saved first, it reads back with its mark after a reload.
  INIFileManager::ClearAll();
  SetGame("[S]\r\nK=1\r\n");
  // The nameless section comes first in the file, so this key stands at its very start, the one
  // place where its mark could be mistaken for that of the file.
  EXPECT_EQ(INIFileManager::ReadString("Game", "", mark + "Key", "v"), "v");  // a miss saves
  INIFileManager::ClearAll();
  EXPECT_EQ(INIFileManager::ReadString("Game", "", mark + "Key", "other"), "v");
  // Two marks on disk: the one that loading removes and the one that belongs to the key.
  EXPECT_EQ(Game(), mark + mark + "Key=v\r\n[S]\r\nK=1\r\n");
}

TEST_F(INIFileTest, ASaveKeepsTheFilesPermissions) {
  // Two different modes are tried, so a save that gave the file one fixed mode could match at most
  // one of them.
  for (const std::filesystem::perms mode :
       {std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
            std::filesystem::perms::group_read}) {
    INIFileManager::ClearAll();
    SetGame("[S]\r\nK=1\r\n");
    std::filesystem::permissions(dir.File("Game.ini"), mode);
    EXPECT_EQ(INIFileManager::ReadInt("Game", "S", "New", 3), 3);  // a miss saves the file
    EXPECT_EQ(Game(), "[S]\r\nK=1\r\nNew=3\r\n");
    EXPECT_EQ(std::filesystem::status(dir.File("Game.ini")).permissions(), mode);
  }
}

TEST_F(INIFileTest, ADeviceWhereTheFileBelongsIsReportedAndLeftAlone) {
  velmor::test::OpenLogIn(dir.Dir());
  // /dev/zero never ends, so reading it like a file would not finish. The type has to be checked
  // before the content is read.
  std::filesystem::create_symlink("/dev/zero", dir.File("Game.ini"));
  // A miss that must not save: the default comes back, but the link stays where it is.
  EXPECT_EQ(INIFileManager::ReadInt("Game", "S", "K", 4), 4);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("Game.ini")));
  EXPECT_NE(velmor::test::ReadLog(dir.Dir()).find(
                "INI file could not be read: " + dir.File("Game.ini") + ": not a regular file"),
            std::string::npos);
}
