// Sight changes predicted while a move or turn is planned, queued as events keyed by the mover's
// tile, facing and stance, with provisional counts in the team tables; and their replay when the
// mover gets there.

#include <memory>
#include <vector>

#include "game/actors/VelmorActor.h"
#include "game/combat/VelmorPassiveAttackers.h"
#include "game/tactics/actions/VelmorActorActionQueue.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/sight/LineOfSightState.h"
#include "game/tactics/sight/VelmorHideShowHMInterface.h"
#include "game/tactics/sight/VelmorLOSActorEntry.h"
#include "game/tactics/sight/VelmorLineOfSightEvent.h"
#include "game/tactics/sight/VelmorLineOfSightManager.h"
#include "game/tactics/sight/VelmorUnseenMesh.h"

using Manager = VelmorLineOfSightManager;
using EventManager = VelmorLineOfSightEventManager;
using ActorPtr = Manager::ActorPtr;
using Place = Manager::Place;

namespace {

constexpr int kVisible = VelmorLineOfSightEvent::STATE_VISIBLE;
constexpr int kInvisible = VelmorLineOfSightEvent::STATE_INVISIBLE;
constexpr int kUnseen = VelmorLineOfSightEvent::STATE_UNSEEN;

// The entry a provisional change applies to: none for the soldier's own team or without one.
Manager::EntryPtr PretendEntry(int team, const ActorPtr& actor) {
  if (!actor || actor->Team == team) return nullptr;
  return Manager::GetEntry(team, *actor);
}

// The team's entry of the soldier, made (with no counts) when the team has a table but no entry.
Manager::EntryPtr EntryOrNew(int team, const ActorPtr& actor) {
  if (!actor || actor->Team == team) return nullptr;
  Manager::TeamTable* table = Manager::GetTeamTable(team);
  if (!table) return nullptr;
  // The lookup inserts a null entry when the name is missing; it is filled at once below, so no
  // null is left behind for the loops over the table.
  auto& entry = (*table)[actor->Name];
  if (!entry) {
    entry = VelmorLOSActorEntry::New();
    entry->Actor = actor;
  }
  return entry;
}

// Tiles are compared by map coordinates, so two node objects for the same tile match. Two nulls
// also match, but a null never matches a real tile.
bool SameTile(const VelmorPathNode* a, const VelmorPathNode* b) {
  if (a == b) return true;
  return a && b && a->MapX == b->MapX && a->MapZ == b->MapZ;
}

// Still on the tile where its team's enemies last saw it.
bool StillWhereLastSeen(const VelmorActor& actor) {
  return SameTile(actor.PathNode.get(), actor.UnseenPathNode.get());
}

cTV_3DVECTOR PositionOf(VelmorActor& actor) {
  cTV_3DVECTOR p;
  actor.GetGlobalPosition(p.x, p.y, p.z);
  return p;
}

// The eye comes from the tile, stance and facing, while the cone tests use place.Position, so the
// tile and position of a Place must describe the same spot.
cTV_3DVECTOR EyeAt(const VelmorActor& mover, const Place& place) {
  return mover.GetProspectiveEyePosition(place.Tile.get(), place.Stance, place.Direction);
}

// Locks the soldiers into a list first, leaving out those that are gone, so the loops over the
// result don't depend on the map staying unchanged and the soldiers stay alive meanwhile.
std::vector<ActorPtr> Listed(const VelmorActor::ActorMap& map) {
  std::vector<ActorPtr> actors;
  actors.reserve(map.size());
  for (const auto& [name, weak] : map) {
    if (auto actor = weak.lock()) actors.push_back(actor);
  }
  return actors;
}

}  // namespace

Place Manager::CurrentPlace(const VelmorActor& actor) {
  return Place{
      actor.PathNode, actor.StandardDirection, actor.Stance, {actor.XPos, actor.YPos, actor.ZPos}};
}

// ---- Provisional bookkeeping ----

