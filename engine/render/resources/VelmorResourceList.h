#pragma once
// A class-wide set of resource file names with a text-file form (one name a line, CR LF).

#include <map>
#include <memory>
#include <string>

class VelmorResourceList {
 public:
  using NameMap = std::map<std::string, std::string>;

  // Starts a new list; reads the file's lines into it when the file exists.
  static int LoadList(const std::string& file);
  // Writes the names in ascending order, then drops the list.
  static int SaveList(const std::string& file);
  // Nothing in the game calls it; it completes the class's operations.
  static int LoadResource(const std::string& name);
  static int Clear();

  // Null until LoadList, and again after SaveList.
  static std::shared_ptr<NameMap> Current;
};
