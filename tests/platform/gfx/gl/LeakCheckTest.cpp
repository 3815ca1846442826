// The leak checker of the sanitizer build stays on in the programs that draw through Mesa: the
// driver stack's own lifetime blocks never fail a test (the shared main keeps every library opened
// at run time loaded, tests/support/TestMain.cpp), while a block our own code loses still does.
// Shown on a child run of this very program, which draws a frame through Mesa and, when asked,
// loses a block of its own.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/platform/gfx/gl/GlTestSupport.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace velmor::test {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLeakChecked = true;
#elif defined(__has_feature)
constexpr bool kLeakChecked = __has_feature(address_sanitizer);
#else
constexpr bool kLeakChecked = false;
#endif

// Set in the child's environment when it is to lose its block.
constexpr const char* kLoseABlock = "VELMOR_TEST_LOSE_A_BLOCK";
// An odd size, so the report's line is this block's and no other.
constexpr int kLostBytes = 4099;

// Loses a block on a thread of its own, which ends before the check, so no stack still holds its
// address.
[[gnu::noinline]] void LoseABlockOnPurpose() {
  std::thread([] {
    char* volatile block = new char[kLostBytes];
    block[0] = 1;
    block = nullptr;
  }).join();
}

// The frame the child draws: a lit box through the OpenGL renderer on Mesa, read back through the
// engine's screenshot path. With kLoseABlock set it also loses a block of its own.
TEST_F(GlRendererTest, AFrameDrawnThroughMesaForTheLeakCheck) {
  const int box = LitBox({0, 0, 0}, SolidTexture(0xFFFF0000u));
  BeginFrame();
  platform::gfx::RecordMeshDraw(box, *platform::gfx::MeshTable().Find(box));
  const platform::gfx::Image shot = EndFrameAndShoot();
  ASSERT_EQ(shot.width, kWidth);
  int x = 0, y = 0;
  Project({0, 0, 0}, x, y);
  EXPECT_TRUE(Near(shot.At(x, y), 0xFFFF0000u)) << "the lit box at " << x << "," << y;
  if (std::getenv(kLoseABlock) != nullptr) LoseABlockOnPurpose();
}

struct ChildRun {
  int exitCode = -1;
  std::string output;
};

// Runs the test above alone in a child of this program with the leak checker on, `loseABlock`
// deciding whether it loses its block; its standard output and error together.
ChildRun RunTheFrameInAChild(bool loseABlock) {
  ChildRun run;
  TempDir dir;
  const std::string out = dir.File("child.txt");
  char self[PATH_MAX] = {};
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return run;
  std::string filter = "--gtest_filter=GlRendererTest.AFrameDrawnThroughMesaForTheLeakCheck";
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int file = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0) ::_exit(126);
    ::dup2(file, STDOUT_FILENO);
    ::dup2(file, STDERR_FILENO);
    ::setenv("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=0", 1);
    if (loseABlock)
      ::setenv(kLoseABlock, "1", 1);
    else
      ::unsetenv(kLoseABlock);
    char* argv[] = {self, filter.data(), nullptr};
    ::execv(self, argv);
    ::_exit(127);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.output = ReadFile(out);
  return run;
}

TEST(LeakCheckTest, MesaAloneLeavesNothingToReportButOurOwnLostBlockFailsTheProgram) {
  if (!kLeakChecked) GTEST_SKIP() << "built without the leak checker";
  const ChildRun clean = RunTheFrameInAChild(false);
  EXPECT_EQ(clean.exitCode, 0) << clean.output;
  EXPECT_EQ(clean.output.find("LeakSanitizer"), std::string::npos) << clean.output;
  EXPECT_EQ(clean.output.find("<unknown module>"), std::string::npos) << clean.output;
  // A passing run ends with the test's own verdict: the tally of the library blocks the
  // suppressions matched on purpose (D-Bus, which SDL asks about the desktop) is no news.
  const std::string verdict = "[  PASSED  ] 1 test.\n";
  EXPECT_TRUE(clean.output.ends_with(verdict)) << clean.output;

  const ChildRun lossy = RunTheFrameInAChild(true);
  EXPECT_NE(lossy.exitCode, 0) << lossy.output;
  // The test itself passed: only the leak check failed the program.
  EXPECT_NE(lossy.output.find("[  PASSED  ] 1 test"), std::string::npos) << lossy.output;
  const size_t report = lossy.output.find("Direct leak of 4099 byte(s) in 1 object(s)");
  ASSERT_NE(report, std::string::npos) << lossy.output;
  EXPECT_NE(lossy.output.find("LoseABlockOnPurpose", report), std::string::npos) << lossy.output;
  // Nothing else was reported: Mesa's blocks are not among the leaks.
  EXPECT_NE(lossy.output.find("SUMMARY: AddressSanitizer: 4099 byte(s) leaked in 1 allocation(s)"),
            std::string::npos)
      << lossy.output;
}

}  // namespace
}  // namespace velmor::test
