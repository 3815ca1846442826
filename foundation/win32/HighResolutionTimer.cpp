/*
 * Turns raw counter readings into milliseconds with one divisor shared by the whole process and
 * read on first need. Start/stop pairs add up spans, while the watch keeps its own start and does
 * not affect them.
 */
#include "foundation/win32/HighResolutionTimer.h"

#include "platform/os/Clock.h"

namespace {

double g_countsPerMs = 0.0;

double CountsPerMs() {
  if (g_countsPerMs == 0.0) THighResolutionTimer::Initialize();
  return g_countsPerMs;
}

}  // namespace

void THighResolutionTimer::Initialize() {
  if (g_countsPerMs == 0.0)
    g_countsPerMs = static_cast<double>(platform::os::Clock::CounterFrequency()) / 1000.0;
}

std::shared_ptr<THighResolutionTimer> THighResolutionTimer::Create() {
  return std::make_shared<THighResolutionTimer>();
}

void THighResolutionTimer::ResetTimer() {
  _start = _stop = 0;
  _iterations = 0;
  _totaltime = 0.0;
  _watchstart = 0.0;
}

void THighResolutionTimer::StartTimer() {
  _start = platform::os::Clock::Counter();
}

void THighResolutionTimer::StopTimer() {
  _stop = platform::os::Clock::Counter();
  // Subtracting as integers before converting keeps short spans exact even when the readings are
  // huge. At 10000 counts per millisecond, 25000 counts add 2.5.
  _totaltime += static_cast<double>(_stop - _start) / CountsPerMs();
  ++_iterations;
}

void THighResolutionTimer::StartWatch() {
  _watchstart = QueryCounter();
}

double THighResolutionTimer::WatchTime() const {
  return QueryCounter() - _watchstart;
}

double THighResolutionTimer::QueryCounter() {
  return static_cast<double>(platform::os::Clock::Counter()) / CountsPerMs();
}
