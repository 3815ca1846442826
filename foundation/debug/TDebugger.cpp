#include "foundation/debug/TDebugger.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <mutex>

#include "foundation/core/ClassStateRegistry.h"
#include "foundation/debug/LogLimits.h"
#include "platform/os/Clock.h"
#include "platform/os/FileReplace.h"

namespace {

constexpr std::array<int, 5> kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Guards everything below but the crash handler, which cannot wait for a lock: it only writes out
// what the buffer holds.
std::mutex g_mutex;
bool g_initialized = false;
std::uint64_t g_logLimit = velmor::debuglog::kDefaultLogLimit;
std::uint64_t g_seriousLimit = velmor::debuglog::kDefaultSeriousLimit;

// The normal channel. Its buffer is a plain array so the crash handler can write it out.
int g_logFd = -1;
std::string g_logPath;
std::uint64_t g_logSize = 0;  // bytes in the file and the buffer
char g_buffer[1 << 16];
std::size_t g_buffered = 0;
// When the oldest line still in the buffer was written to it.
// On the process's one clock (a test drives it by hand), in its ticks.
using platform::os::Clock;
const std::int64_t kMostBufferedTicks = Clock::CounterFrequency();
std::int64_t g_oldestBuffered = 0;

// The serious channel; g_tailStart is where the latest lines begin once the limit was reached.
int g_errorFd = -1;
std::string g_errorPath;
std::uint64_t g_errorSize = 0;
// Kept across Shutdown: the process entry reads them once the game has gone down.
int g_seriousWritten = 0;
std::string g_lastSeriousPath;
TDebugger::SeriousLineNotice g_seriousNotice = nullptr;
std::uint64_t g_tailStart = 0;

struct sigaction g_previous[kCrashSignals.size()];
bool g_handlersInstalled = false;

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool PwriteAll(int fd, const std::string& bytes, std::uint64_t at) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n =
        ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(at + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Up to `size` bytes from `at`.
std::string ReadAt(int fd, std::uint64_t at, std::uint64_t size) {
  std::string out(size, '\0');
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t n =
        ::pread(fd, out.data() + done, out.size() - done, static_cast<off_t>(at + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  out.resize(done);
  return out;
}

void FlushBuffer() {
  if (g_logFd >= 0 && g_buffered > 0) WriteAll(g_logFd, g_buffer, g_buffered);
  g_buffered = 0;
}

// What the buffer holds, written out without the lock (async-signal-safe: plain writes).
void FlushUnlocked() {
  if (g_logFd >= 0 && g_buffered > 0) {
    const std::size_t size = g_buffered;
    g_buffered = 0;
    WriteAll(g_logFd, g_buffer, size);
  }
}

// Writes the buffered lines out, then lets the handler that was there before (the default action,
// or a sanitizer's report) deal with the signal.
void OnCrashSignal(int signal, siginfo_t* info, void* /*context*/) {
  FlushUnlocked();
  for (std::size_t i = 0; i < kCrashSignals.size(); ++i) {
    if (kCrashSignals[i] == signal) ::sigaction(signal, &g_previous[i], nullptr);
  }
  // A fault the processor raised happens again when the handler returns, now for the previous
  // handler; a signal that was sent is sent again.
  if (info == nullptr || info->si_code <= 0) ::raise(signal);
}

void InstallCrashHandlers() {
  if (g_handlersInstalled) return;
  struct sigaction action {};
  action.sa_sigaction = &OnCrashSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < kCrashSignals.size(); ++i) {
    ::sigaction(kCrashSignals[i], &action, &g_previous[i]);
  }
  g_handlersInstalled = true;
}

void RemoveCrashHandlers() {
  if (!g_handlersInstalled) return;
  for (std::size_t i = 0; i < kCrashSignals.size(); ++i) {
    ::sigaction(kCrashSignals[i], &g_previous[i], nullptr);
  }
  g_handlersInstalled = false;
}

void CloseFiles() {
  FlushBuffer();
  if (g_logFd >= 0) ::close(g_logFd);
  if (g_errorFd >= 0) ::close(g_errorFd);
  g_logFd = g_errorFd = -1;
  g_logPath.clear();
  g_errorPath.clear();
  g_logSize = g_errorSize = g_tailStart = 0;
}

std::string LeftOutLine() {
  return std::string(velmor::debuglog::kLeftOutLine) + "\r\n";
}

// The end of the last whole line within the first `limit` bytes of `text` (0 when there is none).
std::size_t LastLineEnd(const std::string& text, std::size_t limit) {
  const std::size_t end = text.rfind('\n', std::min(limit, text.size()) - 1);
  return end == std::string::npos || limit == 0 ? 0 : end + 1;
}

// The text after its first line break.
std::string FromLineStart(const std::string& text) {
  const std::size_t end = text.find('\n');
  return end == std::string::npos ? std::string() : text.substr(end + 1);
}

// Where the first lines a serious file keeps end (at most half the limit), and whether the
// left-out line already follows them (written by an earlier run).
struct Head {
  std::uint64_t end = 0;
  bool marked = false;
};

Head FindHead(int fd, std::uint64_t size) {
  const std::string leftOut = LeftOutLine();
  const std::uint64_t half = g_seriousLimit / 2;
  const std::string head = ReadAt(fd, 0, std::min<std::uint64_t>(size, half + leftOut.size()));
  const std::size_t marker = head.find(leftOut);
  if (marker != std::string::npos && (marker == 0 || head[marker - 1] == '\n')) {
    return {marker + leftOut.size(), true};
  }
  return {LastLineEnd(head, static_cast<std::size_t>(half)), false};
}

// The latest whole lines of the file after `from`, at most a quarter of the limit.
std::string LatestLines(int fd, std::uint64_t from, std::uint64_t size) {
  const std::uint64_t quarter = g_seriousLimit / 4;
  const std::uint64_t at = std::max(from, size > quarter ? size - quarter : 0);
  if (at == from) return ReadAt(fd, at, size - at);
  // Read from the byte before, so that a line that starts right at `at` is seen to.
  return FromLineStart(ReadAt(fd, at - 1, size - at + 1));
}

// Brings the serious file back within its limit, keeping its first lines, the left-out line and
// its latest lines (up to a quarter of the limit), so that a quarter of the limit is free before
// the next such step.
void CompactSeriousFile() {
  if (g_tailStart == 0) {
    const Head head = FindHead(g_errorFd, g_errorSize);
    const std::string tail = LatestLines(g_errorFd, head.end, g_errorSize);
    std::uint64_t at = head.end;
    if (!head.marked && PwriteAll(g_errorFd, LeftOutLine(), at)) at += LeftOutLine().size();
    g_tailStart = at;
    PwriteAll(g_errorFd, tail, g_tailStart);
    g_errorSize = g_tailStart + tail.size();
  } else {
    const std::string tail = LatestLines(g_errorFd, g_tailStart, g_errorSize);
    PwriteAll(g_errorFd, tail, g_tailStart);
    g_errorSize = g_tailStart + tail.size();
  }
  if (::ftruncate(g_errorFd, static_cast<off_t>(g_errorSize)) != 0) {
    // The file keeps stale bytes past its end; the next lines write over them.
  }
}

// The serious file as earlier runs left it, brought within the limit, under a new file of ours.
void OpenSeriousFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return;
  std::string kept;
  std::uint64_t tailStart = 0;
  const int old = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (old >= 0) {
    if (::fstat(old, &st) == 0 && S_ISREG(st.st_mode)) {
      const auto size = static_cast<std::uint64_t>(st.st_size);
      if (size <= g_seriousLimit) {
        kept = ReadAt(old, 0, size);
      } else {
        // Left over the limit by a run with a larger one.
        const Head head = FindHead(old, size);
        kept = ReadAt(old, 0, head.end);
        if (!head.marked) kept += LeftOutLine();
        tailStart = kept.size();
        kept += LatestLines(old, head.end, size);
      }
    }
    ::close(old);
  }
  platform::os::ReplacementFile file(path);
  if (!file.Write(kept)) return;
  g_errorFd = file.CommitKeepingOpen();
  if (g_errorFd < 0) return;
  g_errorPath = path;
  g_errorSize = kept.size();
  g_tailStart = tailStart;
}

void WriteSerious(const std::string& line) {
  if (g_errorFd < 0) return;
  if (g_errorSize + line.size() > g_seriousLimit) CompactSeriousFile();
  if (PwriteAll(g_errorFd, line, g_errorSize)) g_errorSize += line.size();
}

void RotateLog() {
  FlushBuffer();
  ::close(g_logFd);
  std::rename(g_logPath.c_str(), velmor::debuglog::RotatedName(g_logPath).c_str());
  g_logFd = platform::os::CreateFreshFile(g_logPath);
  g_logSize = 0;
}

void WriteNormal(const std::string& line) {
  if (g_logFd < 0) return;
  if (g_logSize > 0 && g_logSize + line.size() > g_logLimit) {
    RotateLog();
    if (g_logFd < 0) return;
  }
  if (g_buffered + line.size() > sizeof g_buffer) FlushBuffer();
  if (line.size() > sizeof g_buffer) {
    WriteAll(g_logFd, line.data(), line.size());
  } else {
    if (g_buffered == 0) g_oldestBuffered = Clock::Counter();
    std::copy(line.begin(), line.end(), g_buffer + g_buffered);
    g_buffered += line.size();
  }
  g_logSize += line.size();
}

void FlushBufferIfDue() {
  if (g_buffered > 0 && Clock::Counter() - g_oldestBuffered >= kMostBufferedTicks) FlushBuffer();
}

// The text as one line of a file with that limit: at most a quarter of it, less `reserved`.
std::string Line(const std::string& text, std::uint64_t limit, std::size_t reserved) {
  const std::size_t most = static_cast<std::size_t>(limit / 4) - reserved - 2;
  std::string line = text.size() > most ? text.substr(0, most) : text;
  line += "\r\n";
  return line;
}

}  // namespace

int TDebugger::Initialize(const std::string& logFile, const std::string& errorFile) {
  {
    const std::lock_guard<std::mutex> lock(g_mutex);
    if (g_initialized) return 0;
    g_initialized = true;
  }
  return Init(logFile, errorFile);
}

int TDebugger::Init(const std::string& logFile, const std::string& errorFile) {
  const std::lock_guard<std::mutex> lock(g_mutex);
  CloseFiles();
  g_logFd = platform::os::CreateFreshFile(logFile);
  if (g_logFd >= 0) g_logPath = logFile;
  OpenSeriousFile(errorFile);
  InstallCrashHandlers();
  return 0;
}

int TDebugger::DebugLog(const std::string& text, int serious) {
  const std::lock_guard<std::mutex> lock(g_mutex);
  if (!g_initialized) return 0;
  if (serious != 0) {
    // What led up to a failure is in the normal log: it reaches the disk with it.
    FlushBuffer();
    // The left-out line is kept out of the line's share, so first lines, left-out line, latest
    // lines and this line together stay within the limit.
    WriteSerious(Line(text, g_seriousLimit, LeftOutLine().size()));
    if (g_errorFd >= 0) {
      if (g_seriousWritten++ == 0 && g_seriousNotice) g_seriousNotice(g_errorPath, text);
      g_lastSeriousPath = g_errorPath;
    }
  } else {
    WriteNormal(Line(text, g_logLimit, 0));
    FlushBufferIfDue();
  }
  return 0;
}

int TDebugger::Shutdown() {
  const std::lock_guard<std::mutex> lock(g_mutex);
  RemoveCrashHandlers();
  CloseFiles();
  g_initialized = false;
  g_logLimit = velmor::debuglog::kDefaultLogLimit;
  g_seriousLimit = velmor::debuglog::kDefaultSeriousLimit;
  return 0;
}

namespace {
const velmor::ClassStateReset kDebuggerState("TDebugger", velmor::StateLayer::Foundation,
                                             [] { TDebugger::Shutdown(); });
}  // namespace

void TDebugger::Flush() {
  const std::lock_guard<std::mutex> lock(g_mutex);
  FlushBuffer();
}

void TDebugger::FlushFromSignal() {
  FlushUnlocked();
}

void TDebugger::FlushIfDue() {
  const std::lock_guard<std::mutex> lock(g_mutex);
  FlushBufferIfDue();
}

void TDebugger::SetFirstSeriousLineNotice(SeriousLineNotice notice) {
  const std::lock_guard<std::mutex> lock(g_mutex);
  g_seriousNotice = notice;
}

int TDebugger::SeriousLinesWritten() {
  const std::lock_guard<std::mutex> lock(g_mutex);
  return g_seriousWritten;
}

std::string TDebugger::SeriousFile() {
  const std::lock_guard<std::mutex> lock(g_mutex);
  return g_lastSeriousPath;
}

bool TDebugger::IsInitialized() {
  const std::lock_guard<std::mutex> lock(g_mutex);
  return g_initialized;
}

void velmor::debuglog::SetLimits(std::uint64_t logBytes, std::uint64_t seriousBytes) {
  const std::lock_guard<std::mutex> lock(g_mutex);
  g_logLimit = std::max(logBytes, kLeastLimit);
  g_seriousLimit = std::max(seriousBytes, kLeastLimit);
}

std::string velmor::debuglog::RotatedName(const std::string& logFile) {
  const std::size_t slash = logFile.find_last_of('/');
  const std::size_t dot = logFile.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
    return logFile + ".1";
  }
  return logFile.substr(0, dot) + ".1" + logFile.substr(dot);
}

int LogMessage(const std::string& text) {
  return TDebugger::DebugLog(text, 0);
}
