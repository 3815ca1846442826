// The team tables: full recomputation, soldiers that appear or die, the bookkeeping of state
// changes, the display of the level as a team knows it, and the consistency check.

#include <algorithm>
#include <vector>

#include "engine/render/entities/Velmor3DActor.h"
#include "foundation/core/ClassStateRegistry.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorMousePickController.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/sight/LineOfSightState.h"
#include "game/tactics/sight/VelmorLOSActorEntry.h"
#include "game/tactics/sight/VelmorLineOfSightManager.h"
#include "game/tactics/sight/VelmorNewlyDiscoveredActor.h"
#include "game/tactics/sight/VelmorUnseenMesh.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorLevel.h"

using Manager = VelmorLineOfSightManager;
using ActorPtr = Manager::ActorPtr;

namespace velmor::sight {

SightState& State() {
  static SightState state;
  return state;
}

namespace {
velmor::ClassStateReset g_reset("VelmorLineOfSightManager", velmor::StateLayer::Game,
                                [] { State() = SightState{}; });
}  // namespace

std::vector<ActorPtr> LevelActors() {
  std::vector<ActorPtr> actors;
  const auto& level = VelmorGame::CurrentLevel;
  if (!level) return actors;
  actors.reserve(level->ObjectList.size());
  for (const auto& [name, object] : level->ObjectList) {
    if (auto actor = std::dynamic_pointer_cast<VelmorActor>(object)) actors.push_back(actor);
  }
  return actors;
}

int CurrentPlayerTeam() {
  return VelmorGame::CurrentPlayer ? VelmorGame::CurrentPlayer->Team : -1;
}

void FileUnder(VelmorActor::ActorMap& into, VelmorActor& owner, const ActorPtr& actor) {
  owner.VisibleActors.erase(actor->Name);
  owner.InvisibleActors.erase(actor->Name);
  owner.UnseenVisibleActors.erase(actor->Name);
  into[actor->Name] = actor;
}

}  // namespace velmor::sight

using velmor::sight::CurrentPlayerTeam;
using velmor::sight::FileUnder;
using velmor::sight::LevelActors;
using velmor::sight::State;

