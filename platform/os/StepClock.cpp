/*
 * Holds the simulation's step count and step length in three file-level variables, zeroed again by
 * the platform state reset.
 */
#include "platform/os/StepClock.h"

#include "platform/os/PlatformState.h"

namespace platform::os {
namespace {

bool g_driven = false;
std::int64_t g_steps = 0;
double g_stepSeconds = 0.0;

}  // namespace

void StepClock::Drive(double stepSeconds) {
  // Negating the comparison also turns away a NaN length. A refused call leaves the running count
  // and step length untouched.
  if (g_driven || !(stepSeconds > 0.0)) return;
  g_driven = true;
  g_steps = 0;
  g_stepSeconds = stepSeconds;
}

void StepClock::Step() {
  if (g_driven) ++g_steps;
}

bool StepClock::Driven() {
  return g_driven;
}

std::int64_t StepClock::Steps() {
  return g_steps;
}

double StepClock::StepSeconds() {
  return g_stepSeconds;
}

void StepClock::Release() {
  g_driven = false;
  g_steps = 0;
  g_stepSeconds = 0.0;
}

namespace {
const PlatformStateReset kStepClockState("os/stepclock", &StepClock::Release);
}  // namespace

}  // namespace platform::os
