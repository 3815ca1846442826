#pragma once
// The one clock of the process: a monotonic high-resolution counter and a millisecond timer.
// Tests switch it to manual time and advance it by hand, so loops step without sleeping.

#include <cstdint>

namespace platform::os {

class Clock {
 public:
  // High-resolution counter (ticks) and its ticks per second.
  static std::int64_t Counter();
  static std::int64_t CounterFrequency() { return 1'000'000'000; }
  // Seconds on the same clock.
  static double Seconds();
  // Milliseconds since the clock started, wrapping at 2^32 like a 32-bit tick count.
  static std::uint32_t MilliSecs();

  // Manual time for tests: the clock stands still at `startSeconds` until Advance moves it.
  static void UseManual(double startSeconds = 0.0);
  static void Advance(double seconds);
  static void UseReal();
  static bool IsManual();
};

}  // namespace platform::os