namespace {

// Every soldier of the team that remembers the actor forgets where it was.
void ForgetAcrossTeam(int team, const ActorPtr& actor) {
  for (const ActorPtr& member : LevelActors()) {
    if (member->Team != team) continue;
    auto it = member->UnseenVisibleActors.find(actor->Name);
    if (it == member->UnseenVisibleActors.end()) continue;
    member->UnseenVisibleActors.erase(it);
    member->InvisibleActors[actor->Name] = actor;
  }
}

// The entry of a soldier of another team, or null (own team, no table, no entry).
Manager::EntryPtr OtherTeamEntry(int team, const VelmorActor& actor) {
  if (actor.Team == team) return nullptr;
  return Manager::GetEntry(team, actor);
}

// 1 when viewer sees target now (cone first, then rays).
int Sees(VelmorActor& viewer, VelmorActor& target) {
  return Manager::ActorIsInActorsConeOfView(target, viewer) &&
         Manager::ActorCanSeeActor(target, viewer);
}

// A soldier's place in a viewer's lists after a recomputation.
struct Filed {
  const ActorPtr* actor;
  bool visible;
};

// Points the entry at the soldier; one already pointing at it is left alone.
void PointAt(std::weak_ptr<VelmorActor>& entry, const ActorPtr& actor) {
  if (entry.owner_before(actor) || actor.owner_before(entry)) entry = actor;
}

// Whether the viewer's lists already hold exactly `filed`, in its order (nothing remembered
// unseen), pointing their entries at the soldiers on the way (in one walk of the lists: a
// recomputation makes it for every pair). False leaves some entries pointed, as Refile would
// point them.
bool ListsHoldPointing(VelmorActor& viewer, const std::vector<Filed>& filed) {
  if (!viewer.UnseenVisibleActors.empty()) return false;
  auto visible = viewer.VisibleActors.begin();
  auto invisible = viewer.InvisibleActors.begin();
  for (const Filed& f : filed) {
    auto& at = f.visible ? visible : invisible;
    const auto end = f.visible ? viewer.VisibleActors.end() : viewer.InvisibleActors.end();
    if (at == end || at->first != (*f.actor)->Name) return false;
    PointAt(at->second, *f.actor);
    ++at;
  }
  return visible == viewer.VisibleActors.end() && invisible == viewer.InvisibleActors.end();
}

// Writes the viewer's lists afresh from `filed`, as if cleared and filled again in its order. The
// entries are moved between the lists, not freed and made again, each found at the front of the
// old lists when `filed` comes in the lists' own order and by search otherwise.
void Refile(VelmorActor& viewer, const std::vector<Filed>& filed) {
  using ActorMap = VelmorActor::ActorMap;
  ActorMap old[3] = {std::move(viewer.VisibleActors), std::move(viewer.InvisibleActors),
                     std::move(viewer.UnseenVisibleActors)};
  viewer.VisibleActors.clear();
  viewer.InvisibleActors.clear();
  viewer.UnseenVisibleActors.clear();
  const auto take = [&old](const std::string& name) {
    for (ActorMap& map : old) {
      if (!map.empty() && map.begin()->first == name) return map.extract(map.begin());
    }
    for (ActorMap& map : old) {
      if (auto found = map.find(name); found != map.end()) return map.extract(found);
    }
    return ActorMap::node_type{};
  };
  for (const Filed& f : filed) {
    const ActorPtr& actor = *f.actor;
    ActorMap& into = f.visible ? viewer.VisibleActors : viewer.InvisibleActors;
    ActorMap::node_type entry = take(actor->Name);
    if (entry.empty()) {
      into.insert_or_assign(into.end(), actor->Name, actor);
      continue;
    }
    entry.mapped() = actor;
    const std::size_t before = into.size();
    const auto at = into.insert(into.end(), std::move(entry));
    // A second soldier of the same name takes the first one's place, as an assignment would.
    if (into.size() == before) at->second = actor;
  }
}

// The level's soldiers as one recomputation reads them: where each stands (read once, not once
// for every viewer), and its body's box once a viewer's cone first takes it in. Nothing moves
// during a recomputation.
class Bodies {
 public:
  struct Place {
    cTV_3DVECTOR at;
    bool boxed = false;
    cTV_3DVECTOR min, max;
  };

  explicit Bodies(const std::vector<ActorPtr>& actors) : actors_(actors) {
    places_.reserve(actors.size());
    for (const ActorPtr& actor : actors) {
      Place place;
      actor->GetGlobalPosition(place.at.x, place.at.y, place.at.z);
      places_.push_back(place);
    }
  }
  const std::vector<ActorPtr>& Actors() const { return actors_; }
  const cTV_3DVECTOR& At(std::size_t i) const { return places_[i].at; }
  const Place& Box(std::size_t i) {
    Place& place = places_[i];
    if (!place.boxed) actors_[i]->GetBodyBoundingBox(place.min, place.max);
    place.boxed = true;
    return place;
  }

 private:
  const std::vector<ActorPtr>& actors_;
  std::vector<Place> places_;
};

// The viewer's sight of every other soldier in `bodies`, its lists written afresh. A
// recomputation mostly finds every soldier where the last one filed it: the lists are then left
// as they are. The level's soldiers come in the order of their names (the object list's), the
// lists' own order. The tests are ActorIsInActorsConeOfView's and ActorCanSeeActor's, on the
// places and boxes read once.
void Recalculate(std::size_t viewerIndex, Bodies& bodies) {
  const std::vector<ActorPtr>& actors = bodies.Actors();
  const ActorPtr& viewer = actors[viewerIndex];
  const cTV_3DVECTOR& viewerAt = bodies.At(viewerIndex);
  bool eyeRead = false;
  cTV_3DVECTOR eye;
  std::vector<Filed> filed;
  filed.reserve(actors.size());
  for (std::size_t i = 0; i < actors.size(); ++i) {
    const ActorPtr& other = actors[i];
    if (!other->Enabled || other->Team == viewer->Team) continue;
    bool visible = Manager::PointIsInCone(bodies.At(i), other->AdditionalPathRadius, viewerAt,
                                          viewer->StandardDirection) != 0;
    if (visible) {
      if (!eyeRead) eye = viewer->GetCurrentEyePosition();
      eyeRead = true;
      const auto& box = bodies.Box(i);
      visible = Manager::EyeSeesBox(eye, box.min, box.max) != 0;
    }
    if (visible) {
      VelmorNewlyDiscoveredActor::Add(other, viewer);
      Manager::AddTeamVisibleActor(viewer->Team, other);
    }
    filed.push_back({&other, visible});
  }
  if (!ListsHoldPointing(*viewer, filed)) Refile(*viewer, filed);
}

// The viewer's place among the level's soldiers.
std::size_t IndexOf(const std::vector<ActorPtr>& actors, const ActorPtr& viewer) {
  return static_cast<std::size_t>(std::find(actors.begin(), actors.end(), viewer) - actors.begin());
}

}  // namespace

