/*
 * Reads ZIP archives through its own parse of the central directory and writes them through
 * minizip. readFileList finds the end record, checks each entry and fills the name maps; an entry
 * that cannot be served stays in the maps with the reason. Extraction looks a name up, reads the
 * raw bytes, decrypts and inflates them as flagged, and compares the CRC before handing anything
 * out. The writer runs the same parse twice: before adding, to refuse an archive whose directory
 * does not check out, and after closing, to confirm that its names are listed.
 */
#include "foundation/zipengine/ZipEngine.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>

#include "foundation/binarytree/BinaryTree.h"
#include "foundation/core/Error.h"
#include "foundation/debug/TDebugger.h"
#include "platform/os/FileReplace.h"

namespace velmor {

// Changes only A to Z, so the bytes of a UTF-8 name outside ASCII stay as they are and the result
// does not depend on the locale, as it would with tolower.
std::string LowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Cuts the name at both kinds of slash and refuses a part that is exactly "..": "a/../b" and
// "a\..\b" fail, "a..b/c" passes. A trailing slash is accepted, since the empty part behind it is
// not "..".
bool IsSafeEntryName(const std::string& name) {
  if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
  if (name.size() >= 2 && name[1] == ':') return false;  // a drive ("C:x")
  // C string calls stop at a zero byte, so the name used later would be shorter than the name
  // checked here.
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

// An entry name as a log line shows it: a forged name can be 64 KB long.
std::string Shown(const std::string& name) {
  return name.size() > 256 ? name.substr(0, 256) + "..." : name;
}

// ZIP stores numbers low byte first. Putting them together byte by byte works at any alignment and
// on any host: the bytes 50 4B give 0x4B50.
std::uint16_t Get16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t Get32(const std::uint8_t* p) {
  // The casts come before the shifts because a byte of 0x80 or more, shifted by 24 as a plain int,
  // would run into the sign bit.
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// An entry larger than this is refused before memory is taken for it: no game file comes near it,
// and a forged size must not exhaust memory.
constexpr std::uint64_t kMaxEntrySize = std::uint64_t{1} << 30;

constexpr std::size_t kMaxZipName = 0xFFFF;  // the format's 16-bit name length

void CheckBank(const velmor::MemoryBank& bank, int offset, int size) {
  // A negative offset has to be caught before the cast: -1 becomes the largest size_t, and adding
  // a size of 30 would wrap round to 29, which looks in range.
  if (offset < 0 ||
      static_cast<std::size_t>(offset) + static_cast<std::size_t>(size) > bank.Size()) {
    throw velmor::RuntimeError("fillFromBank out of bounds");
  }
}

}  // namespace

// ---- Records ----

int PACK_STRUCT::fillFromReader(velmor::DataStream& stream, int size, int bankOffset,
                                int fillOffset) {
  // Returns 0 without moving the stream when fewer than size bytes are left. The bytes land at
  // bankOffset in a temporary bank and are decoded from fillOffset of that same bank; the records
  // below throw when they do not fit there.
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
  // The CRC and the two sizes take the 12 bytes from 14 to 25, so the name length follows at 26.
  DataDescriptor.fillFromBank(bank, offset + 14);
  FilenameLength = Get16(p + 26);
  ExtraFieldLength = Get16(p + 28);
}

// Asks the less-than order in both directions; 0 means that neither name comes before the other.
int SZipFileEntry::Compare(const SZipFileEntry& other) const {
  velmor::Utf16Less less;
  if (less(simpleFileName, other.simpleFileName)) return -1;
  if (less(other.simpleFileName, simpleFileName)) return 1;
  return 0;
}

// ---- File list ----

std::shared_ptr<TZipFileList> TZipFileList::create(const std::vector<ZipCentralEntry>& central,
                                                   int ignoreCase, int ignorePaths) {
  auto list = std::make_shared<TZipFileList>();
  // Both flags must be set before the loop, because extractFilename reads them to form each
  // entry's names.
  list->IgnoreCase = ignoreCase;
  list->IgnorePaths = ignorePaths;
  for (const ZipCentralEntry& c : central) {
    // Entries with a problem get no place in the list, so its indexes cover only entries that can
    // be served.
    if (!c.problem.empty()) continue;
    SZipFileEntry entry;
    entry.zipFileName = c.name;
    list->extractFilename(entry);
    entry.fileDataPosition = static_cast<std::int64_t>(c.dataOffset);
    SZIPFileHeader& h = entry.header;
    h.Sig = SZIPFileHeader::kSignature;
    h.VersionToExtract = c.versionNeeded;
    h.GeneralBitFlag = c.flags;
    h.CompressionMethod = c.method;
    h.LastModFileTime = c.time;
    h.LastModFileDate = c.date;
    h.DataDescriptor.CRC32 = c.crc;
    // The header fields are 32 bits wide. A larger ZIP64 size is capped, since a plain cast would
    // keep only the low bits and turn 0x100000005 into 5.
    h.DataDescriptor.CompressedSize =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(c.compressedSize, 0xFFFFFFFFu));
    h.DataDescriptor.UncompressedSize =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(c.uncompressedSize, 0xFFFFFFFFu));
    h.FilenameLength = c.localNameLength;
    h.ExtraFieldLength = c.localExtraLength;
    list->FileList.push_back(std::move(entry));
  }
  // Stable, so names that compare equal keep the directory's order, and findFile returns the
  // first. That happens when paths are ignored: "a/x.txt" and "b/x.txt" both become "x.txt".
  std::stable_sort(list->FileList.begin(), list->FileList.end(),
                   [](const SZipFileEntry& a, const SZipFileEntry& b) { return a.Less(b); });
  return list;
}

SZipFileEntry& TZipFileList::getFileInfo(int index) {
  if (index < 0 || index >= getFileCount()) {
    throw velmor::RuntimeError("TZipReader.getFileInfo(): Invalid index " + std::to_string(index));
  }
  return FileList[static_cast<std::size_t>(index)];
}

