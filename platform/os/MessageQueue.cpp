#include "platform/os/MessageQueue.h"

#include <csignal>
#include <deque>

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

extern "C" void OnQuitSignal(int signal) {
  g_signalled = signal;
  g_quitSignalReceived = 1;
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
}

namespace {
const PlatformStateReset kQueueState("os/message-queue", &MessageQueue::Clear);
}  // namespace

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
}

}  // namespace platform::os
