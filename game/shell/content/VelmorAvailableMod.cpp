/*
 * Finds mods two folder levels below Mods, each described by a Module.xml, and keeps them in one
 * list read by index. FindAll rebuilds the list from disk, and ImportFromNode turns each accepted
 * root element into an entry after checking the file names it gives. LoadLibs makes an entry the
 * current mod and creates its libraries; UnloadLibs undoes both. Messages that arise before the
 * log is open wait until LogHeldLines is called.
 */
#include "game/shell/content/VelmorAvailableMod.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/files/DataFiles.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/xml/AttributeAudit.h"
#include "foundation/xml/XmlDocument.h"
#include "game/shell/content/VelmorLibraryIndex.h"

namespace {

std::vector<std::shared_ptr<VelmorAvailableMod>>& Mods() {
  static std::vector<std::shared_ptr<VelmorAvailableMod>> mods;
  return mods;
}
std::shared_ptr<VelmorAvailableMod>& CurrentMod() {
  static std::shared_ptr<VelmorAvailableMod> current;
  return current;
}

// What the scan had to say while the log was not open yet (mods are found before it opens), each
// line with its seriousness: LogHeldLines writes them once it is.
std::vector<std::pair<std::string, int>>& HeldLines() {
  static std::vector<std::pair<std::string, int>> lines;
  return lines;
}

const velmor::ClassStateReset kModsState("VelmorAvailableMod", velmor::StateLayer::Game, [] {
  Mods().clear();
  CurrentMod().reset();
  HeldLines().clear();
});

void Log(const std::string& line, int serious = 0) {
  if (TDebugger::IsInitialized()) {
    TDebugger::DebugLog(line, serious);
  } else {
    HeldLines().emplace_back(line, serious);
  }
}

// Writes to the render engine's log when the engine and its TVEngine exist, and otherwise falls
// back to Log, which may hold the line.
void EngineLog(const std::string& line) {
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  if (engine && engine->TVEngine) {
    engine->AddToLog(line);
  } else {
    Log(line);
  }
}

// The sub-folders of a disk folder, by name.
std::vector<std::string> SubFolders(const std::string& path) {
  std::vector<std::string> names;
  // With an error code the iterator does not throw on a missing or unreadable folder: the loop is
  // skipped and the result is empty, so a game without a Mods folder simply has no mods.
  std::error_code ec;
  std::filesystem::directory_iterator it(velmor::datafiles::ResolveDiskPath(path), ec);
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name != "." && name != ".." && it->is_directory(ec)) names.push_back(name);
  }
  // Directory order is unspecified; sorting keeps a mod's index the same from one scan to the next
  // while the folders are unchanged.
  std::sort(names.begin(), names.end());
  return names;
}

// Whether a relative name stays where it is put: not absolute, no drive, no ".." part.
bool StaysInside(const std::string& name) {
  if (name.empty() || name[0] == '/' || name.find(':') != std::string::npos) return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    // Whole parts are compared, so "a..b" passes, while "maps/../x.xml" is refused although it
    // would end up inside the folder.
    if (name.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

// `name` with its "." and ".." steps taken, when it stays inside the folder it is relative to;
// "" for a name that climbs out of it, is absolute or names a drive.
std::string WithinBase(const std::string& name) {
  if (name.empty() || name[0] == '/' || name.find(':') != std::string::npos) return "";
  std::vector<std::string> steps;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    const std::string step = name.substr(start, end - start);
    // A ".." takes back the step before it: "Libs/a/../b.xml" becomes "Libs/b.xml". In
    // "a/../../b.xml" the second ".." finds no step left, so the name climbs out and "" is
    // returned.
    if (step == "..") {
      if (steps.empty()) return "";
      steps.pop_back();
    } else if (!step.empty() && step != ".") {
      steps.push_back(step);
    }
    start = end + 1;
  }
  std::string joined;
  for (const std::string& step : steps) joined += (joined.empty() ? "" : "/") + step;
  // A name that comes down to the base folder itself, such as "a/..", also joins to "" and is
  // dropped by ImportFromNode.
  return joined;
}

}  // namespace

std::string VelmorAvailableMod::Folder() const {
  return "Mods/" + Namespace + "/" + FolderName + "/";
}

int VelmorAvailableMod::FindAll() {
  ClearAll();
  for (const std::string& nameSpace : SubFolders("Mods")) {
    for (const std::string& folder : SubFolders("Mods/" + nameSpace)) {
      velmor::XmlDocument doc =
          velmor::datafiles::ParseXml("Mods/" + nameSpace + "/" + folder + "/Module.xml");
      // A folder whose Module.xml is absent or does not parse is passed over here without a
      // warning from this loop.
      if (!doc) continue;
      if (!velmor::xml::IsElement(doc.Root(), "Module")) {
        EngineLog("*Warning* Mod with Namespace:" + nameSpace + "/" + folder +
                  " has inocompatible XML Root Node!");
        continue;
      }
      const velmor::xml::AttributeAudit audit(doc.get(),
                                              [](const std::string& line) { Log(line); });
      ImportFromNode(doc.Root(), nameSpace, folder);
    }
  }
  return 0;
}