int Manager::PretendAddTeamVisibleActor(int team, const ActorPtr& actor) {
  // Has to be read before EntryOrNew, which makes the missing entry and would hide that the
  // soldier was new to the team.
  const bool existed = static_cast<bool>(PretendEntry(team, actor));
  EntryPtr entry = EntryOrNew(team, actor);
  if (!entry) return 0;
  entry->PretendIncreaseNumberOfActors();
  // A soldier without an entry is always news. With one, he is news only if this is the sole
  // provisional sighting and no unseen count is left: 1 visible and 0 unseen gives 1, but 1
  // visible and 1 unseen gives 0.
  if (!existed) return 1;
  return entry->GetPretendNumberOfActors() == 1 && entry->GetPretendNumberOfUnseenActors() == 0 ? 1
                                                                                                : 0;
}

int Manager::ReversePretendAddTeamVisibleActor(int team, const ActorPtr& actor) {
  EntryPtr entry = EntryOrNew(team, actor);
  if (!entry) return 0;
  entry->PretendIncreaseNumberOfActors();
  // Unlike the forward version, unseen counts play no part: the result is 1 when the observer is
  // the first of his team to see the mover, and 0 when the count was already above zero.
  return entry->GetPretendNumberOfActors() == 1 ? 1 : 0;
}

// Moves one count from unseen to visible, and reports 1 only when that makes the first visible
// count, so a second viewer on the same team adds no news.
int Manager::PretendTeamUnseenActorBecomesVisible(int team, const ActorPtr& actor) {
  EntryPtr entry = PretendEntry(team, actor);
  if (!entry) return 0;
  entry->PretendIncreaseNumberOfActors();
  entry->PretendDecreaseNumberOfUnseenActors();
  return entry->GetPretendNumberOfActors() == 1 ? 1 : 0;
}

int Manager::ReversePretendTeamUnseenActorBecomesVisible(int team, const ActorPtr& actor) {
  return PretendTeamUnseenActorBecomesVisible(team, actor);
}

int Manager::PretendTeamUnseenActorBecomesInvisible(int team, const ActorPtr& actor) {
  EntryPtr entry = PretendEntry(team, actor);
  if (!entry) return 0;
  entry->PretendDecreaseNumberOfUnseenActors();
  return entry->NumberOfActors == 0 ? 1 : 0;
}

int Manager::ReversePretendTeamUnseenActorBecomesInvisible(int team, const ActorPtr& actor) {
  EntryPtr entry = PretendEntry(team, actor);
  if (!entry) return 0;
  entry->PretendDecreaseNumberOfUnseenActors();
  // The result is 1 whenever there is an entry, whatever counts remain; 0 means no entry or the
  // team's own soldier.
  return 1;
}

// Takes a visible count away without adding an unseen one, so unlike the change to unseen below it
// leaves GetActorStateForTeam nothing to report once the last count is gone.
int Manager::PretendTeamVisibleActorBecomesInvisible(int team, const ActorPtr& actor) {
  EntryPtr entry = PretendEntry(team, actor);
  if (!entry) return 0;
  entry->PretendDecreaseNumberOfActors();
  return entry->GetPretendNumberOfActors() == 0 ? 1 : 0;
}

int Manager::PretendTeamVisibleActorBecomesUnseen(int team, const ActorPtr& actor) {
  EntryPtr entry = PretendEntry(team, actor);
  if (!entry) return 0;
  // Remembers the tile the soldier stands on now. StillWhereLastSeen compares against it later to
  // tell whether he has moved since sight of him was lost.
  actor->UnseenPathNode = actor->PathNode;
  entry->PretendDecreaseNumberOfActors();
  entry->PretendIncreaseNumberOfUnseenActors();
  return entry->GetPretendNumberOfActors() == 0 ? 1 : 0;
}

int Manager::ReversePretendTeamVisibleActorBecomesUnseen(int team, const ActorPtr& actor) {
  return PretendTeamVisibleActorBecomesUnseen(team, actor);
}

// Reads the provisional counts, so steps already predicted are included. Visible outranks unseen:
// with 1 visible and 2 unseen counts the soldier is visible to the team.
int Manager::GetActorStateForTeam(const VelmorActor& actor, int team) {
  EntryPtr entry = GetEntry(team, actor);
  if (!entry) return kInvisible;
  if (entry->GetPretendNumberOfActors() > 0) return kVisible;
  if (entry->GetPretendNumberOfUnseenActors() > 0) return kUnseen;
  return kInvisible;
}

