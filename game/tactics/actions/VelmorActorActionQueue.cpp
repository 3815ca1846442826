/*
 * Holds the process's single list of planned events and plays it. The builders append events and
 * return the state the actor would have after them, so an order can be planned ahead without
 * moving anyone. Begin then marks the actor as processing and starts the front event;
 * UpdateForActors, through Update or NoUpdate, advances that event each step, and once it is done
 * finishes it, destroys it and starts the next. Both the normal and the short-circuit end pass
 * through FinishCommon, which undoes what Begin set up. State lives in one QueueState, and the
 * game is reached through optional hooks.
 */
#include "game/tactics/actions/VelmorActorActionQueue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "foundation/core/ClassStateRegistry.h"
#include "foundation/debug/TDebugger.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/settings/VelmorGameSettings.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/VelmorPlayerController.h"
#include "game/tactics/actions/VelmorMovementActionEvents.h"
#include "game/tactics/grid/VelmorPathNode.h"

namespace {

// The member defaults are the start-up state, because Reset assigns a fresh object. A new field
// therefore needs a default that is right for an idle queue.
struct QueueState {
  VelmorActionEventList events;
  // Begin and Update set this to the front of the list. The event stays in the list while it plays
  // and leaves it only through Destroy.
  std::shared_ptr<VelmorActorActionEvent> current;
  std::string pendingCutscene;
  // Starts at 1 and is only lowered while events are queued; Begin passes it to SetBusy and
  // FinishCommon raises it again.
  int cameraFlag = 1;
  int hiddenMovementInterfaceShowing = 0;
  // Kept from Begin until the next Begin. Any value but 0 leaves out the busy state, the sight and
  // path updates and the cutscene hand-over.
  int quiet = 0;
  float leftOver = 0.0f;
  VelmorActorActionQueue::Services services;
};

// A function-local static is built on first use, so code running during static initialisation can
// reach the queue whatever the order of the source files.
QueueState& Q() {
  static QueueState state;
  return state;
}

const velmor::ClassStateReset kReset("VelmorActorActionQueue", velmor::StateLayer::Game,
                                     &VelmorActorActionQueue::Reset);

// The silent debug channel: descriptions go nowhere.
void SilentDebug(const std::string& /*text*/) {}

// Null both when there is no current player and when that player has no controller, so callers
// test only the result.
std::shared_ptr<VelmorPlayerController> CurrentController() {
  const auto& player = VelmorGame::CurrentPlayer;
  return player ? player->Controller : nullptr;
}

// Seconds by stance 0..4 (stance 4 takes the ducked value), halved with fast movement.
std::array<float, 5> PerStance(float standing, float ducked, float prone, float running) {
  // The array is indexed by stance, so the order matters: standing, ducked, prone, running, then
  // ducked again. With fast movement a standing time of 0.5 becomes 0.25.
  std::array<float, 5> times{standing, ducked, prone, running, ducked};
  if (VelmorGameSettings::IsFastMovementEnabled() == 1) {
    for (float& t : times) t /= 2.0f;
  }
  return times;
}

// The tile's centre height as a body of the stance facing the direction would rest on it.
float RestingHeight(const VelmorPathNode& node, int stance, int direction) {
  float height = node.Y[0];
  // Only a prone body gets the slope correction. The range check keeps a direction outside 0 to 8
  // from indexing past the offsets; such a direction gets the plain centre height.
  if (stance == VelmorProspectiveActorState::STANCE_PRONE && direction >= 0 && direction <= 8) {
    height += node.CrawlYOffset[static_cast<std::size_t>(direction)];
  }
  return height;
}

// Directions count from 1 to 8; any other value, 0 included, yields the identity rotation instead
// of an out-of-range lookup.
cTV_3DQUATERNION StandardOrientation(int direction) {
  if (direction < 1 || direction > 8) return {0.0f, 0.0f, 0.0f, 1.0f};
  return VelmorBaseObject::StandardDirectionQuats()[static_cast<std::size_t>(direction)];
}

cTV_3DQUATERNION CrawlOrientation(const std::shared_ptr<VelmorPathNode>& node, int direction) {
  // Without a tile or a valid direction there is no slope to follow, so the flat orientation
  // stands in.
  if (!node || direction < 1 || direction > 8) return StandardOrientation(direction);
  return node->CrawlQuat[static_cast<std::size_t>(direction)];
}

}  // namespace

// Returned by reference so that each owner can assign its own member. Every call made here first
// tests that the hook is set.
VelmorActorActionQueue::Services& VelmorActorActionQueue::Hooks() {
  return Q().services;
}

