/*
 * Checks a timer that sums time between start and stop, and a bank of sixteen colours saved as raw
 * bytes. Time comes from a clock the test moves by hand, so the results do not depend on how fast
 * the machine runs. The colour tests pin down the record sizes and byte order, because the file is
 * the plain memory image of the bank.
 */
#include <gtest/gtest.h>

#include "foundation/win32/ColorBank.h"
#include "foundation/win32/HighResolutionTimer.h"
#include "platform/os/Clock.h"
#include "tests/support/Files.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TempDir.h"

using platform::os::Clock;

TEST(HighResolutionTimer, AddsUpStartStopPairs) {
  velmor::test::ManualClock clock(100.0);
  auto timer = THighResolutionTimer::Create();
  timer->StartTimer();
  // The clock advances in seconds while the timer reports milliseconds, so 0.005 becomes 5.
  Clock::Advance(0.005);
  timer->StopTimer();
  EXPECT_NEAR(timer->_totaltime, 5.0, 1e-9);
  EXPECT_EQ(timer->_iterations, 1);
  timer->StartTimer();
  Clock::Advance(0.0025);
  timer->StopTimer();
  EXPECT_NEAR(timer->_totaltime, 7.5, 1e-9);
  EXPECT_EQ(timer->_iterations, 2);

  timer->StartWatch();
  Clock::Advance(0.25);
  EXPECT_NEAR(timer->WatchTime(), 250.0, 1e-6);
  // The counter is the clock itself in milliseconds: 100 + 0.005 + 0.0025 + 0.25 seconds.
  EXPECT_NEAR(THighResolutionTimer::QueryCounter(), 100257.5, 1e-6);

  timer->ResetTimer();
  EXPECT_EQ(timer->_totaltime, 0.0);
  EXPECT_EQ(timer->_iterations, 0);
}

TEST(ColorBank, RecordDefaults) {
  QN_CHOOSECOLOR dialog;
  EXPECT_EQ(dialog.lStructSize, 36);
  EXPECT_EQ(dialog.Flags, 258);
  EXPECT_EQ(sizeof(QN_CHOOSECOLOR), 36u);
  EXPECT_EQ(sizeof(QN_CUSTOMCOLORBANK), 64u);
}

TEST(ColorBank, SavesRawBytesAndLoadsThemBack) {
  velmor::test::TempDir dir;
  QN_CUSTOMCOLORBANK bank;
  bank.Col1 = 0x00FF8040;
  bank.Col16 = -1;
  ASSERT_EQ(SaveColorBank(bank, dir.File("colors.bin")), 1);
  const std::string bytes = velmor::test::ReadFile(dir.File("colors.bin"));
  ASSERT_EQ(bytes.size(), 64u);
  // The low byte comes first, so 0x00FF8040 is stored as 40 80 FF 00.
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x40\x80\xFF\x00", 4));
  // The sixteenth colour starts at byte 15 * 4 = 60.
  EXPECT_EQ(bytes.substr(60, 4), std::string("\xFF\xFF\xFF\xFF", 4));

  QN_CUSTOMCOLORBANK loaded;
  ASSERT_EQ(LoadColorBank(loaded, dir.File("colors.bin")), 1);
  EXPECT_EQ(loaded.Col1, 0x00FF8040);
  EXPECT_EQ(loaded.Col2, 0);
  EXPECT_EQ(loaded.Col16, -1);
}

TEST(ColorBank, MissingOrShortFileLeavesTheBank) {
  velmor::test::TempDir dir;
  QN_CUSTOMCOLORBANK bank;
  bank.Col5 = 77;
  EXPECT_EQ(LoadColorBank(bank, dir.File("none.bin")), 0);
  velmor::test::WriteFile(dir.File("short.bin"), std::string(10, '\x01'));
  // Ten bytes would cover the first two colours, yet Col1 stays 0 below: a short file is refused
  // before anything is copied.
  EXPECT_EQ(LoadColorBank(bank, dir.File("short.bin")), 0);
  EXPECT_EQ(bank.Col5, 77);
  EXPECT_EQ(bank.Col1, 0);
  EXPECT_EQ(SaveColorBank(bank, dir.File("no/such/folder/c.bin")), 0);
}
