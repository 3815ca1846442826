/*
 * Gives each wrapper its own set of open package files and reads, adds and extracts their entries.
 * The wrapper's handle leads to a PackageObject in a table, and CreatePackage or OpenPackage on it
 * returns the index that later calls take. An index therefore has meaning only together with the
 * wrapper that returned it, and only until that package is closed.
 */
#include "foundation/tv3d65/surfaces/CTVPackage.h"

#include "foundation/tv3d65/surfaces/TVSurfaceSupport.h"
#include "platform/gfx/core/MemorySources.h"
#include "platform/gfx/surfaces/Packages.h"

namespace gfx = platform::gfx;
using tvsurf::FromEngineText;
using tvsurf::ToEngineText;

// The owner is looked up by handle on each call and not cached, so a call after destruction
// returns the fallback instead of using a stale pointer.
#define OWNER_OR_RETURN(result)                                        \
  gfx::PackageObject* owner = gfx::PackageTable().Find(WrapperHandle); \
  if (!owner) return result

// Already includes OWNER_OR_RETURN; using both in one function would declare owner twice.
#define PACKAGE_OR_RETURN(result)                     \
  OWNER_OR_RETURN(result);                            \
  gfx::PackageFile* p = owner->packages.Get(package); \
  if (!p) return result

int CTVPackage::Internal_DestroyBM(TVHandle handle) {
  gfx::PackageTable().Destroy(handle);
  return 0;
}

std::shared_ptr<CTVPackage> CTVPackage::Create() {
  // The table takes ownership of the PackageObject, and the wrapper gets only its handle.
  return tvsurf::MakeOwned<CTVPackage>(
      gfx::PackageTable().Add(std::make_unique<gfx::PackageObject>()));
}

int CTVPackage::CreatePackage(const std::string& path) {
  OWNER_OR_RETURN(0);
  return gfx::CreatePackageFile(*owner, ToEngineText(path));
}

int CTVPackage::OpenPackage(const std::string& path) {
  OWNER_OR_RETURN(0);
  return gfx::OpenPackageFile(*owner, ToEngineText(path));
}

int CTVPackage::ClosePackage(int package) {
  OWNER_OR_RETURN(0);
  owner->packages.Remove(package);
  return 0;
}

int CTVPackage::CloseAllPackages() {
  OWNER_OR_RETURN(0);
  owner->packages.Clear();
  return 0;
}

// Returns a source name, not the contents: entry "a.dds" in package "data.pak" is registered as
// "package:data.pak/a.dds". The bytes are copied into the memory source, so they do not depend on
// the package staying open.
std::string CTVPackage::GetFile(const std::string& name, int package) {
  PACKAGE_OR_RETURN(std::string());
  int i = p->Find(ToEngineText(name));
  if (i < 0) return {};
  // One stable name per file, so asking again replaces the copy rather than adding one.
  const std::string& data = p->entries[size_t(i)].data;
  std::string source = "package:" + p->path + "/" + p->entries[size_t(i)].name;
  gfx::MemorySources::Register(source, gfx::ByteBuffer(data.begin(), data.end()));
  return FromEngineText(source);
}

std::string CTVPackage::GetFileBuffer(const std::string& name, int package) {
  PACKAGE_OR_RETURN(std::string());
  int i = p->Find(ToEngineText(name));
  if (i < 0) return {};
  const std::string& data = p->entries[size_t(i)].data;
  // Cuts at the first zero byte: the five bytes "ab", zero, "cd" give "ab". Without one, find
  // returns npos and the whole entry is kept. Use GetFile for binary data.
  return FromEngineText(data.substr(0, data.find('\0')));
}

int CTVPackage::GetFileIndex(const std::string& name, int package) {
  PACKAGE_OR_RETURN(-1);
  return p->Find(ToEngineText(name));
}

int CTVPackage::ExtractFile(const std::string& name, const std::string& destination, int package) {
  OWNER_OR_RETURN(0);
  // The helper takes the owner and the index and looks up the package itself, so only the owner is
  // checked here.
  return gfx::ExtractPackageEntry(*owner, package, ToEngineText(name), ToEngineText(destination))
             ? 1
             : 0;
}

int CTVPackage::FileExists(const std::string& name, int package) {
  PACKAGE_OR_RETURN(0);
  return p->Find(ToEngineText(name)) >= 0 ? 1 : 0;
}

int CTVPackage::SetCheckCRC32(int enable) {
  OWNER_OR_RETURN(0);
  // Set on the owner, so it covers all of this wrapper's packages and not a single one.
  owner->checkCrc = enable;
  return 0;
}

int CTVPackage::AddFile(const std::string& source, const std::string& name, int package) {
  OWNER_OR_RETURN(0);
  return gfx::AddPackageEntry(*owner, package, ToEngineText(source), ToEngineText(name)) ? 1 : 0;
}

int CTVPackage::SetArchivePassword(const std::string& password, int package) {
  (void)password, (void)package;
  // The password is not stored, and GetFileProtected answers 0 for each file.
  return 0;
}

int CTVPackage::CleanUp(int package) {
  (void)package;
  return 0;
}

int CTVPackage::GetFileCount(int package) {
  PACKAGE_OR_RETURN(0);
  return static_cast<int>(p->entries.size());
}

std::string CTVPackage::GetFileName(int package, int file) {
  PACKAGE_OR_RETURN(std::string());
  // Negative values are ruled out before the cast to size_t, which would turn -1 into a huge
  // index. Valid positions run from 0 to GetFileCount minus 1.
  if (file < 0 || file >= static_cast<int>(p->entries.size())) return {};
  return FromEngineText(p->entries[size_t(file)].name);
}

int CTVPackage::GetFileSize(int package, int file) {
  PACKAGE_OR_RETURN(0);
  if (file < 0 || file >= static_cast<int>(p->entries.size())) return 0;
  // Counts all bytes of the entry, including those after a zero byte, so it can exceed the length
  // of GetFileBuffer's text.
  return static_cast<int>(p->entries[size_t(file)].data.size());
}

int CTVPackage::GetFileProtected(int package, int file) {
  (void)package, (void)file;
  return 0;
}
