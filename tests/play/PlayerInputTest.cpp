// The game played through the X server as a player plays it: the pointer moved and clicked by the
// XTest extension, so every event comes to the game through its real window layer. From the main
// menu the player starts a new game (the Outpost mission), puts the briefing away, selects a
// second soldier by clicking him and has him duck with the HUD's key; the log, the HUD and the
// screenshots show each step arrive.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/debug/TDebugger.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/settings/VelmorGameSettings.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/mission/VelmorMission.h"
#include "gui/gadgets/VelmorGUIGadget.h"
#include "gui/system/VelmorInterface.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "platform/gfx/surfaces/Image.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/PlayerScriptSupport.h"
#include "tests/support/Files.h"

namespace velmor::test {
namespace {

using platform::gfx::Image;

std::shared_ptr<VelmorInterface> Screen(VelmorInterfaceManager::Screen which) {
  return VelmorInterfaceManager::Get(which);
}

VelmorGUIGadget* HudGadget(const std::string& name) {
  const auto hud = Screen(VelmorInterfaceManager::MainGameHUD);
  return hud ? hud->GetGadgetByName(name) : nullptr;
}

class PlayerInputTest : public PlayTest {};

TEST_F(PlayerInputTest, ANewGameStartedAndASoldierSelectedByTheXServersPointer) {
  const std::string menuShot = out_.File("menu.png");
  const std::string haleShot = out_.File("hale.png");
  const std::string mossShot = out_.File("moss.png");
  XTestInput hands;
  ASSERT_TRUE(hands.Ok()) << hands.Error();
  PlayerScript player(hands);

  PixelBox newGame, nameLabel, haleBefore, mossBefore, haleAfter, mossAfter;
  std::string logAtStart, nameShown;
  auto shoot = [](const std::string& file) {
    VelmorGame::GraphicsEngine->TakeScreenshot(file, 3, nullptr);
  };
  player
      .WaitUntil(
          "the main menu",
          [] {
            const auto menu = Screen(VelmorInterfaceManager::MainMenu);
            return menu && menu->Hidden == 0 && menu->GetGadgetByName("NewGameButton");
          },
          200)
      .Do([&] {
        newGame =
            BoxOf(*Screen(VelmorInterfaceManager::MainMenu)->GetGadgetByName("NewGameButton"));
        shoot(menuShot);
      })
      .Wait(2)
      .Click([] {
        return GadgetMiddle(
            *Screen(VelmorInterfaceManager::MainMenu)->GetGadgetByName("NewGameButton"));
      })
      .WaitUntil(
          "the squad's first turn",
          [] {
            return VelmorGame::CurrentMission && VelmorGame::CurrentMission->Started == 1 &&
                   VelmorGame::ActionMode != VelmorGame::ACTIONMODE_CUTSCENE &&
                   VelmorGame::IsBusy() == 0 && VelmorGame::IsWaiting() == 0 &&
                   SelectedName() == "Hale" && HudGadget("ShowHideMissionButton");
          },
          900)
      .Do([&] {
        TDebugger::Flush();
        logAtStart = ReadFile(VelmorGame::DataFolder + "VDebug.txt");
      })
      // The briefing opens with the mission; the player puts it away with the HUD's button.
      .Click([] { return GadgetMiddle(*HudGadget("ShowHideMissionButton")); })
      .WaitUntil(
          "the briefing put away",
          [] {
            const VelmorGUIGadget* w = HudGadget("CurrentMissionWindow");
            return w && w->Hidden == 1;
          },
          30)
      .Wait(5)
      .Do([&] {
        nameLabel = BoxOf(*HudGadget("UnitNameLabel"));
        haleBefore = SoldierBox(*VelmorGame::CurrentLevel->GetActor("Hale"));
        mossBefore = SoldierBox(*VelmorGame::CurrentLevel->GetActor("Moss"));
        shoot(haleShot);
      })
      .Wait(2)
      .Click([] { return SoldierPixel(*VelmorGame::CurrentLevel->GetActor("Moss")); })
      .WaitUntil(
          "Moss selected", [] { return SelectedName() == "Moss"; }, 30)
      // The selection hands the HUD to him once the game is the player's again.
      .WaitUntil(
          "the HUD back",
          [] {
            const auto hud = Screen(VelmorInterfaceManager::MainGameHUD);
            return VelmorGame::IsBusy() == 0 && VelmorGame::IsWaiting() == 0 && hud &&
                   hud->Hidden == 0;
          },
          300)
      .Wait(5)
      .Do([&] {
        nameShown = HudGadget("UnitNameLabel")->GetCaption();
        haleAfter = SoldierBox(*VelmorGame::CurrentLevel->GetActor("Hale"));
        mossAfter = SoldierBox(*VelmorGame::CurrentLevel->GetActor("Moss"));
        shoot(mossShot);
      })
      .Wait(2)
      // The HUD's key for ducking: the selected soldier ducks.
      .Press("d")
      .WaitUntil(
          "Moss ducked",
          [] {
            return VelmorGame::CurrentLevel->GetActor("Moss")->Stance == VelmorActor::STANCE_DUCKED;
          },
          150);

  const int code = Play({}, [&](const std::string& part) {
    // The intro's camera flight and lines are the cutscene tests' concern: the turn starts at
    // once.
    if (VelmorGame::CurrentMission && VelmorGame::CurrentMission->Started == 0) {
      VelmorGame::CurrentMission->OnStartCutscene.clear();
    }
    if (part != "Render") return;
    // The selected soldier's reachable tiles would tint the other soldier's box green: the
    // player switches the overlay off in the options, as a player may.
    if (VelmorGameSettings::IsTileMeshEnabled() == 1) VelmorGameSettings::DisableTileMesh();
    hands.UseWindow(GameXWindow());
    if (player.Advance() || player.Frames() > 2000) VelmorGame::Terminate();
  });
  ASSERT_EQ(code, 0);
  ASSERT_EQ(player.Failure(), "");
  ASSERT_TRUE(player.Done()) << "the game ended before the script";

  // The log: the click on the menu's button started the Outpost mission.
  EXPECT_NE(logAtStart.find("Outpost mission: loaded"), std::string::npos);
  EXPECT_NE(logAtStart.find("Outpost mission: started"), std::string::npos);
  EXPECT_EQ(nameShown, "Unit:Corporal Moss");

  const Image menu = ReadPng(menuShot);
  const Image hale = ReadPng(haleShot);
  const Image moss = ReadPng(mossShot);
  ASSERT_FALSE(menu.Empty());
  ASSERT_FALSE(hale.Empty());
  ASSERT_FALSE(moss.Empty());
  // The menu's button was on the screen where the pointer clicked: the game that replaced the menu
  // drew something else there.
  ASSERT_GT(newGame.x1 - newGame.x0, 50);
  EXPECT_GT(ChangedShare(menu, hale, newGame), 0.3);
  // The selection moved from the sergeant to the soldier clicked: the selected soldier is drawn in
  // the selection's green, and the HUD's name changed with him.
  ASSERT_GT(haleBefore.Area(), 100);
  ASSERT_GT(mossAfter.Area(), 100);
  EXPECT_GT(GreenShare(hale, haleBefore), 0.1);
  EXPECT_LT(GreenShare(hale, mossBefore), 0.02);
  EXPECT_GT(GreenShare(moss, mossAfter), 0.1);
  EXPECT_LT(GreenShare(moss, haleAfter), 0.02);
  ASSERT_GT(nameLabel.x1 - nameLabel.x0, 20);
  EXPECT_GT(ChangedShare(hale, moss, nameLabel), 0.02);
}

}  // namespace
}  // namespace velmor::test