// The key goes through the same lowering and path cutting as the stored names: with both flags
// set, "Maps/A.TXT" is looked up as "a.txt". The pointer returned leads into FileList and no
// longer holds once the list grows or is replaced.
SZipFileEntry* TZipFileList::findFile(const std::string& name) {
  std::string key = IgnoreCase ? velmor::LowerAscii(name) : name;
  if (IgnorePaths) key = deletePathFromFilename(key);
  for (SZipFileEntry& e : FileList) {
    if (e.simpleFileName == key) return &e;
  }
  return nullptr;
}

// Only "/" counts as a separator here, so "maps\a.txt" comes back whole.
std::string TZipFileList::deletePathFromFilename(const std::string& name) {
  std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// With IgnoreCase the full name itself is lowered, so the archive's spelling is not kept in the
// entry. The path loses its last slash: "a/b/c.txt" gives "a/b", and "c.txt" gives "".
void TZipFileList::extractFilename(SZipFileEntry& entry) {
  if (entry.zipFileName.empty()) return;
  if (IgnoreCase) entry.zipFileName = velmor::LowerAscii(entry.zipFileName);
  std::size_t slash = entry.zipFileName.rfind('/');
  entry.path = slash == std::string::npos ? "" : entry.zipFileName.substr(0, slash);
  entry.simpleFileName =
      IgnorePaths ? deletePathFromFilename(entry.zipFileName) : entry.zipFileName;
}

// ---- The central directory ----

namespace {

std::uint64_t Get64(const std::uint8_t* p) {
  return static_cast<std::uint64_t>(Get32(p)) | (static_cast<std::uint64_t>(Get32(p + 4)) << 32);
}

// Signatures as Get32 returns them: the bytes 50 4B 01 02 in the file read as 0x02014b50.
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kZip64EndSignature = 0x06064b50;
// Fixed parts only: the end record's comment, and a directory record's name, extra field and
// comment, come on top.
constexpr std::size_t kEndRecordSize = 22;
constexpr std::size_t kCentralRecordSize = 46;

constexpr std::uint64_t kEncryptionHeaderSize = 12;

// The traditional ZIP encryption: three keys stirred by the password and then by every plain byte.
class ZipCipher {
 public:
  // Nothing is verified here; a wrong password merely leads to other keys. The keys depend on
  // every byte passed so far, so each entry needs a cipher of its own, fed from its first byte.
  explicit ZipCipher(const std::string& password) {
    for (char ch : password) Update(static_cast<std::uint8_t>(ch));
  }
  // Takes the key byte first and stirs the keys afterwards, with the plain byte, exactly as Encode
  // does. Stirring with the encrypted byte would set the two sides apart from the second byte on.
  std::uint8_t Decode(std::uint8_t byte) {
    const auto plain = static_cast<std::uint8_t>(byte ^ Stream());
    Update(plain);
    return plain;
  }
  std::uint8_t Encode(std::uint8_t plain) {
    const auto byte = static_cast<std::uint8_t>(plain ^ Stream());
    Update(plain);
    return byte;
  }

 private:
  std::uint8_t Stream() const {
    // Only the low 16 bits of k2_ are used, which also bounds the product below: 0xFFFF * 0xFFFE
    // still fits in 32 bits.
    const std::uint32_t t = (k2_ | 2u) & 0xFFFFu;
    return static_cast<std::uint8_t>((t * (t ^ 1u)) >> 8);
  }
  void Update(std::uint8_t plain) {
    // The order is part of the scheme: k1_ takes in the low byte of the new k0_, and k2_ the top
    // byte of the new k1_. The unsigned multiplication is meant to wrap.
    k0_ = table_[(k0_ ^ plain) & 0xFFu] ^ (k0_ >> 8);
    k1_ = (k1_ + (k0_ & 0xFFu)) * 134775813u + 1u;
    k2_ = table_[(k2_ ^ (k1_ >> 24)) & 0xFFu] ^ (k2_ >> 8);
  }
  // The element type must be zlib's own z_crc_t; reading the table through a wider type would pick
  // wrong entries.
  const z_crc_t* table_ = get_crc_table();
  std::uint32_t k0_ = 0x12345678u, k1_ = 0x23456789u, k2_ = 0x34567890u;
};

// No deflate stream expands more than about 1032 times (258 bytes from a 2-bit code); a size
// beyond that is a lie, refused before memory is taken for it.
constexpr std::uint64_t kMaxDeflateRatio = 1032;

// Exactly `size` bytes at `pos`, or false.
bool ReadAt(velmor::DataStream& s, std::uint64_t pos, void* out, std::size_t size) {
  const auto total = static_cast<std::uint64_t>(s.Size());
  // Compares by subtraction because pos comes from the archive: pos + size could wrap past 64 bits
  // and pass.
  if (pos > total || total - pos < size) return false;
  s.Seek(static_cast<std::int64_t>(pos));
  // Seek reports no failure, it just leaves the position where it was, so the position is compared
  // before anything is read.
  return static_cast<std::uint64_t>(s.Pos()) == pos && s.ReadExact(out, size);
}

// Each text begins with a space because it is put straight behind the number, as in "compression
// method 12 (bzip2) is not supported". An unlisted number adds nothing.
const char* MethodName(std::uint16_t method) {
  switch (method) {
    case 12:
      return " (bzip2)";
    case 14:
      return " (LZMA)";
    case 93:
      return " (Zstandard)";
    case 95:
      return " (xz)";
    case 99:
      return " (AES encryption)";
    default:
      return "";
  }
}

// What LocateDirectory finds out. The values come from the plain end record and are replaced by
// those of the ZIP64 end record when there is one; positions count from the start of the file.
struct DirectoryLocation {
  std::uint64_t entries = 0;
  std::uint64_t size = 0;
  std::uint64_t offset = 0;
  std::uint64_t end = 0;  // where the directory must end: the (ZIP64) end record
  bool multiDisk = false;
  // Why another reader of the archive (minizip, when adding to it) may find another directory: an
  // end record that is not the last one or not followed by exactly its comment, a ZIP64 locator
  // whose record was not used. Empty when there is no doubt.
  std::string ambiguity;
};

// Finds the end record (the last one whose comment fits the file) and, through its locator, the
// ZIP64 end record. False when there is none.
bool LocateDirectory(velmor::DataStream& s, DirectoryLocation& where) {
  const auto total = static_cast<std::uint64_t>(s.Size());
  if (total < kEndRecordSize) return false;
  // The comment's length is a 16-bit number, so the record begins at most 22 + 65535 = 65557 bytes
  // before the end of the file, and no more than that is searched.
  const std::uint64_t tailSize = std::min<std::uint64_t>(total, kEndRecordSize + 0xFFFF);
  std::vector<std::uint8_t> tail(static_cast<std::size_t>(tailSize));
  if (!ReadAt(s, total - tailSize, tail.data(), tail.size())) return false;
  // One past the last possible start, because the loop condition decrements before the body runs.
  // A file of exactly 22 bytes starts with at = 1 and tests position 0, and the unsigned index
  // never drops below zero inside the loop.
  std::size_t at = tail.size() - kEndRecordSize + 1;
  bool found = false;
  while (at-- > 0) {
    const std::uint8_t* p = tail.data() + at;
    // A comment shorter than the rest of the file is accepted, so an archive with bytes after its
    // end can still be read. The test of the comment's length skips most chance matches of the
    // signature.
    if (Get32(p) == kEndSignature && at + kEndRecordSize + Get16(p + 20) <= tail.size()) {
      found = true;
      break;
    }
  }
  if (!found) return false;
  const std::uint8_t* e = tail.data() + at;
  const std::uint64_t endPos = total - tailSize + at;
  // Reading goes on when the record is not the last thing in the file, but the doubt is recorded,
  // and readFileList turns it into a reason not to add. The loop below looks for a later signature
  // that the search passed over because its comment did not fit.
  bool last = at + kEndRecordSize + Get16(e + 20) == tail.size();
  for (std::size_t later = at + 1; last && later + 4 <= tail.size(); ++later) {
    last = Get32(tail.data() + later) != kEndSignature;
  }
  if (!last) where.ambiguity = "its end record is not the last thing in the file";
  where.multiDisk = Get16(e + 4) != 0 || Get16(e + 6) != 0 || Get16(e + 8) != Get16(e + 10);
  where.entries = Get16(e + 10);
  where.size = Get32(e + 12);
  where.offset = Get32(e + 16);
  where.end = endPos;

  // The locator, when present, is the 20 bytes directly before the end record.
  std::uint8_t locator[20];
  if (endPos >= sizeof locator && ReadAt(s, endPos - sizeof locator, locator, sizeof locator) &&
      Get32(locator) == kZip64LocatorSignature) {
    const std::uint64_t recordPos = Get64(locator + 8);
    std::uint8_t record[56];
    bool used = false;
    // The record must start before the end record and carry its own signature; otherwise the
    // locator's position is not used at all.
    if (recordPos < endPos && ReadAt(s, recordPos, record, sizeof record) &&
        Get32(record) == kZip64EndSignature) {
      where.multiDisk = where.multiDisk || Get32(locator + 4) != 0 || Get32(record + 16) != 0 ||
                        Get32(record + 20) != 0 || Get64(record + 24) != Get64(record + 32);
      where.entries = Get64(record + 32);
      where.size = Get64(record + 40);
      where.offset = Get64(record + 48);
      where.end = recordPos;
      used = true;
    }
    // The 32-bit values of the plain end record stay in force, so reading can go on. A doubt noted
    // earlier is kept as the first reason.
    if (!used && where.ambiguity.empty()) {
      where.ambiguity = "its ZIP64 locator points to no ZIP64 end record";
    }
  }
  return true;
}

// The ZIP64 extended information: the 64-bit values of the fields that hold 0xFFFFFFFF, in order.
bool ReadZip64Extra(const std::uint8_t* extra, std::size_t size, ZipCentralEntry& c,
                    bool offsetWide) {
  // The block holds only the values whose 32-bit field is at the marker, so the position of a
  // value depends on which fields are wanted: with only the compressed size marked, it is the
  // first 8 bytes.
  bool wantU = c.uncompressedSize == 0xFFFFFFFFu;
  bool wantC = c.compressedSize == 0xFFFFFFFFu;
  bool wantO = offsetWide;
  if (!wantU && !wantC && !wantO) return true;
  for (std::size_t at = 0; at + 4 <= size;) {
    const std::uint16_t id = Get16(extra + at);
    const std::size_t length = Get16(extra + at + 2);
    // A block that claims more bytes than are left ends the search, and the entry then counts as
    // having no ZIP64 values.
    if (at + 4 + length > size) break;
    if (id == 0x0001) {
      const std::uint8_t* p = extra + at + 4;
      std::size_t left = length;
      // Hands out the next 8 bytes and steps over them, or fails when the block is used up.
      auto take = [&](std::uint64_t& value) {
        if (left < 8) return false;
        value = Get64(p);
        p += 8;
        left -= 8;
        return true;
      };
      // Each take moves on through the block, so the order uncompressed, compressed, offset must
      // stay; swapping two would exchange their values.
      return (!wantU || take(c.uncompressedSize)) && (!wantC || take(c.compressedSize)) &&
             (!wantO || take(c.localHeaderOffset));
    }
    at += 4 + length;
  }
  return false;
}

// Finds the entry's data through its local header; "" when the header is where the directory says
// and the data lies before the directory, else why not.
std::string CheckPlacement(velmor::DataStream& s, ZipCentralEntry& c,
                           std::uint64_t directoryStart) {
  std::uint8_t local[30];
  if (!ReadAt(s, c.localHeaderOffset, local, sizeof local) ||
      Get32(local) != SZIPFileHeader::kSignature) {
    return "cannot be served: its local header is missing or damaged";
  }
  // The lengths come from the local header, not the directory, because the two extra fields may
  // differ in length and the data begins behind the local one. A header at 100 with a name of 8
  // and an extra field of 4 bytes puts the data at 100 + 30 + 8 + 4 = 142.
  c.localNameLength = Get16(local + 26);
  c.localExtraLength = Get16(local + 28);
  c.dataOffset = c.localHeaderOffset + sizeof local + c.localNameLength + c.localExtraLength;
  // The first test keeps the subtraction in the second from wrapping. Data that ends exactly where
  // the directory starts is accepted.
  if (c.dataOffset > directoryStart || directoryStart - c.dataOffset < c.compressedSize) {
    return "truncated: its data runs past the end of the archive's entries";
  }
  return "";
}

// Why the entry cannot be served, judged from its record and its local header; "" when it can.
std::string CheckEntry(velmor::DataStream& s, ZipCentralEntry& c, std::uint64_t directoryStart) {
  // The tests on the record alone come first; CheckPlacement, which has to read the file, comes
  // last. An entry refused early therefore keeps no data offset.
  if (!velmor::IsSafeEntryName(c.name)) {
    return "rejected: its name is empty, absolute or leads outside its folder";
  }
  if (c.flags & 0x40) {
    return "cannot be served: it uses strong encryption (only the traditional scheme is supported)";
  }
  if (c.method != 0 && c.method != 8) {
    return "cannot be served: compression method " + std::to_string(c.method) +
           MethodName(c.method) + " is not supported (only stored and deflate)";
  }
  if (c.uncompressedSize > kMaxEntrySize) {
    return "too large to extract (" + std::to_string(c.uncompressedSize) + " bytes)";
  }
  // An encrypted entry's data begins with the scheme's 12-byte header.
  const std::uint64_t header = (c.flags & 0x1) ? kEncryptionHeaderSize : 0;
  // Must come before the comparison of stored sizes, where compressedSize - header would otherwise
  // wrap for an entry of fewer than 12 bytes.
  if (c.compressedSize < header) {
    return "damaged: encrypted, but too short to hold the encryption header";
  }
  if (c.method == 0 && c.compressedSize - header != c.uncompressedSize) {
    return "damaged: stored, but its sizes differ (" + std::to_string(c.compressedSize) + " and " +
           std::to_string(c.uncompressedSize) + " bytes)";
  }
  // Divides instead of multiplying, so a huge compressed size cannot overflow, and grants 1024
  // bytes for free. A claim of 1000000 bytes gives (1000000 - 1024) / 1032 = 968: 968 compressed
  // bytes pass, 967 are refused.
  if (c.method == 8 && c.uncompressedSize > 1024 &&
      (c.uncompressedSize - 1024) / kMaxDeflateRatio > c.compressedSize) {
    return "damaged: claims " + std::to_string(c.uncompressedSize) + " bytes from " +
           std::to_string(c.compressedSize) + " compressed bytes, more than deflate can give";
  }
  return CheckPlacement(s, c, directoryStart);
}

}  // namespace

// ---- Common ----

SZipFileEntry& ZipFile::getFileInfo(int index) {
  // Without a list no index is valid, so the error is the same as for an index out of range.
  if (!m_zipFileList) {
    throw velmor::RuntimeError("TZipReader.getFileInfo(): Invalid index " + std::to_string(index));
  }
  return m_zipFileList->getFileInfo(index);
}

SZipFileEntry* ZipFile::getFileInfoByName(const std::string& name) {
  return m_zipFileList ? m_zipFileList->findFile(name) : nullptr;
}

// Rebuilds all that is known about the archive m_name. The state is reset first, so each early
// return leaves directoryFound_ false and a reason in appendProblem_, and an archive that could
// not be read is not taken as fit for adding.
void ZipFile::readFileList() {
  // CloseZip in the writer switches these messages off for its final check.
  auto report = [this](const std::string& archive, const std::string& entry,
                       const std::string& what) {
    if (logProblems_) LogZipError(archive, entry, what);
  };
  clearFileList();
  central_.clear();
  centralNoCase_.clear();
  directoryFound_ = false;
  directoryIntact_ = false;
  appendProblem_ = "it cannot be read";
  if (m_name.empty()) return;
  struct stat st;
  if (::stat(m_name.c_str(), &st) != 0) {
    report(m_name, "", "cannot be opened: " + std::string(std::strerror(errno)));
    return;
  }
  if (!S_ISREG(st.st_mode)) {
    report(m_name, "", "cannot be opened: it is not a regular file");
    return;
  }
  // An empty file is no error worth a line, as a newly created archive looks like this, but it has
  // no directory, so the reader does not open it and the writer does not add to it.
  if (st.st_size <= 0) return;
  auto stream = velmor::FileStream::Open(m_name);
  if (!stream) {
    report(m_name, "", "cannot be opened for reading");
    return;
  }
  DirectoryLocation where;
  if (!LocateDirectory(*stream, where)) {
    report(m_name, "", "not a ZIP archive: it has no end-of-directory record");
    return;
  }
  directoryFound_ = true;
  // Cleared only now that an end record is found; the default reason would otherwise block
  // cannotAppend, which keeps the first reason it is given.
  appendProblem_.clear();
  auto cannotAppend = [this](std::string why) {
    if (appendProblem_.empty()) appendProblem_ = std::move(why);
  };
  if (!where.ambiguity.empty()) cannotAppend(where.ambiguity);
  std::vector<ZipCentralEntry> entries;
  if (where.multiDisk) {
    report(m_name, "", "spans several disks, which is not supported: no entry is listed");
  } else if (where.offset > where.end || where.end - where.offset < where.size) {
    report(m_name, "", "its central directory lies outside the file: no entry is listed");
  } else {
    // The test above bounds where.size by the end record's position, so a forged size cannot ask
    // for more memory than the file is long.
    std::vector<std::uint8_t> directory(static_cast<std::size_t>(where.size));
    // A failed read leaves no bytes, so the loop finds nothing and the archive is reported as
    // having 0 readable entries.
    if (!ReadAt(*stream, where.offset, directory.data(), directory.size())) directory.clear();
    std::size_t at = 0;
    std::vector<char> nameBytes;
    // Stops at the declared count, at a wrong signature or at a record that runs past the
    // directory. The records read until then are kept and can be served.
    while (entries.size() < where.entries && at + kCentralRecordSize <= directory.size()) {
      const std::uint8_t* p = directory.data() + at;
      if (Get32(p) != kCentralSignature) break;
      const std::size_t nameLength = Get16(p + 28);
      const std::size_t extraLength = Get16(p + 30);
      const std::size_t commentLength = Get16(p + 32);
      const std::size_t recordSize = kCentralRecordSize + nameLength + extraLength + commentLength;
      if (recordSize > directory.size() - at) break;
      ZipCentralEntry c;
      c.versionNeeded = Get16(p + 6);
      c.flags = Get16(p + 8);
      c.method = Get16(p + 10);
      c.time = Get16(p + 12);
      c.date = Get16(p + 14);
      c.crc = Get32(p + 16);
      c.compressedSize = Get32(p + 20);
      c.uncompressedSize = Get32(p + 24);
      c.localHeaderOffset = Get32(p + 42);
      c.name.assign(reinterpret_cast<const char*>(p + kCentralRecordSize), nameLength);
      const bool offsetWide = c.localHeaderOffset == 0xFFFFFFFFu;
      if (!ReadZip64Extra(p + kCentralRecordSize + nameLength, extraLength, c, offsetWide)) {
        c.problem = "damaged: its ZIP64 sizes are missing";
        cannotAppend("entry \"" + Shown(c.name) + "\" cannot be placed: " + c.problem);
      } else if (Get16(p + 34) != 0 && Get16(p + 34) != 0xFFFF) {
        // A disk number of 0xFFFF does not end up here: it is the marker for a number kept in the
        // ZIP64 extra field.
        c.problem = "cannot be served: it lies on another disk";
        cannotAppend("entry \"" + Shown(c.name) + "\" " + c.problem);
      } else {
        // Besides judging the entry, this fills in its data offset and local lengths when the
        // check gets as far as CheckPlacement.
        c.problem = CheckEntry(*stream, c, where.offset);
        // An entry refused for what it holds (its method, its name) is still copied whole; one
        // whose local header or data is not where the directory says is not.
        if (!c.problem.empty() && appendProblem_.empty()) {
          // Works on a copy, so the entry keeps exactly what CheckEntry left in it.
          ZipCentralEntry placed = c;
          const std::string misplaced = CheckPlacement(*stream, placed, where.offset);
          if (!misplaced.empty()) cannotAppend("entry \"" + Shown(c.name) + "\" " + misplaced);
        }
      }
      entries.push_back(std::move(c));
      at += recordSize;
    }
    if (entries.size() < where.entries) {
      report(m_name, "",
             "its central directory is damaged: " + std::to_string(entries.size()) + " of " +
                 std::to_string(where.entries) + " entries are readable");
      cannotAppend("its directory cannot be read whole");
    } else {
      directoryIntact_ = true;
    }
    // The records must use up the declared size, and the directory must touch its end record. A
    // gap does not hinder reading, only adding.
    if (at != directory.size() || where.offset + where.size != where.end) {
      cannotAppend("its central directory does not end at its end record");
    }
  }
  if (where.multiDisk) cannotAppend("it spans several disks");
  // Gives a reason when the directory lies outside the file, a case that recorded none above.
  if (!directoryIntact_) cannotAppend("its directory cannot be read whole");
  for (ZipCentralEntry& c : entries) {
    // central_ also holds refused entries, so a name belongs to its first record even when that
    // one cannot be served: a good record behind a refused one of the same name is rejected too.
    if (c.problem.empty() && central_.count(c.name) != 0) {
      c.problem = "rejected: a second entry of the same name";
    }
    if (!c.problem.empty()) {
      report(m_name, Shown(c.name), c.problem);
    }
    // The entry is copied, not moved, because the list below is built from the same vector.
    // Refused entries are kept here so that extraction can log why they fail.
    if (central_.emplace(c.name, c).second)
      centralNoCase_.emplace(velmor::LowerAscii(c.name), c.name);
  }
  // Has to follow the loop above, which marks the duplicates that the list must leave out.
  m_zipFileList = TZipFileList::create(entries, 0, 0);
}

// The exact spelling wins, so "A.txt" and "a.txt" in one archive are each found by their own name;
// the lowered name is tried only after that, and not at all when caseSensitive is 1. exactName
// receives the archive's spelling. The pointer leads into central_ and holds until the map is
// cleared.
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
  // Gives -1 for a closed archive, an unknown name and a refused entry alike. The lookup falls
  // back to ignoring case.
  const ZipCentralEntry* c = m_zipFile ? FindCentral(name, 0) : nullptr;
  return c && c->problem.empty() ? static_cast<std::int64_t>(c->uncompressedSize) : -1;
}

