/*
 * Checks a registry kept in a text file: keys are opened under fixed roots, values are read and
 * set through the handles, and changes are written to the file. Many tests open a second store on
 * the same file, because only that shows what was saved and not just held in memory. Others damage
 * the file, make its folder unwritable or go past the key limits, and expect a failed change to
 * leave both memory and file as they were. Handle 0 means that opening failed.
 */
#include "platform/os/RegistryStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/Files.h"
#include "tests/support/FreshState.h"
#include "tests/support/Permissions.h"
#include "tests/support/TempDir.h"

using platform::os::RegistryStore;
using platform::os::RegistryType;
using platform::os::RegistryValue;
using velmor::test::ReadFile;
using velmor::test::TempDir;
using velmor::test::WriteFile;

namespace {

constexpr std::uint32_t kUser = RegistryStore::kCurrentUser;

RegistryValue Text(const std::string& text) {
  RegistryValue v;
  v.type = RegistryType::String;
  v.text = text;
  return v;
}

// Both number types use the same field; the type tells a Dword from a Qword.
RegistryValue Number(RegistryType type, std::uint64_t n) {
  RegistryValue v;
  v.type = type;
  v.number = n;
  return v;
}

class RegistryStoreTest : public velmor::test::FreshPlatformTest {
 protected:
  TempDir dir;
  // The folder "sub" does not exist yet, so the store has to make it on its first write. Tests
  // that write the file themselves create it first.
  std::string file = dir.File("sub/registry.txt");
};

}  // namespace

TEST_F(RegistryStoreTest, ValuesAndEmptyKeysSurviveAReload) {
  // Names and strings with every byte that could break a line, a field or a path part.
  const std::string oddName = "a\tb\\c%d=e";
  // The NUL is added as a separate character, because a string built from a literal alone would
  // end at it.
  const std::string oddText = std::string("line1\r\nline2\t%41\\ \xC3\xA9 nul:") + '\0' + "!";
  {
    // This store is gone before the second one opens, so the values checked below can only come
    // from the file.
    RegistryStore store(file);
    const auto h = store.OpenKey(kUser, "Software\\Acme\\Settings", true);
    ASSERT_NE(h, 0u);
    EXPECT_TRUE(store.SetValue(h, oddName, Text(oddText)));
    EXPECT_TRUE(store.SetValue(h, "Count", Number(RegistryType::Dword, 0xFFFFFFFFu)));
    EXPECT_TRUE(store.SetValue(h, "Big", Number(RegistryType::Qword, 0x123456789ABCDEFull)));
    // The empty name is the key's default value and must survive like a named one.
    EXPECT_TRUE(store.SetValue(h, "", Text("default value")));
    // This key gets no value, so it is kept only if keys are saved in their own right.
    EXPECT_NE(store.OpenKey(RegistryStore::kLocalMachine, "Software\\Empty", true), 0u);
    // A root number serves as a handle without being opened first.
    EXPECT_TRUE(store.SetValue(RegistryStore::kUsers, "AtRoot", Text("r")));
  }
  EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));

  RegistryStore store(file);
  const auto h = store.OpenKey(kUser, "Software\\Acme\\Settings", false);
  ASSERT_NE(h, 0u);
  EXPECT_EQ(store.GetValue(h, oddName)->text, oddText);
  EXPECT_EQ(store.GetValue(h, "Count")->number, 0xFFFFFFFFu);
  EXPECT_EQ(store.GetValue(h, "Count")->type, RegistryType::Dword);
  EXPECT_EQ(store.GetValue(h, "Big")->number, 0x123456789ABCDEFull);
  EXPECT_EQ(store.GetValue(h, "Big")->type, RegistryType::Qword);
  EXPECT_EQ(store.GetValue(h, "")->text, "default value");
  EXPECT_NE(store.OpenKey(RegistryStore::kLocalMachine, "Software\\Empty", false), 0u);
  EXPECT_EQ(store.OpenKey(kUser, "Software\\Empty", false), 0u);  // roots are separate trees
  EXPECT_EQ(store.GetValue(RegistryStore::kUsers, "AtRoot")->text, "r");
}

