// The folders content may read from: what lies inside the data and per-user folders once ".." and
// "." are taken away, what a refusal says, and no rule before the folders are set; and the
// scripts' stricter test, which resolves links too.

#include "platform/os/ContentFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/os/PlatformState.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace velmor::test {
namespace {

class ContentFoldersTest : public ::testing::Test {
 protected:
  // The state is reset before the report is installed, because the reset would otherwise be free
  // to drop it. Linked sits inside the data folder but leads outside, and DataExtra shares the
  // data folder's first letters.
  void SetUp() override {
    platform::os::ResetPlatformState();
    fs::create_directories(data_ / "Levels");
    fs::create_directories(root_.Path() / "DataExtra");
    fs::create_directories(root_.Path() / "Outside");
    fs::create_directory_symlink(root_.Path() / "Outside", data_ / "Linked");
    platform::os::SetContentRefusalReport(
        [this](const std::string& text) { told_.push_back(text); });
  }
  // The report holds a pointer to this fixture, so it must not stay installed after the test.
  void TearDown() override { platform::os::ResetPlatformState(); }

  // Creates the folder while the members are being initialised, so that it exists when the next
  // member uses it.
  static fs::path Made(const fs::path& folder) {
    fs::create_directories(folder);
    return folder;
  }

  // The order of these members matters: they are initialised from top to bottom, each path
  // building on the one before, and the working folder is given up before the temporary folder is
  // removed.
  TempDir root_;
  const fs::path data_ = Made(root_.Path() / "Data");
  const fs::path user_ = Made(root_.Path() / "User");
  WorkingFolder working_{data_};
  std::vector<std::string> told_;
};

TEST_F(ContentFoldersTest, OnlyNamesInsideTheDataAndPerUserFoldersAreRead) {
  // The trailing slash on the second folder must make no difference to what counts as inside it.
  platform::os::SetContentFolders({data_.string(), user_.string() + "/"});
  const std::string outside = (root_.Path() / "Outside" / "Mesh.x").string();
  struct Case {
    std::string path;
    bool read;
  };
  const Case cases[] = {
      {"Levels/Mesh.x", true},
      {"Levels/./Sub/../Mesh.x", true},
      {(data_ / "Mods" / "Demo" / "Preview.png").string(), true},
      {(user_ / "Saves" / "Save1" / "Screenshot.png").string(), true},
      {"Levels\\Mesh.x", true},
      {outside, false},
      {"../Outside/Mesh.x", false},
      {"Levels/../../Outside/Mesh.x", false},
      {"Levels\\..\\..\\Outside\\Mesh.x", false},
      // A link in the data folder is the installation's own.
      {"Linked/Mesh.x", true},
      {"Linked/../../Outside/Mesh.x", false},
      // A folder whose name only starts like the data folder's is another folder.
      {(root_.Path() / "DataExtra" / "Mesh.x").string(), false},
      {"/dev/zero", false},
      {"", false},
  };
  // None of the named files exists, nor does Levels/Sub: the answer depends on the path alone.
  // Relative names count from the data folder, the working folder here.
  for (const Case& c : cases) {
    EXPECT_EQ(platform::os::ContentMayRead(c.path), c.read) << c.path;
  }
}

TEST_F(ContentFoldersTest, AFolderNamedThroughALinkIsTheFolderItLeadsTo) {
  fs::create_directory_symlink(data_, root_.Path() / "DataLink");
  platform::os::SetContentFolders({(root_.Path() / "DataLink").string()});
  // The folder was set through the link, yet both its real path and the path through the link are
  // accepted.
  EXPECT_TRUE(platform::os::ContentMayRead((data_ / "Levels" / "Mesh.x").string()));
  EXPECT_TRUE(platform::os::ContentMayRead((root_.Path() / "DataLink" / "Mesh.x").string()));
  // Inside, for the scripts' test, is where links lead.
  EXPECT_TRUE(platform::os::PathInside("Levels/Mesh.x", (root_.Path() / "DataLink").string()));
  // ContentMayRead accepts this same name, while PathInside follows the link to Outside and
  // refuses it.
  EXPECT_FALSE(platform::os::PathInside("Linked/Mesh.x", data_.string()));
  // An empty folder name contains nothing, rather than standing for the working folder.
  EXPECT_FALSE(platform::os::PathInside("Levels/Mesh.x", ""));
}

TEST_F(ContentFoldersTest, ARefusalNamesThePathAndTheFileThatNamedIt) {
  platform::os::SetContentFolders({data_.string()});
  const std::string outside = (root_.Path() / "Outside" / "Music.ogg").string();
  EXPECT_FALSE(platform::os::ContentMayRead(outside));
  {
    // Scopes nest by lifetime: a refusal names the innermost file, and when the level's scope ends
    // the mission's counts again.
    const platform::os::ContentFileScope mission("Missions/Evil/Mission.xml");
    {
      const platform::os::ContentFileScope level("Levels/Evil/Level.xml");
      EXPECT_FALSE(platform::os::ContentMayRead("../Outside/Floor.x"));
    }
    EXPECT_FALSE(platform::os::ContentMayRead(outside));
    EXPECT_TRUE(platform::os::ContentMayRead("Levels/Floor.x"));
  }
  const std::vector<std::string> expected = {
      "File \"" + outside + "\" is outside the game's data, mod and per-user folders: not read",
      "File \"../Outside/Floor.x\" named by Levels/Evil/Level.xml is outside the game's data, "
      "mod and per-user folders: not read",
      "File \"" + outside +
          "\" named by Missions/Evil/Mission.xml is outside the game's data, mod and per-user "
          "folders: not read",
  };
  // Three refusals give three reports in order; the permitted Floor.x adds none.
  EXPECT_EQ(told_, expected);
}

TEST_F(ContentFoldersTest, BeforeTheFoldersAreSetEveryPlaceIsRead) {
  EXPECT_TRUE(platform::os::ContentMayRead((root_.Path() / "Outside" / "Mesh.x").string()));
  platform::os::SetContentFolders({data_.string()});
  EXPECT_FALSE(platform::os::ContentMayRead("../Outside/Mesh.x"));
  platform::os::ResetPlatformState();
  EXPECT_TRUE(platform::os::ContentMayRead("../Outside/Mesh.x"));
  // Only the check made while the folders were set was reported; the reset lifted the rule, so the
  // last one passes silently.
  EXPECT_EQ(told_.size(), 1u);
}

}  // namespace
}  // namespace velmor::test
