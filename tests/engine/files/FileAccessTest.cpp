#include <libxml/tree.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "foundation/core/Error.h"
#include "foundation/tv3d65/core/CTVGlobals.h"
#include "platform/gfx/core/MemorySources.h"
#include "tests/support/ArchiveTestSupport.h"

namespace {

using velmor::Grid2D;
using velmor::test::ArchiveTest;
using VGE = VelmorGraphicsEngine;

namespace xml = velmor::xml;

const std::string kBom = "\xEF\xBB\xBF";
const std::string kXml =
    "<?xml version=\"1.0\"?>\n<Game Name=\"K\xC3\xA4mpfer \xE2\x80\x94 \xF0\x9F\x9B\xA1\">\n"
    "  <Unit>Stra\xC3\x9F"
    "e</Unit>\n</Game>\n";

TEST_F(ArchiveTest, ArchivedXmlParsesLikeTheSameFileOnDisk) {
  MakePak("Data/X.pak", {{"X/game.xml", kXml}, {"X/bom.xml", kBom + kXml}});
  Put("Disk/game.xml", kXml);
  Put("Disk/bom.xml", kBom + kXml);
  engine->Archive->AttachArchive("Data/X.pak");
  for (const char* name : {"game.xml", "bom.xml"}) {
    auto archived = VGE::ParseXMLDoc(std::string("Data/X/") + name);
    auto disk = VGE::ParseXMLDoc(std::string("Disk/") + name);
    ASSERT_NE(archived, nullptr) << name;
    ASSERT_NE(disk, nullptr) << name;
    xmlNode* a = xmlDocGetRootElement(archived.get());
    xmlNode* d = xmlDocGetRootElement(disk.get());
    EXPECT_EQ(xml::Attribute(a, "Name"), "K\xC3\xA4mpfer \xE2\x80\x94 \xF0\x9F\x9B\xA1") << name;
    EXPECT_EQ(xml::Attribute(a, "Name"), xml::Attribute(d, "Name"));
    EXPECT_EQ(xml::Text(a), xml::Text(d));
  }
  EXPECT_EQ(Errors(), "");
}

TEST_F(ArchiveTest, XmlErrorsNameTheFileAndLine) {
  Put("Data/broken.xml", "<Root>\n  <Open>\n  </Wrong>\n</Root>\n");
  EXPECT_EQ(VGE::ParseXMLDoc("Data/broken.xml"), nullptr);
  std::string errors = Errors();
  EXPECT_NE(errors.find("XML error in Data/broken.xml line 3"), std::string::npos) << errors;
  EXPECT_EQ(VGE::ParseXMLDoc("Data/missing.xml"), nullptr);

  MakePak("Data/X.pak", {{"X/broken.xml", "<a>\n<b></a>"}});
  engine->Archive->AttachArchive("Data/X.pak");
  EXPECT_EQ(VGE::ParseXMLDoc("Data/X/broken.xml"), nullptr);
  EXPECT_NE(Errors().find("XML error in Data/X/broken.xml line 2"), std::string::npos) << Errors();
}

TEST_F(ArchiveTest, XmlNeverLoadsExternalEntities) {
  // A document that declares entities is refused whole, with a line naming the file: no entity of
  // it is ever loaded or expanded.
  Put("secret.txt", "TOP-SECRET");
  Put("Data/evil.xml",
      "<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ENTITY s SYSTEM \"../secret.txt\">]>\n<r>&s;</r>\n");
  EXPECT_EQ(VGE::ParseXMLDoc("Data/evil.xml"), nullptr);
  EXPECT_NE(Errors().find("XML error in Data/evil.xml: the document declares entities"),
            std::string::npos)
      << Errors();
  EXPECT_EQ(Errors().find("TOP-SECRET"), std::string::npos);
  EXPECT_EQ(Log().find("TOP-SECRET"), std::string::npos);
}

TEST_F(ArchiveTest, DiskLookupsIgnoreCase) {
  Put("Game.XML", "<Game Version=\"1\"/>");
  Put("Data/Levels/One.xml", "<Level/>");
  EXPECT_NE(VGE::ParseXMLDoc("game.xml"), nullptr);
  EXPECT_NE(VGE::ParseXMLDoc("data/levels/ONE.XML"), nullptr);
  EXPECT_EQ(VGE::GetFileType("GAME.xml"), 1);
  EXPECT_EQ(VGE::GetFileType("data/LEVELS"), 2);
  EXPECT_EQ(VGE::GetFileSize("game.xml"), 19);
  EXPECT_EQ(VGE::ResolveDiskPath("data\\levels\\one.XML"), "Data/Levels/One.xml");
  EXPECT_EQ(VGE::ResolveDiskPath("data/levels/New.xml"), "Data/Levels/New.xml");
  EXPECT_EQ(VGE::ResolveDiskPath("data/Nowhere/New.xml"), "Data/Nowhere/New.xml");
}

TEST_F(ArchiveTest, FileTypesAndFolders) {
  MakePak("Data/A.pak", {{"A/Maps.txt", "entry"}, {"A/only.txt", "o"}});
  Put("Data/A/Maps.txt/inside.txt", "a folder on disk of the same name");
  engine->Archive->AttachArchive("Data/A.pak");
  EXPECT_EQ(VGE::GetFileType("Data/A/Maps.txt"), 2);  // a disk folder wins
  EXPECT_EQ(VGE::GetFileType("Data/A/only.txt"), 1);
  EXPECT_EQ(VGE::GetFileType("Data/A/none.txt"), 0);

  EXPECT_EQ(VGE::CreateFolder("New"), 0);
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "New"));
  EXPECT_EQ(VGE::CreateFolder("Missing/Child"), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "Missing"));
}

