#pragma once
// A stopwatch on the high-resolution counter, for timing code by hand: StartTimer/StopTimer pairs
// add up milliseconds and count iterations; StartWatch/WatchTime read a running watch.

#include <cstdint>
#include <memory>

class THighResolutionTimer {
 public:
  std::int64_t _start = 0;   // counter reading at StartTimer
  std::int64_t _stop = 0;    // counter reading at StopTimer
  int _iterations = 0;       // StopTimer calls since the last reset
  double _totaltime = 0.0;   // milliseconds added by StopTimer
  double _watchstart = 0.0;  // milliseconds at StartWatch

  // Reads the counter frequency once (counts per millisecond). Run by the utility module's
  // initialiser; the timer also reads it on first use.
  static void Initialize();
  static std::shared_ptr<THighResolutionTimer> Create();

  void ResetTimer();
  void StartTimer();
  // Adds the milliseconds since StartTimer to _totaltime and counts one iteration.
  void StopTimer();
  void StartWatch();
  // Milliseconds since StartWatch.
  double WatchTime() const;

  // The counter in milliseconds.
  static double QueryCounter();
};