TEST_F(RegistryStoreTest, NamesMatchWhateverTheCaseAndKeepTheirFirstSpelling) {
  RegistryStore store(file);
  const auto h = store.OpenKey(kUser, "Software\\Acme", true);
  ASSERT_NE(h, 0u);
  EXPECT_NE(store.OpenKey(kUser, "SOFTWARE\\acme", false), 0u);
  EXPECT_TRUE(store.SetValue(h, "Volume", Number(RegistryType::Dword, 1)));
  EXPECT_TRUE(store.SetValue(h, "VOLUME", Number(RegistryType::Dword, 2)));
  EXPECT_EQ(store.GetValue(h, "volume")->number, 2u);
  const auto software = store.OpenKey(kUser, "software", false);
  // The key was last opened as "SOFTWARE\acme", but it is still listed as it was first created.
  EXPECT_EQ(store.FirstSubKey(software), "Acme");
  // Setting "VOLUME" changed the number of the existing value and left its name alone, so the file
  // holds "Volume" with 2.
  EXPECT_NE(ReadFile(file).find("V\tVolume\tDWORD\t2"), std::string::npos);
}

TEST_F(RegistryStoreTest, OpeningFailsForUnknownRootsAndMissingKeys) {
  RegistryStore store(file);
  // Asking for creation makes keys below a root, never a new root.
  EXPECT_EQ(store.OpenKey(0, "Software", true), 0u);
  EXPECT_EQ(store.OpenKey(0x80000004u, "Software", true), 0u);
  EXPECT_EQ(store.OpenKey(kUser, "Software\\Missing", false), 0u);
  EXPECT_FALSE(std::filesystem::exists(file));  // nothing was changed, nothing written
  // Empty parts are ignored, as in the key path text.
  ASSERT_NE(store.OpenKey(kUser, "\\A\\\\B\\", true), 0u);
  EXPECT_NE(store.OpenKey(kUser, "A\\B", false), 0u);
}

TEST_F(RegistryStoreTest, DeleteKeyTakesOnlyLeafKeysAndStrandsTheirHandles) {
  RegistryStore store(file);
  const auto parent = store.OpenKey(kUser, "A", true);
  const auto child = store.OpenKey(kUser, "A\\B", true);
  ASSERT_TRUE(store.SetValue(child, "x", Text("1")));
  EXPECT_FALSE(store.DeleteKey(kUser, "A"));  // has a sub-key
  EXPECT_FALSE(store.DeleteKey(kUser, ""));   // a root
  EXPECT_FALSE(store.DeleteKey(kUser, "A\\Missing"));
  EXPECT_TRUE(store.DeleteKey(kUser, "a\\b"));

  // The handle is still open but its key is gone: reading gives nothing and writing fails, rather
  // than bringing the key back.
  EXPECT_EQ(store.GetValue(child, "x"), std::nullopt);
  EXPECT_FALSE(store.SetValue(child, "x", Text("2")));
  EXPECT_EQ(store.FirstSubKey(parent), std::nullopt);
  EXPECT_TRUE(store.DeleteKey(kUser, "A"));
  // A second store reads the file afresh, which shows that the deletion was written.
  EXPECT_EQ(RegistryStore(file).OpenKey(kUser, "A", false), 0u);

  // Deleting a key does not close its handles, so both still count until CloseKey. Roots are not
  // counted.
  EXPECT_EQ(store.OpenHandleCount(), 2u);
  store.CloseKey(parent);
  store.CloseKey(child);
  store.CloseKey(kUser);  // a root stays usable
  EXPECT_EQ(store.OpenHandleCount(), 0u);
  EXPECT_TRUE(store.SetValue(kUser, "still", Text("open")));
}

