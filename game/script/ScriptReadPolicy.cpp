/*
 * Decides whether a script's path may be read: it unifies the slashes, turns down empty or
 * drive-style names, then asks for containment in either permitted folder.
 */
#include "game/script/ScriptReadPolicy.h"

#include <filesystem>
#include <system_error>

#include "engine/files/DataFiles.h"
#include "game/shell/app/VelmorGame.h"
#include "platform/os/ContentFolders.h"

namespace velmor::script {

bool ScriptMayRead(const std::string& path) {
  const std::string slashed = datafiles::ForwardSlashes(path);
  if (slashed.empty() || slashed.find(':') != std::string::npos) return false;
  std::string dataFolder = datafiles::BaseFolder();
  if (dataFolder.empty()) {
    std::error_code ec;
    // The error_code overload keeps a failed lookup from throwing.
    dataFolder = std::filesystem::current_path(ec).string();
  }
  return platform::os::PathInside(slashed, dataFolder) ||
         platform::os::PathInside(slashed, VelmorGame::DataFolder);
}

}  // namespace velmor::script
