#pragma once
// The engine's own package files: a flat list of named files in one archive of the stand-in's
// format ("TVPK", a count, then per file its name, size, CRC-32 and bytes; little-endian). The
// game keeps its data in ZIP archives of its own; this facility exists so the package object
// works when asked.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/core/IndexedStore.h"
#include "platform/gfx/core/ObjectTable.h"

namespace platform::gfx {

struct PackageEntry {
  std::string name;
  std::string data;
  uint32_t crc = 0;
};

struct PackageFile {
  std::string path;
  std::vector<PackageEntry> entries;
  int Find(const std::string& name) const;  // -1 when absent
};

// One package object: the packages it opened or created, by index.
struct PackageObject {
  IndexedStore<PackageFile> packages;
  int checkCrc = 0;
};

ObjectTable<PackageObject>& PackageTable();

// Creates an empty package file; 0 (logged) when it cannot be written.
int CreatePackageFile(PackageObject& owner, const std::string& path);
// Opens a package file; 0 (logged) when it is missing or malformed (or a CRC check fails).
int OpenPackageFile(PackageObject& owner, const std::string& path);
// Adds (or replaces) a file read from `source` under `name` and rewrites the package.
bool AddPackageEntry(PackageObject& owner, int package, const std::string& source,
                     const std::string& name);
// Writes an entry's bytes to `destination`.
bool ExtractPackageEntry(PackageObject& owner, int package, const std::string& name,
                         const std::string& destination);

}  // namespace platform::gfx