int Manager::PreProcessEntries(int team) {
  if (TeamTable* table = GetTeamTable(team)) {
    // Clears only the two marks; the real and provisional counts are kept. A team without a table
    // is no error and does nothing.
    for (auto& [name, entry] : *table) entry->WasVisible = entry->WasUnseen = 0;
  }
  return 0;
}

int Manager::PostProcessEntries(int team) {
  return PreProcessEntries(team);
}

// ---- The sight test at prospective places ----

int Manager::ActorWouldBeInActorsConeOfView(VelmorActor& target, const cTV_3DVECTOR& position,
                                            int direction) {
  // Only the mover is imagined elsewhere; the target is taken where it stands now.
  return PointIsInCone(PositionOf(target), target.AdditionalPathRadius, position, direction);
}

int Manager::UnseenActorWouldBeInActorsConeOfView(VelmorActor& target, const cTV_3DVECTOR& position,
                                                  int direction) {
  // Without a marker there is nothing to catch sight of, so the answer is no.
  if (!target.UnseenMesh) return 0;
  return PointIsInCone(target.UnseenMesh->Position, target.AdditionalPathRadius, position,
                       direction);
}

int Manager::ActorWouldBeAbleToSeeActor(VelmorActor& target, const cTV_3DVECTOR& /*position*/,
                                        const cTV_3DVECTOR& eye) {
  cTV_3DVECTOR min, max;
  target.GetBodyBoundingBox(min, max);
  return EyeSeesBox(eye, min, max);
}

int Manager::ActorWouldBeAbleToSeeUnseenActor(VelmorActor& target, const cTV_3DVECTOR& /*position*/,
                                              const cTV_3DVECTOR& eye) {
  if (!target.UnseenMesh) return 0;
  return EyeSeesBox(eye, target.UnseenMesh->BoxMin, target.UnseenMesh->BoxMax);
}

// The roles are swapped: the mover's planned position is the target, and the viewer looks from his
// present position and facing. The mover's own facing has no effect on whether he is seen.
int Manager::ReverseActorWouldBeInActorsConeOfView(VelmorActor& viewer, VelmorActor& mover,
                                                   const cTV_3DVECTOR& position,
                                                   int /*direction*/) {
  return PointIsInCone(position, mover.AdditionalPathRadius, PositionOf(viewer),
                       viewer.StandardDirection);
}

int Manager::ReverseActorWouldBeAbleToSeeActor(VelmorActor& viewer, VelmorActor& mover,
                                               const cTV_3DVECTOR& position,
                                               const cTV_3DVECTOR& /*eye*/) {
  cTV_3DVECTOR min, max;
  // The box is taken at the planned position, whereas the viewer's eye stays where it is now.
  mover.GetProspectiveBoundingBox(position, min, max);
  return EyeSeesBox(viewer.GetCurrentEyePosition(), min, max);
}

// Tests the marker left for the mover, which does not shift with the planned step, so no place is
// needed.
int Manager::ReverseUnseenActorWouldBeInActorsConeOfView(VelmorActor& viewer, VelmorActor& mover) {
  if (!mover.UnseenMesh) return 0;
  return PointIsInCone(mover.UnseenMesh->Position, mover.AdditionalPathRadius, PositionOf(viewer),
                       viewer.StandardDirection);
}

int Manager::ReverseActorWouldBeAbleToSeeUnseenActor(VelmorActor& viewer, VelmorActor& mover,
                                                     const cTV_3DVECTOR& /*position*/,
                                                     const cTV_3DVECTOR& /*eye*/) {
  if (!mover.UnseenMesh) return 0;
  return EyeSeesBox(viewer.GetCurrentEyePosition(), mover.UnseenMesh->BoxMin,
                    mover.UnseenMesh->BoxMax);
}

// ---- The six predictions ----

int Manager::PretendUpdateInvisibleActor(const ActorPtr& mover, const ActorPtr& seen,
                                         const Place& place, int& count) {
  if (ActorWouldBeInActorsConeOfView(*seen, place.Position, place.Direction) &&
      ActorWouldBeAbleToSeeActor(*seen, place.Position, EyeAt(*mover, place))) {
    EventManager::InvisibleActorBecomesVisible(mover, seen, place.Tile, place.Direction,
                                               place.Stance);
    // The event is queued for this pair of soldiers in any case, but the count rises only if the
    // sighting is news to the whole team. A second soldier sighting the same enemy queues an event
    // and adds nothing.
    if (PretendAddTeamVisibleActor(mover->Team, seen) == 1) ++count;
  }
  return 0;
}

