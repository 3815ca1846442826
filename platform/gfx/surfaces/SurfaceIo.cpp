/*
 * Turns a path or source name into bytes, writes bytes back out, and keeps a short history of
 * error lines beside the engine's log. Reading resolves the name first and then looks it up. The
 * history is one process-wide queue, emptied by the platform state reset.
 */
#include "platform/gfx/surfaces/SurfaceIo.h"

#include <deque>
#include <fstream>
#include <sstream>

#include "platform/gfx/core/Engine.h"
#include "platform/gfx/core/MemorySources.h"
#include "platform/os/FileReplace.h"
#include "platform/os/PlatformState.h"

namespace platform::gfx {

bool ReadSourceBytes(const std::string& pathOrSource, std::string& bytes, std::string& error) {
  bytes.clear();
  // The output was cleared first, so a refused empty name leaves no bytes of an earlier read
  // behind.
  if (pathOrSource.empty()) {
    error = "no file named";
    return false;
  }
  ByteBuffer buffer;
  if (!ReadSource(ResolveEnginePath(pathOrSource), buffer, error)) return false;
  bytes.assign(buffer.begin(), buffer.end());
  return true;
}

bool ReadSourceBytes(const std::string& pathOrSource, std::string& bytes) {
  std::string error;
  return ReadSourceBytes(pathOrSource, bytes, error);
}

bool WriteFileBytes(const std::string& path, const std::string& bytes, std::string& error) {
  return platform::os::ReplaceFile(NormalizeSlashes(path), bytes, &error);
}

namespace {
std::deque<std::string>& Recent() {
  static std::deque<std::string> recent;
  return recent;
}
}  // namespace

void LogEngineError(const std::string& text) {
  auto& recent = Recent();
  // Dropping the oldest line before adding keeps the bound: the 101st error pushes out the first.
  if (recent.size() >= 100) recent.pop_front();
  recent.push_back(text);
  EngineLog::Add(text);
}

std::vector<std::string> RecentEngineErrors() {
  return {Recent().begin(), Recent().end()};
}

void ClearRecentEngineErrors() {
  Recent().clear();
}

namespace {
const os::PlatformStateReset kRecentErrorState("gfx/recent-errors", &ClearRecentEngineErrors);
}  // namespace

}  // namespace platform::gfx
