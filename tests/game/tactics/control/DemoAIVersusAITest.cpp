// Computer turns on the demo mission from the game's own data, headless, through the controller
// the game steps: a raider that cannot see the squad moves, then shoots and ends its turn; and the
// whole mission played by the computer on both sides, the squad's side given to a computer player
// by --ai-versus-ai and the game's random numbers seeded by --seed, as a user would start such a
// run. The same seed plays the same game, order for order and hit for hit; another seed another.
// A mission that plays itself skips its cutscenes; the computer turn of a game with a player
// skips them as the watching player does (their dialogue waits for a click).

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "game/actors/VelmorActor.h"
#include "game/script/cutscenes/VelmorCutscene.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorLevel.h"
#include "tests/game/tactics/control/SelfPlayTestSupport.h"

namespace velmor::test {
namespace {

constexpr int kTurnLimit = 12;
constexpr const char* kDemo = "Missions/Demo/Mission.xml";

class DemoAIVersusAITest : public SelfPlayTest {
 protected:
  // One game step; a cutscene that has begun is skipped first, as the watching player skips it.
  static void Step(VelmorGame& game) {
    if (!VelmorCutscene::ActiveEvents().empty()) VelmorCutscene::SkipToEnd();
    game.Update();
  }

  struct Outcome {
    bool reachedEnd = false;
    std::vector<std::string> log;
    std::string result;
    std::string errors;
    // The team of the soldier that gave the first computer order (0 when none did).
    int firstOrderTeam = 0;
  };