int Manager::FinalizeTeamVisibility(int n) {
  auto& s = State();
  s.numberOfTeams = n > 0 ? n : 0;
  s.tables.clear();
  s.tables.resize(static_cast<std::size_t>(s.numberOfTeams));
  return 0;
}

int Manager::GetNumberOfTeams() {
  return State().numberOfTeams;
}

Manager::TeamTable* Manager::GetTeamTable(int team) {
  auto& tables = State().tables;
  if (team < 0 || static_cast<std::size_t>(team) >= tables.size()) return nullptr;
  return tables[static_cast<std::size_t>(team)].get();
}

Manager::EntryPtr Manager::GetEntry(int team, const std::string& name) {
  TeamTable* table = GetTeamTable(team);
  if (!table) return nullptr;
  auto it = table->find(name);
  return it == table->end() ? nullptr : it->second;
}

Manager::EntryPtr Manager::GetEntry(int team, const VelmorActor& actor) {
  return GetEntry(team, actor.Name);
}

int Manager::SetCompleteRecalculationPending() {
  State().pending = 1;
  return 0;
}

int Manager::CheckForPendingUpdates(int flag) {
  if (!State().pending) return 0;
  State().pending = 0;
  CalculateAllTeamsLineOfSight(flag);
  return 1;
}

int Manager::CalculateAllTeamsLineOfSight(int /*flag*/) {
  for (auto& table : State().tables) table = std::make_unique<TeamTable>();
  if (!VelmorGame::CurrentLevel) return 0;
  // The level's soldiers gathered once for every viewer, not once per viewer.
  const std::vector<ActorPtr> actors = LevelActors();
  Bodies bodies(actors);
  for (std::size_t i = 0; i < actors.size(); ++i) {
    if (actors[i]->Enabled) Recalculate(i, bodies);
  }
  return 0;
}

int Manager::CalculateLineOfSight(const ActorPtr& viewer, int /*all*/, int& changed, int /*flag*/) {
  changed = 1;
  if (!viewer) return 0;
  std::vector<ActorPtr> actors = LevelActors();
  // A viewer not in the level's list (not filed there yet) is read with the others.
  if (IndexOf(actors, viewer) == actors.size()) actors.push_back(viewer);
  Bodies bodies(actors);
  Recalculate(IndexOf(actors, viewer), bodies);
  return 0;
}

int Manager::InsertActor(const ActorPtr& actor) {
  if (!actor) return 0;
  actor->VisibleActors.clear();
  actor->InvisibleActors.clear();
  actor->UnseenVisibleActors.clear();
  const auto file = [](const ActorPtr& viewer, const ActorPtr& seen) {
    if (Sees(*viewer, *seen)) {
      FileUnder(viewer->VisibleActors, *viewer, seen);
      if (AddTeamVisibleActor(viewer->Team, seen) == 1) {
        VelmorNewlyDiscoveredActor::Add(seen, viewer);
      }
    } else {
      FileUnder(viewer->InvisibleActors, *viewer, seen);
    }
  };
  for (const ActorPtr& other : LevelActors()) {
    if (other == actor || !other->Enabled || other->Team == actor->Team) continue;
    file(actor, other);
    file(other, actor);
  }
  ImplementTeamAI(1, 0, 1);
  return 0;
}

