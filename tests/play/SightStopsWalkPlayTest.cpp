// A walk that a new sighting cuts short, played through the X server on Outpost's first turn: the
// sergeant, facing north, is sent three tiles east. His first turn step brings a raider into view,
// so the walk stops there, after the turn alone, as planned walks stop where an enemy comes into
// sight. The player is told so in the HUD's message, naming the soldier; the same order given again
// walks him.

#include <gtest/gtest.h>

#include <string>

#include "game/actors/VelmorActor.h"
#include "game/interface/VelmorHUD.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "gui/gadgets/VelmorGUIGadget.h"
#include "gui/gadgets/VelmorGUIImageMapItems.h"
#include "tests/play/NewGameSupport.h"
#include "tests/play/OutpostPlayTest.h"
#include "tests/play/SquadMoveSupport.h"

namespace velmor::test {
namespace {

// What the HUD's fading message says while it is up; empty otherwise.
std::string Message() {
  const VelmorGUIGadget* label = Gadget(VelmorInterfaceManager::MainGameHUD, "FadingMessageLabel");
  return label && label->Hidden == 0 ? label->Caption : std::string();
}

class SightStopsWalkPlayTest : public OutpostPlayTest {};

TEST_F(SightStopsWalkPlayTest, AWalkStoppedByASightingAfterItsTurnSaysSoAndTheSameOrderThenWalks) {
  XTestInput hands;
  ASSERT_TRUE(hands.Ok()) << hands.Error();
  PlayerScript player(hands);
  NodePtr start, target;
  int facing = -1, pointsBefore = -1, seenBefore = -1;
  int facingAfter = -1, pointsAfter = -1, seenAfter = -1;
  NodePtr stoppedAt, walkedTo;
  std::string name, message;

  const auto order = [&] {
    player.Click([] { return GadgetMiddle(*VelmorHUD::Button(VelmorHUD::Move)); })
        .Wait(5)
        .Click([&] { return TilePixel(*target); })
        .WaitUntil(
            "the walk's preview", [] { return Previewed(*Actor("Hale")); }, 60)
        .Wait(3)
        .Click([&] { return TilePixel(*target); })
        .Wait(10)
        .WaitUntil("the order played", SquadsTurn, 900);
  };

  player.WaitUntil("the squad's first turn", SquadsTurn, 900).Wait(10);
  PutBriefingAway(player);
  player.Do([&] {
    const auto hale = Actor("Hale");
    name = hale->GetDisplayName();
    start = hale->PathNode;
    facing = hale->StandardDirection;
    pointsBefore = hale->ActionPoints;
    seenBefore = static_cast<int>(hale->VisibleActors.size());
    target = VelmorGame::CurrentLevel->PathSystem->GetNode(start->MapX + 3, start->MapZ);
  });
  order();
  player.Do([&] {
    const auto hale = Actor("Hale");
    stoppedAt = hale->PathNode;
    facingAfter = hale->StandardDirection;
    pointsAfter = hale->ActionPoints;
    seenAfter = static_cast<int>(hale->VisibleActors.size());
    message = Message();
  });
  order();
  player.Do([&] { walkedTo = Actor("Hale")->PathNode; });

  ASSERT_EQ(PlayOutpost(hands, player, 4000), 0);
  EXPECT_EQ(player.Failure(), "");
  ASSERT_TRUE(player.Done());
  ASSERT_TRUE(start && target);

  // The opening this test stands on: facing north, the raider comes into view as he turns east.
  EXPECT_EQ(facing, 1);
  EXPECT_EQ(stoppedAt, start) << "the first order walked";
  EXPECT_NE(facingAfter, facing) << "he did not turn";
  EXPECT_EQ(pointsAfter, pointsBefore) << "a turn costs nothing";
  EXPECT_GT(seenAfter, seenBefore) << "no enemy came into view";
  // Told why the click did not walk him.
  EXPECT_EQ(message, name + " spots an enemy and stops.");
  // The same order again walks.
  EXPECT_NE(walkedTo, start) << "the second order did not walk";
}

}  // namespace
}  // namespace velmor::test
