#include <gtest/gtest.h>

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

std::string AsText(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// Every test logs into its own folder, so the serious channel can be inspected.
class ZipTest : public velmor::test::LoggedFolderTest {
 protected:
  // Writes an archive of (name, content) pairs through the writer.
  std::string Write(const velmor::test::PakEntries& files, const std::string& password = "") {
    std::string path = dir.File("test.zip");
    velmor::test::WritePak(path, files, password, "made by a test");
    return path;
  }
};

TEST_F(ZipTest, RoundTripListsSortedAndReadsBackByteIdentical) {
  std::string binary;
  for (int i = 0; i < 70000; ++i) binary.push_back(static_cast<char>((i * 7919) >> 3));
  std::string path =
      Write({{"b.txt", "bee"}, {"A.txt", "ay"}, {"a/c.txt", binary}, {"empty.dat", ""}});

  ZipReader reader;
  ASSERT_EQ(reader.OpenZip(path), 1);
  ASSERT_EQ(reader.getFileCount(), 4);
  std::vector<std::string> names;
  for (int i = 0; i < reader.getFileCount(); ++i)
    names.push_back(reader.getFileInfo(i).zipFileName);
  EXPECT_EQ(names, (std::vector<std::string>{"A.txt", "a/c.txt", "b.txt", "empty.dat"}));
  EXPECT_EQ(reader.getFileInfoByName("a/c.txt")->path, "a");
  EXPECT_EQ(reader.getFileInfoByName("b.txt")->path, "");
  EXPECT_EQ(reader.getFileInfoByName("missing"), nullptr);

  auto stream = reader.ExtractFile("a/c.txt", 1, "");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->Pos(), 0);
  EXPECT_EQ(stream->ReadAll(), binary);
  auto bank = reader.ExtractFileToBank("b.txt", 1, "");
  ASSERT_NE(bank, nullptr);
  EXPECT_EQ(AsText(bank->Bytes()), "bee");
  auto empty = reader.ExtractFile("empty.dat", 1, "");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->Size(), 0);

  EXPECT_EQ(reader.ExtractFileToDisk("A.txt", dir.File("out.txt")), 1);
  EXPECT_EQ(ReadFile(dir.File("out.txt")), "ay");
  EXPECT_EQ(Errors(), "");

  reader.CloseZip();
  EXPECT_EQ(reader.getFileCount(), 0);
  EXPECT_EQ(reader.getName(), "");
  EXPECT_EQ(reader.ExtractFile("b.txt"), nullptr);
}

TEST_F(ZipTest, AppendKeepsEarlierEntries) {
  std::string path = Write({{"one.txt", "1"}});
  ZipWriter writer;
  ASSERT_EQ(writer.OpenZip(path, 1), 1);
  EXPECT_EQ(writer.getFileCount(), 1);
  WriteFile(dir.File("two.txt"), "2");
  EXPECT_EQ(writer.AddFile(dir.File("two.txt")), 1);
  EXPECT_EQ(writer.getFileCount(), 2);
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
  std::string path = Write({{"Textures/Wall.png", "wall"}});
  ZipReader reader;
  ASSERT_EQ(reader.OpenZip(path), 1);
  EXPECT_NE(reader.ExtractFile("textures/wall.png", 0, ""), nullptr);
  EXPECT_EQ(reader.ExtractFile("textures/wall.png", 1, ""), nullptr);
  EXPECT_EQ(reader.EntryUncompressedSize("TEXTURES/WALL.PNG"), 4);

  // The empty password reads plain entries; an encrypted entry is never handed out as plain data
  // (the system's minizip cannot decrypt, so a password is refused with a logged error).
  std::string locked = Write({{"secret.txt", "hidden words"}}, "pw");
  ASSERT_EQ(reader.OpenZip(locked), 1);
  EXPECT_EQ(reader.ExtractFile("secret.txt", 1, ""), nullptr);
  EXPECT_EQ(reader.ExtractFile("secret.txt", 1, "pw"), nullptr);
  EXPECT_NE(Errors().find("entry \"secret.txt\""), std::string::npos);
}

TEST_F(ZipTest, InvalidIndexAndShortBanksRaiseTheirErrors) {
  std::string path = Write({{"a.txt", "a"}});
  ZipReader reader;
  ASSERT_EQ(reader.OpenZip(path), 1);
  for (int index : {-1, 1}) {
    try {
      reader.getFileInfo(index);
      FAIL() << index;
    } catch (const velmor::RuntimeError& e) {
      EXPECT_EQ(std::string(e.what()),
                "TZipReader.getFileInfo(): Invalid index " + std::to_string(index));
    }
  }
  SZIPFileHeader header;
  velmor::MemoryBank shortBank(29);
  EXPECT_THROW(header.fillFromBank(shortBank, 0), velmor::RuntimeError);
  ZipRamStream few(std::vector<std::uint8_t>(10));
  EXPECT_EQ(header.fillFromReader(few, 30), 0);
  EXPECT_EQ(few.Pos(), 0);
}