int Manager::ActorDies(const ActorPtr& actor) {
  return ProcessDeadActor(actor);
}

int Manager::ProcessDeadActor(const ActorPtr& dead) {
  if (!dead) return 0;
  const int team = dead->Team;
  const bool playersOwn = team == CurrentPlayerTeam();
  for (const ActorPtr& other : LevelActors()) {
    if (other == dead || (!playersOwn && other->Team == team)) continue;
    if (other->VisibleActors.erase(dead->Name)) {
      TeamVisibleActorBecomesUnseen(other->Team, dead);
      TeamUnseenActorBecomesInvisible(other->Team, dead);
    }
    other->InvisibleActors.erase(dead->Name);
    if (other->UnseenVisibleActors.erase(dead->Name)) {
      TeamUnseenActorBecomesInvisible(other->Team, dead);
    }
  }
  for (auto& table : State().tables) {
    if (table) table->erase(dead->Name);
  }
  bool marked = false;
  const auto seen = [](const VelmorActor::ActorMap& map) {
    std::vector<ActorPtr> actors;
    for (const auto& [name, weak] : map) {
      if (auto actor = weak.lock()) actors.push_back(actor);
    }
    return actors;
  };
  if (playersOwn) {
    for (const ActorPtr& enemy : seen(dead->VisibleActors)) {
      marked |= TeamVisibleActorBecomesUnseen(team, enemy) == 1;
      marked |= TeamUnseenActorBecomesInvisible(team, enemy) == 1;
    }
    for (const ActorPtr& enemy : seen(dead->UnseenVisibleActors)) {
      marked |= TeamUnseenActorBecomesInvisible(team, enemy) == 1;
    }
  } else {
    for (const ActorPtr& enemy : seen(dead->VisibleActors)) {
      if (TeamVisibleActorBecomesInvisible(team, enemy) == 1) {
        QueueActorBecomesInvisible(team, enemy);
      }
    }
    for (const ActorPtr& enemy : seen(dead->UnseenVisibleActors)) {
      if (TeamUnseenActorBecomesInvisible(team, enemy) == 1) {
        QueueActorBecomesInvisible(team, enemy);
      }
    }
  }
  dead->VisibleActors.clear();
  dead->InvisibleActors.clear();
  dead->UnseenVisibleActors.clear();
  velmor::sight::DropEventsOf(*dead);
  if (marked) ImplementTeamAI(1, 0, 1);
  return 0;
}

int Manager::CountTeamMembersWhoCanSeeActor(int team, const VelmorActor& actor, int withUnseen) {
  EntryPtr entry = GetEntry(team, actor);
  if (!entry) return 0;
  return entry->NumberOfActors + (withUnseen != 0 ? entry->NumberOfUnseenActors : 0);
}

// ---- Bookkeeping ----

int Manager::AddTeamVisibleActor(int team, const ActorPtr& actor) {
  if (!actor || actor->Team == team) return 0;
  TeamTable* table = GetTeamTable(team);
  if (!table) return 0;
  auto it = table->find(actor->Name);
  if (it != table->end()) return ++it->second->NumberOfActors == 1 ? 1 : 0;
  auto entry = VelmorLOSActorEntry::New();
  entry->NumberOfActors = 1;
  entry->Actor = actor;
  (*table)[actor->Name] = entry;
  return 1;
}

int Manager::SubtractTeamVisibleActor(int team, const ActorPtr& actor) {
  EntryPtr entry = actor ? OtherTeamEntry(team, *actor) : nullptr;
  if (!entry) return 0;
  return --entry->NumberOfActors == 0 ? 1 : 0;
}

