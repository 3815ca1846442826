#pragma once
// ZIP archives: a reader that lists an archive's entries from its central directory (ZIP64
// included) and inflates named entries into memory with zlib, and a writer that makes archives
// through minizip.
//
// Archives come from mods, so the reader trusts nothing in them: it serves only what it can serve
// whole. An entry that cannot be served (an unsafe name, a compression method other than stored
// and deflate, encryption, sizes that cannot be true, a missing local header, data past the end) is
// left out of the list and logged; asking for it by name gives null with the same reason. A
// truncated or corrupt file, an entry whose data fails its CRC, or a name too long for the format
// is logged to the serious channel of TDebugger, naming the archive and the entry, and gives 0 or
// null.

#include <minizip/zip.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "foundation/zipengine/DataStream.h"
#include "foundation/zipengine/MemoryBank.h"

namespace velmor {

// ASCII-only lower case: the case folding of every data-name lookup (as minizip's own).
std::string LowerAscii(std::string text);
// False for names that could leave the folder they are unpacked into: empty, absolute ("/x", "\x",
// "C:x"), or holding a ".." part.
bool IsSafeEntryName(const std::string& name);

}  // namespace velmor

// Fixed little-endian records of the ZIP format.
class PACK_STRUCT {
 public:
  virtual ~PACK_STRUCT() = default;
  virtual int RecordSize() const = 0;
  // Decodes the record from `bank` at `offset`; "fillFromBank out of bounds" when it is too short.
  virtual void fillFromBank(const velmor::MemoryBank& bank, int offset) = 0;
  // Reads `size` bytes from the stream's position into a new bank at `bankOffset` and decodes the
  // record at `fillOffset`. 0 (and nothing read) when fewer than `size` bytes remain, else 1.
  int fillFromReader(velmor::DataStream& stream, int size, int bankOffset = 0, int fillOffset = 0);
};

class SZIPFileDataDescriptor : public PACK_STRUCT {
 public:
  std::uint32_t CRC32 = 0;
  std::uint32_t CompressedSize = 0;
  std::uint32_t UncompressedSize = 0;
  int RecordSize() const override { return 12; }
  void fillFromBank(const velmor::MemoryBank& bank, int offset) override;
};

class SZIPFileHeader : public PACK_STRUCT {
 public:
  static constexpr std::uint32_t kSignature = 0x04034b50;
  std::uint32_t Sig = 0;
  std::uint16_t VersionToExtract = 0;
  std::uint16_t GeneralBitFlag = 0;
  std::uint16_t CompressionMethod = 0;
  std::uint16_t LastModFileTime = 0;
  std::uint16_t LastModFileDate = 0;
  SZIPFileDataDescriptor DataDescriptor;
  std::uint16_t FilenameLength = 0;
  std::uint16_t ExtraFieldLength = 0;
  int RecordSize() const override { return 30; }
  void fillFromBank(const velmor::MemoryBank& bank, int offset) override;
};

class SZipFileEntry {
 public:
  std::string zipFileName;     // as stored (bytes kept as they are)
  std::string simpleFileName;  // the key the list is sorted and searched by
  std::string path;            // directory part of zipFileName, "" when none
  std::int64_t fileDataPosition = 0;
  SZIPFileHeader header;  // sizes are the real ones, also for data-descriptor entries

  int Compare(const SZipFileEntry& other) const;
  bool Less(const SZipFileEntry& other) const { return Compare(other) < 0; }
  bool EqEq(const SZipFileEntry& other) const { return Compare(other) == 0; }
};

// What the central directory says of one entry (the authority for sizes and for extraction).
struct ZipCentralEntry {
  std::string name;
  std::uint16_t flags = 0;
  std::uint16_t method = 0;
  std::uint16_t versionNeeded = 0;
  std::uint16_t time = 0;
  std::uint16_t date = 0;
  std::uint32_t crc = 0;
  std::uint64_t compressedSize = 0;
  std::uint64_t uncompressedSize = 0;
  std::uint64_t localHeaderOffset = 0;
  std::uint64_t dataOffset = 0;  // found through the local header
  std::uint16_t localNameLength = 0;
  std::uint16_t localExtraLength = 0;
  // Why the entry cannot be served; empty when it can.
  std::string problem;
};

class TZipFileList {
 public:
  // The servable entries of a central directory, sorted by key.
  static std::shared_ptr<TZipFileList> create(const std::vector<ZipCentralEntry>& central,
                                              int ignoreCase, int ignorePaths);

  int getFileCount() const { return static_cast<int>(FileList.size()); }
  // "TZipReader.getFileInfo(): Invalid index <n>" for an index outside the list.
  SZipFileEntry& getFileInfo(int index);
  SZipFileEntry* findFile(const std::string& name);

  void extractFilename(SZipFileEntry& entry);
  static std::string deletePathFromFilename(const std::string& name);

  std::vector<SZipFileEntry> FileList;
  int IgnoreCase = 0;
  int IgnorePaths = 0;
};

