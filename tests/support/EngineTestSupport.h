#pragma once
// The graphics engine alone, started against the 3D stand-in with a configured device in a
// temporary data folder with its own INI store and debug log, and torn down again in order after
// each test. What the engine asks of the layers above it is answered by a host of plain fields
// that the test sets (the game mode and the graphics switches, at the game's defaults until then),
// so an engine test program links the engine's library alone.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>

#include "engine/host/EngineHost.h"
#include "engine/render/graphics/VelmorEngineCaps.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/sound/SoundEngineLinks.h"
#include "engine/sound/VelmorSupportedSoundDevice.h"
#include "foundation/ini/INIFileManager.h"
#include "foundation/tv3d65/core/CTVWindow.h"
#include "platform/audio/AudioTesting.h"
#include "platform/gfx/core/Device.h"
#include "tests/support/Files.h"
#include "tests/support/Logs.h"

namespace velmor::test {

// The engine's host as a test sets it: out of a mission, glow off, dynamic lighting on, hard
// shadows and no level (the game's settings as they start), no keys down and the mouse at 0. It
// notes the frames drawn, the window the engine last reported and the GUI's last step. The GUI it
// starts is a stand-in that the engine only holds and hands back (it never looks inside one); its
// screen follows the size the engine starts it at and every change of screen, as the toolkit's
// does, and a test sets the rest of the screen and the colour swatches.
class EngineSwitchesHost : public EngineHost {
 public:
  int InGame = 0;
  int Glow = 0;
  int DynamicLighting = 1;
  int Shadows = 0;
  std::string Folder;
  std::array<int, 256> Keys{};
  std::array<int, 256> PreviousKeys{};
  int MouseX = 0, MouseY = 0;
  int FramesDrawn = 0;
  int Window = 0;
  float GUIStep = 0.0f;
  GUIScreen GUIScreenAnswer;
  std::map<int, Swatch> Swatches;
  std::shared_ptr<qnGUISystem> StartedGUI;

  int InGameMode() override { return InGame; }
  int GlowEffectsEnabled() override { return Glow; }
  int DynamicLightingEnabled() override { return DynamicLighting; }
  int ShadowsSetting() override { return Shadows; }
  std::string DataFolder() override { return Folder; }
  void GraphicsWindowChanged(int windowHandle) override { Window = windowHandle; }
  void FrameDrawn() override { ++FramesDrawn; }
  int KeyState(int code) override { return Key(Keys, code); }
  int PreviousKeyState(int code) override { return Key(PreviousKeys, code); }
  void MousePosition(int& x, int& y) override {
    x = MouseX;
    y = MouseY;
  }
  std::shared_ptr<qnGUISystem> StartGUI(int width, int height, int /*bpp*/) override {
    GUIScreenAnswer.Width = width;
    GUIScreenAnswer.Height = height;
    auto token = std::make_shared<int>(0);
    StartedGUI = std::shared_ptr<qnGUISystem>(token, reinterpret_cast<qnGUISystem*>(token.get()));
    return StartedGUI;
  }
  void ChangeGUIResolution(int width, int height, int /*bpp*/, int /*windowed*/) override {
    GUIScreenAnswer.Width = width;
    GUIScreenAnswer.Height = height;
  }
  void UpdateGUI(float delta) override { GUIStep = delta; }
  GUIScreen Screen() override { return GUIScreenAnswer; }
  bool ColorSwatch(int colour, Swatch& out) override {
    const auto found = Swatches.find(colour);
    if (found == Swatches.end()) return false;
    out = found->second;
    return true;
  }

 private:
  static int Key(const std::array<int, 256>& keys, int code) {
    return code >= 0 && code < 256 ? keys[static_cast<size_t>(code)] : 0;
  }
};

class EngineGraphicsTest : public LoggedFolderTest {
 protected:
  void SetUp() override {
    LoggedFolderTest::SetUp();
    INIFileManager::Initialize(dir.Dir());
    platform::audio::testing::UseTestDevices({"Speakers"});
    InstallHost();
    engine_ = std::make_unique<VelmorGraphicsEngine>();
  }

  // The host the engine runs under: the test's switches (a fixture of the game installs the
  // game's own instead).
  virtual void InstallHost() {
    host_.Folder = dir.Dir();
    EngineHost::Install(&host_);
  }

  void TearDown() override {
    if (started_) {
      engine_->Shutdown();
      engine_->ReleaseAll();
    }
    engine_.reset();
    if (&EngineHost::Get() == &host_) EngineHost::Install(nullptr);
    LoggedFolderTest::TearDown();
  }

  // Game-mode start-up with the given settings.
  void Start(int width, int height, int windowed, int antiAliasing = 0, int filtering = 0,
             int textures32 = 1, int vsync = 1) {
    engine_->Initialize(dir.Dir(), width, height, windowed, 32, vsync, textures32, antiAliasing,
                        filtering, nullptr, nullptr);
    started_ = true;
  }

  std::string CapsFile() const { return ReadFile(dir.File("Game.ini")); }

  EngineSwitchesHost host_;
  std::unique_ptr<VelmorGraphicsEngine> engine_;
  bool started_ = false;
};

}  // namespace velmor::test
