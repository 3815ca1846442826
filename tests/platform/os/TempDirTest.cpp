// The tests' temporary folders: gone after the test, also when a death test's child made them.

#include "tests/support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/Files.h"
#include "tests/support/ScopedEnv.h"

namespace velmor::test {
namespace {

namespace fs = std::filesystem;

// Folders found under `where`, listed for a failure's message.
std::string Listing(const fs::path& where) {
  std::string names;
  for (const auto& entry : fs::recursive_directory_iterator(where)) {
    names += entry.path().string() + "\n";
  }
  return names;
}

TEST(TempDirTest, FoldersThatADeathTestsChildMadeAreGoneWhenTheChildExits) {
  // The child runs the program again and this test from its start, so it makes its own folders
  // (under the temporary folder it inherits, `outer`) and ends through exit().
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const TempDir outer;
  {
    const ScopedEnv tmp("TMPDIR", outer.Path().c_str());
    EXPECT_EXIT(
        {
          const TempDir inner;
          WriteFile(inner.File("made.txt"), "by the child");
          std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
  }
  EXPECT_TRUE(fs::is_empty(outer.Path())) << Listing(outer.Path());
}

TEST(TempDirTest, AForkedChildLeavesItsParentsFoldersToTheParent) {
  // A child forked without running the program again holds the parent's folders too.
  GTEST_FLAG_SET(death_test_style, "fast");
  const TempDir mine;
  WriteFile(mine.File("kept.txt"), "by the parent");
  EXPECT_EXIT(std::exit(0), ::testing::ExitedWithCode(0), "");
  EXPECT_TRUE(fs::exists(mine.File("kept.txt")));
}

}  // namespace
}  // namespace velmor::test
