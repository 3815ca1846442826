#pragma once
// One loaded INI file: its entries in file order (sorted order once saved). Lookups walk the
// entries; a key that is missing is added with the caller's default and the file saved at once, so
// the file fills itself with every setting the program asks for. Writes stay in memory until Save.

#include <deque>
#include <string>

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

  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& def);
  int ReadInt(const std::string& section, const std::string& key, int def);
  float ReadFloat(const std::string& section, const std::string& key, float def);

  int WriteString(const std::string& section, const std::string& key, const std::string& text);
  int WriteInt(const std::string& section, const std::string& key, int n);
  int WriteFloat(const std::string& section, const std::string& key, float x);

  int InsertString(const std::string& section, const std::string& key, const std::string& text);
  int InsertInt(const std::string& section, const std::string& key, int n);
  int InsertFloat(const std::string& section, const std::string& key, float x);

 private:
  INIFileEntry* Find(const std::string& section, const std::string& key) const;
  INIFileEntry& Append(const std::string& section, const std::string& key);
  // Ascending by Section, then Name; stable.
  void SortEntries();

  // Owns the entries; a deque keeps their addresses (and so their links) stable as it grows.
  // Declared after EntryList so that the entries unlink themselves before the list goes.
  std::deque<INIFileEntry> storage_;
  // Set when the disk file exists but could not be read: saving would then replace settings that
  // were never seen, so Save leaves the disk alone.
  bool unreadable_ = false;
};
