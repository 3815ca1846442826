#pragma once
// Named values: integers that level scripts, cutscenes and the console keep by name across
// turns, level reloads and saved games. A process-wide table ordered by name; written beside the
// level ("<level folder>/NamedValues/NamedValues.xml") whenever the level is saved to a file,
// read when a level is imported, emptied when a mission or saved game loads and at the main menu.

#include <map>
#include <string>

struct _xmlNode;
typedef struct _xmlNode xmlNode;

class VelmorNamedValue {
 public:
  VelmorNamedValue() = delete;

  // Stores the value under the name (the record is made when missing). -1, nothing stored, for a
  // new name past the table's limits (NamedStateFiles.h).
  static int SetValue(const std::string& name, int value);
  // The value; 0 for a name never set.
  static int GetValue(const std::string& name);
  static int DestroyAll();
  // Adds the values of folder + "NamedValues.xml" (replacing those of the same names); a
  // missing file loads nothing.
  static int Load(const std::string& folder);
  static int CreateFromNode(const xmlNode* root);
  static int Save(const std::string& folder);
  static int SaveToNode(xmlNode* root);
  // Every value by name, for the console and the tests.
  static const std::map<std::string, int>& All();
};