TEST_F(RegistryStoreTest, AChangeThatCannotBeWrittenIsUndoneAndReported) {
  RegistryStore store(file);
  const auto h = store.OpenKey(kUser, "Keep", true);
  ASSERT_TRUE(store.SetValue(h, "v", Text("old")));
  const std::string before = ReadFile(file);
  // Lives until the end of the test, so the checks below also run while the folder is unwritable.
  velmor::test::UnwritableFolder readOnly(dir.File("sub"));  // every write now fails

  EXPECT_FALSE(store.SetValue(h, "v", Text("new")));
  EXPECT_FALSE(store.SetValue(h, "w", Text("new")));
  EXPECT_FALSE(store.DeleteValue(h, "v"));
  // Two levels would be new here. Neither may stay in memory when the write fails, so "Keep\New"
  // must be missing below.
  EXPECT_EQ(store.OpenKey(kUser, "Keep\\New\\Deeper", true), 0u);
  EXPECT_FALSE(store.DeleteKey(kUser, "Keep"));

  EXPECT_EQ(store.GetValue(h, "v")->text, "old");
  EXPECT_EQ(store.GetValue(h, "w"), std::nullopt);
  EXPECT_EQ(store.OpenKey(kUser, "Keep\\New", false), 0u);
  EXPECT_NE(store.OpenKey(kUser, "Keep", false), 0u);
  EXPECT_EQ(ReadFile(file), before);
}

TEST_F(RegistryStoreTest, DamagedLinesAreSkippedAndTheRestIsKept) {
  std::filesystem::create_directories(dir.File("sub"));
  // A K line names a key and the V lines after it are that key's values. Here "seven" is no
  // number, REG_BINARY is not a known type, "short" lacks its fields and HKEY_NOWHERE is no root;
  // each costs only its own entry. One line ends in CR LF to show that both line ends are read.
  WriteFile(file,
            "velmor-registry 1\n"
            "K\tHKEY_CURRENT_USER\tGood\n"
            "V\ta\tDWORD\t7\n"
            "V\tb\tDWORD\tseven\n"
            "V\tc\tREG_BINARY\t00\n"
            "garbage line\n"
            "V\tshort\n"
            "K\tHKEY_NOWHERE\tLost\n"
            "V\tlost\tSZ\tx\n"
            "K\tHKEY_CURRENT_USER\tAlso%5CGood\r\n"
            "V\ts\tSZ\tok%zz");  // no final line end, a bad escape kept as it is
  RegistryStore store(file);
  const auto good = store.OpenKey(kUser, "Good", false);
  ASSERT_NE(good, 0u);
  EXPECT_EQ(store.GetValue(good, "a")->number, 7u);
  EXPECT_EQ(store.GetValue(good, "b"), std::nullopt);
  EXPECT_EQ(store.GetValue(good, "c"), std::nullopt);
  EXPECT_EQ(store.OpenKey(kUser, "Also", false), 0u);  // "%5C" is part of a name, not a separator
  // The name comes back decoded. It is listed first although "Good" stands before it in the file,
  // so sub-keys do not follow the file's order.
  EXPECT_EQ(store.FirstSubKey(kUser), "Also\\Good");
  EXPECT_EQ(store.OpenKey(kUser, "Lost", false), 0u);

  // The next write keeps what was readable.
  EXPECT_TRUE(store.SetValue(good, "a", Number(RegistryType::Dword, 8)));
  RegistryStore reloaded(file);
  EXPECT_EQ(reloaded.GetValue(reloaded.OpenKey(kUser, "Good", false), "a")->number, 8u);
  EXPECT_EQ(reloaded.FirstSubKey(kUser), "Also\\Good");
}

TEST_F(RegistryStoreTest, DefaultFileIsInThePerUserDataFolder) {
  const char* data = std::getenv("XDG_DATA_HOME");
  ASSERT_NE(data, nullptr);  // the shared test main points it into a temporary folder
  EXPECT_EQ(RegistryStore::DefaultFilePath(), std::string(data) + "/velmor/registry.txt");
  // Has to come before Default() is used here, so that the shared store works on this test's file.
  RegistryStore::UseDefaultFile(file);
  EXPECT_EQ(RegistryStore::Default().FilePath(), file);
}

