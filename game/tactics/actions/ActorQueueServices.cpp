// The actor's side of the action queue: its busy and action modes, the transforms and animations
// the movement events drive, and the orders that plan on a prospective state and begin the queue.

#include <array>
#include <cmath>
#include <cstdlib>
#include <type_traits>
#include <vector>

#include "engine/render/entities/Velmor3DActor.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorProneStance.h"
#include "game/tactics/actions/VelmorActorActionQueue.h"
#include "game/tactics/actions/VelmorProspectiveActorState.h"
#include "game/tactics/actions/VelmorWalkPlanner.h"
#include "game/tactics/grid/VelmorPath.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/VelmorLevel.h"
#include "game/world/VelmorWeapon.h"

namespace {

// The owner shared with the rest of the game. Once actors are script objects they know it
// themselves; until then the tile the actor stands on holds it.
template <typename Actor>
std::shared_ptr<VelmorActor> SharedOwner(Actor& actor) {
  if constexpr (requires { actor.weak_from_this(); }) {
    if (auto owner = actor.weak_from_this().lock()) {
      return std::static_pointer_cast<VelmorActor>(owner);
    }
  }
  if (actor.PathNode && actor.PathNode->Actor.get() == &actor) return actor.PathNode->Actor;
  return nullptr;
}

// The 45-degree ring of the standard directions by facing angle (22.5, 67.5, ... 337.5 degrees).
constexpr std::array<int, 8> kRing = {3, 7, 2, 8, 4, 6, 1, 5};

int RingIndex(int direction) {
  for (int i = 0; i < 8; ++i) {
    if (kRing[static_cast<std::size_t>(i)] == direction) return i;
  }
  return -1;
}

bool ProneAllowed(const VelmorActor& actor, int direction) {
  return !actor.PathNode || VelmorProneStance::NewCheckIfProneStanceChangePossible(
                                actor.PathNode->MapX, actor.PathNode->MapZ, direction) == 1;
}

}  // namespace

int VelmorActor::UpdateAll(const std::shared_ptr<VelmorPlayer>& /*currentPlayer*/, float delta) {
  if (VelmorGame::Paused == 1) return 0;
  std::vector<std::shared_ptr<VelmorActor>> actors;
  if (const auto& level = VelmorGame::CurrentLevel) {
    for (const auto& [name, object] : level->ObjectList) {
      if (auto actor = std::dynamic_pointer_cast<VelmorActor>(object)) actors.push_back(actor);
    }
  }
  VelmorActorActionQueue::UpdateForActors(actors, delta);
  // The models move on with the step clock; what their animations passed fires now.
  for (const auto& actor : actors) {
    if (actor->BaseActor) actor->BaseActor->Update();
    if (actor->ShadowActor) actor->ShadowActor->Update();
    actor->UpdateAnimationTriggers();
  }
  return 0;
}

std::shared_ptr<VelmorActor> VelmorActor::SharedSelf() {
  return SharedOwner(*this);
}

VelmorProspectiveActorState VelmorActor::GetCurrentState() {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  GetGlobalPosition(x, y, z);
  return VelmorProspectiveActorState::Create(Stance, StandardDirection, {x, y, z}, PathNode);
}

int VelmorActor::SetActionMode(int mode) {
  if (mode == ActionMode) return 0;
  OldActionMode = ActionMode;
  ActionMode = mode;
  if (mode != ACTIONMODE_BUSY) {
    OldBusyMode = BusyMode;
    BusyMode = BUSYMODE_NONE;
  }
  return 0;
}

int VelmorActor::SetBusyMode(int mode) {
  if (mode != BusyMode) OldBusyMode = BusyMode;
  BusyMode = mode;
  return 0;
}

int VelmorActor::RestoreOldActionMode() {
  ActionMode = OldActionMode;
  return 0;
}

int VelmorActor::SubtractActionPoints(int n) {
  ActionPoints -= n;
  return 0;
}

