#pragma once
// Whether SIGINT or SIGTERM has asked the program to quit and the main loop has not taken that
// quit yet (see MessageQueue.h and InstallQuitSignals): work that could run for long, such as a
// script, stops early so that the loop gets to the quit message and the orderly shutdown.

namespace platform::os {

bool QuitSignalPending();

}  // namespace platform::os