// Losing sight of an enemy queues an event and turns the count into an unseen one, but never adds
// to the step's count; that is why no counter is passed.
int Manager::PretendUpdateVisibleActor(const ActorPtr& mover, const ActorPtr& seen,
                                       const Place& place) {
  if (ActorWouldBeInActorsConeOfView(*seen, place.Position, place.Direction) &&
      ActorWouldBeAbleToSeeActor(*seen, place.Position, EyeAt(*mover, place))) {
    return 0;
  }
  EventManager::VisibleActorBecomesUnseen(mover, seen, place.Tile, place.Direction, place.Stance);
  // The result is dropped on purpose of the signature: this function has no counter to add it to.
  PretendTeamVisibleActorBecomesUnseen(mover->Team, seen);
  return 0;
}

int Manager::PretendUpdateUnseenActor(const ActorPtr& mover, const ActorPtr& seen,
                                      const Place& place, int& count) {
  // Worked out once, since up to two ray tests below start from the same eye.
  const cTV_3DVECTOR eye = EyeAt(*mover, place);
  const auto becomesVisible = [&] {
    EventManager::UnseenActorBecomesVisible(mover, seen, place.Tile, place.Direction, place.Stance);
    return PretendTeamUnseenActorBecomesVisible(mover->Team, seen);
  };
  // This one raises the count itself, while becomesVisible hands its result back, because whether
  // a renewed sighting counts depends on the branch that finds it.
  const auto becomesInvisible = [&] {
    EventManager::UnseenActorBecomesInvisible(mover, seen, place.Tile, place.Direction,
                                              place.Stance);
    if (PretendTeamUnseenActorBecomesInvisible(mover->Team, seen) == 1) ++count;
  };
  // Both outer branches need this answer, so it is taken before them.
  const bool bodyInCone =
      ActorWouldBeInActorsConeOfView(*seen, place.Position, place.Direction) != 0;
  if (UnseenActorWouldBeInActorsConeOfView(*seen, place.Position, place.Direction) &&
      ActorWouldBeAbleToSeeUnseenActor(*seen, place.Position, eye)) {
    // The marker comes into view: the soldier is either still there or gone from it.
    if (StillWhereLastSeen(*seen)) {
      // The result is not counted: the soldier is found on the very tile where he was last seen.
      becomesVisible();
    } else if (!ActorWouldBeAbleToSeeActor(*seen, place.Position, eye) || !bodyInCone) {
      // The marker's spot is in view but the soldier is not, either because the rays are blocked
      // or because he is outside the cone, so the marker no longer holds.
      becomesInvisible();
    } else if (becomesVisible() == 1) {
      ++count;
    }
  } else if (bodyInCone && ActorWouldBeAbleToSeeActor(*seen, place.Position, eye)) {
    // The marker stays out of view but the soldier himself is seen. It counts only if he is newly
    // visible to the team and has left the tile where he was last seen.
    if (becomesVisible() == 1 && !StillWhereLastSeen(*seen)) ++count;
  }
  return 0;
}

// The observer is the viewer in the event, yet the event is keyed by the mover's tile, facing and
// stance, since it is the mover's arrival there that sets it off. The count is left to the caller,
// which gets 1 when the mover is news to the observer's team.
int Manager::ReversePretendUpdateInvisibleActor(const ActorPtr& mover, const ActorPtr& observer,
                                                const Place& place) {
  if (!ReverseActorWouldBeInActorsConeOfView(*observer, *mover, place.Position, place.Direction) ||
      !ReverseActorWouldBeAbleToSeeActor(*observer, *mover, place.Position, EyeAt(*mover, place))) {
    return 0;
  }
  EventManager::InvisibleActorBecomesVisible(observer, mover, place.Tile, place.Direction,
                                             place.Stance);
  return ReversePretendAddTeamVisibleActor(observer->Team, mover) == 1 ? 1 : 0;
}

