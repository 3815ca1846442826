#pragma once
// One loaded INI file: its entries in file order (sorted order once saved). A lookup answers with
// the first entry of that section and key; a key that is missing is added with the caller's default
// and the file saved at once, so the file fills itself with every setting the program asks for.
// Writes stay in memory until Save.
//
// A first start asks for every setting once, each a miss and each a save, so lookups go through an
// index and a save redoes only what changed since the last one: the entries added since are moved
// into their sorted places, and only the sections that gained or changed a key are formatted again.

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/core/InstanceList.h"
#include "foundation/ini/INIFileEntry.h"

class INIFile {
 public:
  explicit INIFile(std::string name);
  INIFile(const INIFile&) = delete;
  INIFile& operator=(const INIFile&) = delete;

  // Without folder and ".ini", as callers give it ("Game").
  std::string Name;
  velmor::InstanceList<INIFileEntry> EntryList;
  velmor::ListLink<INIFile> ManagerLink{this};

  // Orders by Name (the manager never sorts its files); <0, 0 or >0.
  static int Compare(const INIFile& a, const INIFile& b);

  // The path this file loads from and saves to: the manager's base folder, Name, ".ini".
  std::string Path() const;

  // Reads the disk file into EntryList: -1 when there is no file (the file stays empty), else 0.
  int Load();
  // Sorts the entries and writes the whole file through a temporary file renamed over the old one.
  // A file that cannot be written is reported to the debug log; the entries stay in memory and the
  // result is still 0, so a settings write never fails its caller.
  int Save();
  // Drops every entry.
  int ClearAll();
  // The entries read from the disk that the program has never asked for (a hand-edited key that
  // names no setting, or a key given twice), in file order.
  std::vector<const INIFileEntry*> UnaskedEntries();

  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& def);
  // A value whose text is not one number reads as the number at its front (0 without one), and
  // the debug log says so once: "**Warning** - <Name>.ini: [<section>] <key> "<text>" is not a
  // number; read as <value>".
  int ReadInt(const std::string& section, const std::string& key, int def);
  float ReadFloat(const std::string& section, const std::string& key, float def);

  int WriteString(const std::string& section, const std::string& key, const std::string& text);
  int WriteInt(const std::string& section, const std::string& key, int n);
  int WriteFloat(const std::string& section, const std::string& key, float x);

  int InsertString(const std::string& section, const std::string& key, const std::string& text);
  int InsertInt(const std::string& section, const std::string& key, int n);
  int InsertFloat(const std::string& section, const std::string& key, float x);

 private:
  void ReportNotANumber(INIFileEntry& entry, const std::string& readAs) const;
  // A section and key; the index's keys own their text, lookups pass views.
  struct Key {
    std::string section;
    std::string name;
  };
  struct KeyView {
    std::string_view section;
    std::string_view name;
  };
  // The entries' order: by section, then key, byte by byte.
  struct KeyOrder {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      if (int c = std::string_view(a.section).compare(b.section); c != 0) return c < 0;
      return std::string_view(a.name).compare(b.name) < 0;
    }
  };
  struct KeyHash {
    using is_transparent = void;
    template <class K>
    std::size_t operator()(const K& k) const {
      const std::hash<std::string_view> hash;
      return hash(k.section) * 31 + hash(k.name);
    }
  };
  struct KeyEqual {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return std::string_view(a.section) == b.section && std::string_view(a.name) == b.name;
    }
  };
  // A section's lines as last saved: its section line and its key lines.
  struct SectionText {
    std::string text;
    bool stale = true;
  };

  INIFileEntry* Find(const std::string& section, const std::string& key) const;
  INIFileEntry& Append(const std::string& section, const std::string& key);
  // Ascending by Section, then Name; stable.
  void SortEntries();
  // Formats the lines of one section again from its entries.
  void FormatSection(const std::string& section, SectionText& out) const;
  void MarkChanged(const std::string& section);

  // Owns the entries; a deque keeps their addresses (and so their links) stable as it grows.
  // Declared after EntryList so that the entries unlink themselves before the list goes.
  std::deque<INIFileEntry> storage_;
  // The first entry of every section and key: the one appended first, which is also the first in
  // EntryList's order, as the sort is stable and keeps equal keys in the order they came.
  // Lookups go through the hash map, the sort and the save through the ordered map.
  std::unordered_map<Key, INIFileEntry*, KeyHash, KeyEqual> lookup_;
  std::map<Key, INIFileEntry*, KeyOrder> index_;
  // Entries appended since the last sort, in the order they came; the rest of EntryList is sorted.
  std::vector<INIFileEntry*> unsorted_;
  // Every section that has entries, in the order a save writes them.
  std::map<std::string, SectionText, std::less<>> sections_;
  // Set when the disk file exists but could not be read: saving would then replace settings that
  // were never seen, so Save leaves the disk alone.
  bool unreadable_ = false;
};
