/*
 * Queues predicted sight changes between pairs of soldiers and later applies them to the team
 * tables. The manager's creating functions build an event through Create; EnQueue puts it in the
 * one global list and notes it weakly in the seeing soldier's LOSEventMap, where later predictions
 * look up the pair's state. ProcessAll picks events by tile, direction and stance and runs them. A
 * run leaves the list first, then takes back the provisional counts, then changes the real ones.
 */
#include "game/tactics/sight/VelmorLineOfSightEvent.h"

#include <vector>

#include "foundation/core/ClassStateRegistry.h"
#include "game/actors/VelmorActor.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/sight/LineOfSightState.h"
#include "game/tactics/sight/VelmorLOSActorEntry.h"
#include "game/tactics/sight/VelmorLineOfSightManager.h"
#include "game/tactics/sight/VelmorNewlyDiscoveredActor.h"

using Manager = VelmorLineOfSightManager;
using EventManager = VelmorLineOfSightEventManager;
using Event = VelmorLineOfSightEvent;

namespace {

Event::List& TheEvents() {
  static Event::List events;
  return events;
}

// Linked is cleared before the list because an event held elsewhere outlives it, and its Link
// would then point into a list that no longer has it. With the flag down, a later Unlink does
// nothing.
velmor::ClassStateReset g_reset("VelmorLineOfSightEventManager", velmor::StateLayer::Game, [] {
  // Events hold both soldiers; the soldiers only hold the events weakly.
  for (auto& event : TheEvents()) event->Linked = false;
  TheEvents().clear();
});

// Two node objects with the same map coordinates count as one tile. A null tile matches only
// another null.
bool SameTile(const VelmorPathNode* a, const VelmorPathNode* b) {
  if (a == b) return true;
  return a && b && a->MapX == b->MapX && a->MapZ == b->MapZ;
}

// The map is weak and can name an event that was released or has left the list. Both cases fall
// back to `otherwise`, so only an event still queued overrides the state the caller passes.
int PendingEndState(const VelmorActor& seen, const VelmorActor& seeing, int otherwise) {
  auto it = seeing.LOSEventMap.find(seen.Name);
  if (it == seeing.LOSEventMap.end()) return otherwise;
  const auto event = it->second.lock();
  return event && event->Linked ? event->GetEventEndState() : otherwise;
}

// Adds no provisional counts itself, yet EnQueue takes them back for a duplicate. They must
// therefore be in the team's entry before this is called.
template <class Kind>
int Create(const EventManager::ActorPtr& seeing, const EventManager::ActorPtr& seen,
           const std::shared_ptr<VelmorPathNode>& tile, int direction, int stance) {
  auto event = std::make_shared<Kind>();
  event->SeeingActor = seeing;
  event->SeenActor = seen;
  event->PathNode = tile;
  event->Direction = direction;
  event->Stance = stance;
  return event->EnQueue();
}

}  // namespace

// ---- Events ----

void Event::Unlink() {
  if (!Linked) return;
  // Cleared before the erase, since the erase may destroy this object.
  Linked = false;
  TheEvents().erase(Link);  // may release this event: nothing is touched after
}

// Searches from the newest event back, and only the newest one of the same pair decides. The event
// must already be owned by a shared_ptr, as shared_from_this needs it.
int Event::EnQueue() {
  auto& events = TheEvents();
  for (auto it = events.rbegin(); it != events.rend(); ++it) {
    if (!(*it)->Matches(*this)) continue;
    if ((*it)->IsACloneOf(*this)) {
      RemovePretendUpdates();
      return 0;
    }
    // Older events of the pair must not count. With visible to unseen (3) and then unseen to
    // visible (1) pending, a new change to unseen is compared with 1 and queued, although an
    // earlier event also ends in 3.
    break;
  }
  Link = events.insert(events.end(), shared_from_this());
  Linked = true;
  return MarkInActorsMap();
}

// Overwrites the pair's earlier pointer, so lookups see the latest predicted state. The earlier
// event stays in the list and still gets its turn.
int Event::MarkInActorsMap() {
  if (SeeingActor && SeenActor) SeeingActor->LOSEventMap[SeenActor->Name] = weak_from_this();
  return 0;
}

int Event::IsCompatible(const VelmorPathNode* node, int direction, int stance) const {
  return SameTile(PathNode.get(), node) && Direction == direction && Stance == stance ? 1 : 0;
}

