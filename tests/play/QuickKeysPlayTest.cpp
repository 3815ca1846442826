// Keys pressed one right after another, as a practised player types them, through the X server:
// a stance key and then a mode key a few game steps later, while the stance change still plays.
// The stance key is taken; the mode key acts then or never: it is not kept to act once the change
// is over (what a button may do is what holds at the press). Pressed again once the game is idle,
// it is taken.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/world/mission/VelmorMission.h"
#include "tests/play/OutpostPlayTest.h"

namespace velmor::test {
namespace {

int SelectedStance() {
  const auto actor = VelmorGame::SelectedActor();
  return actor ? actor->Stance : -1;
}

class QuickKeysPlayTest : public OutpostPlayTest {};

TEST_F(QuickKeysPlayTest, AModeKeyDuringAStanceChangeIsDroppedAndTakenOnceTheChangeIsOver) {
  struct Pair {
    const char* what;
    const char* stanceKey;
    int stance;
    const char* modeKey;
    int mode;
  };
  const std::vector<Pair> pairs = {
      {"run, then turn", "r", VelmorActor::STANCE_RUNNING, "t", VelmorGame::ACTIONMODE_TURN},
      {"walk, then move", "w", VelmorActor::STANCE_STANDING, "m", VelmorGame::ACTIONMODE_MOVE},
      {"duck, then turn", "d", VelmorActor::STANCE_DUCKED, "t", VelmorGame::ACTIONMODE_TURN},
      {"walk, then move", "w", VelmorActor::STANCE_STANDING, "m", VelmorGame::ACTIONMODE_MOVE},
  };
  XTestInput hands;
  ASSERT_TRUE(hands.Ok()) << hands.Error();
  PlayerScript player(hands);
  std::vector<int> stances(pairs.size(), -1), modesAfterQuickKey(pairs.size(), -1),
      awayModes(pairs.size(), -1), modes(pairs.size(), -1);
  player
      .WaitUntil(
          "the squad's first turn",
          [] { return SquadsTurn() && VelmorGame::SelectedActor() != nullptr; }, 900)
      .Wait(10);
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const Pair& p = pairs[i];
    // The other mode first, so that the mode key has something to change.
    const char* away = p.mode == VelmorGame::ACTIONMODE_MOVE ? "t" : "m";
    player.Press(away)
        .WaitUntil("the game idle", SquadsTurn, 300)
        .Wait(10)
        .Press(p.stanceKey)
        // A tenth of a second later: ten game steps of the test's clock.
        .Wait(10)
        .Press(p.modeKey)
        .Wait(5)
        .WaitUntil("the game idle", SquadsTurn, 600)
        .Wait(30)
        .Do([&, i, away] {
          stances[i] = SelectedStance();
          modesAfterQuickKey[i] = VelmorGame::ActionMode;
          awayModes[i] = away[0] == 't' ? VelmorGame::ACTIONMODE_TURN : VelmorGame::ACTIONMODE_MOVE;
        })
        .Press(p.modeKey)
        .Wait(5)
        .WaitUntil("the game idle", SquadsTurn, 300)
        .Wait(10)
        .Do([&, i] { modes[i] = VelmorGame::ActionMode; });
  }

  const int code = PlayOutpost(hands, player, 6000);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(player.Failure(), "");
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    SCOPED_TRACE(pairs[i].what);
    EXPECT_EQ(stances[i], pairs[i].stance);
    EXPECT_EQ(modesAfterQuickKey[i], awayModes[i]) << "the key pressed during the change acted";
    EXPECT_EQ(modes[i], pairs[i].mode);
  }
}

}  // namespace
}  // namespace velmor::test
