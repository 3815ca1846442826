// A game saved in the middle of the squad's turn comes back as it was saved, played as a player
// plays Outpost through the X server: the sergeant walks on until his walk brings a raider into
// view and the HUD's new-enemies button counts him, the button is clicked once (the camera goes to
// the first of them), the camera is pulled back with the zoom-out key and the mouse wheel, the game
// is saved from the in-game menu, the camera is pushed in again, a second save over the same slot
// (the overwrite question answered yes) fails because the saves folder cannot be written, and the
// save is loaded from the in-game menu. The button is up again with the caption it had, drawn, and
// its next click goes on to the next raider on its list; the camera stands as far from the
// battlefield as at the first save.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/actors/VelmorActor.h"
#include "game/interface/VelmorHUD.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/content/VelmorFadingMessage.h"
#include "game/tactics/sight/VelmorNewlyDiscoveredActor.h"
#include "game/world/cameras/VelmorGameCamera.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/mission/VelmorMission.h"
#include "gui/gadgets/VelmorGUIButton.h"
#include "gui/gadgets/VelmorGUIGadget.h"
#include "gui/gadgets/VelmorGUIImageMapItems.h"
#include "gui/input/VelmorGUIMouse.h"
#include "platform/gfx/surfaces/Image.h"
#include "tests/play/InGameMenuSupport.h"
#include "tests/play/OutpostPlayTest.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/PlayerScriptSupport.h"
#include "tests/play/SquadMoveSupport.h"
#include "tests/support/Permissions.h"

