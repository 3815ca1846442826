/*
 * Keeps a process-wide map from names to byte buffers and reads a loader's input from that map or
 * from disk. The MemorySources methods share one mutex-guarded store and take its lock for the
 * length of the call. ReadSource asks the map first and goes to the file system only on a miss, so
 * a registered name hides a file of the same path. The two string helpers keep no state and can be
 * called in any order.
 */
#include "platform/gfx/core/MemorySources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <map>
#include <mutex>

#include "platform/os/ContentFolders.h"

namespace platform::gfx {

namespace {

struct Store {
  std::mutex mutex;
  // Buffers are shared and const, so one handed out by Find stays valid and unchanged after its
  // name is replaced or erased. The transparent comparator lets Find and Unregister search by
  // string_view without building a string.
  std::map<std::string, std::shared_ptr<const ByteBuffer>, std::less<>> sources;
  unsigned long long next = 0;
};

Store& TheStore() {
  static Store store;
  return store;
}

}  // namespace

void MemorySources::Register(const std::string& name, ByteBuffer bytes) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  s.sources[name] = std::make_shared<const ByteBuffer>(std::move(bytes));
}

std::string MemorySources::RegisterNew(ByteBuffer bytes, std::string_view prefix) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  std::string name;
  // Register can already have taken a generated name, so taken numbers are skipped: with
  // "memory:1" registered by hand, the first call here returns "memory:2". Clear leaves the
  // counter alone, so numbers keep rising.
  do {
    name = std::string(prefix) + ":" + std::to_string(++s.next);
  } while (s.sources.count(name));
  s.sources[name] = std::make_shared<const ByteBuffer>(std::move(bytes));
  return name;
}

std::shared_ptr<const ByteBuffer> MemorySources::Find(std::string_view name) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  auto it = s.sources.find(name);
  return it == s.sources.end() ? nullptr : it->second;
}

bool MemorySources::Unregister(std::string_view name) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  auto it = s.sources.find(name);
  if (it == s.sources.end()) return false;
  s.sources.erase(it);
  return true;
}

void MemorySources::Clear() {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  s.sources.clear();
}

std::size_t MemorySources::Count() {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  return s.sources.size();
}

std::string NormalizeSlashes(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::string FileExtension(std::string_view pathOrName) {
  // Cutting at the last separator first keeps a dot in a folder name from counting: "pack.v2/Wall"
  // leaves "Wall" and gives an empty result, while "a.tar.gz" gives "gz".
  std::size_t start = pathOrName.find_last_of("/\\:");
  std::string_view last =
      start == std::string_view::npos ? pathOrName : pathOrName.substr(start + 1);
  std::size_t dot = last.rfind('.');
  if (dot == std::string_view::npos) return {};
  std::string ext(last.substr(dot + 1));
  // tolower is undefined for negative values other than EOF, which a plain char above 127 can be,
  // hence the cast.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

bool ReadSource(const std::string& pathOrName, ByteBuffer& out, std::string& error) {
  out.clear();
  // The lookup uses the name exactly as given, before slashes are changed, so a source registered
  // with backslashes is found.
  if (auto bytes = MemorySources::Find(pathOrName)) {
    out = *bytes;
    return true;
  }
  const std::string path = NormalizeSlashes(pathOrName);
  if (!os::ContentMayRead(path)) {
    error = os::kContentReadRefusal;
    return false;
  }
  // Only a regular file is read: a folder reports a size that is no file size, and a device or
  // pipe may never end (or do something when opened). Checked before opening and again on what
  // was opened; non-blocking, so that a pipe put in its place cannot make the open wait.
  auto refuse = [&](const struct stat& st) {
    if (S_ISREG(st.st_mode)) return false;
    error = S_ISDIR(st.st_mode) ? "is a folder, not a file" : "is not a regular file";
    return true;
  };
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    error = errno == ENOENT || errno == ENOTDIR ? "no such file" : "cannot be opened";
    return false;
  }
  if (refuse(st)) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = errno == ENOENT ? "no such file" : "cannot be opened";
    return false;
  }
  if (::fstat(fd, &st) != 0 || refuse(st)) {
    ::close(fd);
    if (error.empty()) error = "cannot be opened";
    return false;
  }
  // The reported size only sizes the buffer; the read ends where the data does.
  if (st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
  std::uint8_t chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    // A signal interrupted the read before any data arrived; nothing is lost by trying again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      // Drops the chunks read so far, so a failed read never leaves partial data.
      out.clear();
      error = "cannot be read";
      return false;
    }
    if (n == 0) break;
    out.insert(out.end(), chunk, chunk + n);
  }
  ::close(fd);
  return true;
}

bool ReadSource(const std::string& pathOrName, ByteBuffer& out) {
  std::string error;
  return ReadSource(pathOrName, out, error);
}

bool SourceExists(const std::string& pathOrName) {
  if (MemorySources::Find(pathOrName)) return true;
  struct stat st {};
  return ::stat(NormalizeSlashes(pathOrName).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace platform::gfx
