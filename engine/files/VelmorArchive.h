#pragma once
// The graphics engine's registry of attached data archives (".pak" files: plain ZIP archives read
// without a password). An archive P/N.pak stands in for the folder P/N beside it: it serves every
// request for a path under P/N/ made relative to the program's base folder. The index is
// case-sensitive: a request in another case than the archive stores falls back to the disk.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/binarytree/BinaryTree.h"
#include "foundation/zipengine/DataStream.h"
#include "foundation/zipengine/MemoryBank.h"
#include "foundation/zipengine/ZipEngine.h"

class VelmorAttachedArchiveEntry {
 public:
  explicit VelmorAttachedArchiveEntry(std::string name) : FullPathName(std::move(name)) {}
  // The entry's name inside the ZIP file.
  std::string FullPathName;
};

// One open archive.
class VelmorAttachedArchive {
 public:
  VelmorAttachedArchive(std::string path, std::string fullArchivePath);
  virtual ~VelmorAttachedArchive() = default;

  virtual int Open();
  virtual int Close();
  virtual int Attach();
  virtual int ReAttach();
  virtual int Detach();
  virtual int Populate();
  // The entry for a request path (relative to the base folder, forward slashes), or null.
  virtual std::shared_ptr<VelmorAttachedArchiveEntry> FindArchivedFile(const std::string& name);
  // Nothing in the game calls it; it completes the class's operations.
  virtual std::string GetInArchiveFilename(const std::string& name);

  // Absolute path of the ".pak" file, forward slashes.
  std::string FullArchivePath;
  // Absolute, normalised folder holding the archive, without a trailing slash.
  std::string Path;
  // Request path (case as stored in the archive) to entry; null while detached.
  std::shared_ptr<tBinaryTree<std::shared_ptr<VelmorAttachedArchiveEntry>>> Files;
  std::unique_ptr<ZipReader> ArchiveReader;
};

class VelmorArchive {
 public:
  static inline const std::string Password;  // archive entries are never encrypted
  static inline const std::string ArchiveExtension = ".pak";

  // Attaches the archive at the path (relative to the current directory, or absolute); a path that
  // is not a regular file is skipped. Attaching the same archive again re-opens and re-indexes it.
  int AttachArchive(const std::string& path);
  int RemoveArchive(const std::string& path);

  // The archive that holds the file (its in-archive name in `inArchiveName`), or null.
  std::shared_ptr<VelmorAttachedArchive> FindArchivedFile(const std::string& name,
                                                          std::string& inArchiveName);
  // The whole entry in memory at position 0, or null when no archive holds it or it cannot be read
  // intact (the failure is logged naming the archive and the entry).
  std::unique_ptr<ZipRamStream> OpenStream(const std::string& name);
  // 1 when some attached archive holds the file, else 0.
  int StreamAvailable(const std::string& name);
  std::shared_ptr<velmor::MemoryBank> OpenBank(const std::string& name);
  // The uncompressed size of the archived file, from the archive's directory; -1 when no archive
  // holds it.
  std::int64_t EntrySize(const std::string& name);

  // Archive full path to archive, in ascending key order; null until the first attach.
  std::shared_ptr<tBinaryTree<std::shared_ptr<VelmorAttachedArchive>>> ArchivedFiles;
};
