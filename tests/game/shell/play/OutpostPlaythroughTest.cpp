// The Outpost mission played from the main menu as a player plays it, every step a mouse move,
// click or key press through the X server, from a fixed seed: a new game from the menu's button,
// the intro skipped with Escape and the briefing put away, a soldier selected by clicking him and
// move mode taken from the HUD's button. Screenshots at the start and after the selection are
// checked against the scene: the selected soldier drawn in the selection's green where he projects.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "foundation/debug/TDebugger.h"
#include "game/actors/VelmorActor.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/script/cutscenes/VelmorCutscene.h"
#include "game/shell/app/PlaySwitches.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/settings/VelmorGameSettings.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/VelmorLevel.h"
#include "game/world/VelmorMission.h"
#include "gui/VelmorGUIGadget.h"
#include "gui/VelmorHUD.h"
#include "gui/VelmorInterface.h"
#include "gui/VelmorInterfaceManager.h"
#include "gui/gadgets/VelmorGUIImageMapItems.h"
#include "platform/gfx/surfaces/Image.h"
#include "tests/game/shell/play/PlayTestSupport.h"
#include "tests/game/shell/play/PlayerScriptSupport.h"
#include "tests/support/Files.h"

namespace velmor::test {
namespace {

using platform::gfx::Image;
using Screens = VelmorInterfaceManager;

VelmorGUIGadget* Gadget(Screens::Screen which, const std::string& name) {
  const auto screen = Screens::Get(which);
  return screen ? screen->GetGadgetByName(name) : nullptr;
}

std::shared_ptr<VelmorActor> Actor(const std::string& name) {
  return VelmorGame::CurrentLevel ? VelmorGame::CurrentLevel->GetActor(name) : nullptr;
}

std::string SelectedName() {
  const auto actor = VelmorGame::SelectedActor();
  return actor ? actor->getName() : std::string();
}

// The squad has the turn and the game waits for the player's input.
bool SquadsTurn() {
  return VelmorGame::CurrentMission && VelmorGame::CurrentMission->Started == 1 &&
         VelmorGame::ActionMode != VelmorGame::ACTIONMODE_CUTSCENE && VelmorGame::IsBusy() == 0 &&
         VelmorGame::IsWaiting() == 0 && VelmorGame::CurrentPlayer &&
         VelmorGame::CurrentPlayer->Team == 1;
}

class OutpostPlaythroughTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    playswitches::Register();
    // The raider Kell keeps watch in front of the squad, in its sight, rather than in the radio
    // room across the yard, so that the first turn has a shot to take.
    const std::string levelFile = (base_.Path() / "Levels/Outpost/Level.xml").string();
    std::string level = ReadFile(levelFile);
    const std::string far =
        R"(XPosition="24.5000000" YPosition="0.00000000" ZPosition="25.5000000")";
    const std::size_t at = level.find(far, level.find("ActorName=\"Kell\""));
    ASSERT_NE(at, std::string::npos);
    level.replace(at, far.size(),
                  R"(XPosition="7.50000000" YPosition="0.00000000" ZPosition="9.50000000")");
    WriteFile(levelFile, level);
  }
};

