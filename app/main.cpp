// The process entry.

#include <cstdlib>

#include "game/shell/app/VelmorApplication.h"

namespace {

[[noreturn]] void AppInit() {
  static bool started = false;
  if (started) std::exit(0);
  started = true;
  std::exit(VelmorRunApplication());
}

int AppMain() {
  static bool started = false;
  if (started) return 0;
  started = true;
  AppInit();
}

}  // namespace

int main() {
  return AppMain();
}
