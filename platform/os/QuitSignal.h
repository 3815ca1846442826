#pragma once
// Whether SIGINT, SIGTERM or SIGHUP has asked the program to quit (see InstallQuitSignals in
// MessageQueue.h). Work that could run for long, such as a script, stops early once it has, so
// that the main loop gets to the quit and the orderly shutdown, even when a message pump took the
// quit message before that work began. Async-signal-safe to read; stays set until the process ends.

namespace platform::os {

bool QuitSignalReceived();

// A test's hook at each step of a long loop named `loop` ("level objects", "level rows"): with
// VELMOR_TEST_QUIT_AT="<loop>:<n>" in the environment, the loop's <n>th step raises SIGINT, as a
// Ctrl-C pressed right then, so that a test stops a long load at a known point however fast the
// machine makes it. Without the variable it does nothing.
void QuitTestPoint(const char* loop);

}  // namespace platform::os
