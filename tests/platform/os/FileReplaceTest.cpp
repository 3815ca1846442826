// Files replaced whole through a temporary file and a rename: never written through a link, the old
// file's mode kept, the old file left as it was when the write fails (a folder that cannot be
// written, a file-size limit).

#include "platform/os/FileReplace.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/Files.h"
#include "tests/support/Permissions.h"
#include "tests/support/TempDir.h"

namespace velmor::test {
namespace {

namespace fs = std::filesystem;
namespace os = platform::os;

bool IsPlainFile(const std::string& path) {
  return fs::is_regular_file(fs::symlink_status(path));
}

class FileReplaceTest : public ::testing::Test {
 protected:
  TempDir dir;
  TempDir outside;
  std::string target = dir.File("Library.Bak1");
  std::string canary = outside.File("canary");

  void PlantLink() {
    WriteFile(canary, "canary\n");
    fs::create_symlink(canary, target);
  }
  // Only the file the test asked for is left in the folder: no temporary file stays behind.
  void ExpectOnlyTarget() const {
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
      ++files;
      EXPECT_EQ(entry.path().string(), target);
    }
    EXPECT_LE(files, 1);
  }
};

TEST_F(FileReplaceTest, ALinkAtTheDestinationIsReplacedAndItsTargetLeftAlone) {
  PlantLink();
  std::string error;
  ASSERT_TRUE(os::ReplaceFile(target, "the library", &error)) << error;
  EXPECT_EQ(ReadFile(canary), "canary\n");
  EXPECT_TRUE(IsPlainFile(target));
  EXPECT_EQ(ReadFile(target), "the library");
  ExpectOnlyTarget();
}

TEST_F(FileReplaceTest, AFreshFileForWritingOnTakesTheNameFromALink) {
  PlantLink();
  const int fd = os::CreateFreshFile(target);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "log line\r\n", 10), 10);
  ::close(fd);
  EXPECT_EQ(ReadFile(canary), "canary\n");
  EXPECT_EQ(ReadFile(target), "log line\r\n");
  ExpectOnlyTarget();
}

TEST_F(FileReplaceTest, TheReplacementKeepsThePermissionsOfTheFileItReplaces) {
  WriteFile(target, "old");
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(os::ReplaceFile(target, "new"));
  EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadFile(target), "new");
}

TEST_F(FileReplaceTest, ALinkIsNotReadAsAFile) {
  PlantLink();
  std::string bytes;
  EXPECT_FALSE(os::ReadRegularFile(target, bytes));
  EXPECT_FALSE(os::ReadRegularFile(dir.File("missing"), bytes));
  WriteFile(dir.File("plain"), "plain bytes");
  ASSERT_TRUE(os::ReadRegularFile(dir.File("plain"), bytes));
  EXPECT_EQ(bytes, "plain bytes");
}

TEST_F(FileReplaceTest, AFolderThatCannotBeWrittenFailsWithAReasonAndKeepsTheOldFile) {
  WriteFile(target, "old");
  std::string error, probeError;
  bool replaced = true, probe = true;
  {
    UnwritableFolder readOnly(dir.Path().string());
    replaced = os::ReplaceFile(target, "new", &error);
    probe = os::CanCreateFilesIn(dir.Path().string(), &probeError);
  }
  EXPECT_FALSE(replaced);
  EXPECT_FALSE(probe);
  EXPECT_EQ(error, "Permission denied");
  EXPECT_EQ(probeError, "Permission denied");
  EXPECT_EQ(ReadFile(target), "old");
  EXPECT_TRUE(os::CanCreateFilesIn(dir.Path().string()));
  ExpectOnlyTarget();
}

// With the signal ignored a write past `ulimit -f` fails like a full disk instead of ending the
// process; the old file stays whole. Run in a child process, which takes the limit.
TEST_F(FileReplaceTest, AFileSizeLimitFailsTheWriteAndKeepsTheOldFile) {
  WriteFile(target, "old");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    os::IgnoreFileSizeLimitSignal();
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::string error;
    const bool replaced = os::ReplaceFile(target, std::string(65536, 'x'), &error);
    ::_exit(!replaced && error == "File too large" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadFile(target), "old");
  ExpectOnlyTarget();
}

}  // namespace
}  // namespace velmor::test