TEST_F(ArchiveTest, GridFilesHoldTheArrayInRowMajorLittleEndian) {
  Grid2D<std::int32_t> ints(3, 2);
  int v = 1;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 2; ++j) ints(i, j) = v++;
  }
  ASSERT_EQ(VGE::Save2DIntArray(ints, "ints.dat"), 0);
  const std::string want("\1\0\0\0\2\0\0\0\3\0\0\0\4\0\0\0\5\0\0\0\6\0\0\0", 24);
  EXPECT_EQ(velmor::test::ReadFile(dir.File("ints.dat")), want);
  Grid2D<std::int32_t> back(3, 2);
  ASSERT_EQ(VGE::Load2DIntArray(back, "INTS.dat"), 0);
  EXPECT_EQ(back(2, 1), 6);
  EXPECT_EQ(back(1, 0), 3);

  Grid2D<float> one(1, 1);
  one(0, 0) = 1.0f;
  ASSERT_EQ(VGE::Save2DFloatArray(one, "one.dat"), 0);
  EXPECT_EQ(velmor::test::ReadFile(dir.File("one.dat")), std::string("\0\0\x80\x3F", 4));
  Grid2D<float> oneBack(1, 1);
  ASSERT_EQ(VGE::Load2DFloatArray(oneBack, "one.dat"), 0);
  EXPECT_EQ(oneBack(0, 0), 1.0f);

  // Saving under another case replaces the existing file instead of adding a second one.
  ASSERT_EQ(VGE::Save2DFloatArray(one, "ONE.DAT"), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "ONE.DAT"));
}

TEST_F(ArchiveTest, ShortOrMissingGridFilesAreErrorsAndChangeNothing) {
  Put("short.dat", std::string(20, '\1'));
  for (const char* name : {"short.dat", "missing.dat"}) {
    Grid2D<std::int32_t> grid(3, 2);
    grid(0, 0) = 42;
    EXPECT_EQ(VGE::Load2DIntArray(grid, name), -1) << name;
    EXPECT_EQ(grid(0, 0), 42) << name;
    EXPECT_NE(Errors().find(std::string("Grid file ") + name), std::string::npos) << name;
  }
  EXPECT_NE(Errors().find("Grid file short.dat: 20 bytes, expected 24 for 3 x 2"),
            std::string::npos);
  EXPECT_THROW(Grid2D<float>(100000, 100000), velmor::RuntimeError);
  EXPECT_THROW(Grid2D<float>(-1, 4), velmor::RuntimeError);
  Grid2D<float> grid(2, 2);
  EXPECT_THROW(grid(2, 0), velmor::RuntimeError);
}