int VelmorActor::CalculatePossiblePaths(int show) {
  const auto& level = VelmorGame::CurrentLevel;
  if (!PathNode || !level || !level->PathSystem) return 0;
  const int aimed = Weapon ? Weapon->AimedAPCost : ActionPoints + 1;
  const int snap = Weapon ? Weapon->SnapAPCost : ActionPoints + 1;
  level->PathSystem->CalculatePaths(show, PathNode, *this, ActionPoints, aimed, snap, Stance);
  return 0;
}

int VelmorActor::SuspendOcclusion() {
  OcclusionSuspended = 1;
  return 0;
}

int VelmorActor::UnsuspendOcclusion() {
  OcclusionSuspended = 0;
  return 0;
}

std::vector<int> VelmorActor::NewDetermineTurnSteps(int fromDirection, int toDirection) {
  const int from = RingIndex(fromDirection);
  const int to = RingIndex(toDirection);
  std::vector<int> steps;
  if (from < 0 || to < 0 || from == to) return steps;
  // Up to half a turn goes the way of growing angle (1 to 2 passes 5, 3, 7), more the other way.
  const int ahead = (to - from + 8) % 8;
  const int stride = ahead <= 4 ? 1 : -1;
  const int count = ahead <= 4 ? ahead : 8 - ahead;
  for (int k = 1; k <= count; ++k) {
    steps.push_back(kRing[static_cast<std::size_t>((from + stride * k + 8) % 8)]);
  }
  return steps;
}

float VelmorActor::NewWalkAlongPath(const std::shared_ptr<VelmorPath>& path,
                                    const VelmorProspectiveActorState& state, int cutscene,
                                    float /*time*/) {
  // A cutscene walk feeds the cutscene timeline, which comes with the cutscenes.
  if (cutscene != 0 || !path) return 0.0f;
  const std::shared_ptr<VelmorActor> self = SharedSelf();
  if (!self) return 0.0f;
  int finished = 0;
  const VelmorProspectiveActorState last =
      VelmorWalkPlanner::BreakWalkIntoActions(self, path, finished, state);
  // The walk is paid up to where it was planned to end, which may be short of the path's end.
  if (last.PathNode && last.PathNode != state.PathNode) {
    SubtractActionPoints(static_cast<int>(std::lround(last.PathNode->Cost)));
  }
  if (VelmorActorActionQueue::Count() > 0) VelmorActorActionQueue::Begin(self, 0);
  return 0.0f;
}

int VelmorActor::TurnTo(int direction) {
  if (direction < 1 || direction > 8 || direction == StandardDirection) return 0;
  const std::shared_ptr<VelmorActor> self = SharedSelf();
  if (!self) return 0;
  VelmorProspectiveActorState state = GetCurrentState();
  if (Stance == STANCE_PRONE && !ProneAllowed(*this, direction)) {
    state = VelmorActorActionQueue::QueueStanceChange(STANCE_PRONE, STANCE_UNABLETOLIEPRONE, state);
  }
  int interrupted = 0;
  state = VelmorWalkPlanner::QueueTurnSteps(self, direction, state, interrupted);
  if (interrupted == 0) VelmorActorActionQueue::QueueLOSUpdate(state);
  VelmorActorActionQueue::Begin(self, 0);
  return 0;
}

int VelmorActor::NewSetStance(int stance, int /*unused*/, int /*openInventory*/) {
  if (stance == STANCE_PRONE && !ProneAllowed(*this, StandardDirection)) {
    stance = STANCE_UNABLETOLIEPRONE;
  }
  if (stance == Stance) return 0;
  const std::shared_ptr<VelmorActor> self = SharedSelf();
  if (!self) return 0;
  VelmorActorActionQueue::QueueStanceChange(Stance, stance, GetCurrentState());
  VelmorActorActionQueue::Begin(self, 0);
  return 0;
}