int Manager::ReversePretendUpdateVisibleActor(const ActorPtr& mover, const ActorPtr& observer,
                                              const Place& place) {
  // Still in the observer's cone and in clear sight at the planned place: nothing changes, and no
  // event is queued.
  if (ReverseActorWouldBeInActorsConeOfView(*observer, *mover, place.Position, place.Direction) &&
      ReverseActorWouldBeAbleToSeeActor(*observer, *mover, place.Position, EyeAt(*mover, place))) {
    return 0;
  }
  EventManager::VisibleActorBecomesUnseen(observer, mover, place.Tile, place.Direction,
                                          place.Stance);
  return ReversePretendTeamVisibleActorBecomesUnseen(observer->Team, mover) == 1 ? 1 : 0;
}

int Manager::ReversePretendUpdateUnseenActor(const ActorPtr& mover, const ActorPtr& observer,
                                             const Place& place) {
  const cTV_3DVECTOR eye = EyeAt(*mover, place);
  // This and the cone test are kept as functions so that they run only in the branches that ask
  // for them; this one may cast up to nine rays.
  const auto bodyVisible = [&] {
    return ReverseActorWouldBeAbleToSeeActor(*observer, *mover, place.Position, eye) != 0;
  };
  const auto bodyInCone = [&] {
    return ReverseActorWouldBeInActorsConeOfView(*observer, *mover, place.Position,
                                                 place.Direction) != 0;
  };
  const auto becomesVisible = [&] {
    EventManager::UnseenActorBecomesVisible(observer, mover, place.Tile, place.Direction,
                                            place.Stance);
    return ReversePretendTeamUnseenActorBecomesVisible(observer->Team, mover) == 1 ? 1 : 0;
  };
  if (ReverseUnseenActorWouldBeInActorsConeOfView(*observer, *mover) &&
      ReverseActorWouldBeAbleToSeeUnseenActor(*observer, *mover, place.Position, eye)) {
    // The observer sees the marker's spot but no ray reaches the mover's planned body, so the
    // marker is given up.
    if (!bodyVisible()) {
      EventManager::UnseenActorBecomesInvisible(observer, mover, place.Tile, place.Direction,
                                                place.Stance);
      return ReversePretendTeamUnseenActorBecomesInvisible(observer->Team, mover) == 1 ? 1 : 0;
    }
    // A body that the rays reach but that lies outside the cone changes nothing: the observer
    // keeps the marker and the result is 0.
    return bodyInCone() ? becomesVisible() : 0;
  }
  // Cone first: it casts no rays.
  return bodyInCone() && bodyVisible() ? becomesVisible() : 0;
}

int Manager::PretendPassiveActorAttacks(const ActorPtr& mover, const ActorPtr& observer,
                                        const Place& /*place*/) {
  if (!mover || !observer) return 0;
  // Judged from where both stand now: the hit chance and range of the present positions.
  if (VelmorPassiveAttackers::ActorWillPassiveAttack(*observer, *mover) != 1) return 0;
  // Adds to a list outside this function, which is why a step has to clear the old candidates
  // before its first observer is tested.
  VelmorPassiveAttackers::AddNewAttacker(observer);
  return 1;
}

// ---- Predicting one step ----

