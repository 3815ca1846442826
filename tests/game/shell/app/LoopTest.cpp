// The fixed-step loop on a started game, driven by the manual clock: steps per pass, the order of
// one step, the interpolation factor, the cap on a stall, pausing, and exceptions inside a step.

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/core/Error.h"
#include "foundation/tv3d65/core/CTVWindow.h"
#include "game/shell/app/VelmorGame.h"
#include "platform/os/Clock.h"
#include "platform/os/StepClock.h"
#include "tests/support/GameTestSupport.h"

namespace velmor::test {
namespace {

using platform::os::Clock;

class LoopTest : public GameTest {
 protected:
  // Runs BeginGame with `elapsed` seconds of real time before its first pass, quitting after the
  // first frame. Records every part of the pass and the factor the frame was drawn with.
  void RunOnePass(double elapsed) {
    VelmorGame& game = Start();
    DrainWindowMessages();
    VelmorGame::InitTiming();
    Clock::Advance(elapsed);
    VelmorGame::StepObserver = [this](const char* part) {
      parts_.emplace_back(part);
      if (std::string(part) == "Render") {
        tween_ = VelmorGame::TweenFactor;
        VelmorGame::Terminate();
      }
    };
    game.BeginGame();
    VelmorGame::StepObserver = nullptr;
  }

  int Count(const std::string& part) const {
    int n = 0;
    for (const auto& p : parts_) n += p == part;
    return n;
  }