int VelmorAvailableMod::ImportFromNode(xmlNode* root, const std::string& nameSpace,
                                       const std::string& folder) {
  auto mod = std::make_shared<VelmorAvailableMod>();
  mod->Namespace = nameSpace;
  mod->FolderName = folder;
  mod->Title = velmor::xml::Attribute(root, "Title");
  mod->Author = velmor::xml::Attribute(root, "Author");

  // The mission and preview are named relative to the mod folder and must stay in it; the
  // libraries are named relative to the game's base folder and must stay in that. A name that
  // leaves its folder is dropped ("") with a log line.
  const std::string modFolder = mod->Folder();
  auto inside = [&](const char* attribute, bool library) -> std::string {
    // Backslashes are turned first because both checks split names at "/" only.
    std::string name = velmor::datafiles::ForwardSlashes(velmor::xml::Attribute(root, attribute));
    if (name.empty()) return name;
    // A library name is stored in its resolved form, a mission or preview name exactly as written
    // once it passes.
    std::string resolved = library ? WithinBase(name) : (StaysInside(name) ? name : "");
    if (resolved.empty()) {
      Log("Mod " + nameSpace + "/" + folder + ": " + attribute + " \"" + name +
              "\" is outside the " + (library ? "game's" : "mod's") + " folder and is ignored",
          1);
    }
    return resolved;
  };
  mod->FirstMission = inside("FirstMission", false);
  mod->PreviewScreen = inside("PreviewScreen", false);
  mod->BrushLibraryFilename = inside("BrushLibrary", true);
  mod->EntityLibraryFilename = inside("EntityLibrary", true);
  mod->ActorLibraryFilename = inside("ActorLibrary", true);
  mod->ParticleLibraryFilename = inside("ParticleLibrary", true);
  Mods().push_back(std::move(mod));
  return 0;
}

void VelmorAvailableMod::LogHeldLines() {
  std::vector<std::pair<std::string, int>> lines;
  // The swap empties the held list before writing, so a second call does not repeat the lines.
  lines.swap(HeldLines());
  for (const auto& [line, serious] : lines) TDebugger::DebugLog(line, serious);
}

int VelmorAvailableMod::ClearAll() {
  // Only the list is emptied. CurrentMod holds its own reference, so a mod in use outlives a
  // rescan, as an object separate from the new entry for the same folder.
  Mods().clear();
  return 0;
}

std::shared_ptr<VelmorAvailableMod> VelmorAvailableMod::GetByIndex(int index) {
  // Indices start at 1: with three mods, 1 to 3 are valid, and 0 or 4 gives null.
  if (index < 1 || index > Count()) return nullptr;
  return Mods()[static_cast<std::size_t>(index - 1)];
}

int VelmorAvailableMod::Count() {
  return static_cast<int>(Mods().size());
}

std::shared_ptr<VelmorAvailableMod> VelmorAvailableMod::Current() {
  return CurrentMod();
}

const std::string& VelmorAvailableMod::LibraryFilename(int kind) const {
  // LoadLibs casts the same number to VelmorLibraryKind, so this order and that enum must change
  // together.
  switch (kind) {
    case 0:
      return BrushLibraryFilename;
    case 1:
      return EntityLibraryFilename;
    case 2:
      return ActorLibraryFilename;
    default:
      return ParticleLibraryFilename;
  }
}

int VelmorAvailableMod::LoadLibs() {
  CurrentMod() = weak_from_this().lock();  // the list's mods are shared-owned
  for (int kind = 0; kind < VelmorLibraryKinds::kCount; ++kind) {
    const std::string& file = LibraryFilename(kind);
    // A kind that has no name, or whose name does not lead to a file, is skipped, and its slot in
    // Libraries stays as it was.
    if (file.empty() || velmor::datafiles::GetFileType(file) != velmor::datafiles::kFile) continue;
    Libraries.at(kind) =
        VelmorLibraryKinds::MakeModLibrary(static_cast<VelmorLibraryKind>(kind), file);
  }
  return 0;
}

int VelmorAvailableMod::UnloadLibs() {
  for (auto& library : Libraries) {
    // Slots that LoadLibs skipped can be null. The reset after it means a repeated call does not
    // destroy a library twice.
    if (library) library->DestroyLibrary();
    library.reset();
  }
  CurrentMod().reset();
  return 0;
}

std::string VelmorAvailableMod::GetMissionFilename() const {
  // Folder ends in a slash, so the name is appended directly. Without a FirstMission the result is
  // the folder alone, not an empty string.
  return Folder() + FirstMission;
}

std::string VelmorAvailableMod::GetPreviewScreenFilename() const {
  return Folder() + PreviewScreen;
}