std::shared_ptr<VelmorActorActionEvent>& VelmorActorActionQueue::CurrentActionEvent() {
  return Q().current;
}
const VelmorActionEventList& VelmorActorActionQueue::Events() {
  return Q().events;
}
std::string& VelmorActorActionQueue::PendingCutscene() {
  return Q().pendingCutscene;
}
int& VelmorActorActionQueue::HiddenMovementInterfaceShowing() {
  return Q().hiddenMovementInterfaceShowing;
}
int VelmorActorActionQueue::CameraFlag() {
  return Q().cameraFlag;
}

void VelmorActorActionQueue::Reset() {
  // Events may hold actors that hold tiles: let go of them first.
  Q().current.reset();
  Q().events.clear();
  // This also clears the hooks, so they must be installed again before the queue can reach the
  // game.
  Q() = QueueState{};
}

// ---- Builders ----

VelmorProspectiveActorState VelmorActorActionQueue::QueueMove(const ActorPtr& actor,
                                                              const NodeArray& nodes, int steps,
                                                              float distance, const State& state) {
  // A run without usable end tiles queues nothing and returns the state as it came, so a caller
  // can go on planning from the result.
  if (nodes.empty() || !nodes.front() || !nodes.back()) return state.Clone();
  const auto& first = nodes.front();
  const auto& last = nodes.back();
  TDebugger::DebugLog("QueueMove - From:" + std::to_string(first->MapX) + "," +
                      std::to_string(first->MapZ) + " To :" + std::to_string(last->MapX) + "," +
                      std::to_string(last->MapZ));
  auto event = std::make_shared<VelmorActorMoveActionEvent>();
  // Without an actor the event keeps its own default times.
  if (actor) {
    event->MoveTime = PerStance(actor->StandingMoveTime, actor->DuckedMoveTime,
                                actor->ProneMoveTime, actor->RunningMoveTime);
  }
  // Uses the planned stance and direction, not the actor's present ones, since earlier events in
  // the queue may change both before this move plays.
  const float height = RestingHeight(*last, state.Stance, state.StandardDirection);
  event->MoveFrom = state.Position;
  event->StartNode = first;
  event->EndNode = last;
  event->NodeList = nodes;
  event->MoveTo = {last->X, height, last->Z};
  event->Distance = distance;
  event->StandardDirection = state.StandardDirection;
  event->Stance = state.Stance;
  event->Steps = steps;
  QueueAction(event);

  // The planned position equals the event's MoveTo, so a move queued next starts exactly where
  // this one ends.
  State next = state.Clone();
  next.PathNode = last;
  next.Position = {last->X, height, last->Z};
  return next;
}

VelmorProspectiveActorState VelmorActorActionQueue::QueueTurn(const ActorPtr& actor,
                                                              int fromDirection, int toDirection,
                                                              int turns, const State& state) {
  auto event = std::make_shared<VelmorActorTurnActionEvent>();
  if (actor) {
    event->TurnTime = PerStance(actor->StandingTurnTime, actor->DuckedTurnTime,
                                actor->ProneTurnTime, actor->RunningTurnTime);
  }
  event->ToDirection = toDirection;
  event->NumTurns = turns;
  // A prone body lies along the slope, so turning it changes its height as well as its rotation.
  // Only this case interpolates position, which DoPos signals; elsewhere the turn is rotation
  // only.
  if (state.Stance == State::STANCE_PRONE && state.PathNode) {
    event->FromQuat = CrawlOrientation(state.PathNode, fromDirection);
    event->ToQuat = CrawlOrientation(state.PathNode, toDirection);
    event->FromPos = state.Position;
    event->ToPos = {state.Position.x,
                    RestingHeight(*state.PathNode, State::STANCE_PRONE, toDirection),
                    state.Position.z};
    event->DoPos = 1;
  } else {
    event->FromQuat = StandardOrientation(fromDirection);
    event->ToQuat = StandardOrientation(toDirection);
    event->DoPos = 0;
  }
  State next = state.Clone();
  next.StandardDirection = toDirection;
  QueueAction(event);
  return next;
}

