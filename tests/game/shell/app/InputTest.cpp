// Right-click detection over the game's steps: a press and a release with at most 15 pixels of
// travel in between is a click; the release check of a step follows its travel check.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/app/VelmorGame.h"
#include "game/shell/services/VelmorUpdateManager.h"
#include "gui/input/VelmorMouseState.h"
#include "platform/gfx/core/Input.h"
#include "platform/os/Cursor.h"
#include "tests/support/GameTestSupport.h"

namespace velmor::test {
namespace {

struct MouseStep {
  int dx;      // pixels moved right during the step
  int button;  // 1 press, -1 release, 0 nothing
};

struct ClickCase {
  const char* name;
  std::vector<MouseStep> steps;
  int clicks;
};

class RightClickTest : public GameTest, public ::testing::WithParamInterface<ClickCase> {
 protected:
  void Step(const MouseStep& s) {
    auto& input = platform::gfx::InputState::Instance();
    x_ += s.dx;
    input.MouseMoveTo(x_, 100);
    platform::os::Cursor::SetPosition(x_, 100);
    if (s.button != 0) input.MouseButton(1, s.button > 0);
    VelmorGame::UpdateInput(static_cast<float>(VelmorGame::FixedDelta));
  }
  int x_ = 100;
};

TEST_P(RightClickTest, ClicksAreCountedAsTheTableSays) {
  Start();
  platform::gfx::InputState::Instance().Reset();
  int clicks = 0;
  VelmorGame::StepObserver = [&](const char* part) { clicks += std::string(part) == "RightClick"; };
  Step({0, 0});  // the first snapshot only sets the position
  for (const MouseStep& s : GetParam().steps) Step(s);
  EXPECT_EQ(clicks, GetParam().clicks);
  EXPECT_EQ(VelmorGame::RightButtonTracking, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Travel, RightClickTest,
    ::testing::Values(
        ClickCase{"StillClick", {{0, 1}, {0, -1}}, 1},
        ClickCase{"TenPixelsThenRelease", {{0, 1}, {10, 0}, {0, -1}}, 1},
        ClickCase{"FifteenPixelsInSmallMoves", {{0, 1}, {5, 0}, {5, 0}, {5, 0}, {0, -1}}, 1},
        ClickCase{"TwentyPixelsBeforeTheReleaseStep", {{0, 1}, {20, 0}, {0, -1}}, 0},
        ClickCase{"TwentyPixelsInTheReleaseStep", {{0, 1}, {20, -1}}, 1},
        ClickCase{"ReleaseWithoutPress", {{0, -1}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameTest, AVendorWithItsOwnUpdatesGetsTheNoticeNotTheUpdater) {
  Start();  // the fixture's vendor handles updates itself
  testing::internal::CaptureStderr();
  EXPECT_EQ(VelmorUpdateManager::UpdateNow(), 0);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("You have the most recent version. No new updates are available."),
            std::string::npos);
}

}  // namespace
}  // namespace velmor::test

namespace velmor::test {
namespace {

struct PercentCase {
  int mx, my;
  float x, y;
};

class MousePercentTest : public GameTest, public ::testing::WithParamInterface<PercentCase> {};

TEST_P(MousePercentTest, ThePointerIsPlacedInTheTargetAreaAndClamped) {
  VelmorGame& game = Start();
  VelmorGraphicsEngine& engine = *VelmorGame::GraphicsEngine;
  // A wide screen: a 4:3 area of 800 x 600 starting 100 pixels in from the left.
  engine.VirtualScreenResX = 800.0f;
  engine.VirtualScreenResY = 600.0f;
  engine.UMSTargetAreaX = 100;
  engine.UMSTargetAreaY = 0;
  VelmorGame::MouseState->MX = GetParam().mx;
  VelmorGame::MouseState->MY = GetParam().my;
  float x = -1, y = -1;
  game.GetMousePercentages(x, y);
  EXPECT_FLOAT_EQ(x, GetParam().x);
  EXPECT_FLOAT_EQ(y, GetParam().y);
}

INSTANTIATE_TEST_SUITE_P(Positions, MousePercentTest,
                         ::testing::Values(PercentCase{500, 300, 0.5f, 0.5f},
                                           PercentCase{100, 0, 0.0f, 0.0f},
                                           PercentCase{50, 700, 0.0f, 1.0f},
                                           PercentCase{1000, -5, 1.0f, 0.0f}));

}  // namespace
}  // namespace velmor::test