int Manager::PretendUpdateActorLineOfSight(const ActorPtr& mover, const Place& place, int team,
                                           int& show, int& hide) {
  // A step is predicted in two passes: first how the others come to see or lose the mover, then
  // what the mover comes to see or lose. The result is the number of counted changes from both,
  // plus the observers who would fire.
  if (!mover) return 0;
  // This step's reaction-fire candidates are chosen afresh.
  if (const auto& clear = VelmorActorActionQueue::Hooks().ClearPassiveAttackers) clear();
  int count = 0;
  std::vector<std::unique_ptr<VelmorHideShowHMInterface>> votes;
  // For the mover's own team, changes in how others see him still queue events and alter
  // provisional counts, but give no vote and no count. Reaction fire and the mover's own sightings
  // count either way.
  const bool counts = team != mover->Team;
  const auto vote = [&](const VelmorActor& observer, bool hideVote) {
    // Team 0 on either side gives no vote, though the caller still raises the count.
    if (mover->Team == 0 || observer.Team == 0) return;
    if (hideVote) {
      votes.push_back(std::make_unique<VelmorHideHMInterface>());
    } else {
      votes.push_back(std::make_unique<VelmorShowHMInterface>());
    }
  };
  const auto lookingAtMover = [&](const ActorPtr& observer, int state) {
    if (state == kVisible) {
      // Dropping out of an observer's sight votes to show, coming into it votes to hide.
      if (ReversePretendUpdateVisibleActor(mover, observer, place) > 0 && counts) {
        vote(*observer, false);
        ++count;
      }
      // Asked of every observer who has the mover in sight before this step, even one who loses
      // him by it, and regardless of the team asked for.
      if (PretendPassiveActorAttacks(mover, observer, place) == 1) ++count;
      return;
    }
    // Any state other than visible and invisible is handled as unseen.
    const int r = state == kInvisible ? ReversePretendUpdateInvisibleActor(mover, observer, place)
                                      : ReversePretendUpdateUnseenActor(mover, observer, place);
    if (r > 0 && counts) {
      vote(*observer, true);
      ++count;
    }
  };
  for (const ActorPtr& observer : velmor::sight::LevelActors()) {
    if (observer == mover) continue;
    // The list only decides which query is made; the state that comes back picks the prediction. A
    // mover still listed as invisible but reported visible is handled as visible.
    if (observer->InvisibleActors.count(mover->Name)) {
      lookingAtMover(observer, EventManager::GetInvisibleActorState(*mover, *observer));
    }
    if (observer->UnseenVisibleActors.count(mover->Name)) {
      lookingAtMover(observer, EventManager::GetUnseenActorState(*mover, *observer));
    }
    if (observer->VisibleActors.count(mover->Name)) {
      lookingAtMover(observer, EventManager::GetVisibleActorState(*mover, *observer));
    }
  }
  // Opposite votes can cancel each other, and a sum of 0 touches neither flag. The flags are never
  // reset here, so a caller may gather them over several steps or must start from 0.
  int sum = 0;
  for (const auto& v : votes) sum += v->GetValue();
  if (sum > 0) show = 1;
  if (sum < 0) hide = 1;

  const auto lookingAtOther = [&](const ActorPtr& seen, int state) {
    if (state == kInvisible) {
      PretendUpdateInvisibleActor(mover, seen, place, count);
    } else if (state == kUnseen) {
      PretendUpdateUnseenActor(mover, seen, place, count);
    } else if (state == kVisible) {
      // Takes no counter, since losing sight of someone is not counted.
      PretendUpdateVisibleActor(mover, seen, place);
    }
  };
  // As with the observers, the returned state rather than the list decides how the soldier is
  // handled.
  for (const ActorPtr& seen : Listed(mover->InvisibleActors)) {
    lookingAtOther(seen, EventManager::GetInvisibleActorState(*seen, *mover));
  }
  for (const ActorPtr& seen : Listed(mover->UnseenVisibleActors)) {
    lookingAtOther(seen, EventManager::GetUnseenActorState(*seen, *mover));
  }
  for (const ActorPtr& seen : Listed(mover->VisibleActors)) {
    lookingAtOther(seen, EventManager::GetVisibleActorState(*seen, *mover));
  }
  return count;
}

// ---- Replay ----

int Manager::SimulateLineOfSight(const ActorPtr& mover, const Place* place, int& changed,
                                 int replay) {
  if (!mover) return 0;
  // The events are looked up by tile, facing and stance, so a place given here must match the one
  // they were queued with; with none given, the mover's present place is used.
  const Place at = place ? *place : CurrentPlace(*mover);
  // The last argument is the flag turned round: replay 1 passes 0, and any other value passes 1.
  const int sum =
      EventManager::ProcessAll(at.Tile.get(), at.Direction, at.Stance, replay == 1 ? 0 : 1);
  // Only ever set, never cleared, so the caller has to start it at 0.
  if (sum > 0) changed = 1;
  return sum;
}

int Manager::UpdateActorLineOfSightAt(const ActorPtr& mover, const Place* place, int showOwn,
                                      int replay) {
  // The marks cleared and the check made afterwards concern the player's current team, whichever
  // team the mover belongs to.
  const int team = velmor::sight::CurrentPlayerTeam();
  PreProcessEntries(team);
  int changed = 0;
  const int n = SimulateLineOfSight(mover, place, changed, replay);
  // Runs only if the replay summed to more than 0, and before the marks are cleared again, so
  // whatever the replay left in them is still there during this call.
  if (changed) ImplementTeamAI(1, 0, showOwn);
  PostProcessEntries(team);
  return n;
}