VelmorProspectiveActorState VelmorActorActionQueue::QueueStanceChange(int fromStance, int toStance,
                                                                      const State& state) {
  TDebugger::DebugLog("QueueStanceChange - From: " + std::to_string(fromStance) +
                      " To: " + std::to_string(toStance));
  auto event = std::make_shared<VelmorActorChangeStanceActionEvent>();
  event->FromStance = fromStance;
  event->ToStance = toStance;
  const int d = state.StandardDirection;
  // Only crossing into or out of prone changes the body's tilt. Standing to ducked, for example,
  // falls to the last branch, where both rotations are equal.
  const bool leavingProne = fromStance == State::STANCE_PRONE && toStance != State::STANCE_PRONE;
  const bool enteringProne = toStance == State::STANCE_PRONE && fromStance != State::STANCE_PRONE;
  if (leavingProne) {
    event->FromQuat = CrawlOrientation(state.PathNode, d);
    event->ToQuat = StandardOrientation(d);
  } else if (enteringProne) {
    event->FromQuat = StandardOrientation(d);
    event->ToQuat = CrawlOrientation(state.PathNode, d);
  } else {
    event->FromQuat = StandardOrientation(d);
    event->ToQuat = event->FromQuat;
  }
  QueueAction(event);
  State next = state.Clone();
  next.Stance = toStance;
  return next;
}

VelmorProspectiveActorState VelmorActorActionQueue::QueueLOSUpdate(const State& state,
                                                                   int seenWhenPlanned) {
  auto event = std::make_shared<VelmorActorLOSUpdateActionEvent>();
  event->SeenWhenPlanned = seenWhenPlanned;
  QueueAction(event);
  return state.Clone();
}

VelmorProspectiveActorState VelmorActorActionQueue::QueueTriggersUpdate(const State& state) {
  QueueAction(std::make_shared<VelmorActorTriggersUpdateActionEvent>());
  return state.Clone();
}

// ---- Processing ----

int VelmorActorActionQueue::QueueAction(const std::shared_ptr<VelmorActorActionEvent>& event) {
  if (!event) return -1;
  auto& q = Q();
  // One such event anywhere in the order is enough: the flag stays 0 until the queue ends. It must
  // be lowered before Begin to affect SetBusy.
  if (event->PreventCameraMovingToBoundActor() == 1) q.cameraFlag = 0;
  // List iterators survive insertions and removals of other elements, so the event can later
  // unlink itself without a search.
  event->Link = q.events.insert(q.events.end(), event);
  return static_cast<int>(q.events.size()) - 1;
}

int VelmorActorActionQueue::Unlink(VelmorActionEventList::iterator link) {
  Q().events.erase(link);
  return 0;
}

int VelmorActorActionQueue::Begin(const ActorPtr& actor, int quiet) {
  auto& q = Q();
  const auto controller = CurrentController();
  // Copied once here, so a change in the controller's value during play does not reach CanSkip by
  // itself.
  q.hiddenMovementInterfaceShowing = controller ? controller->HMInterfaceShowing : 0;
  TDebugger::DebugLog("ActorActionQueue->Begin");
  TDebugger::DebugLog("HiddenMovementInterfaceShowing Becomes:" +
                      std::to_string(q.hiddenMovementInterfaceShowing));
  if (controller) controller->NoteQueueProcessing();
  q.quiet = quiet;
  if (quiet == 0 && q.services.SetBusy) q.services.SetBusy(q.cameraFlag);
  // Comes before the empty check because ShortCircuit restores the old action mode, which has to
  // pair with the switch made here.
  if (actor) BeginSwitch(actor);
  // Nothing queued: there is nothing to play, so the queue ends as it would after its last event.
  if (q.events.empty()) {
    q.current.reset();
    return ShortCircuit(actor);
  }
  q.current = q.events.front();
  q.current->Start(actor);
  return 0;
}

int VelmorActorActionQueue::Update(const ActorPtr& actor, float dt) {
  auto& q = Q();
  // An actor still marked as processing with nothing to play is released here, so it does not stay
  // busy.
  if (!q.current) return ShortCircuit(actor);
  // The list keeps the event alive until Destroy; hold it across the calls that may unlink it.
  const std::shared_ptr<VelmorActorActionEvent> event = q.current;
  // Without an actor the result stays 0 unless the event can play alone, so other events then end
  // only through an override.
  int result = 0;
  if (actor) {
    // The player's own soldiers are always seen to act; the others' events are resolved at once
    // while the hidden-movement screen hides them.
    const bool skip = actor->Team != TEAM_GOODIES && EnableSuperSkip == 1 && CanSkip() == 1 &&
                      event->IsSkippable(actor) == 1;
    if (skip) {
      event->Skip(actor);
      result = 1;
    } else {
      result = event->Update(actor, dt);
    }
    if (event->TriggersLOSEvents() == 1) event->CheckForLOSEvents(actor);
  } else if (event->PlaysWithoutActor() == 1) {
    result = event->Update(actor, dt);
  }
  // An override is looked at after the event has played its step, so a request to finish still
  // lets that step run.
  if (result != 1 && event->HasBeenOverriden() != 1) return 0;

  event->Finish(actor);
  // A second check after Finish, so that whatever Finish changed on the actor is taken into
  // account too.
  if (actor && event->TriggersLOSEvents() == 1) event->CheckForLOSEvents(actor);
  if (q.services.SetBindCameraWhenDone)
    q.services.SetBindCameraWhenDone(event->BindCameraWhenDone());
  // Has to precede the look at the list below: until the event unlinks itself it is still at the
  // front and would be started again.
  event->Destroy();
  q.current.reset();
  if (!q.events.empty()) {
    q.current = q.events.front();
    // The next event is only started here and gets its first update in the following step. Three
    // events that each finish at once therefore take three steps.
    q.current->Start(actor);
    return 0;
  }
  return Finish(actor);
}

