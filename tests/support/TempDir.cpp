#include "tests/support/TempDir.h"

#include <unistd.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <stdexcept>

namespace velmor::test {

namespace {

// The folders this process made and has not removed yet. A death test's child made by
// re-running the program builds its fixture (and its folders) anew and then ends through exit(),
// which destroys no fixture: without this the child's folders would stay behind on every run.
struct LiveFolders {
  std::mutex lock;
  // Each folder with the process that made it.
  std::map<std::string, pid_t> paths;
};

LiveFolders& Live() {
  // Never destroyed: the exit handler below reads it after static destruction has begun.
  static auto* live = new LiveFolders;
  return *live;
}

void RemoveLeftOvers() {
  LiveFolders& live = Live();
  const std::lock_guard<std::mutex> hold(live.lock);
  // A child forked without re-running the program also holds its parent's folders: those are the
  // parent's to remove.
  const pid_t self = ::getpid();
  for (auto it = live.paths.begin(); it != live.paths.end();) {
    if (it->second != self) {
      ++it;
      continue;
    }
    std::error_code ec;
    std::filesystem::remove_all(it->first, ec);
    it = live.paths.erase(it);
  }
}

void Track(const std::string& path) {
  static const bool registered = std::atexit(RemoveLeftOvers) == 0;
  (void)registered;
  LiveFolders& live = Live();
  const std::lock_guard<std::mutex> hold(live.lock);
  live.paths[path] = ::getpid();
}

void Untrack(const std::string& path) {
  LiveFolders& live = Live();
  const std::lock_guard<std::mutex> hold(live.lock);
  live.paths.erase(path);
}

}  // namespace

TempDir::TempDir() {
  std::string templ = (std::filesystem::temp_directory_path() / "velmor-test-XXXXXX").string();
  if (!::mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
  path_ = templ;
  Track(path_.string());
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
  Untrack(path_.string());
}

WorkingFolder::WorkingFolder(const std::filesystem::path& folder)
    : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(folder);
}

WorkingFolder::~WorkingFolder() {
  std::error_code ec;
  std::filesystem::current_path(previous_, ec);
}

}  // namespace velmor::test
