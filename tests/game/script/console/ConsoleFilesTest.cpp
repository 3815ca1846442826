// The console's file commands reached as a mod reaches them: a script of the running game puts a
// line into the console's input box and hands it to the console, as the console's own screen does
// on Return. Whatever name the line gives, the files the game keeps in the per-user folder (saved
// games, settings, logs) stay as they were, the output goes to the console's own folder, and a
// file that cannot be written is said so in the console.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/debug/TDebugger.h"
#include "tests/game/script/console/ConsoleTestSupport.h"
#include "tests/support/Files.h"

namespace velmor::test {
namespace {

namespace fs = std::filesystem;

using ConsoleFilesTest = ConsoleScriptTest;

TEST_F(ConsoleFilesTest, AScriptsConsoleLinesNeverReplaceTheGamesOwnFiles) {
  StartDemo();
  const std::string user = DataFolder();
  const std::string console = user + "Console/";

  // Before any save: a file of the console's named "Saves" does not stand in the saves' way.
  EXPECT_EQ(SendFromScript("exportresourcelist('Saves')"), ">exportresourcelist('Saves')|");
  ASSERT_EQ(VelmorGame::Save(1, ""), 0) << Errors();
  const std::string saved = ReadFile(user + "Saves/Save1/Game.xml");
  ASSERT_FALSE(saved.empty()) << Errors();
  ASSERT_TRUE(fs::is_regular_file(console + "Saves"));
  // The console's own "Saves" goes, so that the console can mirror the saves' names below.
  fs::remove(console + "Saves");
  WriteFile(user + "Game.ini", "[Audio]\r\nMusicVolume=0.5\r\n");
  TDebugger::DebugLog("before the console's files", 0);
  TDebugger::Flush();
  const std::string logBefore = Log();
  ASSERT_NE(logBefore.find("before the console's files"), std::string::npos);

  for (const char* command : {"exportresourcelist", "exportlosdata"}) {
    for (const char* name :
         {"Game.ini", "Saves/Save1/Game.xml", "VDebug.txt", "SeriousErrors.txt"}) {
      const std::string line = std::string(command) + "('" + name + "')";
      SCOPED_TRACE(line);
      // Nothing to say: the file was written, in the console's folder.
      EXPECT_EQ(SendFromScript(line), ">" + line + "|");
      ASSERT_TRUE(fs::is_regular_file(console + name));
      if (std::string(command) == "exportlosdata") {
        EXPECT_EQ(ReadFile(console + name).rfind("Visibility Map\n", 0), 0u);
      }
    }
  }
  EXPECT_EQ(ReadFile(user + "Game.ini"), "[Audio]\r\nMusicVolume=0.5\r\n");
  EXPECT_EQ(ReadFile(user + "Saves/Save1/Game.xml"), saved);
  // The log is still the file the game writes to: a later line reaches it after the earlier ones.
  TDebugger::DebugLog("after the console's files", 0);
  TDebugger::Flush();
  const std::string log = Log();
  EXPECT_EQ(log.rfind(logBefore, 0), 0u);
  EXPECT_NE(log.find("after the console's files"), std::string::npos);
  // The saved game still loads as a slot, and saving into it again works.
  EXPECT_EQ(VelmorGame::Save(1, ""), 0) << Errors();
  EXPECT_TRUE(fs::is_regular_file(user + "Saves/Save1/Game.xml"));
}

TEST_F(ConsoleFilesTest, AFileTheConsoleCannotWriteIsSaidSoInTheConsole) {
  StartDemo();
  const std::string user = DataFolder();
  const std::string console = user + "Console/";
  WriteFile(user + "Game.ini", "[Audio]\r\nMusicVolume=0.5\r\n");
  ASSERT_EQ(SendFromScript("exportresourcelist('Plain')"), ">exportresourcelist('Plain')|");
  // A link in the console's folder, to the per-user folder, as another program might leave one.
  fs::create_directory_symlink(user, console + "Linked");
  struct Case {
    const char* line;
    const char* answer;
  };
  const Case cases[] = {
      // A file where the line wants a folder.
      {"exportlosdata('Plain/los.txt')", "Could not write Console/Plain/los.txt: not a folder|"},
      // A link is not gone through.
      {"exportresourcelist('Linked/Game.ini')",
       "Could not write Console/Linked/Game.ini: not a folder|"},
      // A name that is a folder.
      {"exportresourcelist('Folder/')",
       "Could not write Console/Folder/: a folder name, not a "
       "file name|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(SendFromScript(c.line), ">" + std::string(c.line) + "|" + c.answer);
  }
  EXPECT_EQ(ReadFile(user + "Game.ini"), "[Audio]\r\nMusicVolume=0.5\r\n");
  // A folder standing where the file should go: the rename fails and the folder stays.
  fs::create_directories(console + "Taken");
  const std::string answer = SendFromScript("exportlosdata('Taken')");
  EXPECT_EQ(answer.rfind(">exportlosdata('Taken')|Could not write Console/Taken: ", 0), 0u)
      << answer;
  EXPECT_TRUE(fs::is_directory(console + "Taken"));
}

}  // namespace
}  // namespace velmor::test
