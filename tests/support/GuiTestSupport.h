#pragma once
// The GUI toolkit started on the graphics engine alone, as the game starts it but with nothing of
// the game: a graphics engine on the 3D stand-in reading the demo data (the theme, the fonts), an
// engine host that hands the engine's GUI calls to the toolkit (what the game's host does for
// them), a GUI host giving the test's own mouse state (as the game's gives the game's), and the
// GUI system the engine holds. Input goes in through the stand-in's input state and comes out
// through the GUI's step, one fixed step at a time. A toolkit test program links the toolkit's
// library alone, which keeps the toolkit below the game.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/host/EngineHost.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/resources/VelmorTexture.h"
#include "foundation/ini/INIFileManager.h"
#include "gui/input/VelmorGUIKeyboard.h"
#include "gui/input/VelmorGUIMouse.h"
#include "gui/input/VelmorMouseState.h"
#include "gui/system/GUIHost.h"
#include "gui/system/ToolkitEngineHost.h"
#include "gui/system/qnGUIEvent.h"
#include "gui/system/qnGUISystem.h"
#include "gui/system/qnTV65GUISystem.h"
#include "gui/text/qnGUIFont.h"
#include "platform/audio/AudioTesting.h"
#include "platform/gfx/core/Input.h"
#include "platform/os/Clock.h"
#include "platform/os/Cursor.h"
#include "tests/support/DemoData.h"
#include "tests/support/Logs.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TempDir.h"

namespace velmor::test {

inline std::string DemoDataFolder() {
  return DemoDataCopy();
}

// The engine's host as the toolkit answers it, reading the test's data folder; the world's calls
// stay off.
class TestEngineHost final : public ToolkitEngineHost {
 public:
  explicit TestEngineHost(std::string dataFolder) : dataFolder_(std::move(dataFolder)) {}
  std::string DataFolder() override { return dataFolder_; }

 private:
  std::string dataFolder_;
};

// The GUI's host with nothing above the toolkit but the test's own mouse state, which the GUI's
// mouse reads and the gadgets mark as the game's would be.
class TestGUIHost final : public GUIHost {
 public:
  VelmorMouseState* MouseState() override { return mouse.get(); }
  std::shared_ptr<VelmorMouseState> mouse;
};

class GuiTest : public LoggedFolderTest {
 protected:
  // The game's fixed step.
  static constexpr double kStep = 1.0 / 30.0;

  void SetUp() override {
    LoggedFolderTest::SetUp();
    INIFileManager::Initialize(dir.Dir());
    platform::audio::testing::UseTestDevices({"Speakers"});
    host_.emplace(dir.Dir());
    EngineHost::Install(&*host_);
    GUIHost::Install(&guiHost_);
    engine_ = std::make_unique<VelmorGraphicsEngine>();
  }

  void TearDown() override {
    GUIHost::Install(nullptr);
    guiHost_.mouse.reset();
    if (started_) {
      engine_->Shutdown();
      engine_->ReleaseAll();
    }
    engine_.reset();
    EngineHost::Install(nullptr);
    LoggedFolderTest::TearDown();
    program_.reset();
  }

  // The engine on a display of that size reading the demo data (data paths are relative to the
  // program folder), and the GUI started on it.
  qnTV65GUISystem& StartGui(int width, int height, int windowed = 0) {
    program_.emplace(DemoDataFolder());
    engine_->Initialize(DemoDataFolder(), width, height, windowed, 32, 1, 1, 0, 0, nullptr,
                        nullptr);
    started_ = true;
    guiHost_.mouse = std::make_shared<VelmorMouseState>();
    Input().Reset();
    // The pointer is read from the screen: where the window's client area starts there.
    platform::os::Cursor::SetPosition(0, 0);
    int x = 0, y = 0;
    engine_->GetMousePosition(x, y);
    originX_ = -x;
    originY_ = -y;
    engine_->InitGUI();
    return static_cast<qnTV65GUISystem&>(*engine_->gui);
  }

  // Puts the pointer at (x, y) of the window.
  void MoveMouse(int x, int y) const {
    Input().MouseMoveTo(x, y);
    platform::os::Cursor::SetPosition(x + originX_, y + originY_);
  }

  // One fixed step of input on the manual clock: the mouse state, then the GUI's mouse and
  // keyboard.
  static void Step() {
    platform::os::Clock::Advance(kStep);
    if (VelmorMouseState* mouse = GUIHost::Get().MouseState()) mouse->Update();
    qnGUISystem::UpdateInput(static_cast<float>(kStep));
  }

  static platform::gfx::InputState& Input() { return platform::gfx::InputState::Instance(); }

  ManualClock clock_{0.0};
  std::optional<WorkingFolder> program_;
  std::optional<TestEngineHost> host_;
  TestGUIHost guiHost_;
  std::unique_ptr<VelmorGraphicsEngine> engine_;
  bool started_ = false;
  int originX_ = 0, originY_ = 0;
};

}  // namespace velmor::test
