// The slot folder of a saved game: written beside the old one and swapped in, so that a failed
// write, or a crash at any step of the swap, leaves a slot that reads back whole.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/shell/saves/VelmorSaveSlot.h"
#include "tests/support/Files.h"
#include "tests/support/Logs.h"

namespace fs = std::filesystem;
namespace saves = velmor::saves;

namespace velmor::test {
namespace {

class SaveSlotTest : public LoggedFolderTest {
 protected:
  std::string Saves() const { return dir.Dir() + "Saves/"; }
  std::string Slot(int n) const { return saves::SlotFolder(Saves(), n); }

  // A save of two files whose content names the generation.
  int WriteGeneration(int slot, const std::string& generation) {
    return saves::WriteSlot(Saves(), slot, [&](const std::string& folder) {
      WriteFile(folder + "Game.xml", "<VelmorGame Gen=\"" + generation + "\"/>");
      WriteFile(folder + "Level.xml", "<VelmorLevel Gen=\"" + generation + "\"/>");
      return true;
    });
  }

  // What a reader finds in the slot, after settling what an interrupted save left.
  std::string ReadGeneration(int slot) {
    saves::Recover(Saves(), slot);
    const std::string game = ReadFile(Slot(slot) + "Game.xml");
    const std::string level = ReadFile(Slot(slot) + "Level.xml");
    // Both files must come from one save.
    EXPECT_EQ(game.substr(game.find("Gen=")), level.substr(level.find("Gen=")));
    return game.substr(game.find("Gen=") + 5,
                       game.find('"', game.find("Gen=") + 5) - (game.find("Gen=") + 5));
  }
};

TEST_F(SaveSlotTest, NamesFollowTheSlotNumberInDecimal) {
  EXPECT_EQ(saves::SavesFolder("", "/data/"), "/data/Saves/");
  EXPECT_EQ(saves::SavesFolder("/other/", "/data/"), "/other/");
  EXPECT_EQ(saves::SlotFolder("/s/", 3), "/s/Save3/");
  EXPECT_EQ(saves::SlotFolder("/s/", 100), "/s/Save100/");
}

TEST_F(SaveSlotTest, FirstSaveCreatesTheSavesFolderAndTheSlot) {
  ASSERT_EQ(WriteGeneration(3, "one"), 0);
  EXPECT_EQ(ReadGeneration(3), "one");
  EXPECT_FALSE(fs::exists(saves::StagingFolder(Saves(), 3)));
  EXPECT_FALSE(fs::exists(saves::AsideFolder(Saves(), 3)));
}

TEST_F(SaveSlotTest, SecondSaveReplacesTheFirstWholly) {
  ASSERT_EQ(WriteGeneration(1, "one"), 0);
  WriteFile(Slot(1) + "Stale.txt", "only in the first save");
  ASSERT_EQ(WriteGeneration(1, "two"), 0);
  EXPECT_EQ(ReadGeneration(1), "two");
  EXPECT_FALSE(fs::exists(Slot(1) + "Stale.txt"));
}

TEST_F(SaveSlotTest, FailedWriteKeepsTheOldSaveAndLeavesNoStaging) {
  ASSERT_EQ(WriteGeneration(2, "one"), 0);
  const int result = saves::WriteSlot(Saves(), 2, [](const std::string& folder) {
    WriteFile(folder + "Game.xml", "<VelmorGame Gen=\"half\"/>");
    return false;
  });
  EXPECT_EQ(result, -1);
  EXPECT_EQ(ReadGeneration(2), "one");
  EXPECT_FALSE(fs::exists(saves::StagingFolder(Saves(), 2)));
  EXPECT_NE(Errors().find("the old save is kept"), std::string::npos);
}

TEST_F(SaveSlotTest, SavesFolderWhoseParentIsMissingFailsCleanly) {
  const int result =
      saves::WriteSlot(dir.Dir() + "no/such/Saves/", 1, [](const std::string&) { return true; });
  EXPECT_EQ(result, -1);
  EXPECT_NE(Errors().find("could not create"), std::string::npos);
}

// A crash after each step of the swap: the next reader finds one whole save, the old one until the
// new one is in place, and no leftovers once it has looked.
TEST_F(SaveSlotTest, CrashAtEveryStepLeavesAWholeSlot) {
  struct Case {
    saves::SaveStep step;
    const char* expected;
  };
  const Case cases[] = {{saves::SaveStep::kStaged, "one"},
                        {saves::SaveStep::kMovedAside, "one"},
                        {saves::SaveStep::kRenamedIn, "two"},
                        {saves::SaveStep::kDone, "two"}};
  int slot = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.step));
    ++slot;
    ASSERT_EQ(WriteGeneration(slot, "one"), 0);
    saves::CrashAfter = [&c](saves::SaveStep step) { return step == c.step; };
    WriteGeneration(slot, "two");
    saves::CrashAfter = nullptr;
    EXPECT_EQ(ReadGeneration(slot), c.expected);
    EXPECT_FALSE(fs::exists(saves::StagingFolder(Saves(), slot)));
    EXPECT_FALSE(fs::exists(saves::AsideFolder(Saves(), slot)));
    // The slot takes the next save normally.
    ASSERT_EQ(WriteGeneration(slot, "three"), 0);
    EXPECT_EQ(ReadGeneration(slot), "three");
  }
}

TEST_F(SaveSlotTest, CrashDuringTheVeryFirstSaveLeavesNoSlot) {
  saves::CrashAfter = [](saves::SaveStep step) { return step == saves::SaveStep::kStaged; };
  WriteGeneration(5, "one");
  saves::CrashAfter = nullptr;
  saves::Recover(Saves(), 5);
  EXPECT_FALSE(fs::exists(Slot(5)));
  EXPECT_FALSE(fs::exists(saves::StagingFolder(Saves(), 5)));
}

}  // namespace
}  // namespace velmor::test