TEST_F(ZipTest, DirectoryEntriesAndDataDescriptorsAreListed) {
  std::string path = dir.File("raw.zip");
  WriteFile(path, BuildStoredZip({{"data/", ""},
                                  {"streamed.txt", "written without sizes", true},
                                  {"after.txt", "next"}}));
  ZipReader reader;
  ASSERT_EQ(reader.OpenZip(path), 1);
  ASSERT_EQ(reader.getFileCount(), 3);
  EXPECT_EQ(reader.getFileInfoByName("data/")->path, "data");
  const SZipFileEntry* streamed = reader.getFileInfoByName("streamed.txt");
  ASSERT_NE(streamed, nullptr);
  EXPECT_EQ(streamed->header.DataDescriptor.UncompressedSize, 21u);
  EXPECT_EQ(streamed->header.DataDescriptor.CompressedSize, 21u);
  EXPECT_EQ(reader.ExtractFile("streamed.txt")->ReadAll(), "written without sizes");
  EXPECT_EQ(reader.ExtractFile("after.txt")->ReadAll(), "next");  // the scan stepped over it
}

TEST_F(ZipTest, LeadingBytesGiveAnEmptyList) {
  std::string path = dir.File("prefixed.zip");
  WriteFile(path, std::string(16, 'x') + BuildStoredZip({{"a.txt", "a"}}));
  ZipReader reader;
  ASSERT_EQ(reader.OpenZip(path), 1);
  EXPECT_EQ(reader.getFileCount(), 0);
}

TEST_F(ZipTest, UnsafeNamesAreRejectedWhenListing) {
  std::string path = dir.File("unsafe.zip");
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
    EXPECT_NE(errors.find(path + ": entry \"" + bad + "\""), std::string::npos) << bad;
  }
}

TEST_F(ZipTest, CorruptEntriesGiveNullNeverPartialData) {
  std::string path = dir.File("crc.zip");
  WriteFile(path, BuildStoredZip({{"good.txt", "fine"}, {"bad.txt", "tampered", false, true}}));
  ZipReader reader;
  ASSERT_EQ(reader.OpenZip(path), 1);
  EXPECT_EQ(reader.ExtractFile("bad.txt"), nullptr);
  EXPECT_EQ(reader.ExtractFileToBank("bad.txt"), nullptr);
  WriteFile(dir.File("keep.txt"), "precious");
  EXPECT_EQ(reader.ExtractFileToDisk("bad.txt", dir.File("keep.txt")), 0);
  EXPECT_EQ(ReadFile(dir.File("keep.txt")), "precious");
  EXPECT_EQ(reader.ExtractFile("good.txt")->ReadAll(), "fine");
  EXPECT_NE(Errors().find(path + ": entry \"bad.txt\": CRC mismatch"), std::string::npos)
      << Errors();

  // Damaged deflate data in a writer-made archive.
  std::string deflated = Write({{"text.xml", std::string(5000, 'q') + "<end/>"}});
  std::string bytes = ReadFile(deflated);
  std::size_t data = 30 + std::string("text.xml").size();
  for (std::size_t i = data + 2; i < data + 8; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0xFF);
  WriteFile(deflated, bytes);
  ASSERT_EQ(reader.OpenZip(deflated), 1);
  EXPECT_EQ(reader.ExtractFile("text.xml"), nullptr);
  EXPECT_NE(Errors().find(deflated + ": entry \"text.xml\""), std::string::npos);
}

TEST_F(ZipTest, TruncatedArchivesDoNotOpen) {
  std::string path = Write({{"a.txt", std::string(3000, 'a')}, {"b.txt", "b"}});
  std::string bytes = ReadFile(path);
  for (std::size_t keep : {std::size_t{0}, std::size_t{10}, bytes.size() / 2, bytes.size() - 40}) {
    WriteFile(path, bytes.substr(0, keep));
    ZipReader reader;
    EXPECT_EQ(reader.OpenZip(path), 0) << keep;
    EXPECT_EQ(reader.ExtractFile("a.txt"), nullptr);
  }
}

TEST_F(ZipTest, WriterRefusesNamesTheFormatCannotHold) {
  ZipWriter writer;
  ASSERT_EQ(writer.OpenZip(dir.File("long.zip"), 0), 1);
  ZipRamStream stream(std::vector<std::uint8_t>{'x'});
  EXPECT_EQ(writer.AddStream(&stream, std::string(65536, 'n'), ""), 0);
  EXPECT_EQ(writer.AddStream(&stream, "", ""), 0);
  EXPECT_EQ(writer.AddStream(&stream, "../up.txt", ""), 0);
  EXPECT_EQ(writer.AddStream(nullptr, "a.txt", ""), 0);
  EXPECT_EQ(writer.AddFile(dir.File("missing.txt")), 0);
  stream.Seek(0);
  EXPECT_EQ(writer.AddStream(&stream, std::string(65535, 'n'), ""), 1);  // the longest allowed
  EXPECT_EQ(writer.CloseZip(), 1);
  EXPECT_NE(Errors().find("more than the format allows"), std::string::npos);

  ZipReader reader;
  ASSERT_EQ(reader.OpenZip(dir.File("long.zip")), 1);
  ASSERT_EQ(reader.getFileCount(), 1);
  EXPECT_EQ(reader.ExtractFile(std::string(65535, 'n'))->ReadAll(), "x");
}

}  // namespace
