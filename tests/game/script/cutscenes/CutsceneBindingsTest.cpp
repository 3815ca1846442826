// The cutscene scripts' functions in the game's main machine on the demo level: the times they
// return, what they queue, and the steps they skip for names and tiles that are not there.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "game/script/cutscenes/VelmorCutscene.h"
#include "game/script/cutscenes/VelmorCutsceneEvent.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "tests/game/script/cutscenes/CutsceneTestSupport.h"

namespace velmor::test {
namespace {

// Sends cutscene calls as script text to the game's main Lua machine, then looks at the result
// from C++: the returned time, the error text, the debug log and the events waiting in
// VelmorCutscene's queue. That queue is static and shared by script and C++ calls alike, so a test
// clears it before a call whose events it inspects. A fixture start brings up the demo game first.
// Most tests stop at the queue and never play the steps, which is why an event's remaining time
// can still be compared with the start time the script gave.
class CutsceneBindingsTest : public CutsceneGameTest {
 protected:
  // Script text for the single-precision value exactly.
  static std::string Number(float value) {
    char text[64];
    // Seventeen significant digits bring a double back unchanged, and the callers compare with ==
    // in Lua. 2.0f + 0.1f, for example, is written as 2.0999999046325684; a plain 2.1 in the
    // script would be a different double and the comparison would fail.
    std::snprintf(text, sizeof text, "%.17g", static_cast<double>(value));
    return text;
  }
  static std::vector<std::string> QueuedKinds() {
    std::vector<std::string> kinds;
    // The queue is read from front to back, and the front holds the newest event, so a call that
    // queues ActorSpeak and then DisplayDialogue gives {"DisplayDialogue", "ActorSpeak"}.
    for (const auto& event : VelmorCutscene::QueuedEvents()) kinds.push_back(event->Kind());
    return kinds;
  }
};

TEST_F(CutsceneBindingsTest, StepsReturnTheTimeForTheNextAndQueueTheirEvents) {
  StartAfterOpening();
  // The walk goes two tiles along one axis, so its length is two of the soldier's own tile times,
  // read from the actor rather than written as a number.
  const float walk = 2.0f * Actor("Soldier")->StandingMoveTime;
  struct Case {
    std::string call;
    float result;
    std::vector<std::string> queued;  // newest first
  };
  // A queued step usually returns its start plus its length plus 0.1 s. The camera shake counts
  // its length only when its last argument is true: 2.0 + 1.5 + 0.1 against 2.0 + 0.1. Setting the
  // attack mode returns 0 whatever the start, and a stance call with -1 for both values queues
  // nothing and returns its start. The sums are done in float because the comparison is exact.
  const std::vector<Case> cases = {
      {"VelmorCutscene_ShakeCamera(2.0, 1.0, 1.5, false)", 2.0f + 0.1f, {"ShakeCamera"}},
      {"VelmorCutscene_ShakeCamera(2.0, 1.0, 1.5, true)", 2.0f + 1.5f + 0.1f, {"ShakeCamera"}},
      {"VelmorCutscene_ActorSetAttackMode(5.0, 'Soldier', 2)", 0.0f, {"ActorSetAttackMode"}},
      {"VelmorCutscene_ActorStance(1.5, 'Soldier', -1, -1)", 1.5f, {}},
      {"VelmorCutscene_ActorWalk(1.0, 'Soldier', -2, 0)", 1.0f + walk + 0.1f, {"ActorWalk"}},
      {"VelmorCutscene_ActorSpeak(1.0, 'Soldier', 0.5, 2, 'Hello')",
       1.0f + 0.5f + 0.1f,
       {"DisplayDialogue", "ActorSpeak"}},
      {"VelmorCutscene_MoveCameraToPathNode(0.5, 3, 3, 1.0, 2)",
       0.5f + 1.0f + 0.1f,
       {"MoveCameraToPathNode"}},
      {"VelmorCutscene_EntityMove(0.0, 'Crate', 0, 1)", 0.1f, {"EntityPosition"}},
      {"VelmorCutscene_FadeOut(1.0, 2.0)", 1.0f + 2.0f + 0.1f, {"FadeOut"}},
      {"VelmorCutscene_EndCutscene(4.0)", 4.0f + 0.1f, {"EndCutscene"}},
      // Names and tiles that are not there queue nothing and return the start time.
      {"VelmorCutscene_ActorWalk(1.0, 'Nobody', 2, 0)", 1.0f, {}},
      {"VelmorCutscene_ActorWalk(1.0, 'Door', 2, 0)", 1.0f, {}},
      {"VelmorCutscene_ActorWalk(1.0, 'Soldier', 40, 0)", 1.0f, {}},
      {"VelmorCutscene_EntityPosition(1.0, 'Door', 99, 99)", 1.0f, {}},
      {"VelmorCutscene_EntityMove(1.0, 'Door', -30, 0)", 1.0f, {}},
      {"VelmorCutscene_SetCameraToPathNode(1.0, -1, 0, false, false)", 1.0f, {}},
      {"VelmorCutscene_ActorAttackActor(1.0, 'Soldier', 'Crate', false)", 1.0f, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    VelmorCutscene::ClearEventQueue();
    // The call stands inside the compared expression, so this one run both checks the time and
    // queues the events that the next line reads.
    EXPECT_TRUE(LuaTrue(c.call + " == " + Number(c.result)));
    EXPECT_EQ(QueuedKinds(), c.queued);
  }
  // A skipped step names its function and the script's file and line in the debug log.
  WriteFile(base_.File("Missions/Demo/Typo.lua"),
            "local t = 0\n\nt = VelmorCutscene_ActorDie(t, 'Sergeant')\n"
            "t = VelmorCutscene_EntityOpen(t, 'Gate')\n");
  VelmorGame::Game->Script->RunLuaScriptFromDisk("Missions/Demo/Typo.lua");
  EXPECT_NE(Log().find("VelmorCutscene_ActorDie: no actor named \"Sergeant\" in the level, step "
                       "skipped (Missions/Demo/Typo.lua:3)"),
            std::string::npos);
  EXPECT_NE(Log().find("VelmorCutscene_EntityOpen: no entity named \"Gate\" in the level, step "
                       "skipped (Missions/Demo/Typo.lua:4)"),
            std::string::npos);
}

// A time no cutscene can reach (not a number, infinite, negative, beyond a day) is a script error
// naming the function and the argument, and queues nothing.
TEST_F(CutsceneBindingsTest, TimesThatAreNotNumbersOrBeyondADayAreScriptErrors) {
  StartAfterOpening();
  // The expected text for 0/0 ends after "got " because C libraries print a NaN differently, with
  // or without a sign.
  struct Case {
    const char* call;
    const char* error;
  } cases[] = {
      {"VelmorCutscene_FadeOut(0/0, 1)",
       "VelmorCutscene_FadeOut: argument 1 must be a time of 0 to 86400 seconds, got "},
      {"VelmorCutscene_FadeOut(1, 1/0)",
       "VelmorCutscene_FadeOut: argument 2 must be a time of 0 to 86400 seconds, got inf"},
      {"VelmorCutscene_EndCutscene(2e30)",
       "VelmorCutscene_EndCutscene: argument 1 must be a time of 0 to 86400 seconds, got 2e+30"},
      {"VelmorCutscene_ActorWalk(-1, 'Soldier', -2, 0)",
       "VelmorCutscene_ActorWalk: argument 1 must be a time of 0 to 86400 seconds, got -1"},
      {"VelmorCutscene_ShakeCamera(1, 1, -1/0, true)",
       "VelmorCutscene_ShakeCamera: argument 3 must be a time of 0 to 86400 seconds, got -inf"},
      {"VelmorCutscene_ActorSpeak(1, 'Soldier', 86401, 2, 'Hello')",
       "VelmorCutscene_ActorSpeak: argument 3 must be a time of 0 to 86400 seconds, got 86401"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    VelmorCutscene::ClearEventQueue();
    const std::string error = VelmorGame::Game->Script->RunLuaScriptFromString(c.call);
    // A search instead of an equality leaves room for whatever the machine puts around the
    // message, such as the place in the script.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    // This also covers calls whose bad time is not the first argument: ActorSpeak with 86401 as
    // its third must leave neither of its two events behind.
    EXPECT_TRUE(QueuedKinds().empty());
  }
  // The longest time there is still plays.
  VelmorCutscene::ClearEventQueue();
  // The limit holds for the argument and not for the result, which lies just past it. Floats near
  // 86400 are 1/128 s apart, so the sum is 86400.1015625, and the expected value has to be rounded
  // the same way.
  EXPECT_TRUE(LuaTrue("VelmorCutscene_EndCutscene(86400) == " + Number(86400.0f + 0.1f)));
}

// A script that queues steps without end stops at the queue's limit with a script error.
TEST_F(CutsceneBindingsTest, AScriptQueuesStepsOnlyUpToTheQueuesLimit) {
  StartAfterOpening();
  VelmorCutscene::ClearEventQueue();
  const std::string error = VelmorGame::Game->Script->RunLuaScriptFromString(
      "for i = 1, 150000 do VelmorCutscene_FadeOut(1, 1) end");
  EXPECT_NE(error.find("VelmorCutscene_FadeOut: the cutscene has 100000 steps queued already; no "
                       "more are taken"),
            std::string::npos)
      << error;
  // The error ends the script at call 100001 of its 150000, but the steps taken before it stay
  // queued.
  EXPECT_EQ(VelmorCutscene::QueuedEvents().size(), 100000u);
  VelmorCutscene::ClearEventQueue();
}

TEST_F(CutsceneBindingsTest, AnAttackReturnsTheBuildersEndTimeUnchanged) {
  StartAfterOpening();
  const float end = VelmorCutscene::ActorAttackActor(1.0f, Actor("Soldier"), Actor("Raider"), 1);
  // The direct call has queued its own steps. They are removed so that the script's call does not
  // add its attack on top of them.
  VelmorCutscene::ClearEventQueue();
  EXPECT_TRUE(
      LuaTrue("VelmorCutscene_ActorAttackActor(1.0, 'Soldier', 'Raider', true) == " + Number(end)));
  const float atCrate = VelmorCutscene::ActorAttackEntity(
      1.0f, Actor("Soldier"), VelmorGame::CurrentLevel->GetEntity("Crate"), 0);
  VelmorCutscene::ClearEventQueue();
  EXPECT_TRUE(LuaTrue("VelmorCutscene_ActorAttackEntity(1.0, 'Soldier', 'Crate', false) == " +
                      Number(atCrate)));
  // A target of the other kind is not there: the step is skipped.
  VelmorCutscene::ClearEventQueue();
  // 1.0 is exact in both float and double, so it can be written straight into the script without
  // Number.
  EXPECT_TRUE(LuaTrue("VelmorCutscene_ActorAttackEntity(1.0, 'Soldier', 'Raider', false) == 1.0"));
  EXPECT_TRUE(VelmorCutscene::QueuedEvents().empty());
}

TEST_F(CutsceneBindingsTest, NoActorHasEnteredAZoneBeforeAnyZoneFired) {
  StartAfterOpening();
  EXPECT_TRUE(LuaTrue("VelmorCutscene_GetLastTriggeredActorName() == ''"));
  // The script function asks this hook at the time of the call, so a hook set while the game runs
  // already answers the next line.
  VelmorCutscene::Hooks().LastTriggeredActorName = [] { return std::string("Soldier"); };
  EXPECT_TRUE(LuaTrue("VelmorCutscene_GetLastTriggeredActorName() == 'Soldier'"));
}

TEST_F(CutsceneBindingsTest, AScriptSkipEndsThePlayingCutscene) {
  // Begins with StartDemo, unlike the other tests here, because it needs a cutscene that is still
  // there to be skipped.
  VelmorGame& game = StartDemo();
  Lua("VelmorCutscene_Skip()");
  ASSERT_TRUE(PlayOut(game));
  EXPECT_TRUE(VelmorCutscene::QueuedEvents().empty());
}

// Each camera step in every target kind hands its arguments, in the script's order, to the event
// it queues; a missing subject skips the step.
TEST_F(CutsceneBindingsTest, CameraStepsHandTheirArgumentsToTheirEvents) {
  StartAfterOpening();
  const auto soldier = Actor("Soldier");
  const auto crate = VelmorGame::CurrentLevel->GetEntity("Crate");
  const auto tile = VelmorGame::CurrentLevel->PathSystem->GetNode(3, 4);
  ASSERT_TRUE(soldier && crate && tile);
  // Duration and ease mode are members of the base event, so one check serves the glides to
  // actors, entities and tiles.
  const auto expectGlide = [](VelmorCutsceneEvent& e, float duration, int ease) {
    EXPECT_FLOAT_EQ(e.Duration, duration);
    EXPECT_EQ(e.EaseMode, ease);
  };
  // ActorSpeakExEvent is passed here too, as it is a MoveCameraToActorExEvent. The values 10, -20
  // and 30 all differ, so two swapped arguments would show.
  const auto expectFraming = [](const MoveCameraToActorExEvent& e) {
    EXPECT_FLOAT_EQ(e.HorizontalTargetAngle, 10.0f);
    EXPECT_FLOAT_EQ(e.VerticalTargetAngle, -20.0f);
    EXPECT_FLOAT_EQ(e.TargetRadius, 30.0f);
  };
  struct Case {
    std::string call;
    float result;
    std::vector<std::string> queued;  // newest first
    std::function<void(VelmorCutsceneEvent& oldest)> check;
  };
  const std::vector<Case> cases = {
      {"VelmorCutscene_SetCameraToActor(1.0, 'Soldier', true, false)",
       1.1f,
       {"SetCameraToActor"},
       [&](VelmorCutsceneEvent& e) {
         auto& set = dynamic_cast<SetCameraToActorEvent&>(e);
         EXPECT_EQ(set.Actor, soldier);
         // Script booleans arrive as 1 and 0. The two flags are given opposite values here, and
         // the other way round in the path node case, so that an exchange of zoom and rotation is
         // noticed.
         EXPECT_EQ(set.ChangeZoom, 1);
         EXPECT_EQ(set.ChangeRotation, 0);
       }},
      {"VelmorCutscene_MoveCameraToActor(1.0, 'Soldier', 0.5, 2)",
       1.6f,
       {"MoveCameraToActor"},
       [&](VelmorCutsceneEvent& e) {
         EXPECT_EQ(dynamic_cast<MoveCameraToActorEvent&>(e).Actor, soldier);
         expectGlide(e, 0.5f, 2);
       }},
      {"VelmorCutscene_MoveCameraToActorEx(1.0, 'Soldier', 0.5, 2, 10, -20, 30)",
       1.6f,
       {"MoveCameraToActorEx"},
       [&](VelmorCutsceneEvent& e) {
         auto& move = dynamic_cast<MoveCameraToActorExEvent&>(e);
         EXPECT_EQ(move.Actor, soldier);
         expectGlide(e, 0.5f, 2);
         expectFraming(move);
       }},
      {"VelmorCutscene_SetCameraToEntity(1.0, 'Crate')",
       1.1f,
       {"SetCameraToEntity"},
       [&](VelmorCutsceneEvent& e) {
         EXPECT_EQ(dynamic_cast<SetCameraToEntityEvent&>(e).Entity, crate);
       }},
      {"VelmorCutscene_MoveCameraToEntity(1.0, 'Crate', 0.5, 2)",
       1.6f,
       {"MoveCameraToEntity"},
       [&](VelmorCutsceneEvent& e) {
         EXPECT_EQ(dynamic_cast<MoveCameraToEntityEvent&>(e).Entity, crate);
         expectGlide(e, 0.5f, 2);
       }},
      {"VelmorCutscene_SetCameraToPathNode(1.0, 3, 4, false, true)",
       1.1f,
       {"SetCameraToPathNode"},
       [&](VelmorCutsceneEvent& e) {
         auto& set = dynamic_cast<SetCameraToPathNodeEvent&>(e);
         // An ASSERT inside a lambda leaves only the lambda: the null tile is not read, and the
         // loop goes on with the next case.
         ASSERT_TRUE(set.PathNode);
         EXPECT_FLOAT_EQ(set.PathNode->X, tile->X);
         EXPECT_FLOAT_EQ(set.PathNode->Z, tile->Z);
         EXPECT_EQ(set.ChangeZoom, 0);
         EXPECT_EQ(set.ChangeRotation, 1);
       }},
      {"VelmorCutscene_MoveCameraToPathNode(1.0, 3, 4, 0.5, 2)",
       1.6f,
       {"MoveCameraToPathNode"},
       [&](VelmorCutsceneEvent& e) {
         auto& move = dynamic_cast<MoveCameraToPathNodeEvent&>(e);
         ASSERT_TRUE(move.PathNode);
         EXPECT_FLOAT_EQ(move.PathNode->X, tile->X);
         EXPECT_FLOAT_EQ(move.PathNode->Z, tile->Z);
         expectGlide(e, 0.5f, 2);
       }},
      {"VelmorCutscene_ActorSpeak(1.0, 'Soldier', 0.5, 2, 'Hello')",
       1.6f,
       {"DisplayDialogue", "ActorSpeak"},
       [&](VelmorCutsceneEvent& e) {
         EXPECT_EQ(dynamic_cast<ActorSpeakEvent&>(e).Actor, soldier);
         expectGlide(e, 0.5f, 2);
         auto& line = dynamic_cast<DisplayDialogueEvent&>(*VelmorCutscene::QueuedEvents().front());
         EXPECT_EQ(line.Actor, soldier);
         EXPECT_EQ(line.Dialogue, "Hello");
         // The line waits for the camera: start 1.0 plus a glide of 0.5 gives 1.5 s until it is
         // shown.
         EXPECT_FLOAT_EQ(line.TimeRemaining, 1.5f);
       }},
      {"VelmorCutscene_ActorSpeakEx(1.0, 'Soldier', 0.5, 2, 'Hello', 10, -20, 30)",
       1.6f,
       {"DisplayDialogue", "ActorSpeakEx"},
       [&](VelmorCutsceneEvent& e) {
         auto& glide = dynamic_cast<ActorSpeakExEvent&>(e);
         EXPECT_EQ(glide.Actor, soldier);
         expectGlide(e, 0.5f, 2);
         expectFraming(glide);
         auto& line = dynamic_cast<DisplayDialogueEvent&>(*VelmorCutscene::QueuedEvents().front());
         EXPECT_EQ(line.Dialogue, "Hello");
       }},
      // Subjects that are not there: the step is skipped.
      {"VelmorCutscene_SetCameraToActor(1.0, 'Crate', true, true)", 1.0f, {}, nullptr},
      {"VelmorCutscene_MoveCameraToActorEx(1.0, 'Nobody', 0.5, 2, 1, 2, 3)", 1.0f, {}, nullptr},
      {"VelmorCutscene_MoveCameraToEntity(1.0, 'Soldier', 0.5, 2)", 1.0f, {}, nullptr},
      {"VelmorCutscene_MoveCameraToPathNode(1.0, 3, 99, 0.5, 2)", 1.0f, {}, nullptr},
      {"VelmorCutscene_ActorSpeakEx(1.0, 'Nobody', 0.5, 2, 'Hi', 1, 2, 3)", 1.0f, {}, nullptr},
      {"VelmorCutscene_InvisibleActorSpeak(1.0, 'Nobody', 0.5, 2, 'Hi')", 1.0f, {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    VelmorCutscene::ClearEventQueue();
    EXPECT_TRUE(LuaTrue(c.call + " == " + Number(c.result)));
    // This has to stop the test on a mismatch, because the check below takes the last element of
    // the queue and casts it to the expected event type.
    ASSERT_EQ(QueuedKinds(), c.queued);
    if (c.check) {
      VelmorCutsceneEvent& oldest = *VelmorCutscene::QueuedEvents().back();
      // No update has run since the call, so the remaining time is still the start time of 1.0
      // from the script.
      EXPECT_FLOAT_EQ(oldest.TimeRemaining, 1.0f);
      c.check(oldest);
    }
  }
}

}  // namespace
}  // namespace velmor::test
