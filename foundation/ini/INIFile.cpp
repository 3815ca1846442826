#include "foundation/ini/INIFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

#include "foundation/core/NumberText.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/ini/INIFileManager.h"
#include "platform/os/FileReplace.h"

namespace {

// A UTF-8 byte-order mark, as some editors put before the first section.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Whole file as bytes; false, with `error` saying why, when it cannot be opened or read.
bool ReadAll(const std::string& path, std::string& out, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    error = std::strerror(errno);
    return false;
  }
  out.clear();
  char buf[1 << 14];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  const bool ok = !std::ferror(f);
  if (!ok) error = std::strerror(errno);
  std::fclose(f);
  return ok;
}

// Writes `head` and then the texts one after another to a temporary file beside `path` and renames
// it over `path`, so the old file is replaced whole or not at all, never through a link, and keeps
// its permissions (platform/os/FileReplace.h). On failure `error` says why.
template <class Texts>
bool ReplaceFile(const std::string& path, std::string_view head, const Texts& texts,
                 std::string& error) {
  platform::os::ReplacementFile file(path);
  bool ok = file.IsOpen();
  ok = ok && (head.empty() || file.Write(head));
  for (const auto& [name, text] : texts) ok = ok && file.Write(text.text);
  ok = ok && file.Commit();
  if (!ok) error = file.Error();
  return ok;
}

}  // namespace

INIFile::INIFile(std::string name) : Name(std::move(name)) {}

int INIFile::Compare(const INIFile& a, const INIFile& b) {
  return a.Name.compare(b.Name);
}

std::string INIFile::Path() const {
  return INIFileManager::BaseFolder() + Name + ".ini";
}

int INIFile::Load() {
  const std::string path = Path();
  unreadable_ = false;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return -1;
  if (!S_ISREG(st.st_mode)) {
    // Something else stands where the file belongs: it is neither read nor replaced.
    unreadable_ = true;
    TDebugger::DebugLog("INI file could not be read: " + path + ": not a regular file", 0);
    return -1;
  }
  std::string bytes;
  std::string error;
  if (!ReadAll(path, bytes, error)) {
    unreadable_ = true;
    TDebugger::DebugLog("INI file could not be read: " + path + ": " + error, 0);
    return -1;
  }

  std::string section;
  std::string line;
  auto takeLine = [&] {
    if (!line.empty() && line[0] == '[') {
      // The section is the line without its first and last character, whatever they are.
      section = line.size() >= 2 ? line.substr(1, line.size() - 2) : std::string();
    } else {
      const std::size_t eq = line.find('=');
      INIFileEntry& e = eq == std::string::npos ? Append(section, std::string())
                                                : Append(section, line.substr(0, eq));
      e.Unasked = true;
      e.SetFromString(eq == std::string::npos ? line : line.substr(eq + 1));
    }
    line.clear();
  };
  std::string_view text = bytes;
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    text.remove_prefix(kByteOrderMark.size());
  for (char c : text) {
    if (c == '\n' || c == '\0') {
      takeLine();
    } else if (c != '\r') {
      line.push_back(c);
    }
  }
  // A last line without a line end still counts; a file that ends in one adds no empty entry.
  if (!text.empty() && text.back() != '\n' && text.back() != '\0') takeLine();
  return 0;
}

int INIFile::Save() {
  const std::string path = Path();
  SortEntries();
  if (unreadable_) {
    TDebugger::DebugLog("INI file not saved, its old content could not be read: " + path, 0);
    return 0;
  }

  for (auto& [section, text] : sections_) {
    if (text.stale) FormatSection(section, text);
  }
  // Loading drops a mark at the start of the file, so a first key that begins with one gets a mark
  // of its own in front of it: it reads back with its name whole.
  std::string_view head;
  for (const auto& [section, text] : sections_) {
    if (text.text.empty()) continue;
    if (std::string_view(text.text).starts_with(kByteOrderMark)) head = kByteOrderMark;
    break;
  }
  std::string error;
  if (!ReplaceFile(path, head, sections_, error)) {
    TDebugger::DebugLog("INI file could not be saved: " + path + ": " + error, 0);
  }
  return 0;
}

void INIFile::FormatSection(const std::string& section, SectionText& out) const {
  out.text.clear();
  out.stale = false;
  // Entries before the first section line come first and have no section line of their own.
  if (!section.empty()) {
    out.text += '[';
    out.text += section;
    out.text += "]\r\n";
  }
  // The section's smallest key leads its block of the sorted list.
  auto first = index_.lower_bound(KeyView{section, std::string_view()});
  if (first == index_.end()) return;
  for (auto* link = &first->second->FileLink; link && link->Owner()->Section == section;
       link = link->Next()) {
    const INIFileEntry& e = *link->Owner();
    out.text += e.Name;
    out.text += '=';
    out.text += e.ValueString;
    out.text += "\r\n";
  }
}

void INIFile::MarkChanged(const std::string& section) {
  auto it = sections_.find(section);
  if (it != sections_.end()) it->second.stale = true;
}

