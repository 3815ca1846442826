#include "platform/os/PlatformState.h"

#include <map>
#include <string>

namespace platform::os {
namespace {

// Filled while static objects are constructed, before anything can ask for a reset.
std::multimap<std::string, void (*)()>& Resets() {
  static std::multimap<std::string, void (*)()> resets;
  return resets;
}

}  // namespace

PlatformStateReset::PlatformStateReset(const char* name, void (*reset)()) {
  Resets().emplace(name, reset);
}

void ResetPlatformState() {
  for (const auto& [name, reset] : Resets()) reset();
}

}  // namespace platform::os
