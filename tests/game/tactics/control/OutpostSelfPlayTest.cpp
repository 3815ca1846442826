// The Outpost mission played by the computer on both sides, headless, as a user starts it with
// "--mission Missions/Outpost/Mission.xml --ai-versus-ai --seed 1" (the mission loaded as that
// switch loads it): it plays to the end the seed gives (one of the garrison down, the radio room
// reached, the whole squad down or the garrison's relief after its 12th turn; the ending, its
// reason and its turn are pinned) within the turn limit, every soldier of both sides takes part,
// and the same seed plays the same game again: the same winner and, order for order, the same log
// of orders.

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/world/level/VelmorLevel.h"
#include "gui/system/VelmorInterface.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "tests/game/tactics/control/SelfPlayTestSupport.h"
#include "tests/support/OutpostEndTestSupport.h"

namespace velmor::test {
namespace {

constexpr const char* kOutpost = "Missions/Outpost/Mission.xml";
// The garrison's relief ends the mission after its 12th turn, within the game's 12th turn.
constexpr int kTurnLimit = 12;
// What seed 1 plays out: the result screen, why and the game's turn (OutpostEndTestSupport.h).
// A change of the rules or the data that changes the game the seed gives is this one line.
constexpr const char* kSeedOneEnding = "Mission Failed: the squad down, turn 8";
// Far more steps than a whole mission takes (about 8,000): a game that stops advancing fails here
// instead of running on.
constexpr int kStepLimit = 60000;

class OutpostSelfPlayTest : public SelfPlayTest {
 protected:
  struct Outcome {
    // "Mission Complete", "Mission Failed", both, or "" when neither screen came up.
    std::string winner;
    int turn = 0;
    // The game's orders, one a line, as the debug log holds them.
    std::string orders;
    std::vector<std::string> ordersAndHits;
    // Each soldier's end: hit points and tile.
    std::string soldiers;
    // Soldiers that never left the tile they started on.
    std::vector<std::string> neverMoved;
    std::string errors;
    // What the game logs of its own result.
    std::string resultLine;
    // The result screen, why and the turn, as one line.
    std::string ending;
  };

  static bool Shown(VelmorInterfaceManager::Screen s) {
    const auto& screen = VelmorInterfaceManager::Get(s);
    return screen && screen->Hidden == 0 && screen->Enabled == 1;
  }

  static std::pair<int, int> TileOf(const VelmorActor& soldier) {
    return soldier.PathNode ? std::pair{soldier.PathNode->MapX, soldier.PathNode->MapZ}
                            : std::pair{-1, -1};
  }

