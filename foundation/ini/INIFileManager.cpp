/*
 * Keeps the loaded settings files in one shared state and forwards reads, writes, saves and clears
 * to those whose name matches. A read goes to the first match and loads the file when there is
 * none; writes, saves and clears go to every match and load nothing. Each file is held twice, by a
 * link in the ordered list that finds it and by a shared pointer in the owner map that keeps it
 * alive, so loading adds both and forgetting removes both. The base folder has to be set before
 * the first read, because loading builds the disk path from it.
 */
#include "foundation/ini/INIFileManager.h"

#include <algorithm>
#include <unordered_map>

#include "foundation/core/ClassStateRegistry.h"
#include "foundation/debug/TDebugger.h"

namespace {

struct ManagerState {
  std::string baseFolder;
  // Load order; created by the first load and dropped by ClearAll.
  std::unique_ptr<velmor::InstanceList<INIFile>> files;
  // Keeps the loaded files alive while they are in the list; declared after `files` so that the
  // files unlink themselves before the list goes at exit.
  std::unordered_map<const INIFile*, std::shared_ptr<INIFile>> owners;
};

// Built at the first call, so code running during static initialisation finds a constructed state
// whatever the order of the source files.
ManagerState& State() {
  static ManagerState state;
  return state;
}

// Compares the whole name, case included, and the file loaded earliest wins. The pointer is
// borrowed and may dangle once Forget has dropped the owner.
INIFile* FirstNamed(const std::string& file) {
  ManagerState& s = State();
  if (!s.files) return nullptr;
  for (auto* link = s.files->FirstLink(); link; link = link->Next()) {
    if (link->Owner()->Name == file) return link->Owner();
  }
  return nullptr;
}

// Runs `f` on every loaded file of that name; `f` may take the file out of the list.
template <class F>
void ForEachNamed(const std::string& file, F&& f) {
  ManagerState& s = State();
  if (!s.files) return;
  s.files->ForEach([&](INIFile& ini) {
    if (ini.Name == file) f(ini);
  });
}

// Unlinks before erasing, because erasing the owner can free the object that holds the link. A
// caller still holding the shared pointer keeps an emptied file that lookups by name no longer
// reach.
void Forget(INIFile& ini) {
  ini.ClearAll();
  ini.ManagerLink.Unlink();
  State().owners.erase(&ini);  // may destroy `ini`
}

}  // namespace

int INIFileManager::Initialize(const std::string& folder) {
  State().baseFolder = folder;
  return 0;
}

int INIFileManager::Shutdown() {
  return 0;
}

const std::string& INIFileManager::BaseFolder() {
  return State().baseFolder;
}

std::shared_ptr<INIFile> INIFileManager::LoadFile(const std::string& file) {
  ManagerState& s = State();
  auto ini = std::make_shared<INIFile>(file);
  if (!s.files) s.files = std::make_unique<velmor::InstanceList<INIFile>>();
  // Keyed by address, not name, so two loaded files of one name each keep their own owner.
  s.owners.emplace(ini.get(), ini);
  s.files->PushBack(ini->ManagerLink);
  // The result is not checked: a file missing on disk stays in the list with no entries, so later
  // reads find it there and take their defaults.
  ini->Load();
  return ini;
}

void INIFileManager::CreateFile(const std::string& file) {
  LoadFile(file);
}

void INIFileManager::SaveFile(const std::string& file) {
  ForEachNamed(file, [](INIFile& ini) { ini.Save(); });
}

std::string INIFileManager::ReadString(const std::string& file, const std::string& section,
                                       const std::string& key, const std::string& def) {
  if (INIFile* ini = FirstNamed(file)) return ini->ReadString(section, key, def);
  CreateFile(file);
  // Recurses only once, since LoadFile lists the file even when the disk has none, and FirstNamed
  // then finds it. ReadInt and ReadFloat rely on the same.
  return ReadString(file, section, key, def);
}

int INIFileManager::ReadInt(const std::string& file, const std::string& section,
                            const std::string& key, int def) {
  if (INIFile* ini = FirstNamed(file)) return ini->ReadInt(section, key, def);
  CreateFile(file);
  return ReadInt(file, section, key, def);
}

float INIFileManager::ReadFloat(const std::string& file, const std::string& section,
                                const std::string& key, float def) {
  if (INIFile* ini = FirstNamed(file)) return ini->ReadFloat(section, key, def);
  CreateFile(file);
  return ReadFloat(file, section, key, def);
}

int INIFileManager::WriteString(const std::string& file, const std::string& section,
                                const std::string& key, const std::string& text) {
  // The result is 0 whether or not a file took the value, so a caller cannot tell from it that
  // none was loaded.
  ForEachNamed(file, [&](INIFile& ini) { ini.WriteString(section, key, text); });
  return 0;
}

int INIFileManager::WriteInt(const std::string& file, const std::string& section,
                             const std::string& key, int n) {
  ForEachNamed(file, [&](INIFile& ini) { ini.WriteInt(section, key, n); });
  return 0;
}

int INIFileManager::WriteFloat(const std::string& file, const std::string& section,
                               const std::string& key, float x) {
  ForEachNamed(file, [&](INIFile& ini) { ini.WriteFloat(section, key, x); });
  return 0;
}

int INIFileManager::ClearFile(const std::string& file) {
  ForEachNamed(file, [](INIFile& ini) { Forget(ini); });
  return 0;
}

void INIFileManager::WarnOfUnaskedKeys(const std::string& file,
                                       const std::vector<std::string>& except) {
  INIFile* ini = FirstNamed(file);
  if (!ini) return;
  for (const INIFileEntry* e : ini->UnaskedEntries()) {
    if (std::find(except.begin(), except.end(), e->Section) != except.end()) continue;
    TDebugger::DebugLog("**Warning** - " + file + ".ini: [" + e->Section + "] " + e->Name +
                        " is not a setting the game reads (a misspelt or repeated key?); it is "
                        "kept as it is");
  }
}

int INIFileManager::ClearAll() {
  ManagerState& s = State();
  if (!s.files) return 0;
  s.files->ForEach([](INIFile& ini) { Forget(ini); });
  // Reset only after the walk, when each file has unlinked itself; the next LoadFile makes a new
  // list.
  s.files.reset();
  return 0;
}

namespace {
// Loaded files are forgotten (the disk keeps them) and the folder is unset.
const velmor::ClassStateReset kManagerState("INIFileManager", velmor::StateLayer::Foundation, [] {
  INIFileManager::ClearAll();
  INIFileManager::Initialize("");
});
}  // namespace

std::shared_ptr<INIFile> INIFileManager::FindFile(const std::string& file) {
  INIFile* ini = FirstNamed(file);
  if (!ini) return nullptr;
  // A listed file has an owner, as LoadFile and Forget keep the two in step; `at` would throw if
  // they ever differed.
  return State().owners.at(ini);
}
