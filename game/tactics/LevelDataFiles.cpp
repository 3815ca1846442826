#include "game/tactics/LevelDataFiles.h"

#include "engine/files/DataFiles.h"
#include "foundation/debug/TDebugger.h"

namespace velmor::tactics {

bool WriteFileReplacing(const std::string& path, const std::string& bytes) {
  if (datafiles::WriteDiskFile(path, bytes) != 0) {
    TDebugger::DebugLog("**Warning** - " + path + " could not be written", 1);
    return false;
  }
  return true;
}

std::string ContainedFileName(const std::string& name) {
  std::string path = datafiles::ForwardSlashes(name);
  // The system ends a name at its first NUL byte: "..\0x" would pass below as a name of its own and
  // reach the system as "..".
  if (path.empty() || path.front() == '/' || path.find(':') != std::string::npos ||
      path.find('\0') != std::string::npos) {
    return {};
  }
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (path.compare(start, end - start, "..") == 0 && end - start == 2) return {};
    start = end + 1;
  }
  return path;
}

}  // namespace velmor::tactics
