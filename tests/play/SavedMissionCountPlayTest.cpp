// A saved game keeps the mission's own count, played as a player plays Outpost through the X
// server: the turn ended from the HUD, the game saved from the in-game menu in the squad's second
// turn, one more round played, that save loaded from the menu, and turn after turn ended until the
// garrison's relief ends the mission. The relief comes after the garrison's twelfth turn counted
// over the whole game, the turns before the save included and the round thrown away by the load
// left out.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "foundation/debug/TDebugger.h"
#include "game/interface/VelmorHUD.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/mission/VelmorMission.h"
#include "gui/gadgets/VelmorGUIGadget.h"
#include "gui/gadgets/VelmorGUIImageMapItems.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "tests/play/InGameMenuSupport.h"
#include "tests/play/OutpostPlayTest.h"
#include "tests/support/Files.h"

namespace velmor::test {
namespace {

using Screens = VelmorInterfaceManager;

// The debug log, its older part (moved aside past its limit) first.
std::string Log() {
  TDebugger::Flush();
  const std::string older = VelmorGame::DataFolder + "VDebug.1.txt";
  return (std::filesystem::exists(older) ? ReadFile(older) : std::string()) +
         ReadFile(VelmorGame::DataFolder + "VDebug.txt");
}

class SavedMissionCountPlayTest : public OutpostPlayTest {
 protected:
  // The turn ended from the HUD's button and its question, and the garrison's turn played until
  // the squad has the turn again (or the mission is over).
  static void EndTheTurn(PlayerScript& player, int& ended) {
    player
        .WaitUntil(
            "the squad's turn", [] { return SquadsTurn() || MissionOver(); }, 6000)
        .OnlyIf([] { return !MissionOver(); },
                [&] {
                  player.Wait(5)
                      .Click([] { return GadgetMiddle(*VelmorHUD::EndTurnButton()); })
                      .WaitUntil(
                          "the end-turn question",
                          [] { return Shown(Screens::EndTurn) || MissionOver(); }, 120)
                      .Click([] { return GadgetMiddle(*Gadget(Screens::EndTurn, "YesButton")); })
                      .WaitUntil(
                          "the squad's turn over",
                          [] {
                            return MissionOver() ||
                                   (VelmorGame::CurrentPlayer &&
                                    VelmorGame::CurrentPlayer->Team != VelmorPlayer::TEAM_GOODIES);
                          },
                          300)
                      .Do([&ended] { ++ended; })
                      .WaitUntil(
                          "the squad's turn back", [] { return SquadsTurn() || MissionOver(); },
                          6000);
                });
  }
};

TEST_F(SavedMissionCountPlayTest, TheReliefComesAfterTheGarrisonsTwelfthTurnAcrossASaveAndLoad) {
  XTestInput hands;
  ASSERT_TRUE(hands.Ok()) << hands.Error();
  PlayerScript player(hands);
  // The squad's turns ended, before the save, between the save and the load, and after the load.
  int before = 0, thrownAway = 0, after = 0;
  bool loaded = false, failed = false;
  std::string log;

  EndTheTurn(player, before);
  player.WaitUntil("the squad's second turn", SquadsTurn, 6000);
  OpenInGameMenuPage(player, "SaveButton", "SaveGame");
  player.Click([] { return ScreenGadgetMiddle("SaveGame", "Save1Button"); })
      .WaitUntil(
          "the game saved",
          [] {
            return SquadsTurn() && std::filesystem::exists(VelmorGame::DataFolder + "Saves/Save1");
          },
          600);
  EndTheTurn(player, thrownAway);
  player.WaitUntil("the squad's third turn", SquadsTurn, 6000);
  OpenInGameMenuPage(player, "LoadButton", "LoadGameInGame");
  player.Click([] { return ScreenGadgetMiddle("LoadGameInGame", "Load1Button"); })
      .WaitUntil(
          "the saved game loaded", [] { return SquadsTurn(); }, 1200)
      .Do([&] { loaded = true; });
  for (int turn = 0; turn < 14; ++turn) EndTheTurn(player, after);
  player.WaitUntil("the mission over", MissionOver, 600).Do([&] {
    failed = Shown(Screens::MissionFailed);
    log = Log();
  });

  const int code = PlayOutpost(hands, player, 200000);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(player.Failure(), "");
  EXPECT_TRUE(loaded);
  EXPECT_EQ(before, 1);
  EXPECT_EQ(thrownAway, 1);
  // The mission failed by the relief, and on the garrison's twelfth turn: the squad's first turn
  // before the save and eleven after the load.
  EXPECT_TRUE(failed);
  EXPECT_NE(log.find("Outpost: the garrison's relief has arrived"), std::string::npos);
  EXPECT_EQ(before + after, 12);
}

}  // namespace
}  // namespace velmor::test
