/*
 * Checks the clock in both modes: manual time stands still until advanced, and real time never
 * runs backwards.
 */
#include "platform/os/Clock.h"

#include <gtest/gtest.h>

using platform::os::Clock;

TEST(Clock, ManualTimeMovesOnlyWhenAdvanced) {
  Clock::UseManual(10.0);
  EXPECT_DOUBLE_EQ(Clock::Seconds(), 10.0);
  EXPECT_EQ(Clock::MilliSecs(), 10000u);
  Clock::Advance(1.0 / 30.0);
  EXPECT_NEAR(Clock::Seconds(), 10.0 + 1.0 / 30.0, 1e-9);
  // Two readings are equal because nothing advances the clock between them.
  EXPECT_EQ(Clock::Counter(), Clock::Counter());
  Clock::UseReal();
  EXPECT_FALSE(Clock::IsManual());
}

TEST(Clock, RealTimeIsMonotonic) {
  Clock::UseReal();
  auto a = Clock::Counter();
  auto b = Clock::Counter();
  EXPECT_LE(a, b);
  EXPECT_EQ(Clock::CounterFrequency(), 1'000'000'000);
}