int Manager::TeamVisibleActorBecomesUnseen(int team, const ActorPtr& actor) {
  EntryPtr entry = actor ? OtherTeamEntry(team, *actor) : nullptr;
  if (!entry) return 0;
  actor->UnseenPathNode = actor->PathNode;
  if (actor->PathNode) {
    actor->UnseenPathNodeMapX = actor->PathNode->MapX;
    actor->UnseenPathNodeMapZ = actor->PathNode->MapZ;
  }
  entry->UnseenPos = {actor->XPos, actor->YPos, actor->ZPos};
  entry->UnseenQuat = actor->Quaternion;
  --entry->NumberOfActors;
  ++entry->NumberOfUnseenActors;
  if (entry->NumberOfActors == 0 && entry->NumberOfUnseenActors >= 1) {
    entry->WasVisible = 1;
    entry->RebuildUnseenMesh = 1;
    return 1;
  }
  return 0;
}

int Manager::TeamVisibleActorBecomesInvisible(int team, const ActorPtr& actor) {
  EntryPtr entry = actor ? OtherTeamEntry(team, *actor) : nullptr;
  if (!entry) return 0;
  --entry->NumberOfActors;
  ForgetAcrossTeam(team, actor);
  // Every member's memory of the soldier has just been dropped: a count of memories left in the
  // table would stand for none (the check at the end of a busy phase reports it).
  entry->NumberOfUnseenActors = 0;
  if (entry->NumberOfActors == 0) {
    entry->WasVisible = 1;
    return 1;
  }
  return 0;
}

int Manager::TeamUnseenActorBecomesVisible(int team, const ActorPtr& actor) {
  EntryPtr entry = actor ? OtherTeamEntry(team, *actor) : nullptr;
  if (!entry) return 0;
  ++entry->NumberOfActors;
  entry->NumberOfUnseenActors = 0;
  UnseenActorBecomesInvisibleToAllTeamMembers(team, actor);
  if (entry->NumberOfActors != 1) entry->WasUnseen = 1;
  return 1;
}

int Manager::TeamUnseenActorBecomesInvisible(int team, const ActorPtr& actor) {
  EntryPtr entry = actor ? OtherTeamEntry(team, *actor) : nullptr;
  if (!entry) return 0;
  entry->NumberOfUnseenActors = 0;
  UnseenActorBecomesInvisibleToAllTeamMembers(team, actor);
  entry->WasUnseen = 1;
  return 1;
}

int Manager::UnseenActorBecomesInvisibleToAllTeamMembers(int team, const ActorPtr& actor) {
  if (actor) ForgetAcrossTeam(team, actor);
  return 0;
}

int Manager::QueueActorBecomesInvisible(int team, const ActorPtr& actor) {
  EntryPtr entry = actor ? OtherTeamEntry(team, *actor) : nullptr;
  if (entry) entry->WasUnseen = 0;
  return 0;
}

// ---- Display ----

int Manager::MakeActorVisible(VelmorActor& actor) {
  if (actor.UnseenVisible) MakeActorSeen(actor);
  actor.Visible = 1;
  actor.UnseenVisible = 0;
  actor.Show();
  // Carried weapons are objects of their own on the body's bones: they come back with the
  // soldier, mounted again where the hands now are.
  const std::shared_ptr<VelmorActor> self = actor.SharedSelf();
  if (actor.Weapon) {
    actor.Weapon->Show();
    if (actor.Enabled == 1) actor.Weapon->Equip(self);
  }
  if (actor.WeaponTwo) {
    actor.WeaponTwo->Show();
    if (actor.Enabled == 1) actor.WeaponTwo->EquipTwo(self);
  }
  if (actor.ShadowActor && actor.BaseActor) {
    actor.ShadowActor->SetAnimationTime(actor.BaseActor->GetAnimationTime());
  }
  return 0;
}

int Manager::MakeActorInvisible(VelmorActor& actor) {
  actor.Visible = 0;
  actor.Hide();
  actor.UnseenVisible = 0;
  if (actor.UnseenMesh) actor.UnseenMesh->Disable();
  if (actor.UnseenWeaponTargetMPController) actor.UnseenWeaponTargetMPController->Disable();
  if (actor.UnseenUseMPController) actor.UnseenUseMPController->Disable();
  // A weapon left drawn would show where an unseen enemy stands; the second one as much as the
  // first.
  if (actor.Weapon) actor.Weapon->Hide();
  if (actor.WeaponTwo) actor.WeaponTwo->Hide();
  return 0;
}

