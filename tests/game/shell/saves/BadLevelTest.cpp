// Levels and saved games that are broken or hostile, on the demo data: a level naming a mesh that
// does not exist fails its load and returns to the main menu with a message, as a missing level
// does; a level without its path system and a saved game without its grid load with a warning; a
// saved game whose level path climbs out of the saves folder is refused. After each the game ends
// in order: the shutdown gives the world up while what it needs is still there, so the end of the
// process (run in a child process here) finds nothing left to crash on.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/shell/app/VelmorGame.h"
#include "game/shell/app/VelmorTurnServices.h"
#include "game/shell/content/VelmorFadingMessage.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/mission/VelmorMission.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPaths.h"

namespace fs = std::filesystem;

namespace velmor::test {
namespace {

namespace turns = velmor::turnservices;

constexpr const char* kDemoMission = "Missions/Demo/Mission.xml";
constexpr const char* kDemoLevel = "Levels/Demo/Level.xml";

class BadLevelTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const fs::path data = fs::path(VELMOR_FIXTURE_DIR).parent_path().parent_path() / "data";
    for (const char* tree : {"Missions", "Levels", "Meshes"}) {
      fs::copy(data / tree, base_.Path() / tree, fs::copy_options::recursive);
    }
  }

  // The demo level copied to Levels/<name> with one text replaced in its file, and a mission
  // Missions/<name>.xml for it.
  void CopyDemoLevel(const std::string& name, const std::string& from, const std::string& to) {
    fs::copy(base_.Path() / "Levels/Demo", base_.Path() / "Levels" / name,
             fs::copy_options::recursive);
    Replace(base_.File("Levels/" + name + "/Level.xml"), from, to);
    const std::string mission = base_.File("Missions/" + name + ".xml");
    fs::copy_file(base_.File(kDemoMission), mission);
    Replace(mission, kDemoLevel, "Levels/" + name + "/Level.xml");
  }

  static void Replace(const std::string& file, const std::string& from, const std::string& to) {
    std::string text = ReadFile(file);
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " in " << file;
    text.replace(at, from.size(), to);
    WriteFile(file, text);
  }

  // The request carried out as the loop would.
  VelmorGame& LoadMission(const std::string& file) {
    VelmorGame& game = *VelmorGame::Game;
    DrainWindowMessages();
    VelmorGame::LoadMission(file);
    game.Render();
    game.Update();
    return game;
  }

  VelmorGame& LoadSlot(int slot) {
    VelmorGame& game = *VelmorGame::Game;
    VelmorGame::Load(slot, "");
    game.Render();
    game.Update();
    return game;
  }

  // The demo mission running and saved into slot 1.
  void SaveDemo() {
    Start();
    LoadMission(kDemoMission);
    ASSERT_TRUE(VelmorGame::CurrentLevel);
    ASSERT_EQ(VelmorGame::Save(1, ""), 0);
  }

  std::string Slot(int n) const { return DataFolder() + "Saves/Save" + std::to_string(n) + "/"; }

  static void ExpectAtTheMainMenuWith(const std::string& message) {
    EXPECT_FALSE(VelmorGame::CurrentMission);
    EXPECT_FALSE(VelmorGame::CurrentLevel);
    EXPECT_EQ(VelmorInterfaceManager::IsShown(VelmorInterfaceManager::MainMenu), 1);
    EXPECT_EQ(VelmorInterfaceManager::IsShown(VelmorInterfaceManager::LoadingScreen), 0);
    EXPECT_EQ(VelmorFadingMessage::SmallCaption.rfind(message, 0), 0u)
        << VelmorFadingMessage::SmallCaption;
  }

