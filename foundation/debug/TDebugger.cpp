#include "foundation/debug/TDebugger.h"

#include <sys/stat.h>

#include <cstdio>

#include "foundation/core/ClassStateRegistry.h"

namespace {

bool g_initialized = false;
std::FILE* g_log = nullptr;
std::FILE* g_errors = nullptr;

void CloseStreams() {
  if (g_log) std::fclose(g_log);
  if (g_errors) std::fclose(g_errors);
  g_log = g_errors = nullptr;
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void WriteLine(std::FILE* f, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), f);
  std::fwrite("\r\n", 1, 2, f);
}

}  // namespace

int TDebugger::Initialize(const std::string& logFile, const std::string& errorFile) {
  if (g_initialized) return 0;
  g_initialized = true;
  return Init(logFile, errorFile);
}

int TDebugger::Init(const std::string& logFile, const std::string& errorFile) {
  CloseStreams();
  g_log = std::fopen(logFile.c_str(), "wb");
  if (g_log) std::setvbuf(g_log, nullptr, _IOFBF, 1 << 16);
  if (IsRegularFile(errorFile)) {
    g_errors = std::fopen(errorFile.c_str(), "r+b");
    if (g_errors) std::fseek(g_errors, 0, SEEK_END);
  } else {
    g_errors = std::fopen(errorFile.c_str(), "wb");
  }
  return 0;
}

int TDebugger::DebugLog(const std::string& text, int serious) {
  if (!g_initialized) return 0;
  if (serious != 0) {
    if (g_errors) {
      WriteLine(g_errors, text);
      std::fflush(g_errors);
    }
  } else if (g_log) {
    WriteLine(g_log, text);
  }
  return 0;
}

int TDebugger::Shutdown() {
  CloseStreams();
  g_initialized = false;
  return 0;
}

namespace {
const velmor::ClassStateReset kDebuggerState("TDebugger", velmor::StateLayer::Foundation,
                                             [] { TDebugger::Shutdown(); });
}  // namespace

void TDebugger::Flush() {
  if (g_log) std::fflush(g_log);
}

bool TDebugger::IsInitialized() {
  return g_initialized;
}

int LogMessage(const std::string& text) {
  return TDebugger::DebugLog(text, 0);
}