ZipReader::~ZipReader() {
  CloseZip();
}

// Success means that an end record was found and the file could be opened, not that every entry is
// readable: a damaged entry fails later, when it is extracted. readFileList closes its own stream
// when it is done; the one opened here stays for the extractions.
int ZipReader::OpenZip(const std::string& path) {
  CloseZip();
  m_name = path;
  readFileList();
  if (directoryFound_) m_zipFile = velmor::FileStream::Open(path);
  if (!m_zipFile) {
    // Forgets the name and the directory as well, so a failed open leaves nothing behind to look
    // up.
    CloseZip();
    return 0;
  }
  return 1;
}

// May be called on a reader that holds nothing, as OpenZip and the destructor do. The result is 0
// in every case and says nothing about success.
int ZipReader::CloseZip() {
  m_zipFile.reset();
  m_name.clear();
  clearFileList();
  central_.clear();
  centralNoCase_.clear();
  directoryFound_ = false;
  directoryIntact_ = false;
  return 0;
}

namespace {

// Inflates raw deflate data into exactly `out.size()` bytes; "" on success, else what went wrong.
std::string Inflate(const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out) {
  const std::size_t expected = out.size();
  // An entry with no stored bytes and no declared size is accepted here, since zlib would miss the
  // end of a stream that was never written.
  if (expected == 0 && in.empty()) return "";
  out.resize(expected + 1);  // one byte more shows data beyond the declared size
  z_stream zs{};
  // Negative window bits tell zlib to expect raw deflate data, without the zlib header and
  // checksum, which ZIP entries do not have.
  if (inflateInit2(&zs, -MAX_WBITS) != Z_OK) return "cannot be inflated (zlib)";
  std::size_t inAt = 0;
  std::size_t outAt = 0;
  // zlib counts the bytes of one call in a 32-bit uInt, so longer buffers are handed over in
  // pieces of at most 1 GiB.
  constexpr std::size_t kChunk = std::size_t{1} << 30;
  int rc = Z_OK;
  for (;;) {
    if (zs.avail_in == 0 && inAt < in.size()) {
      zs.next_in = const_cast<Bytef*>(in.data() + inAt);
      zs.avail_in = static_cast<uInt>(std::min(kChunk, in.size() - inAt));
      inAt += zs.avail_in;
    }
    if (zs.avail_out == 0 && outAt < out.size()) {
      zs.next_out = out.data() + outAt;
      zs.avail_out = static_cast<uInt>(std::min(kChunk, out.size() - outAt));
      outAt += zs.avail_out;
    }
    // Remembered to see whether the call moved at all. Z_BUF_ERROR is not fatal, it only means
    // that nothing could be done with the buffers at hand.
    const uLong before = zs.total_out + zs.total_in;
    rc = inflate(&zs, Z_NO_FLUSH);
    if (rc == Z_STREAM_END || (rc != Z_OK && rc != Z_BUF_ERROR)) break;
    if (zs.total_out > expected) break;
    // With no progress and no input left, the stream was cut short; without this test the loop
    // would never end.
    if (zs.total_out + zs.total_in == before && zs.avail_in == 0 && inAt == in.size()) break;
  }
  const uLong produced = zs.total_out;
  inflateEnd(&zs);
  // Takes the spare byte off again before any return, so the caller gets the declared size.
  out.resize(expected);
  if (produced > expected) return "damaged: holds more data than its directory says";
  if (rc == Z_STREAM_END && produced == expected) return "";
  // Covers both a stream that ends properly but too soon and one that breaks off: 60 bytes from an
  // entry of 100 are reported as "truncated: 60 of 100 bytes".
  if (rc == Z_STREAM_END || rc == Z_OK || rc == Z_BUF_ERROR) {
    return "truncated: " + std::to_string(produced) + " of " + std::to_string(expected) + " bytes";
  }
  return "corrupt data (zlib error " + std::to_string(rc) + ")";
}

// Decrypts `data` in place; false when the header's check byte shows the password is wrong.
bool Decrypt(const std::string& password, std::vector<std::uint8_t>& data, std::uint8_t check) {
  ZipCipher cipher(password);
  // The 12 header bytes must go through the cipher along with the data, because the keys for the
  // first data byte depend on them.
  for (std::uint8_t& byte : data) byte = cipher.Decode(byte);
  return data.size() >= kEncryptionHeaderSize && data[kEncryptionHeaderSize - 1] == check;
}

}  // namespace

