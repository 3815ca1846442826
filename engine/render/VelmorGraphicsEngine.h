#pragma once
// The process-wide graphics engine. Every game file is read through it so that an attached data
// archive takes precedence over a loose file of the same path on disk; writes always go to disk.
//
// The file helpers are class-wide: they ask the current engine's `Archive` when there is one and
// otherwise read the disk, so they also work before start-up. Data names are looked up without
// regard to case ("Game.XML" and "Game.xml" are one file), in archives and on disk alike, and use
// forward slashes (backslashes are accepted and turned into forward slashes).

#include <libxml/tree.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Grid2D.h"
#include "foundation/zipengine/DataStream.h"
#include "foundation/zipengine/MemoryBank.h"

class CTVGlobals;
class VelmorArchive;

namespace velmor {

struct XmlDocFree {
  void operator()(xmlDoc* doc) const noexcept { xmlFreeDoc(doc); }
};
// A parsed XML document; the document is released with its owner.
using XmlDocument = std::unique_ptr<xmlDoc, XmlDocFree>;

}  // namespace velmor

class VelmorGraphicsEngine {
 public:
  // Construction makes the object the class-wide singleton (the newest one wins).
  VelmorGraphicsEngine();
  ~VelmorGraphicsEngine();
  VelmorGraphicsEngine(const VelmorGraphicsEngine&) = delete;
  VelmorGraphicsEngine& operator=(const VelmorGraphicsEngine&) = delete;

  // The singleton, or nullptr when no engine exists.
  static VelmorGraphicsEngine* Get();

  // The program's base folder (absolute, ending in "/"). Archive indexes are keyed relative to it;
  // empty means the current directory.
  static const std::string& BaseFolder();
  static void SetBaseFolder(const std::string& folder);

  // The attached data archives; null before start-up and after shutdown.
  std::shared_ptr<VelmorArchive> Archive;
  // The 3D engine's global functions (memory data sources).
  std::shared_ptr<CTVGlobals> TVGlobals;

  // ---- File access: archives first, then disk ----

  // The parsed document, or null when the file is missing or does not parse (the parse error is
  // logged with file and line). Archived and disk files are both read as UTF-8; a leading byte-order
  // mark is skipped. No network access and no external entities.
  static velmor::XmlDocument ParseXMLDoc(const std::string& path);
  // A stream over the whole file, positioned at its start, or null.
  static std::unique_ptr<velmor::DataStream> ReadStream(const std::string& path);
  static std::unique_ptr<velmor::DataStream> ReadFile(const std::string& path);
  // Creates one folder on disk (its parent must exist). Always 0.
  static int CreateFolder(const std::string& path);
  // The file's size in bytes; -1 when neither the archives nor the disk hold it.
  static int GetFileSize(const std::string& path);
  // 2 = a folder on disk, 1 = a file (archive or disk), 0 = nothing.
  static int GetFileType(const std::string& path);
  // The whole file in a new bank of exactly its size; null when it cannot be read.
  static std::shared_ptr<velmor::MemoryBank> LoadBank(const std::string& path);

  // Grid files: exactly 4 x N x M bytes, little-endian, second index fastest, no header. The array's
  // dimensions must be set by the caller. Loading returns 0, or -1 (logged, array unchanged) when
  // the file is missing or its size does not match the array. Saving writes the disk only (through
  // a temporary file renamed over the old one) and returns 0, or -1 (logged) when it fails.
  static int Load2DIntArray(velmor::Grid2D<std::int32_t>& array, const std::string& path);
  static int Load2DFloatArray(velmor::Grid2D<float>& array, const std::string& path);
  static int Save2DIntArray(const velmor::Grid2D<std::int32_t>& array, const std::string& path);
  static int Save2DFloatArray(const velmor::Grid2D<float>& array, const std::string& path);

  // A name that the 3D engine's loaders accept in place of a file name, for the bytes of an
  // archived file. Needs the engine's `TVGlobals` (a RuntimeError without it).
  static std::string CreateDataSourceFromStream(const ZipRamStream& memoryStream);
  static std::string CreateDataSourceFromBank(const velmor::MemoryBank& bank);

  // The disk name a data path refers to: the path itself when it exists, else the existing entry
  // that matches it without regard to case, folder by folder; the path with forward slashes when
  // nothing matches (so a new file keeps the name it was asked for).
  static std::string ResolveDiskPath(const std::string& path);
};