int VelmorActorActionQueue::CutShort(const ActorPtr& actor) {
  auto& q = Q();
  if (!actor || !q.current) return 0;
  if (const auto move = std::dynamic_pointer_cast<VelmorActorMoveActionEvent>(q.current)) {
    // Before its first step the move has reached nothing beyond its start.
    const std::shared_ptr<VelmorPathNode> tile =
        move->LastFullNode ? move->LastFullNode : move->StartNode;
    if (tile) {
      actor->SetPathNode(tile);
      // Height follows the move's own stance and direction, so a prone soldier rests on the slope
      // of the tile he is put back on.
      actor->SetPosition(tile->X, RestingHeight(*tile, move->Stance, move->StandardDirection),
                         tile->Z);
      if (move->Stance == State::STANCE_PRONE) {
        actor->SetQuaternion(CrawlOrientation(tile, move->StandardDirection));
      }
    }
  } else if (const auto turn = std::dynamic_pointer_cast<VelmorActorTurnActionEvent>(q.current)) {
    // Rounds down to whole steps already turned. With 4 turns and a tween of 0.6 the product is
    // 2.4, so 2 steps count and the facing is TurnDirections[1]. The clamp keeps the index within
    // the recorded directions.
    const auto whole = static_cast<std::size_t>(
        std::clamp(static_cast<int>(std::floor(turn->Tween * static_cast<float>(turn->NumTurns))),
                   0, static_cast<int>(turn->TurnDirections.size())));
    int facing = whole > 0 ? turn->TurnDirections[whole - 1] : actor->StandardDirection;
    // Before the first whole step is complete, the soldier goes back to the facing recorded when
    // the turn started, if there is one.
    if (whole == 0 && turn->StartState) facing = turn->StartState->StandardDirection;
    actor->StandardDirection = facing;
    if (actor->Stance == State::STANCE_PRONE && actor->PathNode) {
      actor->SetQuaternion(CrawlOrientation(actor->PathNode, facing));
      actor->SetPosition(actor->PathNode->X,
                         RestingHeight(*actor->PathNode, State::STANCE_PRONE, facing),
                         actor->PathNode->Z);
    } else {
      actor->SetQuaternion(StandardOrientation(facing));
    }
  } else {
    // Other kinds of event have no halfway position to settle on, so the queue is left untouched
    // and goes on playing.
    return 0;
  }
  DropAll();
  return 1;
}

void VelmorActorActionQueue::DropAll() {
  auto& q = Q();
  q.current.reset();
  // Destroy unlinks each event from the list; none is finished.
  while (!q.events.empty()) {
    const std::shared_ptr<VelmorActorActionEvent> event = q.events.front();
    event->Destroy();
    // Guarantees progress: an event that did not unlink itself in Destroy is removed here,
    // otherwise the loop would never end.
    if (!q.events.empty() && q.events.front() == event) q.events.pop_front();
  }
}

int VelmorActorActionQueue::NoUpdate(float dt) {
  auto& q = Q();
  // Unlike Update, an idle queue does nothing here; this is the ordinary case in steps when no
  // order is running.
  if (!q.current) return 0;
  const auto controller = CurrentController();
  // The controller's bound actor takes over the queue even if its action mode does not say it is
  // processing.
  if (controller && controller->BoundActor) return Update(controller->BoundActor, dt);
  if (q.current->PlaysWithoutActor() == 1) return Update(nullptr, dt);
  // The actor that played the queue has gone. Dropping the events alone would leave the game busy
  // for good (HUD hidden, no controller called), so the queue ends as a queue without an actor
  // does: the busy state is cancelled and a pending cutscene handed on.
  TDebugger::DebugLog("ActorActionQueue->NoUpdate dropped " + std::to_string(q.events.size()) +
                      " event(s) of a queue without an actor");
  DropAll();
  return Finish(nullptr);
}

