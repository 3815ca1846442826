/*
 * Turns data paths into bytes, streams, grids and XML documents, and writes them back. A read asks
 * the archive set first and falls through to the disk when that yields null; on the disk,
 * ResolveDiskPath finds the real name before anything is opened. File contents are written through
 * ReplaceDiskFile, whatever produced the bytes. The shared state is two folder names and a
 * borrowed pointer to the archive holder, none of it locked, so the folders are to be set and the
 * holder lent before the reads that depend on them.
 */
#include "engine/files/DataFiles.h"

#include <dirent.h>
#include <libxml/tree.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/files/VelmorArchive.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/zipengine/ZipEngine.h"
#include "platform/os/FileReplace.h"
#include "platform/os/Folders.h"

namespace velmor::datafiles {

namespace {

std::string g_baseFolder;
std::string g_backupFolder;
// Declared after the two strings, so they are already constructed when the reset is registered.
// The archive slot is not cleared here: it belongs to whoever lent it and goes through
// ReleaseArchiveSlot.
const ClassStateReset kBaseFolderState("data files", StateLayer::Engine, [] {
  g_baseFolder.clear();
  g_backupFolder.clear();
});
// Points at the lender's own shared_ptr and takes no share in the archive set, so the holder must
// outlive the loan: a lookup after the holder is gone would read a dangling pointer.
const std::shared_ptr<VelmorArchive>* g_archiveSlot = nullptr;

// stat follows symbolic links, so a link to a file counts as a file. Devices, sockets and paths
// that cannot be examined all come out as kNoFile.
FileType DiskType(const std::string& path) {
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return kNoFile;
  if (S_ISDIR(st.st_mode)) return kFolder;
  return S_ISREG(st.st_mode) ? kFile : kNoFile;
}

// The entry of `dir` ("" = current directory) whose name equals `name` without regard to case.
std::string FindNoCase(const std::string& dir, const std::string& name) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return "";
  std::string want = LowerAscii(name), found;
  // The first match ends the search. When a folder holds two names that differ only in case, the
  // order in which readdir lists them decides.
  while (dirent* e = ::readdir(d)) {
    if (LowerAscii(e->d_name) == want) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

// Reads from the current position to the end, so the result is the whole file only for a stream
// that has not been read from yet.
bool ReadWhole(DataStream& stream, std::vector<std::uint8_t>& out) {
  out.resize(static_cast<std::size_t>(stream.Size() - stream.Pos()));
  return stream.ReadExact(out.data(), out.size());
}

// Grid files are the array's storage in little-endian order.
template <class T>
int LoadGridFile(Grid2D<T>& array, const std::string& path) {
  auto stream = Open(path);
  if (!stream) {
    TDebugger::DebugLog("Grid file " + path + ": not found", 1);
    return -1;
  }
  // A short file would leave part of the array unset: refused. A longer one is read as far as the
  // array reaches, as the format has always been read.
  const std::int64_t expected = static_cast<std::int64_t>(array.ByteSize());
  // Built ahead of both comparisons because either message may need it. A 3 x 2 grid expects 24
  // bytes: a file of 20 is refused, and one of 30 gives its first 24.
  const std::string sizes = std::to_string(stream->Size()) + " bytes, expected " +
                            std::to_string(expected) + " for " + std::to_string(array.DimN()) +
                            " x " + std::to_string(array.DimM());
  if (stream->Size() < expected) {
    TDebugger::DebugLog("Grid file " + path + ": " + sizes, 1);
    return -1;
  }
  if (stream->Size() > expected) {
    TDebugger::DebugLog("Grid file " + path + ": " + sizes + "; the rest is ignored");
  }
  // The bytes land in a buffer of their own first, so a read that fails halfway leaves the
  // caller's array as it was.
  std::vector<std::uint8_t> bytes(array.ByteSize());
  if (!stream->ReadExact(bytes.data(), bytes.size())) {
    TDebugger::DebugLog("Grid file " + path + ": read failed", 1);
    return -1;
  }
  for (std::size_t k = 0; k < array.Count(); ++k) {
    // Element k, which is [i, j] with k = i * M + j, takes bytes 4k to 4k + 3, lowest first. The
    // bytes 00 00 80 3F make 0x3F800000, which as a float is 1.0. Assembling by shifts gives the
    // same value on a machine of either byte order.
    const std::uint8_t* p = bytes.data() + 4 * k;
    std::uint32_t v = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                      (static_cast<std::uint32_t>(p[2]) << 16) |
                      (static_cast<std::uint32_t>(p[3]) << 24);
    array.Data()[k] = std::bit_cast<T>(v);
  }
  return 0;
}

}  // namespace

bool ReplaceDiskFile(const std::string& diskPath, std::string_view bytes) {
  return platform::os::ReplaceFile(diskPath, bytes);
}

namespace {

template <class T>
int SaveGridFile(const Grid2D<T>& array, const std::string& path) {
  std::vector<std::uint8_t> bytes(array.ByteSize());
  for (std::size_t k = 0; k < array.Count(); ++k) {
    std::uint32_t v = std::bit_cast<std::uint32_t>(array.Data()[k]);
    // The mirror of the loader: byte b holds bits 8b to 8b + 7, so 0x3F800000 is stored as 00 00
    // 80 3F.
    for (int b = 0; b < 4; ++b) bytes[4 * k + b] = static_cast<std::uint8_t>(v >> (8 * b));
  }
  // A half-written grid must never replace a good one.
  if (!ReplaceDiskFile(
          ResolveDiskPath(path),
          std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
    TDebugger::DebugLog("Grid file " + path + ": cannot be written", 1);
    return -1;
  }
  return 0;
}

}  // namespace

std::string ForwardSlashes(std::string path) {
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

std::string UpperExtension(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  std::string ext = dot == std::string::npos ? std::string() : path.substr(dot + 1);
  // The cast to unsigned char matters: toupper is undefined for negative values other than EOF,
  // which plain char can hold for non-ASCII bytes.
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext;
}

const std::string& BaseFolder() {
  return g_baseFolder;
}

void SetBaseFolder(const std::string& folder) {
  g_baseFolder = ForwardSlashes(folder);
  // Tested after the slashes are turned, so "Data\" becomes "Data/" and gains no second slash. An
  // empty name stays empty, since adding "/" would make it the root.
  if (!g_baseFolder.empty() && g_baseFolder.back() != '/') g_baseFolder += '/';
}

const std::string& BackupFolder() {
  return g_backupFolder;
}

void SetBackupFolder(const std::string& folder) {
  g_backupFolder = ForwardSlashes(folder);
  if (!g_backupFolder.empty() && g_backupFolder.back() != '/') g_backupFolder += '/';
}

std::string BackupDiskPath(const std::string& path) {
  if (g_backupFolder.empty()) return ResolveDiskPath(path);
  const std::string p = ForwardSlashes(path);
  if (p.empty() || p[0] == '/') return "";
  std::size_t start = 0;
  // Checks whole parts, the last one included: "Maps/../x" is refused, even though it would stay
  // inside the folder, while "a..b" passes as an ordinary name.
  while (start <= p.size()) {
    const std::size_t end = std::min(p.find('/', start), p.size());
    if (p.compare(start, end - start, "..") == 0) return "";
    start = end + 1;
  }
  std::string disk = g_backupFolder + p;
  // The backup folder ends in "/", so rfind always finds one: with "Backups/" and "Actors/Lib.xml"
  // the folder made is "Backups/Actors".
  platform::os::CreateFolders(disk.substr(0, disk.rfind('/')));
  return disk;
}

void LendArchiveSlot(const std::shared_ptr<VelmorArchive>* slot) {
  g_archiveSlot = slot;
}

void ReleaseArchiveSlot(const std::shared_ptr<VelmorArchive>* slot) {
  if (g_archiveSlot == slot) g_archiveSlot = nullptr;
}

// Null both when no slot is lent and when the lent holder is empty. The raw pointer is good only
// while the holder keeps that archive set, so fetch it for each lookup rather than storing it.
VelmorArchive* Archive() {
  return g_archiveSlot ? g_archiveSlot->get() : nullptr;
}

std::string ResolveDiskPath(const std::string& path) {
  std::string p = ForwardSlashes(path);
  // A name that exists as written is returned without listing any folder.
  if (p.empty() || DiskType(p) != kNoFile) return p;
  // Walk the parts: keep what exists as written, else take the entry that matches without case.
  std::string resolved = p[0] == '/' ? "/" : "";
  std::size_t start = p[0] == '/' ? 1 : 0;
  while (start < p.size()) {
    std::size_t end = p.find('/', start);
    if (end == std::string::npos) end = p.size();
    std::string part = p.substr(start, end - start);
    if (!part.empty()) {
      std::string candidate = resolved + part;
      // With "Actors/Soldier.tva" on disk, "actors/SOLDIER.tva" first becomes "Actors/", and that
      // folder is then searched for the second part. Each part must be corrected before the next,
      // because FindNoCase opens the folder resolved so far. "." and ".." are kept as written.
      if (part != "." && part != ".." && DiskType(candidate) == kNoFile) {
        std::string match = FindNoCase(resolved, part);
        if (match.empty()) return resolved + p.substr(start);  // the rest does not exist yet
        candidate = resolved + match;
      }
      resolved = candidate;
      // A slash is added only where the request had one. Empty parts are skipped, so "a//b" comes
      // out as "a/b".
      if (end < p.size()) resolved += '/';
    }
    start = end + 1;
  }
  return resolved;
}

namespace {

// The disk file as a stream. A missing file is null without a word (callers probe); a folder, a
// device or a file that cannot be opened is null with a line saying so.
std::unique_ptr<FileStream> OpenDiskFile(const std::string& path) {
  const std::string disk = ResolveDiskPath(path);
  struct stat st;
  if (::stat(disk.c_str(), &st) != 0) {
    // ENOTDIR means that a part of the path is a file, not a folder, so the name is as absent as
    // with ENOENT and the probe stays silent.
    if (errno != ENOENT && errno != ENOTDIR) {
      TDebugger::DebugLog("File " + path + ": cannot be opened: " + std::strerror(errno), 1);
    }
    return nullptr;
  }
  // Checked before opening, since opening a named pipe for reading can block until a writer
  // appears.
  if (!S_ISREG(st.st_mode)) {
    TDebugger::DebugLog("File " + path + ": cannot be opened: not a regular file", 1);
    return nullptr;
  }
  auto stream = FileStream::Open(disk);
  if (!stream) {
    TDebugger::DebugLog("File " + path + ": cannot be opened: " + std::strerror(errno), 1);
  }
  return stream;
}

}  // namespace

// The shift by 20 turns MiB into bytes: 16 << 20 is 16,777,216. Callers refuse only what exceeds
// the figure, so a file of exactly that size is accepted.
std::int64_t LargestOfKind(const std::string& path) {
  const std::string kind = UpperExtension(path);
  if (kind == "XML") return std::int64_t{128} << 20;
  if (kind == "LUA") return std::int64_t{16} << 20;
  if (kind == "INI") return std::int64_t{1} << 20;
  return std::int64_t{1} << 30;
}

std::unique_ptr<DataStream> Open(const std::string& path) {
  if (VelmorArchive* archive = Archive()) {
    // Null covers more than an absent entry: one refused for its size also falls through to the
    // disk file of the same name.
    if (auto stream = archive->OpenStream(path)) return stream;
  }
  return OpenDiskFile(path);
}

std::shared_ptr<MemoryBank> LoadBank(const std::string& path) {
  if (VelmorArchive* archive = Archive()) {
    if (auto bank = archive->OpenBank(path)) return bank;
  }
  auto stream = OpenDiskFile(path);
  if (!stream) return nullptr;
  std::vector<std::uint8_t> bytes;
  if (!ReadWhole(*stream, bytes)) {
    TDebugger::DebugLog("File " + path + ": cannot be read whole", 1);
    return nullptr;
  }
  return std::make_shared<MemoryBank>(std::move(bytes));
}

int GetFileType(const std::string& path) {
  // The disk is asked first because a folder there outranks an archived file; its answer is kept
  // for when no archive has the name.
  const FileType type = DiskType(ResolveDiskPath(path));
  if (type == kFolder) return kFolder;
  if (VelmorArchive* archive = Archive()) {
    if (archive->StreamAvailable(path) > 0) return kFile;
  }
  return type;
}

int GetFileSize(const std::string& path) {
  if (VelmorArchive* archive = Archive()) {
    if (archive->StreamAvailable(path) > 0) {
      std::int64_t size = archive->EntrySize(path);
      // Capped before narrowing, so a 3 GiB file reports 2,147,483,647 rather than a negative
      // number that would read as missing.
      if (size >= 0) return static_cast<int>(std::min<std::int64_t>(size, INT_MAX));
    }
  }
  std::string disk = ResolveDiskPath(path);
  struct stat st;
  if (DiskType(disk) != kFile || ::stat(disk.c_str(), &st) != 0) return -1;
  return static_cast<int>(std::min<std::int64_t>(st.st_size, INT_MAX));
}

int CreateFolder(const std::string& path) {
  ::mkdir(ResolveDiskPath(path).c_str(), 0777);
  return 0;
}

XmlDocument ParseXml(const std::string& path) {
  // Archived and loose files take the same road: their bytes are handed to the parser as they are,
  // so both decode the same way.
  auto stream = Open(path);
  if (!stream) return nullptr;
  // Tested before any buffer is allocated, for archived and loose files alike. The limit follows
  // the extension, so a document not named .xml gets the limit of its own kind.
  if (stream->Size() > LargestOfKind(path)) {
    TDebugger::DebugLog("XML file " + path + ": " + std::to_string(stream->Size()) +
                            " bytes, beyond the " + std::to_string(LargestOfKind(path) >> 20) +
                            " MiB a document may hold",
                        1);
    return nullptr;
  }
  // An archived entry is in memory already: parsed where it lies rather than copied first.
  if (const auto* inMemory = dynamic_cast<const ZipRamStream*>(stream.get())) {
    // The view borrows the stream's buffer, so the stream must stay alive until Parse returns.
    return XmlDocument::Parse(std::string_view(reinterpret_cast<const char*>(inMemory->Buffer()),
                                               inMemory->Bytes().size()),
                              path);
  }
  std::vector<std::uint8_t> bytes;
  if (!ReadWhole(*stream, bytes) || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    TDebugger::DebugLog("XML file " + path + ": cannot be read", 1);
    return nullptr;
  }
  return XmlDocument::Parse(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path);
}

int WriteDiskFile(const std::string& path, std::string_view bytes) {
  // Resolving first makes a save under another letter case replace the existing file instead of
  // creating a second one beside it.
  return ReplaceDiskFile(ResolveDiskPath(path), bytes) ? 0 : -1;
}

int SaveXml(const XmlDocument& doc, const std::string& path) {
  xmlChar* text = nullptr;
  int size = 0;
  // A null document leaves text null, so it takes the same failure path as a dump that produced
  // nothing.
  if (doc) xmlDocDumpFormatMemoryEnc(doc.get(), &text, &size, "UTF-8", 1);
  const bool ok =
      text && WriteDiskFile(path, std::string_view(reinterpret_cast<const char*>(text),
                                                   static_cast<std::size_t>(size))) == 0;
  // libxml2 allocated the text and leaves it to the caller, so it is freed on success and failure
  // alike, but only after the write that views it.
  xmlFree(text);
  if (!ok) {
    TDebugger::DebugLog("XML file " + path + ": cannot be written", 1);
    return -1;
  }
  return 0;
}

// The file does not record its element type: loading a float grid through this overload succeeds
// and yields the raw bit patterns, 1.0 as 1,065,353,216.
int LoadGrid(Grid2D<std::int32_t>& array, const std::string& path) {
  return LoadGridFile(array, path);
}

int LoadGrid(Grid2D<float>& array, const std::string& path) {
  return LoadGridFile(array, path);
}

int SaveGrid(const Grid2D<std::int32_t>& array, const std::string& path) {
  return SaveGridFile(array, path);
}

int SaveGrid(const Grid2D<float>& array, const std::string& path) {
  return SaveGridFile(array, path);
}

}  // namespace velmor::datafiles
