/*
 * Serves time in nanoseconds from either the steady clock or a hand-set tick count, with one flag
 * choosing between them. Seconds and milliseconds both derive from that counter.
 */
#include "platform/os/Clock.h"

#include <chrono>
#include <cmath>

#include "platform/os/PlatformState.h"

namespace platform::os {
namespace {

bool g_manual = false;
std::int64_t g_manualTicks = 0;

std::int64_t RealTicks() {
  // Set on the first call, so real time counts from first use.
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() -
                                                              start)
      .count();
}

}  // namespace

std::int64_t Clock::Counter() {
  return g_manual ? g_manualTicks : RealTicks();
}

double Clock::Seconds() {
  return static_cast<double>(Counter()) / 1e9;
}

std::uint32_t Clock::MilliSecs() {
  // Narrowing gives the wrap: 4,294,967,296 ms reads as 0.
  return static_cast<std::uint32_t>(Counter() / 1'000'000);
}

void Clock::UseManual(double startSeconds) {
  g_manual = true;
  g_manualTicks = std::llround(startSeconds * 1e9);
}

void Clock::Advance(double seconds) {
  // Advancing by 0.016 adds 16,000,000 ticks; UseManual later overwrites the sum.
  g_manualTicks += std::llround(seconds * 1e9);
}

void Clock::UseReal() {
  g_manual = false;
}

namespace {
// A test's manual clock never outlives the test.
const PlatformStateReset kClockState("os/clock", &Clock::UseReal);
}  // namespace

bool Clock::IsManual() {
  return g_manual;
}

}  // namespace platform::os
