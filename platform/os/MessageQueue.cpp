#include "platform/os/MessageQueue.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include <unistd.h>

#include "platform/os/Clock.h"
#include "platform/os/PlatformState.h"
#include "platform/os/QuitSignal.h"
#include "platform/os/Window.h"

namespace platform::os {

namespace {

struct QueueState {
  std::deque<Message> posted;
  bool quit = false;
  int quitCode = 0;
};

QueueState& State() {
  static QueueState state;
  return state;
}

// Written by the signal handler, read by the pump.
volatile std::sig_atomic_t g_signalled = 0;

// Set by the first quit signal and kept until the process ends (or a test's fresh start).
volatile std::sig_atomic_t g_quitSignalReceived = 0;

// The first quit signal's number, for the exit code of an end the orderly path did not reach.
volatile std::sig_atomic_t g_firstQuitSignal = 0;

// Set once at start-up, read by the signal handler: lock-free, so reading it is async-signal-safe.
std::atomic<void (*)()> g_hardEndNotice{nullptr};
static_assert(std::atomic<void (*)()>::is_always_lock_free);

// What the hard end does before the process goes: the notice (the log's buffered lines), then a
// line on the standard error (async-signal-safe: one write).
void SayEndingNow() {
  if (void (*notice)() = g_hardEndNotice.load()) notice();
  static const char kText[] =
      "The game did not end in order after the quit signal; ending it now.\n";
  const ssize_t written = ::write(STDERR_FILENO, kText, sizeof kText - 1);
  (void)written;
}

// A second quit signal, or the deadline after the first, ends the process at once: the orderly
// path may be stuck where nothing looks at the flag (a script's finaliser that never returns, a
// read that waits for good, a library call that takes minutes).
extern "C" void OnQuitSignal(int signal) {
  if (g_quitSignalReceived != 0) {
    SayEndingNow();
    ::_exit(128 + signal);
  }
  g_signalled = signal;
  g_firstQuitSignal = signal;
  g_quitSignalReceived = 1;
  ::alarm(kOrderlyQuitSeconds);
}

extern "C" void OnQuitDeadline(int /*signal*/) {
  if (g_quitSignalReceived == 0) return;  // the quit was taken back (tests)
  SayEndingNow();
  ::_exit(128 + g_firstQuitSignal);
}

void TakeSignal(QueueState& s) {
  if (g_signalled != 0) {
    int signal = g_signalled;
    g_signalled = 0;
    if (!s.quit) {
      s.quit = true;
      s.quitCode = 128 + signal;
    }
  }
}

unsigned NowMs() {
  return static_cast<unsigned>(Clock::MilliSecs());
}

}  // namespace

void MessageQueue::Post(const Message& message) {
  Message m = message;
  if (m.time == 0) m.time = NowMs();
  State().posted.push_back(m);
}

void MessageQueue::Post(int hwnd, unsigned message, std::intptr_t wParam, std::intptr_t lParam) {
  Post(Message{hwnd, message, wParam, lParam, 0, 0, 0});
}

void MessageQueue::PostQuit(int exitCode) {
  QueueState& s = State();
  s.quit = true;
  s.quitCode = exitCode;
}

bool MessageQueue::Peek(Message& out, bool remove) {
  CurrentWindowBackend().PumpEvents();
  QueueState& s = State();
  TakeSignal(s);
  if (!s.posted.empty()) {
    out = s.posted.front();
    if (remove) s.posted.pop_front();
    return true;
  }
  if (s.quit) {
    out = Message{0, kMsgQuit, s.quitCode, 0, NowMs(), 0, 0};
    if (remove) s.quit = false;
    return true;
  }
  return false;
}

bool QuitSignalReceived() {
  return g_quitSignalReceived != 0;
}

void QuitTestPoint(const char* loop) {
  struct Hook {
    std::string loop;
    long at = 0;
    long steps = 0;
  };
  static Hook hook = [] {
    Hook h;
    const char* value = std::getenv("VELMOR_TEST_QUIT_AT");
    const char* colon = value ? std::strrchr(value, ':') : nullptr;
    if (colon) {
      h.loop.assign(value, colon);
      h.at = std::strtol(colon + 1, nullptr, 10);
    }
    return h;
  }();
  if (hook.at > 0 && hook.loop == loop && ++hook.steps == hook.at) std::raise(SIGINT);
}

int MessageQueue::Pending() {
  return static_cast<int>(State().posted.size());
}

bool MessageQueue::QuitPending() {
  QueueState& s = State();
  TakeSignal(s);
  return s.quit;
}

void MessageQueue::Clear() {
  QueueState& s = State();
  s.posted.clear();
  s.quit = false;
  s.quitCode = 0;
  g_signalled = 0;
  g_quitSignalReceived = 0;
  g_firstQuitSignal = 0;
  ::alarm(0);
}

namespace {
const PlatformStateReset kQueueState("os/message-queue", &MessageQueue::Clear);
}  // namespace

void SetHardEndNotice(void (*notice)()) {
  g_hardEndNotice.store(notice);
}

void InstallQuitSignals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action {};
  action.sa_handler = &OnQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  // The terminal closed or the ssh session dropped: a quit like any other, not the default end
  // that cuts the log short.
  sigaction(SIGHUP, &action, nullptr);
  struct sigaction deadline {};
  deadline.sa_handler = &OnQuitDeadline;
  sigemptyset(&deadline.sa_mask);
  sigaction(SIGALRM, &deadline, nullptr);
}

}  // namespace platform::os
