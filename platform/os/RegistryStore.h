#pragma once
// A small registry of our own: four trees of keys (one per predefined root), each key holding
// sub-keys and named values of three kinds, kept in one text file of the user's. Key and value
// names match whatever their ASCII case and keep the case they were created with. Every change is
// written at once through a temporary file renamed over the old one; a change that cannot be
// written is undone and reported as failed, so memory and file never disagree.
//
// Keys nest at most kMaxKeyDepth levels below their root and their names hold at most
// kMaxKeyNameLength bytes, as on the original platform: the file writes every key's whole path, so
// a deeper tree would cost memory and disk quadratic in its depth. Deeper or longer keys in a file
// are skipped with a line on stderr; opening one fails with LastError saying why.
//
// Keys are reached through handles, as on the original platform: OpenKey gives a number that later
// calls name; a handle whose key has been deleted fails every call until it is closed.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::os {

// Value kinds, numbered as the registry numbers them.
enum class RegistryType : std::uint32_t { String = 1, Dword = 4, Qword = 11 };

struct RegistryValue {
  RegistryType type = RegistryType::String;
  std::string text;          // String: the bytes as given
  std::uint64_t number = 0;  // Dword (low 32 bits used) and Qword
};

class RegistryStore {
 public:
  // The predefined roots; each is also a handle that is always open on its root key.
  static constexpr std::uint32_t kClassesRoot = 0x80000000u;
  static constexpr std::uint32_t kCurrentUser = 0x80000001u;
  static constexpr std::uint32_t kLocalMachine = 0x80000002u;
  static constexpr std::uint32_t kUsers = 0x80000003u;
  static constexpr std::size_t kMaxKeyDepth = 512;
  static constexpr std::size_t kMaxKeyNameLength = 255;

  // Reads the file when it exists. An empty path keeps the store in memory and fails every change.
  explicit RegistryStore(std::string filePath);
  RegistryStore(const RegistryStore&) = delete;
  RegistryStore& operator=(const RegistryStore&) = delete;
  ~RegistryStore();

  // The process's store: DefaultFilePath() unless UseDefaultFile chose another file.
  static RegistryStore& Default();
  // <per-user data folder>/velmor/registry.txt; "" when no home folder is known.
  static std::string DefaultFilePath();
  // Makes a fresh store on `path` the process's store (tests point it into their own folder);
  // handles of the previous store are gone with it.
  static void UseDefaultFile(const std::string& path);

  const std::string& FilePath() const { return path_; }
  // Why the last OpenKey failed, or what went wrong reading the file; "" when nothing did.
  const std::string& LastError() const { return lastError_; }

  // Opens the key at `path` (parts joined by "\", empty parts ignored; "" is the root itself)
  // under a predefined root. With `create`, missing keys on the way are made. Returns a handle,
  // or 0 when the root is unknown, the key is missing and not to be made, or making it could not
  // be written.
  std::uint32_t OpenKey(std::uint32_t root, const std::string& path, bool create);
  // Closing a root or an unknown handle does nothing.
  void CloseKey(std::uint32_t handle);
  std::size_t OpenHandleCount() const { return handles_.size(); }

  std::optional<RegistryValue> GetValue(std::uint32_t handle, const std::string& name) const;
  bool SetValue(std::uint32_t handle, const std::string& name, const RegistryValue& value);
  // False when the value does not exist.
  bool DeleteValue(std::uint32_t handle, const std::string& name);
  // The name of the first sub-key in enumeration order (by name, case aside), if any.
  std::optional<std::string> FirstSubKey(std::uint32_t handle) const;
  // Deletes a key that has no sub-keys. False when it has some, does not exist or is a root key,
  // or when the change could not be written.
  bool DeleteKey(std::uint32_t root, const std::string& path);

  struct Node;

 private:
  struct OpenKeyRef {
    std::uint32_t root;
    std::vector<std::string> folded;  // the path's parts, case folded
  };

  Node* Root(std::uint32_t root) const;
  Node* Resolve(std::uint32_t root, const std::vector<std::string>& folded) const;
  Node* Resolve(std::uint32_t handle) const;
  void Load();
  bool Persist() const;

  std::string path_;
  std::string lastError_;
  bool readFailed_ = false;  // the file exists but could not be read: never overwrite it
  std::vector<std::unique_ptr<Node>> roots_;
  std::map<std::uint32_t, OpenKeyRef> handles_;
  std::uint32_t nextHandle_ = 1;
};

}  // namespace platform::os