// On failure out is left as it was or cleared, never half filled. A closed archive and an unknown
// name fail without a log line; the other failures are logged under the archive's spelling of the
// name.
bool ZipReader::ExtractInto(const std::string& name, int caseSensitive, const std::string& password,
                            std::vector<std::uint8_t>& out) {
  if (!m_zipFile) return false;
  std::string entry;
  const ZipCentralEntry* found = FindCentral(name, caseSensitive, &entry);
  if (!found) return false;
  const ZipCentralEntry& c = *found;
  if (!c.problem.empty()) {
    LogZipError(m_name, entry, c.problem);
    return false;
  }
  // CheckPlacement has made sure that this many bytes lie before the directory, so the buffer is
  // no larger than the file was when it was listed.
  std::vector<std::uint8_t> stored(static_cast<std::size_t>(c.compressedSize));
  if (!ReadAt(*m_zipFile, c.dataOffset, stored.data(), stored.size())) {
    LogZipError(m_name, entry, "cannot be read: the archive changed or is unreadable");
    return false;
  }
  if (c.flags & 0x1) {
    // Plain entries need no password (one given is not used); encrypted ones need the right one.
    if (password.empty()) {
      LogZipError(m_name, entry, "cannot be served: it is encrypted and no password was given");
      return false;
    }
    // The header's last byte repeats the CRC's top byte, or the time's when the sizes and CRC
    // follow the data.
    const auto check = static_cast<std::uint8_t>((c.flags & 0x8) ? c.time >> 8 : c.crc >> 24);
    if (!Decrypt(password, stored, check)) {
      LogZipError(m_name, entry, "cannot be decrypted: the password is wrong");
      return false;
    }
    // What remains is the entry's own data; a stored entry then has exactly its uncompressed size,
    // as CheckEntry required.
    stored.erase(stored.begin(), stored.begin() + kEncryptionHeaderSize);
  }
  // The check byte lets one wrong password in 256 through: an encrypted entry that then does not
  // inflate or add up may as well have been opened with a wrong password as be damaged.
  const auto logProblem = [&](const std::string& problem) {
    LogZipError(m_name, entry,
                (c.flags & 0x1) ? "cannot be decrypted: the password is wrong or the data is "
                                  "corrupt (" +
                                      problem + ")"
                                : problem);
  };
  if (c.method == 0) {
    out = std::move(stored);
  } else {
    // Inflate takes the expected size from out.size(), so the vector is sized before the call.
    out.assign(static_cast<std::size_t>(c.uncompressedSize), 0);
    std::string problem = Inflate(stored, out);
    if (!problem.empty()) {
      logProblem(problem);
      out.clear();
      return false;
    }
  }
  // Computed over the finished plain bytes, for stored and deflated entries alike, in pieces
  // because crc32 takes a uInt length.
  uLong crc = crc32(0L, Z_NULL, 0);
  for (std::size_t at = 0; at < out.size();) {
    const auto n = static_cast<uInt>(std::min<std::size_t>(out.size() - at, 1u << 30));
    crc = crc32(crc, out.data() + at, n);
    at += n;
  }
  if (static_cast<std::uint32_t>(crc) != c.crc) {
    logProblem("CRC mismatch: the data is corrupt");
    out.clear();
    return false;
  }
  return true;
}