  // The mission played from `seed` by the computer on both sides until the game pauses on its
  // result; then the game is shut down.
  Outcome PlayItself(const std::string& seed) {
    Outcome outcome;
    CommandLine({"--ai-versus-ai", "--seed", seed});
    if (HasFatalFailure()) return outcome;
    VelmorGame& game = Loaded(kOutpost);
    EXPECT_TRUE(VelmorGame::CurrentLevel);
    if (!VelmorGame::CurrentLevel) return outcome;

    // Both sides' soldiers by name, with the tile each starts on (a raider who dies leaves the
    // level, so they are held here).
    std::map<std::string, std::shared_ptr<VelmorActor>> soldiers;
    std::map<std::string, std::pair<int, int>> start;
    std::map<std::string, bool> moved;
    for (const auto& [name, object] : VelmorGame::CurrentLevel->ObjectList) {
      auto actor = std::dynamic_pointer_cast<VelmorActor>(object);
      if (!actor || (actor->Team != 1 && actor->Team != 2)) continue;
      soldiers[name] = actor;
      start[name] = TileOf(*actor);
      moved[name] = false;
    }
    EXPECT_EQ(soldiers.size(), 8u);

    for (int i = 0;
         i < kStepLimit && VelmorGame::IsPaused() == 0 && VelmorGame::TurnNumber <= kTurnLimit + 1;
         ++i) {
      game.Update();
      for (const auto& [name, soldier] : soldiers) {
        if (soldier->PathNode && TileOf(*soldier) != start[name]) moved[name] = true;
      }
    }

    // Once its result is in, the game plays no more.
    const std::vector<std::string> atTheEnd = OrdersAndHits();
    for (int i = 0; i < 30; ++i) game.Update();
    EXPECT_EQ(OrdersAndHits(), atTheEnd);
    for (const std::string& line : LinesOf(ReadLog(GameFolder()))) {
      if (line.rfind("Self-play: ", 0) == 0) outcome.resultLine += line;
    }

    const bool complete = Shown(VelmorInterfaceManager::MissionComplete);
    const bool failed = Shown(VelmorInterfaceManager::MissionFailed);
    outcome.winner = complete && failed ? "both"
                     : complete         ? "Mission Complete"
                     : failed           ? "Mission Failed"
                                        : "";
    outcome.turn = VelmorGame::TurnNumber;
    outcome.ending = OutpostEnding();
    std::ostringstream state;
    for (const auto& [name, soldier] : soldiers) {
      const auto [x, z] = TileOf(*soldier);
      state << name << " " << soldier->HitPoints << " HP at " << x << "," << z << "\n";
      if (!moved[name]) outcome.neverMoved.push_back(name);
    }
    outcome.soldiers = state.str();
    outcome.ordersAndHits = OrdersAndHits();
    for (const std::string& line : outcome.ordersAndHits) {
      if (line.rfind("AI order: ", 0) == 0) outcome.orders += line + "\n";
    }
    outcome.errors = ReadErrors(GameFolder());
    EndGame();
    return outcome;
  }
};

// The seed is one whose game runs long enough for every soldier to meet the enemy: in a short
// game the squad may reach the radio room before a guard at his post ever sees it.
TEST_F(OutpostSelfPlayTest, BothSidesPlayTheMissionToItsEndTheSameWayFromTheSameSeed) {
  const Outcome first = PlayItself("1");
  const Outcome again = PlayItself("1");

  // The mission came to the one result the seed gives, for its reason, on its turn.
  EXPECT_EQ(first.ending, kSeedOneEnding) << first.soldiers << first.orders;
  EXPECT_TRUE(first.winner == "Mission Complete" || first.winner == "Mission Failed")
      << "'" << first.winner << "' at turn " << first.turn << "\n"
      << first.soldiers << first.orders;
  EXPECT_LE(first.turn, kTurnLimit);
  EXPECT_EQ(first.resultLine, "Self-play: the mission ended on turn " + std::to_string(first.turn) +
                                  ": " + first.winner);
  // Every soldier of both sides took part: each gave orders and left its first tile, and both
  // sides fired.
  for (const char* name : {"Hale", "Moss", "Reyes", "Vance", "Kell", "Brask", "Orsk", "Vrell"}) {
    EXPECT_NE(first.orders.find(std::string("AI order: ") + name + " "), std::string::npos) << name;
  }
  EXPECT_TRUE(first.neverMoved.empty()) << first.neverMoved.front() << " never moved";
  EXPECT_TRUE(Contains(first.ordersAndHits, "Attack: Hale ") ||
              Contains(first.ordersAndHits, "Attack: Moss ") ||
              Contains(first.ordersAndHits, "Attack: Reyes ") ||
              Contains(first.ordersAndHits, "Attack: Vance "));
  EXPECT_TRUE(Contains(first.ordersAndHits, "Attack: Kell ") ||
              Contains(first.ordersAndHits, "Attack: Brask ") ||
              Contains(first.ordersAndHits, "Attack: Orsk ") ||
              Contains(first.ordersAndHits, "Attack: Vrell "));
  // No script failed, no soldier had its turn ended for it, and the sides' knowledge of each
  // other stayed consistent.
  for (const char* fault : {"Script Error", "did not end its turn", "Houston"}) {
    EXPECT_EQ(first.errors.find(fault), std::string::npos) << first.errors;
  }

  // The same seed, the same game.
  EXPECT_EQ(again.winner, first.winner);
  EXPECT_EQ(again.ending, first.ending);
  EXPECT_EQ(again.turn, first.turn);
  EXPECT_EQ(again.orders, first.orders);
  EXPECT_EQ(again.ordersAndHits, first.ordersAndHits);
  EXPECT_EQ(again.soldiers, first.soldiers);
}

}  // namespace
}  // namespace velmor::test