// A longer file is read only as far as the array reaches.
TEST_F(ArchiveTest, ALongerGridFileIsReadAsFarAsTheArrayReaches) {
  const std::string want("\1\0\0\0\2\0\0\0\3\0\0\0\4\0\0\0\5\0\0\0\6\0\0\0", 24);
  Put("long.dat", want + std::string("\x63\0\0\0\x64\0\0\0", 8));
  Grid2D<std::int32_t> grid(3, 2);
  ASSERT_EQ(VGE::Load2DIntArray(grid, "long.dat"), 0);
  EXPECT_EQ(grid(0, 0), 1);
  EXPECT_EQ(grid(1, 1), 4);
  EXPECT_EQ(grid(2, 1), 6);
  EXPECT_NE(Log().find("Grid file long.dat: 32 bytes, expected 24 for 3 x 2; the rest is ignored"),
            std::string::npos)
      << Log();
  EXPECT_EQ(Errors().find("long.dat"), std::string::npos);
}

TEST_F(ArchiveTest, GridsSaveToDiskButLoadFromTheArchive) {
  std::string archived("\7\0\0\0", 4);
  MakePak("Data/Maps.pak", {{"Maps/weights.dat", archived}});
  engine->Archive->AttachArchive("Data/Maps.pak");
  Grid2D<std::int32_t> grid(1, 1);
  grid(0, 0) = 9;
  ASSERT_EQ(VGE::Save2DIntArray(grid, "Data/Maps/weights.dat"), -1);  // no such folder on disk yet
  std::filesystem::create_directories(dir.Path() / "Data/Maps");
  ASSERT_EQ(VGE::Save2DIntArray(grid, "Data/Maps/weights.dat"), 0);
  EXPECT_EQ(velmor::test::ReadFile(dir.File("Data/Maps/weights.dat")),
            std::string("\x09\0\0\0", 4));
  ASSERT_EQ(VGE::Load2DIntArray(grid, "Data/Maps/weights.dat"), 0);
  EXPECT_EQ(grid(0, 0), 7);
}

TEST_F(ArchiveTest, StreamsReadLinesToTheEnd) {
  MakePak("Scripts.pak", {{"Scripts/a.lua", "one\r\ntwo\nthree"}});
  engine->Archive->AttachArchive("Scripts.pak");
  Put("Scripts/b.lua", "one\r\ntwo\nthree");
  for (const char* name : {"Scripts/a.lua", "Scripts/b.lua"}) {
    auto s = VGE::ReadStream(name);
    ASSERT_NE(s, nullptr);
    std::vector<std::string> lines;
    while (!s->Eof()) lines.push_back(s->ReadLine());
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three"})) << name;
  }
}

TEST_F(ArchiveTest, DataSourcesHandArchivedBytesToTheLoaders) {
  ZipRamStream stream(std::vector<std::uint8_t>{'m', 'e', 's', 'h'});
  EXPECT_THROW(VelmorGraphicsEngine::CreateDataSourceFromStream(stream), velmor::RuntimeError);
  engine->TVGlobals = CTVGlobals::Create();
  std::string name = VelmorGraphicsEngine::CreateDataSourceFromStream(stream);
  auto bytes = platform::gfx::MemorySources::Find(name);
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "mesh");

  velmor::MemoryBank bank(std::vector<std::uint8_t>{'t', 'e', 'x'});
  bytes = platform::gfx::MemorySources::Find(VelmorGraphicsEngine::CreateDataSourceFromBank(bank));
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "tex");
}

}  // namespace

namespace {

using velmor::test::ArchiveTest;

TEST_F(ArchiveTest, FoldersAndDevicesAreClearErrorsNotFiles) {
  std::filesystem::create_directories(dir.Path() / "x.png");
  std::filesystem::create_symlink("/dev/zero", dir.Path() / "zero.xml");
  for (const char* name : {"x.png", ".", "zero.xml"}) {
    EXPECT_EQ(VelmorGraphicsEngine::ReadStream(name), nullptr) << name;
    EXPECT_EQ(VelmorGraphicsEngine::LoadBank(name), nullptr) << name;
    EXPECT_EQ(VelmorGraphicsEngine::ParseXMLDoc(name), nullptr) << name;
    EXPECT_NE(Errors().find(std::string("File ") + name + ": cannot be opened: not a regular file"),
              std::string::npos)
        << name << "\n"
        << Errors();
  }
  // A missing file stays a quiet miss: callers probe for optional files.
  EXPECT_EQ(VelmorGraphicsEngine::ReadStream("missing.png"), nullptr);
  EXPECT_EQ(Errors().find("missing.png"), std::string::npos);
}

}  // namespace
