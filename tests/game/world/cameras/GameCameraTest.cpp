#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/core/Random.h"
#include "foundation/easing/Easing.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/settings/VelmorGraphicsSettings.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/world/ScreenNotices.h"
#include "game/world/cameras/VelmorGameCamera.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/particles/VelmorBulletTrail.h"
#include "tests/game/world/cameras/CameraTestSupport.h"

namespace velmor::test {
namespace {

using GameCameraTest = CameraTest;
using Cam = VelmorGameCamera;

TEST_F(GameCameraTest, CreateSetsTargetsToTheStartingView) {
  auto camera = Cam::create(1, 2, 3, 10.0f, -45.0f, 30.0f);
  EXPECT_EQ(camera->Active, 1);
  EXPECT_EQ(camera->Mode, Cam::MODE_GAME);
  EXPECT_EQ(camera->SmoothingEnabled, 1);
  EXPECT_EQ(camera->InputEnabled, 1);
  EXPECT_FLOAT_EQ(camera->OriginTargetX, 1.0f);
  EXPECT_FLOAT_EQ(camera->OriginTargetY, 2.0f);
  EXPECT_FLOAT_EQ(camera->OriginTargetZ, 3.0f);
  EXPECT_FLOAT_EQ(camera->RadiusTarget, 10.0f);
  EXPECT_FLOAT_EQ(camera->VerticalAngleTarget, -45.0f);
  EXPECT_FLOAT_EQ(camera->HorizontalAngleTarget, 30.0f);
  const cTV_3DVECTOR centre = camera->GetViewCenter();
  EXPECT_FLOAT_EQ(centre.x, 1.0f);
  EXPECT_FLOAT_EQ(centre.z, 3.0f);
}

// Holding a key for a few steps: each step turns, tilts or zooms by the fixed amount.
TEST_F(GameCameraTest, HeldKeysTurnTiltAndZoomByFixedStepsWithAndWithoutSmoothing) {
  auto camera = MakeGameCamera();
  Hold("KEY_NUMPAD6");
  for (int i = 0; i < 3; ++i) Step(*camera);
  EXPECT_NEAR(camera->HorizontalAngle, 3 * 5 * 4.0f * 0.1f, 1e-4);  // 2 degrees a step
  ReleaseKeys();

  Hold("KEY_NUMPAD8");
  Step(*camera);
  EXPECT_NEAR(camera->VerticalAngle, -46.0f, 1e-4);  // 5 x 2.0 x 0.1 towards -75
  ReleaseKeys();

  Hold("KEY_PAGEUP");
  Step(*camera);
  EXPECT_NEAR(camera->Radius, 10.0f - 5 * 0.8f * 0.01f, 1e-4);
  ReleaseKeys();

  camera->DisableSmoothing();
  Hold("KEY_NUMPAD4");
  Hold("KEY_NUMPAD8");
  Step(*camera);
  EXPECT_NEAR(camera->HorizontalAngle, 6.0f - 20.0f, 1e-4);
  EXPECT_NEAR(camera->VerticalAngle, -56.0f, 1e-4);
  ReleaseKeys();
  // The flags are cleared after each update: the next step without keys changes nothing.
  Step(*camera);
  EXPECT_NEAR(camera->HorizontalAngle, -14.0f, 1e-4);
}

TEST_F(GameCameraTest, LimitsHoldTheTargetsInsteadOfLettingThemRunOn) {
  auto camera = MakeGameCamera();
  camera->DisableSmoothing();
  Hold("KEY_PAGEUP");  // 4 radius a step
  for (int i = 0; i < 5; ++i) Step(*camera);
  EXPECT_FLOAT_EQ(camera->Radius, 4.0f);
  EXPECT_FLOAT_EQ(camera->RadiusTarget, 4.0f);
  ReleaseKeys();
  Hold("KEY_PAGEDOWN");
  Step(*camera);
  EXPECT_FLOAT_EQ(camera->Radius, 8.0f);  // straight back out, no backlog to work off
  ReleaseKeys();

  camera->EnableSmoothing();
  Hold("KEY_NUMPAD2");  // elevation would rise above -45
  Step(*camera);
  Step(*camera);
  EXPECT_FLOAT_EQ(camera->VerticalAngle, -45.0f);
  EXPECT_FLOAT_EQ(camera->VerticalAngleTarget, -45.0f);
  ReleaseKeys();

  // The heading target follows the wrapping.
  camera->HorizontalAngleTarget = 359.0f;
  Hold("KEY_NUMPAD6");
  Step(*camera);
  EXPECT_NEAR(camera->HorizontalAngle, 1.0f, 1e-4);
  EXPECT_NEAR(camera->HorizontalAngleTarget, 1.0f, 1e-4);
}

TEST_F(GameCameraTest, ScreenEdgesPanAndTheRightButtonStopsPanning) {
  auto camera = MakeGameCamera();
  camera->DisableSmoothing();
  camera->Update(0.0f);  // placed: heading 0, so camera-space x is world x
  Mouse().MX = 0;        // "MouseBorderLeft" 0: x = 0 is on the edge
  Step(*camera);
  // Pan all the way (no smoothing) times the zoom factor 10 / 10.
  EXPECT_NEAR(camera->OriginTargetX, -0.4f, 1e-4);
  EXPECT_NEAR(camera->LookAtX, -0.4f, 1e-4);
  EXPECT_NEAR(camera->OriginTargetZ, 0.0f, 1e-4);

  Mouse().MB2 = 1;  // turning with the mouse: the edge does not pan, nor do the keys
  Hold("KEY_LEFTARROW");
  Step(*camera);
  EXPECT_NEAR(camera->OriginTargetX, -0.4f, 1e-4);
  ReleaseKeys();
  Mouse().MB2 = 0;

  CentreMouse();
  Mouse().MX = width - 1;  // right edge - 1 with "MouseBorderRight" 0
  Step(*camera);
  EXPECT_NEAR(camera->OriginTargetX, 0.0f, 1e-4);

  // A border of 50 pixels widens the edge.
  VelmorGraphicsSettings::Game.MouseBorderRight = 50;
  Mouse().MX = width - 51;
  Step(*camera);
  EXPECT_NEAR(camera->OriginTargetX, 0.4f, 1e-4);
  Mouse().MX = width - 52;
  Step(*camera);
  EXPECT_NEAR(camera->OriginTargetX, 0.4f, 1e-4);
  VelmorGraphicsSettings::Game.MouseBorderRight = 0;
}

TEST_F(GameCameraTest, InputDisabledOrPausedIgnoresKeysAndMouseButStillPlaces) {
  auto camera = MakeGameCamera();
  camera->DisableInput();
  Hold("KEY_NUMPAD6");
  Mouse().MX = 0;
  Step(*camera);
  EXPECT_FLOAT_EQ(camera->HorizontalAngle, 0.0f);
  EXPECT_FLOAT_EQ(camera->LookAtX, 0.0f);
  EXPECT_EQ(camera->KeypadRightKeyPressed, 0);  // cleared all the same

  camera->EnableInput();
  VelmorGame::Paused = 1;
  camera->Radius = 12.0f;
  VelmorKeyResponseManager::UpdateAll();
  VelmorCamera::UpdateAll(1.0f / 30.0f);
  VelmorGame::Paused = 0;
  EXPECT_FLOAT_EQ(camera->HorizontalAngle, 0.0f);
  EXPECT_FLOAT_EQ(camera->LookAtX, 0.0f);
  EXPECT_EQ(camera->KeypadRightKeyPressed, 0);
  EXPECT_NEAR(camera->CameraPos.y, 12.0f * std::sin(Radians(45.0f)), 1e-4);
}

// A player's sequence of keys and mouse moves, with every expected value worked out from the
// control rules: turn 2 degrees per step with the keypad (5 x 4.0 x 0.1), tilt 1 degree (5 x 2.0
// x 0.1), zoom 0.04 per step with page up (5 x 0.8 x 0.01), 0.008 per wheel notch (0.8 x 0.01),
// turn 0.4 degrees per pixel of mouse x and tilt 0.2 per pixel of mouse y with the right button
// (4.0 x 0.1, 2.0 x 0.1), and pan the origin 0.3 of the way to its target, times radius / 10.
TEST_F(GameCameraTest, ScriptedSequenceEndsWhereTheControlArithmeticSays) {
  auto camera = MakeGameCamera();
  Step(*camera);  // nothing held: placed at heading 0, elevation -45, radius 10
  EXPECT_FLOAT_EQ(camera->Radius, 10.0f);

  Hold("KEY_NUMPAD6");
  Step(*camera);
  Step(*camera);
  ReleaseKeys();
  float heading = 4.0f;
  Hold("KEY_NUMPAD8");
  Step(*camera);
  ReleaseKeys();
  float elevation = -46.0f;
  Hold("KEY_PAGEUP");
  Step(*camera);
  Step(*camera);
  Step(*camera);
  ReleaseKeys();
  float radius = 10.0f - 3 * 0.04f;
  Mouse().RollC = 5;  // five notches of the wheel: 5 x -0.8 x 0.01 off the radius
  Step(*camera);
  Mouse().RollC = 0;
  radius -= 5 * 0.8f * 0.01f;
  Mouse().MB2 = 1;
  Mouse().MXC = 10;
  Mouse().MYC = -5;
  Step(*camera);
  Mouse().MB2 = 0;
  Mouse().MXC = Mouse().MYC = 0;
  heading += 10 * 0.4f;
  elevation -= -5 * 0.2f;
  EXPECT_NEAR(camera->HorizontalAngle, heading, 1e-4);
  EXPECT_NEAR(camera->VerticalAngle, elevation, 1e-4);
  EXPECT_NEAR(camera->Radius, radius, 1e-4);
  EXPECT_FLOAT_EQ(camera->LookAtX, 0.0f);

  // Pan left for one step, then let the origin close on its target for two more. The pan is
  // along the camera's right axis at its current heading: right = (cos h, 0, -sin h).
  Hold("KEY_LEFTARROW");
  Step(*camera);
  ReleaseKeys();
  const float h = Radians(heading);
  const float targetX = -0.4f * std::cos(h), targetZ = 0.4f * std::sin(h);
  EXPECT_NEAR(camera->OriginTargetX, targetX, 1e-4);
  EXPECT_NEAR(camera->OriginTargetZ, targetZ, 1e-4);
  float lookX = 0.0f, lookZ = 0.0f;
  for (int i = 0; i < 3; ++i) {
    if (i > 0) Step(*camera);
    lookX += (targetX - lookX) * (radius / 10.0f) * 0.3f;
    lookZ += (targetZ - lookZ) * (radius / 10.0f) * 0.3f;
  }
  EXPECT_NEAR(camera->LookAtX, lookX, 1e-4);
  EXPECT_NEAR(camera->LookAtZ, lookZ, 1e-4);
  EXPECT_NEAR(camera->OriginPos.x, lookX, 1e-4);
  EXPECT_FLOAT_EQ(camera->OriginPos.y, 0.0f);

  // The camera itself stands on its sphere around the origin.
  const float v = Radians(elevation);
  EXPECT_NEAR(camera->CameraPos.x, lookX - std::cos(v) * std::sin(h) * radius, 1e-3);
  EXPECT_NEAR(camera->CameraPos.y, -std::sin(v) * radius, 1e-3);
  EXPECT_NEAR(camera->CameraPos.z, lookZ - std::cos(v) * std::cos(h) * radius, 1e-3);
}

TEST_F(GameCameraTest, ForwardPanFollowsTheGroundUnderATiltedCamera) {
  auto camera = MakeGameCamera();
  camera->DisableSmoothing();
  Step(*camera);
  Hold("KEY_UPARROW");
  Step(*camera);
  // Camera-space (0, 0.2, 0.2) at elevation -45: up (0, 0.707, 0.707) and forward
  // (0, -0.707, 0.707) add to (0, 0, 0.2 x 1.414) on the ground.
  EXPECT_NEAR(camera->OriginTargetX, 0.0f, 1e-4);
  EXPECT_NEAR(camera->OriginTargetZ, 0.2f * std::sqrt(2.0f), 1e-4);
}

TEST_F(GameCameraTest, FollowingKeepsTheBoundPointCentred) {
  auto camera = MakeGameCamera();
  auto node = std::make_shared<VelmorPathNode>();
  node->X = 4.0f;
  node->Y[0] = 1.5f;
  node->Z = -2.0f;
  camera->SetBoundPathNodeMode(node);
  camera->SetRadius(12.0f);
  Step(*camera);
  EXPECT_FLOAT_EQ(camera->LookAtX, 4.0f);
  EXPECT_FLOAT_EQ(camera->LookAtZ, -2.0f);
  EXPECT_FLOAT_EQ(camera->OriginPos.y, 0.0f);  // heights are not touched
  EXPECT_FLOAT_EQ(camera->Radius, 12.0f);

  // An actor while bound to a path node: stored, the mode stays.
  auto actor = std::make_shared<VelmorActor>();
  actor->SetPosition(-3, 0, 7);
  camera->SetBoundActorMode(actor);
  EXPECT_EQ(camera->GetMode(), Cam::MODE_BOUNDTOPATHNODE);
  EXPECT_EQ(camera->BoundActor, actor);
  camera->SetGameMode();
  camera->SetBoundActorMode(actor);
  EXPECT_EQ(camera->GetMode(), Cam::MODE_BOUNDTOACTOR);
  // An actor with neither pivot nor base actor is not followed.
  Step(*camera);
  EXPECT_FLOAT_EQ(camera->LookAtX, 4.0f);

  auto entity = std::make_shared<VelmorEntity>();
  entity->XPos = 9.0f;
  entity->ZPos = 1.0f;
  camera->SetBoundEntityMode(entity);
  Step(*camera);  // no pivot: its stored position
  EXPECT_FLOAT_EQ(camera->LookAtX, 9.0f);
  EXPECT_FLOAT_EQ(camera->LookAtZ, 1.0f);

  // A trail in flight: the view holds still.
  auto trail = std::make_shared<VelmorBulletTrail>();
  camera->SetBoundTrailMode(trail);
  EXPECT_EQ(camera->IsBoundToBulletTrail(trail), 1);
  EXPECT_EQ(camera->IsBoundToBulletTrail(std::make_shared<VelmorBulletTrail>()), 0);
  entity->XPos = 20.0f;
  Step(*camera);
  EXPECT_FLOAT_EQ(camera->LookAtX, 9.0f);
}

TEST_F(GameCameraTest, SnappingMovesThePointAndTakesDefaultsOnlyWhenAsked) {
  auto camera = MakeGameCamera();
  camera->SetBoundTrailMode(nullptr);
  camera->EaseMode = Cam::EASEMODE_LINEAR;
  auto actor = std::make_shared<VelmorActor>();
  actor->SetPosition(3, 1, 4);
  camera->SetRadius(13.0f);
  camera->SetToActor(actor, 0, 0);
  EXPECT_FLOAT_EQ(camera->LookAtX, 3.0f);
  EXPECT_FLOAT_EQ(camera->OriginPos.z, 4.0f);
  EXPECT_FLOAT_EQ(camera->OriginTargetY, 1.0f);
  EXPECT_FLOAT_EQ(camera->Radius, 13.0f);
  EXPECT_FLOAT_EQ(camera->HorizontalAngle, 0.0f);
  EXPECT_EQ(camera->EaseMode, Cam::EASEMODE_NONE);
  EXPECT_EQ(camera->GetMode(), Cam::MODE_BOUNDTOTRAIL);  // the mode is not changed

  camera->SetToAbsolutePosition(1, 0, 1, 1, 1);
  EXPECT_FLOAT_EQ(camera->Radius, 9.0f);
  EXPECT_FLOAT_EQ(camera->RadiusTarget, 9.0f);
  EXPECT_FLOAT_EQ(camera->HorizontalAngle, -90.0f);
  EXPECT_FLOAT_EQ(camera->HorizontalAngleTarget, -90.0f);
  EXPECT_FLOAT_EQ(camera->VerticalAngle, -45.0f);
}

TEST_F(GameCameraTest, ForceUpdateAndCutsceneModeTakeTheTargetsInGameModeOnly) {
  auto camera = MakeGameCamera();
  camera->OriginTargetX = 5.0f;
  camera->RadiusTarget = 6.0f;
  camera->SetBoundEntityMode(nullptr);
  camera->ForceUpdate();
  EXPECT_FLOAT_EQ(camera->LookAtX, 0.0f);
  camera->SetGameMode();  // targets back to the current values, but not the origin target
  EXPECT_FLOAT_EQ(camera->RadiusTarget, 10.0f);
  camera->RadiusTarget = 6.0f;
  camera->SetCutsceneMode(1);
  EXPECT_EQ(camera->GetMode(), Cam::MODE_CUTSCENE);
  EXPECT_EQ(camera->SmoothingEnabled, 0);
  EXPECT_FLOAT_EQ(camera->LookAtX, 5.0f);
  EXPECT_FLOAT_EQ(camera->OriginPos.x, 5.0f);
  EXPECT_FLOAT_EQ(camera->Radius, 6.0f);
}

TEST_F(GameCameraTest, ShakeNeedsTheOptionAndSwingsShrinkAndQuicken) {
  auto camera = MakeGameCamera();
  camera->Shake(4.0f, 1.0f);
  EXPECT_EQ(camera->Shaking, 0);  // option off by default

  VelmorGameSettings::EnableCameraShake();
  velmor::Random::Seed(1234);
  const float theta = Radians(velmor::Random::Float(0.0f, 359.0f));
  velmor::Random::Seed(1234);
  camera->Shake(4.0f, 1.0f);
  EXPECT_EQ(camera->Shaking, 1);
  const float toX = std::cos(theta) * 2.0f, toZ = std::sin(theta) * 2.0f;
  EXPECT_NEAR(camera->ShakeToX, toX, 1e-5);
  EXPECT_NEAR(camera->ShakeToZ, toZ, 1e-5);
  EXPECT_NEAR(camera->ShakeFromX, -toX, 1e-5);
  EXPECT_NEAR(camera->ShakeDuration, 1.0f / 3.75f, 1e-6);

  // Half-way through the first swing: the sine curve's middle, the origin's offset 0.
  camera->Update_Shake(0.5f / 3.75f);
  EXPECT_NEAR(camera->ShakeVectorX, 0.0f, 1e-4);
  float x = 0, y = 0, z = 0;
  camera->GetWorldPosition(x, y, z);
  EXPECT_NEAR(x, camera->ShakeVectorX, 1e-6);
  camera->Update_Shake(0.4f / 3.75f);
  EXPECT_NEAR(camera->ShakeVectorX, EaseSineInOut(0.9f / 3.75f, -toX, 2.0f * toX, 1.0f / 3.75f),
              1e-4);
  // The step past the end starts the next swing: from +A to -0.7 A, 0.75 as long.
  camera->Update_Shake(0.2f / 3.75f);
  EXPECT_NEAR(camera->ShakeVectorX, toX, 1e-5);
  EXPECT_NEAR(camera->ShakeFromX, toX, 1e-5);
  EXPECT_NEAR(camera->ShakeToX, -0.7f * toX, 1e-5);
  EXPECT_NEAR(camera->ShakeToZ, -0.7f * toZ, 1e-5);
  EXPECT_NEAR(camera->ShakeDuration, 0.75f / 3.75f, 1e-6);
  EXPECT_FLOAT_EQ(camera->ShakeTime, 0.0f);

  // The offsets lengthen the camera's distance.
  camera->Update_Shake(0.1f);
  const float offset = camera->ShakeVectorX + camera->ShakeVectorZ;
  camera->SuperUpdate(0.0f);
  EXPECT_NEAR(camera->CameraPos.y, (10.0f + offset) * std::sin(Radians(45.0f)), 1e-4);

  camera->StopShaking();
  EXPECT_EQ(camera->Shaking, 0);
  EXPECT_FLOAT_EQ(camera->ShakeVectorX + camera->ShakeVectorZ, 0.0f);
}

TEST_F(GameCameraTest, KeyCallbacksSetTheFlagsOfTheGamesCamera) {
  auto other = Cam::create(0, 0, 0, 5.0f, -45.0f, 0.0f);
  auto camera = MakeGameCamera();
  Cam::OnPageDownHeld();
  Cam::OnKeypadLeftHeld();
  EXPECT_EQ(camera->PageDownKeyPressed, 1);
  EXPECT_EQ(camera->KeypadLeftKeyPressed, 1);
  EXPECT_EQ(other->PageDownKeyPressed, 0);
  camera->ClearKeyResponses();
  EXPECT_EQ(camera->PageDownKeyPressed + camera->KeypadLeftKeyPressed, 0);
  // Rebound keys: the camera made after the change listens to the new key.
  VelmorGameSettings::SetKeyBinding("RotateCameraRight", "KEY_D");
  auto rebound = Cam::create(0, 0, 0, 5.0f, -45.0f, 0.0f);
  EXPECT_EQ(rebound->KeypadRightKeyController->Key,
            VelmorGameSettings::KeyCodeFromKeyString("KEY_D"));
}

}  // namespace
}  // namespace velmor::test