TEST_F(RegistryStoreTest, AStoreWithoutAFileFailsEveryChange) {
  RegistryStore store("");
  EXPECT_EQ(store.OpenKey(kUser, "A", true), 0u);
  EXPECT_FALSE(store.SetValue(kUser, "v", Text("x")));
}

TEST_F(RegistryStoreTest, KeysDeeperOrLongerThanTheLimitsAreRefused) {
  // A file with one key nested 20,000 levels (and one with a name of 300 bytes) beside a good one:
  // both are skipped with one line on stderr, the rest is read, and a write stays small.
  std::string deep;
  // Builds "k\k\k...": 20,000 names and 19,999 separators, 39,999 bytes.
  for (int i = 0; i < 20000; ++i) deep += i == 0 ? "k" : "\\k";
  std::filesystem::create_directories(dir.File("sub"));
  WriteFile(file, "velmor-registry 1\nK\tHKEY_CURRENT_USER\t" + deep + "\nV\tv\tSZ\tx\n" +
                      "K\tHKEY_CURRENT_USER\t" + std::string(300, 'n') + "\n" +
                      "K\tHKEY_CURRENT_USER\tGood\nV\ta\tDWORD\t7\n");
  testing::internal::CaptureStderr();
  RegistryStore store(file);
  const std::string stderrText = testing::internal::GetCapturedStderr();
  // The count is of keys, so the value line under the deep key does not add to the 2.
  EXPECT_EQ(stderrText, "registry file " + file +
                            ": 2 keys skipped, deeper than 512 levels or with names longer than "
                            "255 bytes\n");
  EXPECT_EQ(store.FirstSubKey(kUser), "Good");
  const auto good = store.OpenKey(kUser, "Good", false);
  EXPECT_TRUE(store.SetValue(good, "a", Number(RegistryType::Dword, 8)));
  // The deep path alone would take 39,999 bytes, so a file this small shows that the skipped keys
  // were not written back.
  EXPECT_LT(std::filesystem::file_size(file), 200u);

  // Opening or making such a key fails and says why; the deepest allowed key works.
  std::string limit;
  // The leading backslash gives an empty part, which is ignored, so the path has exactly 512
  // levels and one more "\d" makes the 513 reported below.
  for (std::size_t i = 0; i < RegistryStore::kMaxKeyDepth; ++i) limit += "\\d";
  EXPECT_EQ(store.OpenKey(kUser, limit + "\\d", true), 0u);
  EXPECT_EQ(store.LastError(), "key not opened: keys nest at most 512 levels deep (513 asked)");
  EXPECT_EQ(store.OpenKey(kUser, std::string(256, 'n'), true), 0u);
  EXPECT_EQ(store.LastError(), "key not opened: a key name holds at most 255 bytes (256 asked)");
  EXPECT_NE(store.OpenKey(kUser, limit, true), 0u);
  EXPECT_NE(store.OpenKey(kUser, std::string(255, 'n'), true), 0u);
  // A successful call clears the message left by the failures above.
  EXPECT_EQ(store.LastError(), "");
  RegistryStore reloaded(file);
  EXPECT_NE(reloaded.OpenKey(kUser, limit, false), 0u);
}

TEST_F(RegistryStoreTest, AFolderWhereTheFileBelongsIsReportedAndKept) {
  std::filesystem::create_directories(file);
  testing::internal::CaptureStderr();
  RegistryStore store(file);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("registry file " + file +
                                                        " cannot be read: not a regular file"),
            std::string::npos);
  // With a folder in the file's place nothing can be saved, so the change is refused and the
  // folder is not replaced.
  EXPECT_EQ(store.OpenKey(kUser, "New", true), 0u);
  EXPECT_TRUE(std::filesystem::is_directory(file));
}
