/*
 * Runs a cutscene as timed events that pass from a queued list to an active list and then out.
 * UpdateAll counts the queued times down, starts what falls due and updates active events until
 * they finish, while SkipToEnd takes both lists to their end in one call. The lists are shared by
 * the whole class, and an event keeps an iterator to its place in each list that holds it. Both
 * functions walk snapshots and test that link first, because one event's code may remove another.
 */
#include "game/script/cutscenes/VelmorCutscene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/core/ClassStateRegistry.h"
#include "game/actors/VelmorActor.h"
#include "game/script/cutscenes/CutsceneSkipKey.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorMousePickController.h"
#include "game/tactics/actions/VelmorActorActionQueue.h"
#include "game/world/cameras/VelmorGameCamera.h"
#include "game/world/level/VelmorLevel.h"
#include "gui/system/VelmorInterface.h"
#include "gui/system/VelmorInterfaceManager.h"

namespace {

struct TimelineState {
  VelmorCutsceneEventList queued;
  VelmorCutsceneEventList active;
  VelmorCutscene::Services services;
};

TimelineState& T() {
  static TimelineState state;
  return state;
}

const velmor::ClassStateReset kReset("VelmorCutscene", velmor::StateLayer::Screens,
                                     &VelmorCutscene::Reset);

bool Earlier(const std::shared_ptr<VelmorCutsceneEvent>& a,
             const std::shared_ptr<VelmorCutsceneEvent>& b) {
  return a->TimeRemaining < b->TimeRemaining;
}

// The list as it stands: events may leave either list (or empty the queue) while it is walked.
std::vector<std::shared_ptr<VelmorCutsceneEvent>> Snapshot(const VelmorCutsceneEventList& list) {
  return {list.begin(), list.end()};
}

}  // namespace

// ---- Event links ----

int VelmorCutsceneEvent::MakeActive() {
  auto& t = T();
  const std::shared_ptr<VelmorCutsceneEvent> self = shared_from_this();
  // The event joins the active list before it leaves the queue. Each link is set only while the
  // event is in that list, which lets Done remove it without a search.
  ActiveLink = t.active.insert(t.active.end(), self);
  if (Link) {
    t.queued.erase(*Link);
    Link.reset();
  }
  return 0;
}

int VelmorCutsceneEvent::Done() {
  // The list entries may hold the last reference: keep the event alive until both are gone.
  const std::shared_ptr<VelmorCutsceneEvent> self = shared_from_this();
  auto& t = T();
  if (Link) {
    t.queued.erase(*Link);
    Link.reset();
  }
  if (ActiveLink) {
    t.active.erase(*ActiveLink);
    ActiveLink.reset();
  }
  return 0;
}

// ---- State ----

VelmorCutscene::Services& VelmorCutscene::Hooks() {
  return T().services;
}
VelmorCutsceneEventList& VelmorCutscene::QueuedEvents() {
  return T().queued;
}
VelmorCutsceneEventList& VelmorCutscene::ActiveEvents() {
  return T().active;
}

void VelmorCutscene::Reset() {
  auto& t = T();
  // Links are reset before the lists are cleared; otherwise a later Done on an event still held
  // elsewhere would erase through a dead iterator.
  for (auto& e : t.queued) e->Link.reset();
  for (auto& e : t.active) e->ActiveLink.reset();
  t.queued.clear();
  t.active.clear();
  t.services = Services{};
  EventsPaused = 0;
  PauseAdjustment = 0.0f;
  SkippedToEnd = 0;
  PendAllCutscenes = 0;
  PendToGame = 0;
  CutsceneInterface.reset();
}

void VelmorCutscene::AddToQueue(const std::shared_ptr<VelmorCutsceneEvent>& event) {
  auto& q = T().queued;
  // New events go to the front, so until something sorts the queue, events due in the same update
  // start with the latest added first.
  event->Link = q.insert(q.begin(), event);
}

// ---- Operations ----

int VelmorCutscene::Initialize(const std::shared_ptr<VelmorInterface>& interface) {
  CutsceneInterface = interface;
  if (interface) {
    interface->Hide(0);
    interface->Disable(1);
  }
  velmor::cutscenes::InstallSkipKey();
  return 0;
}

int VelmorCutscene::StartPendAllCutscenes(int toGame) {
  PendAllCutscenes = 1;
  PendToGame = toGame;
  return 0;
}

int VelmorCutscene::EndPendAllCutscenes() {
  PendAllCutscenes = 0;
  return 0;
}

