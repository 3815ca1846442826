#pragma once
// The engine's own package (archive) facility: creating and opening package files, adding,
// finding, extracting and reading the files inside them. Packages and files are Int indices (files
// 0-based within a package). The game keeps its data in ZIP archives of its own; the graphics
// engine only makes this object. No encryption is offered: SetArchivePassword is accepted and
// ignored, and no file is reported as protected.

#include <memory>
#include <string>

#include "foundation/tv3d65/core/CTVBaseClass.h"

class CTVPackage : public CTVBaseClass {
 public:
  std::string Internal_GetClass() const override { return "CTVPackage"; }
  static int Internal_DestroyBM(TVHandle handle);

  static std::shared_ptr<CTVPackage> Create();
  // The new package's index, 0 when the file cannot be written.
  int CreatePackage(const std::string& path);
  // The package's index, 0 when the file is missing or not a package.
  int OpenPackage(const std::string& path);
  int ClosePackage(int package);
  int CloseAllPackages();
  // A memory source name that every loader accepts in place of a path ("" when absent).
  std::string GetFile(const std::string& name, int package);
  // The file's bytes as text, up to the first zero byte.
  std::string GetFileBuffer(const std::string& name, int package);
  // The file's position in the package, -1 when absent.
  int GetFileIndex(const std::string& name, int package);
  int ExtractFile(const std::string& name, const std::string& destination, int package);
  int FileExists(const std::string& name, int package);
  int SetCheckCRC32(int enable);
  // Adds the file read from `source` under `name`; 1 when added.
  int AddFile(const std::string& source, const std::string& name, int package);
  int SetArchivePassword(const std::string& password, int package);
  int CleanUp(int package);
  int GetFileCount(int package);
  std::string GetFileName(int package, int file);
  int GetFileSize(int package, int file);
  int GetFileProtected(int package, int file);
};
