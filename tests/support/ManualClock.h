#pragma once
// The process clock driven by hand for the life of the object, so that a test steps time without
// sleeping; the real clock comes back afterwards (as it does with every class-wide reset).

#include "platform/os/Clock.h"

namespace velmor::test {

class ManualClock {
 public:
  explicit ManualClock(double startSeconds) { platform::os::Clock::UseManual(startSeconds); }
  ~ManualClock() { platform::os::Clock::UseReal(); }
  ManualClock(const ManualClock&) = delete;
  ManualClock& operator=(const ManualClock&) = delete;
};

}  // namespace velmor::test
