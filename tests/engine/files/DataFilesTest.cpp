#include "engine/files/DataFiles.h"

#include <string>

#include "tests/support/ArchiveTestSupport.h"

namespace {

namespace datafiles = velmor::datafiles;
using velmor::test::ArchiveTest;

TEST_F(ArchiveTest, ReadsGoThroughTheNewestEnginesArchives) {
  MakePak("Data/A.pak", {{"A/f.txt", "archived"}});
  Put("Data/A/f.txt", "disk");
  auto newer = std::make_unique<VelmorGraphicsEngine>();
  newer->Archive = std::make_shared<VelmorArchive>();
  newer->Archive->AttachArchive("Data/A.pak");
  EXPECT_EQ(datafiles::Archive(), newer->Archive.get());
  EXPECT_EQ(Text(datafiles::Open("Data/A/f.txt")), "archived");

  // The older engine going away leaves the newer one's archives in use; the newer one going away
  // leaves the disk.
  engine.reset();
  EXPECT_EQ(Text(datafiles::Open("Data/A/f.txt")), "archived");
  newer.reset();
  EXPECT_EQ(datafiles::Archive(), nullptr);
  EXPECT_EQ(Text(datafiles::Open("Data/A/f.txt")), "disk");
}

TEST_F(ArchiveTest, TheBaseFolderIsKeptWithForwardSlashesAndATrailingSlash) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {"/a/b", "/a/b/"}, {"/a/b/", "/a/b/"}, {"C:\\Games\\X", "C:/Games/X/"}};
  for (const auto& [given, kept] : cases) {
    datafiles::SetBaseFolder(given);
    EXPECT_EQ(datafiles::BaseFolder(), kept) << given;
    EXPECT_EQ(VelmorGraphicsEngine::BaseFolder(), kept) << given;
  }
}

}  // namespace
