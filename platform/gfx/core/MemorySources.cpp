#include "platform/gfx/core/MemorySources.h"

#include <sys/stat.h>
#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <mutex>

namespace platform::gfx {

namespace {

struct Store {
  std::mutex mutex;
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
  std::size_t start = pathOrName.find_last_of("/\\:");
  std::string_view last =
      start == std::string_view::npos ? pathOrName : pathOrName.substr(start + 1);
  std::size_t dot = last.rfind('.');
  if (dot == std::string_view::npos) return {};
  std::string ext(last.substr(dot + 1));
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

bool ReadSource(const std::string& pathOrName, ByteBuffer& out) {
  if (auto bytes = MemorySources::Find(pathOrName)) {
    out = *bytes;
    return true;
  }
  std::ifstream in(NormalizeSlashes(pathOrName), std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  if (size < 0) return false;
  in.seekg(0, std::ios::beg);
  out.resize(static_cast<std::size_t>(size));
  if (size > 0 && !in.read(reinterpret_cast<char*>(out.data()), size)) return false;
  return true;
}

bool SourceExists(const std::string& pathOrName) {
  if (MemorySources::Find(pathOrName)) return true;
  struct stat st {};
  return ::stat(NormalizeSlashes(pathOrName).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace platform::gfx
