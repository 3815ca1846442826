#pragma once
// Timing for the same-run ratios the benchmarks report beside Google Benchmark's own figures.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <type_traits>

namespace velmor::bench {

// This thread's processor time in seconds: other processes on the machine stretch the wall clock
// of both sides of a ratio differently.
inline double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

inline double ThreadNanoseconds() {
  return ThreadSeconds() * 1e9;
}

// The best of a few runs of `pass`, in this thread's processor time. What the pass returns is kept
// from the optimiser, so a pass may return its result instead of storing it.
template <class F>
double BestSeconds(F&& pass, int rounds = 5) {
  double best = 1e30;
  for (int round = 0; round < rounds; ++round) {
    const double t0 = ThreadSeconds();
    if constexpr (std::is_void_v<decltype(pass())>)
      pass();
    else
      benchmark::DoNotOptimize(pass());
    best = std::min(best, ThreadSeconds() - t0);
  }
  return best;
}

}  // namespace velmor::bench
