/*
 * Replaces a save folder by renames, so that the live slot is never written file by file.
 * WriteSlot fills a staging folder, moves the live one aside, renames the staging folder in and
 * deletes the old copy. Recover reads the state of an interrupted swap from which of the three
 * folders exist, so WriteSlot and DeleteSlot run it before they touch the slot.
 */
#include "game/shell/saves/VelmorSaveSlot.h"

#include <filesystem>
#include <system_error>

#include "foundation/core/ClassStateRegistry.h"
#include "foundation/debug/TDebugger.h"

namespace fs = std::filesystem;

namespace velmor::saves {

namespace {

// A hook left set would stop later saves too, so a state reset empties it.
const ClassStateReset kCrashHookState("save slot crash hook", StateLayer::Game,
                                      [] { CrashAfter = nullptr; });

// An empty hook counts as false, so without one the save runs through.
bool Crash(SaveStep step) {
  return CrashAfter && CrashAfter(step);
}

// Folder names without the trailing slash, as the file system calls take them.
fs::path Bare(const std::string& folder) {
  // "Saves/Save3/" becomes "Saves/Save3"; a lone "/" stays, because the loop needs more than one
  // character.
  std::string path = folder;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return fs::path(path);
}

// With the error code, a missing or unreadable path answers false instead of throwing.
bool IsFolder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// A failure is only logged and the caller carries on; a missing path is no error.
void RemoveTree(const fs::path& path) {
  std::error_code ec;
  fs::remove_all(path, ec);
  if (ec)
    TDebugger::DebugLog("Saved game: could not delete " + path.string() + ": " + ec.message(), 1);
}

std::string SlotName(int slot) {
  return "Save" + std::to_string(slot);
}

}  // namespace

std::string SavesFolder(const std::string& folder, const std::string& dataFolder) {
  return folder.empty() ? dataFolder + "Saves/" : folder;
}

// The parts are joined as they are, so savesFolder must end in "/": "Saves/" and slot 7 give
// "Saves/Save7/".
std::string SlotFolder(const std::string& savesFolder, int slot) {
  return savesFolder + SlotName(slot) + "/";
}

std::string StagingFolder(const std::string& savesFolder, int slot) {
  return savesFolder + SlotName(slot) + ".new/";
}

std::string AsideFolder(const std::string& savesFolder, int slot) {
  return savesFolder + SlotName(slot) + ".old/";
}

void Recover(const std::string& savesFolder, int slot) {
  const fs::path live = Bare(SlotFolder(savesFolder, slot));
  const fs::path aside = Bare(AsideFolder(savesFolder, slot));
  const fs::path staging = Bare(StagingFolder(savesFolder, slot));
  if (IsFolder(aside)) {
    // The live folder decides: if it is there, the aside copy is the older save; if not, the aside
    // copy is the only complete one.
    if (IsFolder(live)) {
      // The swap finished; only the delete of the old copy was missed.
      RemoveTree(aside);
    } else {
      std::error_code ec;
      fs::rename(aside, live, ec);
      if (ec) {
        TDebugger::DebugLog("Saved game: could not restore " + aside.string() + ": " + ec.message(),
                            1);
      }
    }
  }
  // A staging folder was never renamed in, so it may be incomplete.
  if (IsFolder(staging)) RemoveTree(staging);
}

// Settling first matters: an aside copy left beside a deleted slot would be renamed back by the
// next Recover.
bool DeleteSlot(const std::string& savesFolder, int slot) {
  Recover(savesFolder, slot);
  // Without its trailing '/' the slot is the link itself when it is one: remove_all then removes
  // the link and never walks into the folder it points to.
  const fs::path live = Bare(SlotFolder(savesFolder, slot));
  std::error_code ec;
  fs::remove_all(live, ec);
  if (ec) {
    TDebugger::DebugLog("Saved game: could not delete " + live.string() + ": " + ec.message(), 1);
    return false;
  }
  return true;
}

int WriteSlot(const std::string& savesFolder, int slot,
              const std::function<bool(const std::string& folder)>& write) {
  Recover(savesFolder, slot);
  std::error_code ec;
  const fs::path saves = Bare(savesFolder);
  if (!IsFolder(saves)) {
    fs::create_directory(saves, ec);
    if (ec) {
      TDebugger::DebugLog("Saved game: could not create " + saves.string() + ": " + ec.message(),
                          1);
      return -1;
    }
  }
  const std::string stagingFolder = StagingFolder(savesFolder, slot);
  const fs::path staging = Bare(stagingFolder);
  const fs::path live = Bare(SlotFolder(savesFolder, slot));
  const fs::path aside = Bare(AsideFolder(savesFolder, slot));

  fs::create_directory(staging, ec);
  if (ec) {
    TDebugger::DebugLog("Saved game: could not create " + staging.string() + ": " + ec.message(),
                        1);
    return -1;
  }
  // The live slot has not been touched yet, so a failed write costs only the staging folder.
  if (!write(stagingFolder)) {
    TDebugger::DebugLog("Saved game: writing " + SlotName(slot) + " failed; the old save is kept",
                        1);
    RemoveTree(staging);
    return -1;
  }
  if (Crash(SaveStep::kStaged)) return -1;

  // Remembered because, after the move, both the rollback and the final delete need to know
  // whether an aside copy exists.
  const bool hadOld = IsFolder(live);
  if (hadOld) {
    fs::rename(live, aside, ec);
    if (ec) {
      TDebugger::DebugLog("Saved game: could not move " + live.string() + " aside: " + ec.message(),
                          1);
      RemoveTree(staging);
      return -1;
    }
  }
  if (Crash(SaveStep::kMovedAside)) return -1;

  fs::rename(staging, live, ec);
  if (ec) {
    TDebugger::DebugLog("Saved game: could not rename " + staging.string() + ": " + ec.message(),
                        1);
    // Puts the previous save back under its own name; a first save has nothing to restore.
    if (hadOld) {
      std::error_code back;
      fs::rename(aside, live, back);
    }
    RemoveTree(staging);
    return -1;
  }
  if (Crash(SaveStep::kRenamedIn)) return -1;

  // The new save is already in place, so a failed delete here does not fail the save; the next
  // Recover tries again.
  if (hadOld) RemoveTree(aside);
  if (Crash(SaveStep::kDone)) return -1;
  return 0;
}

}  // namespace velmor::saves