  // A few more steps, then the game's own shutdown and the end of the process, in a child.
  static void ExpectAnOrderlyEnd() {
    for (int i = 0; i < 30; ++i) VelmorGame::Game->Update();
    EXPECT_EXIT(
        {
          VelmorGame::Game->ShutdownGame();
          VelmorGame::Shutdown();
          std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
  }
};

TEST_F(BadLevelTest, ALevelNamingAMissingMeshReturnsToTheMainMenuWithAMessage) {
  CopyDemoLevel("NoMesh", "Meshes/Props/Crate.x", "Meshes/Props/NoSuchCrate.x");
  Start();
  LoadMission("Missions/NoMesh.xml");
  ExpectAtTheMainMenuWith("Mission Missions/NoMesh.xml could not be loaded: ");
  EXPECT_NE(VelmorFadingMessage::SmallCaption.find("Mesh Failed To Load"), std::string::npos);
  EXPECT_NE(Errors().find("Mission Missions/NoMesh.xml could not be loaded"), std::string::npos);
  // The game goes on: the demo mission loads after it.
  LoadMission(kDemoMission);
  EXPECT_TRUE(VelmorGame::CurrentLevel);
  ExpectAnOrderlyEnd();
}

TEST_F(BadLevelTest, AMissionWhoseLevelLiesOutsideTheGamesDataIsRefused) {
  TempDir elsewhere;
  fs::copy(base_.Path() / "Levels/Demo", elsewhere.Path(), fs::copy_options::recursive);
  const std::string absolute = elsewhere.File("Level.xml");
  const std::string climbing = fs::relative(absolute, base_.Path()).string();
  ASSERT_EQ(climbing.rfind("../", 0), 0u);
  Start();
  for (const std::string& level : {absolute, climbing}) {
    fs::copy_file(base_.File(kDemoMission), base_.File("Missions/Outside.xml"),
                  fs::copy_options::overwrite_existing);
    Replace(base_.File("Missions/Outside.xml"), kDemoLevel, level);
    LoadMission("Missions/Outside.xml");
    ExpectAtTheMainMenuWith(
        "Mission Missions/Outside.xml could not be loaded: its level is missing or broken");
    EXPECT_NE(Errors().find("LevelFile \"" + level + "\" is not a path inside"), std::string::npos);
  }
}

TEST_F(BadLevelTest, ALevelWithoutItsPathSystemLoadsAndTheGameEndsInOrder) {
  CopyDemoLevel("NoPaths", "Name=\"Demo\"", "Name=\"NoPaths\"");
  fs::remove_all(base_.Path() / "Levels/NoPaths/PathSystem");
  Start();
  LoadMission("Missions/NoPaths.xml");
  EXPECT_TRUE(VelmorGame::CurrentLevel);
  ExpectAnOrderlyEnd();
}

// A level saved uncompiled is compiled as it loads; a floor scaled far past any level (or to no
// finite size) makes no grid, at once, rather than keeping the load busy for minutes and
// gigabytes, and the game goes on as for a level without its grid.
TEST_F(BadLevelTest, ALevelCompiledAsItLoadsRefusesAFloorBeyondAnyLevel) {
  Start();
  for (const char* scale : {"400", "1e20"}) {
    SCOPED_TRACE(scale);
    const std::string name = std::string("Huge") + (scale[1] == 'e' ? "Inf" : "Wide");
    CopyDemoLevel(name, "FloorScale=\"1.00000000\"", std::string("FloorScale=\"") + scale + "\"");
    Replace(base_.File("Levels/" + name + "/Level.xml"), " Compiled=\"True\"",
            " Compiled=\"False\"");
    Replace(base_.File("Levels/" + name + "/Level.xml"), "PathSystemCompiled=\"True\"",
            "PathSystemCompiled=\"False\"");
    LoadMission("Missions/" + name + ".xml");
    ASSERT_TRUE(VelmorGame::CurrentLevel);
    EXPECT_FALSE(VelmorGame::CurrentLevel->PathSystem);
    EXPECT_NE(Errors().find("tiles a side a level may compile; it has no tile grid"),
              std::string::npos)
        << Errors();
  }
  ExpectAnOrderlyEnd();
}

// A floor of some four hundred tiles a side is inside what any level needs by far, and compiling it
// as a saved game loads cost most of a minute and gigabytes: it makes no grid either.
TEST_F(BadLevelTest, ALevelCompiledAsItLoadsRefusesAFloorOfHundredsOfTilesASide) {
  Start();
  CopyDemoLevel("Broad", "FloorScale=\"1.00000000\"", "FloorScale=\"30\"");
  Replace(base_.File("Levels/Broad/Level.xml"), " Compiled=\"True\"", " Compiled=\"False\"");
  Replace(base_.File("Levels/Broad/Level.xml"), "PathSystemCompiled=\"True\"",
          "PathSystemCompiled=\"False\"");
  LoadMission("Missions/Broad.xml");
  ASSERT_TRUE(VelmorGame::CurrentLevel);
  EXPECT_FALSE(VelmorGame::CurrentLevel->PathSystem);
  EXPECT_NE(Errors().find("beyond the 256 tiles a side a level may compile"), std::string::npos)
      << Errors();
  ExpectAnOrderlyEnd();
}

TEST_F(BadLevelTest, ASavedGameWithoutItsGridLoadsAndTheGameEndsInOrder) {
  SaveDemo();
  ASSERT_TRUE(fs::is_directory(Slot(1) + "PathSystem"));
  fs::remove_all(Slot(1) + "PathSystem");
  LoadSlot(1);
  EXPECT_TRUE(VelmorGame::CurrentLevel);
  ExpectAnOrderlyEnd();
}

TEST_F(BadLevelTest, ASavedGameWhoseLevelClimbsOutOfTheSavesFolderIsRefused) {
  SaveDemo();
  // A level file beside the user's data folder, named by the slot's mission.
  const std::string outside = UserDataFolder() + "Elsewhere/Level.xml";
  WriteFile(outside, ReadFile(Slot(1) + "Level.xml"));
  Replace(Slot(1) + "Mission.xml", "LevelFile=\"Save1/Level.xml\"",
          "LevelFile=\"../../../Elsewhere/Level.xml\"");
  const auto running = VelmorGame::CurrentMission;
  LoadSlot(1);
  EXPECT_EQ(VelmorGame::CurrentMission, running);
  EXPECT_EQ(VelmorFadingMessage::SmallCaption, "Saved game 1 could not be loaded");
  EXPECT_NE(Errors().find("LevelFile \"../../../Elsewhere/Level.xml\" is not a path inside"),
            std::string::npos);
  ExpectAnOrderlyEnd();
}

}  // namespace
}  // namespace velmor::test