namespace velmor::test {
namespace {

// What the player sees of the new-enemies button.
struct ButtonSeen {
  bool up = false;
  std::string caption;
  double ink = 0;  // the share of its box drawn in its caption's light letters
};

ButtonSeen SeeButton(const Image& shot) {
  ButtonSeen seen;
  const auto button = VelmorHUD::NewEnemiesButton();
  if (!button) return seen;
  seen.up = button->Hidden == 0 && button->Enabled == 1;
  seen.caption = button->GetCaption();
  seen.ink = LightShare(shot, BoxOf(*button));
  return seen;
}

// The game camera's distance and bearing.
struct CameraSeen {
  float radius = 0, radiusTarget = 0, horizontal = 0, vertical = 0, farthest = 0;
};

CameraSeen SeeCamera() {
  const VelmorGameCamera& camera = *VelmorGame::GameCamera;
  return {camera.Radius, camera.RadiusTarget, camera.HorizontalAngle, camera.VerticalAngle,
          camera.MaxRadius};
}

using MidTurnLoadPlayTest = OutpostPlayTest;

TEST_F(MidTurnLoadPlayTest, TheNewEnemiesButtonAndTheCamerasDistanceComeBackWithTheSave) {
  XTestInput hands;
  ASSERT_TRUE(hands.Ok()) << hands.Error();
  PlayerScript player(hands);
  const std::string savedShotFile = out_.File("saved.png");
  const std::string loadedShotFile = out_.File("loaded.png");
  ButtonSeen atSave, afterLoad;
  CameraSeen cameraAtSave, cameraBeforeLoad, cameraAfterLoad;
  std::weak_ptr<VelmorLevel> savedLevel;
  std::string shownBeforeSave, shownAfterLoad;
  int atStart = -1, revealed = -1;
  float zoomedFrom = 0;
  auto tried = std::make_shared<std::vector<NodePtr>>();
  auto tile = std::make_shared<std::pair<int, int>>();

  player.WaitUntil("the squad's turn", SquadsTurn, 3000)
      .Wait(5)
      // The pointer is not drawn: the pictures show the game alone.
      .Do([] { VelmorGUIMouse::HideCursor(); })
      .Do([&] { atStart = VelmorNewlyDiscoveredActor::Count(); });
  // The sergeant walked on toward the barracks (a tile clicked for the walk's preview, clicked
  // again to walk) until a walk brings a raider the squad had not seen into view.
  for (int walk = 0; walk < 4; ++walk) {
    player.OnlyIf([&] { return VelmorNewlyDiscoveredActor::Count() == atStart && SquadsTurn(); },
                  [&, tried, tile] {
                    player
                        .Do([tried, tile] {
                          const auto sergeant = VelmorGame::SelectedActor();
                          const NodePtr target = sergeant ? WalkTarget(*sergeant, *tried) : nullptr;
                          *tile = {-1, -1};
                          if (!target) return;
                          tried->push_back(target);
                          *tile = TilePixel(*target);
                        })
                        .OnlyIf([tile] { return tile->first >= 0; },
                                [&, tile] {
                                  player.Click([tile] { return *tile; })
                                      .Wait(20)
                                      .Click([tile] { return *tile; })
                                      .Wait(20)
                                      .WaitUntil("the walk played", SquadsTurn, 1500);
                                });
                  });
  }
  player
      .WaitUntil(
          "a raider revealed by the walk",
          [&] { return VelmorNewlyDiscoveredActor::Count() > atStart && SquadsTurn(); }, 60)
      .Do([&] { revealed = VelmorNewlyDiscoveredActor::Count(); })
      // The button clicked once: the camera goes to the first raider on its list.
      .Click([] { return GadgetMiddle(*VelmorHUD::NewEnemiesButton()); })
      .Wait(30)
      .Do([&] {
        const auto shown = VelmorNewlyDiscoveredActor::LastShown();
        shownBeforeSave = shown ? shown->Name : "";
      })
      // The camera pulled back: the zoom-out key held a while, then a notch of the wheel towards
      // the player, with the pointer over the battlefield.
      .Move([] { return GuiPixel(512, 300); })
      .Do([&] { zoomedFrom = VelmorGame::GameCamera->Radius; })
      .Do([&hands] { hands.Key("Page_Down", true); })
      .WaitUntil(
          "the camera pulled back",
          [&] { return VelmorGame::GameCamera->Radius >= zoomedFrom + 1.0f; }, 120)
      .Do([&hands] { hands.Key("Page_Down", false); });
  player.Do([&hands] { hands.Button(5, true); })
      .Wait(1)
      .Do([&hands] { hands.Button(5, false); })
      .Wait(10)
      .Do([&] {
        cameraAtSave = SeeCamera();
        VelmorGame::GraphicsEngine->TakeScreenshot(savedShotFile, 3, nullptr);
      });
  player.Wait(3).Do([&] { atSave = SeeButton(ReadPng(savedShotFile)); });
  OpenInGameMenuPage(player, "SaveButton", "SaveGame");
  player.Click([] { return ScreenGadgetMiddle("SaveGame", "Save1Button"); })
      .WaitUntil(
          "the game saved",
          [] {
            return SquadsTurn() && !ScreenShown("SaveGame") &&
                   std::filesystem::exists(VelmorGame::DataFolder + "Saves/Save1/Game.xml");
          },
          600)
      // The camera pushed in again before the load, with the zoom-in key.
      .Move([] { return GuiPixel(512, 300); })
      .Do([&hands] { hands.Key("Page_Up", true); })
      .Wait(60)
      .Do([&hands] { hands.Key("Page_Up", false); })
      .Wait(5)
      .Do([&] {
        cameraBeforeLoad = SeeCamera();
        savedLevel = VelmorGame::CurrentLevel;
      });
  // Saved again over the same slot while the saves folder cannot be written: the save fails, the
  // player is told once, and the slot and the mission stay as the first save left them.
  std::shared_ptr<UnwritableFolder> readOnlySaves;
  int displaysBeforeFailedSave = 0, displaysOfFailedSave = -1;
  std::string failedSaveCaption, missionLevelBeforeFailedSave, missionLevelAfterFailedSave;
  player.Do([&] {
    missionLevelBeforeFailedSave = VelmorGame::CurrentMission->LevelFile;
    readOnlySaves = std::make_shared<UnwritableFolder>(VelmorGame::DataFolder + "Saves");
  });
  OpenInGameMenuPage(player, "SaveButton", "SaveGame");
  player.Do([&] { displaysBeforeFailedSave = VelmorFadingMessage::SmallDisplays; })
      .Click([] { return ScreenGadgetMiddle("SaveGame", "Save1Button"); })
      .WaitUntil(
          "the overwrite question", [] { return ScreenShown("SaveGameOverwrite"); }, 120)
      .Wait(5)
      .Click([] { return ScreenGadgetMiddle("SaveGameOverwrite", "YesButton"); })
      .WaitUntil(
          "the failed save told",
          [&] {
            return SquadsTurn() && !ScreenShown("SaveGame") &&
                   VelmorFadingMessage::SmallDisplays > displaysBeforeFailedSave;
          },
          600)
      .Wait(30)
      .Do([&] {
        readOnlySaves.reset();
        displaysOfFailedSave = VelmorFadingMessage::SmallDisplays - displaysBeforeFailedSave;
        failedSaveCaption = VelmorFadingMessage::SmallCaption;
        missionLevelAfterFailedSave = VelmorGame::CurrentMission->LevelFile;
      });
  OpenInGameMenuPage(player, "LoadButton", "LoadGameInGame");
  player.Click([] { return ScreenGadgetMiddle("LoadGameInGame", "Load1Button"); })
      .WaitUntil(
          "the saved game loaded",
          [&] {
            return VelmorGame::CurrentLevel && savedLevel.expired() && SquadsTurn() &&
                   VelmorHUD::Interface() && VelmorHUD::Interface()->Hidden == 0;
          },
          1200)
      .Wait(10)
      .Do([&] {
        cameraAfterLoad = SeeCamera();
        VelmorGame::GraphicsEngine->TakeScreenshot(loadedShotFile, 3, nullptr);
      })
      .Wait(3)
      .Do([&] { afterLoad = SeeButton(ReadPng(loadedShotFile)); })
      // The button goes on where it was: the camera goes to the next raider on its list.
      .OnlyIf([&] { return afterLoad.up; },
              [&] {
                player.Click([] { return GadgetMiddle(*VelmorHUD::NewEnemiesButton()); })
                    .Wait(10)
                    .Do([&] {
                      const auto shown = VelmorNewlyDiscoveredActor::LastShown();
                      shownAfterLoad = shown ? shown->Name : "";
                    });
              });

  ASSERT_EQ(PlayOutpost(hands, player, 8000), 0);
  EXPECT_EQ(player.Failure(), "");

  // At the save: the walk's raider reported beside those seen before, the camera well back from
  // where the mission put it.
  EXPECT_GT(revealed, atStart);
  EXPECT_TRUE(atSave.up);
  EXPECT_EQ(atSave.caption, std::to_string(revealed) + " New Enemies");
  EXPECT_GT(atSave.ink, 0.02);
  EXPECT_NE(shownBeforeSave, "");
  EXPECT_GT(cameraAtSave.radius, zoomedFrom + 1.5f);
  EXPECT_LT(cameraAtSave.radius, cameraAtSave.farthest - 0.25f);
  // Pushed in before the load, so that only the load can put the distance back.
  EXPECT_LT(cameraBeforeLoad.radius, cameraAtSave.radius - 1.0f);

  // The failed save: one message, the mission still on the first save's slot.
  EXPECT_EQ(displaysOfFailedSave, 1);
  EXPECT_EQ(failedSaveCaption, VelmorGame::kSaveFailedMessage);
  EXPECT_EQ(missionLevelBeforeFailedSave, "Save1/Level.xml");
  EXPECT_EQ(missionLevelAfterFailedSave, missionLevelBeforeFailedSave);

  // After the load (of the first save: the failed one wrote nothing): the same button with the same
  // caption, drawn, going on with the next raider, and the same distance.
  EXPECT_TRUE(afterLoad.up);
  EXPECT_EQ(afterLoad.caption, atSave.caption);
  EXPECT_GT(afterLoad.ink, atSave.ink * 0.5);
  EXPECT_NE(shownAfterLoad, "");
  EXPECT_NE(shownAfterLoad, shownBeforeSave);
  EXPECT_NEAR(cameraAfterLoad.radius, cameraAtSave.radius, 1e-3f);
  EXPECT_NEAR(cameraAfterLoad.radiusTarget, cameraAtSave.radiusTarget, 1e-3f);
  EXPECT_NEAR(cameraAfterLoad.horizontal, cameraAtSave.horizontal, 1e-3f);
  EXPECT_NEAR(cameraAfterLoad.vertical, cameraAtSave.vertical, 1e-3f);
}

}  // namespace
}  // namespace velmor::test
