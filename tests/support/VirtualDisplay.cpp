#include "tests/support/VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace velmor::test {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kStartTimeout = std::chrono::seconds(15);
constexpr auto kStopTimeout = std::chrono::seconds(3);

int MillisecondsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Reads the display number the server writes to -displayfd once it is ready. Empty on timeout or
// when the server exits first (the pipe closes).
std::string ReadDisplayNumber(int fd, Clock::time_point deadline) {
  std::string text;
  while (text.find('\n') == std::string::npos) {
    pollfd p{fd, POLLIN, 0};
    int wait_ms = MillisecondsLeft(deadline);
    if (wait_ms == 0) return {};
    int r = ::poll(&p, 1, wait_ms);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return {};
    char buf[32];
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return {};
    text.append(buf, static_cast<size_t>(n));
  }
  text.erase(text.find('\n'));
  return text;
}

// True when a client can connect to the server's local socket. Where the socket folder does not
// exist (abstract sockets only) the -displayfd answer already stands for readiness.
bool Answers(const std::string& number) {
  std::string path = "/tmp/.X11-unix/X" + number;
  if (::access("/tmp/.X11-unix", F_OK) != 0) return true;
  int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return false;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
  bool ok = ::connect(s, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
  ::close(s);
  return ok;
}

}  // namespace

VirtualDisplay::VirtualDisplay(int width, int height) {
  Start(width, height);
  if (!ok_) Stop();
}

VirtualDisplay::~VirtualDisplay() {
  Stop();
}

void VirtualDisplay::Start(int width, int height) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    error_ = std::string("pipe: ") + std::strerror(errno);
    return;
  }
  const int read_end = fds[0];
  const int write_end = fds[1];

  // Everything the child needs is built before fork: after it only async-signal-safe calls.
  std::vector<std::string> args = {
      "Xvfb",      "-displayfd", std::to_string(write_end),
      "-screen",   "0",          std::to_string(width) + "x" + std::to_string(height) + "x24",
      "-nolisten", "tcp",        "-noreset"};
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t parent = ::getpid();

  pid_t pid = ::fork();
  if (pid < 0) {
    error_ = std::string("fork: ") + std::strerror(errno);
    ::close(read_end);
    ::close(write_end);
    return;
  }
  if (pid == 0) {
    // A test program that dies without unwinding (a sanitizer abort) must not leave the server
    // behind.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) ::_exit(127);
    ::fcntl(write_end, F_SETFD, 0);  // the server writes its number here
    int null_fd = ::open("/dev/null", O_RDWR);
    if (null_fd >= 0) {
      ::dup2(null_fd, STDIN_FILENO);
      ::dup2(null_fd, STDOUT_FILENO);
      ::dup2(null_fd, STDERR_FILENO);
    }
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  pid_ = pid;
  ::close(write_end);

  const auto deadline = Clock::now() + kStartTimeout;
  std::string number = ReadDisplayNumber(read_end, deadline);
  ::close(read_end);
  if (number.empty()) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      error_ = WIFEXITED(status) && WEXITSTATUS(status) == 127
                   ? "Xvfb could not be run (is the xvfb package installed? scripts/setup)"
                   : "Xvfb exited before it was ready";
    } else {
      error_ = "Xvfb did not report a display number in time";
    }
    return;
  }
  while (!Answers(number)) {
    if (MillisecondsLeft(deadline) == 0) {
      error_ = "Xvfb on :" + number + " does not accept connections";
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }

  name_ = ":" + number;
  if (const char* old = std::getenv("DISPLAY")) old_display_ = old;
  ::setenv("DISPLAY", name_.c_str(), 1);
  display_set_ = true;
  ok_ = true;
}

void VirtualDisplay::Stop() {
  if (display_set_) {
    if (old_display_)
      ::setenv("DISPLAY", old_display_->c_str(), 1);
    else
      ::unsetenv("DISPLAY");
    display_set_ = false;
  }
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  const auto deadline = Clock::now() + kStopTimeout;
  int status = 0;
  for (;;) {
    pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_ || (r < 0 && errno != EINTR)) break;
    if (MillisecondsLeft(deadline) == 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  pid_ = -1;
  ok_ = false;
}

}  // namespace velmor::test

// The display's client libraries (the X client, D-Bus that SDL asks about the desktop, Mesa's
// drivers) keep process-lifetime allocations the leak checker would report at exit; our own code
// stays checked.
extern "C" const char* __lsan_default_suppressions();   // NOLINT(bugprone-reserved-identifier)
extern "C" const char* __lsan_default_suppressions() {  // NOLINT(bugprone-reserved-identifier)
  return "leak:libdbus-1.so\nleak:libX11.so\nleak:libxcb.so\nleak:libGLX_mesa.so\n"
         "leak:libGLdispatch.so\nleak:swrast_dri.so\nleak:libLLVM\nleak:libSDL2\n";
}

// Those blocks are expected, so the checker's tally of the suppressions it used would only add a
// block of lines to every passing run that opened a window; a leak of ours is still reported in
// full. LSAN_OPTIONS=print_suppressions=1 brings the tally back.
extern "C" const char* __lsan_default_options();   // NOLINT(bugprone-reserved-identifier)
extern "C" const char* __lsan_default_options() {  // NOLINT(bugprone-reserved-identifier)
  return "print_suppressions=0";
}
