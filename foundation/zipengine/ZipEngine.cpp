#include "foundation/zipengine/ZipEngine.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "foundation/binarytree/BinaryTree.h"
#include "foundation/core/Error.h"
#include "foundation/debug/TDebugger.h"

namespace velmor {

std::string LowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

bool IsSafeEntryName(const std::string& name) {
  if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
  if (name.size() >= 2 && name[1] == ':') return false;  // a drive ("C:x")
  if (name.find('\0') != std::string::npos) return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("/\\", start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace velmor

namespace {

// Serious-channel line about one archive entry (or the archive itself when `entry` is empty).
void LogZipError(const std::string& archive, const std::string& entry, const std::string& what) {
  std::string line = "ZIP archive " + archive;
  if (!entry.empty()) line += ": entry \"" + entry + "\"";
  TDebugger::DebugLog(line + ": " + what, 1);
}

std::uint16_t Get16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t Get32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::int64_t DiskFileSize(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

// An entry larger than this is refused before memory is taken for it: no game file comes near it,
// and a forged size must not exhaust memory.
constexpr std::uint64_t kMaxEntrySize = std::uint64_t{1} << 30;

constexpr std::size_t kMaxZipName = 0xFFFF;  // the format's 16-bit name length

void CheckBank(const velmor::MemoryBank& bank, int offset, int size) {
  if (offset < 0 ||
      static_cast<std::size_t>(offset) + static_cast<std::size_t>(size) > bank.Size()) {
    throw velmor::RuntimeError("fillFromBank out of bounds");
  }
}

}  // namespace

// ---- Records ----

int PACK_STRUCT::fillFromReader(velmor::DataStream& stream, int size, int bankOffset,
                                int fillOffset) {
  if (size < 0 || bankOffset < 0 || stream.Size() - stream.Pos() < size) return 0;
  velmor::MemoryBank bank(static_cast<std::size_t>(bankOffset) + static_cast<std::size_t>(size));
  if (!stream.ReadExact(bank.Buf() + bankOffset, static_cast<std::size_t>(size))) return 0;
  fillFromBank(bank, fillOffset);
  return 1;
}

void SZIPFileDataDescriptor::fillFromBank(const velmor::MemoryBank& bank, int offset) {
  CheckBank(bank, offset, RecordSize());
  const std::uint8_t* p = bank.Buf() + offset;
  CRC32 = Get32(p);
  CompressedSize = Get32(p + 4);
  UncompressedSize = Get32(p + 8);
}

void SZIPFileHeader::fillFromBank(const velmor::MemoryBank& bank, int offset) {
  CheckBank(bank, offset, RecordSize());
  const std::uint8_t* p = bank.Buf() + offset;
  Sig = Get32(p);
  VersionToExtract = Get16(p + 4);
  GeneralBitFlag = Get16(p + 6);
  CompressionMethod = Get16(p + 8);
  LastModFileTime = Get16(p + 10);
  LastModFileDate = Get16(p + 12);
  DataDescriptor.fillFromBank(bank, offset + 14);
  FilenameLength = Get16(p + 26);
  ExtraFieldLength = Get16(p + 28);
}

int SZipFileEntry::Compare(const SZipFileEntry& other) const {
  velmor::Utf16Less less;
  if (less(simpleFileName, other.simpleFileName)) return -1;
  if (less(other.simpleFileName, simpleFileName)) return 1;
  return 0;
}

// ---- File list ----

std::shared_ptr<TZipFileList> TZipFileList::create(
    velmor::DataStream& stream, int ignoreCase, int ignorePaths,
    const std::unordered_map<std::string, ZipCentralEntry>* central,
    const std::string& archiveName) {
  auto list = std::make_shared<TZipFileList>();
  list->zipFile = &stream;
  list->IgnoreCase = ignoreCase;
  list->IgnorePaths = ignorePaths;
  list->central_ = central;
  list->archiveName_ = archiveName;
  while (list->scanLocalHeader()) {
  }
  std::stable_sort(list->FileList.begin(), list->FileList.end(),
                   [](const SZipFileEntry& a, const SZipFileEntry& b) { return a.Less(b); });
  list->zipFile = nullptr;  // the stream is the caller's and is closed after the scan
  list->central_ = nullptr;
  return list;
}

SZipFileEntry& TZipFileList::getFileInfo(int index) {
  if (index < 0 || index >= getFileCount()) {
    throw velmor::RuntimeError("TZipReader.getFileInfo(): Invalid index " + std::to_string(index));
  }
  return FileList[static_cast<std::size_t>(index)];
}

SZipFileEntry* TZipFileList::findFile(const std::string& name) {
  std::string key = IgnoreCase ? velmor::LowerAscii(name) : name;
  if (IgnorePaths) key = deletePathFromFilename(key);
  for (SZipFileEntry& e : FileList) {
    if (e.simpleFileName == key) return &e;
  }
  return nullptr;
}

std::string TZipFileList::deletePathFromFilename(const std::string& name) {
  std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

void TZipFileList::extractFilename(SZipFileEntry& entry) {
  if (entry.zipFileName.empty()) return;
  if (IgnoreCase) entry.zipFileName = velmor::LowerAscii(entry.zipFileName);
  std::size_t slash = entry.zipFileName.rfind('/');
  entry.path = slash == std::string::npos ? "" : entry.zipFileName.substr(0, slash);
  entry.simpleFileName =
      IgnorePaths ? deletePathFromFilename(entry.zipFileName) : entry.zipFileName;
}

int TZipFileList::scanLocalHeader() {
  velmor::DataStream& s = *zipFile;
  SZipFileEntry entry;
  if (!entry.header.fillFromReader(s, entry.header.RecordSize())) return 0;
  if (entry.header.Sig != SZIPFileHeader::kSignature) return 0;

  std::string name(entry.header.FilenameLength, '\0');
  if (!s.ReadExact(name.data(), name.size())) {
    LogZipError(archiveName_, "", "truncated inside a local header");
    return 0;
  }
  entry.zipFileName = name;
  extractFilename(entry);
  if (s.Size() - s.Pos() < entry.header.ExtraFieldLength) {
    LogZipError(archiveName_, name, "truncated inside its local header");
    return 0;
  }
  s.Seek(s.Pos() + entry.header.ExtraFieldLength);
  entry.fileDataPosition = s.Pos();

  // The central directory is the authority on sizes: entries written with a data descriptor (flag
  // bit 3) or in ZIP64 form carry placeholders in their local header.
  const ZipCentralEntry* c = nullptr;
  if (central_) {
    auto it = central_->find(name);
    if (it != central_->end()) c = &it->second;
  }
  const bool descriptor = (entry.header.GeneralBitFlag & 0x8) != 0;
  const bool zip64 = entry.header.DataDescriptor.CompressedSize == 0xFFFFFFFFu ||
                     entry.header.DataDescriptor.UncompressedSize == 0xFFFFFFFFu;
  std::uint64_t compressed = entry.header.DataDescriptor.CompressedSize;
  if (c) {
    if ((descriptor || zip64)) {
      compressed = c->compressedSize;
      entry.header.DataDescriptor.CRC32 = c->crc;
      entry.header.DataDescriptor.CompressedSize =
          static_cast<std::uint32_t>(std::min<std::uint64_t>(c->compressedSize, 0xFFFFFFFFu));
      entry.header.DataDescriptor.UncompressedSize =
          static_cast<std::uint32_t>(std::min<std::uint64_t>(c->uncompressedSize, 0xFFFFFFFFu));
    }
  } else if (descriptor || zip64) {
    LogZipError(archiveName_, name, "has no central directory record to give its size");
    return 0;
  }

  if (static_cast<std::uint64_t>(s.Size() - s.Pos()) < compressed) {
    LogZipError(archiveName_, name, "truncated: its data runs past the end of the archive");
    return 0;
  }
  s.Seek(s.Pos() + static_cast<std::int64_t>(compressed));
  if (descriptor) {
    // Optional signature, CRC, then 4- or 8-byte sizes.
    std::uint8_t sig[4];
    std::int64_t at = s.Pos();
    bool signature = s.ReadExact(sig, 4) && Get32(sig) == 0x08074b50u;
    bool wide = c && (c->compressedSize >= 0xFFFFFFFFu || c->uncompressedSize >= 0xFFFFFFFFu);
    s.Seek(at + (signature ? 4 : 0) + 4 + (wide ? 16 : 8));
  }

  if (!velmor::IsSafeEntryName(name)) {
    LogZipError(archiveName_, name,
                "rejected: its name is empty, absolute or leads outside its folder");
    return 1;
  }
  if (central_ && !c) {
    LogZipError(archiveName_, name, "rejected: missing from the central directory");
    return 1;
  }
  FileList.push_back(std::move(entry));
  return 1;
}

// ---- Common ----

SZipFileEntry& ZipFile::getFileInfo(int index) {
  if (!m_zipFileList) {
    throw velmor::RuntimeError("TZipReader.getFileInfo(): Invalid index " + std::to_string(index));
  }
  return m_zipFileList->getFileInfo(index);
}

SZipFileEntry* ZipFile::getFileInfoByName(const std::string& name) {
  return m_zipFileList ? m_zipFileList->findFile(name) : nullptr;
}

void ZipFile::readFileList() {
  clearFileList();
  central_.clear();
  centralNoCase_.clear();
  if (m_name.empty() || DiskFileSize(m_name) <= 0) return;

  if (unzFile uf = unzOpen64(m_name.c_str())) {
    std::vector<char> nameBuf(kMaxZipName + 1);
    for (int rc = unzGoToFirstFile(uf); rc == UNZ_OK; rc = unzGoToNextFile(uf)) {
      unz_file_info64 info;
      if (unzGetCurrentFileInfo64(uf, &info, nameBuf.data(), nameBuf.size(), nullptr, 0, nullptr,
                                  0) != UNZ_OK) {
        LogZipError(m_name, "", "unreadable central directory record");
        break;
      }
      std::string name(nameBuf.data(), std::min<std::size_t>(info.size_filename, kMaxZipName));
      unz64_file_pos pos;
      if (unzGetFilePos64(uf, &pos) != UNZ_OK) break;
      ZipCentralEntry e{info.compressed_size, info.uncompressed_size,
                        static_cast<std::uint32_t>(info.crc), pos.pos_in_zip_directory,
                        pos.num_of_file};
      if (central_.emplace(name, e).second) centralNoCase_.emplace(velmor::LowerAscii(name), name);
    }
    unzClose(uf);
  }

  auto stream = velmor::FileStream::Open(m_name);
  if (!stream) return;
  m_zipFileList = TZipFileList::create(*stream, 0, 0, &central_, m_name);
}

const ZipCentralEntry* ZipFile::FindCentral(const std::string& name, int caseSensitive,
                                            std::string* exactName) const {
  auto it = central_.find(name);
  if (it == central_.end() && caseSensitive != 1) {
    auto lower = centralNoCase_.find(velmor::LowerAscii(name));
    if (lower != centralNoCase_.end()) it = central_.find(lower->second);
  }
  if (it == central_.end()) return nullptr;
  if (exactName) *exactName = it->first;
  return &it->second;
}

// ---- Reader ----

std::int64_t ZipReader::EntryUncompressedSize(const std::string& name) const {
  const ZipCentralEntry* c = m_zipFile ? FindCentral(name, 0) : nullptr;
  return c ? static_cast<std::int64_t>(c->uncompressedSize) : -1;
}

ZipReader::~ZipReader() {
  CloseZip();
}

int ZipReader::OpenZip(const std::string& path) {
  CloseZip();
  m_zipFile = unzOpen64(path.c_str());
  if (!m_zipFile) return 0;
  m_name = path;
  readFileList();
  return 1;
}

int ZipReader::CloseZip() {
  if (m_zipFile) unzClose(m_zipFile);
  m_zipFile = nullptr;
  m_name.clear();
  clearFileList();
  central_.clear();
  centralNoCase_.clear();
  return 0;
}

bool ZipReader::ExtractInto(const std::string& name, int caseSensitive, const std::string& password,
                            std::vector<std::uint8_t>& out) {
  if (!m_zipFile) return false;
  std::string entry;
  const ZipCentralEntry* found = FindCentral(name, caseSensitive, &entry);
  if (!found) return false;
  const ZipCentralEntry& c = *found;
  if (c.uncompressedSize > kMaxEntrySize) {
    LogZipError(m_name, entry,
                "too large to extract (" + std::to_string(c.uncompressedSize) + " bytes)");
    return false;
  }
  unz64_file_pos pos{c.posInDirectory, c.fileNumber};
  if (unzGoToFilePos64(m_zipFile, &pos) != UNZ_OK) {
    LogZipError(m_name, entry, "cannot be located");
    return false;
  }
  int rc = unzOpenCurrentFilePassword(m_zipFile, password.empty() ? nullptr : password.c_str());
  if (rc != UNZ_OK) {
    // The system's minizip is built without decryption: a password is refused as a bad parameter.
    LogZipError(m_name, entry,
                !password.empty() && rc == UNZ_PARAMERROR
                    ? "cannot be decrypted (minizip was built without decryption)"
                    : "cannot be opened (minizip error " + std::to_string(rc) + ")");
    return false;
  }
  out.resize(static_cast<std::size_t>(c.uncompressedSize));
  std::size_t got = 0;
  while (got < out.size()) {
    unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(out.size() - got, 1u << 30));
    int n = unzReadCurrentFile(m_zipFile, out.data() + got, chunk);
    if (n <= 0) {
      unzCloseCurrentFile(m_zipFile);
      LogZipError(m_name, entry,
                  n == 0 ? "truncated: " + std::to_string(got) + " of " +
                               std::to_string(out.size()) + " bytes"
                         : "corrupt data (minizip error " + std::to_string(n) + ")");
      out.clear();
      return false;
    }
    got += static_cast<std::size_t>(n);
  }
  // The CRC is checked only once the whole entry has been read, by the close.
  rc = unzCloseCurrentFile(m_zipFile);
  if (rc != UNZ_OK) {
    LogZipError(m_name, entry,
                rc == UNZ_CRCERROR ? "CRC mismatch: the data is corrupt"
                                   : "cannot be closed (minizip error " + std::to_string(rc) + ")");
    out.clear();
    return false;
  }
  return true;
}

std::unique_ptr<ZipRamStream> ZipReader::ExtractFile(const std::string& name, int caseSensitive,
                                                     const std::string& password) {
  std::vector<std::uint8_t> bytes;
  if (!ExtractInto(name, caseSensitive, password, bytes)) return nullptr;
  return std::make_unique<ZipRamStream>(std::move(bytes));
}

std::shared_ptr<velmor::MemoryBank> ZipReader::ExtractFileToBank(const std::string& name,
                                                                 int caseSensitive,
                                                                 const std::string& password) {
  std::vector<std::uint8_t> bytes;
  if (!ExtractInto(name, caseSensitive, password, bytes)) return nullptr;
  return std::make_shared<velmor::MemoryBank>(std::move(bytes));
}

int ZipReader::ExtractFileToDisk(const std::string& name, const std::string& destination,
                                 int caseSensitive, const std::string& password) {
  std::vector<std::uint8_t> bytes;
  if (!ExtractInto(name, caseSensitive, password, bytes)) return 0;
  std::string temp = destination + ".part" + std::to_string(::getpid());
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) {
    LogZipError(m_name, name, "cannot be written to " + destination);
    return 0;
  }
  bool ok = true;
  for (std::size_t at = 0; ok && at < bytes.size(); at += 4096) {
    std::size_t n = std::min<std::size_t>(4096, bytes.size() - at);
    ok = std::fwrite(bytes.data() + at, 1, n, f) == n;
  }
  ok = (std::fclose(f) == 0) && ok;
  if (!ok || std::rename(temp.c_str(), destination.c_str()) != 0) {
    std::remove(temp.c_str());
    LogZipError(m_name, name, "cannot be written to " + destination);
    return 0;
  }
  return 1;
}

// ---- Writer ----

namespace {

zip_fileinfo InfoAt(std::time_t t) {
  zip_fileinfo zi{};
  std::tm local{};
  localtime_r(&t, &local);
  zi.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
  zi.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
  zi.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
  zi.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
  zi.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
  zi.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
  return zi;
}

}  // namespace

ZipWriter::~ZipWriter() {
  if (m_zipFile) CloseZip();
}

int ZipWriter::OpenZip(const std::string& path, int append) {
  if (m_zipFile) CloseZip();
  if (append) {
    // The existing entries are listed before minizip starts writing over the central directory.
    m_name = path;
    readFileList();
  }
  m_zipFile = zipOpen64(path.c_str(), append ? APPEND_STATUS_ADDINZIP : APPEND_STATUS_CREATE);
  if (!m_zipFile) {
    m_name.clear();
    clearFileList();
    return 0;
  }
  m_name = path;
  if (!append) readFileList();
  return 1;
}

void ZipWriter::SetCompressionLevel(int level) {
  if (m_zipFile) m_compressionLevel = level;
}

int ZipWriter::AddFile(const std::string& path, const std::string& password) {
  if (!m_zipFile) return 0;
  auto stream = velmor::FileStream::Open(path);
  if (!stream) {
    LogZipError(m_name, path, "not added: the file cannot be opened");
    return 0;
  }
  struct stat st;
  std::time_t when = ::stat(path.c_str(), &st) == 0 ? st.st_mtime : std::time(nullptr);
  std::string data = stream->ReadAll();
  if (static_cast<std::int64_t>(data.size()) != stream->Size()) {
    LogZipError(m_name, path, "not added: the file could not be read whole");
    return 0;
  }
  // An absolute path is stored without its leading "/", as archive names are always relative.
  std::string name = path;
  while (!name.empty() && name[0] == '/') name.erase(0, 1);
  return AddBytes(reinterpret_cast<const std::uint8_t*>(data.data()), data.size(), name, password,
                  InfoAt(when));
}

int ZipWriter::AddStream(velmor::DataStream* stream, const std::string& name,
                         const std::string& password) {
  if (!m_zipFile || !stream) return 0;
  std::string data = stream->ReadAll();
  return AddBytes(reinterpret_cast<const std::uint8_t*>(data.data()), data.size(), name, password,
                  InfoAt(std::time(nullptr)));
}

int ZipWriter::AddBytes(const std::uint8_t* data, std::size_t size, const std::string& name,
                        const std::string& password, const zip_fileinfo& info) {
  if (!velmor::IsSafeEntryName(name)) {
    LogZipError(m_name, name, "not added: its name is empty, absolute or leads outside its folder");
    return 0;
  }
  if (name.size() > kMaxZipName) {
    LogZipError(m_name, name.substr(0, 64) + "...",
                "not added: its name has " + std::to_string(name.size()) +
                    " bytes, more than the format allows (65535)");
    return 0;
  }
  uLong crc = 0;
  if (!password.empty()) {
    crc = crc32(0L, Z_NULL, 0);
    for (std::size_t at = 0; at < size;) {
      uInt n = static_cast<uInt>(std::min<std::size_t>(size - at, 1u << 30));
      crc = crc32(crc, data + at, n);
      at += n;
    }
  }
  int zip64 = size >= 0xFFFFFFFFull ? 1 : 0;
  int rc =
      zipOpenNewFileInZip3_64(m_zipFile, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                              Z_DEFLATED, m_compressionLevel, 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY,
                              password.empty() ? nullptr : password.c_str(), crc, zip64);
  if (rc != ZIP_OK) {
    LogZipError(m_name, name, "not added (minizip error " + std::to_string(rc) + ")");
    return 0;
  }
  for (std::size_t at = 0; rc == ZIP_OK && at < size;) {
    unsigned n = static_cast<unsigned>(std::min<std::size_t>(size - at, 1u << 30));
    rc = zipWriteInFileInZip(m_zipFile, data + at, n);
    at += n;
  }
  int closeRc = zipCloseFileInZip(m_zipFile);
  if (rc != ZIP_OK || closeRc != ZIP_OK) {
    LogZipError(m_name, name,
                "could not be written whole (minizip error " +
                    std::to_string(rc != ZIP_OK ? rc : closeRc) + ")");
    return 0;
  }
  if (!m_zipFileList) m_zipFileList = std::make_shared<TZipFileList>();
  SZipFileEntry entry;
  entry.zipFileName = name;
  entry.simpleFileName = name;
  std::size_t slash = name.rfind('/');
  entry.path = slash == std::string::npos ? "" : name.substr(0, slash);
  entry.header.DataDescriptor.UncompressedSize =
      static_cast<std::uint32_t>(std::min<std::size_t>(size, 0xFFFFFFFFu));
  m_zipFileList->FileList.push_back(std::move(entry));
  return 1;
}

int ZipWriter::CloseZip(const std::string& comment) {
  if (!m_zipFile) return 0;
  bool ok = true;
  const char* text = comment.empty() ? nullptr : comment.c_str();
  if (comment.size() > kMaxZipName) {
    LogZipError(m_name, "", "comment dropped: longer than the format allows (65535 bytes)");
    text = nullptr;
    ok = false;
  }
  int rc = zipClose(m_zipFile, text);
  if (rc != ZIP_OK) {
    LogZipError(m_name, "", "could not be finished (minizip error " + std::to_string(rc) + ")");
    ok = false;
  }
  m_zipFile = nullptr;
  m_name.clear();
  clearFileList();
  central_.clear();
  centralNoCase_.clear();
  return ok ? 1 : 0;
}
