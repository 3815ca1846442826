// The action modes on the demo mission's level: selecting a soldier plays as queued actions and
// ends in move mode with the tile overlay lit; leaving move mode puts the overlay out; a busy spell
// hides it, binds the camera to the soldier and takes the player's camera controls away until the
// level has settled; a cutscene puts the camera in its cutscene mode. A selection made on a
// computer player's turn leaves no action mode on, as any mode ends a computer turn.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/actions/VelmorActorActionQueue.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/cameras/VelmorGameCamera.h"
#include "game/world/level/VelmorLevel.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/TestPaths.h"

namespace fs = std::filesystem;

namespace velmor::test {
namespace {

class ActionModesTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    const fs::path data = fs::path(VELMOR_FIXTURE_DIR).parent_path().parent_path() / "data";
    for (const char* tree : {"Missions", "Levels", "Meshes"}) {
      fs::copy(data / tree, base_.Path() / tree, fs::copy_options::recursive);
    }
  }

  static bool Idle() {
    return VelmorGame::IsBusy() == 0 && VelmorGame::IsWaiting() == 0 &&
           VelmorActorActionQueue::IsProcessing() == 0;
  }

  static bool StepUntilIdle(VelmorGame& game) {
    for (int i = 0; i < 3000 && !Idle(); ++i) game.Update();
    return Idle();
  }
};

TEST_F(ActionModesTest, SelectionMoveModeBusyAndCutsceneActOnTheOverlayAndTheCamera) {
  VelmorGame& game = Start();
  DrainWindowMessages();
  VelmorGame::LoadMission("Missions/Demo/Mission.xml");
  game.Render();
  game.Update();
  ASSERT_TRUE(VelmorGame::CurrentLevel && VelmorGame::CurrentLevel->PathSystem);
  // The mission starts and its opening plays to the end.
  ASSERT_TRUE(StepUntilIdle(game));
  auto soldier = VelmorGame::CurrentLevel->GetActor("Soldier");
  ASSERT_TRUE(soldier);
  VelmorGameCamera& camera = *VelmorGame::GameCamera;

  VelmorGame::SelectActor(soldier);
  EXPECT_EQ(VelmorGame::IsBusy(), 1);
  EXPECT_EQ(camera.InputEnabled, 0);
  EXPECT_EQ(VelmorPathSystem::TileMeshShown(), 0);
  ASSERT_TRUE(StepUntilIdle(game));
  EXPECT_EQ(VelmorGame::SelectedActor(), soldier);
  EXPECT_EQ(VelmorGame::ActionMode, VelmorGame::ACTIONMODE_MOVE);
  EXPECT_EQ(VelmorPathSystem::TileMeshShown(), 1);
  EXPECT_EQ(camera.InputEnabled, 1);

  VelmorGame::SetTurnActionMode(0, 0);
  EXPECT_EQ(VelmorGame::ActionMode, VelmorGame::ACTIONMODE_TURN);
  EXPECT_EQ(VelmorPathSystem::TileMeshShown(), 0);
  VelmorGame::SetMoveActionMode(0, 0);
  EXPECT_EQ(VelmorPathSystem::TileMeshShown(), 1);

  // An order's busy spell follows the soldier with the camera.
  VelmorGame::SetBusy(1);
  EXPECT_EQ(VelmorPathSystem::TileMeshShown(), 0);
  EXPECT_EQ(camera.BoundActor, soldier);
  EXPECT_EQ(camera.Mode, VelmorGameCamera::MODE_BOUNDTOACTOR);
  EXPECT_EQ(camera.InputEnabled, 0);
  VelmorGame::CancelBusy();
  ASSERT_TRUE(StepUntilIdle(game));
  EXPECT_EQ(camera.InputEnabled, 1);
  EXPECT_EQ(VelmorGame::ActionMode, VelmorGame::ACTIONMODE_MOVE);

  VelmorGame::SetCutsceneActionMode(0);
  EXPECT_EQ(camera.Mode, VelmorGameCamera::MODE_CUTSCENE);
  EXPECT_EQ(VelmorPathSystem::TileMeshShown(), 0);
}

TEST_F(ActionModesTest, ASelectionOnAComputerTurnLeavesNoActionMode) {
  VelmorGame& game = Start();
  DrainWindowMessages();
  VelmorGame::LoadMission("Missions/Demo/Mission.xml");
  game.Render();
  game.Update();
  ASSERT_TRUE(VelmorGame::CurrentLevel && VelmorGame::CurrentPlayer);
  ASSERT_TRUE(StepUntilIdle(game));
  auto soldier = VelmorGame::CurrentLevel->GetActor("Soldier");
  ASSERT_TRUE(soldier);
  // The squad's side played by the computer, as a self-playing game gives it.
  VelmorGame::CurrentPlayer->Control = VelmorPlayer::CONTROL_CPU;
  VelmorGame::SetNoActionMode(0, 0);

  VelmorGame::SelectActor(soldier);
  ASSERT_TRUE(StepUntilIdle(game));
  EXPECT_EQ(VelmorGame::SelectedActor(), soldier);
  EXPECT_EQ(VelmorGame::ActionMode, VelmorGame::ACTIONMODE_NONE);
  EXPECT_EQ(VelmorGame::MoveModeNeeded, 0);
  EXPECT_EQ(VelmorPathSystem::TileMeshShown(), 0);
}

}  // namespace
}  // namespace velmor::test