void INIFile::SortEntries() {
  if (unsorted_.empty()) return;
  std::stable_sort(unsorted_.begin(), unsorted_.end(),
                   [](const INIFileEntry* a, const INIFileEntry* b) {
                     return INIFileEntry::Compare(*a, *b) < 0;
                   });
  for (INIFileEntry* e : unsorted_) e->FileLink.Unlink();
  // Placed largest first, every larger key is in the list already: an entry goes before the first
  // entry of the next larger key, after the entries of its own key that were there before it, and
  // an entry of the same key as the one placed just before goes in front of that one.
  INIFileEntry* placed = nullptr;
  for (auto it = unsorted_.rbegin(); it != unsorted_.rend(); ++it) {
    INIFileEntry& e = **it;
    velmor::ListLink<INIFileEntry>* pos = nullptr;
    if (placed && INIFileEntry::Compare(e, *placed) == 0) {
      pos = &placed->FileLink;
    } else if (auto next = index_.upper_bound(KeyView{e.Section, e.Name}); next != index_.end()) {
      pos = &next->second->FileLink;
    }
    EntryList.InsertBefore(e.FileLink, pos);
    placed = &e;
  }
  unsorted_.clear();
}

int INIFile::ClearAll() {
  EntryList.Clear();
  lookup_.clear();
  index_.clear();
  unsorted_.clear();
  sections_.clear();
  storage_.clear();
  return 0;
}

INIFileEntry* INIFile::Find(const std::string& section, const std::string& key) const {
  auto it = lookup_.find(KeyView{section, key});
  if (it == lookup_.end()) return nullptr;
  it->second->Unasked = false;
  return it->second;
}

std::vector<const INIFileEntry*> INIFile::UnaskedEntries() {
  std::vector<const INIFileEntry*> entries;
  EntryList.ForEach([&](const INIFileEntry& e) {
    if (e.Unasked) entries.push_back(&e);
  });
  return entries;
}

INIFileEntry& INIFile::Append(const std::string& section, const std::string& key) {
  INIFileEntry& e = storage_.emplace_back();
  e.Section = section;
  e.Name = key;
  EntryList.PushBack(e.FileLink);
  unsorted_.push_back(&e);
  if (lookup_.find(KeyView{section, key}) == lookup_.end()) {
    lookup_.emplace(Key{section, key}, &e);
    index_.emplace(Key{section, key}, &e);
  }
  sections_.try_emplace(section).first->second.stale = true;
  return e;
}

std::string INIFile::ReadString(const std::string& section, const std::string& key,
                                const std::string& def) {
  if (const INIFileEntry* e = Find(section, key)) return e->ValueString;
  InsertString(section, key, def);
  Save();
  return def;
}

void INIFile::ReportNotANumber(INIFileEntry& entry, const std::string& readAs) const {
  if (entry.ReportedNotANumber) return;
  double number = 0.0;
  const std::string& text = entry.ValueString;
  const std::size_t first = text.find_first_not_of(" \t");
  // "$" and "%" lead hexadecimal and binary whole numbers.
  const bool based = first != std::string::npos && (text[first] == '$' || text[first] == '%');
  if (based || velmor::TryParseDouble(text, number)) return;
  entry.ReportedNotANumber = true;
  TDebugger::DebugLog("**Warning** - " + Name + ".ini: [" + entry.Section + "] " + entry.Name +
                      " \"" + text + "\" is not a number; read as " + readAs);
}

int INIFile::ReadInt(const std::string& section, const std::string& key, int def) {
  if (INIFileEntry* e = Find(section, key)) {
    ReportNotANumber(*e, std::to_string(e->ValueInt));
    return e->ValueInt;
  }
  InsertInt(section, key, def);
  Save();
  return def;
}

float INIFile::ReadFloat(const std::string& section, const std::string& key, float def) {
  if (INIFileEntry* e = Find(section, key)) {
    ReportNotANumber(*e, velmor::FormatFloat(e->ValueFloat));
    return e->ValueFloat;
  }
  InsertFloat(section, key, def);
  Save();
  return def;
}

int INIFile::WriteString(const std::string& section, const std::string& key,
                         const std::string& text) {
  if (INIFileEntry* e = Find(section, key)) {
    e->SetFromString(text);
    MarkChanged(e->Section);
    return 0;
  }
  return InsertString(section, key, text);
}

int INIFile::WriteInt(const std::string& section, const std::string& key, int n) {
  if (INIFileEntry* e = Find(section, key)) {
    e->SetFromInt(n);
    MarkChanged(e->Section);
    return 0;
  }
  return InsertInt(section, key, n);
}

int INIFile::WriteFloat(const std::string& section, const std::string& key, float x) {
  if (INIFileEntry* e = Find(section, key)) {
    e->SetFromFloat(x);
    MarkChanged(e->Section);
    return 0;
  }
  return InsertFloat(section, key, x);
}

int INIFile::InsertString(const std::string& section, const std::string& key,
                          const std::string& text) {
  Append(section, key).SetFromString(text);
  return 0;
}

int INIFile::InsertInt(const std::string& section, const std::string& key, int n) {
  Append(section, key).SetFromInt(n);
  return 0;
}

int INIFile::InsertFloat(const std::string& section, const std::string& key, float x) {
  Append(section, key).SetFromFloat(x);
  return 0;
}
