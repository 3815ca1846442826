/*
 * Works out per-user and shared folders from environment variables, falling back to the account
 * database and fixed paths, and creates directories. SpecialFolder maps a number to one of these
 * lookups. XdgFolder and UnderHome build on HomeFolder and pass a missing home on as an empty
 * string, not as a path starting at the root. The lookups only build strings; making the folders
 * is left to CreateFolder and CreateFolders.
 */
#include "platform/os/Folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace platform::os {
namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// A lone slash is kept, so the root does not become an empty path: "/data//" gives "/data" and
// "//" gives "/".
std::string StripTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// An XDG base-folder variable counts only when it holds an absolute path; relative values are to
// be ignored, so a stray "data" in the environment cannot scatter files under the working folder.
std::string XdgFolder(const char* variable, const char* fallbackUnderHome) {
  std::string value = Env(variable);
  if (!value.empty() && value.front() == '/') return StripTrailingSlashes(value);
  std::string home = HomeFolder();
  if (home.empty()) return {};
  return home + "/" + fallbackUnderHome;
}

std::string UnderHome(const char* name) {
  std::string home = HomeFolder();
  return home.empty() ? std::string() : home + "/" + name;
}

// First entry of $XDG_DATA_DIRS, else the system-wide default.
std::string SharedDataFolder() {
  std::string dirs = Env("XDG_DATA_DIRS");
  std::size_t start = 0;
  // Relative and empty entries are skipped: "share:/usr/share/:/srv" gives "/usr/share". An empty
  // variable makes one pass with an empty entry and then reaches the default.
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string entry = dirs.substr(start, end - start);
    if (!entry.empty() && entry.front() == '/') return StripTrailingSlashes(entry);
    start = end + 1;
  }
  return "/usr/local/share";
}

}  // namespace

std::string HomeFolder() {
  std::string home = Env("HOME");
  if (!home.empty()) return StripTrailingSlashes(home);
  std::vector<char> buffer(16384);
  struct passwd entry;
  struct passwd* result = nullptr;
  // The call can succeed with a null result when the account has no entry, so both are checked.
  // pw_dir points into the local buffer and must be copied into a string before returning.
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result &&
      result->pw_dir && result->pw_dir[0] != '\0')
    return StripTrailingSlashes(result->pw_dir);
  return {};
}

std::string DataHome() {
  return XdgFolder("XDG_DATA_HOME", ".local/share");
}

std::string ConfigHome() {
  return XdgFolder("XDG_CONFIG_HOME", ".config");
}

std::string SpecialFolder(int id) {
  switch (id) {
    case kFolderDesktop:
      return UnderHome("Desktop");
    case kFolderDocuments:
      return UnderHome("Documents");
    case kFolderMusic:
      return UnderHome("Music");
    case kFolderVideos:
      return UnderHome("Videos");
    case kFolderRoamingData:
      return ConfigHome();
    case kFolderLocalData:
      return DataHome();
    case kFolderSharedData:
      return SharedDataFolder();
    case kFolderPrograms:
      return "/opt";
    case kFolderPictures:
      return UnderHome("Pictures");
    case kFolderProfile:
      return HomeFolder();
    default:
      return {};
  }
}

bool IsFolder(const std::string& path) {
  struct stat st;
  // stat follows links, so a link to a folder counts as a folder.
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateFolder(const std::string& path) {
  if (path.empty()) return false;
  if (::mkdir(path.c_str(), 0777) == 0) return true;
  // EEXIST also comes back for a plain file of that name, hence the second look. A folder another
  // process made just before counts as success.
  return errno == EEXIST && IsFolder(path);
}

bool CreateFolders(const std::string& path) {
  if (path.empty()) return false;
  if (IsFolder(path)) return true;
  // Create each prefix that ends before a separator, then the whole path.
  for (std::size_t i = 1; i < path.size(); ++i) {
    // Starting at 1 avoids an empty prefix for absolute paths, and repeated slashes count once:
    // "/a//b/c" makes "/a", then "/a//b", and the whole path after the loop. Parents already made
    // stay when a later one fails.
    if (path[i] != '/' || path[i - 1] == '/') continue;
    std::string prefix = path.substr(0, i);
    if (!IsFolder(prefix) && !CreateFolder(prefix)) return false;
  }
  return CreateFolder(StripTrailingSlashes(path));
}

}  // namespace platform::os
