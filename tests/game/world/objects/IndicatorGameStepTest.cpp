// Floating indicators as the running game ages them: the fixed-step loop on a started game, driven
// by the manual clock.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/indicators/VelmorIndicator3D.h"
#include "gui/gadgets/VelmorGUITextOverlay.h"
#include "platform/os/Clock.h"
#include "tests/support/GameTestSupport.h"

namespace velmor::test {
namespace {

using platform::os::Clock;

class IndicatorGameStepTest : public GameTest {
 protected:
  // One loop pass with `elapsed` seconds of real time before it: its steps, then one frame.
  void Pass(double elapsed) {
    Clock::Advance(elapsed);
    VelmorGame::StepObserver = [](const char* part) {
      if (std::string(part) == "Render") VelmorGame::Terminate();
    };
    VelmorGame::Game->BeginGame();
    VelmorGame::StepObserver = nullptr;
  }
};

TEST_F(IndicatorGameStepTest, TheGameStepAgesIndicatorsButNotWhilePaused) {
  Start();
  DrainWindowMessages();
  VelmorGame::InitTiming();
  auto actor = std::make_shared<VelmorActor>();
  std::weak_ptr<VelmorIndicator3D> watch =
      VelmorIndicator3D::CreateForActor(actor, "Missed", VelmorGUITextOverlay::COLORCHOICE_RED);
  for (int i = 0; i < 4; ++i) Pass(0.2);  // 24 steps of 1/30 s
  ASSERT_FALSE(watch.expired());
  EXPECT_NEAR(watch.lock()->Time, 0.8f, 1e-4f);

  VelmorGame::Paused = 1;
  Pass(0.2);
  EXPECT_NEAR(watch.lock()->Time, 0.8f, 1e-4f);
  VelmorGame::Paused = 0;

  Pass(0.2);
  Pass(0.2);
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(VelmorIndicator3D::All().Size(), 0u);
}

}  // namespace
}  // namespace velmor::test
