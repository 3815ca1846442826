#include "engine/files/DataFiles.h"

#include <filesystem>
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

// The libraries' backups go under the backup folder the game names, at the same relative path, its
// folders made as needed; a path that would leave it names no backup. Without one they stay beside
// the libraries.
TEST_F(ArchiveTest, BackupsGoUnderTheBackupFolderAndNeverOutOfIt) {
  EXPECT_EQ(datafiles::BackupDiskPath("Brushes/BrushLibrary.Bak1"), "Brushes/BrushLibrary.Bak1");
  const std::string folder = dir.File("user/Backups");
  datafiles::SetBackupFolder(folder);
  EXPECT_EQ(datafiles::BackupFolder(), folder + "/");
  const std::pair<std::string, std::string> cases[] = {
      {"Brushes/BrushLibrary.Bak1", folder + "/Brushes/BrushLibrary.Bak1"},
      {"Mods\\Acme\\Pack\\Things.Bak2", folder + "/Mods/Acme/Pack/Things.Bak2"},
      {"Mods/../../Things.Bak1", ""},
      {"..", ""},
      {"/etc/Things.Bak1", ""},
      {"", ""}};
  for (const auto& [path, disk] : cases) EXPECT_EQ(datafiles::BackupDiskPath(path), disk) << path;
  EXPECT_TRUE(std::filesystem::is_directory(folder + "/Mods/Acme/Pack"));
  EXPECT_FALSE(std::filesystem::exists(dir.File("Brushes")));
}

}  // namespace
