#pragma once
// What happens when the X server the windows are on goes away (killed, or its connection broken).
// Left to Xlib, its default handler calls exit() from inside whatever call noticed it, mid-frame:
// the static destructors then run under objects that are still in use, and the program crashes.
// The handler installed here ends the process at once instead, with exit code 1 and a line on the
// standard error, after the notice set below (the logs write every line through, so nothing
// waits in a buffer). Xlib gives the program no way back from a lost connection.

namespace platform::os {

inline constexpr int kExitDisplayLost = 1;

// Installs the handler on Xlib (every connection of the process). Installing twice changes nothing.
void InstallDisplayLossHandler();
// Called by the handler before the process ends (the program's own log line); null for none.
void SetDisplayLostNotice(void (*notice)());

}  // namespace platform::os
