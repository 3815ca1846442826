// The game's own files against hostile content and a hostile system: links planted under the
// names of backups, settings and logs; a per-user folder the game cannot write; a log flood from a
// script; a file-size limit.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/script/VelmorVirtualMachine.h"
#include "game/shell/app/VelmorApplication.h"
#include "game/shell/app/VelmorGame.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/Permissions.h"

namespace velmor::test {
namespace {

namespace fs = std::filesystem;

bool IsPlainFile(const std::string& path) {
  return fs::is_regular_file(fs::symlink_status(path));
}

TEST_F(GameTest, LinksUnderBackupSettingsAndLogNamesAreReplacedNotWrittenThrough) {
  const std::string brushes =
      "<BrushLibrary><VelmorBrush LibraryCategory=\"Test\" LibraryName=\"Plain\"/></BrushLibrary>";
  const std::string actors =
      "<ActorLibrary><VelmorActor LibraryCategory=\"Test\" LibraryName=\"Soldier\"/>"
      "</ActorLibrary>";
  WriteFile(base_.File("Brushes/BrushLibrary.xml"), brushes);
  WriteFile(base_.File("Actors/ActorLibrary.xml"), actors);
  fs::create_directories(DataFolder());
  // A level pack unpacked over the data folder, or anything else that can write the user's
  // folder, may leave links to files elsewhere under the names the game writes.
  TempDir outside;
  fs::create_directories(DataFolder() + "Backups/Brushes");
  fs::create_directories(DataFolder() + "Backups/Actors");
  const std::vector<std::string> links = {DataFolder() + "Backups/Brushes/BrushLibrary.Bak1",
                                          DataFolder() + "Backups/Actors/ActorLibrary.Bak1",
                                          DataFolder() + "Game.ini", DataFolder() + "VDebug.txt",
                                          DataFolder() + "SeriousErrors.txt"};
  for (std::size_t i = 0; i < links.size(); ++i) {
    const std::string canary = outside.File("canary" + std::to_string(i));
    WriteFile(canary, "canary\n");
    fs::create_symlink(canary, links[i]);
  }

  Start();
  TDebugger::DebugLog("a serious line", 1);
  VelmorGame::Game->ShutdownGame();
  VelmorGame::Shutdown();
  started_ = false;

  for (std::size_t i = 0; i < links.size(); ++i) {
    EXPECT_EQ(ReadFile(outside.File("canary" + std::to_string(i))), "canary\n") << links[i];
    EXPECT_TRUE(IsPlainFile(links[i])) << links[i];
  }
  // The backups hold the libraries, the settings and logs what this run wrote.
  EXPECT_EQ(ReadFile(DataFolder() + "Backups/Brushes/BrushLibrary.Bak1"), brushes);
  EXPECT_EQ(ReadFile(DataFolder() + "Backups/Actors/ActorLibrary.Bak1"), actors);
  // Nothing is written beside the libraries in the game's own folder.
  EXPECT_FALSE(fs::exists(base_.File("Brushes/BrushLibrary.Bak1")));
  EXPECT_FALSE(fs::exists(base_.File("Actors/ActorLibrary.Bak1")));
  EXPECT_NE(ReadFile(DataFolder() + "Game.ini").find("[Graphics]"), std::string::npos);
  EXPECT_NE(Log().find("VelmorGame->Init: Done"), std::string::npos);
  // The link under a backup's name is not read as the older backup either.
  const std::string errors = Errors();
  EXPECT_NE(errors.find("Library backup Brushes/BrushLibrary.Bak2 was not written: "
                        "Brushes/BrushLibrary.Bak1 is not a regular file or cannot be read"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(DataFolder() + "Backups/Brushes/BrushLibrary.Bak2"));
  EXPECT_EQ(errors.find("canary"), std::string::npos);
  EXPECT_EQ(errors.rfind("a serious line\r\n"), errors.size() - 16);
}

// The library's folder a link to a folder elsewhere, and the backups' folder for it a link to
// another: start-up writes no backup into either, and the library still loads.
TEST_F(GameTest, BackupsAreNotWrittenIntoALinkedFolderOutsideTheGame) {
  TempDir outside;
  TempDir elsewhere;
  WriteFile(outside.File("BrushLibrary.xml"),
            "<BrushLibrary><VelmorBrush LibraryCategory=\"Test\" LibraryName=\"Plain\"/>"
            "</BrushLibrary>");
  fs::create_directory_symlink(outside.Path(), base_.File("Brushes"));
  fs::create_directories(DataFolder() + "Backups");
  fs::create_directory_symlink(elsewhere.Path(), DataFolder() + "Backups/Brushes");
  Start();
  EXPECT_EQ(fs::directory_iterator(outside.Path())->path().filename(), "BrushLibrary.xml");
  EXPECT_EQ(std::distance(fs::directory_iterator(outside.Path()), fs::directory_iterator()), 1);
  EXPECT_TRUE(fs::is_empty(elsewhere.Path()));
  EXPECT_NE(Errors().find("Library backup Brushes/BrushLibrary.Bak1 was not written: its folder "
                          "is a link to a place outside the game's folder"),
            std::string::npos)
      << Errors();
}

TEST_F(GameTest, AnUnwritablePerUserFolderIsReportedOnStandardErrorWithExitCodeOne) {
  fs::create_directories(DataFolder());
  int code = 0;
  std::string err;
  {
    UnwritableFolder readOnly(DataFolder());
    testing::internal::CaptureStderr();
    code = VelmorRunApplication();
    err = testing::internal::GetCapturedStderr();
  }
  EXPECT_EQ(code, 1);
  EXPECT_NE(err.find("The per-user data folder " + DataFolder() + " cannot be written"),
            std::string::npos)
      << err;
  EXPECT_TRUE(fs::is_empty(DataFolder()));
}

TEST_F(GameTest, TheLogLimitsComeFromTheSettingsAndHoldAgainstAScriptFlood) {
  WriteFile(DataFolder() + "Game.ini", "[Logs]\r\nDebugLogLimitKB=16\r\nSeriousLogLimitKB=16\r\n");
  Start();
  VelmorGame::Game->Script->RunLuaScriptFromString(
      "local line = string.rep('x', 200)\n"
      "for i = 1, 20000 do DebugLog(line) RunTimeError(line) end\n"
      "DebugLog('the last line') RunTimeError('the last line')\n");
  TDebugger::Flush();
  EXPECT_LE(fs::file_size(DataFolder() + "VDebug.txt"), 16u << 10);
  EXPECT_LE(fs::file_size(DataFolder() + "VDebug.1.txt"), 16u << 10);
  EXPECT_LE(fs::file_size(DataFolder() + "SeriousErrors.txt"), 16u << 10);
  EXPECT_NE(Log().find("the last line\r\n"), std::string::npos);
  const std::string errors = Errors();
  EXPECT_EQ(errors.rfind("Script:the last line\r\n"), errors.size() - 22);
}

TEST_F(GameTest, OutOfRangeLogLimitsKeepTheDefaultsWithAWarning) {
  WriteFile(DataFolder() + "Game.ini", "[Logs]\r\nDebugLogLimitKB=0\r\nSeriousLogLimitKB=-5\r\n");
  Start();
  EXPECT_NE(Log().find("**Warning** - Game setting Logs/DebugLogLimitKB 0 is outside"),
            std::string::npos);
  EXPECT_NE(Log().find("**Warning** - Game setting Logs/SeriousLogLimitKB -5 is outside"),
            std::string::npos);
}

TEST_F(GameTest, AFileSizeLimitMakesAWriteFailInsteadOfEndingTheGame) {
  Start();
  struct sigaction action {};
  ASSERT_EQ(::sigaction(SIGXFSZ, nullptr, &action), 0);
  EXPECT_EQ(action.sa_handler, SIG_IGN);
}

}  // namespace
}  // namespace velmor::test