// Null stands for every failure, while an entry of zero bytes gives a stream of size 0.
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

// The entry is extracted and checked completely in memory first, so a damaged one does not touch
// the destination. Returns 1 on success, else 0.
int ZipReader::ExtractFileToDisk(const std::string& name, const std::string& destination,
                                 int caseSensitive, const std::string& password) {
  std::vector<std::uint8_t> bytes;
  if (!ExtractInto(name, caseSensitive, password, bytes)) return 0;
  const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!platform::os::ReplaceFile(destination, data)) {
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
  // ZIP times are local times without a zone, and localtime_r fills the caller's own struct
  // instead of a shared one.
  localtime_r(&t, &local);
  zi.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
  zi.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
  zi.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
  zi.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
  zi.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
  // tm counts years from 1900, so 124 is passed on as 2024. The month needs no change, as both
  // structs count it from 0.
  zi.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
  return zi;
}

}  // namespace

// The central directory is written on closing, so an archive still open is finished here. The
// result is lost; a caller who needs it calls CloseZip itself.
ZipWriter::~ZipWriter() {
  if (m_zipFile) CloseZip();
}

// Returns 1 when the archive is ready for entries. With append set, the file must already hold a
// readable directory: a missing or empty file is refused, not created.
int ZipWriter::OpenZip(const std::string& path, int append) {
  if (m_zipFile) CloseZip();
  names_.clear();
  if (append) {
    // The existing entries are checked before minizip starts writing over the central directory:
    // minizip copies the old directory as it is and writes the new entries where that directory
    // says the old ones end, so a directory that does not check out loses entries.
    m_name = path;
    readFileList();
    if (!appendProblem_.empty()) {
      LogZipError(path, "", "not opened for adding: " + appendProblem_);
      m_name.clear();
      clearFileList();
      central_.clear();
      centralNoCase_.clear();
      return 0;
    }
    // Includes the entries that cannot be served: their names are taken too, and CloseZip expects
    // to find them again.
    for (const auto& [name, entry] : central_) names_.insert(name);
  }
  m_zipFile = zipOpen64(path.c_str(), append ? APPEND_STATUS_ADDINZIP : APPEND_STATUS_CREATE);
  if (!m_zipFile) {
    LogZipError(path, "", append ? "cannot be opened for adding" : "cannot be created");
    m_name.clear();
    clearFileList();
    central_.clear();
    centralNoCase_.clear();
    names_.clear();
    return 0;
  }
  m_name = path;
  // A file just created is still empty, so this finds no entries and logs nothing; it clears what
  // an earlier archive left behind.
  if (!append) readFileList();
  return 1;
}

