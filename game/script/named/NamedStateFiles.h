#pragma once
// What the named switches and the named values share: a table ordered by name (byte order, upper
// case before lower), read from and written to one small XML file in a companion folder of the
// level. The two classes differ only in their names and in how an entry's number reads and writes.

#include <map>
#include <string>

struct _xmlNode;
typedef struct _xmlNode xmlNode;

namespace velmor::named {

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
