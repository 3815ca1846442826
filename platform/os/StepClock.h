#pragma once
// The clock of the simulation: whole fixed steps counted by the game loop. Real time only decides
// how many steps a pass runs, so what the steps compute (animation poses read by sight rays and
// attack triggers) does not depend on how loaded the machine is, and a seed replays the same game.
// Until a loop drives it, animation follows the process clock (Clock.h), as stand-alone tests of
// the stand-ins expect.

#include <cstdint>

namespace platform::os {

class StepClock {
 public:
  // From now on the loop counts steps of `stepSeconds`; a second call keeps the count.
  static void Drive(double stepSeconds);
  // One more step has begun.
  static void Step();
  static bool Driven();
  static std::int64_t Steps();
  static double StepSeconds();
  // Back to the process clock (the test reset).
  static void Release();
};

}  // namespace platform::os