// Ignored while no archive is open, so it has to follow OpenZip. The level then stays for later
// archives too, as neither OpenZip nor CloseZip resets it.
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
  // Falls back to the current time when the file's own time cannot be read.
  std::time_t when = ::stat(path.c_str(), &st) == 0 ? st.st_mtime : std::time(nullptr);
  std::string data = stream->ReadAll();
  // Compares with the size measured at opening, so a read error and a file that grew or shrank
  // meanwhile are both caught before anything is written.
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

// Takes the bytes from the stream's current position, not from its start, and leaves the stream
// open at its end. The entry gets the current time.
int ZipWriter::AddStream(velmor::DataStream* stream, const std::string& name,
                         const std::string& password) {
  if (!m_zipFile || !stream) return 0;
  std::string data = stream->ReadAll();
  return AddBytes(reinterpret_cast<const std::uint8_t*>(data.data()), data.size(), name, password,
                  InfoAt(std::time(nullptr)));
}

int ZipWriter::WritePlain(const std::uint8_t* data, std::size_t size, const std::string& name,
                          const zip_fileinfo& info) {
  // Has to be decided before the data is written, because the local header must already set aside
  // room for 64-bit sizes.
  const int zip64 = size >= 0xFFFFFFFFull ? 1 : 0;
  int rc = zipOpenNewFileInZip3_64(m_zipFile, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                   Z_DEFLATED, m_compressionLevel, 0, -MAX_WBITS, 8,
                                   Z_DEFAULT_STRATEGY, nullptr, 0, zip64);
  if (rc != ZIP_OK) {
    LogZipError(m_name, name, "not added (minizip error " + std::to_string(rc) + ")");
    return rc;
  }
  // minizip takes an unsigned length, so large data goes in pieces of 1 GiB: 2.5 GiB takes three
  // calls.
  for (std::size_t at = 0; rc == ZIP_OK && at < size;) {
    unsigned n = static_cast<unsigned>(std::min<std::size_t>(size - at, 1u << 30));
    rc = zipWriteInFileInZip(m_zipFile, data + at, n);
    at += n;
  }
  // Closed after a failed write as well, so that no entry stays open in the archive.
  const int closeRc = zipCloseFileInZip(m_zipFile);
  return Written(name, rc, closeRc);
}

