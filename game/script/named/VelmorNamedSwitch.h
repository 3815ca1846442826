#pragma once
// Named switches: on/off states that level scripts, cutscenes and the console keep by name across
// turns, level reloads and saved games. A process-wide table ordered by name; written beside the
// level ("<level folder>/NamedSwitches/NamedSwitches.xml") whenever the level is saved to a file,
// read when a level is imported, emptied when a mission or saved game loads and at the main menu.

#include <map>
#include <string>

struct _xmlNode;
typedef struct _xmlNode xmlNode;

class VelmorNamedSwitch {
 public:
  VelmorNamedSwitch() = delete;

  // Value 1 sets the switch, 0 clears it (the record is made when missing); any other value leaves
  // the state as it is. -1, nothing stored, for a new name past the table's limits (a name longer
  // than kLongestName or a table of kMostEntries, NamedStateFiles.h).
  static int SetSwitchState(const std::string& name, int value);
  // The state; 0 for a switch never set.
  static int GetSwitchState(const std::string& name);
  static int DestroyAll();
  // Adds the switches of folder + "NamedSwitches.xml" (replacing those of the same names); a
  // missing file loads nothing.
  static int Load(const std::string& folder);
  static int CreateFromNode(const xmlNode* root);
  static int Save(const std::string& folder);
  static int SaveToNode(xmlNode* root);
  // Every switch by name, for the console and the tests.
  static const std::map<std::string, int>& All();
};
