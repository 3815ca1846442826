#pragma once
// The process's window-message queue: posted messages wait here until the main loop's pump takes
// them, one per call. Messages carry the numbers the window code was written against (activation 6,
// system command 0x112, destruction 2, quit 18).
//
// The quit message follows the usual rule: PostQuit only raises a flag, and Peek hands out the quit
// message once every posted message before it has been taken. SIGINT, SIGTERM and SIGHUP (after
// InstallQuitSignals) raise the same flag from the signal handler (an async-signal-safe
// sig_atomic_t store), so Ctrl-C ends the program through its orderly shutdown.
//
// Main thread only, except for the signal flag.

#include <cstdint>

namespace platform::os {

enum WindowMessage : unsigned {
  kMsgNull = 0x0000,
  kMsgDestroy = 0x0002,
  kMsgSize = 0x0005,
  kMsgActivate = 0x0006,
  kMsgClose = 0x0010,
  kMsgQuit = 0x0012,
  kMsgKeyDown = 0x0100,
  kMsgKeyUp = 0x0101,
  kMsgChar = 0x0102,
  kMsgSysCommand = 0x0112,
  kMsgMouseMove = 0x0200,
};

// Activation codes of kMsgActivate's wParam (low word; the high word is non-zero when minimised).
enum : std::intptr_t { kWaInactive = 0, kWaActive = 1, kWaClickActive = 2 };
// System command of the screen saver.
inline constexpr std::intptr_t kScScreenSave = 0xF140;

struct Message {
  int hwnd = 0;
  unsigned message = kMsgNull;
  std::intptr_t wParam = 0;
  std::intptr_t lParam = 0;
  unsigned time = 0;
  int pt_x = 0;
  int pt_y = 0;
};

class MessageQueue {
 public:
  // Appends a message for a window (hwnd 0: for the thread).
  static void Post(const Message& message);
  static void Post(int hwnd, unsigned message, std::intptr_t wParam = 0, std::intptr_t lParam = 0);
  // Raises the quit flag; the quit message's wParam is the exit code.
  static void PostQuit(int exitCode);
  // Takes (remove) or looks at the next message: posted messages first, then the quit message.
  // Asks the window backend for new events first. False when there is none.
  static bool Peek(Message& out, bool remove);
  // Posted messages waiting (the quit flag not counted).
  static int Pending();
  static bool QuitPending();
  // Empties the queue and lowers the quit flag (tests).
  static void Clear();
};

// SIGINT, SIGTERM and SIGHUP post the quit message (exit code 128 + the signal number). Should the
// orderly path not end the process, a second quit signal, or kOrderlyQuitSeconds after the first
// (SIGALRM), ends it at once with the same exit code and a line on the standard error. Clear takes
// the deadline back. Installing twice changes nothing.
inline constexpr unsigned kOrderlyQuitSeconds = 10;
void InstallQuitSignals();
// Called by that hard end, from the signal handler, just before the process ends: it must be
// async-signal-safe (the debug log writes out its buffered lines there). Null for none.
void SetHardEndNotice(void (*notice)());

}  // namespace platform::os
