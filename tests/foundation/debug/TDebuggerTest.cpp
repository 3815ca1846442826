/*
 * Runs the two-channel logger against real files in a temporary folder and reads them back byte
 * for byte. Lines logged with code 0 go through a buffer to the normal log, and lines with a
 * non-zero code reach the serious log at once. A typical test calls Initialize, perhaps shrinks
 * the byte limits, logs, flushes and compares; the order matters, since lines logged before
 * Initialize are dropped. The tests of the limits log numbered lines of fixed length, so the
 * helpers can work out which lines survived. The crash tests repeat this in a forked child that
 * dies with a line still in its buffer.
 */
#include "foundation/debug/TDebugger.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/debug/LogLimits.h"
#include "platform/os/Clock.h"
#include "tests/support/Files.h"
#include "tests/support/FreshState.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TempDir.h"

using velmor::test::ReadFile;
using velmor::test::TempDir;
using velmor::test::WriteFile;
namespace fs = std::filesystem;

namespace {

// The fixture only names the files and leaves Initialize to each test, so a test can log, plant
// files or set limits before the logger opens anything.
class TDebuggerTest : public velmor::test::FreshStateTest {
 protected:
  // Must stay declared before the two paths, because their initialisers call dir.File and members
  // are initialised in order of declaration.
  TempDir dir;
  std::string log = dir.File("VDebug.txt");
  std::string errors = dir.File("SeriousErrors.txt");
};

// "line 00042 ..." padded to 50 bytes with CR LF, so a count of lines is a count of bytes.
std::string Numbered(int n) {
  // Adding 100000 and dropping the first digit pads the number with zeros to five digits: 42
  // becomes "100042", then "00042". This holds for 0 to 99999. The prefix is then 11 bytes, so 37
  // of padding bring it to 48, and the CR LF added on writing makes 50.
  std::string text = "line " + std::to_string(100000 + n).substr(1) + " ";
  return text + std::string(48 - text.size(), 'x');
}

// Splits at CR LF and drops the line ends. After the last one `start` must equal the size of the
// text; a remainder means a line was cut in two, which fails the calling test here.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0, end;
  while ((end = text.find("\r\n", start)) != std::string::npos) {
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  EXPECT_EQ(start, text.size()) << "the file ends inside a line";
  return lines;
}

// The numbers of the numbered lines, in file order; -1 for any other line.
std::vector<int> NumbersOf(const std::vector<std::string>& lines) {
  std::vector<int> numbers;
  for (const auto& l : lines) {
    numbers.push_back(l.rfind("line ", 0) == 0 ? std::atoi(l.c_str() + 5) : -1);
  }
  return numbers;
}

// True when the numbers run on one by one from `first` to `last`.
bool Consecutive(const std::vector<int>& numbers, std::size_t from, int first, int last) {
  const int count = last - first + 1;
  // An empty range (last == first - 1) matches an empty remainder. A `from` past the end wraps the
  // unsigned subtraction to a huge number, which equals no count, so the answer is false.
  if (count < 0 || numbers.size() - from != static_cast<std::size_t>(count)) return false;
  for (std::size_t i = from; i < numbers.size(); ++i) {
    if (numbers[i] != first + static_cast<int>(i - from)) return false;
  }
  return true;
}

}  // namespace

TEST_F(TDebuggerTest, NothingIsWrittenBeforeInitialize) {
  // Neither line has a file to go to yet. The empty files after the flush show that they were
  // dropped, not queued for Initialize.
  TDebugger::DebugLog("early", 0);
  TDebugger::DebugLog("early serious", 1);
  TDebugger::Initialize(log, errors);
  TDebugger::Flush();
  EXPECT_EQ(ReadFile(log), "");
  EXPECT_EQ(ReadFile(errors), "");
}

TEST_F(TDebuggerTest, EachLineGoesToExactlyOneChannelWithCrLf) {
  TDebugger::Initialize(log, errors);
  TDebugger::DebugLog("normal", 0);
  TDebugger::DebugLog("serious", 1);
  // Code 7 lands beside code 1, so the serious channel is not tied to the value 1.
  TDebugger::DebugLog("also serious", 7);
  LogMessage("via LogMessage");
  TDebugger::DebugLog("caf\xC3\xA9", 0);  // bytes pass through as they are
  TDebugger::Flush();
  EXPECT_EQ(ReadFile(log), "normal\r\nvia LogMessage\r\ncaf\xC3\xA9\r\n");
  EXPECT_EQ(ReadFile(errors), "serious\r\nalso serious\r\n");
}

