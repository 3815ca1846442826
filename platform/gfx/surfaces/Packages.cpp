/*
 * Reads and writes archives of named entries, each with a CRC, and holds an opened one wholly in
 * memory. Creating or opening puts a PackageFile into the owner's store and returns the number Add
 * gives it, or 0 on failure; adding and extracting then work through that number. Each added entry
 * rewrites the whole archive on disk, while extracting copies from memory.
 */
#include "platform/gfx/surfaces/Packages.h"

#include <zlib.h>

#include "platform/gfx/surfaces/SurfaceIo.h"

namespace platform::gfx {

namespace {

void PutU32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
}

bool GetU32(const std::string& s, size_t& at, uint32_t& v) {
  // Past the end the subtraction wraps to a huge number, which the second test catches. The
  // position moves only on success.
  if (s.size() - at < 4 || at > s.size()) return false;
  v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(s[at + size_t(i)])) << (8 * i);
  at += 4;
  return true;
}

uint32_t Crc(const std::string& data) {
  return uint32_t(
      crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(data.data()), uInt(data.size())));
}

// Layout: tag, entry count, then for each entry the name length, name, data size, CRC and data.
// OpenPackageFile reads the same order, so the two must change together.
bool Write(const PackageFile& p) {
  std::string out = "TVPK";
  PutU32(out, uint32_t(p.entries.size()));
  for (const PackageEntry& e : p.entries) {
    PutU32(out, uint32_t(e.name.size()));
    out += e.name;
    PutU32(out, uint32_t(e.data.size()));
    PutU32(out, e.crc);
    out += e.data;
  }
  std::string error;
  if (!WriteFileBytes(p.path, out, error)) {
    LogEngineError("Package: cannot write '" + p.path + "': " + error);
    return false;
  }
  return true;
}

}  // namespace

int PackageFile::Find(const std::string& name) const {
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].name == name) return int(i);
  return -1;
}

ObjectTable<PackageObject>& PackageTable() {
  static ObjectTable<PackageObject> table(ObjectKind::Package);
  return table;
}

int CreatePackageFile(PackageObject& owner, const std::string& path) {
  PackageFile p;
  p.path = path;
  if (!Write(p)) return 0;
  return owner.packages.Add(std::move(p));
}

int OpenPackageFile(PackageObject& owner, const std::string& path) {
  std::string bytes;
  if (!ReadSourceBytes(path, bytes)) {
    LogEngineError("Package: cannot read '" + path + "'");
    return 0;
  }
  PackageFile p;
  p.path = path;
  size_t at = 4;
  uint32_t count = 0;
  // Input shorter than the tag fails the comparison, so GetU32 is not reached.
  bool ok = bytes.compare(0, 4, "TVPK") == 0 && GetU32(bytes, at, count);
  for (uint32_t i = 0; ok && i < count; ++i) {
    uint32_t nameLen = 0, size = 0, crc = 0;
    // Compares with the bytes left instead of adding to the position, which a huge length could
    // overflow. A count larger than the file holds ends at the first incomplete entry.
    ok = GetU32(bytes, at, nameLen) && bytes.size() - at >= nameLen;
    if (!ok) break;
    PackageEntry e;
    e.name = bytes.substr(at, nameLen);
    at += nameLen;
    ok = GetU32(bytes, at, size) && GetU32(bytes, at, crc) && bytes.size() - at >= size;
    if (!ok) break;
    e.data = bytes.substr(at, size);
    at += size;
    e.crc = crc;
    // One bad entry refuses the whole package. With checking off, the stored CRC is kept and
    // written back as it was.
    if (owner.checkCrc && Crc(e.data) != crc) {
      LogEngineError("Package: CRC mismatch of '" + e.name + "' in '" + path + "'");
      return 0;
    }
    p.entries.push_back(std::move(e));
  }
  if (!ok) {
    LogEngineError("Package: '" + path + "' is not a readable package");
    return 0;
  }
  return owner.packages.Add(std::move(p));
}

bool AddPackageEntry(PackageObject& owner, int package, const std::string& source,
                     const std::string& name) {
  PackageFile* p = owner.packages.Get(package);
  if (!p) return false;
  std::string bytes;
  if (!ReadSourceBytes(source, bytes)) {
    LogEngineError("Package: cannot read '" + source + "' to add it");
    return false;
  }
  PackageEntry e{name, std::move(bytes), 0};
  // Taken from e.data, since bytes has been moved from.
  e.crc = Crc(e.data);
  // An entry of the same name is replaced in place and keeps its position; a new one goes to the
  // end.
  int existing = p->Find(name);
  if (existing >= 0)
    p->entries[size_t(existing)] = std::move(e);
  else
    p->entries.push_back(std::move(e));
  return Write(*p);
}

bool ExtractPackageEntry(PackageObject& owner, int package, const std::string& name,
                         const std::string& destination) {
  PackageFile* p = owner.packages.Get(package);
  if (!p) return false;
  int i = p->Find(name);
  if (i < 0) return false;
  std::string error;
  if (!WriteFileBytes(destination, p->entries[size_t(i)].data, error)) {
    LogEngineError("Package: cannot extract to '" + destination + "': " + error);
    return false;
  }
  return true;
}

}  // namespace platform::gfx
