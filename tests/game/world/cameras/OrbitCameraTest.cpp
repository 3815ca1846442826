/*
 * Checks orbit, panning and static cameras against hand-computed positions, limits and lifetimes.
 * The factory functions store the view and enter the camera in a shared static list; CameraPos and
 * the engine camera follow only when Update turns origin, angles and radius into a point on a
 * sphere. Tests that look at positions therefore update first, while tests of setters read the
 * fields directly. UpdateAll, Activate and Destroy work through the shared list, so those tests
 * depend on which cameras exist and which are active.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/render/entities/Velmor3DCamera.h"
#include "foundation/tv3d65/core/CTVCamera.h"
#include "foundation/tv3d65/core/CTVCameraFactory.h"
#include "game/world/cameras/VelmorCamera.h"
#include "game/world/cameras/VelmorOrbitCamera.h"
#include "game/world/cameras/VelmorPanningOrbitCamera.h"
#include "game/world/cameras/VelmorStaticCamera.h"
#include "tests/game/world/cameras/CameraTestSupport.h"

namespace velmor::test {
namespace {

using OrbitCameraTest = CameraTest;

TEST_F(OrbitCameraTest, CreatePlacesTheCameraOnItsSphereAndPointsItAtTheLookAtPoint) {
  auto camera = VelmorOrbitCamera::create(1, 2, 3, 10.0f, -30.0f, 60.0f);
  EXPECT_EQ(camera->Active, 1);
  EXPECT_FLOAT_EQ(camera->LookAtX, 1.0f);
  EXPECT_FLOAT_EQ(camera->LookAtZ, 3.0f);
  EXPECT_FLOAT_EQ(camera->DefaultRadius, 9.0f);
  EXPECT_FLOAT_EQ(camera->DefaultHorizontalAngle, -90.0f);
  EXPECT_FLOAT_EQ(camera->DefaultVerticalAngle, -45.0f);
  ASSERT_NE(camera->Camera, nullptr);

  camera->Update(0.0f);
  // The engine's point at distance r and angles (h, v) from the origin:
  // origin + (-cos v sin h, -sin v, -cos v cos h) * r.
  const float h = Radians(60.0f), v = Radians(-30.0f);
  // With these numbers the camera stands at (-6.5, 7, -1.33): cos 30 x sin 60 x 10 is 7.5 off x,
  // and the negative elevation lifts y by 5.
  const float x = 1.0f - std::cos(v) * std::sin(h) * 10.0f;
  const float y = 2.0f - std::sin(v) * 10.0f;
  const float z = 3.0f - std::cos(v) * std::cos(h) * 10.0f;
  EXPECT_NEAR(camera->CameraPos.x, x, 1e-4);
  EXPECT_NEAR(camera->CameraPos.y, y, 1e-4);
  EXPECT_NEAR(camera->CameraPos.z, z, 1e-4);
  float px = 0, py = 0, pz = 0;
  camera->Camera->GetPosition(px, py, pz);
  EXPECT_NEAR(px, x, 1e-4);
  EXPECT_NEAR(py, y, 1e-4);
  EXPECT_NEAR(pz, z, 1e-4);
  // Pointed at the look-at point: the line of sight runs from the camera through (1, 2, 3) on
  // down to the ground.
  const cTV_3DVECTOR centre = camera->VelmorCamera::GetViewCenter();
  // Scales the step from camera to look-at point until y reaches 0: 7 / (7 - 2) = 1.4, so x runs
  // from -6.5 by 7.5 x 1.4 to 4. The qualified call above runs the base class's GetViewCenter even
  // if a derived class overrides it.
  const float t = y / (y - 2.0f);
  EXPECT_NEAR(centre.x, x + (1.0f - x) * t, 1e-3);
  EXPECT_NEAR(centre.y, 0.0f, 1e-4);
  EXPECT_NEAR(centre.z, z + (3.0f - z) * t, 1e-3);
}

TEST_F(OrbitCameraTest, RadiusIsAlwaysHeldWithinItsLimits) {
  // The radius given to create is stored without the limit check, so a new camera can hold 5
  // although its first SetRadius drops it to 0. The setters return 1 when the value was kept as
  // asked and 0 when a limit replaced it.
  auto camera = VelmorOrbitCamera::create(0, 0, 0, 5.0f, -45.0f, 0.0f);
  // No limits yet (both 0): held at 0 whatever is asked.
  EXPECT_EQ(camera->SetRadius(7.0f), 0);
  EXPECT_FLOAT_EQ(camera->Radius, 0.0f);
  EXPECT_EQ(camera->MoveRadius(3.0f), 0);
  EXPECT_FLOAT_EQ(camera->GetRadius(), 0.0f);

  camera->SetRadiusConstraints(4.0f, 15.0f);
  EXPECT_EQ(camera->SetRadius(7.0f), 1);
  EXPECT_FLOAT_EQ(camera->Radius, 7.0f);
  // 7 + 10 = 17 is cut to 15, and the result 0 reports the cut.
  EXPECT_EQ(camera->MoveRadius(10.0f), 0);
  EXPECT_FLOAT_EQ(camera->Radius, 15.0f);
  EXPECT_EQ(camera->SetRadius(1.0f), 0);
  EXPECT_FLOAT_EQ(camera->Radius, 4.0f);
  // The upper limit is tested first: with the limits crossed the maximum wins.
  camera->SetRadiusConstraints(10.0f, 6.0f);
  // 8 breaks both limits, being above 6 and below 10, so the result shows which test runs first.
  EXPECT_EQ(camera->SetRadius(8.0f), 0);
  EXPECT_FLOAT_EQ(camera->Radius, 6.0f);
}

TEST_F(OrbitCameraTest, HeadingWrapsWithTheSignOfTheValueOrIsClampedOrStays) {
  auto camera = VelmorOrbitCamera::create(0, 0, 0, 5.0f, -45.0f, 0.0f);
  struct Case {
    float asked, wrapped;
  };
  camera->EnableHorizontalWrapping();
  // The remainder keeps its sign: -370 becomes -10, not 350, and -90 stays as it is. The result is
  // 0 even for a value that needed no wrapping, so it can't be read as "out of range" here.
  for (const Case& c : {Case{725.0f, 5.0f}, Case{-370.0f, -10.0f}, Case{-90.0f, -90.0f},
                        Case{370.0f, 10.0f}, Case{360.0f, 0.0f}}) {
    EXPECT_EQ(camera->SetHorizontalAngle(c.asked), 0);
    EXPECT_FLOAT_EQ(camera->GetHorizontalAngle(), c.wrapped) << c.asked;
  }
  camera->DisableHorizontalWrapping();
  camera->SetHorizontalAngle(725.0f);
  EXPECT_FLOAT_EQ(camera->HorizontalAngle, 725.0f);

  // Setting the limits also switches limiting on; no separate call is needed.
  camera->SetHorizontalAngleConstraints(-30.0f, 30.0f);
  camera->SetHorizontalAngle(45.0f);
  EXPECT_FLOAT_EQ(camera->HorizontalAngle, 30.0f);
  camera->MoveHorizontalAngle(-100.0f);
  EXPECT_FLOAT_EQ(camera->HorizontalAngle, -30.0f);
  // Wrapping wins over the limits.
  camera->EnableHorizontalWrapping();
  // 400 wraps to 40 and stays there, although the upper limit is still 30.
  camera->SetHorizontalAngle(400.0f);
  EXPECT_FLOAT_EQ(camera->HorizontalAngle, 40.0f);
}

TEST_F(OrbitCameraTest, ElevationIsClampedOnlyWhileLimitingIsOn) {
  auto camera = VelmorOrbitCamera::create(0, 0, 0, 5.0f, -45.0f, 0.0f);
  EXPECT_EQ(camera->SetVerticalAngle(-30.0f), 1);
  EXPECT_FLOAT_EQ(camera->GetVerticalAngle(), -30.0f);

  camera->SetVerticalAngleConstraints(-75.0f, -45.0f);
  EXPECT_EQ(camera->VerticalAngleLimittingEnabled, 1);
  EXPECT_EQ(camera->SetVerticalAngle(-30.0f), 0);
  EXPECT_FLOAT_EQ(camera->VerticalAngle, -45.0f);
  EXPECT_EQ(camera->SetVerticalAngle(-60.0f), 1);
  EXPECT_FLOAT_EQ(camera->VerticalAngle, -60.0f);
  EXPECT_EQ(camera->MoveVerticalAngle(-20.0f), 0);
  EXPECT_FLOAT_EQ(camera->VerticalAngle, -75.0f);
}

TEST_F(OrbitCameraTest, DefaultsAreSetTakenAndRestored) {
  auto camera = VelmorOrbitCamera::create(0, 0, 0, 5.0f, -50.0f, 20.0f);
  // The order here is heading, elevation, radius, the reverse of the last three arguments of
  // create.
  camera->SetDefaults(45.0f, -60.0f, 12.0f);
  camera->ImplementDefaults();
  EXPECT_FLOAT_EQ(camera->HorizontalAngle, 45.0f);
  EXPECT_FLOAT_EQ(camera->VerticalAngle, -60.0f);
  // The 12 arrives although no radius limits are set, so ImplementDefaults doesn't pass through
  // the clamp that would make it 0.
  EXPECT_FLOAT_EQ(camera->Radius, 12.0f);
  camera->RestoreDefaults();
  EXPECT_FLOAT_EQ(camera->DefaultHorizontalAngle, -90.0f);
  EXPECT_FLOAT_EQ(camera->DefaultVerticalAngle, -45.0f);
  EXPECT_FLOAT_EQ(camera->DefaultRadius, 9.0f);
}

TEST_F(OrbitCameraTest, PanMovesOriginAndLookAtAlongTheGroundOnly) {
  auto camera = VelmorPanningOrbitCamera::create(1, 2, 3, 5.0f, -45.0f, 0.0f);
  // Gives the look-at point a different height from the origin, so that a pan which copied one
  // height to the other would show.
  camera->SetLookAt(1, 4, 3);
  camera->Pan(2.5f, -1.0f);
  EXPECT_FLOAT_EQ(camera->OriginPos.x, 3.5f);
  EXPECT_FLOAT_EQ(camera->OriginPos.y, 2.0f);
  EXPECT_FLOAT_EQ(camera->OriginPos.z, 2.0f);
  EXPECT_FLOAT_EQ(camera->LookAtX, 3.5f);
  EXPECT_FLOAT_EQ(camera->LookAtY, 4.0f);
  EXPECT_FLOAT_EQ(camera->LookAtZ, 2.0f);
}

TEST_F(OrbitCameraTest, ActivateLeavesExactlyOneActiveCameraAndMakesItCurrent) {
  auto menu = VelmorStaticCamera::CreateFromcTV(engine_->GetCamera());
  EXPECT_EQ(menu->Active, 0);
  auto first = VelmorOrbitCamera::create(0, 0, 0, 5.0f, -45.0f, 0.0f);
  auto second = VelmorOrbitCamera::create(0, 0, 0, 5.0f, -45.0f, 0.0f);
  // Creating a camera doesn't deactivate the others; only Activate makes the choice exclusive.
  EXPECT_EQ(first->Active + second->Active, 2);  // orbit cameras start active

  second->Activate();
  EXPECT_EQ(menu->Active + first->Active, 0);
  EXPECT_EQ(second->Active, 1);
  // Compares the engine handles, not the wrapper objects, so the check holds even if GetCamera
  // returns a different wrapper for the same camera.
  EXPECT_EQ(engine_->GetCamera()->WrapperHandle, second->Camera->TVCameraHandle->WrapperHandle);

  menu->Activate();
  EXPECT_EQ(first->Active + second->Active, 0);
  EXPECT_EQ(engine_->GetCamera()->WrapperHandle, menu->Camera->TVCameraHandle->WrapperHandle);
}

TEST_F(OrbitCameraTest, UpdateAllUpdatesActiveCamerasAndStaticCamerasStayPut) {
  auto menu = VelmorStaticCamera::CreateFromcTV(engine_->GetCamera());
  menu->Camera->SetPosition(1, 2, 3);
  auto orbit = VelmorOrbitCamera::create(0, 0, 0, 5.0f, -90.0f, 0.0f);
  auto idle = VelmorOrbitCamera::create(0, 0, 0, 5.0f, -90.0f, 0.0f);
  idle->Active = 0;
  // Set by hand because Activate would switch the orbit camera off, and this test needs both
  // active.
  menu->Active = 1;

  VelmorCamera::UpdateAll(0.1f);
  EXPECT_NEAR(orbit->CameraPos.y, 5.0f, 1e-5);
  EXPECT_FLOAT_EQ(idle->CameraPos.y, 0.0f);
  float x = 0, y = 0, z = 0;
  menu->Camera->GetPosition(x, y, z);
  EXPECT_FLOAT_EQ(y, 2.0f);

  // Paused: orbit cameras place themselves all the same.
  VelmorGame::Paused = 1;
  // Written to the field directly: with no limits set, SetRadius would hold it at 0.
  orbit->Radius = 7.0f;
  VelmorCamera::UpdateAll(0.1f);
  EXPECT_NEAR(orbit->CameraPos.y, 7.0f, 1e-5);
  VelmorGame::Paused = 0;
}

TEST_F(OrbitCameraTest, DestroyRemovesTheEngineCameraAndLeavesTheList) {
  auto camera = VelmorOrbitCamera::create(1, 2, 3, 5.0f, -45.0f, 0.0f);
  // Keeps the engine camera's object alive past Destroy, so the lower count below comes from the
  // factory letting go of it, not from the last reference ending.
  const std::shared_ptr<CTVCamera> handle = camera->Camera->TVCameraHandle;
  const int before = engine_->TVCameraFactory->GetCount();
  ASSERT_EQ(VelmorCamera::All().size(), 1u);

  camera->Destroy();
  EXPECT_EQ(camera->Camera, nullptr);
  EXPECT_EQ(engine_->TVCameraFactory->GetCount(), before - 1);
  EXPECT_TRUE(VelmorCamera::All().empty());
  EXPECT_FLOAT_EQ(camera->OriginPos.x, 0.0f);
  // A destroyed camera is no longer updated or activated into the list.
  camera->Update(0.1f);
  // The local pointer still owns the object after it has left the list, so a late Update must cope
  // with a null Camera.
  VelmorCamera::UpdateAll(0.1f);
}

TEST_F(OrbitCameraTest, ViewCentreIsWhereTheLineOfSightMeetsTheGround) {
  // Straight down from height 10: the point below.
  auto down = VelmorOrbitCamera::create(3, 0, 5, 10.0f, -90.0f, 0.0f);
  down->Update(0.0f);
  cTV_3DVECTOR centre = down->GetViewCenter();
  EXPECT_NEAR(centre.x, 3.0f, 1e-3);
  EXPECT_NEAR(centre.y, 0.0f, 1e-4);
  EXPECT_NEAR(centre.z, 5.0f, 1e-3);

  // Level at height 5: the line never meets the ground; the point below the camera stands in.
  auto level = VelmorOrbitCamera::create(0, 5, 0, 10.0f, 0.0f, 0.0f);
  level->Update(0.0f);
  centre = level->GetViewCenter();
  EXPECT_TRUE(std::isfinite(centre.x) && std::isfinite(centre.y) && std::isfinite(centre.z));
  EXPECT_NEAR(centre.x, 0.0f, 1e-4);
  EXPECT_FLOAT_EQ(centre.y, 0.0f);
  // Elevation 0 puts the camera at (0, 5, -10). A line of sight with no fall would mean dividing
  // by zero, hence the finite check before the fallback point.
  EXPECT_NEAR(centre.z, -10.0f, 1e-4);

  // Without a 3D-engine camera there is nothing to look along.
  auto bare = std::make_shared<VelmorPanningOrbitCamera>();
  centre = bare->GetViewCenter();
  EXPECT_FLOAT_EQ(centre.x + centre.y + centre.z, 0.0f);
}

}  // namespace
}  // namespace velmor::test
