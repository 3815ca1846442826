// The human player's controller on a grid with its tile overlay, picked through the 3D stand-in
// and stepped by the manual clock: two clicks on a tile select it and then confirm it, which plans
// the walk through the action queue; clicks that miss the overlay, land on the interface or come in
// a paused step do nothing; turn mode turns the soldier toward the clicked point; binding refuses a
// stunned soldier.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/entities/Velmor3DMesh.h"
#include "foundation/tv3d65/core/CTVScene.h"
#include "foundation/tv3d65/surfaces/CTVScreen2DImmediate.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/content/VelmorFadingMessage.h"
#include "game/shell/settings/VelmorGameSettings.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/actions/VelmorActorActionQueue.h"
#include "game/tactics/control/VelmorHumanPlayerController.h"
#include "game/world/cameras/VelmorGameCamera.h"
#include "gui/input/VelmorMouseState.h"
#include "tests/game/tactics/control/PickTestSupport.h"
#include "tests/game/tactics/grid/GridTestSupport.h"

namespace velmor::test {
namespace {

class HumanPlayerControllerTest : public PickTest, public GridWorld {
 protected:
  void SetUp() override {
    PickTest::SetUp();
    StartPicking();
    BeginWorld();
    {
      WorkingFolder program(DemoDataFolder());
      VelmorPathSystem::Init();
    }
    Use({".....", ".....", "....."});
    mover_ = Mover(0, 0);
    mover_->StandardDirection = 1;
    mover_->ActionPoints = 40;
    mover_->StandingMoveTime = 0.2f;
    mover_->StandingTurnTime = 0.1f;
    controller_ = std::dynamic_pointer_cast<VelmorHumanPlayerController>(
        VelmorGame::CurrentPlayer->Controller);
    ASSERT_NE(controller_, nullptr);
    controller_->BindActor(mover_);
    VelmorActorActionQueue::Hooks().DisableAllActorShields = [this] { return ++shieldsDown_; };
    engine_->TVScene->SetCamera(2.5f, 8.0f, -4.0f, 2.5f, 0.0f, 1.5f);
    Input(0, 0, false);  // the game's first snapshot, before anything is clicked
  }
  void TearDown() override {
    EndWorld();
    VelmorPathSystem::Shutdown();
    PickTest::TearDown();
  }

  // Move mode for the soldier and the game, with the reachable tiles and their overlay shown.
  void MoveMode() {
    mover_->ActionMode = VelmorActor::ACTIONMODE_MOVE;
    VelmorGame::ActionMode = VelmorActor::ACTIONMODE_MOVE;
    grid_->CalculatePaths(1, mover_->PathNode, *mover_, mover_->ActionPoints, 10, 3, 0);
  }

  // The screen point of a world point on the floor.
  void ScreenOf(float x, float z, int& sx, int& sy) {
    float fx = 0.0f, fy = 0.0f;
    engine_->Project3DPointTo2D(x, 0.0f, z, fx, fy);
    sx = static_cast<int>(std::lround(fx));
    sy = static_cast<int>(std::lround(fy));
  }
  // One game step with the pointer over the centre of tile (x, z) and the left button as given.
  void Step(int x, int z, bool down, float dt = static_cast<float>(VelmorGame::FixedDelta)) {
    int sx = 0, sy = 0;
    ScreenOf(static_cast<float>(x) + 0.5f, static_cast<float>(z) + 0.5f, sx, sy);
    Input(sx, sy, down);
    controller_->Update(dt);
  }
  // A press in one step and the release in the next.
  void Click(int x, int z) {
    Step(x, z, true);
    Step(x, z, false);
  }
  // Plays the queue out one step at a time; the number of steps it took.
  int PlayQueue() {
    int steps = 0;
    while (VelmorActorActionQueue::IsProcessing() == 1 && steps < 1000) {
      platform::os::Clock::Advance(VelmorGame::FixedDelta);
      VelmorActorActionQueue::Update(mover_, static_cast<float>(VelmorGame::FixedDelta));
      ++steps;
    }
    return steps;
  }
  std::string Tile(const std::shared_ptr<VelmorPathNode>& node) const {
    return node ? std::to_string(node->MapX) + "," + std::to_string(node->MapZ) : "none";
  }

