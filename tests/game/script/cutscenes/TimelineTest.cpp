// The cutscene timeline on its own: when queued events start, in which order, when they are first
// updated, how the first non-zero finish ends the cutscene, pausing, skipping and the debug line.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/script/cutscenes/VelmorCutscene.h"
#include "game/script/cutscenes/VelmorCutsceneEvent.h"
#include "tests/support/FreshState.h"

namespace velmor::test {
namespace {

constexpr float kStep = 1.0f / 30.0f;

// An event that notes every call it gets, runs for `updates` updates after its start and
// finishes with `finishResult`.
class Probe : public VelmorCutsceneEvent {
 public:
  std::string Name;
  std::vector<std::string>* Log = nullptr;
  int Updates = 0;
  int FinishResult = 0;
  int Start() override {
    Log->push_back("start " + Name);
    return 0;
  }
  int Update(float /*dt*/) override {
    Log->push_back("update " + Name);
    return Updates-- > 0 ? 1 : 0;
  }
  int Finish() override {
    Log->push_back("finish " + Name);
    return FinishResult;
  }
  int Skip() override {
    Log->push_back("skip " + Name);
    return 0;
  }
  std::string Kind() const override { return "Probe"; }
};

class TimelineTest : public FreshStateTest {
 protected:
  std::shared_ptr<Probe> Add(const std::string& name, float time, int updates = 0,
                             int finishResult = 0) {
    auto probe = VelmorCutscene::Queue<Probe>(time);
    probe->Name = name;
    probe->Log = &log;
    probe->Updates = updates;
    probe->FinishResult = finishResult;
    return probe;
  }
  // One step; the calls it made.
  std::vector<std::string> Step(int* result = nullptr) {
    log.clear();
    const int r = VelmorCutscene::UpdateAll(kStep);
    if (result) *result = r;
    return log;
  }

  std::vector<std::string> log;
};

using Calls = std::vector<std::string>;

TEST_F(TimelineTest, AnEventStartsInTheStepItsTimePassesAndIsFirstUpdatedInTheNext) {
  Add("now", 0.0f, 1);
  Add("later", 0.05f);
  EXPECT_EQ(Step(), (Calls{"start now"}));  // 0 minus a step is below 0
  EXPECT_EQ(Step(), (Calls{"update now", "start later"}));
  EXPECT_EQ(Step(), (Calls{"update now", "finish now", "update later", "finish later"}));
  EXPECT_EQ(Step(), Calls{});
  EXPECT_TRUE(VelmorCutscene::ActiveEvents().empty());
  EXPECT_TRUE(VelmorCutscene::QueuedEvents().empty());
}

TEST_F(TimelineTest, EventsDueInOneStepStartNewestFirstUntilTheQueueIsSortedByTime) {
  Add("early", 0.01f);
  Add("late", 0.02f);
  EXPECT_EQ(Step(), (Calls{"start late", "start early"}));

  VelmorCutscene::ActiveEvents().clear();
  Add("early", 0.01f);
  Add("late", 0.02f);
  // Planning an actor's state sorts the queue; equal times would keep their order.
  VelmorCutscene::GetActorStateAtTime(nullptr, 0.0f);
  EXPECT_EQ(Step(), (Calls{"start early", "start late"}));
}

TEST_F(TimelineTest, TheFirstNonZeroFinishEndsTheCutsceneAndUnfinishedEventsStayActive) {
  Add("first", 0.0f, 0, 7);
  Add("second", 0.0f, 0, 9);
  Add("running", 0.0f, 5);
  Step();
  int result = 0;
  EXPECT_EQ(Step(&result), (Calls{"update running", "update second", "finish second",
                                  "update first", "finish first"}));
  EXPECT_EQ(result, 9);
  ASSERT_EQ(VelmorCutscene::ActiveEvents().size(), 1u);
  EXPECT_EQ(std::static_pointer_cast<Probe>(VelmorCutscene::ActiveEvents().front())->Name,
            "running");
}

TEST_F(TimelineTest, WhilePausedNothingStartsRunsOrCountsDown) {
  Add("running", 0.0f, 5);
  Add("queued", 0.5f);
  Step();
  VelmorCutscene::PauseEvents(0.25f);
  int result = -1;
  for (int i = 0; i < 30; ++i) EXPECT_EQ(Step(&result), Calls{});
  EXPECT_EQ(result, 0);
  EXPECT_FLOAT_EQ(VelmorCutscene::QueuedEvents().front()->TimeRemaining, 0.5f - kStep);
  // Resuming takes the pause's amount off every queued event.
  VelmorCutscene::ResumeEvents();
  EXPECT_EQ(VelmorCutscene::EventsPaused, 0);
  EXPECT_FLOAT_EQ(VelmorCutscene::QueuedEvents().front()->TimeRemaining, 0.25f - kStep);
}

TEST_F(TimelineTest, SkippingRunsActiveThenQueuedEventsInTimeOrderAndReportsTheEndOnce) {
  Add("active late", 0.0f, 5)->TimeRemaining = 0.0f;
  Step();
  Add("queued 3", 3.0f);
  Add("queued 1", 1.0f);
  Add("queued 2", 2.0f);
  VelmorCutscene::PauseEvents(0.0f);
  log.clear();
  VelmorCutscene::SkipToEnd();
  EXPECT_EQ(log, (Calls{"skip active late", "skip queued 1", "skip queued 2", "skip queued 3"}));
  EXPECT_TRUE(VelmorCutscene::ActiveEvents().empty());
  EXPECT_TRUE(VelmorCutscene::QueuedEvents().empty());
  EXPECT_EQ(VelmorCutscene::EventsPaused, 0);
  int result = 0;
  Step(&result);
  EXPECT_EQ(result, 1);
  Step(&result);
  EXPECT_EQ(result, 0);

  // With nothing at all to skip, and while paused, the next step still reports the end.
  VelmorCutscene::SkipToEnd();
  VelmorCutscene::PauseEvents(0.0f);
  Step(&result);
  EXPECT_EQ(result, 1);
}

TEST_F(TimelineTest, ClearingTheQueueDropsEventsWithoutStartingOrSkippingThem) {
  Add("a", 0.0f);
  Add("b", 1.0f);
  VelmorCutscene::ClearEventQueue();
  EXPECT_TRUE(VelmorCutscene::QueuedEvents().empty());
  Step();
  VelmorCutscene::SkipToEnd();
  EXPECT_TRUE(log.empty());
}

TEST_F(TimelineTest, TheDebugLineCountsActiveAndQueuedEvents) {
  for (int i = 0; i < 3; ++i) Add("active", 0.0f, 10);
  Step();
  Add("queued", 5.0f);
  Add("queued", 6.0f);
  EXPECT_EQ(VelmorCutscene::GetDebugInfo(), " Active:3 Queued:2");
}

TEST_F(TimelineTest, HoldingBackSetsWhereRequestsGoAndReleasingKeepsIt) {
  VelmorCutscene::StartPendAllCutscenes(0);
  EXPECT_EQ(VelmorCutscene::PendAllCutscenes, 1);
  EXPECT_EQ(VelmorCutscene::PendToGame, 0);
  VelmorCutscene::StartPendAllCutscenes(1);
  VelmorCutscene::EndPendAllCutscenes();
  EXPECT_EQ(VelmorCutscene::PendAllCutscenes, 0);
  EXPECT_EQ(VelmorCutscene::PendToGame, 1);
}

}  // namespace
}  // namespace velmor::test
