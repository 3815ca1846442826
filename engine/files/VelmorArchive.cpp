#include "engine/files/VelmorArchive.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "engine/files/DataFiles.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/debug/TDebugger.h"

namespace {

// Absolute, with "." and ".." resolved, forward slashes and no trailing slash (except the root).
std::string AbsoluteNormal(const std::string& path) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(path.empty() ? "." : path, ec);
  std::string out = p.lexically_normal().generic_string();
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

// The program's base folder with a trailing "/": the one set, else the current directory.
std::string BaseFolderSlash() {
  std::string base = velmor::datafiles::BaseFolder();
  if (base.empty()) {
    base = AbsoluteNormal(".");
    if (base.back() != '/') base += '/';
  }
  return base;
}

// A path relative to the base folder when it lies inside it, else as it is (forward slashes).
std::string MakeRelative(const std::string& path) {
  std::string p = velmor::datafiles::ForwardSlashes(path);
  std::string base = BaseFolderSlash();
  if (p.compare(0, base.size(), base) == 0) p.erase(0, base.size());
  return p;
}

// Index keys keep their case: a request in another case than the archive stores is not served
// from it and falls back to the disk, whose lookups ignore case.
std::string Key(const std::string& name) {
  return velmor::datafiles::ForwardSlashes(name);
}

}  // namespace

// ---- One attached archive ----

VelmorAttachedArchive::VelmorAttachedArchive(std::string path, std::string fullArchivePath)
    : FullArchivePath(std::move(fullArchivePath)),
      Path(std::move(path)),
      ArchiveReader(std::make_unique<ZipReader>()) {}

int VelmorAttachedArchive::Open() {
  LogMessage("OPENING ATTACHED ARCHIVE " + FullArchivePath);
  if (!ArchiveReader->OpenZip(FullArchivePath)) {
    TDebugger::DebugLog(
        "**Severe Warning** - Archive(" + FullArchivePath + ") Appears to be corrupted!", 1);
  }
  return 0;
}

int VelmorAttachedArchive::Close() {
  return ArchiveReader->CloseZip();
}

int VelmorAttachedArchive::Attach() {
  Open();
  return Populate();
}

int VelmorAttachedArchive::ReAttach() {
  Detach();
  return Attach();
}

int VelmorAttachedArchive::Detach() {
  Files.reset();
  return Close();
}

int VelmorAttachedArchive::Populate() {
  Files = std::make_shared<tBinaryTree<std::shared_ptr<VelmorAttachedArchiveEntry>>>();
  const std::string prefix = MakeRelative(Path + "/");
  for (int i = 0, n = ArchiveReader->getFileCount(); i < n; ++i) {
    const std::string& name = ArchiveReader->getFileInfo(i).zipFileName;
    // Only files with an extension are served: folder entries and extension-less names never are.
    std::size_t slash = name.rfind('/');
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
        dot + 1 == name.size()) {
      continue;
    }
    Files->Insert(Key(prefix + name), std::make_shared<VelmorAttachedArchiveEntry>(name));
  }
  return 0;
}

std::shared_ptr<VelmorAttachedArchiveEntry> VelmorAttachedArchive::FindArchivedFile(
    const std::string& name) {
  if (!Files) return nullptr;
  const auto* found = Files->Find(Key(name));
  return found ? *found : nullptr;
}

std::string VelmorAttachedArchive::GetInArchiveFilename(const std::string& name) {
  auto entry = FindArchivedFile(name);
  return entry ? entry->FullPathName : "";
}

// ---- The registry ----

