#pragma once
// The folders content may read from. Levels, missions, interfaces, libraries, saved games and
// archives come from players and modders, and every file they name (a mesh, a picture, music, a
// script) reaches the disk through a few readers: the data files, the 3D engine's sources and the
// audio library's files. Each asks here before it opens a file, so that a name that is absolute
// or climbs out with ".." stays unread, whoever gave it. Links inside the game's folders are the
// installation's own (a data folder may link its parts in from elsewhere) and are followed; the
// scripts' stricter rule resolves them (PathInside).
//
// Until the game sets its folders every place may be read: the game's own tools and the tests of
// the parts name files where they like.

#include <functional>
#include <string>
#include <vector>

namespace platform::os {

// The folders below which content may be read (the data folder, where the mods live too, and the
// per-user folder). An empty list lifts the rule.
void SetContentFolders(const std::vector<std::string>& folders);
// Where a refusal is told (the game's serious-error log); none leaves the refusal untold.
void SetContentRefusalReport(std::function<void(const std::string&)> report);

// True when no folders are set, or `path` (relative to the working folder, or absolute; a
// backslash counts as a slash) lies inside one of them once every "." and ".." is taken away (a
// folder counts as written or with its links resolved). A refusal is reported once per call,
// naming the path and, when one is being read, the content file that named it.
bool ContentMayRead(const std::string& path);

// True when `path` lies inside `folder` once "..", "." and every link on the way of both are
// resolved; false for an empty one.
bool PathInside(const std::string& path, const std::string& folder);

// The content file being read while it is in scope, so that a refusal names the file that named
// the path. Scopes nest; the innermost is named.
class ContentFileScope {
 public:
  explicit ContentFileScope(std::string file);
  ~ContentFileScope();
  ContentFileScope(const ContentFileScope&) = delete;
  ContentFileScope& operator=(const ContentFileScope&) = delete;
};

// Why a read was refused, in the messages that name the path.
inline constexpr const char* kContentReadRefusal =
    "outside the game's data, mod and per-user folders";

}  // namespace platform::os
