// The demo mission's raider plays its turns with the demo's behaviour scripts (data/Scripts/AI), as
// in a game: the squad ends its turn, the computer players take theirs and the turn comes back.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/actions/VelmorActorActionQueue.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/mission/VelmorMission.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/TestPaths.h"

namespace fs = std::filesystem;

namespace velmor::test {
namespace {

class DemoAITurnTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    const fs::path data = fs::path(VELMOR_FIXTURE_DIR).parent_path().parent_path() / "data";
    for (const char* tree : {"Missions", "Levels", "Meshes"}) {
      fs::copy(data / tree, base_.Path() / tree, fs::copy_options::recursive);
    }
    fs::copy(data / "Scripts" / "AI", base_.Path() / "Scripts" / "AI", fs::copy_options::recursive);
    fs::create_directories(base_.Path() / "Scripts" / "Bindings");
    fs::copy_file(data / "Scripts" / "Bindings" / "AI.lua",
                  base_.Path() / "Scripts" / "Bindings" / "AI.lua");
  }

  // The demo mission loaded and settled, with the squad's turn running.
  VelmorGame& Loaded() {
    VelmorGame& game = Start();
    DrainWindowMessages();
    VelmorGame::LoadMission("Missions/Demo/Mission.xml");
    game.Render();
    game.Update();
    EXPECT_TRUE(VelmorGame::CurrentLevel);
    if (!VelmorGame::CurrentLevel) return game;
    // Levels do not read the soldiers' teams from their definitions yet.
    VelmorGame::CurrentLevel->GetActor("Soldier")->Team = 1;
    VelmorGame::CurrentLevel->GetActor("Raider")->Team = 2;
    // The mission starts once settled, with its intro; the squad's turn is the player's once the
    // intro has played, the world has settled after it, and the first soldier is selected (its
    // selection plays through the queue and leaves it in move mode).
    const auto playing = [] {
      const int mode = VelmorGame::ActionMode;
      return mode == VelmorGame::ACTIONMODE_BUSY || mode == VelmorGame::ACTIONMODE_CUTSCENE ||
             mode == VelmorGame::ACTIONMODE_WAITFORTURNTOEND ||
             VelmorGame::CurrentMission->Started == 0 ||
             VelmorActorActionQueue::IsProcessing() == 1;
    };
    for (int i = 0; i < 2000 && playing(); ++i) game.Update();
    EXPECT_EQ(VelmorGame::ActionMode, VelmorGame::ACTIONMODE_MOVE);
    return game;
  }

  // Steps the game until the squad's turn comes back (at most `limit` steps); the steps taken.
  static int PlayComputerTurns(VelmorGame& game, int limit) {
    int steps = 0;
    while (steps < limit && VelmorGame::CurrentPlayer && VelmorGame::CurrentPlayer->Team != 1) {
      game.Update();
      ++steps;
    }
    return steps;
  }

  static std::vector<std::string> Matching(const std::vector<std::string>& lines,
                                           const std::string& part) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
      if (line.find(part) != std::string::npos) out.push_back(line);
    }
    return out;
  }
};

TEST_F(DemoAITurnTest, TheRaiderTakesItsTurnWithTheDemoScriptsAndHandsItBack) {
  VelmorGame& game = Loaded();
  ASSERT_TRUE(VelmorGame::CurrentLevel);
  auto raider = VelmorGame::CurrentLevel->GetActor("Raider");
  ASSERT_TRUE(raider && raider->PathNode);
  const int startX = raider->PathNode->MapX, startZ = raider->PathNode->MapZ;
  const int points = raider->ActionPoints;

  VelmorGame::EndTurn();
  ASSERT_EQ(VelmorGame::CurrentPlayer->Team, 2);
  const int steps = PlayComputerTurns(game, 4000);
  ASSERT_EQ(VelmorGame::CurrentPlayer->Team, 1) << "after " << steps << " steps";

  // The raider was driven by its scripts: bound, a state chosen, orders played.
  const std::vector<std::string> log = LogLines();
  EXPECT_FALSE(Matching(log, "BindActor:Raider").empty());
  EXPECT_FALSE(Matching(log, "Soldier AI:").empty());
  // Seeing no one and hearing nothing, it scouted: it left its post for the tile with the widest
  // view and paid for the walk.
  EXPECT_FALSE(Matching(log, "Soldier AI: scouting").empty());
  EXPECT_TRUE(raider->PathNode->MapX != startX || raider->PathNode->MapZ != startZ);
  EXPECT_LT(raider->ActionPoints, points);
  EXPECT_EQ(raider->State, 15);
  // Its scripts ended its turn themselves, without faults.
  const std::string errors = Errors();
  EXPECT_EQ(errors.find("did not end its turn"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("Script Error"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("Multiple"), std::string::npos) << errors;
}

}  // namespace
}  // namespace velmor::test
