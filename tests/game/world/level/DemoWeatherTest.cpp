// The demo level's weather as the running game shows it: the rain of the level file starts with the
// mission, follows the game camera step by step, stays out of saved levels and starts again when a
// saved game is loaded.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/shell/app/VelmorGame.h"
#include "game/world/cameras/VelmorGameCamera.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/particles/VelmorParticleSystem.h"
#include "tests/support/Files.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/TestPaths.h"

namespace fs = std::filesystem;

namespace velmor::test {
namespace {

constexpr const char* kDemoMission = "Missions/Demo/Mission.xml";

class DemoWeatherTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    const fs::path data = fs::path(VELMOR_FIXTURE_DIR).parent_path().parent_path() / "data";
    for (const char* tree : {"Missions", "Levels", "Meshes", "Particles", "Textures"}) {
      fs::copy(data / tree, base_.Path() / tree, fs::copy_options::recursive);
    }
  }

  static std::shared_ptr<VelmorParticleSystem> Weather() {
    return std::dynamic_pointer_cast<VelmorParticleSystem>(VelmorGame::CurrentLevel->WeatherPS);
  }

  // One game step; the weather's place and the camera's are taken right after the level's part
  // of the step (the cameras move on after it).
  void Step(VelmorGame& game) {
    VelmorGame::StepObserver = [this](const char* part) {
      if (std::string(part) != "Cameras" || !VelmorGame::CurrentLevel) return;
      if (auto weather = Weather()) weatherAt = {weather->XPos, weather->YPos, weather->ZPos};
      VelmorGame::GameCamera->GetWorldPosition(cameraAt.x, cameraAt.y, cameraAt.z);
    };
    game.Update();
    VelmorGame::StepObserver = nullptr;
  }

  void ExpectWeatherAtTheCamera() const {
    EXPECT_FLOAT_EQ(weatherAt.x, cameraAt.x);
    EXPECT_FLOAT_EQ(weatherAt.y, cameraAt.y);
    EXPECT_FLOAT_EQ(weatherAt.z, cameraAt.z);
  }

  cTV_3DVECTOR weatherAt{-1.0f, -1.0f, -1.0f};
  cTV_3DVECTOR cameraAt{};
};

TEST_F(DemoWeatherTest, TheRainPlaysFollowsTheCameraAndIsNeverSaved) {
  VelmorGame& game = Start();
  DrainWindowMessages();
  VelmorGame::LoadMission(kDemoMission);
  game.Render();
  game.Update();
  ASSERT_TRUE(VelmorGame::CurrentLevel);
  ASSERT_TRUE(VelmorGame::GameCamera);
  auto weather = Weather();
  ASSERT_TRUE(weather) << Errors();
  EXPECT_EQ(weather->IsPaused(), 0);
  EXPECT_EQ(weather->DoNotSaveWithLevel, 1);
  EXPECT_EQ(VelmorGame::CurrentLevel->GetParticleSystem(weather->getName()), weather);
  Step(game);
  ExpectWeatherAtTheCamera();

  // The camera moves; the next step brings the rain with it.
  VelmorGame::GameCamera->OriginPos = {3.0f, 9.0f, -4.0f};
  Step(game);
  ExpectWeatherAtTheCamera();
  EXPECT_FLOAT_EQ(weatherAt.x, 3.0f);
  EXPECT_FLOAT_EQ(weatherAt.z, -4.0f);

  ASSERT_EQ(VelmorGame::Save(1, ""), 0);
  const std::string level = ReadFile(DataFolder() + "Saves/Save1/Level.xml");
  EXPECT_NE(level.find("WeatherPSName=\"Rain\""), std::string::npos);
  EXPECT_EQ(level.find("SystemName=\"Rain\""), std::string::npos);

  VelmorGame::Load(1, "");
  game.Render();
  game.Update();
  ASSERT_TRUE(VelmorGame::CurrentLevel);
  auto again = Weather();
  ASSERT_TRUE(again);
  EXPECT_NE(again, weather);
  EXPECT_EQ(again->IsPaused(), 0);
  Step(game);
  ExpectWeatherAtTheCamera();
}

}  // namespace
}  // namespace velmor::test