int VelmorArchive::AttachArchive(const std::string& path) {
  std::string disk = velmor::datafiles::ResolveDiskPath(path);
  struct stat st;
  if (disk.empty() || ::stat(disk.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  std::size_t slash = disk.rfind('/');
  std::string folder = AbsoluteNormal(slash == std::string::npos ? "." : disk.substr(0, slash + 1));
  std::string file = slash == std::string::npos ? disk : disk.substr(slash + 1);
  std::string full = (folder == "/" ? "" : folder) + "/" + file;

  if (!ArchivedFiles) {
    ArchivedFiles = std::make_shared<tBinaryTree<std::shared_ptr<VelmorAttachedArchive>>>();
  }
  if (auto existing = ArchivedFiles->ValueForKey(full)) {
    // Attaching again re-reads the archive; the development trace of this is dropped.
    existing->ReAttach();
    return 0;
  }
  auto archive = std::make_shared<VelmorAttachedArchive>(folder == "/" ? "" : folder, full);
  archive->Attach();
  ArchivedFiles->Insert(full, archive);
  return 0;
}

int VelmorArchive::RemoveArchive(const std::string& path) {
  if (!ArchivedFiles) return 0;
  std::string disk = velmor::datafiles::ResolveDiskPath(path);
  std::size_t slash = disk.rfind('/');
  std::string folder = AbsoluteNormal(slash == std::string::npos ? "." : disk.substr(0, slash + 1));
  std::string file = slash == std::string::npos ? disk : disk.substr(slash + 1);
  std::string full = (folder == "/" ? "" : folder) + "/" + file;
  if (auto existing = ArchivedFiles->ValueForKey(full)) {
    existing->Detach();
    ArchivedFiles->Remove(full);
  }
  return 0;
}

std::shared_ptr<VelmorAttachedArchive> VelmorArchive::FindArchivedFile(const std::string& name,
                                                                       std::string& inArchiveName) {
  std::string request = velmor::datafiles::ForwardSlashes(name);
  if (!ArchivedFiles || ArchivedFiles->IsEmpty()) return nullptr;
  // Which archive may hold the file is decided by where it lies: P/N/... belongs to P/N.pak.
  const std::string absolute = AbsoluteNormal(request);
  for (auto& [fullPath, archive] : *ArchivedFiles) {
    const std::string& folder = archive->Path;
    if (absolute.compare(0, folder.size(), folder) != 0) continue;
    std::size_t slash = absolute.find('/', folder.size() + 1);
    if (slash == std::string::npos) continue;
    if (absolute.substr(0, slash) + ArchiveExtension != fullPath) continue;
    if (auto entry = archive->FindArchivedFile(request)) {
      inArchiveName = entry->FullPathName;
      return archive;
    }
    if (VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get()) {
      engine->AddToLog("File not found in archive:" + request);
    }
  }
  return nullptr;
}

namespace {

// Whether the entry's size is within what a file of its kind may hold; logged when it is not. The
// size is the one the archive records, checked before anything is inflated.
bool WithinItsKind(VelmorAttachedArchive& archive, const std::string& name,
                   const std::string& inArchive) {
  const std::int64_t size = archive.ArchiveReader->EntryUncompressedSize(inArchive);
  const std::int64_t largest = velmor::datafiles::LargestOfKind(name);
  if (size <= largest) return true;
  TDebugger::DebugLog("Archive " + archive.FullArchivePath + ": entry " + inArchive +
                          " refused: " + std::to_string(size) + " bytes, beyond the " +
                          std::to_string(largest >> 20) + " MiB a " +
                          velmor::datafiles::UpperExtension(name) + " file may hold",
                      1);
  return false;
}

}  // namespace

std::unique_ptr<ZipRamStream> VelmorArchive::OpenStream(const std::string& name) {
  std::string inArchive;
  auto archive = FindArchivedFile(name, inArchive);
  if (!archive || !WithinItsKind(*archive, name, inArchive)) return nullptr;
  return archive->ArchiveReader->ExtractFile(inArchive, 0, Password);
}

int VelmorArchive::StreamAvailable(const std::string& name) {
  std::string inArchive;
  return FindArchivedFile(name, inArchive) ? 1 : 0;
}

std::shared_ptr<velmor::MemoryBank> VelmorArchive::OpenBank(const std::string& name) {
  std::string inArchive;
  auto archive = FindArchivedFile(name, inArchive);
  if (!archive || !WithinItsKind(*archive, name, inArchive)) return nullptr;
  return archive->ArchiveReader->ExtractFileToBank(inArchive, 0, Password);
}

std::int64_t VelmorArchive::EntrySize(const std::string& name) {
  std::string inArchive;
  auto archive = FindArchivedFile(name, inArchive);
  if (!archive) return -1;
  return archive->ArchiveReader->EntryUncompressedSize(inArchive);
}
