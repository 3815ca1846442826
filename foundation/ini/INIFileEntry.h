#pragma once
// One key line of an INI file. The value is held in three forms at once (text, integer, float),
// always set together, so a read of any form costs nothing and the text form is what reaches the
// disk.

#include <string>

#include "foundation/core/InstanceList.h"

class INIFileEntry {
 public:
  INIFileEntry() = default;
  // An entry is linked into exactly one file; a copy would lose that, so there are none.
  INIFileEntry(const INIFileEntry&) = delete;
  INIFileEntry& operator=(const INIFileEntry&) = delete;

  velmor::ListLink<INIFileEntry> FileLink{this};
  std::string Name;
  std::string Section;
  std::string ValueString;
  float ValueFloat = 0.0f;
  int ValueInt = 0;
  // Read from the disk and never looked up, read or written by the program since.
  bool Unasked = false;
  // Its text, read as a number, was reported as not being one (again only once the value changes).
  bool ReportedNotANumber = false;

  // Orders by Section, then Name, byte by byte (a prefix before any longer text); <0, 0 or >0.
  static int Compare(const INIFileEntry& a, const INIFileEntry& b);

  // Set all three value forms from one of them.
  void SetFromString(const std::string& text);
  void SetFromInt(int n);
  void SetFromFloat(float x);
};