TEST_F(TDebuggerTest, SecondInitializeKeepsTheFirstFiles) {
  TDebugger::Initialize(log, errors);
  // Ignored while the first call is in force: it neither switches the log nor creates other.txt.
  TDebugger::Initialize(dir.File("other.txt"), dir.File("other-errors.txt"));
  TDebugger::DebugLog("line", 0);
  TDebugger::Flush();
  EXPECT_EQ(ReadFile(log), "line\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir.File("other.txt")));
}

TEST_F(TDebuggerTest, TwoRunsTruncateTheLogAndAppendSeriousErrors) {
  TDebugger::Initialize(log, errors);
  TDebugger::DebugLog("run 1", 0);
  TDebugger::DebugLog("serious 1", 1);
  // Ends the first run. Without it the next Initialize would count as a second call and be
  // ignored, and nothing would be truncated.
  TDebugger::Shutdown();

  TDebugger::Initialize(log, errors);
  TDebugger::DebugLog("run 2", 0);
  TDebugger::DebugLog("serious 2", 1);
  TDebugger::Flush();
  EXPECT_EQ(ReadFile(log), "run 2\r\n");
  EXPECT_EQ(ReadFile(errors), "serious 1\r\nserious 2\r\n");
}

TEST_F(TDebuggerTest, SeriousLinesReachTheFileWithoutAFlush) {
  TDebugger::Initialize(log, errors);
  TDebugger::DebugLog("before the crash", 1);
  // No Flush, no Shutdown: a crash right now must not lose the line.
  EXPECT_EQ(ReadFile(errors), "before the crash\r\n");
}

TEST_F(TDebuggerTest, UnopenableFilesDoNotFailTheCaller) {
  TDebugger::Initialize(dir.File("missing/folder/VDebug.txt"),
                        dir.Dir());  // a folder as error file
  // Neither path can be opened for writing, one for want of its folders and one because it is a
  // folder, yet the caller still gets 0 back.
  EXPECT_EQ(TDebugger::DebugLog("dropped", 0), 0);
  EXPECT_EQ(TDebugger::DebugLog("dropped", 1), 0);
}

TEST_F(TDebuggerTest, TheNormalLogRotatesPastItsLimitAndLosesNoRecentLine) {
  TDebugger::Initialize(log, errors);
  // Set after Initialize, so the limit has to take effect on files that are already open.
  velmor::debuglog::SetLimits(8192, 8192);
  for (int i = 0; i < 500; ++i) TDebugger::DebugLog(Numbered(i), 0);  // 25,000 bytes
  TDebugger::Flush();
  const std::string rotated = dir.File("VDebug.1.txt");
  // The number goes before the extension: VDebug.txt rotates to VDebug.1.txt.
  EXPECT_EQ(velmor::debuglog::RotatedName(log), rotated);
  EXPECT_LE(fs::file_size(log), 8192u);
  EXPECT_LE(fs::file_size(rotated), 8192u);
  // The rotated file and the current one together hold the latest lines without a gap.
  std::vector<int> numbers = NumbersOf(Lines(ReadFile(rotated)));
  const std::vector<int> current = NumbersOf(Lines(ReadFile(log)));
  numbers.insert(numbers.end(), current.begin(), current.end());
  // Calling front() on an empty vector is undefined, so the test has to stop here if nothing was
  // kept.
  ASSERT_FALSE(numbers.empty());
  // The end is fixed at 499, the newest line, but the start is left open: each file holds at most
  // 163 whole lines, so two of them cannot hold all 500.
  EXPECT_TRUE(Consecutive(numbers, 0, numbers.front(), 499));
  // 8192 / 50 is 163, so the two files together must hold more than a single full file could.
  EXPECT_GT(numbers.size(), 8192u / 50);
}

TEST_F(TDebuggerTest, TheSeriousLogKeepsItsFirstAndLatestLinesPastItsLimit) {
  TDebugger::Initialize(log, errors);
  // The normal log gets a limit of 1 MiB so that only the serious log comes near its own.
  velmor::debuglog::SetLimits(1 << 20, 8192);
  for (int i = 0; i < 2000; ++i) TDebugger::DebugLog(Numbered(i), 1);  // 100,000 bytes
  std::string text = ReadFile(errors);
  EXPECT_LE(text.size(), 8192u);
  std::vector<std::string> lines = Lines(text);
  std::vector<int> numbers = NumbersOf(lines);
  // The first lines, one left-out line, then the latest lines up to the last one written.
  ASSERT_EQ(std::count(lines.begin(), lines.end(), velmor::debuglog::kLeftOutLine), 1);
  // The index of the left-out line is also the number of lines kept before it.
  const std::size_t marker =
      std::find(lines.begin(), lines.end(), velmor::debuglog::kLeftOutLine) - lines.begin();
  // 8192 / 2 / 50 is 81, less one for rounding: at least 80 lines from the start, about half the
  // limit, must survive.
  EXPECT_GE(marker, 8192u / 2 / 50 - 1);
  EXPECT_TRUE(Consecutive(std::vector<int>(numbers.begin(), numbers.begin() + marker), 0, 0,
                          static_cast<int>(marker) - 1));
  EXPECT_TRUE(Consecutive(numbers, marker + 1, numbers[marker + 1], 1999));
  // The tail is asked for less than the head, a quarter of the limit: 2048 / 50 is 40, less one,
  // so at least 39 of the latest lines.
  EXPECT_GE(lines.size() - marker - 1, 8192u / 4 / 50 - 1);

  // The next run appends to what this one kept and keeps to the limit the same way.
  TDebugger::Shutdown();
  TDebugger::Initialize(log, errors);
  velmor::debuglog::SetLimits(1 << 20, 8192);
  for (int i = 2000; i < 2400; ++i) TDebugger::DebugLog(Numbered(i), 1);
  text = ReadFile(errors);
  EXPECT_LE(text.size(), 8192u);
  lines = Lines(text);
  numbers = NumbersOf(lines);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), velmor::debuglog::kLeftOutLine), 1);
  // The left-out line stands at the same index as after the first run: the kept head neither grows
  // nor shrinks, and further cuts add no second marker.
  EXPECT_EQ(lines[marker], velmor::debuglog::kLeftOutLine);
  EXPECT_EQ(numbers.front(), 0);
  EXPECT_EQ(numbers.back(), 2399);
}

