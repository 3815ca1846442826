#pragma once
// Whether SIGINT, SIGTERM or SIGHUP has asked the program to quit (see InstallQuitSignals in
// MessageQueue.h). Work that could run for long, such as a script, stops early once it has, so
// that the main loop gets to the quit and the orderly shutdown, even when a message pump took the
// quit message before that work began. Async-signal-safe to read; stays set until the process ends.

namespace platform::os {

bool QuitSignalReceived();

}  // namespace platform::os
