#pragma once
// A started graphics engine with the game's mouse state, stepped the way the game steps it: the
// pointer and left button go into the stand-in's input, the manual clock moves on by one game step,
// the mouse state takes its snapshot and the mouse-pick controllers run.

#include <memory>

#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorMousePickController.h"
#include "gui/input/VelmorMouseState.h"
#include "platform/gfx/core/Input.h"
#include "platform/os/Clock.h"
#include "platform/os/Cursor.h"
#include "tests/support/GraphicsTestSupport.h"
#include "tests/support/ManualClock.h"

namespace velmor::test {

class PickTest : public GraphicsTest {
 protected:
  void StartPicking() {
    Start(1024, 768, 1);
    engine_->InitGUI();
    // The game's engine reference, lent without ownership.
    VelmorGame::GraphicsEngine = std::shared_ptr<VelmorGraphicsEngine>(engine_.get(), [](auto*) {});
    VelmorGame::MouseState = std::make_shared<VelmorMouseState>();
    platform::gfx::InputState::Instance().Reset();
    // Where the window's client area starts on the screen: the pointer is read from the screen.
    platform::os::Cursor::SetPosition(0, 0);
    int x = 0, y = 0;
    engine_->GetMousePosition(x, y);
    originX_ = -x;
    originY_ = -y;
  }
  void TearDown() override {
    VelmorGame::MouseState.reset();
    VelmorGame::GraphicsEngine.reset();
    GraphicsTest::TearDown();
  }

  // Moves the pointer, sets the left button and takes the step's mouse snapshot.
  void Input(int x, int y, bool left) {
    auto& input = platform::gfx::InputState::Instance();
    input.MouseMoveTo(x, y);
    platform::os::Cursor::SetPosition(x + originX_, y + originY_);
    input.MouseButton(0, left);
    platform::os::Clock::Advance(VelmorGame::FixedDelta);
    VelmorGame::MouseState->Update();
    ++step_;
  }
  // One step of mouse picking with the pointer at (x, y).
  void PickStep(int x, int y, bool left = false) {
    Input(x, y, left);
    VelmorMousePickController::UpdateAll();
  }

  int step_ = 0;
  // The screen position of the client area's corner.
  int originX_ = 0, originY_ = 0;

 private:
  ManualClock clock_{100.0};
};

}  // namespace velmor::test