// minizip's own encryption writes entries that no reader can decrypt (its key schedule reads
// zlib's CRC table with the wrong element size), so the entry is deflated and encrypted here and
// handed to minizip raw, with the encryption flag set.
int ZipWriter::WriteEncrypted(const std::uint8_t* data, std::size_t size, const std::string& name,
                              const std::string& password, const zip_fileinfo& info) {
  // Taken from the plain data and before anything else, because the encryption header carries the
  // CRC's top two bytes.
  uLong crc = crc32(0L, Z_NULL, 0);
  for (std::size_t at = 0; at < size;) {
    const auto n = static_cast<uInt>(std::min<std::size_t>(size - at, 1u << 30));
    crc = crc32(crc, data + at, n);
    at += n;
  }
  std::vector<std::uint8_t> packed(kEncryptionHeaderSize);
  std::random_device random;
  // Fills bytes 0 to 9 with random values, so that the same data under the same password does not
  // encrypt to the same bytes each time.
  for (std::size_t i = 0; i + 2 < kEncryptionHeaderSize; ++i) {
    packed[i] = static_cast<std::uint8_t>(random());
  }
  packed[10] = static_cast<std::uint8_t>(crc >> 16);
  packed[11] = static_cast<std::uint8_t>(crc >> 24);  // the check byte a reader compares
  z_stream zs{};
  if (deflateInit2(&zs, m_compressionLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
      Z_OK) {
    LogZipError(m_name, name, "not added: deflate could not start (zlib)");
    return ZIP_INTERNALERROR;
  }
  std::size_t in = 0;
  int z = Z_OK;
  constexpr std::size_t kChunk = std::size_t{1} << 20;
  while (z == Z_OK) {
    if (zs.avail_in == 0 && in < size) {
      zs.next_in = const_cast<Bytef*>(data + in);
      zs.avail_in = static_cast<uInt>(std::min(kChunk, size - in));
      in += zs.avail_in;
    }
    const std::size_t at = packed.size();
    // Adds 1 MiB of room behind what is there; after the call the vector is cut back by the part
    // deflate left unused.
    packed.resize(at + kChunk);
    zs.next_out = packed.data() + at;
    zs.avail_out = static_cast<uInt>(kChunk);
    // Z_FINISH is passed only once zlib has consumed all input. Ten bytes take at least two
    // rounds, one to consume them and one to finish; empty data starts with Z_FINISH.
    z = deflate(&zs, in < size || zs.avail_in != 0 ? Z_NO_FLUSH : Z_FINISH);
    packed.resize(packed.size() - zs.avail_out);
    if (z == Z_BUF_ERROR) z = Z_OK;  // no progress possible without more room: go on
  }
  deflateEnd(&zs);
  if (z != Z_STREAM_END) {
    LogZipError(m_name, name,
                "not added: it could not be deflated (zlib error " + std::to_string(z) + ")");
    return ZIP_INTERNALERROR;
  }
  ZipCipher cipher(password);
  // Header and data are encrypted in one run, since the keys carry over from one to the other.
  // From here on packed holds what goes into the file.
  for (std::uint8_t& byte : packed) byte = cipher.Encode(byte);

  // The packed size is tested too, because data that does not compress comes out slightly larger
  // than it went in.
  const int zip64 = size >= 0xFFFFFFFFull || packed.size() >= 0xFFFFFFFFull ? 1 : 0;
  // Opened raw, so minizip stores the bytes as they are. Flag 0x1 marks the entry as encrypted; as
  // 0x8 is not passed, the check byte is the CRC's top byte.
  int rc = zipOpenNewFileInZip4_64(m_zipFile, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                   Z_DEFLATED, m_compressionLevel, 1, -MAX_WBITS, 8,
                                   Z_DEFAULT_STRATEGY, nullptr, 0, 0, 0x1, zip64);
  if (rc != ZIP_OK) {
    LogZipError(m_name, name, "not added (minizip error " + std::to_string(rc) + ")");
    return rc;
  }
  for (std::size_t at = 0; rc == ZIP_OK && at < packed.size();) {
    const auto n = static_cast<unsigned>(std::min<std::size_t>(packed.size() - at, 1u << 30));
    rc = zipWriteInFileInZip(m_zipFile, packed.data() + at, n);
    at += n;
  }
  // In raw mode minizip cannot know the plain size and CRC, so they are handed over here;
  // ExtractInto later checks against them.
  const int closeRc = zipCloseFileInZipRaw64(m_zipFile, size, crc);
  return Written(name, rc, closeRc);
}

// Both kinds of entry end here. The write error goes first, since a failed close after it may be a
// mere consequence.
int ZipWriter::Written(const std::string& name, int writeRc, int closeRc) {
  if (writeRc != ZIP_OK || closeRc != ZIP_OK) {
    LogZipError(m_name, name,
                "could not be written whole (minizip error " +
                    std::to_string(writeRc != ZIP_OK ? writeRc : closeRc) + ")");
    return writeRc != ZIP_OK ? writeRc : closeRc;
  }
  return ZIP_OK;
}

// The common end of AddFile and AddStream. The name is checked before minizip is called, so a
// refused entry leaves no trace in the archive. Returns 1 when the entry was written, else 0.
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
  // Looking up a name reaches only its first entry, so a second one could never be extracted.
  if (names_.count(name) != 0) {
    LogZipError(m_name, name, "not added: the archive holds an entry of that name already");
    return 0;
  }
  const int rc = password.empty() ? WritePlain(data, size, name, info)
                                  : WriteEncrypted(data, size, name, password, info);
  if (rc != ZIP_OK) return 0;
  // Noted only after a successful write; CloseZip would otherwise report a failed entry as lost.
  names_.insert(name);
  if (!m_zipFileList) m_zipFileList = std::make_shared<TZipFileList>();
  // The new entry goes to the end of the list without sorting, and of its header only the
  // uncompressed size is filled in. central_ does not know it until CloseZip reads the archive
  // again.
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

// Returns 1 only when the archive was finished, the comment was kept and every expected name is in
// the new directory. The writer forgets the archive either way and can open another.
int ZipWriter::CloseZip(const std::string& comment) {
  if (!m_zipFile) return 0;
  bool ok = true;
  const char* text = comment.empty() ? nullptr : comment.c_str();
  // An overlong comment does not stop the archive from being finished, but the result is then 0.
  if (comment.size() > kMaxZipName) {
    LogZipError(m_name, "", "comment dropped: longer than the format allows (65535 bytes)");
    text = nullptr;
    ok = false;
  }
  int rc = zipClose(m_zipFile, text);
  // Cleared whatever zipClose returned, because the handle must not be used or closed a second
  // time.
  m_zipFile = nullptr;
  if (rc != ZIP_OK) {
    LogZipError(m_name, "", "could not be finished (minizip error " + std::to_string(rc) + ")");
    ok = false;
  } else {
    // The finished directory must list every entry the archive held and every entry added.
    logProblems_ = false;
    // Reads the file back from disk. It runs without messages because the problems of the older
    // entries were already logged when the archive was opened.
    readFileList();
    logProblems_ = true;
    std::size_t lost = 0;
    // Only a missing name counts as lost. An entry that is listed but cannot be served is still in
    // central_, so it does not fail the check.
    for (const std::string& name : names_) lost += central_.count(name) == 0 ? 1 : 0;
    if (lost > 0) {
      LogZipError(m_name, "",
                  "damaged while adding: " + std::to_string(lost) + " of " +
                      std::to_string(names_.size()) + " entries are missing from its directory");
      ok = false;
    }
  }
  names_.clear();
  m_name.clear();
  clearFileList();
  central_.clear();
  centralNoCase_.clear();
  return ok ? 1 : 0;
}