namespace velmor::test {
namespace {

// The unit scanner turns its map with the camera: each step with a level loaded tells the screens
// the camera's heading, a quarter turn of the camera a quarter turn of the heading; with no level
// nothing is told.
TEST_F(GameCameraTest, EachStepOverALevelTellsTheScreensTheHeading) {
  struct Scanner final : ScreenNotices {
    void CameraHeading(float degrees) override { told.push_back(degrees); }
    std::vector<float> told;
  } scanner;
  ScreenNotices::Install(&scanner);
  auto camera = MakeGameCamera();
  camera->Update(0.1f);
  EXPECT_TRUE(scanner.told.empty());

  VelmorGame::CurrentLevel = std::make_shared<VelmorLevel>();
  camera->Update(0.1f);
  camera->HorizontalAngle = camera->HorizontalAngleTarget = 90.0f;
  camera->Update(0.1f);
  camera->Update(0.1f);
  VelmorGame::CurrentLevel.reset();
  ScreenNotices::Install(nullptr);
  ASSERT_EQ(scanner.told.size(), 3u);
  EXPECT_NEAR(std::fmod(scanner.told[2] - scanner.told[0] + 720.0f, 360.0f), 90.0f, 1e-3);
  camera->Destroy();
}

}  // namespace
}  // namespace velmor::test
