#pragma once
// A registry key opened from one path text such as HKEY_CURRENT_USER/Software/Acme/Settings, with
// values of three kinds read and written through it. The keys live in the process's registry store
// (platform/os/RegistryStore.h), a file in the user's data folder.

#include <memory>
#include <string>
#include <vector>

class tregkey {
 public:
  tregkey() = default;
  tregkey(const tregkey&) = delete;
  tregkey& operator=(const tregkey&) = delete;
  // Releasing a key closes it.
  ~tregkey();

  int root = 0;      // the predefined root the path starts with
  int handle = 0;    // the open key; 0 when closed
  std::string path;  // below the root, parts joined by "\"

  // Every method fails (0 or "") on a closed key.
  // The value when it is a 32-bit number, else 0.
  int getint(const std::string& name);
  // The low 32 bits of the value when it is a 64-bit number, else 0.
  int getlong(const std::string& name);
  // The value when it is a string, else "".
  std::string getstring(const std::string& name);
  // 1 when written, else 0.
  int setint(const std::string& name, int value);
  int setlong(const std::string& name, long long value);
  int setstring(const std::string& name, const std::string& text);
  // 1 when the value was there and is gone, else 0.
  int removevalue(const std::string& name);
  // Deletes this key (with all its sub-keys when `recursive` is 1), then closes the object;
  // 1 when the key was deleted, else 0.
  int remove(int recursive);
  // Closes the handle unless it is a predefined root; `handle` becomes 0. Returns 0.
  int close();

  // The root of a root name ("HKEY_CURRENT_USER" -> 0x80000001), 0 for any other name.
  static int PredefinedKey(const std::string& name);
  // The path's parts: "/" counts as "\", empty parts are dropped.
  static std::vector<std::string> ExtractSegments(const std::string& path);
  // Deletes the key and everything below it, depth first; 1 when the key is gone.
  static int Remove_Recurse(int root, const std::string& path);
};

// Opens the key, creating it and any missing keys above it; null when the path has fewer than two
// parts, names no known root, or the key cannot be made.
std::shared_ptr<tregkey> CreateRegKey(const std::string& path);
// The same without creating: null also when the key does not exist.
std::shared_ptr<tregkey> OpenRegKey(const std::string& path);