class ZipFile {
 public:
  virtual ~ZipFile() = default;
  int getFileCount() const { return m_zipFileList ? m_zipFileList->getFileCount() : 0; }
  SZipFileEntry& getFileInfo(int index);
  SZipFileEntry* getFileInfoByName(const std::string& name);
  void setName(const std::string& name) { m_name = name; }
  const std::string& getName() const { return m_name; }
  // Reads the central directory of the archive at m_name and lists its servable entries.
  void readFileList();
  void clearFileList() { m_zipFileList.reset(); }
  // True when the last readFileList found the end record and every record the directory declares.
  bool DirectoryIntact() const { return directoryIntact_; }
  // Why entries cannot be added to the archive the last readFileList read; empty when they can: the
  // directory must check out entry by entry (each local header where the directory says, the data
  // before the directory, the directory ending at the end record), or the entries added would be
  // written where the old ones are believed to be, and the old directory copied as it is.
  const std::string& AppendProblem() const { return appendProblem_; }

  std::string m_name;
  std::shared_ptr<TZipFileList> m_zipFileList;

 protected:
  // True when readFileList found the archive's end record.
  bool directoryFound_ = false;
  bool directoryIntact_ = false;
  std::string appendProblem_;
  // Off while a writer checks the archive it has just finished: what its entries lack was logged
  // when they were listed.
  bool logProblems_ = true;
  // Name (exact) to central-directory record, filled by readFileList.
  const ZipCentralEntry* FindCentral(const std::string& name, int caseSensitive,
                                     std::string* exactName = nullptr) const;
  std::unordered_map<std::string, ZipCentralEntry> central_;
  // Lower-cased name to exact name, for lookups that ignore case.
  std::unordered_map<std::string, std::string> centralNoCase_;
};

class ZipReader : public ZipFile {
 public:
  ~ZipReader() override;
  // 1 when the archive's end record is found (its directory is then listed), else 0: a path that
  // is not a readable regular file, or a file without an end record, is logged.
  int OpenZip(const std::string& path);
  // The whole entry at position 0, or null when the reader is closed, the entry is missing or
  // cannot be served, or its data cannot be read intact. The password is not needed for plain
  // entries; an entry encrypted with the traditional scheme is decrypted with it, and one with
  // strong (AES) encryption cannot be served.
  std::unique_ptr<ZipRamStream> ExtractFile(const std::string& name, int caseSensitive = 0,
                                            const std::string& password = "");
  std::shared_ptr<velmor::MemoryBank> ExtractFileToBank(const std::string& name,
                                                        int caseSensitive = 0,
                                                        const std::string& password = "");
  // Writes the entry to `destination` through a temporary file renamed over it, so an existing
  // file is replaced only by a complete copy. 1 on success, 0 otherwise.
  int ExtractFileToDisk(const std::string& name, const std::string& destination,
                        int caseSensitive = 0, const std::string& password = "");
  int CloseZip();
  bool IsOpen() const { return m_zipFile != nullptr; }
  // The entry's uncompressed size from the central directory (case ignored), -1 when absent.
  std::int64_t EntryUncompressedSize(const std::string& name) const;

  // The open archive; null when closed.
  std::unique_ptr<velmor::FileStream> m_zipFile;

 private:
  // Reads the located entry into `out` (resized to its size); false, logged, when it fails.
  bool ExtractInto(const std::string& name, int caseSensitive, const std::string& password,
                   std::vector<std::uint8_t>& out);
};

// The entry date records `tm_zip` and `zip_fileinfo` are minizip's own.
class ZipWriter : public ZipFile {
 public:
  ~ZipWriter() override;
  // Creates the archive (append 0) or adds to an existing one (append 1). 1 on success, else 0;
  // an archive whose directory does not check out (see AppendProblem) is not appended to and is
  // left as it is.
  int OpenZip(const std::string& path, int append = 0);
  void SetCompressionLevel(int level);
  // Adds the disk file under its path as given. 1 on success, 0 (logged) otherwise.
  int AddFile(const std::string& path, const std::string& password = "");
  // Adds the rest of the stream under `name`. 1 on success, 0 (logged) otherwise; a name the
  // archive holds already is not added again.
  int AddStream(velmor::DataStream* stream, const std::string& name,
                const std::string& password = "");
  // Finishes the archive with the global comment. 1 on success, 0 (logged) otherwise, also when
  // the finished archive does not list every entry it held and every entry added.
  int CloseZip(const std::string& comment = "");
  bool IsOpen() const { return m_zipFile != nullptr; }

  zipFile m_zipFile = nullptr;
  int m_compressionLevel = -1;

 private:
  // Every name the archive holds once closed: the entries found when it was opened and those
  // added. A second entry of a name would never be served; a name missing from the finished
  // directory is an entry lost.
  std::unordered_set<std::string> names_;
  int AddBytes(const std::uint8_t* data, std::size_t size, const std::string& name,
               const std::string& password, const zip_fileinfo& info);
  // Each writes one entry and answers minizip's result (ZIP_OK when it was written whole).
  int WritePlain(const std::uint8_t* data, std::size_t size, const std::string& name,
                 const zip_fileinfo& info);
  int WriteEncrypted(const std::uint8_t* data, std::size_t size, const std::string& name,
                     const std::string& password, const zip_fileinfo& info);
  // Logs a failed write or close of the entry; answers the first failure or ZIP_OK.
  int Written(const std::string& name, int writeRc, int closeRc);
};
