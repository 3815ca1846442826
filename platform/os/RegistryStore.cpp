/*
 * Keeps a tree of named keys and values in memory and mirrors it to one text file. Construction
 * builds the root nodes and parses the file; after that, reads are answered from memory, while a
 * change edits the tree first, writes the whole file, and takes the edit back when the write
 * fails. Callers get numbers rather than node pointers: a handle stands for a root and a
 * case-folded path that is looked up again at each use, so deleting a key leaves no dangling
 * pointer. A file that exists but could not be read blocks all later writes.
 */
#include "platform/os/RegistryStore.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/os/FileReplace.h"
#include "platform/os/Folders.h"
#include "platform/os/PlatformState.h"

namespace platform::os {

// A key owns its sub-keys through unique_ptr, so erasing or extracting a map entry takes the whole
// subtree along, and a node's address holds while its siblings come and go.
struct RegistryStore::Node {
  struct NamedValue {
    std::string name;  // as first set
    RegistryValue value;
  };
  std::string name;  // as created
  // Both by case-folded name, which is also the enumeration order.
  std::map<std::string, std::unique_ptr<Node>> children;
  std::map<std::string, NamedValue> values;
};

namespace {

// The file's first line; a file without it is still read.
constexpr const char* kHeader = "velmor-registry 1";

struct RootName {
  std::uint32_t root;
  const char* name;
};
// Load and Persist both go through this table and the constructor makes one node per row. Root()
// indexes by distance from kClassesRoot, so the rows must cover the same unbroken run of root
// numbers.
constexpr RootName kRootNames[] = {
    {RegistryStore::kClassesRoot, "HKEY_CLASSES_ROOT"},
    {RegistryStore::kCurrentUser, "HKEY_CURRENT_USER"},
    {RegistryStore::kLocalMachine, "HKEY_LOCAL_MACHINE"},
    {RegistryStore::kUsers, "HKEY_USERS"},
};

// Changes ASCII capitals alone, whatever the locale: "Sound" and "SOUND" meet as "sound", while
// the bytes of other letters must match exactly. Map keys and lookups must both pass through here,
// or an existing name would not be found.
std::string Fold(const std::string& name) {
  std::string out = name;
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Drops empty parts, so "\A\\B\" gives "A" and "B", and an empty path gives no parts, which stands
// for the root itself.
std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // After a trailing separator start equals the size; find then gives npos, nothing is pushed, and
  // the next start lies past the end.
  while (start <= path.size()) {
    std::size_t end = path.find('\\', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Why a key path may not exist in the store, or "" when it may.
std::string KeyPathProblem(const std::vector<std::string>& parts) {
  if (parts.size() > RegistryStore::kMaxKeyDepth) {
    return "keys nest at most " + std::to_string(RegistryStore::kMaxKeyDepth) + " levels deep (" +
           std::to_string(parts.size()) + " asked)";
  }
  for (const std::string& part : parts) {
    // Lengths count bytes, so a UTF-8 name can reach the limit with fewer characters.
    if (part.size() > RegistryStore::kMaxKeyNameLength) {
      return "a key name holds at most " + std::to_string(RegistryStore::kMaxKeyNameLength) +
             " bytes (" + std::to_string(part.size()) + " asked)";
    }
  }
  return "";
}

void ReportToStderr(const std::string& line) {
  const std::string text = line + "\n";
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

// Unlike SplitPath this keeps empty fields, so a nameless value with empty text still gives the
// four fields Load expects. At least one field comes back even for an empty line, which makes
// fields[0] valid.
std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    std::size_t end = line.find('\t', start);
    const std::size_t length = end == std::string::npos ? std::string::npos : end - start;
    fields.push_back(line.substr(start, length));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return fields;
}

// Names and strings may hold any byte; those that would break a line, a field or a path part are
// written as %XX.
std::string Escape(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // Taken as unsigned so that bytes from 0x80 up are not mistaken for control characters and c >>
  // 4 stays within 0 to 15. A tab becomes %09 and "50%" becomes "50%25".
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F || c == '%' || c == '\\') {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Undoes Escape in one pass without rescanning its output: "%2541" gives "%41", not "A". A '%'
// without two hex digits after it is kept as it stands.
std::string Unescape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
        HexDigit(text[i + 2]) >= 0) {
      out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // The whole field must be the number: empty text, "5x", " 5" and values too large for T are all
  // refused.
  return ec == std::errc() && ptr == end && !text.empty();
}

// "/a/b/registry.txt" gives "/a/b". A bare file name or a file directly under "/" gives "", and
// Persist then makes no folder.
std::string ParentFolder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

void Serialize(const RegistryStore::Node& node, const char* rootName, const std::string& path,
               std::string& out) {
  // A root key is written only for its values; every other key is written, empty or not, so that
  // empty keys survive.
  if (!path.empty() || !node.values.empty()) {
    out += "K\t";
    out += rootName;
    out += '\t';
    out += path;
    out += '\n';
  }
  // Values go out before the sub-keys because Load attaches a V line to the latest K line; the
  // other order would hand them to a child.
  for (const auto& [folded, v] : node.values) {
    out += "V\t";
    out += Escape(v.name);
    switch (v.value.type) {
      case RegistryType::String:
        out += "\tSZ\t" + Escape(v.value.text);
        break;
      case RegistryType::Dword:
        out += "\tDWORD\t" + std::to_string(v.value.number & 0xFFFFFFFFu);
        break;
      case RegistryType::Qword:
        out += "\tQWORD\t" + std::to_string(v.value.number);
        break;
    }
    out += '\n';
  }
  for (const auto& [folded, child] : node.children) {
    const std::string part = Escape(child->name);
    // The path is built from parts already escaped, so a plain backslash in the file is a
    // separator and one inside a name is %5C.
    Serialize(*child, rootName, path.empty() ? part : path + "\\" + part, out);
  }
}

// A function-local static exists from its first use, even when that use comes from another file's
// static initialiser.
std::unique_ptr<RegistryStore>& DefaultSlot() {
  static std::unique_ptr<RegistryStore> store;
  return store;
}

}  // namespace

RegistryStore::RegistryStore(std::string filePath) : path_(std::move(filePath)) {
  // The roots must exist before Load, which hangs the parsed keys under them.
  for (std::size_t i = 0; i < std::size(kRootNames); ++i) {
    roots_.push_back(std::make_unique<Node>());
  }
  Load();
}

// Defined here because destroying the unique_ptr<Node> members needs the complete Node type.
RegistryStore::~RegistryStore() = default;

RegistryStore& RegistryStore::Default() {
  auto& slot = DefaultSlot();
  // Opened at first use, so a program that calls UseDefaultFile beforehand does not open the
  // default file here.
  if (!slot) slot = std::make_unique<RegistryStore>(DefaultFilePath());
  return *slot;
}

std::string RegistryStore::DefaultFilePath() {
  const std::string data = DataHome();
  return data.empty() ? std::string() : data + "/velmor/registry.txt";
}

void RegistryStore::UseDefaultFile(const std::string& path) {
  // The new store has read its file before the old one is destroyed. References that Default()
  // gave out earlier dangle from here on.
  DefaultSlot() = std::make_unique<RegistryStore>(path);
}

namespace {
// The next use opens the default file again.
const PlatformStateReset kDefaultStoreState("os/registry-store", [] { DefaultSlot().reset(); });
}  // namespace

RegistryStore::Node* RegistryStore::Root(std::uint32_t root) const {
  // Guards the index below: kCurrentUser gives roots_[1], and an ordinary handle number gives
  // null.
  if (root < kClassesRoot || root > kUsers) return nullptr;
  return roots_[root - kClassesRoot].get();
}

RegistryStore::Node* RegistryStore::Resolve(std::uint32_t root,
                                            const std::vector<std::string>& folded) const {
  // An unknown root gives null, and an empty list of parts gives the root node itself.
  Node* node = Root(root);
  for (const std::string& part : folded) {
    if (!node) return nullptr;
    auto it = node->children.find(part);
    node = it == node->children.end() ? nullptr : it->second.get();
  }
  return node;
}

RegistryStore::Node* RegistryStore::Resolve(std::uint32_t handle) const {
  if (Node* root = Root(handle)) return root;
  auto it = handles_.find(handle);
  return it == handles_.end() ? nullptr : Resolve(it->second.root, it->second.folded);
}

void RegistryStore::Load() {
  if (path_.empty()) return;
  struct stat st;
  if (::stat(path_.c_str(), &st) != 0) return;  // no file yet: an empty registry
  std::FILE* f = std::fopen(path_.c_str(), "rb");
  std::string bytes;
  if (f) {
    char buf[1 << 14];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    // fread returns 0 at the end of the file and on an error alike; ferror tells them apart.
    if (std::ferror(f)) readFailed_ = true;
    std::fclose(f);
  }
  // A folder can be opened for reading on Linux, so the file type counts as well.
  if (!f || !S_ISREG(st.st_mode)) readFailed_ = true;
  // Nothing is parsed after a partial read, since writing back half a tree would lose the rest.
  if (readFailed_) {
    lastError_ = "registry file " + path_ + " cannot be read" +
                 (S_ISREG(st.st_mode) ? std::string(": ") + std::strerror(errno)
                                      : std::string(": not a regular file")) +
                 "; it is left as it is and no change is saved";
    ReportToStderr(lastError_);
    return;
  }
  std::size_t skipped = 0;

  // Lines that do not parse are skipped, so one damaged line costs only itself.
  Node* current = nullptr;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> fields = SplitFields(line);
    // The header line has a single field, so it matches neither form and is passed over.
    if (fields[0] == "K" && fields.size() == 3) {
      // Cleared first, so that an unknown root name leaves the values below it without a key
      // instead of adding them to the previous one.
      current = nullptr;
      for (const RootName& r : kRootNames) {
        if (fields[1] == r.name) current = Root(r.root);
      }
      std::vector<std::string> parts = SplitPath(fields[2]);
      // Unescaped after the split, so that %5C inside a name does not turn into a separator.
      for (std::string& part : parts) part = Unescape(part);
      if (!KeyPathProblem(parts).empty()) {
        ++skipped;
        // The V lines that follow are dropped along with their key.
        current = nullptr;
      }
      for (const std::string& part : parts) {
        if (!current) break;
        // Missing parents are made on the way, so a child's line may come before its parent's. A
        // key already there keeps its first spelling.
        auto& child = current->children[Fold(part)];
        if (!child) {
          child = std::make_unique<Node>();
          child->name = part;
        }
        current = child.get();
      }
    } else if (fields[0] == "V" && fields.size() == 4 && current) {
      RegistryValue value;
      bool ok = true;
      if (fields[2] == "SZ") {
        value.type = RegistryType::String;
        value.text = Unescape(fields[3]);
      } else if (fields[2] == "DWORD") {
        // Parsed as 32 bits, so 4294967296 is out of range and the line is dropped rather than cut
        // down to 0.
        std::uint32_t n = 0;
        ok = ParseNumber(fields[3], n);
        value.type = RegistryType::Dword;
        value.number = n;
      } else if (fields[2] == "QWORD") {
        value.type = RegistryType::Qword;
        ok = ParseNumber(fields[3], value.number);
      } else {
        ok = false;
      }
      if (ok) {
        const std::string name = Unescape(fields[1]);
        // A name repeated under one key, case aside, replaces the earlier value and its spelling.
        current->values[Fold(name)] = Node::NamedValue{name, value};
      }
    }
  }
  if (skipped > 0) {
    lastError_ = "registry file " + path_ + ": " + std::to_string(skipped) +
                 " keys skipped, deeper than " + std::to_string(kMaxKeyDepth) +
                 " levels or with names longer than " + std::to_string(kMaxKeyNameLength) +
                 " bytes";
    ReportToStderr(lastError_);
  }
}

// Writes the whole tree, so the cost grows with the registry and not with the change. Callers edit
// the tree beforehand and must undo that edit when this returns false.
bool RegistryStore::Persist() const {
  if (path_.empty() || readFailed_) return false;
  std::string out = kHeader;
  out += '\n';
  for (const RootName& r : kRootNames) Serialize(*Root(r.root), r.name, std::string(), out);

  const std::string folder = ParentFolder(path_);
  // The folder is made at the first write, so merely reading leaves the disk as it was.
  if (!folder.empty() && !CreateFolders(folder)) return false;
  return ReplaceFile(path_, out);
}

std::uint32_t RegistryStore::OpenKey(std::uint32_t root, const std::string& path, bool create) {
  Node* node = Root(root);
  if (!node) return 0;
  const std::vector<std::string> parts = SplitPath(path);
  if (std::string problem = KeyPathProblem(parts); !problem.empty()) {
    lastError_ = "key not opened: " + problem;
    return 0;
  }
  lastError_.clear();
  std::vector<std::string> folded;
  Node* firstParent = nullptr;  // where the first key made here hangs, to undo a failed write
  std::string firstKey;
  for (const std::string& part : parts) {
    folded.push_back(Fold(part));
    auto it = node->children.find(folded.back());
    if (it == node->children.end()) {
      if (!create) return 0;
      auto child = std::make_unique<Node>();
      child->name = part;
      // The topmost new key is enough for the undo, as erasing it drops the new keys below it.
      // Opening A\B\C when A alone exists remembers A as the parent and "b" as the key.
      if (!firstParent) {
        firstParent = node;
        firstKey = folded.back();
      }
      it = node->children.emplace(folded.back(), std::move(child)).first;
    }
    node = it->second.get();
  }
  // Opening keys that already exist writes nothing.
  if (firstParent && !Persist()) {
    firstParent->children.erase(firstKey);
    return 0;
  }
  // Handles stay between 1 and kClassesRoot - 1: 0 means failure and the numbers above are the
  // roots. After a wrap back to 1, numbers still open are stepped over.
  while (nextHandle_ == 0 || nextHandle_ >= kClassesRoot || handles_.count(nextHandle_)) {
    nextHandle_ = nextHandle_ >= kClassesRoot ? 1 : nextHandle_ + 1;
  }
  const std::uint32_t handle = nextHandle_++;
  handles_[handle] = OpenKeyRef{root, std::move(folded)};
  return handle;
}

void RegistryStore::CloseKey(std::uint32_t handle) {
  handles_.erase(handle);
}

std::optional<RegistryValue> RegistryStore::GetValue(std::uint32_t handle,
                                                     const std::string& name) const {
  const Node* node = Resolve(handle);
  if (!node) return std::nullopt;
  auto it = node->values.find(Fold(name));
  if (it == node->values.end()) return std::nullopt;
  return it->second.value;
}

bool RegistryStore::SetValue(std::uint32_t handle, const std::string& name,
                             const RegistryValue& value) {
  Node* node = Resolve(handle);
  if (!node) return false;
  // The half that the type does not use is cleared, so GetValue returns what a reload of the file
  // would give.
  RegistryValue stored = value;
  if (stored.type == RegistryType::String) {
    stored.number = 0;
  } else {
    stored.text.clear();
    if (stored.type == RegistryType::Dword) stored.number &= 0xFFFFFFFFu;
  }
  const std::string key = Fold(name);
  auto it = node->values.find(key);
  if (it != node->values.end()) {
    // Just the value is replaced; the name keeps the spelling it was first set with.
    const RegistryValue old = it->second.value;
    it->second.value = stored;
    if (Persist()) return true;
    it->second.value = old;
    return false;
  }
  node->values.emplace(key, Node::NamedValue{name, stored});
  if (Persist()) return true;
  node->values.erase(key);
  return false;
}

bool RegistryStore::DeleteValue(std::uint32_t handle, const std::string& name) {
  Node* node = Resolve(handle);
  if (!node) return false;
  auto it = node->values.find(Fold(name));
  if (it == node->values.end()) return false;
  // The extracted entry keeps its map node, so a failed write can put it back without copying.
  auto entry = node->values.extract(it);
  if (Persist()) return true;
  node->values.insert(std::move(entry));
  return false;
}

std::optional<std::string> RegistryStore::FirstSubKey(std::uint32_t handle) const {
  const Node* node = Resolve(handle);
  if (!node || node->children.empty()) return std::nullopt;
  return node->children.begin()->second->name;
}

bool RegistryStore::DeleteKey(std::uint32_t root, const std::string& path) {
  std::vector<std::string> folded;
  for (const std::string& part : SplitPath(path)) folded.push_back(Fold(part));
  if (folded.empty()) return false;  // a root key cannot be deleted
  const std::string last = folded.back();
  folded.pop_back();
  Node* parent = Resolve(root, folded);
  if (!parent) return false;
  auto it = parent->children.find(last);
  // A key with sub-keys is refused, but its own values do not protect it and go with it.
  if (it == parent->children.end() || !it->second->children.empty()) return false;
  auto entry = parent->children.extract(it);
  if (Persist()) return true;
  parent->children.insert(std::move(entry));
  return false;
}

}  // namespace platform::os
