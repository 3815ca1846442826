#pragma once
// The GUI started as the game starts it: a graphics engine on the 3D stand-in reading the demo
// data (the theme, the fonts), the game's engine host, the game's mouse state, and the GUI system
// the engine holds. Input goes in through the stand-in's input state and comes out through the
// GUI's step, one fixed game step at a time.

#include <memory>
#include <optional>
#include <string>

#include "game/shell/app/VelmorGame.h"
#include "gui/input/VelmorGUIKeyboard.h"
#include "gui/input/VelmorGUIMouse.h"
#include "gui/input/VelmorMouseState.h"
#include "gui/system/qnGUISystem.h"
#include "gui/system/qnTV65GUISystem.h"
#include "platform/gfx/core/Input.h"
#include "platform/os/Clock.h"
#include "platform/os/Cursor.h"
#include "tests/support/DemoData.h"
#include "tests/support/GraphicsTestSupport.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TempDir.h"

namespace velmor::test {

inline std::string DemoDataFolder() {
  return DemoDataCopy();
}

class GuiTest : public GraphicsTest {
 protected:
  void TearDown() override {
    VelmorMouseState::Current.reset();
    GraphicsTest::TearDown();
    program_.reset();
  }

  // The engine on a display of that size reading the demo data (data paths are relative to the
  // program folder), and the GUI started on it.
  qnTV65GUISystem& StartGui(int width, int height, int windowed = 0) {
    program_.emplace(DemoDataFolder());
    engine_->Initialize(DemoDataFolder(), width, height, windowed, 32, 1, 1, 0, 0, nullptr,
                        nullptr);
    started_ = true;
    VelmorMouseState::Current = std::make_shared<VelmorMouseState>();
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

  // One game step of input on the manual clock: the game's mouse state, then the GUI's mouse and
  // keyboard.
  static void Step() {
    platform::os::Clock::Advance(VelmorGame::FixedDelta);
    VelmorMouseState::Current->Update();
    qnGUISystem::UpdateInput(static_cast<float>(VelmorGame::FixedDelta));
  }

  static platform::gfx::InputState& Input() { return platform::gfx::InputState::Instance(); }

  ManualClock clock_{0.0};
  std::optional<WorkingFolder> program_;
  int originX_ = 0, originY_ = 0;
};

}  // namespace velmor::test
