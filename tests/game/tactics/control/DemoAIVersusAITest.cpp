// Computer turns on the demo mission from the game's own data, headless, through the controller
// the game steps: a raider that cannot see the squad moves, then shoots and ends its turn; and the
// whole mission played by the computer on both sides, the squad's side given to a computer player
// by --ai-versus-ai and the game's random numbers seeded by --seed, as a user would start such a
// run. The same seed plays the same game, order for order and hit for hit; another seed another.
// A mission that plays itself skips its cutscenes; the computer turn of a game with a player
// skips them as the watching player does (their dialogue waits for a click).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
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
#include "gui/system/VelmorInterface.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "tests/game/tactics/control/SelfPlayTestSupport.h"

namespace velmor::test {
namespace {

constexpr int kTurnLimit = 12;
constexpr const char* kDemo = "Missions/Demo/Mission.xml";
// What seed 7 plays out, both sides computer-driven: one line to update when the rules or the data
// change the game the seed gives.
constexpr const char* kSeedSevenResult = "Mission Failed, turn 2: Soldier 0 HP, Raider 60 HP";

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
    const auto shown = [](VelmorInterfaceManager::Screen s) {
      const auto& screen = VelmorInterfaceManager::Get(s);
      return screen && screen->Hidden == 0;
    };
    std::ostringstream result;
    result << (shown(VelmorInterfaceManager::MissionComplete) ? "Mission Complete"
               : shown(VelmorInterfaceManager::MissionFailed) ? "Mission Failed"
                                                              : "no result")
           << ", turn " << VelmorGame::TurnNumber << ": Soldier "
           << (soldier ? soldier->HitPoints : 0) << " HP, Raider "
           << (raider ? raider->HitPoints : 0) << " HP";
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

// The raider's turn against the sergeant where the opening leaves him, the demo's data as it
// ships, from two seeds: one whose shots all hit, one whose first shot misses. Each seed's resolved
// attacks are pinned (a change of the rules or the data that changes what a seed gives is its one
// entry here).
struct RaiderTurnCase {
  const char* seed;
  std::vector<std::string> attacks;  // the debug log's lines of the resolved attacks, in order
};
const RaiderTurnCase kRaiderTurns[] = {
    {"1",
     {"Attack: Raider hit Soldier: 10 HP lost, 50 HP left",
      "Attack: Raider hit Soldier: 12 HP lost, 38 HP left",
      "Attack: Raider hit Soldier: 12 HP lost, 26 HP left"}},
    {"4",
     {"Attack: Raider missed Soldier", "Attack: Raider hit Soldier: 12 HP lost, 48 HP left",
      "Attack: Raider hit Soldier: 8 HP lost, 40 HP left"}},
};

TEST_F(DemoAIVersusAITest, AComputerTurnMovesShootsAndEnds) {
  for (const RaiderTurnCase& c : kRaiderTurns) {
    SCOPED_TRACE(std::string("seed ") + c.seed);
    CommandLine({"--seed", c.seed});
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
    ASSERT_TRUE(raider->Weapon);
    const int startX = raider->PathNode->MapX, startZ = raider->PathNode->MapZ;
    const int soldierHP = soldier->HitPoints;

    VelmorGame::EndTurn();
    ASSERT_EQ(VelmorGame::CurrentPlayer->Team, 2);
    const int soldierDefence = soldier->PassiveDefenseActionPoints;
    for (int i = 0; i < 6000 && VelmorGame::CurrentPlayer->Team != 1; ++i) Step(game);
    ASSERT_EQ(VelmorGame::CurrentPlayer->Team, 1);

    const std::vector<std::string> log = OrdersAndHits();
    std::ostringstream all;
    for (const std::string& line : log) all << line << "\n";
    // Its first order was a move, it moved, an attack on the squad's soldier followed and was
    // resolved as the seed gives, and its scripts ended its turn.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front().rfind("AI order: Raider WalkToNode", 0), 0u) << all.str();
    EXPECT_TRUE(raider->PathNode->MapX != startX || raider->PathNode->MapZ != startZ) << all.str();
    EXPECT_TRUE(Contains(log, "AI order: Raider AttackActor")) << all.str();
    // Each attack resolved as the seed gives. A miss leaves the soldier's hit points alone; a hit
    // takes what its line says, within what the sidearm's damage roll can give through his armour,
    // his passive defence (each hit uses up ten of its points) and the mission's difficulty; what
    // he has left at the end is what the last line says.
    std::vector<std::string> attacks;
    for (const std::string& line : log) {
      if (line.rfind("Attack: ", 0) == 0) attacks.push_back(line);
    }
    EXPECT_EQ(attacks, c.attacks) << all.str();
    const VelmorWeapon& sidearm = *raider->Weapon;
    const double received = soldier->GetDamageModifier();
    const double front =
        (100 - soldier->GetArmorValue(VelmorActor::HITDIRECTION_FRONT, sidearm.DamageType)) * 0.01;
    const double back =
        (100 - soldier->GetArmorValue(VelmorActor::HITDIRECTION_BACK, sidearm.DamageType)) * 0.01;
    const std::string hit = "Attack: Raider hit Soldier: ";
    int hitPoints = soldierHP, defence = soldierDefence;
    for (const std::string& attack : attacks) {
      SCOPED_TRACE(attack);
      if (attack == "Attack: Raider missed Soldier") continue;
      ASSERT_EQ(attack.rfind(hit, 0), 0u);
      const int lost = std::atoi(attack.c_str() + hit.size());
      const double passive = 1.0 - 0.05 * std::min(defence, 10);
      defence = std::max(defence - 10, 0);
      const auto loss = [&](double damage) {
        return static_cast<int>(received * static_cast<int>(damage * passive));
      };
      EXPECT_GE(lost, loss(sidearm.MinimumDamage * std::min(front, back)));
      EXPECT_LE(lost, loss(std::min<double>(sidearm.MaximumDamage,
                                            sidearm.MaximumDamage * std::max(front, back))));
      hitPoints -= lost;
      EXPECT_EQ(attack,
                hit + std::to_string(lost) + " HP lost, " + std::to_string(hitPoints) + " HP left");
    }
    EXPECT_EQ(soldier->HitPoints, hitPoints);
    EXPECT_EQ(log.back(), "AI order: Raider EndTurn") << all.str();
    const std::string errors = ReadErrors(GameFolder());
    EXPECT_EQ(errors.find("did not end its turn"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("Script Error"), std::string::npos) << errors;
    EndGame();
  }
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

  // The seed's own game: the result screen, the turn and who is left standing how hurt.
  EXPECT_EQ(first.result, kSeedSevenResult) << all.str();
  EXPECT_EQ(again.result, first.result);
  EXPECT_EQ(again.log, first.log);
  EXPECT_NE(other.log, first.log) << first.result << " / " << other.result;
}

}  // namespace
}  // namespace velmor::test
