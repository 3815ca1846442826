#pragma once
// The process-wide store of small settings files. Never instantiated: a base folder and the list of
// loaded files are its class-wide state. A file is loaded at its first read and stays loaded until
// ClearFile or ClearAll; writes reach only loaded files and stay in memory until SaveFile.

#include <memory>
#include <string>
#include <vector>

#include "foundation/ini/INIFile.h"

class INIFileManager {
 public:
  INIFileManager() = delete;

  // Sets the text put in front of every file name; it should end with a path separator.
  static int Initialize(const std::string& folder);
  static int Shutdown();
  static const std::string& BaseFolder();

  // Appends a new INIFile of that name to the loaded files and loads it from disk; an INIFile
  // already loaded under that name is neither looked for nor replaced.
  static std::shared_ptr<INIFile> LoadFile(const std::string& file);
  static void CreateFile(const std::string& file);
  // Saves every loaded file of that name.
  static void SaveFile(const std::string& file);

  // The first loaded file of that name answers; when none is loaded, the file is loaded first.
  static std::string ReadString(const std::string& file, const std::string& section,
                                const std::string& key, const std::string& def);
  static int ReadInt(const std::string& file, const std::string& section, const std::string& key,
                     int def);
  static float ReadFloat(const std::string& file, const std::string& section,
                         const std::string& key, float def);

  // Every loaded file of that name takes the value; nothing happens when none is loaded.
  static int WriteString(const std::string& file, const std::string& section,
                         const std::string& key, const std::string& text);
  static int WriteInt(const std::string& file, const std::string& section, const std::string& key,
                      int n);
  static int WriteFloat(const std::string& file, const std::string& section, const std::string& key,
                        float x);

  // Forgets every loaded file of that name (unsaved writes are lost); the next read loads it again.
  static int ClearFile(const std::string& file);
  // Forgets every loaded file and drops the list: the manager's state after start-up.
  static int ClearAll();
  // Logs a warning for each key of the file read from the disk that the program has not asked for
  // (a hand-edited name that names no setting); the keys are kept as they are.
  // Sections named in `except` are passed over.
  static void WarnOfUnaskedKeys(const std::string& file, const std::vector<std::string>& except);

  // The first loaded file of that name, or null.
  static std::shared_ptr<INIFile> FindFile(const std::string& file);
};