  std::shared_ptr<VelmorActor> mover_;
  std::shared_ptr<VelmorHumanPlayerController> controller_;
  int shieldsDown_ = 0;
};

TEST_F(HumanPlayerControllerTest, AClickSelectsATileAndASecondClickOnItConfirmsTheWalk) {
  MoveMode();
  Step(2, 1, true);
  EXPECT_EQ(Tile(mover_->ClickingWalkTargetNode), "2,1");
  EXPECT_EQ(grid_->CurrentEndNode, nullptr);
  Step(2, 1, false);
  EXPECT_EQ(Tile(mover_->SelectedWalkTargetNode), "2,1");
  EXPECT_EQ(mover_->ClickingWalkTargetNode, nullptr);
  EXPECT_EQ(Tile(grid_->CurrentEndNode), "2,1");
  const int cost = static_cast<int>(std::lround(grid_->GetNode(2, 1)->Cost));
  EXPECT_GT(cost, 0);
  EXPECT_EQ(grid_->APCostText,
            "Move: " + std::to_string(VelmorPathSystem::GetMoveCost(*grid_->GetNode(2, 1))) + "AP");
  EXPECT_EQ(VelmorActorActionQueue::Count(), 0);

  Step(2, 1, true);
  EXPECT_EQ(mover_->ConfirmingWalkTarget, 1);
  Step(2, 1, false);
  // The walk is planned and started; the selection and the overlay are gone.
  EXPECT_EQ(mover_->ConfirmingWalkTarget, 0);
  EXPECT_GT(VelmorActorActionQueue::Count(), 0);
  EXPECT_EQ(mover_->ActionMode, VelmorActorActionQueue::ACTIONMODE_BUSY);
  EXPECT_EQ(mover_->ActionPoints, 40 - cost);
  EXPECT_EQ(grid_->CurrentEndNode, nullptr);
  EXPECT_EQ(grid_->StartNode, nullptr);
  EXPECT_EQ(VelmorPathSystem::TileMesh(), nullptr);
  EXPECT_EQ(grid_->CurrentPathMesh, nullptr);
  EXPECT_EQ(grid_->APCostText, "");
  // Played out step by step, the walk ends on the tile; the shields go down at the end.
  EXPECT_GT(PlayQueue(), 3);
  EXPECT_EQ(shieldsDown_, 1);
  EXPECT_EQ(Tile(mover_->PathNode), "2,1");
  EXPECT_FLOAT_EQ(mover_->XPos, 2.5f);
  EXPECT_FLOAT_EQ(mover_->ZPos, 1.5f);
}

TEST_F(HumanPlayerControllerTest, AClickOnAnotherTileSelectsItInstead) {
  MoveMode();
  Click(2, 1);
  Click(3, 2);
  EXPECT_EQ(Tile(mover_->SelectedWalkTargetNode), "3,2");
  EXPECT_EQ(Tile(grid_->CurrentEndNode), "3,2");
  EXPECT_EQ(mover_->ConfirmingWalkTarget, 0);
  EXPECT_EQ(VelmorActorActionQueue::Count(), 0);
}

TEST_F(HumanPlayerControllerTest, AReleaseOnAnotherTileSelectsNothingAndKeepsThePress) {
  MoveMode();
  Step(2, 1, true);
  Step(3, 1, false);
  EXPECT_EQ(mover_->SelectedWalkTargetNode, nullptr);
  EXPECT_EQ(grid_->CurrentEndNode, nullptr);
  EXPECT_EQ(Tile(mover_->ClickingWalkTargetNode), "2,1");
}

TEST_F(HumanPlayerControllerTest, ClicksOffTheOverlayOnTheInterfaceOrInAPausedStepAreIgnored) {
  MoveMode();
  // A wall in front of tile (2, 1).
  auto wall = engine_->CreateBox(1.0f, 2.0f, 0.2f, 0);
  wall->SetPosition(2.5f, 1.0f, 1.0f);
  wall->EnableCollision(-1, -1);
  Click(2, 1);
  EXPECT_EQ(mover_->ClickingWalkTargetNode, nullptr);
  EXPECT_EQ(mover_->SelectedWalkTargetNode, nullptr);
  wall->Destroy(0, 0);
  // The start tile is not part of the overlay.
  Click(0, 0);
  EXPECT_EQ(mover_->SelectedWalkTargetNode, nullptr);
  // Over a gadget.
  int sx = 0, sy = 0;
  ScreenOf(3.5f, 1.5f, sx, sy);
  Input(sx, sy, true);
  VelmorGame::MouseState->ObstructedByGUI = 1;
  controller_->Update(static_cast<float>(VelmorGame::FixedDelta));
  EXPECT_EQ(mover_->ClickingWalkTargetNode, nullptr);
  Input(sx, sy, false);
  // Paused: a step of length 0.
  Step(3, 1, true, 0.0f);
  Step(3, 1, false, 0.0f);
  EXPECT_EQ(mover_->ClickingWalkTargetNode, nullptr);
  EXPECT_EQ(mover_->SelectedWalkTargetNode, nullptr);
  // The game in another mode than the soldier.
  VelmorGame::ActionMode = VelmorActor::ACTIONMODE_TURN;
  Click(3, 1);
  EXPECT_EQ(mover_->SelectedWalkTargetNode, nullptr);
  VelmorGame::ActionMode = VelmorActor::ACTIONMODE_MOVE;
  Click(3, 1);
  EXPECT_EQ(Tile(mover_->SelectedWalkTargetNode), "3,1");
}

TEST_F(HumanPlayerControllerTest, TapsShorterThanAStepWorkWithTheOverlayHiddenInTheOptions) {
  // A scripted click or a touchpad tap: press and release both reach the input before one step.
  const auto tap = [this](int x, int z) {
    int sx = 0, sy = 0;
    ScreenOf(static_cast<float>(x) + 0.5f, static_cast<float>(z) + 0.5f, sx, sy);
    auto& input = platform::gfx::InputState::Instance();
    input.MouseMoveTo(sx, sy);
    platform::os::Cursor::SetPosition(sx + originX_, sy + originY_);
    input.MouseButton(0, true);
    input.MouseButton(0, false);
    for (int step = 0; step < 2; ++step) {
      platform::os::Clock::Advance(VelmorGame::FixedDelta);
      VelmorGame::MouseState->Update();
      controller_->Update(static_cast<float>(VelmorGame::FixedDelta));
    }
  };
  VelmorGameSettings::DisableTileMesh();
  MoveMode();
  ASSERT_NE(VelmorPathSystem::TileMesh(), nullptr);
  tap(2, 1);
  EXPECT_EQ(Tile(mover_->SelectedWalkTargetNode), "2,1");
  EXPECT_EQ(Tile(grid_->CurrentEndNode), "2,1");
  tap(2, 1);
  EXPECT_GT(VelmorActorActionQueue::Count(), 0);
  EXPECT_GT(PlayQueue(), 3);
  EXPECT_EQ(Tile(mover_->PathNode), "2,1");
  VelmorGameSettings::EnableTileMesh();
}

struct TurnCase {
  const char* name;
  int fromX, fromZ;  // the soldier's tile
  float toX, toZ;    // the clicked floor point
  int direction;     // the direction it ends up facing
};

class HumanTurnTest : public HumanPlayerControllerTest,
                      public ::testing::WithParamInterface<TurnCase> {};

TEST_P(HumanTurnTest, TurnModeFacesTheClickedPoint) {
  const TurnCase& c = GetParam();
  grid_->GetNode(0, 0)->Actor.reset();
  mover_->PathNode = grid_->GetNode(c.fromX, c.fromZ);
  mover_->PathNode->Actor = mover_;
  mover_->XPos = static_cast<float>(c.fromX) + 0.5f;
  mover_->ZPos = static_cast<float>(c.fromZ) + 0.5f;
  mover_->ActionMode = VelmorActor::ACTIONMODE_TURN;
  VelmorGame::ActionMode = VelmorActor::ACTIONMODE_TURN;
  int sx = 0, sy = 0;
  ScreenOf(c.toX, c.toZ, sx, sy);
  Input(sx, sy, true);
  controller_->Update(static_cast<float>(VelmorGame::FixedDelta));
  EXPECT_EQ(VelmorActorActionQueue::Count(), 0);  // the release turns, not the press
  Input(sx, sy, false);
  controller_->Update(static_cast<float>(VelmorGame::FixedDelta));
  PlayQueue();
  EXPECT_EQ(mover_->StandardDirection, c.direction);
}

INSTANTIATE_TEST_SUITE_P(Points, HumanTurnTest,
                         ::testing::Values(TurnCase{"East", 0, 0, 4.5f, 0.5f, 4},
                                           TurnCase{"North", 0, 0, 0.5f, 2.5f, 1},
                                           TurnCase{"Behind", 2, 1, 2.5f, 0.2f, 2},
                                           TurnCase{"NorthWest", 2, 1, 1.2f, 2.8f, 5},
                                           TurnCase{"SouthEast", 2, 1, 3.8f, 0.2f, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HumanPlayerControllerTest, AStunnedSoldierIsNotBoundAndUnbindingFreesTheCamera) {
  VelmorGame::GameCamera = std::make_shared<VelmorGameCamera>();
  auto other = Place("Other", 4, 2, 1);
  other->Stunned = 1;
  other->DisplayName = "Private Vance";
  controller_->BindActor(other);
  EXPECT_EQ(controller_->BoundActor, mover_);
  EXPECT_EQ(VelmorFadingMessage::SmallCaption, "Private Vance is stunned.");
  other->Stunned = 0;
  controller_->BindActor(other);
  EXPECT_EQ(controller_->BoundActor, other);
  VelmorGame::GameCamera->Mode = VelmorGameCamera::MODE_BOUNDTOACTOR;
  other->SelectionOutline = 1;
  controller_->UnbindActor();
  EXPECT_EQ(controller_->BoundActor, nullptr);
  EXPECT_EQ(other->SelectionOutline, 0);
  EXPECT_EQ(VelmorGame::GameCamera->GetMode(), VelmorGameCamera::MODE_GAME);
  controller_->BindActor(mover_);
  controller_->BindActor(nullptr);
  EXPECT_EQ(controller_->BoundActor, nullptr);
}

}  // namespace
}  // namespace velmor::test
