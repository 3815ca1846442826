#pragma once
// The one road to the game's data files: attached archives first, then the disk below the program's
// base folder. Data names are looked up without regard to case ("Game.XML" and "Game.xml" are one
// file), in archives and on disk alike, and use forward slashes (backslashes are accepted and
// turned into forward slashes). Writes always go to the disk.
//
// Everything here is class-wide and works before the graphics engine starts: with no archive set
// lent, every read comes from the disk.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/files/Grid2D.h"
#include "foundation/xml/XmlDocument.h"
#include "foundation/zipengine/DataStream.h"
#include "foundation/zipengine/MemoryBank.h"

class VelmorArchive;

namespace velmor::datafiles {

// The program's base folder (absolute, ending in "/"). Archive indexes are keyed relative to it;
// empty means the current directory. Setting it turns backslashes into slashes and adds the
// trailing slash.
const std::string& BaseFolder();
void SetBaseFolder(const std::string& folder);

// Where the object libraries' rotating backups go: the player's own folder (the game names its
// per-user data folder's "Backups/" at start-up), so that playing never writes into the game's
// folder, which may be shared, read-only or a source tree. Empty (the default, and what the
// engine's own tests keep): beside each library. Setting it adds the trailing slash.
const std::string& BackupFolder();
void SetBackupFolder(const std::string& folder);
// The disk path of the backup whose data path is `path`: the same relative path under the backup
// folder when one is set ("" for an absolute path or one that climbs out of it: no backup), else
// the path as ResolveDiskPath gives it. The backup folder's sub-folders are made as needed.
std::string BackupDiskPath(const std::string& path);

// The archive set that reads consult before the disk is the one held in `*slot`, read afresh on
// every lookup, so that replacing or resetting the holder's pointer takes effect at once. The
// newest slot wins; releasing a slot that is no longer the current one changes nothing.
void LendArchiveSlot(const std::shared_ptr<VelmorArchive>* slot);
void ReleaseArchiveSlot(const std::shared_ptr<VelmorArchive>* slot);
// The archive set in the current slot, or null.
VelmorArchive* Archive();

// The path with every backslash turned into a forward slash: data names written either way are one.
std::string ForwardSlashes(std::string path);

// The disk name a data path refers to: the path itself when it exists, else the existing entry
// that matches it without regard to case, folder by folder; the path with forward slashes when
// nothing matches (so a new file keeps the name it was asked for).
std::string ResolveDiskPath(const std::string& path);

// The text after a path's last dot, in upper case ("" without one). Every loader decides a file's
// format by it, the same way.
std::string UpperExtension(const std::string& path);

// The most bytes a file of its kind (by its extension) may hold: an archived entry whose recorded
// size says more is refused before it is inflated, and a document read whole beyond it is refused
// (a 0.9 MB entry of a level followed by 900 MB of spaces cost 2.7 GB). XML 128 MiB (the node map
// of the largest grid a level compiles is about 113 MB), scripts 16 MiB (what `load` takes), INI
// 1 MiB; other kinds keep the archive's own bound of 1 GiB.
std::int64_t LargestOfKind(const std::string& path);

// A stream over the whole file, positioned at its start, or null when neither the archives nor the
// disk hold it.
std::unique_ptr<DataStream> Open(const std::string& path);
// The whole file in a new bank of exactly its size; null when it cannot be read.
std::shared_ptr<MemoryBank> LoadBank(const std::string& path);

// What a path names: a folder on disk wins over an archived file of that name.
enum FileType { kNoFile = 0, kFile = 1, kFolder = 2 };
int GetFileType(const std::string& path);
// The file's size in bytes (capped at INT_MAX); -1 when neither the archives nor the disk hold it.
int GetFileSize(const std::string& path);
// Creates one folder on disk (its parent must exist). Always 0.
int CreateFolder(const std::string& path);

// Writes the bytes to a file on disk (a disk name, not a data name) through a temporary file beside
// it that is renamed over it, so that a failed write leaves the old file whole; false when it
// fails.
bool ReplaceDiskFile(const std::string& diskPath, std::string_view bytes);

// The parsed document, or null when the file is missing, cannot be read or does not parse (the
// parse error is logged with file and line; see XmlDocument::Parse).
XmlDocument ParseXml(const std::string& path);

// Grid files: exactly 4 x N x M bytes, little-endian, second index fastest, no header. The array's
// dimensions must be set by the caller. Loading returns 0, or -1 (logged, array unchanged) when the
// file is missing or shorter than the array; a longer file is read as far as the array reaches
// (the normal log says so). Saving writes the disk only (through a
// temporary file renamed over the old one) and returns 0, or -1 (logged) when it fails.
int LoadGrid(Grid2D<std::int32_t>& array, const std::string& path);
int LoadGrid(Grid2D<float>& array, const std::string& path);
int SaveGrid(const Grid2D<std::int32_t>& array, const std::string& path);
int SaveGrid(const Grid2D<float>& array, const std::string& path);

// ReplaceDiskFile for a data name (resolved on disk as every lookup is). Returns 0, or -1 (nothing
// replaced).
int WriteDiskFile(const std::string& path, std::string_view bytes);
// The document as indented UTF-8 text, written as WriteDiskFile does. Returns 0, or -1 (logged)
// when the document is null or the file cannot be written.
int SaveXml(const XmlDocument& doc, const std::string& path);

}  // namespace velmor::datafiles