// Only queues a play-cutscene action for the actor; the change of screen, mouse picking and camera
// is made in ReallyStart.
int VelmorCutscene::Start(const std::shared_ptr<VelmorActor>& actor) {
  const VelmorProspectiveActorState state =
      actor ? actor->GetCurrentState() : VelmorProspectiveActorState{};
  VelmorActorActionQueue::QueuePlayCutscene(actor, state);
  VelmorActorActionQueue::Begin(actor, 0);
  return 0;
}

int VelmorCutscene::ReallyStart() {
  EventsPaused = 0;
  VelmorMousePickController::TemporarilyDisableAll();
  VelmorInterfaceManager::ShowAndEnable(VelmorInterfaceManager::Cutscene, 1);
  if (VelmorGame::GameCamera) VelmorGame::GameCamera->SetCutsceneMode(0);
  return 0;
}

int VelmorCutscene::UpdateAll(float dt) {
  int result = 0;
  if (EventsPaused == 0) {
    // Active events go first, so one started by the queue walk below gets its first Update in the
    // next call. A pause stops both walks, and queued times stand still.
    for (const auto& event : Snapshot(ActiveEvents())) {
      if (!event->ActiveLink) continue;
      // A nonzero result means the event is still running; zero leads to Finish and removal.
      if (event->Update(dt) != 0) continue;
      const int finished = event->Finish();
      // The first nonzero Finish result is the one returned, but later events are still finished.
      if (result == 0) result = finished;
      event->Done();
    }
    for (const auto& event : Snapshot(QueuedEvents())) {
      // A dialogue line started in this walk holds every later event, even those due now.
      if (EventsPaused != 0) break;
      if (!event->Link) continue;  // dropped by an end event started in this walk
      event->TimeRemaining -= dt;
      // The time must fall below zero: an event with 0.5 left and a step of 0.5 reaches 0.0 and
      // waits for the next update.
      if (event->TimeRemaining < 0.0f) {
        // Leaving the queue before Start keeps this event from being dropped if its own Start
        // clears the queue.
        event->MakeActive();
        event->Start();
      }
    }
  }
  // A skip is reported once, as 1, in place of any Finish result, and even while events are
  // paused.
  if (SkippedToEnd == 1) {
    SkippedToEnd = 0;
    return 1;
  }
  return result;
}

int VelmorCutscene::SkipToEnd() {
  ActiveEvents().sort(Earlier);
  for (const auto& event : Snapshot(ActiveEvents())) {
    if (!event->ActiveLink) continue;
    event->Skip();
    event->Done();
  }
  // Sorting makes the skipped events take effect in the order they would have come due.
  QueuedEvents().sort(Earlier);
  for (const auto& event : Snapshot(QueuedEvents())) {
    if (!event->Link) continue;  // dropped by the end event's skip
    event->Skip();
    event->Done();
  }
  // Events added during the skips are not in the snapshots, so whatever remains is dropped here
  // without being skipped.
  for (auto& e : QueuedEvents()) e->Link.reset();
  for (auto& e : ActiveEvents()) e->ActiveLink.reset();
  QueuedEvents().clear();
  ActiveEvents().clear();
  EventsPaused = 0;
  SkippedToEnd = 1;
  return 0;
}

int VelmorCutscene::ClearEventQueue() {
  auto& q = QueuedEvents();
  for (auto& e : q) e->Link.reset();
  q.clear();
  return 0;
}

VelmorProspectiveActorState VelmorCutscene::GetActorStateAtTime(
    const std::shared_ptr<VelmorActor>& actor, float time) {
  // The break below relies on this order. For an actor's events at 1, 3 and 6 and a time of 4, the
  // first two are applied in turn to the current state and the third ends the walk. An event
  // exactly at the given time still counts.
  QueuedEvents().sort(Earlier);
  VelmorProspectiveActorState state =
      actor ? actor->GetCurrentState() : VelmorProspectiveActorState{};
  for (const auto& event : QueuedEvents()) {
    if (event->AffectsActor(actor.get()) == 0) continue;
    if (event->TimeRemaining > time) break;
    state = event->GetActorState(state);
  }
  return state;
}

int VelmorCutscene::PauseEvents(float amount) {
  EventsPaused = 1;
  PauseAdjustment = amount;
  return 0;
}

int VelmorCutscene::ResumeEvents() {
  // The pause amount comes off every queued time: with 2.0, an event that had 5.0 left is due in
  // 3.0.
  for (auto& event : QueuedEvents()) event->TimeRemaining -= PauseAdjustment;
  EventsPaused = 0;
  return 0;
}

std::string VelmorCutscene::GetDebugInfo() {
  return " Active:" + std::to_string(ActiveEvents().size()) +
         " Queued:" + std::to_string(QueuedEvents().size());
}