  // The demo mission played by the computer on both sides from `seed`, to its end (the game
  // pauses on the mission's result) or to the turn limit; then the game is shut down.
  Outcome PlayItself(const std::string& seed) {
    Outcome outcome;
    CommandLine({"--ai-versus-ai", "--seed", seed});
    VelmorGame& game = Loaded(kDemo);
    EXPECT_TRUE(VelmorGame::CurrentLevel);
    if (!VelmorGame::CurrentLevel) return outcome;
    for (int i = 0;
         i < 40000 && VelmorGame::IsPaused() == 0 && VelmorGame::TurnNumber <= kTurnLimit; ++i) {
      game.Update();
    }
    auto soldier = Actor("Soldier");
    auto raider = Actor("Raider");
    std::ostringstream result;
    result << "ended " << VelmorGame::IsPaused() << " turn " << VelmorGame::TurnNumber
           << " Soldier " << (soldier ? soldier->HitPoints : 0) << " Raider "
           << (raider ? raider->HitPoints : 0);
    outcome.result = result.str();
    outcome.reachedEnd = VelmorGame::IsPaused() == 1 || VelmorGame::TurnNumber > kTurnLimit;
    outcome.log = OrdersAndHits();
    for (const std::string& line : outcome.log) {
      if (line.rfind("AI order: ", 0) != 0) continue;
      const std::string rest = line.substr(std::string("AI order: ").size());
      const auto first = Actor(rest.substr(0, rest.find(' ')).c_str());
      if (first) outcome.firstOrderTeam = first->Team;
      break;
    }
    if (VelmorGame::IsPaused() == 1) {
      // Once its result is in, the mission plays no more.
      for (int i = 0; i < 100; ++i) game.Update();
      EXPECT_EQ(OrdersAndHits(), outcome.log) << outcome.result;
    }
    outcome.errors = ReadErrors(GameFolder());
    EndGame();
    return outcome;
  }
};

TEST_F(DemoAIVersusAITest, AComputerTurnMovesShootsAndEnds) {
  VelmorGame& game = Loaded(kDemo);
  ASSERT_TRUE(VelmorGame::CurrentLevel);
  // The squad's turn comes once the opening has played.
  for (int i = 0; i < 2000 && VelmorGame::ActionMode != VelmorGame::ACTIONMODE_MOVE; ++i) {
    Step(game);
  }
  ASSERT_EQ(VelmorGame::ActionMode, VelmorGame::ACTIONMODE_MOVE);
  auto raider = Actor("Raider");
  auto soldier = Actor("Soldier");
  ASSERT_TRUE(raider && soldier && raider->PathNode && soldier->PathNode);
  // The opening leaves the sergeant a tile short of the doorway; the raider's walk up and shot
  // are played against him standing in front of it.
  ASSERT_EQ(soldier->SetMapLocation(VelmorGame::CurrentLevel->PathSystem->GetNode(6, 2)), 0);
  // The raider's sidearm is only any use close up: from its post its chance is poor, so it must
  // move closer before it shoots.
  ASSERT_TRUE(raider->Weapon);
  VelmorWeapon& sidearm = *raider->Weapon;
  sidearm.NearRange = 6.0f;
  sidearm.MiddleRange = 6.5f;
  sidearm.FarRange = 7.0f;
  sidearm.NearAccuracy = sidearm.MiddleAccuracy = sidearm.FarAccuracy = 0.1f;
  // A fit raider: points enough to walk up and still shoot (its turn refills them).
  raider->MaximumActionPoints = 120;
  const int startX = raider->PathNode->MapX, startZ = raider->PathNode->MapZ;
  const int soldierHP = soldier->HitPoints;

  VelmorGame::EndTurn();
  ASSERT_EQ(VelmorGame::CurrentPlayer->Team, 2);
  for (int i = 0; i < 6000 && VelmorGame::CurrentPlayer->Team != 1; ++i) Step(game);
  ASSERT_EQ(VelmorGame::CurrentPlayer->Team, 1);

  const std::vector<std::string> log = OrdersAndHits();
  std::ostringstream all;
  for (const std::string& line : log) all << line << "\n";
  // Its first order was a move, it moved, an attack on the squad's soldier followed and was
  // resolved (a hit costs the soldier hit points, a miss is logged), and its scripts ended its
  // turn.
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front().rfind("AI order: Raider WalkToNode", 0), 0u) << all.str();
  EXPECT_TRUE(raider->PathNode->MapX != startX || raider->PathNode->MapZ != startZ) << all.str();
  EXPECT_TRUE(Contains(log, "AI order: Raider AttackActor")) << all.str();
  const bool hit = Contains(log, "Attack: Raider hit Soldier");
  EXPECT_TRUE(hit || Contains(log, "Attack: Raider missed Soldier")) << all.str();
  if (hit) {
    EXPECT_LT(soldier->HitPoints, soldierHP);
  }
  EXPECT_EQ(log.back(), "AI order: Raider EndTurn") << all.str();
  const std::string errors = ReadErrors(GameFolder());
  EXPECT_EQ(errors.find("did not end its turn"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("Script Error"), std::string::npos) << errors;
}

TEST_F(DemoAIVersusAITest, TheMissionPlaysItselfTheSameWayFromTheSameSeed) {
  const Outcome first = PlayItself("7");
  const Outcome again = PlayItself("7");
  const Outcome other = PlayItself("8");

  std::ostringstream all;
  for (const std::string& line : first.log) all << line << "\n";
  // Both sides gave orders and fired, and the game reached its end or the turn limit.
  EXPECT_TRUE(first.reachedEnd) << first.result;
  EXPECT_TRUE(Contains(first.log, "AI order: Soldier ")) << all.str();
  EXPECT_TRUE(Contains(first.log, "AI order: Raider ")) << all.str();
  EXPECT_TRUE(Contains(first.log, "Attack: ")) << all.str();
  // The squad moves first: the opening's selection of its first soldier does not cost it turn 1.
  EXPECT_EQ(first.firstOrderTeam, 1) << all.str();
  EXPECT_EQ(first.errors.find("Script Error"), std::string::npos) << first.errors;

  EXPECT_EQ(again.result, first.result);
  EXPECT_EQ(again.log, first.log);
  EXPECT_NE(other.log, first.log) << first.result << " / " << other.result;
}

}  // namespace
}  // namespace velmor::test
