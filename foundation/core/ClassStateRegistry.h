#pragma once
// Class-wide state (statics, singletons, module state) lives as long as the process, so a test
// that runs after another in the same process would see what the other left behind. Each owner
// registers here, beside its state, how to put that state back as the process found it, and one
// call resets it all: tests start from a fresh process without knowing every owner.

#include "platform/os/PlatformState.h"

namespace velmor {

// Resets run from the highest layer down: what the GUI and the game hold goes before the engine it
// lives in, the engine's before the bindings under it, and the stand-ins' own state last
// (platform::os::ResetPlatformState).
enum class StateLayer { Foundation = 1, Engine = 2, Game = 3, Gui = 4 };

// Registers `reset` under `name` in `layer` for the rest of the run. Define one at namespace scope
// in the .cpp that holds the state: it is linked in exactly when the state is (a header-only class
// registers from a .cpp of its own whose definitions its users need). Within a layer the resets run
// in name order.
class ClassStateReset {
 public:
  ClassStateReset(const char* name, StateLayer layer, void (*reset)());
  ClassStateReset(const ClassStateReset&) = delete;
  ClassStateReset& operator=(const ClassStateReset&) = delete;
};

// Every registered reset, highest layer first, then the stand-ins' own.
void ResetClassWideState();

}  // namespace velmor
