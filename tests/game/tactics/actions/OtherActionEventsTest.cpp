// The action events other than the body's moves, played through the queue on the manual clock:
// what each builder queues, what each event does and when it ends, reaction fire handed between
// soldiers, the inventory screens that hold the queue, and walks and turns cut by a sighting.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/actors/VelmorInventoryManager.h"
#include "game/combat/VelmorPassiveAttackers.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/VelmorPlayerController.h"
#include "game/tactics/actions/VelmorOtherActionEvents.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/cameras/VelmorGameCamera.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/items/VelmorWeapon.h"
#include "tests/game/tactics/actions/ActionTestSupport.h"

namespace velmor::test {
namespace {

using Queue = VelmorActorActionQueue;
using State = VelmorProspectiveActorState;
using Strings = std::vector<std::string>;

// Checks non-movement actions at two points: right after a builder runs, by comparing the queued
// events in order, and while the queue plays, by stepping the clock and reading soldiers, crate,
// camera and controller. The queue, its hooks, the planner's predictions and the list of reacting
// soldiers are static, so tests swap in lambdas that record or answer calls, and teardown clears
// what would leak into the next test. The usual order is queue, Begin, then Step or PlayOut. Begin
// already starts the first event, so its cost shows before any step, while a second event's cost
// shows after one.
class OtherActionEventsTest : public ActionWorld {
 protected:
  void SetUp() override {
    ActionWorld::SetUp();
    Use({"......", "......", "......"});
    // The mover stands two tiles in front of nothing but open floor on the middle row, with the
    // enemy three tiles along it. The tests count on him starting with 40 action points and on
    // tile (1, 1), which the expected move events name as their start.
    mover = Soldier(1, 1, 4);
    enemy = Place("Enemy", 4, 1, 2);
    enemy->ActionPoints = 30;
    // The crate gets no position here. Tests in which its place matters set XPos and ZPos
    // themselves, and those that use its inventory or cost set these too.
    crate = std::make_shared<VelmorEntity>();
    crate->Name = "Crate";
  }
  void TearDown() override {
    // The camera is a static that some tests assign, so it is let go here instead of being carried
    // into the next test.
    VelmorGame::GameCamera.reset();
    // The reaction hooks outlive the class-wide reset: they belong to whoever installed them.
    VelmorPassiveAttackers::Hooks() = {};
    ActionWorld::TearDown();
  }

  // The reactions the game plans into an order: installed as the running game installs them.
  static void InstallGameReactionHooks() {
    // Only the reaction hooks: the queue's services and the sight predictions stay the test's.
    const Queue::Services kept = Queue::Hooks();
    // These are copies, not references: the setup below writes to the same static hooks, and a
    // reference would follow the overwrite and leave nothing to restore.
    const auto sightings = VelmorWalkPlanner::Sightings();
    const auto predictions = VelmorWalkPlanner::Predictions();
    // The game object is local and gone when the function returns. What the tests keep from it are
    // the reaction hooks that its setup leaves in the static VelmorPassiveAttackers::Hooks().
    VelmorGame game;
    game.SetupGraphicsEngine();
    // The hooks put back are those in force at the call, so a test may set its own queue hooks or
    // predictions before or after calling this.
    Queue::Hooks() = kept;
    VelmorWalkPlanner::Sightings() = sightings;
    VelmorWalkPlanner::Predictions() = predictions;
  }