int Manager::MakeActorUnseen(VelmorActor& actor, const cTV_3DVECTOR& /*position*/,
                             const cTV_3DQUATERNION& /*orientation*/, VelmorLOSActorEntry& entry) {
  MakeActorInvisible(actor);
  actor.UnseenVisible = 1;
  // A soldier remembered from a loaded game has no marker yet: it is made where the body is.
  if (entry.RebuildUnseenMesh == 1 || !actor.UnseenMesh) {
    actor.MakeUnseenMesh();
    entry.RebuildUnseenMesh = 0;
  } else {
    actor.UnseenMesh->Enable();
  }
  return 0;
}

int Manager::MakeActorSeen(VelmorActor& actor) {
  actor.UnseenVisible = 0;
  if (actor.UnseenMesh) actor.UnseenMesh->Disable();
  if (actor.UnseenWeaponTargetMPController) actor.UnseenWeaponTargetMPController->Disable();
  if (actor.UnseenUseMPController) actor.UnseenUseMPController->Disable();
  if (actor.Weapon) actor.Weapon->Enable();
  if (actor.WeaponTwo) actor.WeaponTwo->Enable();
  MakeActorVisible(actor);
  return 0;
}

int Manager::ImplementTeamAI(int team, int full, int showOwn) {
  const std::vector<ActorPtr> actors = LevelActors();
  for (const ActorPtr& actor : actors) {
    if (full) MakeActorInvisible(*actor);
    if (actor->Team == team) {
      if (full || showOwn == 1) MakeActorVisible(*actor);
      continue;
    }
    EntryPtr entry = GetEntry(team, *actor);
    if (full) {
      if (!entry) continue;
      if (entry->NumberOfActors > 0) {
        MakeActorVisible(*actor);
      } else if (entry->WasUnseen == 1) {
        MakeActorSeen(*actor);
      } else if (entry->NumberOfUnseenActors > 0) {
        MakeActorUnseen(*actor, entry->UnseenPos, entry->UnseenQuat, *entry);
      }
      continue;
    }
    // Only what changed: a soldier the team has no entry of, or just lost, is hidden.
    if (entry && entry->NumberOfActors > 0) {
      if (entry->WasUnseen == 1) {
        MakeActorSeen(*actor);
      } else {
        MakeActorVisible(*actor);
      }
    } else if (entry && entry->WasUnseen == 1) {
      if (entry->NumberOfUnseenActors > 0) {
        MakeActorUnseen(*actor, entry->UnseenPos, entry->UnseenQuat, *entry);
      } else {
        MakeActorInvisible(*actor);
      }
    } else if (entry && entry->NumberOfUnseenActors > 0 && entry->WasVisible == 1) {
      MakeActorUnseen(*actor, entry->UnseenPos, entry->UnseenQuat, *entry);
    } else if (!entry || entry->WasVisible == 1) {
      MakeActorInvisible(*actor);
    }
  }
  return 0;
}

int Manager::CheckTeamVisibilityVersusUnitVisibility() {
  const std::vector<ActorPtr> actors = LevelActors();
  for (const ActorPtr& actor : actors) {
    if (actor->Team != 1 && actor->Team != 2) continue;
    const int opposing = 3 - actor->Team;
    if (!GetTeamTable(opposing)) return 1;
    EntryPtr entry = GetEntry(opposing, *actor);
    int seeing = 0, remembering = 0;
    for (const ActorPtr& member : actors) {
      if (member->Team != opposing) continue;
      seeing += member->VisibleActors.count(actor->Name) ? 1 : 0;
      remembering += member->UnseenVisibleActors.count(actor->Name) ? 1 : 0;
    }
    const int numberOfActors = entry ? entry->NumberOfActors : 0;
    const int numberOfUnseen = entry ? entry->NumberOfUnseenActors : 0;
    // The counts would go to the silent developer channel, which has no output.
    if (seeing != numberOfActors || remembering != numberOfUnseen) return 0;
  }
  return 1;
}
