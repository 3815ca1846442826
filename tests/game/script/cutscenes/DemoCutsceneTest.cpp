// Cutscenes in the running game on the demo data: the demo mission's opening, the dialogue box
// advanced by the player's clicks, skipping, the game's mode before and after, a cutscene asked
// for while an order plays, and cutscene files that cannot be read.

#include <gtest/gtest.h>

#include <string>

#include "game/script/cutscenes/VelmorCutscene.h"
#include "game/script/cutscenes/VelmorDialogueBox.h"
#include "game/tactics/VelmorMousePickController.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/VelmorPlayerController.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/world/cameras/VelmorGameCamera.h"
#include "game/world/entities/VelmorEntity.h"
#include "gui/gadgets/VelmorGUICanvas.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "tests/game/script/cutscenes/CutsceneTestSupport.h"

namespace velmor::test {
namespace {

constexpr const char* kFirstLine = "The raiders hold the far side of this door.";
constexpr const char* kSecondLine = "Stay low and watch the windows.";

class DemoCutsceneTest : public CutsceneGameTest {
 protected:
  static int CutsceneScreenHidden() {
    const auto& screen = VelmorInterfaceManager::Get(VelmorInterfaceManager::Cutscene);
    return screen ? screen->Hidden : -1;
  }

  // The state the end of the opening leaves, whether played or skipped: the soldier one tile short
  // of the door's zone, so that the player's own step sets it off.
  void ExpectOpeningEnded() {
    const auto soldier = Actor("Soldier");
    ASSERT_TRUE(soldier->PathNode);
    EXPECT_EQ(soldier->PathNode->MapX, 6);
    EXPECT_EQ(soldier->PathNode->MapZ, 1);
    EXPECT_EQ(soldier->StandardDirection, 1);
    EXPECT_FALSE(BoxShown());
    EXPECT_EQ(CutsceneScreenHidden(), 1);
    EXPECT_EQ(VelmorGame::GameCamera->GetMode(), VelmorGameCamera::MODE_GAME);
    EXPECT_EQ(VelmorMousePickController::AllTemporarilyDisabled, 0);
    EXPECT_TRUE(VelmorCutscene::QueuedEvents().empty());
    EXPECT_EQ(VelmorActorActionQueue::IsProcessing(), 0);
  }
};

TEST_F(DemoCutsceneTest, TheMissionOpensWithTheSoldierWalkingToTheDoorAndSpeakingTwoLines) {
  VelmorGame& game = StartDemo();
  EXPECT_EQ(VelmorGame::IsBusy(), 1);
  EXPECT_EQ(VelmorGame::GameCamera->GetMode(), VelmorGameCamera::MODE_CUTSCENE);
  EXPECT_EQ(CutsceneScreenHidden(), 0);
  EXPECT_EQ(VelmorMousePickController::AllTemporarilyDisabled, 1);

  // Along the first walk the soldier moves between tiles but holds its first tile until the end.
  ASSERT_TRUE(StepUntil(game, [] { return Actor("Soldier")->XPos > 4.0f; }));
  EXPECT_EQ(Actor("Soldier")->PathNode->MapX, 0);
  ASSERT_TRUE(StepUntil(game, BoxShown, 900));
  const auto soldier = Actor("Soldier");
  EXPECT_EQ(soldier->PathNode->MapX, 6);
  EXPECT_EQ(soldier->PathNode->MapZ, 1);
  EXPECT_EQ(soldier->StandardDirection, 1);
  EXPECT_EQ(Line(), kFirstLine);
  EXPECT_EQ(VelmorDialogueBox::BoxWindow->Caption, "Sergeant Hale");
  ASSERT_TRUE(soldier->PortraitTexture);
  EXPECT_EQ(VelmorDialogueBox::PortraitCanvas->Image, soldier->PortraitTexture);

  // The line stays until the player clicks it away; nothing else moves meanwhile.
  for (int i = 0; i < 90; ++i) Idle(game);
  EXPECT_TRUE(BoxShown());
  EXPECT_EQ(Line(), kFirstLine);
  EXPECT_EQ(VelmorCutscene::EventsPaused, 1);

  ClickBox(game);
  ASSERT_TRUE(StepUntil(game, [] { return BoxShown() && Line() == kSecondLine; }));
  for (int i = 0; i < 30; ++i) Idle(game);
  EXPECT_EQ(Line(), kSecondLine);
  ClickBox(game);
  ASSERT_TRUE(PlayOut(game));
  ExpectOpeningEnded();
}

// Skipping at any moment leaves the state the end of the opening would.
class SkipOpeningTest : public DemoCutsceneTest, public ::testing::WithParamInterface<int> {};

TEST_P(SkipOpeningTest, EndsInTheStateTheEndLeaves) {
  VelmorGame& game = StartDemo();
  if (GetParam() < 0) {
    ASSERT_TRUE(StepUntil(game, BoxShown, 900));
  } else {
    for (int i = 0; i < GetParam(); ++i) Idle(game);
  }
  Lua("VelmorCutscene_Skip()");
  ASSERT_TRUE(PlayOut(game));
  ExpectOpeningEnded();
}

// Before the camera sweep ends, halfway along the first walk, and while the first line waits.
INSTANTIATE_TEST_SUITE_P(Moments, SkipOpeningTest, ::testing::Values(30, 150, -1));

TEST_F(DemoCutsceneTest, TheGameReturnsToTheModeItWasInBeforeTheCutscene) {
  VelmorGame& game = StartAfterOpening();
  VelmorGame::SetMoveActionMode(1, 0);
  ASSERT_EQ(VelmorGame::ActionMode, VelmorGame::ACTIONMODE_MOVE);

  VelmorGame::PlayCutscene("Missions/Demo/Door.lua", 0);
  EXPECT_EQ(VelmorGame::IsBusy(), 1);
  ASSERT_TRUE(StepUntil(game, BoxShown));
  EXPECT_EQ(VelmorGame::CurrentLevel->GetEntity("Door")->OpenStatus, 1);
  EXPECT_EQ(Line(), "The door is open. Moving through.");
  ClickBox(game);
  ASSERT_TRUE(PlayOut(game));
  EXPECT_EQ(VelmorGame::ActionMode, VelmorGame::ACTIONMODE_MOVE);
  EXPECT_EQ(VelmorGame::GameCamera->GetMode(), VelmorGameCamera::MODE_GAME);
}

TEST_F(DemoCutsceneTest, ACutsceneAskedForDuringAnOrderStartsAfterIt) {
  VelmorGame& game = StartAfterOpening();
  const auto soldier = Actor("Soldier");
  // A turn order; a zone entered during it asks for the door's cutscene, held back to the queue.
  soldier->TurnTo(4);
  ASSERT_EQ(VelmorActorActionQueue::IsProcessing(), 1);
  VelmorCutscene::StartPendAllCutscenes(0);
  VelmorGame::PlayCutscene("Missions/Demo/Door.lua", 0);
  VelmorCutscene::EndPendAllCutscenes();
  EXPECT_FALSE(CutscenePlaying());
  EXPECT_EQ(VelmorActorActionQueue::PendingCutscene(), "Missions/Demo/Door.lua");

  ASSERT_TRUE(StepUntil(game, [] { return CutscenePlaying(); }));
  // The order had played out before the cutscene began.
  EXPECT_EQ(soldier->StandardDirection, 4);
  EXPECT_TRUE(VelmorGame::PendingCutscene.empty());
  ASSERT_TRUE(StepUntil(game, BoxShown));
  ClickBox(game);
  ASSERT_TRUE(PlayOut(game));

  // Asked for without holding back while an order plays, it waits for the order as well.
  soldier->TurnTo(1);
  VelmorGame::PlayCutscene("Missions/Demo/Door.lua", 0);
  EXPECT_FALSE(CutscenePlaying());
  ASSERT_TRUE(StepUntil(game, [] { return CutscenePlaying(); }));
  EXPECT_EQ(soldier->StandardDirection, 1);
}

TEST_F(DemoCutsceneTest, AFileThatCannotBeReadPlaysNothingAndIsReportedWithItsFileAndLine) {
  VelmorGame& game = StartAfterOpening();
  WriteFile(base_.File("Missions/Demo/Broken.lua"),
            "local t = 0\nt = VelmorCutscene_ActorWalk(t, \"Soldier\", 1, 0)\nt = = 1\n");
  const auto soldier = Actor("Soldier");
  for (const char* file : {"Missions/Demo/Broken.lua", "Missions/Demo/Missing.lua"}) {
    SCOPED_TRACE(file);
    VelmorGame::PlayCutscene(file, 0);
    ASSERT_TRUE(PlayOut(game));
    EXPECT_EQ(soldier->PathNode->MapX, 6);
    EXPECT_EQ(soldier->PathNode->MapZ, 1);
    EXPECT_EQ(VelmorGame::IsBusy(), 0);
    EXPECT_EQ(VelmorGame::GameCamera->GetMode(), VelmorGameCamera::MODE_GAME);
  }
  EXPECT_NE(Errors().find("Missions/Demo/Broken.lua:3:"), std::string::npos) << Errors();
  EXPECT_NE(Errors().find("Missions/Demo/Missing.lua"), std::string::npos);
}

TEST_F(DemoCutsceneTest, AScriptThatQueuesNoEndEndsAfterItsLastStep) {
  VelmorGame& game = StartAfterOpening();
  WriteFile(base_.File("Missions/Demo/NoEnd.lua"),
            "VelmorCutscene_ActorDirection(0.5, \"Soldier\", 3)\n");
  VelmorGame::PlayCutscene("Missions/Demo/NoEnd.lua", 0);
  ASSERT_TRUE(PlayOut(game));
  EXPECT_EQ(Actor("Soldier")->StandardDirection, 3);
}

}  // namespace
}  // namespace velmor::test
