// The in-game menu's mod page played through the X server: a mod's Play inside a mission leaves the
// mission, so it asks the question the menu's Main Menu button asks, over the page; No keeps the
// mission and the page, Yes starts the mod, whose yard shows its rusted crates.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/shell/app/VelmorGame.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/mission/VelmorMission.h"
#include "gui/gadgets/VelmorGUIGadget.h"
#include "gui/system/VelmorInterface.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "tests/play/NewGameSupport.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/PlayerScriptSupport.h"

namespace velmor::test {
namespace {

using Screens = VelmorInterfaceManager;

// Looks the screen up afresh on each call and gives null while no interface of that name exists.
// The script's steps dereference the result unchecked, so each use has to come after a wait on
// Asked.
VelmorGUIGadget* Question(const std::string& gadget) {
  const auto screen = VelmorInterface::FindByName("LeaveMission");
  return screen ? screen->GetGadgetByName(gadget) : nullptr;
}

// A screen that exists but is hidden counts as not asked, so the script can wait on this both for
// the question to come up and for it to go away.
bool Asked() {
  const auto screen = VelmorInterface::FindByName("LeaveMission");
  return screen && screen->Hidden == 0;
}

class ModsInGamePlayTest : public PlayTest {
 protected:
  // A failed assertion here is fatal, so gtest skips the test body.
  void SetUp() override {
    PlayTest::SetUp();
    ASSERT_TRUE(DropOpeningCutscene());
  }
};

TEST_F(ModsInGamePlayTest, PlayingAModFromTheMissionAsksBeforeLeavingIt) {
  XTestInput hands;
  ASSERT_TRUE(hands.Ok()) << hands.Error();
  PlayerScript player(hands);
  std::string question, modMission, crateBrushes;
  // These start out false, so a run that ends before the script reaches its checks fails the
  // expectations below.
  bool pageUnderQuestion = false, keptAfterNo = false, leftAfterYes = false;
  // Kept only as an address to compare with: it is never dereferenced and does not keep the first
  // mission alive.
  const VelmorMission* mission = nullptr;
  // The chain only queues steps; they run later, from the callback given to Play. Their lambdas
  // hold references to the locals above, which therefore have to outlive that call.
  player
      .WaitUntil(
          "the soldier's turn", [] { return SquadsTurn(); }, 900)
      .Wait(5)
      .Do([&] { mission = VelmorGame::CurrentMission.get(); })
      .Click([] { return GadgetMiddle(*Gadget(Screens::MainGameHUD, "MenuButton")); })
      .WaitUntil(
          "the in-game menu", [] { return Shown(Screens::MainGameInGameMenu); }, 60)
      .Wait(2)
      .Click([] { return GadgetMiddle(*Gadget(Screens::MainGameInGameMenu, "ModsButton")); })
      .WaitUntil(
          "the mod page", [] { return Shown(Screens::LoadModInGame); }, 60)
      .Wait(2)
      .Click([] { return GadgetMiddle(*Gadget(Screens::LoadModInGame, "Play1Button")); })
      .WaitUntil("the question", Asked, 60)
      .Wait(2)
      .Do([&] {
        question = Question("LeaveMissionPanel")->GetCaption();
        pageUnderQuestion = Shown(Screens::LoadModInGame) && VelmorGame::ModLoadPending == 0;
      })
      .Click([] { return GadgetMiddle(*Question("NoButton")); })
      .WaitUntil(
          "the question answered", [] { return !Asked(); }, 60)
      .Wait(10)
      .Do([&] {
        // The pointer comparison tells the kept mission from a new one put in its place, which a
        // mere non-null check would let through.
        keptAfterNo = Shown(Screens::LoadModInGame) &&
                      VelmorGame::CurrentMission.get() == mission &&
                      VelmorGame::ModLoadPending == 0;
      })
      .Click([] { return GadgetMiddle(*Gadget(Screens::LoadModInGame, "Play1Button")); })
      .WaitUntil("the question again", Asked, 60)
      .Wait(2)
      .Click([] { return GadgetMiddle(*Question("YesButton")); })
      .WaitUntil(
          "the mod's mission",
          [&] {
            // A new mission counts as started in its intro too, so the script need not skip a
            // cutscene to go on.
            return VelmorGame::CurrentMission && VelmorGame::CurrentMission.get() != mission &&
                   (SquadsTurn() || IntroPlaying());
          },
          3000)
      .Do([&] {
        leftAfterYes = !Shown(Screens::LoadModInGame) && !Asked();
        modMission = VelmorGame::CurrentMission ? VelmorGame::CurrentMission->Name : "";
        // A missing crate or one without a brush adds "-", so the result always has two entries:
        // with only the second crate found it would read "- RustedCrate ".
        for (const char* name : {"Crate", "Crate1"}) {
          const auto crate = VelmorGame::CurrentLevel->GetEntity(name);
          crateBrushes +=
              (crate && !crate->BaseBrushNameInfo.empty() ? crate->BaseBrushNameInfo.front()
                                                          : std::string("-")) +
              " ";
        }
      });

  const int code = Play({"--mission", "Missions/Demo/Mission.xml"}, [&](const std::string& part) {
    // Other parts are ignored, so the script moves on only at Render. The frame limit ends the
    // game even when a step never completes.
    if (part != "Render") return;
    hands.UseWindow(GameXWindow());
    if (player.Advance() || player.Frames() > 4000) VelmorGame::Terminate();
  });
  ASSERT_EQ(code, 0);
  EXPECT_EQ(player.Failure(), "");
  EXPECT_EQ(question, "Leave the mission? Unsaved progress is lost.");
  EXPECT_TRUE(pageUnderQuestion);
  EXPECT_TRUE(keptAfterNo);
  EXPECT_TRUE(leftAfterYes);
  // The mod's mission shows what the mod is for: the yard's crates wear its rusted brush.
  EXPECT_EQ(modMission, "Rusted Crates");
  // A space follows each entry, the last one included.
  EXPECT_EQ(crateBrushes, "RustedCrate RustedCrate ");
}

}  // namespace
}  // namespace velmor::test
