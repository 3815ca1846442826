/*
 * Exercises ZipReader and ZipWriter end to end on real files in the test's own folder. Archives
 * come from the writer itself, from builders that lay down ZIP records with chosen fields, from a
 * byte array and from fixture files. A test writes an archive, opens it, extracts by name,
 * compares the content and reads the log through Errors() to pin down the reason for a refusal.
 * Opening and adding answer 1 or 0, and extraction to memory answers null on failure. The log
 * gathers messages as a test goes on, so checks for an empty log stand before the first provoked
 * error.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/core/Error.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/zipengine/ZipEngine.h"
#include "tests/support/Archives.h"
#include "tests/support/Files.h"
#include "tests/support/Logs.h"

namespace {

using velmor::test::BuildStoredZip;
using velmor::test::RawZipEntry;
using velmor::test::ReadFile;
using velmor::test::WriteFile;

// Turns a bank's bytes into a string so that a failed comparison prints readable text.
std::string AsText(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// Every test logs into its own folder, so the serious channel can be inspected.
class ZipTest : public velmor::test::LoggedFolderTest {
 protected:
  // Writes an archive of (name, content) pairs through the writer.
  std::string Write(const velmor::test::PakEntries& files, const std::string& password = "") {
    // The file name is fixed, so a second call within one test targets the same path, and a reader
    // has to open it again to see the new archive.
    std::string path = dir.File("test.zip");
    velmor::test::WritePak(path, files, password, "made by a test");
    return path;
  }
};

TEST_F(ZipTest, RoundTripListsSortedAndReadsBackByteIdentical) {
  std::string binary;
  // 70000 bytes is more than a 16-bit count can hold, and the varying pattern makes shifted or
  // repeated blocks show up. The largest product, 69999 * 7919 = 554322081, still fits an int; for
  // i = 1 the byte is 989 cut to its low eight bits, 221.
  for (int i = 0; i < 70000; ++i) binary.push_back(static_cast<char>((i * 7919) >> 3));
  std::string path =
      Write({{"b.txt", "bee"}, {"A.txt", "ay"}, {"a/c.txt", binary}, {"empty.dat", ""}});

  ZipReader reader;
  ASSERT_EQ(reader.OpenZip(path), 1);
  ASSERT_EQ(reader.getFileCount(), 4);
  std::vector<std::string> names;
  for (int i = 0; i < reader.getFileCount(); ++i)
    names.push_back(reader.getFileInfo(i).zipFileName);
  // The entries were written with b.txt first, so this order comes from sorting. 'A' (65) stands
  // before 'a' (97) and 'b'; a comparison blind to case would agree here, since '.' (46) stands
  // before '/' (47).
  EXPECT_EQ(names, (std::vector<std::string>{"A.txt", "a/c.txt", "b.txt", "empty.dat"}));
  // The path is the part of the name before the last slash, without the slash itself, and is empty
  // for an entry at the top.
  EXPECT_EQ(reader.getFileInfoByName("a/c.txt")->path, "a");
  EXPECT_EQ(reader.getFileInfoByName("b.txt")->path, "");
  EXPECT_EQ(reader.getFileInfoByName("missing"), nullptr);

  auto stream = reader.ExtractFile("a/c.txt", 1, "");
  ASSERT_NE(stream, nullptr);
  // A stream is handed out rewound, so the caller can read from the first byte without seeking.
  EXPECT_EQ(stream->Pos(), 0);
  EXPECT_EQ(stream->ReadAll(), binary);
  auto bank = reader.ExtractFileToBank("b.txt", 1, "");
  ASSERT_NE(bank, nullptr);
  EXPECT_EQ(AsText(bank->Bytes()), "bee");
  // An entry without content still gives a stream, of size 0. Null is kept for failure, so callers
  // can tell the two apart.
  auto empty = reader.ExtractFile("empty.dat", 1, "");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->Size(), 0);

  EXPECT_EQ(reader.ExtractFileToDisk("A.txt", dir.File("out.txt")), 1);
  EXPECT_EQ(ReadFile(dir.File("out.txt")), "ay");
  EXPECT_EQ(Errors(), "");

  // Closing drops the list and the name, and a closed reader answers null instead of serving
  // entries it listed before.
  reader.CloseZip();
  EXPECT_EQ(reader.getFileCount(), 0);
  EXPECT_EQ(reader.getName(), "");
  EXPECT_EQ(reader.ExtractFile("b.txt"), nullptr);
}

TEST_F(ZipTest, AppendKeepsEarlierEntries) {
  std::string path = Write({{"one.txt", "1"}});
  ZipWriter writer;
  // The second argument 1 opens an existing archive for adding; 0, as used for long.zip below,
  // starts a new one.
  ASSERT_EQ(writer.OpenZip(path, 1), 1);
  // The entries already in the archive count as soon as it is open, before anything is added.
  EXPECT_EQ(writer.getFileCount(), 1);
  WriteFile(dir.File("two.txt"), "2");
  EXPECT_EQ(writer.AddFile(dir.File("two.txt")), 1);
  EXPECT_EQ(writer.getFileCount(), 2);
  // The archive is closed before it is read, because a ZIP's directory is written after the
  // entries.
  EXPECT_EQ(writer.CloseZip(), 1);

  ZipReader reader;
  ASSERT_EQ(reader.OpenZip(path), 1);
  EXPECT_EQ(reader.getFileCount(), 2);
  EXPECT_EQ(reader.ExtractFile("one.txt")->ReadAll(), "1");
  std::string stored = dir.File("two.txt").substr(1);  // stored without the leading "/"
  ASSERT_NE(reader.ExtractFile(stored), nullptr);
  EXPECT_EQ(reader.ExtractFile(stored)->ReadAll(), "2");
}

TEST_F(ZipTest, CaseFlagAndPassword) {
  // Mixed case in both folder and file name, so that the flag has to cover the whole path.
  std::string path = Write({{"Textures/Wall.png", "wall"}});
  ZipReader reader;
  ASSERT_EQ(reader.OpenZip(path), 1);
  // The second argument is the case flag: 0 finds the entry in any case, 1 demands the exact
  // spelling.
  EXPECT_NE(reader.ExtractFile("textures/wall.png", 0, ""), nullptr);
  EXPECT_EQ(reader.ExtractFile("textures/wall.png", 1, ""), nullptr);
  // The size lookup takes no flag and ignores case; 4 is the length of "wall".
  EXPECT_EQ(reader.EntryUncompressedSize("TEXTURES/WALL.PNG"), 4);

  // The entry is opened "with the password when it is not empty": a plain entry needs none, so a
  // password still reads it.
  EXPECT_EQ(reader.ExtractFile("Textures/Wall.png", 1, "pw")->ReadAll(), "wall");
  EXPECT_EQ(reader.ExtractFileToBank("Textures/Wall.png", 1, "pw")->Size(), 4u);

  // An entry encrypted with the traditional scheme opens with its password; without one, or with
  // a wrong one, it is not handed out and the error says why.
  std::string locked = Write({{"secret.txt", "hidden words, hidden words, hidden words"}}, "pw");
  // Opening again on the same reader replaces the first archive's list with that of the encrypted
  // one.
  ASSERT_EQ(reader.OpenZip(locked), 1);
  auto opened = reader.ExtractFile("secret.txt", 1, "pw");
  ASSERT_NE(opened, nullptr) << Errors();
  EXPECT_EQ(opened->ReadAll(), "hidden words, hidden words, hidden words");
  // Three times the 12 characters of "hidden words" and two separators of 2 make 40, so the bank
  // has the plain size, without the encryption header.
  EXPECT_EQ(reader.ExtractFileToBank("SECRET.TXT", 0, "pw")->Size(), 40u);
  // Checked before the two failing calls, so that the messages found below can only come from
  // them.
  EXPECT_EQ(Errors(), "");

  EXPECT_EQ(reader.ExtractFile("secret.txt", 1, ""), nullptr);
  EXPECT_NE(Errors().find("entry \"secret.txt\": cannot be served: it is encrypted and no "
                          "password was given"),
            std::string::npos)
      << Errors();
  EXPECT_EQ(reader.ExtractFile("secret.txt", 1, "wrong"), nullptr);
  EXPECT_NE(Errors().find("entry \"secret.txt\": cannot be decrypted: the password is wrong"),
            std::string::npos)
      << Errors();
}

// An archive made by another tool: "k.txt" ("known words") stored, encrypted with the password
// "pw", its sizes and CRC in a descriptor after the data (so the check byte is the time's).
TEST_F(ZipTest, AnEntryEncryptedByAnotherToolOpensWithItsPassword) {
  static const char kArchive[] =
      "\x50\x4b\x03\x04\x0a\x00\x09\x00\x00\x00\x00\x00\x21\x50\xb0\x99\x69\x99\x17\x00\x00\x00"
      "\x0b\x00\x00\x00\x05\x00\x00\x00\x6b\x2e\x74\x78\x74\xe2\x31\x47\xb0\xb1\xd6\xb9\x24\x0b"
      "\x1f\x96\x6d\x10\x89\xc9\xe7\xd9\x9a\xdb\xfd\xde\x29\x5e\x50\x4b\x07\x08\xb0\x99\x69\x99"
      "\x17\x00\x00\x00\x0b\x00\x00\x00\x50\x4b\x01\x02\x1e\x03\x0a\x00\x09\x00\x00\x00\x00\x00"
      "\x21\x50\xb0\x99\x69\x99\x17\x00\x00\x00\x0b\x00\x00\x00\x05\x00\x00\x00\x00\x00\x00\x00"
      "\x00\x00\x00\x00\xa4\x81\x00\x00\x00\x00\x6b\x2e\x74\x78\x74\x50\x4b\x05\x06\x00\x00\x00"
      "\x00\x01\x00\x01\x00\x33\x00\x00\x00\x4a\x00\x00\x00\x00\x00";
  const std::string path = dir.File("other.zip");
  // The length is given explicitly because the array holds zero bytes, at which a plain C string
  // would end. The minus one leaves out the terminator that the compiler appends to the literal.
  WriteFile(path, std::string(kArchive, sizeof kArchive - 1));
  ZipReader reader;
  ASSERT_EQ(reader.OpenZip(path), 1);
  auto opened = reader.ExtractFile("k.txt", 1, "pw");
  ASSERT_NE(opened, nullptr) << Errors();
  EXPECT_EQ(opened->ReadAll(), "known words");
  EXPECT_EQ(reader.ExtractFile("k.txt", 1, "pv"), nullptr);
  EXPECT_NE(Errors().find("entry \"k.txt\": cannot be decrypted: the password is wrong"),
            std::string::npos)
      << Errors();

  // "wrong0" passes the one-byte check of this entry's header, as one wrong password in 256 does:
  // the data then does not add up, and the error still names the password.
  EXPECT_EQ(reader.ExtractFile("k.txt", 1, "wrong0"), nullptr);
  EXPECT_NE(Errors().find("entry \"k.txt\": cannot be decrypted: the password is wrong or the "
                          "data is corrupt (CRC mismatch"),
            std::string::npos)
      << Errors();
}

TEST_F(ZipTest, InvalidIndexAndShortBanksRaiseTheirErrors) {
  std::string path = Write({{"a.txt", "a"}});
  ZipReader reader;
  ASSERT_EQ(reader.OpenZip(path), 1);
  // With one entry only index 0 is valid, so -1 and 1 are the nearest invalid values on either
  // side.
  for (int index : {-1, 1}) {
    try {
      reader.getFileInfo(index);
      // Reached only when nothing was thrown.
      FAIL() << index;
    } catch (const velmor::RuntimeError& e) {
      EXPECT_EQ(std::string(e.what()),
                "TZipReader.getFileInfo(): Invalid index " + std::to_string(index));
    }
  }
  SZIPFileHeader header;
  // The fixed part of a local file header takes 30 bytes, so 29 is the longest bank that is still
  // too short.
  velmor::MemoryBank shortBank(29);
  EXPECT_THROW(header.fillFromBank(shortBank, 0), velmor::RuntimeError);
  ZipRamStream few(std::vector<std::uint8_t>(10));
  EXPECT_EQ(header.fillFromReader(few, 30), 0);
  // A header that cannot be read whole leaves the stream where it was, so the failed attempt
  // consumes nothing.
  EXPECT_EQ(few.Pos(), 0);
}

TEST_F(ZipTest, DirectoryEntriesAndDataDescriptorsAreListed) {
  std::string path = dir.File("raw.zip");
  // The third value, true, asks for an entry whose sizes follow its data in a descriptor. It
  // stands between two others so that an error in stepping over it would show in after.txt.
  WriteFile(path, BuildStoredZip({{"data/", ""},
                                  {"streamed.txt", "written without sizes", true},
                                  {"after.txt", "next"}}));
  ZipReader reader;
  ASSERT_EQ(reader.OpenZip(path), 1);
  ASSERT_EQ(reader.getFileCount(), 3);
  // The directory entry's own name ends in the slash, so its path is the whole name without it.
  EXPECT_EQ(reader.getFileInfoByName("data/")->path, "data");
  const SZipFileEntry* streamed = reader.getFileInfoByName("streamed.txt");
  ASSERT_NE(streamed, nullptr);
  // "written without sizes" has 21 characters, and stored data is as long compressed as
  // uncompressed.
  EXPECT_EQ(streamed->header.DataDescriptor.UncompressedSize, 21u);
  EXPECT_EQ(streamed->header.DataDescriptor.CompressedSize, 21u);
  EXPECT_EQ(reader.ExtractFile("streamed.txt")->ReadAll(), "written without sizes");
  EXPECT_EQ(reader.ExtractFile("after.txt")->ReadAll(), "next");  // the scan stepped over it
}

TEST_F(ZipTest, LeadingBytesGiveAnEmptyList) {
  std::string path = dir.File("prefixed.zip");
  // The offsets in a ZIP directory count from the archive's start, so 16 bytes in front leave them
  // all 16 short of the real headers. Opening still succeeds; the list is what stays empty.
  WriteFile(path, std::string(16, 'x') + BuildStoredZip({{"a.txt", "a"}}));
  ZipReader reader;
  ASSERT_EQ(reader.OpenZip(path), 1);
  EXPECT_EQ(reader.getFileCount(), 0);
}

TEST_F(ZipTest, UnsafeNamesAreRejectedWhenListing) {
  std::string path = dir.File("unsafe.zip");
  // One name for each refused form: a climb at the start, an absolute path, a climb that outweighs
  // the folders before it, and a drive letter. The last name shows that two dots matter only when
  // they make up a whole path part.
  WriteFile(path, BuildStoredZip({{"../escape.txt", "x"},
                                  {"/etc/abs.txt", "x"},
                                  {"a/../../up.txt", "x"},
                                  {"C:/drive.txt", "x"},
                                  {"fine/ok..txt", "ok"}}));
  ZipReader reader;
  ASSERT_EQ(reader.OpenZip(path), 1);
  ASSERT_EQ(reader.getFileCount(), 1);
  EXPECT_EQ(reader.getFileInfo(0).zipFileName, "fine/ok..txt");
  std::string errors = Errors();
  for (const char* bad : {"../escape.txt", "/etc/abs.txt", "a/../../up.txt", "C:/drive.txt"}) {
    // The message names the archive as well as the entry, so a rejected name can be traced to its
    // file.
    EXPECT_NE(errors.find(path + ": entry \"" + bad + "\""), std::string::npos) << bad;
  }
}

TEST_F(ZipTest, CorruptEntriesGiveNullNeverPartialData) {
  std::string path = dir.File("crc.zip");
  // The fourth value, true, gives the entry a checksum that does not match its data; the good
  // entry beside it must stay readable.
  WriteFile(path, BuildStoredZip({{"good.txt", "fine"}, {"bad.txt", "tampered", false, true}}));
  ZipReader reader;
  ASSERT_EQ(reader.OpenZip(path), 1);
  EXPECT_EQ(reader.ExtractFile("bad.txt"), nullptr);
  EXPECT_EQ(reader.ExtractFileToBank("bad.txt"), nullptr);
  WriteFile(dir.File("keep.txt"), "precious");
  // The target exists beforehand and must keep its content, so the data has to be verified before
  // the file on disk is touched.
  EXPECT_EQ(reader.ExtractFileToDisk("bad.txt", dir.File("keep.txt")), 0);
  EXPECT_EQ(ReadFile(dir.File("keep.txt")), "precious");
  EXPECT_EQ(reader.ExtractFile("good.txt")->ReadAll(), "fine");
  EXPECT_NE(Errors().find(path + ": entry \"bad.txt\": CRC mismatch"), std::string::npos)
      << Errors();

  // Damaged deflate data in a writer-made archive.
  std::string deflated = Write({{"text.xml", std::string(5000, 'q') + "<end/>"}});
  std::string bytes = ReadFile(deflated);
  // A local header is 30 fixed bytes followed by the name. With 8 characters for "text.xml" and no
  // extra field, the data begins at 38, and the loop below flips all bits of bytes 40 to 45.
  std::size_t data = 30 + std::string("text.xml").size();
  for (std::size_t i = data + 2; i < data + 8; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0xFF);
  WriteFile(deflated, bytes);
  // The central directory was not touched, so the archive opens and the damage shows only when the
  // entry is unpacked.
  ASSERT_EQ(reader.OpenZip(deflated), 1);
  EXPECT_EQ(reader.ExtractFile("text.xml"), nullptr);
  // Only the archive and entry are pinned down here; how the broken data is noticed depends on the
  // decompressor.
  EXPECT_NE(Errors().find(deflated + ": entry \"text.xml\""), std::string::npos);
}

TEST_F(ZipTest, TruncatedArchivesDoNotOpen) {
  std::string path = Write({{"a.txt", std::string(3000, 'a')}, {"b.txt", "b"}});
  std::string bytes = ReadFile(path);
  // The directory and its end record stand at the tail of a ZIP, so a cut at any of these lengths
  // takes the tail away. The small values are spelled as std::size_t because the elements of such
  // a list must share one type.
  for (std::size_t keep : {std::size_t{0}, std::size_t{10}, bytes.size() / 2, bytes.size() - 40}) {
    WriteFile(path, bytes.substr(0, keep));
    ZipReader reader;
    EXPECT_EQ(reader.OpenZip(path), 0) << keep;
    // A reader whose open failed must answer null like one that was never opened.
    EXPECT_EQ(reader.ExtractFile("a.txt"), nullptr);
  }
}

TEST_F(ZipTest, WriterRefusesNamesTheFormatCannotHold) {
  ZipWriter writer;
  ASSERT_EQ(writer.OpenZip(dir.File("long.zip"), 0), 1);
  ZipRamStream stream(std::vector<std::uint8_t>{'x'});
  // The format keeps a name's length in 16 bits, so 65535 is the maximum and 65536 is the first
  // length refused.
  EXPECT_EQ(writer.AddStream(&stream, std::string(65536, 'n'), ""), 0);
  EXPECT_EQ(writer.AddStream(&stream, "", ""), 0);
  EXPECT_EQ(writer.AddStream(&stream, "../up.txt", ""), 0);
  // A null stream is refused with 0 like a bad name, not dereferenced.
  EXPECT_EQ(writer.AddStream(nullptr, "a.txt", ""), 0);
  EXPECT_EQ(writer.AddFile(dir.File("missing.txt")), 0);
  // Rewinds in case a refused call has moved the position, so that the accepted entry holds the
  // "x" read back below.
  stream.Seek(0);
  EXPECT_EQ(writer.AddStream(&stream, std::string(65535, 'n'), ""), 1);  // the longest allowed
  EXPECT_EQ(writer.CloseZip(), 1);
  EXPECT_NE(Errors().find("more than the format allows"), std::string::npos);

  ZipReader reader;
  ASSERT_EQ(reader.OpenZip(dir.File("long.zip")), 1);
  // The refused names left nothing behind: only the accepted entry is in the archive.
  ASSERT_EQ(reader.getFileCount(), 1);
  EXPECT_EQ(reader.ExtractFile(std::string(65535, 'n'))->ReadAll(), "x");
}

}  // namespace

// ---- Archives as an attacker or an unusual tool makes them ----

namespace {

// One entry of a hand-made archive: `stored` is the data as it lies in the file.
struct HandEntry {
  std::string name;
  std::string stored;
  // 0 is stored and 8 is deflate. The fields are filled by position in the tests, so their order
  // must stay as it is.
  std::uint16_t method = 0;
  std::uint16_t flags = 0;
  std::uint32_t crc = 0;
  // The size the central directory claims. It is kept apart from localCompressed so that the two
  // records of one entry can disagree.
  std::uint32_t compressed = 0;
  std::uint32_t uncompressed = 0;
  std::uint32_t localCompressed = 0;  // the local header's own claim
};

// Makes a stored entry whose claims all agree with its data: for "ok" the three sizes are 2 and
// the CRC is that of those two bytes. Tests then change single fields, or put such an entry beside
// forged ones as a control.
HandEntry Plain(const std::string& name, const std::string& data) {
  const auto crc = static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
  const auto size = static_cast<std::uint32_t>(data.size());
  return {name, data, 0, 0, crc, size, size, size};
}

// Writes the claims just as given, without checking them against the data. Local headers and data
// go into one string while the directory grows in a second, because the directory has to follow
// the last entry.
std::string BuildHandZip(const std::vector<HandEntry>& entries) {
  using velmor::test::Put16;
  using velmor::test::Put32;
  std::string out, central;
  for (const HandEntry& e : entries) {
    // Taken before the local header is appended, since the directory points at the header and not
    // at the data. An entry "e0.txt" holding "content 0" takes 30 + 6 + 9 bytes, so the one after
    // it starts at 45.
    const auto offset = static_cast<std::uint32_t>(out.size());
    // Numbers in a ZIP are little-endian, so this signature lies in the file as "PK" followed by
    // the bytes 3 and 4.
    Put32(out, 0x04034b50);
    Put16(out, 20);
    Put16(out, e.flags);
    Put16(out, e.method);
    // Time and date are two 16-bit fields, written here as one zero of 32 bits.
    Put32(out, 0);
    Put32(out, e.crc);
    // The local header gets its own compressed size; the directory record below gets the other
    // one.
    Put32(out, e.localCompressed);
    Put32(out, e.uncompressed);
    Put16(out, static_cast<std::uint32_t>(e.name.size()));
    // The extra field's length. It is zero, so the name is followed directly by the data.
    Put16(out, 0);
    out += e.name + e.stored;
    Put32(central, 0x02014b50);
    Put16(central, 20);
    Put16(central, 20);
    Put16(central, e.flags);
    Put16(central, e.method);
    Put32(central, 0);
    Put32(central, e.crc);
    Put32(central, e.compressed);
    Put32(central, e.uncompressed);
    Put16(central, static_cast<std::uint32_t>(e.name.size()));
    // Four 16-bit fields: the lengths of the extra field and the comment, the disk number and the
    // internal attributes. The 32-bit zero after them is the external attributes.
    for (int i = 0; i < 4; ++i) Put16(central, 0);
    Put32(central, 0);
    Put32(central, offset);
    central += e.name;
  }
  // Must be read before the directory is appended, as the end record needs the place where the
  // directory begins.
  const auto centralAt = static_cast<std::uint32_t>(out.size());
  out += central;
  Put32(out, 0x06054b50);
  // Two 16-bit disk numbers in one write; both are 0 for an archive in a single file.
  Put32(out, 0);
  // The count is written twice, once for this disk and once for the whole archive.
  Put16(out, static_cast<std::uint32_t>(entries.size()));
  Put16(out, static_cast<std::uint32_t>(entries.size()));
  Put32(out, static_cast<std::uint32_t>(central.size()));
  Put32(out, centralAt);
  // The comment's length. Zero makes the end record the last thing in the file.
  Put16(out, 0);
  return out;
}

}  // namespace

TEST_F(ZipTest, ForcedZip64ArchivesOfCommonToolsAreRead) {
  // Made by "zip -fz": every central record keeps 0xFFFFFFFF sizes with the real ones in its ZIP64
  // extra field, and the directory is found through the ZIP64 end record.
  ZipReader reader;
  ASSERT_EQ(reader.OpenZip(velmor::test::Fixture("zip/forced-zip64.zip")), 1);
  ASSERT_EQ(reader.getFileCount(), 2);
  EXPECT_EQ(reader.ExtractFile("a.txt")->ReadAll(), "hello from a forced zip64 archive\n");
  std::string second;
  for (int i = 0; i < 20; ++i) second += "second entry\n";
  EXPECT_EQ(reader.ExtractFile("sub/b.txt")->ReadAll(), second);
  // "second entry" and its line break are 13 characters, and 20 of them make 260. The answer must
  // be the real size from the extra field, not the 0xFFFFFFFF kept in the record.
  EXPECT_EQ(reader.EntryUncompressedSize("sub/b.txt"), 260);
  EXPECT_EQ(Errors(), "");
}

TEST_F(ZipTest, OnlyStoredAndDeflateAreServed) {
  // Made by "zip -Z bzip2": a.txt came out stored, sub/b.txt is bzip2 (method 12), which must not
  // come back as its raw compressed bytes.
  const std::string path = velmor::test::Fixture("zip/bzip2-entry.zip");
  ZipReader reader;
  ASSERT_EQ(reader.OpenZip(path), 1);
  // The unsupported entry is left out at listing, which does not stop the archive from opening or
  // a.txt from being served.
  EXPECT_EQ(reader.getFileCount(), 1);
  EXPECT_EQ(reader.ExtractFile("a.txt")->ReadAll(), "hello from a forced zip64 archive\n");
  EXPECT_EQ(reader.ExtractFile("sub/b.txt"), nullptr);
  EXPECT_EQ(reader.ExtractFileToBank("sub/b.txt"), nullptr);
  // -1 marks an entry that is not available, since 0 would be the valid size of an empty one.
  EXPECT_EQ(reader.EntryUncompressedSize("sub/b.txt"), -1);
  EXPECT_NE(Errors().find(path + ": entry \"sub/b.txt\": cannot be served: compression method 12 "
                                 "(bzip2) is not supported"),
            std::string::npos)
      << Errors();
}

TEST_F(ZipTest, AWrongLocalSizeHidesNoOtherEntry) {
  // Twelve entries; the third one's local header lies about its size. The directory is the
  // authority, so all twelve are listed and served.
  std::vector<HandEntry> entries;
  for (int i = 0; i < 12; ++i) {
    entries.push_back(Plain("e" + std::to_string(i) + ".txt", "content " + std::to_string(i)));
  }
  // e2.txt really holds 9 bytes. A scan that stepped from header to header by local sizes would
  // jump 1000 and miss the entries behind it.
  entries[2].localCompressed = 1000;
  const std::string path = dir.File("lying.zip");
  WriteFile(path, BuildHandZip(entries));
  ZipReader reader;
  ASSERT_EQ(reader.OpenZip(path), 1);
  ASSERT_EQ(reader.getFileCount(), 12);
  for (int i = 0; i < 12; ++i) {
    const std::string name = "e" + std::to_string(i) + ".txt";
    auto stream = reader.ExtractFile(name);
    ASSERT_NE(stream, nullptr) << name;
    EXPECT_EQ(stream->ReadAll(), "content " + std::to_string(i));
  }
}

TEST_F(ZipTest, ForgedSizesAreRefusedBeforeMemoryIsTaken) {
  // About 120 bytes that claim an entry of almost 1 GiB: deflate cannot expand ten bytes that far,
  // and stored data must be in the file. Both are refused at listing, nothing is allocated.
  const std::uint32_t huge = (1u << 30) - 1;
  // Deflate expands by a little more than a thousand to one at best, so ten bytes can give roughly
  // ten thousand, far from the claim.
  HandEntry deflated{"big.bin", std::string(10, '\0'), 8, 0, 0, 10, huge, 10};
  HandEntry stored{"flat.bin", "tiny", 0, 0, 0, huge, huge, huge};
  // Stored data is not compressed, so its two sizes must be equal; 4 against 8 cannot be right.
  HandEntry mismatched{"odd.bin", "abcd", 0, 0, 0, 4, 8, 4};
  // Just below 0xFFFFFFFF, the value that sends a reader to the ZIP64 field, so this counts as a
  // real size and runs into the limit for extraction.
  HandEntry tooBig{"over.bin", std::string(8, '\0'), 8, 0, 0, 0xFFFFFFF0u, 0xFFFFFFF0u, 8};
  const std::string path = dir.File("forged.zip");
  WriteFile(path, BuildHandZip({deflated, stored, mismatched, tooBig, Plain("ok.txt", "ok")}));
  ZipReader reader;
  ASSERT_EQ(reader.OpenZip(path), 1);
  EXPECT_EQ(reader.getFileCount(), 1);
  for (const char* name : {"big.bin", "flat.bin", "odd.bin", "over.bin"}) {
    EXPECT_EQ(reader.ExtractFile(name), nullptr) << name;
  }
  EXPECT_EQ(reader.ExtractFile("ok.txt")->ReadAll(), "ok");
  const std::string errors = Errors();
  EXPECT_NE(errors.find("\"big.bin\": damaged: claims 1073741823 bytes from 10 compressed bytes"),
            std::string::npos)
      << errors;
  EXPECT_NE(errors.find("\"flat.bin\": truncated"), std::string::npos);
  EXPECT_NE(errors.find("\"odd.bin\": damaged: stored, but its sizes differ"), std::string::npos);
  EXPECT_NE(errors.find("\"over.bin\": too large to extract"), std::string::npos);
}

TEST_F(ZipTest, DeflateDataMustMatchItsDeclaredSize) {
  // Real deflate data for 6000 bytes, declared as fewer and as more.
  const std::string text(6000, 'z');
  // compressBound gives the worst-case length, so the single deflate call below has room to
  // finish.
  std::string packed(compressBound(static_cast<uLong>(text.size())), '\0');
  z_stream zs{};
  // The negative window size makes raw deflate data, without zlib's own header and trailer, which
  // is the form ZIP entries hold.
  ASSERT_EQ(deflateInit2(&zs, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
  // zlib's input pointer is not const by default, though deflate only reads through it.
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  zs.avail_in = static_cast<uInt>(text.size());
  zs.next_out = reinterpret_cast<Bytef*>(packed.data());
  zs.avail_out = static_cast<uInt>(packed.size());
  ASSERT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
  // Cuts the unused rest, so that the packed size written into the headers is the exact one.
  packed.resize(zs.total_out);
  deflateEnd(&zs);
  const auto crc = static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
  const auto size = static_cast<std::uint32_t>(packed.size());
  const std::string path = dir.File("sizes.zip");
  // The three entries share the same data and the same correct CRC and differ only in the declared
  // size, so the size alone decides between success and refusal.
  WriteFile(path, BuildHandZip({{"right.txt", packed, 8, 0, crc, size, 6000, size},
                                {"short.txt", packed, 8, 0, crc, size, 5999, size},
                                {"long.txt", packed, 8, 0, crc, size, 6001, size}}));
  ZipReader reader;
  ASSERT_EQ(reader.OpenZip(path), 1);
  EXPECT_EQ(reader.ExtractFile("right.txt")->ReadAll(), text);
  EXPECT_EQ(reader.ExtractFile("short.txt"), nullptr);
  EXPECT_EQ(reader.ExtractFile("long.txt"), nullptr);
  EXPECT_NE(Errors().find("\"short.txt\": damaged: holds more data than its directory says"),
            std::string::npos)
      << Errors();
  EXPECT_NE(Errors().find("\"long.txt\": truncated: 6000 of 6001 bytes"), std::string::npos);
}

TEST_F(ZipTest, ExtractByNameRefusesWhatTheListingRejects) {
  const std::string path = dir.File("unsafe.zip");
  WriteFile(path, BuildStoredZip({{"../evil.txt", "x"}, {"/abs.txt", "y"}, {"fine.txt", "z"}}));
  ZipReader reader;
  ASSERT_EQ(reader.OpenZip(path), 1);
  // Exact and case-blind lookup are both tried, so neither way of searching gets round the
  // rejection made at listing.
  for (const char* name : {"../evil.txt", "/abs.txt"}) {
    EXPECT_EQ(reader.ExtractFile(name, 1), nullptr) << name;
    EXPECT_EQ(reader.ExtractFileToBank(name, 0), nullptr) << name;
    EXPECT_EQ(reader.ExtractFileToDisk(name, dir.File("out.txt")), 0) << name;
  }
  // Nothing of a refused entry reached the target file.
  EXPECT_EQ(ReadFile(dir.File("out.txt")), "");
  EXPECT_EQ(reader.ExtractFile("fine.txt")->ReadAll(), "z");
}

TEST_F(ZipTest, PathsThatAreNoFilesAreClearErrors) {
  ZipReader reader;
  // The folder carries a .zip name, so the refusal has to rest on the kind of file and not on the
  // extension.
  const std::string folder = dir.File("folder.zip");
  std::filesystem::create_directories(folder);
  EXPECT_EQ(reader.OpenZip(folder), 0);
  // This path exists and can be opened, but it is a device.
  EXPECT_EQ(reader.OpenZip("/dev/null"), 0);
  EXPECT_EQ(reader.OpenZip(dir.File("missing.zip")), 0);
  const std::string errors = Errors();
  EXPECT_NE(errors.find(folder + ": cannot be opened: it is not a regular file"), std::string::npos)
      << errors;
  EXPECT_NE(errors.find("/dev/null: cannot be opened: it is not a regular file"),
            std::string::npos);
  EXPECT_NE(errors.find("missing.zip: cannot be opened: No such file or directory"),
            std::string::npos);
}

TEST_F(ZipTest, AppendingRefusesADamagedDirectoryAndLosesNothing) {
  const std::string path = Write({{"one.txt", "1"}, {"two.txt", "2"}});
  std::string bytes = ReadFile(path);
  // Break the second central record's signature.
  const std::size_t first = bytes.find("PK\x01\x02");
  // The search starts 4 bytes on, past the first signature, or it would find the same record
  // again.
  const std::size_t second = bytes.find("PK\x01\x02", first + 4);
  ASSERT_NE(second, std::string::npos);
  // Changes the third byte of the signature, so the record is no longer recognised while the end
  // record still counts two entries.
  bytes[second + 2] = 'X';
  WriteFile(path, bytes);

  ZipWriter writer;
  EXPECT_EQ(writer.OpenZip(path, 1), 0);
  EXPECT_FALSE(writer.IsOpen());
  // A refused open must leave the file as it was, byte for byte.
  EXPECT_EQ(ReadFile(path), bytes);
  EXPECT_NE(Errors().find(path + ": not opened for adding: its directory cannot be read whole"),
            std::string::npos)
      << Errors();
  EXPECT_NE(Errors().find("its central directory is damaged: 1 of 2 entries are readable"),
            std::string::npos);

  // Reading still serves what the directory lists.
  ZipReader reader;
  ASSERT_EQ(reader.OpenZip(path), 1);
  EXPECT_EQ(reader.ExtractFile("one.txt")->ReadAll(), "1");
}

namespace {

// A stored archive of two entries whose second central record ("far.txt") can then be damaged.
struct TwoEntries {
  // Declared first because the two offsets below are found by searching it, and members are
  // initialised in the order of their declaration.
  std::string bytes = BuildStoredZip({{"keep.txt", "kept"}, {"far.txt", "x"}});
  std::size_t farRecord =
      bytes.find(std::string("PK\x01\x02", 4), bytes.find(std::string("PK\x01\x02", 4)) + 4);
  std::size_t end = bytes.find(std::string("PK\x05\x06", 4));

  // Overwrites four bytes in place, lowest byte first as ZIP stores numbers. The length stays the
  // same, so farRecord and end remain valid.
  void Set32(std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  }
};

}  // namespace

TEST_F(ZipTest, AppendingRefusesADirectoryThatDoesNotCheckOutEntryByEntry) {
  struct Case {
    std::string what;
    // A plain function pointer is enough, because the lambdas capture nothing and work on the
    // archive passed to them.
    void (*damage)(TwoEntries&);
    std::string reason;
  };
  const std::vector<Case> cases = {
      // minizip takes the gap for bytes before the archive: it copied a shifted directory and
      // wrote the new entry over the old one, and the archive listed nothing afterwards.
      {"directory short of the end record, an entry far past the file",
       [](TwoEntries& zip) {
         // Offset 42 of a central record holds the place of the local header. 0x00FFFFFF is
         // 16777215, far beyond a file of a few hundred bytes.
         zip.Set32(zip.farRecord + 42, 0x00FFFFFF);
         zip.bytes.insert(zip.end, "gap!");
       },
       "entry \"far.txt\" cannot be served: its local header is missing or damaged"},
      {"a directory that ends short of its end record",
       [](TwoEntries& zip) { zip.bytes.insert(zip.end, "gap!"); },
       "its central directory does not end at its end record"},
      {"a local header not where the directory says",
       [](TwoEntries& zip) { zip.Set32(zip.farRecord + 42, 1); },
       "entry \"far.txt\" cannot be served: its local header is missing or damaged"},
      {"data that runs into the directory",
       [](TwoEntries& zip) {
         // Offsets 20 and 24 are the compressed and uncompressed sizes. Both are changed alike,
         // because a stored entry with differing sizes would be refused for that reason instead.
         zip.Set32(zip.farRecord + 20, 4000);
         zip.Set32(zip.farRecord + 24, 4000);
       },
       "entry \"far.txt\" truncated: its data runs past the end of the archive's entries"},
      {"a second end record in the comment, where minizip would look",
       [](TwoEntries& zip) {
         // Offset 20 of the end record is the comment's length. The comment appended next is
         // itself an end signature, which a search from the back of the file meets first.
         zip.bytes[zip.end + 20] = 4;
         zip.bytes += std::string("PK\x05\x06", 4);
       },
       "its end record is not the last thing in the file"},
  };
  for (const Case& c : cases) {
    // A fresh archive for each case, since the damage changes it in place.
    TwoEntries zip;
    ASSERT_NE(zip.farRecord, std::string::npos);
    c.damage(zip);
    const std::string path = dir.File("damaged.zip");
    WriteFile(path, zip.bytes);

    ZipWriter writer;
    EXPECT_EQ(writer.OpenZip(path, 1), 0) << c.what;
    EXPECT_FALSE(writer.IsOpen()) << c.what;
    // A refused open leaves no entries counted in the writer, even though some were readable.
    EXPECT_EQ(writer.getFileCount(), 0) << c.what;
    EXPECT_EQ(ReadFile(path), zip.bytes) << c.what;
    EXPECT_NE(Errors().find(path + ": not opened for adding: " + c.reason), std::string::npos)
        << c.what << "\n"
        << Errors();

    // Reading is less strict than adding: the same damaged file opens, and its intact entry is
    // served.
    ZipReader reader;
    ASSERT_EQ(reader.OpenZip(path), 1) << c.what;
    ASSERT_NE(reader.ExtractFile("keep.txt"), nullptr) << c.what;
    EXPECT_EQ(reader.ExtractFile("keep.txt")->ReadAll(), "kept") << c.what;
  }
}

TEST_F(ZipTest, AppendingCopiesEntriesThatCannotBeServedAndRefusesASecondOfAName) {
  // An entry refused for its name lies where its directory says: the archive takes more entries
  // and keeps it as it was.
  const std::string path = dir.File("odd.zip");
  // A name refused at listing is no damage to the structure, so unlike the cases above it does not
  // prevent adding.
  WriteFile(path, BuildStoredZip({{"../outside.txt", "o"}, {"keep.txt", "kept"}}));
  ZipWriter writer;
  ASSERT_EQ(writer.OpenZip(path, 1), 1) << Errors();
  ZipRamStream added(std::vector<std::uint8_t>{'n', 'e', 'w'});
  EXPECT_EQ(writer.AddStream(&added, "new.txt"), 1);
  ZipRamStream again(std::vector<std::uint8_t>{'x'});
  // Only the call fails; the writer stays usable and closes with success below.
  EXPECT_EQ(writer.AddStream(&again, "keep.txt"), 0);
  EXPECT_NE(Errors().find("entry \"keep.txt\": not added: the archive holds an entry of that "
                          "name already"),
            std::string::npos)
      << Errors();
  EXPECT_EQ(writer.CloseZip(), 1) << Errors();

  ZipReader reader;
  ASSERT_EQ(reader.OpenZip(path), 1);
  EXPECT_EQ(reader.getFileCount(), 2);  // the unsafe name stays unlisted
  EXPECT_EQ(reader.ExtractFile("keep.txt")->ReadAll(), "kept");
  EXPECT_EQ(reader.ExtractFile("new.txt")->ReadAll(), "new");
  const std::string bytes = ReadFile(path);
  // The first and last occurrence differ only when the name stands in the file at least twice.
  // Were it gone, both searches would give npos and the check would fail.
  EXPECT_NE(bytes.find("../outside.txt"), bytes.rfind("../outside.txt"))
      << "both its local header and its record are kept";
}
