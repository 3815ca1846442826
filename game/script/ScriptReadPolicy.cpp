#include "game/script/ScriptReadPolicy.h"

#include <filesystem>
#include <system_error>

#include "engine/files/DataFiles.h"
#include "game/shell/app/VelmorGame.h"

namespace velmor::script {

namespace {

namespace fs = std::filesystem;

// The place a path names, with links resolved as far as the path exists (the rest is taken as
// written, without "." and ".."); empty when it cannot be worked out.
fs::path Resolved(const fs::path& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  if (ec) return {};
  fs::path real = fs::weakly_canonical(absolute, ec);
  if (ec) return {};
  return real.lexically_normal();
}

bool Inside(const fs::path& place, const std::string& folder) {
  if (folder.empty()) return false;
  const fs::path root = Resolved(datafiles::ForwardSlashes(folder));
  if (root.empty()) return false;
  auto r = root.begin();
  auto p = place.begin();
  for (; r != root.end(); ++r, ++p) {
    // A trailing separator shows up as an empty last part.
    if (r->empty()) continue;
    if (p == place.end() || *p != *r) return false;
  }
  return true;
}

}  // namespace

bool ScriptMayRead(const std::string& path) {
  const std::string slashed = datafiles::ForwardSlashes(path);
  if (slashed.empty() || slashed.find(':') != std::string::npos) return false;
  const fs::path place = Resolved(slashed);
  if (place.empty()) return false;
  std::string dataFolder = datafiles::BaseFolder();
  if (dataFolder.empty()) {
    std::error_code ec;
    dataFolder = fs::current_path(ec).string();
  }
  return Inside(place, dataFolder) || Inside(place, VelmorGame::DataFolder);
}

}  // namespace velmor::script
