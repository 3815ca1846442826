// Game mode as a mission load enters it and the main menu leaves it: the cameras, the glow and the
// dynamic shadows switched on and off in their order, under the settings and the device's shader
// versions.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/brushes/VelmorBrush.h"
#include "engine/render/effects/VelmorGlowEffect.h"
#include "engine/render/effects/VelmorShadowMappingSystem.h"
#include "engine/render/entities/Velmor3DCamera.h"
#include "engine/render/graphics/VelmorEngineCaps.h"
#include "foundation/tv3d65/core/CTVCamera.h"
#include "foundation/tv3d65/surfaces/CTVRenderSurface.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/settings/VelmorGameSettings.h"
#include "game/shell/settings/VelmorGraphicsSettings.h"
#include "game/world/cameras/VelmorGameCamera.h"
#include "game/world/cameras/VelmorStaticCamera.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/particles/VelmorParticleSystem.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/TestPaths.h"

namespace fs = std::filesystem;

namespace velmor::test {
namespace {

using SMS = VelmorShadowMappingSystem;
using GS = VelmorGraphicsSettings;

constexpr const char* kDemoMission = "Missions/Demo/Mission.xml";

// The demo data a mission load reads, beside the test game's own folder.
class GameModesTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    const fs::path data = fs::path(VELMOR_FIXTURE_DIR).parent_path().parent_path() / "data";
    for (const char* tree : {"Missions", "Levels", "Meshes", "Brushes", "Shaders", "Textures"}) {
      fs::copy(data / tree, base_.Path() / tree,
               fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
  }

  // The started game with the given switches and pixel-shader version (vertex shaders 2.0).
  VelmorGame& StartWith(int shadows, int lighting, int glow, float pixelShader = 2.0f) {
    VelmorGame& game = Start();
    VelmorEngineCaps::VSVersion = 2.0f;
    VelmorEngineCaps::PSVersion = pixelShader;
    GS::Game.DynamicShadows = shadows;
    GS::Game.DynamicLighting = lighting;
    GS::Game.GlowEffects = glow;
    return game;
  }

  // A mission load as the game carries it out: requested, a frame drawn, the next step.
  static void LoadDemo(VelmorGame& game) {
    DrainWindowMessages();
    VelmorGame::LoadMission(kDemoMission);
    game.Render();
    game.Update();
    ASSERT_TRUE(VelmorGame::CurrentLevel);
  }

  static std::shared_ptr<CTVCamera> EngineCamera(const VelmorCamera& camera) {
    return camera.Camera ? camera.Camera->TVCameraHandle : nullptr;
  }
  static int CurrentCameraHandle() {
    auto camera = VelmorGame::GraphicsEngine->GetCamera();
    return camera ? camera->WrapperHandle : 0;
  }
};

TEST_F(GameModesTest, StartUpMakesTheMenuCameraAndTheGameCameraWithItsLimits) {
  StartWith(1, 1, 1);
  ASSERT_TRUE(VelmorGame::MenuCamera);
  ASSERT_TRUE(VelmorGame::GameCamera);
  VelmorGameCamera& camera = *VelmorGame::GameCamera;
  EXPECT_EQ(camera.GetRadius(), 10.0f);
  EXPECT_EQ(camera.GetVerticalAngle(), -45.0f);
  EXPECT_EQ(camera.GetHorizontalAngle(), 0.0f);
  EXPECT_EQ(camera.MinVerticalAngle, -75.0f);
  EXPECT_EQ(camera.MaxVerticalAngle, -45.0f);
  EXPECT_EQ(camera.MinRadius, 4.0f);
  EXPECT_EQ(camera.MaxRadius, 15.0f);
  EXPECT_EQ(camera.WrapHorizontal, 1);
  EXPECT_EQ(camera.VerticalAngleLimittingEnabled, 1);
  // The menu camera wraps the engine's own camera.
  EXPECT_EQ(EngineCamera(*VelmorGame::MenuCamera)->WrapperHandle, CurrentCameraHandle());
}

TEST_F(GameModesTest, AParticleSystemThatShakesOnStartShakesTheGameCamera) {
  StartWith(1, 1, 1);
  VelmorGameSettings::EnableCameraShake();
  VelmorParticleSystem quiet;
  quiet.UnPause();
  EXPECT_EQ(VelmorGame::GameCamera->Shaking, 0);
  VelmorParticleSystem blast;
  blast.ShakeCameraWhenUnpaused = 1;
  blast.UnPause();
  EXPECT_EQ(VelmorGame::GameCamera->Shaking, 1);
  EXPECT_FLOAT_EQ(VelmorGame::GameCamera->ShakeDuration, 1.0f / 3.75f);
}

TEST_F(GameModesTest, AMissionEntersGameModeWithShadowsGlowAndGameCameraAndTheMenuLeavesIt) {
  VelmorGame& game = StartWith(1, 1, 1);
  LoadDemo(game);
  EXPECT_EQ(VelmorGame::InGameMode, 1);
  // Shadows for the level's light, seen from the game camera, with the casters' brushes.
  EXPECT_EQ(SMS::SetupDone, 1);
  EXPECT_EQ(SMS::ViewCamera, VelmorGame::GameCamera->Camera);
  ASSERT_TRUE(SMS::DepthSurface);
  EXPECT_EQ(SMS::DepthSurface->GetWidth(), 1024);
  const cTV_3DVECTOR light = VelmorGame::CurrentLevel->GetShadowLightVector();
  const float length = light.Length();
  ASSERT_GT(length, 0.0f);
  EXPECT_NEAR(SMS::LightDirection.y, light.y / length, 1e-5f);
  for (const auto& brush :
       {SMS::ShadowCasterBrush, SMS::ActorShadowCasterBrush, SMS::AlphaTestedShadowCasterBrush}) {
    ASSERT_TRUE(brush);
  }
  EXPECT_EQ(SMS::ShadowCasterBrush->CatalogueName, "ShadowCasterBrush");
  // The glow follows the game camera; the scene is drawn with it.
  ASSERT_TRUE(VelmorGlowEffect::Surface);
  EXPECT_EQ(VelmorGame::GameCamera->Active, 1);
  EXPECT_EQ(CurrentCameraHandle(), EngineCamera(*VelmorGame::GameCamera)->WrapperHandle);
  EXPECT_EQ(VelmorGame::GameCamera->GetRadius(), 8.0f);

  VelmorGame::LoadMainMenu();
  EXPECT_EQ(VelmorGame::InGameMode, 0);
  EXPECT_EQ(SMS::SetupDone, 0);
  EXPECT_FALSE(SMS::DepthSurface);
  EXPECT_FALSE(VelmorGlowEffect::Surface);
  EXPECT_EQ(VelmorGame::MenuCamera->Active, 1);
  EXPECT_EQ(CurrentCameraHandle(), EngineCamera(*VelmorGame::MenuCamera)->WrapperHandle);

  // A second exit finds nothing to undo.
  VelmorGame::ExitGameMode();
  EXPECT_EQ(VelmorGame::InGameMode, 0);
}

TEST_F(GameModesTest, TheGameCameraIsAtRadiusEightAfterEveryMissionLoad) {
  VelmorGame& game = StartWith(1, 1, 0);
  LoadDemo(game);
  EXPECT_EQ(VelmorGame::GameCamera->GetRadius(), 8.0f);
  VelmorGame::GameCamera->SetRadius(14.0f);
  ASSERT_EQ(VelmorGame::GameCamera->GetRadius(), 14.0f);
  LoadDemo(game);
  EXPECT_EQ(VelmorGame::GameCamera->GetRadius(), 8.0f);
  EXPECT_EQ(VelmorGame::InGameMode, 1);
}

TEST_F(GameModesTest, WithShadowsOffGameModeSetsUpNoShadowMap) {
  VelmorGame& game = StartWith(0, 1, 1);
  LoadDemo(game);
  EXPECT_EQ(SMS::SetupDone, 0);
  EXPECT_FALSE(SMS::DepthSurface);
  EXPECT_TRUE(VelmorGlowEffect::Surface);
  VelmorGame::LoadMainMenu();
  EXPECT_EQ(SMS::SetupDone, 0);
  EXPECT_FALSE(SMS::DepthSurface);
  EXPECT_FALSE(VelmorGlowEffect::Surface);
}

TEST_F(GameModesTest, APixelShader14DeviceGetsNeitherGlowNorShadows) {
  VelmorGame& game = StartWith(1, 1, 1, 1.4f);
  LoadDemo(game);
  EXPECT_EQ(VelmorGame::InGameMode, 1);
  EXPECT_EQ(SMS::SetupDone, 0);
  EXPECT_FALSE(SMS::DepthSurface);
  EXPECT_FALSE(VelmorGlowEffect::Surface);
  VelmorGame::LoadMainMenu();
  EXPECT_EQ(VelmorGame::InGameMode, 0);
}

TEST_F(GameModesTest, WithLightingOffLeavingGameModeKeepsTheShadowMap) {
  // The release asks for the lighting switch, not the shadows one.
  VelmorGame& game = StartWith(1, 0, 0);
  LoadDemo(game);
  ASSERT_EQ(SMS::SetupDone, 1);
  VelmorGame::ExitGameMode();
  EXPECT_EQ(VelmorGame::InGameMode, 0);
  EXPECT_EQ(SMS::SetupDone, 1);
}

TEST_F(GameModesTest, TheShadowSwitchesSetTheMapUpAndReleaseItWhileAMissionRuns) {
  VelmorGame& game = StartWith(0, 1, 0);
  LoadDemo(game);
  ASSERT_EQ(SMS::SetupDone, 0);
  GS::SetShadowsSetting(GS::SHADOWSSETTING_SOFT);
  GS::EnableDynamicShadows();
  EXPECT_EQ(GS::GetDynamicShadowsEnabled(), 1);
  EXPECT_EQ(VelmorGame::GraphicsEngine->ShadowRenderingEnabled, 1);
  EXPECT_EQ(SMS::SetupDone, 1);
  // Switched on from the options, the map links the level at once with the soft choice.
  EXPECT_EQ(SMS::SoftShadows, 1);
  EXPECT_EQ(SMS::ViewCamera, VelmorGame::GameCamera->Camera);

  GS::SetShadowsSetting(GS::SHADOWSSETTING_SOFTEST);
  EXPECT_EQ(SMS::BlurMode, SMS::BLUR_SOFTEST);
  GS::SetShadowsSetting(GS::SHADOWSSETTING_HARD);
  EXPECT_EQ(SMS::SoftShadows, 0);

  GS::DisableDynamicShadows();
  EXPECT_EQ(GS::GetDynamicShadowsEnabled(), 0);
  EXPECT_EQ(VelmorGame::GraphicsEngine->ShadowRenderingEnabled, 0);
  EXPECT_EQ(SMS::SetupDone, 0);
}

TEST_F(GameModesTest, TheFrameFitsTheShadowMapToTheGameCamerasView) {
  VelmorGame& game = StartWith(1, 1, 0);
  LoadDemo(game);
  ASSERT_EQ(SMS::SetupDone, 1);
  EXPECT_EQ(SMS::FirstUpdateDone, 0);
  game.Render();
  EXPECT_EQ(SMS::FirstUpdateDone, 1);
  // The fitted light view-projection maps the point the camera looks at into the map.
  EXPECT_NE(SMS::LightViewProjectionMatrix.m[3][3], 0.0f);
  const cTV_3DVECTOR centre =
      VelmorGame::GetCameraCentreIntersectionWithBasePlane(*VelmorGame::GameCamera);
  const cTV_3DMATRIX& m = SMS::LightViewProjectionMatrix;
  const float px = centre.x * m.m[0][0] + centre.y * m.m[1][0] + centre.z * m.m[2][0] + m.m[3][0];
  const float py = centre.x * m.m[0][1] + centre.y * m.m[1][1] + centre.z * m.m[2][1] + m.m[3][1];
  // The demo level's visible areas can put the centre on the map's very edge: allow rounding.
  EXPECT_LE(std::abs(px), 1.0f + 1e-5f);
  EXPECT_LE(std::abs(py), 1.0f + 1e-5f);
}

}  // namespace
}  // namespace velmor::test
