#pragma once
// Cameras over a started graphics engine (the 3D stand-in), with the game's mouse snapshot and
// keyboard tables to drive the game camera's controls the way a player does.

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "game/shell/app/VelmorGame.h"
#include "game/shell/settings/VelmorGameSettings.h"
#include "game/tactics/VelmorKeyResponseManager.h"
#include "game/world/cameras/VelmorGameCamera.h"
#include "gui/input/VelmorGUIKeyboard.h"
#include "gui/input/VelmorMouseState.h"
#include "tests/support/GraphicsTestSupport.h"

namespace velmor::test {

inline float Radians(float degrees) {
  return degrees * std::numbers::pi_v<float> / 180.0f;
}

class CameraTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    Start(1024, 768, 1);
    VelmorGame::MouseState = std::make_shared<VelmorMouseState>();
    engine_->GetVirtualScreenResolution(width, height);
    CentreMouse();
  }

  void TearDown() override {
    ReleaseKeys();
    VelmorGame::GameCamera.reset();
    VelmorGame::MouseState.reset();
    GraphicsTest::TearDown();
  }

  // The game's set-up of its camera: radius 10 at elevation -45 and heading 0 over the origin,
  // elevation -75 to -45, radius 4 to 15, heading wrapping.
  std::shared_ptr<VelmorGameCamera> MakeGameCamera() {
    auto camera = VelmorGameCamera::create(0, 0, 0, 10.0f, -45.0f, 0.0f);
    camera->SetVerticalAngleConstraints(-75.0f, -45.0f);
    camera->SetRadiusConstraints(4.0f, 15.0f);
    camera->EnableHorizontalWrapping();
    VelmorGame::GameCamera = camera;
    return camera;
  }

  VelmorMouseState& Mouse() { return *VelmorGame::MouseState; }
  void CentreMouse() {
    Mouse().MX = width / 2;
    Mouse().MY = height / 2;
  }
  // One game step: the held keys run their callbacks, then the camera updates.
  void Step(VelmorGameCamera& camera, float dt = 1.0f / 30.0f) {
    VelmorKeyResponseManager::UpdateAll();
    camera.Update(dt);
  }
  static std::size_t Code(const std::string& key) {
    return static_cast<std::size_t>(VelmorGameSettings::KeyCodeFromKeyString(key));
  }
  void Hold(const char* key) {
    VelmorGUIKeyboard::KeyIsDown[Code(key)] = 1;
    held_.push_back(key);
  }
  void ReleaseKeys() {
    for (const char* key : held_) VelmorGUIKeyboard::KeyIsDown[Code(key)] = 0;
    held_.clear();
  }

  int width = 0, height = 0;

 private:
  std::vector<const char*> held_;
};

}  // namespace velmor::test