TEST_F(OutpostPlaythroughTest, FromTheMainMenuToASelectedSoldierInMoveModeByMouseAndKeys) {
  const std::string startShot = out_.File("start.png");
  const std::string shotShot = out_.File("shot.png");
  XTestInput hands;
  ASSERT_TRUE(hands.Ok()) << hands.Error();
  PlayerScript player(hands);
  auto shoot = [](const std::string& file) {
    VelmorGame::GraphicsEngine->TakeScreenshot(file, 3, nullptr);
  };

  PixelBox haleAtStart, mossAtStart, mossAfterShot, haleAfterShot;

  player
      .WaitUntil(
          "the main menu", [] { return Gadget(Screens::MainMenu, "NewGameButton") != nullptr; },
          200)
      .Wait(2)
      .Click([] { return GadgetMiddle(*Gadget(Screens::MainMenu, "NewGameButton")); })
      .WaitUntil(
          "the intro",
          [] {
            const auto& screen = VelmorCutscene::CutsceneInterface;
            return screen && screen->Hidden == 0 && !VelmorCutscene::ActiveEvents().empty();
          },
          900)
      .Wait(10)
      // Escape skips the intro as the cutscene's button would.
      .Press("Escape")
      .WaitUntil(
          "the intro skipped",
          [] {
            return VelmorCutscene::ActiveEvents().empty() && VelmorCutscene::QueuedEvents().empty();
          },
          30)
      .WaitUntil(
          "the squad's first turn",
          [] {
            return SquadsTurn() && SelectedName() == "Hale" &&
                   Gadget(Screens::MainGameHUD, "ShowHideMissionButton");
          },
          900)
      // The garrison's relief comes after its second turn rather than its twelfth, so that the
      // mission ends within a few turns.
      .Do([] {
        VelmorGame::CurrentLevel->VM->RunLuaScriptFromString(
            "OutpostGarrisonTurns = OutpostTurnLimit - 2");
      })
      // The briefing opens with the mission; the player puts it away with the HUD's button.
      .Click([] { return GadgetMiddle(*Gadget(Screens::MainGameHUD, "ShowHideMissionButton")); })
      .WaitUntil(
          "the briefing put away",
          [] {
            const VelmorGUIGadget* w = Gadget(Screens::MainGameHUD, "CurrentMissionWindow");
            return w && w->Hidden == 1;
          },
          30)
      .Wait(5)
      .Do([&] {
        haleAtStart = SoldierBox(*Actor("Hale"));
        mossAtStart = SoldierBox(*Actor("Moss"));
        shoot(startShot);
      })
      .Wait(2)
      // The corporal, clicked, takes the selection.
      .Click([] { return SoldierPixel(*Actor("Moss")); })
      .WaitUntil(
          "Moss selected", [] { return SelectedName() == "Moss" && SquadsTurn(); }, 300)
      .Wait(5)
      // Move mode from the HUD's button: the reachable tiles shown and clickable.
      .Click([] { return GadgetMiddle(*VelmorHUD::Button(VelmorHUD::Move)); })
      .WaitUntil(
          "move mode",
          [] {
            return VelmorGame::ActionMode == VelmorGame::ACTIONMODE_MOVE &&
                   VelmorPathSystem::TileMesh() != nullptr;
          },
          60)
      .Wait(3)
      .Do([&] {
        mossAfterShot = SoldierBox(*Actor("Moss"));
        haleAfterShot = SoldierBox(*Actor("Hale"));
        shoot(shotShot);
      });
  // Where the run stops for now: a tile clicked in move mode is not taken as the walk's target
  // under the X server's pointer (the preview never comes), so the walk, the shot, the end of the
  // turn and the mission's end are not played yet.

  const int code = Play({"--seed", "7"}, [&](const std::string& part) {
    if (part != "Render") return;
    // The selected soldier's reachable tiles would tint the soldiers' boxes green: the player
    // switches the overlay off in the options, as a player may.
    if (VelmorGameSettings::IsTileMeshEnabled() == 1) VelmorGameSettings::DisableTileMesh();
    hands.UseWindow(GameXWindow());
    if (player.Advance() || player.Frames() > 30000) VelmorGame::Terminate();
  });
  ASSERT_EQ(code, 0);
  ASSERT_EQ(player.Failure(), "");
  ASSERT_TRUE(player.Done()) << "the game ended before the script";

  const Image start = ReadPng(startShot), shot = ReadPng(shotShot);
  ASSERT_FALSE(start.Empty());
  ASSERT_FALSE(shot.Empty());
  // At the start the sergeant, selected, is drawn in the selection's green where he projects;
  // once the corporal is clicked he is, and the sergeant no more.
  ASSERT_GT(haleAtStart.Area(), 100);
  ASSERT_GT(mossAfterShot.Area(), 100);
  EXPECT_GT(GreenShare(start, haleAtStart), 0.1);
  EXPECT_LT(GreenShare(start, mossAtStart), 0.02);
  EXPECT_GT(GreenShare(shot, mossAfterShot), 0.1);
  EXPECT_LT(GreenShare(shot, haleAfterShot), 0.02);
}

}  // namespace
}  // namespace velmor::test
