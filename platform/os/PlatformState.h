#pragma once
// The stand-ins keep class-wide state for the whole process: windows, the cursor, the clock, the
// message queue, the device model, the texture store, the audio library. Each owner registers
// here, beside its state, how to put that state back as the process found it, so that one call
// gives a test a fresh process without knowing every owner. The layers above register in their
// own list (foundation/core/ClassStateRegistry.h), which runs this one last: platform/ includes
// nothing above it, so its list has to live here.

namespace platform::os {

// Registers `reset` under `name` for the rest of the run. Define one at namespace scope in the
// .cpp that holds the state: it is linked in exactly when the state is. Names start with the
// stand-in's folder ("gfx/textures", "os/windows") and the resets run in name order, so that the
// window system the others sit on goes last.
class PlatformStateReset {
 public:
  PlatformStateReset(const char* name, void (*reset)());
  PlatformStateReset(const PlatformStateReset&) = delete;
  PlatformStateReset& operator=(const PlatformStateReset&) = delete;
};

// Runs every registered reset once.
void ResetPlatformState();

}  // namespace platform::os