  std::shared_ptr<VelmorActor> mover, enemy;
  std::shared_ptr<VelmorEntity> crate;
};

// ---- Builders: what each appends, and the state handed on ----

TEST_F(OtherActionEventsTest, EveryBuilderQueuesItsEventsAndHandsOnTheStateUnchanged) {
  // One row per builder: the call to make and the exact events it must append. A new builder needs
  // a row here to have its handed-on state checked.
  struct Case {
    const char* builder;
    std::function<State(const State&)> queue;
    Strings events;
  };
  auto node = grid().GetNode(2, 2);
  // Most builders append one event. The attacks put the shields event in front of the strike, and
  // opening an entity's inventory appends the event that closes the entity again, so callers must
  // not queue those themselves.
  const std::vector<Case> cases = {
      {"QueueAttackActor",
       [&](const State& s) { return Queue::QueueAttackActor(mover, enemy, s); },
       {"VelmorActorEnablePersonalShieldsActionEvent", "VelmorActorAttackActorActionEvent"}},
      {"QueueAttackEntity",
       [&](const State& s) { return Queue::QueueAttackEntity(mover, crate, s); },
       {"VelmorActorEnablePersonalShieldsActionEvent", "VelmorActorAttackEntityActionEvent"}},
      {"QueuePassiveAttackActor",
       [&](const State& s) { return Queue::QueuePassiveAttackActor(enemy, mover, s, 1); },
       {"VelmorActorEnablePersonalShieldsActionEvent", "VelmorActorPassiveAttackActorActionEvent"}},
      {"QueueSwitchProcessingActor",
       [&](const State& s) { return Queue::QueueSwitchProcessingActor(enemy, s); },
       {"VelmorActorSwitchProcessingActorActionEvent"}},
      {"QueueUseEntity",
       [&](const State& s) { return Queue::QueueUseEntity(crate, s); },
       {"VelmorActorUseEntityActionEvent"}},
      {"QueueOpenInventory",
       [&](const State& s) { return Queue::QueueOpenInventory(s); },
       {"VelmorActorOpenInventoryActionEvent"}},
      {"QueueOpenEntityInventory",
       [&](const State& s) { return Queue::QueueOpenEntityInventory(crate, s); },
       {"VelmorActorOpenEntityInventoryActionEvent", "VelmorActorCloseEntityActionEvent"}},
      {"QueueOpenActorInventory",
       [&](const State& s) { return Queue::QueueOpenActorInventory(enemy, s); },
       {"VelmorActorOpenActorInventoryActionEvent"}},
      {"QueueShowHMInterface",
       [&](const State& s) { return Queue::QueueShowHMInterface(s); },
       {"VelmorActorShowHMInterfaceActionEvent"}},
      {"QueueHideHMInterface",
       [&](const State& s) { return Queue::QueueHideHMInterface(s); },
       {"VelmorActorHideHMInterfaceActionEvent"}},
      {"QueueSelectActor",
       [&](const State& s) { return Queue::QueueSelectActor(mover, s); },
       {"VelmorActorSelectActorActionEvent"}},
      {"QueueEnableMoveMode",
       [&](const State& s) { return Queue::QueueEnableMoveMode(mover, s); },
       {"VelmorActorEnableMoveModeActionEvent"}},
      {"QueueSetupPassiveAttack",
       [&](const State& s) { return Queue::QueueSetupPassiveAttack(s); },
       {"VelmorActorSetupPassiveAttackActionEvent"}},
      {"QueueSetupPassiveDefense",
       [&](const State& s) { return Queue::QueueSetupPassiveDefense(s); },
       {"VelmorActorSetupPassiveDefenseActionEvent"}},
      {"QueueBindCameraToActor",
       [&](const State& s) { return Queue::QueueBindCameraToActor(enemy, s); },
       {"VelmorBindCameraToActorEvent"}},
      {"QueueBindCameraToEntity",
       [&](const State& s) { return Queue::QueueBindCameraToEntity(crate, s); },
       {"VelmorBindCameraToEntityEvent"}},
      {"QueueBindCameraToPathNode",
       [&](const State& s) { return Queue::QueueBindCameraToPathNode(node, s); },
       {"VelmorBindCameraToPathNodeEvent"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.builder);
    // Nothing is played in this loop, so the previous row's events would still be queued and would
    // show up in this row's comparison.
    Queue::Reset();
    State given = mover->GetCurrentState();
    // The stance is changed in the state alone, not on the soldier. A builder that rebuilt its
    // result from the soldier instead of passing the given state on would return his stance and
    // fail.
    given.Stance = State::STANCE_DUCKED;
    const State before = given;
    const State after = c.queue(given);
    EXPECT_EQ(Queued(), c.events);
    EXPECT_EQ(after.Stance, before.Stance);
    EXPECT_EQ(after.StandardDirection, before.StandardDirection);
    EXPECT_EQ(after.PathNode, before.PathNode);
    EXPECT_FLOAT_EQ(after.Position.x, before.Position.x);
    // The builder gets the state by reference, so the caller's own object is checked as well as
    // the returned one.
    EXPECT_EQ(given.Stance, State::STANCE_DUCKED);
  }
}

// Queuing an attack clears the camera flag before anything plays, and the flag is back at 1 once
// the queue has played out. A maintainer who moves the clearing into the event's start would break
// the first check.
TEST_F(OtherActionEventsTest, AttacksKeepTheCameraWhereTheAttackFramedIt) {
  Queue::QueueAttackActor(mover, enemy, mover->GetCurrentState());
  EXPECT_EQ(Queue::CameraFlag(), 0);
  Queue::Begin(mover, 0);
  // The whole call log is compared, so any further call that the fixture records during Begin
  // would fail here, not just a wrong SetBusy.
  EXPECT_EQ(calls, Strings{"SetBusy(0)"});
  PlayOut({mover, enemy});
  EXPECT_EQ(Queue::CameraFlag(), 1);
}

// Null is refused for attackers, targets and entities to be used or opened. Other builders accept
// it: the camera bindings then do nothing, and selecting no one means the soldier whose queue is
// playing.
TEST_F(OtherActionEventsTest, BuildersRefuseMissingSoldiersAndEntities) {
  const State s = mover->GetCurrentState();
  EXPECT_THROW(Queue::QueueAttackActor(mover, nullptr, s), velmor::RuntimeError);
  EXPECT_THROW(Queue::QueueAttackEntity(nullptr, crate, s), velmor::RuntimeError);
  EXPECT_THROW(Queue::QueuePassiveAttackActor(enemy, nullptr, s, 0), velmor::RuntimeError);
  EXPECT_THROW(Queue::QueueUseEntity(nullptr, s), velmor::RuntimeError);
  EXPECT_THROW(Queue::QueueOpenEntityInventory(nullptr, s), velmor::RuntimeError);
  // The attack and inventory builders append two events each, so the null check has to come before
  // the first append. Otherwise a throw would leave a lone shields event in the queue.
  EXPECT_EQ(Queue::Count(), 0);
}

// ---- Events: the effect of each and the step in which it ends ----

TEST_F(OtherActionEventsTest, EachInstantEventActsAndTheNextStartsInTheSameStep) {
  // Each row queues one or two events and then checks what they changed. The queue functions
  // differ from the builders' table in that the returned state is not needed.
  struct Case {
    const char* event;
    std::function<void(const State&)> queue;
    std::function<void()> expect;
  };
  // The camera bindings need a game camera to act on. One instance serves all rows, and each
  // binding row reads its own target field.
  VelmorGame::GameCamera = std::make_shared<VelmorGameCamera>();
  auto controller = VelmorGame::CurrentPlayer->Controller;
  auto node = grid().GetNode(0, 2);
  const std::vector<Case> cases = {
      {"set up passive attack", [](const State& s) { Queue::QueueSetupPassiveAttack(s); },
       [&] {
         // All 40 points move from the normal pool into the reserve, leaving 0 to spend. The
         // defence row does the same with its own reserve.
         EXPECT_EQ(mover->PassiveAttackActionPoints, 40);
         EXPECT_EQ(mover->ActionPoints, 0);
       }},
      {"set up passive defence", [](const State& s) { Queue::QueueSetupPassiveDefense(s); },
       [&] {
         EXPECT_EQ(mover->PassiveDefenseActionPoints, 40);
         EXPECT_EQ(mover->ActionPoints, 0);
       }},
      {"enable move mode", [&](const State& s) { Queue::QueueEnableMoveMode(mover, s); },
       [] { EXPECT_EQ(VelmorGame::MoveModeNeeded, 1); }},
      {"show hidden movement", [](const State& s) { Queue::QueueShowHMInterface(s); },
       [&] {
         EXPECT_EQ(Queue::HiddenMovementInterfaceShowing(), 1);
         EXPECT_EQ(controller->HMInterfaceShowing, 1);
       }},
      {"hide hidden movement",
       [](const State& s) { Queue::QueueHideHMInterface(Queue::QueueShowHMInterface(s)); },
       [&] {
         // The hide is queued on top of a show, so the flags first go to 1 and then back to 0.
         // This row therefore takes two steps, and a hide that did nothing would leave both flags
         // set.
         EXPECT_EQ(Queue::HiddenMovementInterfaceShowing(), 0);
         EXPECT_EQ(controller->HMInterfaceShowing, 0);
       }},
      {"select actor",
       [&](const State& s) {
         // The loop has just bound the mover, so the binding is cleared first. With no actor
         // given, the event must itself fall back to the soldier processing the queue.
         controller->BoundActor = nullptr;
         Queue::QueueSelectActor(nullptr, s);
       },
       [&] { EXPECT_EQ(controller->BoundActor, mover); }},
      {"bind camera to actor", [&](const State& s) { Queue::QueueBindCameraToActor(enemy, s); },
       [&] {
         EXPECT_EQ(VelmorGame::GameCamera->GetMode(), VelmorGameCamera::MODE_BOUNDTOACTOR);
         EXPECT_EQ(VelmorGame::GameCamera->BoundActor, enemy);
       }},
      {"bind camera to entity", [&](const State& s) { Queue::QueueBindCameraToEntity(crate, s); },
       [&] { EXPECT_EQ(VelmorGame::GameCamera->BoundEntity, crate); }},
      {"bind camera to tile", [&](const State& s) { Queue::QueueBindCameraToPathNode(node, s); },
       [&] { EXPECT_EQ(VelmorGame::GameCamera->BoundPathNode, node); }},
      {"close entity",
       [&](const State& s) {
         // The close event normally follows an entity's inventory. It is built by hand here so
         // that it can be timed alone, without a screen holding the queue before it.
         crate->OpenStatus = 1;
         auto close = std::make_shared<VelmorActorCloseEntityActionEvent>();
         close->Entity = crate;
         Queue::QueueAction(close);
         static_cast<void>(s);
       },
       [&] { EXPECT_EQ(crate->OpenStatus, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    // The rows share one soldier, and the passive rows empty his action points, so everything a
    // row may change is put back to its starting value.
    mover->ActionPoints = 40;
    mover->PassiveAttackActionPoints = mover->PassiveDefenseActionPoints = 0;
    VelmorGame::MoveModeNeeded = 0;
    controller->BoundActor = mover;
    const State s = mover->GetCurrentState();
    c.queue(s);
    // Counted before the sight update is added, so it covers the row's own events: 1 for most
    // rows, 2 for the show followed by the hide.
    const int queued = Queue::Count();
    // The sight update is a marker behind the events under test. An event that needed an extra
    // step would still stand in front of it when the queue is compared.
    Queue::QueueLOSUpdate(s);
    Queue::Begin(mover, 0);
    // One step for each event: each ends in its first update, the next starting at once.
    for (int i = 0; i < queued; ++i) Step({mover});
    c.expect();
    EXPECT_EQ(Queued(), Strings{"VelmorActorLOSUpdateActionEvent"});
    PlayOut({mover});
    EXPECT_FALSE(Queue::IsProcessing());
  }
}

// CanSkip is 1 when a computer soldier acts while the hidden-movement screen is up. Skipping must
// not swallow the hide itself, or the screen would stay up after his turn.
TEST_F(OtherActionEventsTest, HiddenMovementEventsSwitchTheScreenAlsoWhenSkipped) {
  // A computer soldier's events are skipped while the screen is up; the hide still happens.
  auto raider = Soldier(2, 2, 1, 2);
  VelmorGame::CurrentPlayer->Controller->HMInterfaceShowing = 1;
  Queue::QueueHideHMInterface(raider->GetCurrentState());
  Queue::Begin(raider, 0);
  EXPECT_EQ(Queue::CanSkip(), 1);
  Step({raider});
  EXPECT_EQ(Queue::HiddenMovementInterfaceShowing(), 0);
  EXPECT_EQ(VelmorGame::CurrentPlayer->Controller->HMInterfaceShowing, 0);
  EXPECT_FALSE(Queue::IsProcessing());
}

// Three kinds of target times four ways of playing gives twelve runs, each with one event and one
// step. In all of them the camera-when-done hook must be called exactly once with 1, even where
// nothing was bound.
TEST_F(OtherActionEventsTest, ACameraBindingFollowsItsKindOfTargetOnlyWhenPlayedWithBoth) {
  // Each kind binds in its first update and asks for the camera back on the selected soldier when
  // done; skipped (a computer soldier behind the hidden-movement screen), without a target or
  // without a game camera it leaves the camera as it was and still ends in that step.
  struct Kind {
    const char* target;
    std::function<void(bool, const State&)> queue;
    std::string event;
    int mode;
    std::function<bool(const VelmorGameCamera&)> bound;
  };
  auto node = grid().GetNode(0, 2);
  const std::vector<Kind> kinds = {
      {"actor",
       [&](bool with, const State& s) { Queue::QueueBindCameraToActor(with ? enemy : nullptr, s); },
       "VelmorBindCameraToActorEvent", VelmorGameCamera::MODE_BOUNDTOACTOR,
       [&](const VelmorGameCamera& camera) { return camera.BoundActor == enemy; }},
      {"entity",
       [&](bool with, const State& s) {
         Queue::QueueBindCameraToEntity(with ? crate : nullptr, s);
       },
       "VelmorBindCameraToEntityEvent", VelmorGameCamera::MODE_BOUNDTOENTITY,
       [&](const VelmorGameCamera& camera) { return camera.BoundEntity == crate; }},
      {"tile",
       [&](bool with, const State& s) {
         Queue::QueueBindCameraToPathNode(with ? node : nullptr, s);
       },
       "VelmorBindCameraToPathNodeEvent", VelmorGameCamera::MODE_BOUNDTOPATHNODE,
       [&](const VelmorGameCamera& camera) { return camera.BoundPathNode == node; }},
  };
  // The last field is the expected result: the camera binds in the played way alone, where the
  // event is not skipped and both target and camera exist.
  struct Way {
    const char* how;
    bool computer, target, camera, binds;
  };
  const std::vector<Way> ways = {
      {"played", false, true, true, true},
      {"skipped", true, true, true, false},
      {"without a target", false, false, true, false},
      {"without a camera", false, true, false, false},
  };
  std::vector<int> cameraWhenDone;
  // Replaces the queue's hook to log the flags it is given. The log is cleared for each run, so a
  // second call would show as an extra entry.
  Queue::Hooks().SetBindCameraWhenDone = [&](int flag) { cameraWhenDone.push_back(flag); };
  auto raider = Soldier(2, 2, 1, 2);
  auto controller = VelmorGame::CurrentPlayer->Controller;
  for (const Kind& k : kinds) {
    for (const Way& w : ways) {
      SCOPED_TRACE(std::string(k.target) + ", " + w.how);
      cameraWhenDone.clear();
      // A new camera each time starts in MODE_GAME with nothing bound, so a binding from an
      // earlier run cannot pass for this one's.
      VelmorGame::GameCamera = w.camera ? std::make_shared<VelmorGameCamera>() : nullptr;
      controller->HMInterfaceShowing = w.computer ? 1 : 0;
      const auto& soldier = w.computer ? raider : mover;
      k.queue(w.target, soldier->GetCurrentState());
      EXPECT_EQ(Queued(), Strings{k.event});
      Queue::Begin(soldier, 0);
      EXPECT_EQ(Queue::CanSkip(), w.computer ? 1 : 0);
      Step({soldier});
      EXPECT_FALSE(Queue::IsProcessing());
      EXPECT_EQ(cameraWhenDone, std::vector<int>{1});
      // Without a camera there is nothing to read. That the event ended and asked for the camera
      // back has already been checked.
      if (!w.camera) continue;
      const VelmorGameCamera& camera = *VelmorGame::GameCamera;
      EXPECT_EQ(camera.GetMode(), w.binds ? k.mode : VelmorGameCamera::MODE_GAME);
      EXPECT_EQ(k.bound(camera), w.binds);
    }
  }
}

// The cost of 7 is taken by Begin, 40 to 33, before any step has run. The step that follows ends
// the event without charging again.
TEST_F(OtherActionEventsTest, UsingAnEntityPaysItsCostWhenTheEventStarts) {
  crate->UseAPCost = 7;
  Queue::QueueUseEntity(crate, mover->GetCurrentState());
  Queue::Begin(mover, 0);
  EXPECT_EQ(mover->ActionPoints, 33);
  Step({mover});
  EXPECT_FALSE(Queue::IsProcessing());
}

// Opening costs 5 points, 40 to 35, at the start. The event then has no end of its own: something
// outside, normally the closing screen, must finish it, or the queue stands still.
TEST_F(OtherActionEventsTest, TheQueueWaitsAtAnOpenInventoryUntilTheScreenCloses) {
  crate->HasInventory = 1;
  crate->OpenStatus = 1;
  const State s = Queue::QueueOpenEntityInventory(crate, mover->GetCurrentState());
  Queue::QueueLOSUpdate(s);
  Queue::Begin(mover, 0);
  EXPECT_EQ(mover->ActionPoints, 35);
  // Thirty steps make one second on this clock. All three events are still queued afterwards, the
  // open, the close and the sight update, so no timeout ends the wait.
  for (int i = 0; i < 30; ++i) Step({mover});
  EXPECT_EQ(Queue::Count(), 3);
  EXPECT_EQ(crate->OpenStatus, 1);
  // The screen's close.
  Queue::FinishCurrent();
  // FinishCurrent only marks the open event as done. The next step removes it and starts the
  // close, which does its work in the step after that.
  Step({mover});
  EXPECT_EQ(Queued(),
            (Strings{"VelmorActorCloseEntityActionEvent", "VelmorActorLOSUpdateActionEvent"}));
  Step({mover});
  EXPECT_EQ(crate->OpenStatus, 0);
  PlayOut({mover});
  EXPECT_EQ(mover->ActionPoints, 35);
}

// The three inventories share one contract: pay 5 at the start, fill the theme with the mover on
// one side and the chosen partner on the other, then wait for the close.
TEST_F(OtherActionEventsTest, EachInventoryOpensOnItsKindPaidOnceAndHoldsTheQueueUntilClosed) {
  struct Kind {
    const char* with;
    std::function<void(const State&)> queue;
    // Tells whether the theme's second side is the right kind of partner: a tile for the ground,
    // an actor or an entity.
    std::function<bool(const VelmorInventoryTheme&)> other;
  };
  crate->HasInventory = 1;
  const std::vector<Kind> kinds = {
      {"the ground", [](const State& s) { Queue::QueueOpenInventory(s); },
       [&](const VelmorInventoryTheme& t) { return t.PathNode2 == mover->PathNode; }},
      {"a soldier", [&](const State& s) { Queue::QueueOpenActorInventory(enemy, s); },
       [&](const VelmorInventoryTheme& t) { return t.Actor2 == enemy; }},
      {"an entity",
       [&](const State& /*s*/) {
         // The open event is built by hand because the builder would append a close event, and the
         // queue would then not be empty one step after the screen closes.
         auto open = std::make_shared<VelmorActorOpenEntityInventoryActionEvent>();
         open->EntityWithInventory = crate;
         Queue::QueueAction(open);
       },
       [&](const VelmorInventoryTheme& t) { return t.Entity2 == crate; }},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.with);
    // The manager keeps its theme between rows, so it is cleared to make sure that the one read
    // below was set by this row's event.
    VelmorInventoryManager::SetTheme(nullptr);
    mover->ActionPoints = 40;
    k.queue(mover->GetCurrentState());
    Queue::Begin(mover, 0);
    EXPECT_EQ(mover->ActionPoints, 35);
    const auto theme = VelmorInventoryManager::GetTheme();
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(theme->Actor1, mover);
    EXPECT_TRUE(k.other(*theme));
    for (int i = 0; i < 10; ++i) Step({mover});
    EXPECT_TRUE(Queue::IsProcessing());
    // The screen's close.
    Queue::FinishCurrent();
    Step({mover});
    EXPECT_FALSE(Queue::IsProcessing());
    EXPECT_EQ(mover->ActionPoints, 35);
  }
}

// With 4 points against a cost of 5, nothing is taken and the event must end by itself. If it
// waited like an opened one, no screen would exist to finish it and the queue would hang.
TEST_F(OtherActionEventsTest, AnInventoryThatCannotBeAffordedOpensNothingAndEndsInTheNextStep) {
  for (const auto& queue : std::vector<std::function<void(const State&)>>{
           [](const State& s) { Queue::QueueOpenInventory(s); },
           [&](const State& s) { Queue::QueueOpenActorInventory(enemy, s); },
       }) {
    mover->ActionPoints = 4;
    queue(mover->GetCurrentState());
    Queue::Begin(mover, 0);
    EXPECT_EQ(mover->ActionPoints, 4);
    Step({mover});
    EXPECT_FALSE(Queue::IsProcessing());
  }
}

TEST_F(OtherActionEventsTest, AnAttackFollowsTheActorsAttackRulesUntilTheyReportItComplete) {
  mover->MeleeCapable = 1;
  mover->MeleeAPCost = 6;
  mover->SetAttackMode(VelmorActor::ATTACKMODE_MELEE);
  // An attacker without hit points ends his attack before paying, so he needs some for the attack
  // to run at all.
  mover->HitPoints = 10;
  std::vector<int> shots;
  // The counter behind next belongs to the attack event and keeps its value from one call to the
  // next. The hook sees 0, 1 and 2 in turn, and at 3 returns 1, which tells the event that the
  // attack is complete.
  Queue::Hooks().UpdateAttackInProgress =
      [&](const std::shared_ptr<VelmorActor>& attacker, float progress,
          const std::shared_ptr<VelmorActor>& target, int* next) {
        EXPECT_EQ(attacker, mover);
        EXPECT_EQ(target, enemy);
        EXPECT_GE(progress, 0.0f);
        shots.push_back((*next)++);
        return *next == 3 ? 1 : 0;
      };
  Queue::QueueAttackActor(mover, enemy, mover->GetCurrentState());
  Queue::Begin(mover, 0);
  // Shields first, then the attack: paid when it starts.
  EXPECT_EQ(mover->ActionPoints, 40);
  // This step ends the shields event and starts the attack, which pays 6: 40 to 34. The hook has
  // not been called yet, so the play-out takes three more steps, one for each of its calls.
  Step({mover});
  EXPECT_EQ(mover->ActionPoints, 34);
  EXPECT_EQ(PlayOut({mover}), 3);
  EXPECT_EQ(shots, (std::vector<int>{0, 1, 2}));
}

// Even though the queue reports that it can skip, the attack hook runs. Skipping here would take
// the soldier's points and strike no one.
TEST_F(OtherActionEventsTest, AHiddenComputerSoldiersAttackStillFires) {
  // Other events of a computer soldier are skipped while the hidden-movement screen is up; an
  // attack, paid when it starts, plays out and fires (a skip would fire nothing).
  auto raider = Soldier(2, 2, 1, 2);
  raider->HitPoints = 10;
  raider->MeleeCapable = 1;
  raider->MeleeAPCost = 6;
  raider->SetAttackMode(VelmorActor::ATTACKMODE_MELEE);
  int shots = 0;
  Queue::Hooks().UpdateAttackInProgress = [&](const std::shared_ptr<VelmorActor>&, float,
                                              const std::shared_ptr<VelmorActor>&, int*) {
    ++shots;
    return 1;
  };
  VelmorGame::CurrentPlayer->Controller->HMInterfaceShowing = 1;
  Queue::QueueAttackActor(raider, mover, raider->GetCurrentState());
  Queue::Begin(raider, 0);
  // Confirms that skipping really applies to this soldier. Without it, the test would pass for a
  // queue that never skips.
  EXPECT_EQ(Queue::CanSkip(), 1);
  PlayOut({raider});
  EXPECT_EQ(shots, 1);
  EXPECT_FALSE(Queue::IsProcessing());
}

// The attack is ordered while the attacker is already out of action. The first step ends the
// shields and starts the attack, which checks him before paying, and the second ends it: 40 points
// remain and the hook is never called.
TEST_F(OtherActionEventsTest, AnAttackerKilledOrStunnedBeforeItsTurnEndsAtOnceWithoutPaying) {
  for (const bool stunned : {false, true}) {
    SCOPED_TRACE(stunned ? "stunned" : "dead");
    mover->MeleeCapable = 1;
    mover->MeleeAPCost = 6;
    mover->SetAttackMode(VelmorActor::ATTACKMODE_MELEE);
    // Each run sets one cause alone: no hit points without being stunned, then 10 hit points while
    // stunned. Both conditions must therefore be tested by the event.
    mover->HitPoints = stunned ? 10 : 0;
    mover->Stunned = stunned ? 1 : 0;
    int updates = 0;
    Queue::Hooks().UpdateAttackInProgress = [&](const auto&, float, const auto&, int*) {
      ++updates;
      return 1;
    };
    Queue::QueueAttackActor(mover, enemy, mover->GetCurrentState());
    Queue::Begin(mover, 0);
    Step({mover});
    EXPECT_EQ(mover->ActionPoints, 40);
    Step({mover});
    EXPECT_FALSE(Queue::IsProcessing());
    EXPECT_EQ(updates, 0);
  }
}

TEST_F(OtherActionEventsTest, AnEntityAttackStrikesOnceByTheWeaponsKindAndEnds) {
  // The last two fields are the expected effects: rounds means that ammunition was spent, blow
  // that the melee hook was called once. The final row expects neither, yet the event must still
  // end.
  struct Case {
    const char* weapon;
    int weaponType, firearmType, attackMode, evaluateOnce;
    bool rounds, blow;
  };
  const std::vector<Case> cases = {
      {"unarmed blow", 0, 0, VelmorActor::ATTACKMODE_MELEE, 0, false, true},
      {"rifle, aimed", VelmorWeapon::WEAPONTYPE_FIREARM, VelmorWeapon::FIREARMTYPE_RIFLE,
       VelmorActor::ATTACKMODE_AIMED, 0, true, false},
      {"handgun, snap shot", VelmorWeapon::WEAPONTYPE_FIREARM, VelmorWeapon::FIREARMTYPE_HANDGUN,
       VelmorActor::ATTACKMODE_SNAPSHOT, 0, true, false},
      {"rifle, burst shot by shot", VelmorWeapon::WEAPONTYPE_FIREARM,
       VelmorWeapon::FIREARMTYPE_RIFLE, VelmorActor::ATTACKMODE_AUTO, 0, true, false},
      {"rifle, burst worked out at once", VelmorWeapon::WEAPONTYPE_FIREARM,
       VelmorWeapon::FIREARMTYPE_RIFLE, VelmorActor::ATTACKMODE_AUTO, 1, true, false},
      // A weapon of no kind that strikes: the attack ends with its animation.
      {"nothing to strike with", 3, 0, VelmorActor::ATTACKMODE_AIMED, 0, false, false},
  };
  // Puts the crate on the centre of tile (3, 1), two tiles ahead of the mover on his own row and
  // well within the weapon's range of 40.
  crate->XPos = 3.5f;
  crate->ZPos = 1.5f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weapon);
    // The mover can strike by hand in every row. A firearm row without a blow thus shows that the
    // weapon and mode decide, not the ability.
    mover->MeleeCapable = 1;
    mover->MeleeAPCost = 3;
    mover->SetAttackMode(c.attackMode);
    mover->Weapon.reset();
    // Type 0 stands for no weapon in this table. The mover's weapon was dropped just above, so a
    // rifle from an earlier row cannot serve an unarmed one.
    if (c.weaponType != 0) {
      auto w = std::make_shared<VelmorWeapon>();
      w->WeaponType = c.weaponType;
      w->FirearmType = c.firearmType;
      w->EvaluateAutoShotsOnce = c.evaluateOnce;
      w->AutoFireModeEnabled = c.attackMode == VelmorActor::ATTACKMODE_AUTO ? 1 : 0;
      w->UsesAmmo = 1;
      w->CurrentAmmo = w->MaximumAmmo = 30;
      w->Range = 40.0f;
      mover->Weapon = w;
    }
    int blows = 0;
    // An entity attack passes its kind and the entity, and null for the actor. Code that handles
    // the hook must look at the kind before using either target.
    Queue::Hooks().MeleeAttack = [&](const auto& attacker, int kind, const auto& target,
                                     const std::shared_ptr<VelmorEntity>& entity, int*) {
      EXPECT_EQ(attacker, mover);
      EXPECT_EQ(kind, VelmorActor::ATTACKOBJECT_ENTITY);
      EXPECT_EQ(target, nullptr);
      EXPECT_EQ(entity, crate);
      return ++blows;
    };
    Queue::QueueAttackEntity(mover, crate, mover->GetCurrentState());
    Queue::Begin(mover, 0);
    // Shields, then the attack: without a model its animation is over at once.
    EXPECT_EQ(PlayOut({mover}), 2);
    EXPECT_EQ(blows, c.blow ? 1 : 0);
    if (mover->Weapon) {
      // Compares whether any rounds were used, not how many, so the single shots and both ways of
      // working out a burst share one check.
      EXPECT_EQ(mover->Weapon->CurrentAmmo < 30, c.rounds);
    }
  }
}

// ---- Reaction fire: handed to the reacting soldier and back ----

TEST_F(OtherActionEventsTest, ReactionFirePlaysForTheReactingSoldierAndHandsTheQueueBack) {
  InstallGameReactionHooks();
  enemy->MeleeCapable = 1;
  enemy->MeleeAPCost = 4;
  // The reserve pays for two reactions at 4 points each, 10 to 2. Reaction fire draws on this
  // reserve and not on the enemy's normal action points.
  enemy->PassiveAttackActionPoints = 10;
  std::vector<std::string> blows;
  Queue::Hooks().MeleeAttack = [&](const std::shared_ptr<VelmorActor>& attacker, int kind,
                                   const std::shared_ptr<VelmorActor>& target,
                                   const std::shared_ptr<VelmorEntity>& entity, int* completed) {
    EXPECT_EQ(kind, VelmorActor::ATTACKOBJECT_ACTOR);
    EXPECT_EQ(entity, nullptr);
    // A pointer for completion is passed when the event waits for the strike to arrive, and is
    // null when it does not. The mark in the log tells the two apart, and setting the value at
    // once lets the waiting event end.
    blows.push_back(attacker->Name + ">" + target->Name + (completed ? " waited" : ""));
    if (completed) *completed = 1;
    return 0;
  };
  // The same soldier is added twice and reacts twice: duplicates are kept, not merged. Each entry
  // becomes a switch to him, shields, the attack and a switch back, so two entries and the sight
  // update make nine events.
  VelmorPassiveAttackers::AddNewAttacker(enemy);
  VelmorPassiveAttackers::AddNewAttacker(enemy);
  // Later events are queued with the state returned here, not with a new one from the soldier, so
  // that the planned order carries on from the reactions.
  const State s = VelmorPassiveAttackers::QueueAny(mover->GetCurrentState(), mover, 0);
  Queue::QueueLOSUpdate(s);
  EXPECT_EQ(Queued(), (Strings{
                          "VelmorActorSwitchProcessingActorActionEvent",
                          "VelmorActorEnablePersonalShieldsActionEvent",
                          "VelmorActorPassiveAttackActorActionEvent",
                          "VelmorActorSwitchProcessingActorActionEvent",
                          "VelmorActorSwitchProcessingActorActionEvent",
                          "VelmorActorEnablePersonalShieldsActionEvent",
                          "VelmorActorPassiveAttackActorActionEvent",
                          "VelmorActorSwitchProcessingActorActionEvent",
                          "VelmorActorLOSUpdateActionEvent",
                      }));
  Queue::Begin(mover, 0);
  // The first switch starts at once: the reacting soldier processes the queue from now on.
  EXPECT_EQ(enemy->BusyMode, VelmorActor::BUSYMODE_PROCESSINGQUEUE);
  EXPECT_EQ(enemy->ActionMode, VelmorActor::ACTIONMODE_BUSY);
  EXPECT_NE(mover->ActionMode, VelmorActor::ACTIONMODE_BUSY);
  // Both soldiers are stepped because the one processing the queue changes at every switch.
  PlayOut({mover, enemy});
  // Snap shot or melee: unarmed, a blow; only the first does not wait for its completion.
  EXPECT_EQ(blows, (Strings{"Enemy>Mover", "Enemy>Mover waited"}));
  EXPECT_EQ(enemy->AttackMode, VelmorActor::ATTACKMODE_MELEE);
  EXPECT_EQ(enemy->PassiveAttackActionPoints, 2);
  EXPECT_NE(enemy->ActionMode, VelmorActor::ACTIONMODE_BUSY);
}

// The fall is checked before the strike, so there is no blow and the reserve stays at 10. The
// event still ends, or the queue would wait for a strike that never happens.
TEST_F(OtherActionEventsTest, AReactionShotAtAFallingTargetEndsWithoutFiring) {
  enemy->MeleeCapable = 1;
  enemy->PassiveAttackActionPoints = 10;
  mover->CurrentlyFalling = 1;
  int blows = 0;
  Queue::Hooks().MeleeAttack = [&](const auto&, int, const auto&, const auto&, int*) {
    return ++blows;
  };
  Queue::QueuePassiveAttackActor(enemy, mover, mover->GetCurrentState(), 1);
  Queue::Begin(mover, 0);
  PlayOut({mover});
  EXPECT_EQ(blows, 0);
  EXPECT_EQ(enemy->PassiveAttackActionPoints, 10);
}

// The hook keeps the completion pointer instead of setting it, as a shot still in flight would.
// The pointer leads into the waiting event, so it may be written only while that event is queued.
TEST_F(OtherActionEventsTest, AWaitedReactionShotHoldsTheQueueUntilItsTrailArrives) {
  enemy->MeleeCapable = 1;
  enemy->PassiveAttackActionPoints = 10;
  int* trail = nullptr;
  Queue::Hooks().MeleeAttack = [&](const auto&, int, const auto&, const auto&, int* completed) {
    trail = completed;
    return 0;
  };
  Queue::QueuePassiveAttackActor(enemy, mover, mover->GetCurrentState(), 1);
  Queue::Begin(mover, 0);
  for (int i = 0; i < 10; ++i) Step({mover});
  // Stops the test if no strike was made, since the pointer is written through below.
  ASSERT_NE(trail, nullptr);
  EXPECT_TRUE(Queue::IsProcessing());
  *trail = 1;
  Step({mover});
  EXPECT_FALSE(Queue::IsProcessing());
}

// ---- Walks and turns cut by a sighting queue the reactions ----

TEST_F(OtherActionEventsTest, ASightingDuringAWalkQueuesTheReactionsBeforeTheSightUpdate) {
  // The queue is inspected and not played here: the reactions are planned while the walk is being
  // broken into events, from predicted states.
  InstallGameReactionHooks();
  enemy->MeleeCapable = 1;
  enemy->PassiveAttackActionPoints = 10;
  // The prediction: the enemy comes into view from tile (3, 1), and is willing to react.
  VelmorWalkPlanner::Sightings() = [&](const std::shared_ptr<VelmorActor>&, const State& s) {
    // The planner asks about states along the path. Tile (3, 1) is the first with MapX 3, so the
    // walk is cut after two steps, and the last leg to (3, 2), which needs a turn, is never
    // queued.
    if (!s.PathNode || s.PathNode->MapX != 3) return 0;
    VelmorPassiveAttackers::AddNewAttacker(enemy);
    return 1;
  };
  mover->CalculatePossiblePaths(0);
  mover->NewWalkAlongPath(PathThrough({{1, 1}, {2, 1}, {3, 1}, {3, 2}}), mover->GetCurrentState(),
                          0, 0.0f);
  // The reactions stand between the move and the sight update, so the enemy fires where the walk
  // was cut, before sight is brought up to date.
  EXPECT_EQ(Queued(), (Strings{
                          "VelmorActorMoveActionEvent Steps:2 From:1,1 To:3,1",
                          "VelmorActorSwitchProcessingActorActionEvent",
                          "VelmorActorEnablePersonalShieldsActionEvent",
                          "VelmorActorPassiveAttackActorActionEvent",
                          "VelmorActorSwitchProcessingActorActionEvent",
                          "VelmorActorLOSUpdateActionEvent",
                      }));
}

// The full turn from 4 to 3 would pass 8, 2, 7 and 3. The prediction answers at 8, so one turn
// step is queued and the remaining three are dropped, with the reactions following as they do
// after a cut walk.
TEST_F(OtherActionEventsTest, ASightingDuringATurnQueuesTheReactionsBeforeTheSightUpdate) {
  InstallGameReactionHooks();
  VelmorWalkPlanner::Sightings() = [&](const std::shared_ptr<VelmorActor>&, const State& s) {
    if (s.StandardDirection != 8) return 0;
    VelmorPassiveAttackers::AddNewAttacker(enemy);
    return 1;
  };
  // From 4 to 3 the turn passes 8 first: it stops there.
  mover->TurnTo(3);
  EXPECT_EQ(Queued(), (Strings{
                          "VelmorActorTurnActionEvent To:8 Turns:1",
                          "VelmorActorSwitchProcessingActorActionEvent",
                          "VelmorActorEnablePersonalShieldsActionEvent",
                          "VelmorActorPassiveAttackActorActionEvent",
                          "VelmorActorSwitchProcessingActorActionEvent",
                          "VelmorActorLOSUpdateActionEvent",
                      }));
}

// The rows show what the three values of a prediction mean: a sighting, the screen to be shown,
// the screen to be hidden. Any of them cuts the walk at that state, and a change of screen is
// queued ahead of the reactions.
TEST_F(OtherActionEventsTest, AWalkEndsWhereTheHiddenMovementScreenMustChangeAndQueuesTheChange) {
  struct Case {
    const char* where;
    std::function<VelmorWalkPlanner::Prediction(const State&)> predict;
    Strings events;
  };
  using Prediction = VelmorWalkPlanner::Prediction;
  const std::vector<Case> cases = {
      {"shown on a tile of the run",
       [](const State& s) {
         // With no sighting, the show event is the last one queued: there are no reactions and no
         // sight update.
         return s.PathNode && s.PathNode->MapX == 3 ? Prediction{0, 1, 0} : Prediction{};
       },
       {"VelmorActorMoveActionEvent Steps:2 From:1,1 To:3,1",
        "VelmorActorShowHMInterfaceActionEvent"}},
      {"hidden, with a sighting, on a tile of the run",
       [&](const State& s) {
         if (!s.PathNode || s.PathNode->MapX != 2) return Prediction{};
         // The reacting soldier is added during the prediction, as the game would on seeing him.
         // Without this the sighting would queue the sight update but no reaction.
         VelmorPassiveAttackers::AddNewAttacker(enemy);
         return Prediction{1, 0, 1};
       },
       {"VelmorActorMoveActionEvent Steps:1 From:1,1 To:2,1",
        "VelmorActorHideHMInterfaceActionEvent", "VelmorActorSwitchProcessingActorActionEvent",
        "VelmorActorEnablePersonalShieldsActionEvent", "VelmorActorPassiveAttackActorActionEvent",
        "VelmorActorSwitchProcessingActorActionEvent", "VelmorActorLOSUpdateActionEvent"}},
      {"shown at the turn's last facing",
       [](const State& s) {
         // The path's last leg needs facing 1, and the turn from 4 passes 6 on the way. The
         // prediction answers at the target facing, so both turn steps are queued and the cut
         // comes before the move to (3, 2).
         return s.StandardDirection == 1 ? Prediction{0, 1, 0} : Prediction{};
       },
       {"VelmorActorMoveActionEvent Steps:2 From:1,1 To:3,1",
        "VelmorActorTurnActionEvent To:1 Turns:2", "VelmorActorShowHMInterfaceActionEvent"}},
  };
  InstallGameReactionHooks();
  auto raider = Soldier(1, 1, 4, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    Queue::Reset();
    // The list of reacting soldiers is static and one row adds to it, so it is emptied to keep
    // each row's reactions its own.
    VelmorPassiveAttackers::Clear();
    VelmorWalkPlanner::Predictions() = [&](const std::shared_ptr<VelmorActor>&, const State& s) {
      return c.predict(s);
    };
    // Starts at 1 so that the 0 expected below proves that the planner reported the walk as cut.
    int finished = 1;
    VelmorWalkPlanner::BreakWalkIntoActions(raider, PathThrough({{1, 1}, {2, 1}, {3, 1}, {3, 2}}),
                                            finished, raider->GetCurrentState());
    EXPECT_EQ(Queued(), c.events);
    EXPECT_EQ(finished, 0);
  }
}

// An order made of a walk and an action queues everything at once: the move, a turn toward the
// entity, then the action. A sighting on the way replaces the action with a sight update, so the
// order has to be given again.
TEST_F(OtherActionEventsTest, AWalkThenActsWhereItEndsTurnedToTheEntityUnlessCut) {
  struct Case {
    const char* order;
    std::function<int(const std::shared_ptr<VelmorPath>&)> order_;
    bool sighting;
    Strings events;
  };
  // The walk ends facing 4, and the crate lies in direction 1, so the turn passes 6 and then 1.
  const Strings walk = {"VelmorActorMoveActionEvent Steps:2 From:1,1 To:3,1",
                        "VelmorActorTurnActionEvent To:1 Turns:2"};
  const auto with = [&](Strings more) {
    Strings all = walk;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  // The crate stands north of the walk's last tile.
  crate->XPos = 3.5f;
  crate->ZPos = 2.5f;
  // This cost is not taken when the order is given, since the use event has not started. The
  // points checked below therefore differ from 40 by the walk alone.
  crate->UseAPCost = 2;
  const std::vector<Case> cases = {
      {"use",
       [&](const auto& path) {
         return VelmorWalkPlanner::NewWalkAlongPathThenUseEntity(mover, path, crate);
       },
       false, with({"VelmorActorUseEntityActionEvent"})},
      {"open the entity's inventory",
       [&](const auto& path) {
         return VelmorWalkPlanner::NewWalkAlongPathThenOpenEntityInventory(mover, path, crate);
       },
       false,
       with({"VelmorActorOpenEntityInventoryActionEvent", "VelmorActorCloseEntityActionEvent"})},
      {"open the inventory with the ground",
       [&](const auto& path) {
         return VelmorWalkPlanner::NewWalkAlongPathThenOpenInventory(mover, path);
       },
       false,
       {walk[0], "VelmorActorOpenInventoryActionEvent"}},
      {"use, the turn revealing an enemy",
       [&](const auto& path) {
         return VelmorWalkPlanner::NewWalkAlongPathThenUseEntity(mover, path, crate);
       },
       true, with({"VelmorActorLOSUpdateActionEvent"})},
  };
  mover->CalculatePossiblePaths(0);
  const int cost = VelmorPathSystem::GetMoveCost(*grid().GetNode(3, 1));
  // A cost of 0 would let the check of the remaining points pass without anything having been
  // paid.
  ASSERT_GT(cost, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    Queue::Reset();
    mover->ActionPoints = 40;
    // The sighting comes from the turn toward the crate, at facing 1, after the whole walk. Move
    // and turn are thus complete in that row, and just the use is lost.
    VelmorWalkPlanner::Sightings() = [&](const std::shared_ptr<VelmorActor>&, const State& s) {
      return c.sighting && s.StandardDirection == 1 ? 1 : 0;
    };
    c.order_(PathThrough({{1, 1}, {2, 1}, {3, 1}}));
    EXPECT_EQ(Queued(), c.events);
    // The walk is paid in full when ordered, before any step has run.
    EXPECT_EQ(mover->ActionPoints, 40 - cost);
    // These orders start the queue themselves. A caller must not call Begin after them, as the
    // tests that queue events directly do.
    EXPECT_TRUE(Queue::IsProcessing());
  }
}

}  // namespace
}  // namespace velmor::test
