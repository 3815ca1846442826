#pragma once
// What the named switches and the named values share: a table ordered by name (byte order, upper
// case before lower), read from and written to one small XML file in a companion folder of the
// level. The two classes differ only in their names and in how an entry's number reads and writes.

#include <cstddef>
#include <map>
#include <string>

struct _xmlNode;
typedef struct _xmlNode xmlNode;

namespace velmor::named {

// How many entries a table takes, and how long a name may be: scripts make entries by the name
// they pass, so a loop over made-up names would otherwise grow the table without end (the script's
// own memory cap counts nothing kept on this side). An entry beyond them is not stored.
inline constexpr std::size_t kMostEntries = 100000;
inline constexpr std::size_t kLongestName = 1024;

// Whether the table has room for an entry of this name (one it holds already always has).
inline bool HasRoomFor(const std::map<std::string, int>& table, const std::string& name) {
  return name.size() <= kLongestName &&
         (table.size() < kMostEntries || table.find(name) != table.end());
}

// The names and texts of one kind of entry.
struct NamedFileKind {
  const char* fileName;      // "NamedSwitches.xml"
  const char* rootName;      // "VelmorNamedSwitches"
  const char* elementName;   // "VelmorNamedSwitch"
  const char* attribute;     // "State"
  const char* emptyMessage;  // "No NamedSwitches To Load"
  int (*read)(const std::string& text);
  std::string (*write)(int number);
};

// Reads folder + the file into the table (entries added or replaced, never emptied first);
// nothing when the file is not there.
void LoadTable(std::map<std::string, int>& table, const NamedFileKind& kind,
               const std::string& folder);
// Every element child of root as an entry; the empty message to the 3D engine's log when root has
// none.
void ReadTable(std::map<std::string, int>& table, const NamedFileKind& kind, const xmlNode* root);
// Writes the table as folder + the file, making the folder and its parents when missing.
void SaveTable(const std::map<std::string, int>& table, const NamedFileKind& kind,
               const std::string& folder);
// One child element per entry, in name order.
void WriteTable(const std::map<std::string, int>& table, const NamedFileKind& kind, xmlNode* root);

}  // namespace velmor::named
