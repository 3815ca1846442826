#include "foundation/debug/TDebugger.h"

#include <gtest/gtest.h>

#include "tests/support/Files.h"
#include "tests/support/FreshState.h"
#include "tests/support/TempDir.h"

using velmor::test::ReadFile;
using velmor::test::TempDir;

namespace {

class TDebuggerTest : public velmor::test::FreshStateTest {
 protected:
  TempDir dir;
  std::string log = dir.File("VDebug.txt");
  std::string errors = dir.File("SeriousErrors.txt");
};

}  // namespace

TEST_F(TDebuggerTest, NothingIsWrittenBeforeInitialize) {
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
  TDebugger::DebugLog("also serious", 7);
  LogMessage("via LogMessage");
  TDebugger::DebugLog("caf\xC3\xA9", 0);  // bytes pass through as they are
  TDebugger::Flush();
  EXPECT_EQ(ReadFile(log), "normal\r\nvia LogMessage\r\ncaf\xC3\xA9\r\n");
  EXPECT_EQ(ReadFile(errors), "serious\r\nalso serious\r\n");
}

TEST_F(TDebuggerTest, SecondInitializeKeepsTheFirstFiles) {
  TDebugger::Initialize(log, errors);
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
  EXPECT_EQ(TDebugger::DebugLog("dropped", 0), 0);
  EXPECT_EQ(TDebugger::DebugLog("dropped", 1), 0);
}