  std::vector<std::string> parts_;
  float tween_ = -1.0f;
};

TEST_F(LoopTest, ElevenHundredthsOfASecondRunThreeStepsThenOneFrameAtThreeTenths) {
  RunOnePass(0.11);
  EXPECT_EQ(Count("Update"), 3);
  EXPECT_EQ(Count("Render"), 1);
  EXPECT_EQ(parts_.back(), "Render");
  EXPECT_NEAR(tween_, 0.3f, 1e-4f);
  EXPECT_NEAR(VelmorGame::Accumulator, 0.01, 1e-9);
  EXPECT_NEAR(VelmorGame::TurnTime, 0.1f, 1e-6f);
  // One frame, one timing line.
  const std::string log = Log();
  std::size_t lines = 0;
  for (std::size_t at = log.find("RenderWorld Time:"); at != std::string::npos;
       at = log.find("RenderWorld Time:", at + 1)) {
    ++lines;
  }
  EXPECT_EQ(lines, 1u);
}

// The models' animations follow the loop's steps, so the steps a pass runs are what they see,
// however much real time the pass measured.
TEST_F(LoopTest, TheLoopCountsItsStepsOnTheStepClock) {
  RunOnePass(0.11);
  ASSERT_TRUE(platform::os::StepClock::Driven());
  EXPECT_EQ(platform::os::StepClock::Steps(), 3);
  EXPECT_DOUBLE_EQ(platform::os::StepClock::StepSeconds(), 1.0 / 30.0);
}

TEST_F(LoopTest, OneStepRunsItsPartsInOrder) {
  RunOnePass(1.0 / 30.0 + 1e-6);
  const std::vector<std::string> expected = {
      "ActorIDCards", "UnitScanner",    "CaptureBegin",   "Input",     "Update",
      "Sound",        "World",          "MissionLoading", "GUI",       "Level",
      "Cameras",      "Actors",         "FadingMessages", "Particles", "ActionMode",
      "Occlusion",    "UpdateCallback", "CaptureEnd",     "Render"};
  EXPECT_EQ(parts_, expected);
}

TEST_F(LoopTest, AStallCountsAsAQuarterSecond) {
  RunOnePass(2.0);
  EXPECT_DOUBLE_EQ(VelmorGame::FrameDelta, VelmorGame::MaximumFrameDelta);
  EXPECT_EQ(Count("Update"), 7);
  EXPECT_NEAR(tween_, 0.5f, 1e-4f);
}

TEST_F(LoopTest, NoStepBeforeAWholeStepHasPassed) {
  RunOnePass(0.02);
  EXPECT_EQ(Count("Update"), 0);
  EXPECT_EQ(Count("Render"), 1);
  EXPECT_NEAR(tween_, 0.6f, 1e-4f);
}

TEST_F(LoopTest, WhilePausedStepsRunWithoutGameTime) {
  Start();
  VelmorGame::Pause();
  parts_.clear();
  VelmorGame& game = *VelmorGame::Game;
  DrainWindowMessages();
  VelmorGame::InitTiming();
  Clock::Advance(0.11);
  VelmorGame::StepObserver = [this](const char* part) {
    parts_.emplace_back(part);
    if (std::string(part) == "Render") VelmorGame::Terminate();
  };
  game.BeginGame();
  EXPECT_EQ(Count("Update"), 3);
  EXPECT_EQ(Count("Cameras"), 3);  // the cameras still get the real step
  EXPECT_EQ(VelmorGame::TurnTime, 0.0f);
  VelmorGame::Resume();
  EXPECT_EQ(VelmorGame::IsPaused(), 0);
}

TEST_F(LoopTest, AFailedCaptureEndIsDroppedAndTheLoopGoesOn) {
  VelmorGame& game = Start();
  DrainWindowMessages();
  VelmorGame::InitTiming();
  Clock::Advance(0.11);
  int captures = 0;
  VelmorGame::StepObserver = [&](const char* part) {
    const std::string p = part;
    if (p == "CaptureEnd") {
      ++captures;
      throw velmor::RuntimeError("capture failed");
    }
    if (p == "Render") VelmorGame::Terminate();
  };
  EXPECT_EQ(game.BeginGame(), 0);
  EXPECT_EQ(captures, 3);
}

TEST_F(LoopTest, AnExceptionInTheStepEndsTheLoop) {
  VelmorGame& game = Start();
  DrainWindowMessages();
  VelmorGame::InitTiming();
  Clock::Advance(0.11);
  int renders = 0;
  game.SetUpdateCallback([](double) -> int { throw velmor::RuntimeError("step failed"); });
  VelmorGame::StepObserver = [&](const char* part) { renders += std::string(part) == "Render"; };
  EXPECT_THROW(game.BeginGame(), velmor::RuntimeError);
  EXPECT_EQ(renders, 0);
}

TEST_F(LoopTest, TerminateDuringAStepStillDrawsTheFrame) {
  VelmorGame& game = Start();
  DrainWindowMessages();
  VelmorGame::InitTiming();
  Clock::Advance(0.11);
  game.SetUpdateCallback([](double) { return VelmorGame::Terminate(); });
  std::vector<std::string> parts;
  VelmorGame::StepObserver = [&](const char* part) {
    if (std::string(part) == "Update" || std::string(part) == "Render") parts.emplace_back(part);
  };
  EXPECT_EQ(game.BeginGame(), 0);
  // The steps already due still run; then one frame.
  EXPECT_EQ(parts, (std::vector<std::string>{"Update", "Update", "Update", "Render"}));
}

TEST_F(LoopTest, TheStartingScriptRunsBeforeTheFirstStep) {
  RunOnePass(0.0);
  const std::string log = Log();
  const auto ran = log.find("Start.lua ran");
  ASSERT_NE(ran, std::string::npos);
  EXPECT_LT(ran, log.find("RenderWorld Time:"));
}

TEST_F(LoopTest, WhileTheWindowIsInactiveTheWorldUpdateWaits) {
  VelmorGame& game = Start();
  DrainWindowMessages();
  CTVWindow::Current()->Suspend();
  int waits = 0;
  VelmorGame::StepObserver = [&](const char* part) {
    if (std::string(part) == "InactiveWait" && ++waits == 3) VelmorGame::Terminate();
  };
  game.Update();
  EXPECT_EQ(waits, 3);
  EXPECT_EQ(VelmorGame::IdleWaits, 3);
  CTVWindow::Current()->Resume();
}

struct TimerCase {
  double disagreement;  // seconds by which the millisecond timer runs ahead of the counter
  double expected;
};

class HighResTimerTest : public GameTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(HighResTimerTest, TheMillisecondTimerReplacesTheCounterOnlyBeyondAHundredSeconds) {
  VelmorGame::InitTiming();
  VelmorGame::LastMillisecs -= static_cast<std::int64_t>(GetParam().disagreement * 1000.0);
  Clock::Advance(0.5);
  EXPECT_NEAR(VelmorGame::GetTimeElapsed_HighRes(), GetParam().expected, 1e-6);
  // Both readings were taken over: the next pass measures from here.
  Clock::Advance(0.25);
  EXPECT_NEAR(VelmorGame::GetTimeElapsed_HighRes(), 0.25, 1e-6);
}

// "The millisecond timer only replaces the counter when the two disagree by more than 100
// seconds, never for small differences": a timer a little behind the counter is such a small
// difference, and so is one whose 32 bits wrapped.
INSTANTIATE_TEST_SUITE_P(Disagreements, HighResTimerTest,
                         ::testing::Values(TimerCase{0.0, 0.5}, TimerCase{99.0, 0.5},
                                           TimerCase{101.0, 101.5}, TimerCase{-0.001, 0.5},
                                           TimerCase{-1.0, 0.5}, TimerCase{-99.0, 0.5},
                                           TimerCase{4294967.296, 0.5},
                                           TimerCase{4294967.296 - 2.0, 0.5}));

TEST_F(GameTest, TimingStartsAtThirtyStepsASecond) {
  VelmorGame::InitTiming();
  EXPECT_DOUBLE_EQ(VelmorGame::FixedDelta, 1.0 / 30.0);
  EXPECT_EQ(VelmorGame::Accumulator, 0.0);
  EXPECT_DOUBLE_EQ(VelmorGame::GetTimeElapsed_Test(), static_cast<double>(0.001f));
  Clock::Advance(0.1);
  VelmorGame::UpdateTiming();
  EXPECT_NEAR(VelmorGame::Accumulator, 0.1, 1e-9);
}

}  // namespace
}  // namespace velmor::test
