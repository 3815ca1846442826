// A level from a mod or a shared saved game names its meshes: a name that leads out of the game (an
// absolute one, one that climbs out with "..") is not read, and the refusal names the file and the
// level that named it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/shell/app/VelmorGame.h"
#include "game/world/level/VelmorArea.h"
#include "game/world/level/VelmorLevel.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/TestPaths.h"
#include "tests/support/XmlElements.h"

namespace fs = std::filesystem;

namespace velmor::test {
namespace {

class LevelResourceFoldersTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    const fs::path data = fs::path(VELMOR_FIXTURE_DIR).parent_path().parent_path() / "data";
    for (const char* tree : {"Missions", "Levels", "Meshes", "Particles", "Textures"}) {
      fs::copy(data / tree, base_.Path() / tree, fs::copy_options::recursive);
    }
  }
};

TEST_F(LevelResourceFoldersTest, AMeshNamedOutsideTheGameIsRefusedByNameAndItsLevelWithIt) {
  TempDir outside;
  fs::copy_file(base_.Path() / "Levels/Demo/Floor.x", outside.Path() / "Floor.x");
  const std::string absolute = outside.File("Floor.x");
  const std::string climbing = fs::relative(outside.Path() / "Floor.x", base_.Path()).string();
  ASSERT_EQ(climbing.rfind("../", 0), 0u) << climbing;
  const std::string level = base_.File("Levels/Demo/Level.xml");
  VelmorGame& game = Start();
  DrainWindowMessages();
  for (const std::string& name : {absolute, climbing}) {
    SCOPED_TRACE(name);
    SetAttributeInFile(level, "Object", "AreaName", "Floor", "BaseMeshFilenameAndPath", name);
    VelmorGame::LoadMission("Missions/Demo/Mission.xml");
    game.Render();
    game.Update();
    const std::string errors = Errors();
    // Refused as a missing mesh is: the level is not loaded, and the log says which name and why.
    EXPECT_NE(errors.find("File \"" + name +
                          "\" named by Levels/Demo/Level.xml is outside the game's data, mod "
                          "and per-user folders: not read"),
              std::string::npos)
        << errors;
    EXPECT_NE(errors.find("Mission Missions/Demo/Mission.xml could not be loaded: Mesh Failed To "
                          "Load:" +
                          name),
              std::string::npos)
        << errors;
    EXPECT_FALSE(VelmorGame::CurrentLevel);
  }
  // The same level naming its own mesh loads.
  SetAttributeInFile(level, "Object", "AreaName", "Floor", "BaseMeshFilenameAndPath",
                     "Levels/Demo/Floor.x");
  VelmorGame::LoadMission("Missions/Demo/Mission.xml");
  game.Render();
  game.Update();
  ASSERT_TRUE(VelmorGame::CurrentLevel) << Errors();
  EXPECT_TRUE(VelmorGame::CurrentLevel->GetArea("Floor")->BaseMesh);
}

}  // namespace
}  // namespace velmor::test
