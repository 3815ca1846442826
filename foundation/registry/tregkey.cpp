/*
 * Opens registry keys by path text and reads, writes and deletes values and keys through the
 * process's registry store. CreateRegKey and OpenRegKey share OpenKey, which splits the text,
 * turns its first part into a root and asks the store for a handle to the rest. The value methods
 * work through that handle, while deletion goes by root and path. A handle of 0 means closed, and
 * the methods that use the handle test for it first.
 */
#include "foundation/registry/tregkey.h"

#include <cstdint>

#include "platform/os/RegistryStore.h"

using platform::os::RegistryStore;
using platform::os::RegistryType;
using platform::os::RegistryValue;

namespace {

struct RootName {
  const char* name;
  std::uint32_t root;
};
constexpr RootName kRoots[] = {
    {"HKEY_CLASSES_ROOT", RegistryStore::kClassesRoot},
    {"HKEY_CURRENT_USER", RegistryStore::kCurrentUser},
    {"HKEY_LOCAL_MACHINE", RegistryStore::kLocalMachine},
    {"HKEY_USERS", RegistryStore::kUsers},
};

// Compares unsigned handles and relies on the root constants filling the range from kClassesRoot
// to kUsers.
bool IsPredefined(std::uint32_t handle) {
  return handle >= RegistryStore::kClassesRoot && handle <= RegistryStore::kUsers;
}

std::shared_ptr<tregkey> OpenKey(const std::string& text, bool create) {
  const std::vector<std::string> parts = tregkey::ExtractSegments(text);
  // A root alone is refused, so a key opened here always lies below one.
  // "HKEY_CURRENT_USER/Software//Acme" gives three parts and the path "Software\Acme".
  if (parts.size() < 2) return nullptr;
  const int root = tregkey::PredefinedKey(parts[0]);
  if (root == 0) return nullptr;
  std::string path = parts[1];
  for (std::size_t i = 2; i < parts.size(); ++i) path += "\\" + parts[i];
  const std::uint32_t handle =
      RegistryStore::Default().OpenKey(static_cast<std::uint32_t>(root), path, create);
  if (handle == 0) return nullptr;
  auto key = std::make_shared<tregkey>();
  key->root = root;
  // Root and handle are kept as int, where a value such as 0x80000001 is negative. Test them
  // against 0, never for being positive; casting back to unsigned restores the value.
  key->handle = static_cast<int>(handle);
  key->path = path;
  return key;
}

}  // namespace

tregkey::~tregkey() {
  close();
}

// A result of 0 can be a stored zero, a closed key, a missing value or one of another kind: a
// number written by setlong reads as 0 here.
int tregkey::getint(const std::string& name) {
  if (handle == 0) return 0;
  auto v = RegistryStore::Default().GetValue(static_cast<std::uint32_t>(handle), name);
  if (!v || v->type != RegistryType::Dword) return 0;
  return static_cast<int>(static_cast<std::uint32_t>(v->number));
}

int tregkey::getlong(const std::string& name) {
  if (handle == 0) return 0;
  auto v = RegistryStore::Default().GetValue(static_cast<std::uint32_t>(handle), name);
  if (!v || v->type != RegistryType::Qword) return 0;
  // Drops the high half: 4294967301 reads as 5, and 3000000000 as -1294967296.
  return static_cast<int>(static_cast<std::uint32_t>(v->number));
}

std::string tregkey::getstring(const std::string& name) {
  if (handle == 0) return {};
  auto v = RegistryStore::Default().GetValue(static_cast<std::uint32_t>(handle), name);
  if (!v || v->type != RegistryType::String) return {};
  return v->text;
}

int tregkey::setint(const std::string& name, int value) {
  if (handle == 0) return 0;
  RegistryValue v;
  v.type = RegistryType::Dword;
  // Goes through 32 unsigned bits so that a negative value is not sign-extended into the wider
  // field: -1 is stored as 4294967295, and getint turns it back into -1.
  v.number = static_cast<std::uint32_t>(value);
  return RegistryStore::Default().SetValue(static_cast<std::uint32_t>(handle), name, v) ? 1 : 0;
}

int tregkey::setlong(const std::string& name, long long value) {
  if (handle == 0) return 0;
  RegistryValue v;
  v.type = RegistryType::Qword;
  v.number = static_cast<std::uint64_t>(value);
  return RegistryStore::Default().SetValue(static_cast<std::uint32_t>(handle), name, v) ? 1 : 0;
}

int tregkey::setstring(const std::string& name, const std::string& text) {
  if (handle == 0) return 0;
  RegistryValue v;
  v.type = RegistryType::String;
  v.text = text;
  return RegistryStore::Default().SetValue(static_cast<std::uint32_t>(handle), name, v) ? 1 : 0;
}

int tregkey::removevalue(const std::string& name) {
  if (handle == 0) return 0;
  return RegistryStore::Default().DeleteValue(static_cast<std::uint32_t>(handle), name) ? 1 : 0;
}

int tregkey::remove(int recursive) {
  if (handle == 0) return 0;
  const bool removed =
      recursive == 1 ? Remove_Recurse(root, path) != 0
                     : RegistryStore::Default().DeleteKey(static_cast<std::uint32_t>(root), path);
  // Closes even when the delete failed, so the object cannot be used for a retry and the key has
  // to be opened again.
  close();
  return removed ? 1 : 0;
}

int tregkey::close() {
  // Predefined roots were not opened through the store, so their handles are not given back.
  // Zeroing the handle makes a second close, such as the destructor's after remove, do nothing.
  if (handle != 0 && !IsPredefined(static_cast<std::uint32_t>(handle))) {
    RegistryStore::Default().CloseKey(static_cast<std::uint32_t>(handle));
  }
  handle = 0;
  return 0;
}

int tregkey::PredefinedKey(const std::string& name) {
  for (const RootName& r : kRoots) {
    if (name == r.name) return static_cast<int>(r.root);
  }
  return 0;
}

std::vector<std::string> tregkey::ExtractSegments(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    if (c == '/' || c == '\\') {
      if (!part.empty()) parts.push_back(std::move(part));
      // A moved-from string has unspecified content, so it is cleared before the next part is
      // gathered.
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(std::move(part));
  return parts;
}

// Tries a plain delete first and empties the key only if that fails. With sub-keys B and C under
// A, B goes, C then comes first and goes, and A is tried again. Sub-keys already deleted stay
// deleted when a later one fails.
int tregkey::Remove_Recurse(int root, const std::string& path) {
  RegistryStore& store = RegistryStore::Default();
  const auto r = static_cast<std::uint32_t>(root);
  // A root key cannot be deleted; without this the walk below would empty the whole root first.
  if (ExtractSegments(path).empty()) return 0;
  if (store.DeleteKey(r, path)) return 1;
  // Opened without creating, so a missing key ends here with 0 instead of being made.
  const std::uint32_t h = store.OpenKey(r, path, false);
  if (h == 0) return 0;
  // Always from the first remaining sub-key; stop at one that will not go, which would otherwise
  // come first again for ever.
  while (auto first = store.FirstSubKey(h)) {
    if (Remove_Recurse(root, path + "\\" + *first) == 0) break;
  }
  store.CloseKey(h);
  return store.DeleteKey(r, path) ? 1 : 0;
}

std::shared_ptr<tregkey> CreateRegKey(const std::string& path) {
  return OpenKey(path, true);
}

std::shared_ptr<tregkey> OpenRegKey(const std::string& path) {
  return OpenKey(path, false);
}