TEST_F(TDebuggerTest, ASeriousLogLeftOverTheLimitIsCutBackWhenOpened) {
  std::string old;
  for (int i = 0; i < 1000; ++i) old += Numbered(i) + "\r\n";
  WriteFile(errors, old);
  // Set before Initialize this time, because opening the file is what has to cut the 50,000 bytes
  // left in it.
  velmor::debuglog::SetLimits(1 << 20, 8192);
  TDebugger::Initialize(log, errors);
  TDebugger::DebugLog("this run", 1);
  const std::string text = ReadFile(errors);
  EXPECT_LE(text.size(), 8192u);
  const std::vector<std::string> lines = Lines(text);
  EXPECT_EQ(lines.front(), Numbered(0));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), velmor::debuglog::kLeftOutLine), 1);
  // The newest of the old lines survives the cut and stands directly before the line of this run.
  EXPECT_EQ(lines[lines.size() - 2], Numbered(999));
  EXPECT_EQ(lines.back(), "this run");
}

TEST_F(TDebuggerTest, AFloodOfLinesLongerThanTheLimitStaysWithinIt) {
  TDebugger::Initialize(log, errors);
  velmor::debuglog::SetLimits(65536, 65536);
  // One line of 1 MiB is sixteen times the limit, so it cannot fit whole into any of the files.
  // Only the sizes are checked, not what is kept of such a line.
  const std::string huge(1 << 20, 'z');
  for (int i = 0; i < 50; ++i) {
    TDebugger::DebugLog(huge, 0);
    TDebugger::DebugLog(huge, 1);
  }
  TDebugger::Flush();
  EXPECT_LE(fs::file_size(log), 65536u);
  EXPECT_LE(fs::file_size(dir.File("VDebug.1.txt")), 65536u);
  EXPECT_LE(fs::file_size(errors), 65536u);
}

TEST_F(TDebuggerTest, ASeriousLineTakesTheBufferedNormalLinesToTheDiskWithIt) {
  TDebugger::Initialize(log, errors);
  TDebugger::DebugLog("what led up to it", 0);
  // The serious line also forces out the normal buffer, so the lines that explain a failure are on
  // disk together with it.
  TDebugger::DebugLog("the failure", 1);
  // No Flush.
  EXPECT_EQ(ReadFile(log), "what led up to it\r\n");
}

