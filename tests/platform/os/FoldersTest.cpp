/*
 * Checks how folder paths follow from environment variables and how folders are made on disk. Each
 * test works in its own temporary folder, and the path tests point HOME there, so the expected
 * paths can be built from it.
 */
#include "platform/os/Folders.h"

#include <gtest/gtest.h>

#include "tests/support/Files.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace os = platform::os;
using velmor::test::ScopedEnv;

TEST(Folders, DataHomeFollowsXdgThenHome) {
  velmor::test::TempDir dir;
  ScopedEnv home("HOME", dir.Path().c_str());
  {
    // The trailing slash is dropped: "xdg/" comes back as "xdg".
    ScopedEnv xdg("XDG_DATA_HOME", (dir.Dir() + "xdg/").c_str());
    EXPECT_EQ(os::DataHome(), dir.Dir() + "xdg");
  }
  {
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(os::DataHome(), dir.Dir() + ".local/share");
  }
  {
    // A relative value is not a valid base folder and is ignored.
    ScopedEnv xdg("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ(os::DataHome(), dir.Dir() + ".local/share");
  }
}

TEST(Folders, SpecialFoldersByNumber) {
  velmor::test::TempDir dir;
  ScopedEnv home("HOME", dir.Path().c_str());
  ScopedEnv xdg("XDG_DATA_HOME", (dir.Dir() + "data").c_str());
  ScopedEnv config("XDG_CONFIG_HOME", nullptr);
  EXPECT_EQ(os::SpecialFolder(os::kFolderLocalData), dir.Dir() + "data");
  EXPECT_EQ(os::SpecialFolder(os::kFolderRoamingData), dir.Dir() + ".config");
  EXPECT_EQ(os::SpecialFolder(os::kFolderProfile), dir.Path().string());
  EXPECT_EQ(os::SpecialFolder(os::kFolderDocuments), dir.Dir() + "Documents");
  EXPECT_EQ(os::SpecialFolder(os::kFolderPrograms), "/opt");
  // A number that names no folder, negative ones included, gives an empty string.
  EXPECT_EQ(os::SpecialFolder(12345), "");
  EXPECT_EQ(os::SpecialFolder(-1), "");
}

TEST(Folders, CreateFolderMakesOneLevelOnly) {
  velmor::test::TempDir dir;
  // The parent "a" is not there yet, so this must fail and must not leave "a" behind.
  EXPECT_FALSE(os::CreateFolder(dir.Dir() + "a/b"));
  EXPECT_FALSE(os::IsFolder(dir.Dir() + "a"));
  EXPECT_TRUE(os::CreateFolder(dir.Dir() + "a"));
  EXPECT_TRUE(os::CreateFolder(dir.Dir() + "a"));  // already there
  EXPECT_TRUE(os::IsFolder(dir.Dir() + "a"));
  velmor::test::WriteFile(dir.Dir() + "file", "x");
  // A folder already there counts as success, a plain file of that name does not.
  EXPECT_FALSE(os::CreateFolder(dir.Dir() + "file"));
  EXPECT_FALSE(os::CreateFolder(""));
}

TEST(Folders, CreateFoldersMakesParents) {
  velmor::test::TempDir dir;
  // Doubled and trailing slashes add no empty level: this makes p, p/q and p/q/r.
  EXPECT_TRUE(os::CreateFolders(dir.Dir() + "p//q/r/"));
  EXPECT_TRUE(os::IsFolder(dir.Dir() + "p/q/r"));
  velmor::test::WriteFile(dir.Dir() + "f", "x");
  EXPECT_FALSE(os::CreateFolders(dir.Dir() + "f/sub"));
}