int VelmorActorActionQueue::UpdateForActors(const std::vector<ActorPtr>& actors, float dt) {
  ActorPtr processing;
  for (const auto& actor : actors) {
    if (actor && actor->ActionMode == ACTIONMODE_BUSY &&
        actor->BusyMode == BUSYMODE_PROCESSINGQUEUE) {
      processing = actor;
    }
  }
  // Runs after the loop, so modes changed by an event cannot alter which actor is chosen in this
  // step.
  return processing ? Update(processing, dt) : NoUpdate(dt);
}

// The full end differs from the short one only in dropping the shields and logging. A null actor
// skips the per-soldier work, but the busy state and cutscene are still handled.
int VelmorActorActionQueue::FinishCommon(const ActorPtr& actor, bool full) {
  auto& q = Q();
  if (q.services.ClearPassiveAttackers) q.services.ClearPassiveAttackers();
  if (full) {
    if (q.services.DisableAllActorShields) q.services.DisableAllActorShields();
    TDebugger::DebugLog("ActorActionQueue->Finish");
  }
  if (actor) {
    if (q.quiet == 0) {
      if (q.services.UpdateActorLineOfSight)
        q.services.UpdateActorLineOfSight(actor, nullptr, 1, 0);
      if (q.services.CalculatePathsNeeded) q.services.CalculatePathsNeeded(actor, 0);
    }
    if (q.services.MarkUnitScannerForRedraw) q.services.MarkUnitScannerForRedraw();
    // A walk played out has no points left to give back.
    actor->WalkingPath.reset();
    actor->RefundingPath.reset();
    // A falling soldier is left alone, since idling would interrupt the fall.
    if (actor->CurrentlyFalling == 0) {
      actor->BeginIdling(0, actor->VisiblyIdling == 0 ? 1 : 0, 1);
    }
    actor->RestoreOldActionMode();
  }
  if (q.quiet == 0) {
    if (q.services.CancelBusy) q.services.CancelBusy();
    // The hand-over comes after the busy state is cancelled. A quiet queue keeps the name, so it
    // waits for the next end that is not quiet.
    if (!q.pendingCutscene.empty()) {
      if (q.services.SetPendingCutscene) q.services.SetPendingCutscene(q.pendingCutscene);
      q.pendingCutscene.clear();
    }
  }
  // Restored on quiet ends as well, because QueueAction never raises it and the next order would
  // inherit a 0.
  q.cameraFlag = 1;
  return 0;
}

int VelmorActorActionQueue::Finish(const ActorPtr& actor) {
  return FinishCommon(actor, true);
}

int VelmorActorActionQueue::ShortCircuit(const ActorPtr& actor) {
  return FinishCommon(actor, false);
}

int VelmorActorActionQueue::BeginSwitch(const ActorPtr& actor) {
  if (!actor) return 0;
  actor->SetActionMode(ACTIONMODE_BUSY);
  actor->SetBusyMode(BUSYMODE_PROCESSINGQUEUE);
  return 0;
}

// Releases one soldier while the queue itself carries on: unlike FinishCommon it leaves the busy
// state, shields, camera flag and pending cutscene as they are.
int VelmorActorActionQueue::FinishSwitch(const ActorPtr& actor) {
  if (!actor) return 0;
  auto& q = Q();
  if (q.quiet == 0) {
    if (q.services.UpdateActorLineOfSight) q.services.UpdateActorLineOfSight(actor, nullptr, 1, 0);
    actor->CalculatePossiblePaths(0);
  }
  if (actor->CurrentlyFalling == 0) actor->BeginIdling(0, 1, 1);
  actor->RestoreOldActionMode();
  return 0;
}

int VelmorActorActionQueue::FinishCurrent() {
  // Only sets a flag; the event is finished and destroyed by the next Update, so this can be
  // called from within the event's own step. With no current event it does nothing.
  if (Q().current) Q().current->OverRideFinish();
  return 0;
}

int VelmorActorActionQueue::CanSkip() {
  return Q().hiddenMovementInterfaceShowing;
}

int VelmorActorActionQueue::SetPendingCutscene(const std::string& name) {
  // Replaces any name already waiting; an empty name means that no cutscene follows.
  Q().pendingCutscene = name;
  return 0;
}

int VelmorActorActionQueue::SetLeftOver(float seconds) {
  Q().leftOver = seconds;
  return 0;
}

int VelmorActorActionQueue::DebugList() {
  for (const auto& event : Q().events) SilentDebug(event->DebugMe());
  SilentDebug("CurrentActionEvent:" + (Q().current ? Q().current->DebugMe() : std::string("None")));
  return 0;
}