TEST_F(TDebuggerTest, NoNormalLineWaitsInTheBufferForMoreThanASecond) {
  // A line a frame would write the disk every frame: the buffer keeps a line for just under a
  // second, and no longer.
  const velmor::test::ManualClock clock(100.0);
  // Time now moves only through Advance, so the limit of one second can be tested to the
  // millisecond.
  TDebugger::Initialize(log, errors);
  TDebugger::DebugLog("an order", 0);
  TDebugger::FlushIfDue();
  EXPECT_EQ(ReadFile(log), "") << "a fresh line is kept in the buffer";
  platform::os::Clock::Advance(0.999);
  TDebugger::FlushIfDue();
  TDebugger::DebugLog("a frame later", 0);
  EXPECT_EQ(ReadFile(log), "") << "a line written out before its second was up";
  // Either way out: the loop's own check, or the next line logged.
  platform::os::Clock::Advance(0.001);
  // "an order" is now a full second old, while "a frame later" has waited 0.001 s. Both go out, so
  // the age counts from the oldest line in the buffer.
  TDebugger::FlushIfDue();
  EXPECT_EQ(ReadFile(log), "an order\r\na frame later\r\n");
  TDebugger::DebugLog("the next order", 0);
  platform::os::Clock::Advance(0.999);
  TDebugger::DebugLog("a frame later again", 0);
  EXPECT_EQ(ReadFile(log), "an order\r\na frame later\r\n");
  platform::os::Clock::Advance(0.001);
  // DebugLog checks the age too, and the new line is written with the old ones instead of starting
  // a new wait.
  TDebugger::DebugLog("the last", 0);
  EXPECT_EQ(ReadFile(log),
            "an order\r\na frame later\r\nthe next order\r\na frame later again\r\nthe last\r\n");
}

TEST_F(TDebuggerTest, LinksUnderTheLogNamesAreReplacedNotWrittenThrough) {
  TempDir outside;
  const std::string canary = outside.File("canary");
  WriteFile(canary, "canary\n");
  // All three names lead to the canary. Truncating the log through its link would empty it, and
  // appending serious lines would make it grow.
  for (const std::string& name : {log, errors, velmor::debuglog::RotatedName(log)}) {
    fs::create_symlink(canary, name);
  }
  TDebugger::Initialize(log, errors);
  velmor::debuglog::SetLimits(4096, 4096);
  // 200 lines are 10,000 bytes on each channel, past the limit of 4096, so rotating and cutting
  // back also happen where the links were.
  for (int i = 0; i < 200; ++i) {
    TDebugger::DebugLog(Numbered(i), 0);
    TDebugger::DebugLog(Numbered(i), 1);
  }
  TDebugger::Flush();
  EXPECT_EQ(ReadFile(canary), "canary\n");
  for (const std::string& name : {log, errors, velmor::debuglog::RotatedName(log)}) {
    // symlink_status looks at the name itself. Following the link would find the canary, a regular
    // file, and pass even if the link were still there.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(name))) << name;
  }
  // The serious log took nothing from the link's target.
  EXPECT_EQ(ReadFile(errors).find("canary"), std::string::npos);
}

// The name becomes the suffix of the test's name. The crash is a plain function pointer, so the
// lambdas given for it cannot capture anything.
struct CrashCase {
  const char* name;
  void (*crash)();
};

class TDebuggerCrashTest : public TDebuggerTest, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(TDebuggerCrashTest, BufferedLinesReachTheFileWhenTheProcessCrashes) {
  // The crash has to happen in another process, so that the test itself lives on to read the file.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The crash report of the sanitizers, if any, is not this test's output.
    std::freopen("/dev/null", "w", stderr);
    TDebugger::Initialize(log, errors);
    TDebugger::DebugLog("the last words", 0);
    // Should not return. If it does, the child leaves with status 0, which the parent counts as a
    // failure; _exit also keeps the child from running destructors and exit handlers it shares
    // with the parent.
    GetParam().crash();
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Death by a signal and an exit with a non-zero status both count as a crash, since a sanitizer
  // may report the fault and exit by itself.
  EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ReadFile(log), "the last words\r\n");
}

INSTANTIATE_TEST_SUITE_P(Signals, TDebuggerCrashTest,
                         ::testing::Values(CrashCase{"Fault",
                                                     [] {
                                                       // A page without access rights makes the write a
                                                       // real memory fault, where the other cases only
                                                       // raise a signal or abort. The volatile access keeps
                                                       // the write from being optimised away.
                                                       void* page = ::mmap(
                                                           nullptr, 4096, PROT_NONE,
                                                           MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
                                                       *static_cast<volatile int*>(page) = 1;
                                                     }},
                                           CrashCase{"Segfault", [] { std::raise(SIGSEGV); }},
                                           CrashCase{"Abort", [] { std::abort(); }},
                                           CrashCase{"BusError", [] { std::raise(SIGBUS); }}),
                         [](const auto& info) { return std::string(info.param.name); });
