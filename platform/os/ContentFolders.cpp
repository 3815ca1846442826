#include "platform/os/ContentFolders.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/os/PlatformState.h"

namespace platform::os {

namespace {

namespace fs = std::filesystem;

struct State {
  // Each folder as given and as its links resolve, so that a name written either way is inside.
  std::vector<fs::path> folders;
  std::function<void(const std::string&)> report;
  std::vector<std::string> reading;
};

State& Current() {
  static State state;
  return state;
}

const PlatformStateReset kContentFoldersState("os/content-folders", [] { Current() = State{}; });

std::string Slashed(std::string path) {
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

// The place a path names, with links resolved as far as the path exists (the rest is taken as
// written, without "." and ".."); empty when it cannot be worked out.
fs::path Resolved(const std::string& path) {
  if (path.empty()) return {};
  std::error_code ec;
  const fs::path absolute = fs::absolute(Slashed(path), ec);
  if (ec) return {};
  const fs::path real = fs::weakly_canonical(absolute, ec);
  if (ec) return {};
  return real.lexically_normal();
}

// The place a path names as written: "." and ".." taken away, links left as they are.
fs::path Lexical(const std::string& path) {
  if (path.empty()) return {};
  std::error_code ec;
  const fs::path absolute = fs::absolute(Slashed(path), ec);
  if (ec) return {};
  return absolute.lexically_normal();
}

bool Below(const fs::path& place, const fs::path& root) {
  if (root.empty() || place.empty()) return false;
  auto p = place.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++p) {
    // A trailing separator shows up as an empty last part.
    if (r->empty()) continue;
    if (p == place.end() || *p != *r) return false;
  }
  return true;
}

}  // namespace

void SetContentFolders(const std::vector<std::string>& folders) {
  std::vector<fs::path> roots;
  for (const std::string& folder : folders) {
    for (fs::path root : {Lexical(folder), Resolved(folder)}) {
      if (!root.empty()) roots.push_back(std::move(root));
    }
  }
  Current().folders = std::move(roots);
}

void SetContentRefusalReport(std::function<void(const std::string&)> report) {
  Current().report = std::move(report);
}

bool PathInside(const std::string& path, const std::string& folder) {
  return Below(Resolved(path), Resolved(folder));
}

bool ContentMayRead(const std::string& path) {
  State& state = Current();
  if (state.folders.empty()) return true;
  const fs::path place = Lexical(path);
  for (const fs::path& root : state.folders) {
    if (Below(place, root)) return true;
  }
  if (state.report) {
    std::string text = "File \"" + path + "\"";
    if (!state.reading.empty()) text += " named by " + state.reading.back();
    state.report(text + " is " + kContentReadRefusal + ": not read");
  }
  return false;
}

ContentFileScope::ContentFileScope(std::string file) {
  Current().reading.push_back(std::move(file));
}

ContentFileScope::~ContentFileScope() {
  if (!Current().reading.empty()) Current().reading.pop_back();
}

}  // namespace platform::os