// Tile, direction and stance are left out on purpose of the comparison: the same end state
// predicted again further along the path is a duplicate of the first.
int Event::IsACloneOf(const Event& other) const {
  return Matches(other) && GetEventEndState() == other.GetEventEndState() ? 1 : 0;
}

int Event::Matches(const Event& other) const {
  return SeenActor == other.SeenActor && SeeingActor == other.SeeingActor ? 1 : 0;
}

int Event::Run() {
  // The caller holds the event; the seeing soldier's pending events are all settled by this run.
  const auto self = shared_from_this();
  // The list may hold the last other reference, so `self` keeps the members usable after this
  // call.
  Unlink();
  if (SeeingActor) SeeingActor->LOSEventMap.clear();
  return 0;
}

std::shared_ptr<VelmorLOSActorEntry> Event::GetLOSEntry() const {
  if (!SeeingActor || !SeenActor) return nullptr;
  return Manager::GetEntry(SeeingActor->Team, *SeenActor);
}

// Needs both soldiers set, as do the other runs below. The provisional change goes before the real
// one is made; otherwise the predicted count would include the same change twice.
int VelmorVisibleActorBecomesInvisibleEvent::Run() {
  const auto self = shared_from_this();
  Event::Run();
  RemovePretendUpdates();
  velmor::sight::FileUnder(SeeingActor->InvisibleActors, *SeeingActor, SeenActor);
  return Manager::SubtractTeamVisibleActor(SeeingActor->Team, SeenActor);
}

// Cancels a provisional -1 on the visible count. With NumberOfActors 2 and a provisional -1 the
// prediction reads 1; afterwards it reads 2 again, and the run then subtracts for real.
int VelmorVisibleActorBecomesInvisibleEvent::RemovePretendUpdates() {
  if (auto entry = GetLOSEntry()) entry->PretendIncreaseNumberOfActors();
  return 0;
}

int VelmorVisibleActorBecomesUnseenEvent::Run() {
  const auto self = shared_from_this();
  Event::Run();
  RemovePretendUpdates();
  velmor::sight::FileUnder(SeeingActor->UnseenVisibleActors, *SeeingActor, SeenActor);
  return Manager::TeamVisibleActorBecomesUnseen(SeeingActor->Team, SeenActor);
}

// This change moves a member from one count to the other, so both are reversed: visible +1, unseen
// -1. A missing entry leaves nothing to reverse.
int VelmorVisibleActorBecomesUnseenEvent::RemovePretendUpdates() {
  if (auto entry = GetLOSEntry()) {
    entry->PretendIncreaseNumberOfActors();
    entry->PretendDecreaseNumberOfUnseenActors();
  }
  return 0;
}

int VelmorUnseenActorBecomesVisibleEvent::Run() {
  const auto self = shared_from_this();
  Event::Run();
  RemovePretendUpdates();
  const int r = Manager::TeamUnseenActorBecomesVisible(SeeingActor->Team, SeenActor);
  velmor::sight::FileUnder(SeeingActor->VisibleActors, *SeeingActor, SeenActor);
  return r;
}

// The mirror image of the visible-to-unseen case: unseen +1, visible -1.
int VelmorUnseenActorBecomesVisibleEvent::RemovePretendUpdates() {
  if (auto entry = GetLOSEntry()) {
    entry->PretendIncreaseNumberOfUnseenActors();
    entry->PretendDecreaseNumberOfActors();
  }
  return 0;
}

int VelmorUnseenActorBecomesInvisibleEvent::Run() {
  const auto self = shared_from_this();
  Event::Run();
  RemovePretendUpdates();
  const int r = Manager::TeamUnseenActorBecomesInvisible(SeeingActor->Team, SeenActor);
  velmor::sight::FileUnder(SeeingActor->InvisibleActors, *SeeingActor, SeenActor);
  return r;
}

// Only the unseen count was involved, because an invisible soldier is in neither count.
int VelmorUnseenActorBecomesInvisibleEvent::RemovePretendUpdates() {
  if (auto entry = GetLOSEntry()) entry->PretendIncreaseNumberOfUnseenActors();
  return 0;
}

int VelmorInvisibleActorBecomesVisibleEvent::Run() {
  const auto self = shared_from_this();
  Event::Run();
  RemovePretendUpdates();
  velmor::sight::FileUnder(SeeingActor->VisibleActors, *SeeingActor, SeenActor);
  const int r = Manager::AddTeamVisibleActor(SeeingActor->Team, SeenActor);
  // A result of 1 means the team's state changed, so a further member spotting a soldier the team
  // already sees does not announce it again.
  if (r == 1) VelmorNewlyDiscoveredActor::Add(SeenActor, SeeingActor);
  return r;
}

int VelmorInvisibleActorBecomesVisibleEvent::RemovePretendUpdates() {
  if (auto entry = GetLOSEntry()) entry->PretendDecreaseNumberOfActors();
  return 0;
}

// ---- Manager ----

Event::List& EventManager::Events() {
  return TheEvents();
}

int EventManager::GetVisibleActorState(const VelmorActor& seen, const VelmorActor& seeing) {
  return PendingEndState(seen, seeing, STATE_VISIBLE);
}

// Without a pending event the answer comes from the seen soldier's own UnseenVisible flag: 3
// (unseen) when it is set, else 2 (invisible).
int EventManager::GetInvisibleActorState(const VelmorActor& seen, const VelmorActor& seeing) {
  return PendingEndState(seen, seeing, seen.UnseenVisible ? STATE_UNSEEN : STATE_INVISIBLE);
}

int EventManager::GetUnseenActorState(const VelmorActor& seen, const VelmorActor& seeing) {
  return PendingEndState(seen, seeing, STATE_UNSEEN);
}

int EventManager::InvisibleActorBecomesVisible(const ActorPtr& seeing, const ActorPtr& seen,
                                               const std::shared_ptr<VelmorPathNode>& tile,
                                               int direction, int stance) {
  return Create<VelmorInvisibleActorBecomesVisibleEvent>(seeing, seen, tile, direction, stance);
}

int EventManager::VisibleActorBecomesUnseen(const ActorPtr& seeing, const ActorPtr& seen,
                                            const std::shared_ptr<VelmorPathNode>& tile,
                                            int direction, int stance) {
  return Create<VelmorVisibleActorBecomesUnseenEvent>(seeing, seen, tile, direction, stance);
}

int EventManager::VisibleActorBecomesInvisible(const ActorPtr& seeing, const ActorPtr& seen,
                                               const std::shared_ptr<VelmorPathNode>& tile,
                                               int direction, int stance) {
  return Create<VelmorVisibleActorBecomesInvisibleEvent>(seeing, seen, tile, direction, stance);
}

int EventManager::UnseenActorBecomesVisible(const ActorPtr& seeing, const ActorPtr& seen,
                                            const std::shared_ptr<VelmorPathNode>& tile,
                                            int direction, int stance) {
  return Create<VelmorUnseenActorBecomesVisibleEvent>(seeing, seen, tile, direction, stance);
}

int EventManager::UnseenActorBecomesInvisible(const ActorPtr& seeing, const ActorPtr& seen,
                                              const std::shared_ptr<VelmorPathNode>& tile,
                                              int direction, int stance) {
  return Create<VelmorUnseenActorBecomesInvisibleEvent>(seeing, seen, tile, direction, stance);
}

int EventManager::ProcessAll(const VelmorPathNode* tile, int direction, int stance, int all) {
  // Running an event unlinks it: pick them first, then run those still queued.
  std::vector<std::shared_ptr<Event>> picked;
  for (const auto& event : TheEvents()) {
    // Only the exact value 1 selects everything; any other value goes by tile, direction and
    // stance.
    if (all == 1 || event->IsCompatible(tile, direction, stance)) picked.push_back(event);
  }
  int sum = 0;
  for (const auto& event : picked) {
    // An earlier run may have taken a picked event off the list, and such an event must not be
    // applied. Results add up: runs returning 1, 0 and 1 give 2.
    if (event->Linked) sum += event->Run();
  }
  return sum;
}

namespace velmor::sight {

// Discards the events naming the soldier on either side without applying them. Call it while the
// team entries still exist, because RemovePretendUpdates finds the counts through them.
void DropEventsOf(const VelmorActor& actor) {
  std::vector<std::shared_ptr<Event>> picked;
  for (const auto& event : TheEvents()) {
    if (event->SeenActor.get() == &actor || event->SeeingActor.get() == &actor) {
      picked.push_back(event);
    }
  }
  for (const auto& event : picked) {
    event->RemovePretendUpdates();
    // Erasing by name loses no other event, since every queued event of this pair names the
    // soldier and was picked too.
    if (event->SeeingActor) event->SeeingActor->LOSEventMap.erase(event->SeenActor->Name);
    event->Unlink();
  }
}

}  // namespace velmor::sight
