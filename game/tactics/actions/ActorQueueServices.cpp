// The actor's side of the action queue: its busy and action modes, the transforms and animations
// the movement events drive, and the orders that plan on a prospective state and begin the queue.

#include <array>
#include <cmath>
#include <cstdlib>
#include <type_traits>
#include <vector>

#include "engine/render/entities/Velmor3DActor.h"
#include "game/actors/VelmorActor.h"
#include "game/script/VelmorTutorialSystem.h"
#include "game/script/cutscenes/VelmorCutscene.h"
#include "game/tactics/VelmorProneStance.h"
#include "game/tactics/actions/VelmorActorActionQueue.h"
#include "game/tactics/actions/VelmorProspectiveActorState.h"
#include "game/tactics/actions/VelmorWalkPlanner.h"
#include "game/tactics/grid/VelmorPath.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorLevel.h"

namespace {

// The owner shared with the rest of the game: the actor's own when it is shared already, else the
// one the tile it stands on holds.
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

// A stance order asks the plain test; the planners of walks and turns ask its New entry.
bool ProneAllowed(const VelmorActor& actor, int direction) {
  return !actor.PathNode || VelmorProneStance::CheckIfProneStanceChangePossible(
                                actor.PathNode->MapX, actor.PathNode->MapZ, direction) == 1;
}

// Lays a walk along the path into the cutscene timeline from `time`, step by step from the
// actor's planned state there: for each straight run a turn where the facing changes (a prone
// soldier who cannot turn lying on the tile gets up for it, and lies down again where the new
// facing allows), then the run's walk; each step starts 0.1 s after the one before, as a cutscene
// script spaces its steps. Returns the end time of the last step (`time` when nothing is laid).
float LayWalkIntoCutscene(const std::shared_ptr<VelmorActor>& actor, const VelmorPath& path,
                          float time) {
  using State = VelmorProspectiveActorState;
  const VelmorPath::NodeList nodes = path.List();
  for (const auto& node : nodes) {
    if (!node) return time;
  }
  float end = time;
  float t = time;
  auto laid = [&](float finished) {
    end = finished;
    t = finished + 0.1f;
  };
  std::size_t i = 0;
  while (i + 1 < nodes.size()) {
    const VelmorPathNode& from = *nodes[i];
    const int direction = VelmorWalkPlanner::GetDirectionFromNodes(from, *nodes[i + 1]);
    std::size_t j = i + 1;
    while (j + 1 < nodes.size() &&
           VelmorWalkPlanner::NodeIsInRightDirection(direction, *nodes[j], *nodes[j + 1]) == 1) {
      ++j;
    }
    const State planned = VelmorCutscene::GetActorStateAtTime(actor, t);
    const int facing = planned.StandardDirection;
    if (facing != direction) {
      const bool rise = planned.Stance == State::STANCE_PRONE &&
                        VelmorActor::NewIsProneTurningPossible(facing, direction, &from) == 0;
      if (rise) {
        laid(VelmorCutscene::ActorChangeStance(t, actor, State::STANCE_PRONE,
                                               State::STANCE_UNABLETOLIEPRONE));
      }
      const auto steps =
          static_cast<int>(VelmorActor::NewDetermineTurnSteps(facing, direction).size());
      laid(VelmorCutscene::ActorTurn(t, actor, facing, direction, steps));
      if (rise && VelmorProneStance::NewCheckIfProneStanceChangePossible(from.MapX, from.MapZ,
                                                                         direction) == 1) {
        laid(VelmorCutscene::ActorChangeStance(t, actor, State::STANCE_UNABLETOLIEPRONE,
                                               State::STANCE_PRONE));
      }
    }
    laid(VelmorCutscene::ActorWalk(t, actor, nodes[j]->MapX - from.MapX,
                                   nodes[j]->MapZ - from.MapZ));
    i = j;
  }
  return end;
}

}  // namespace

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
  // Through the setter, so that the ID card redraws its points.
  return SetActionPoints(GetActionPoints() - n);
}

int VelmorActor::CalculatePossiblePaths(int show) {
  const auto level = LevelOrCurrent();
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
  // The facings a turn passes, the target last: each turn goes the shorter way round in 45-degree
  // steps, and each half turn has its own fixed sweep (1 and 2 through 3, 3 and 4 through 2, 5 and
  // 8 through 1 and 4, 6 and 7 through 1 and 3).
  using Row = std::array<std::vector<int>, 8>;
  static const std::array<Row, 8> kSteps = {{
      {{{}, {5, 3, 7, 2}, {5, 3}, {6, 4}, {5}, {6}, {5, 3, 7}, {6, 4, 8}}},
      {{{7, 3, 5, 1}, {}, {7, 3}, {8, 4}, {7, 3, 5}, {8, 4, 6}, {7}, {8}}},
      {{{5, 1}, {7, 2}, {}, {7, 2, 8, 4}, {5}, {5, 1, 6}, {7}, {7, 2, 8}}},
      {{{6, 1}, {8, 2}, {8, 2, 7, 3}, {}, {6, 1, 5}, {6}, {8, 2, 7}, {8}}},
      {{{1}, {3, 7, 2}, {3}, {1, 6, 4}, {}, {1, 6}, {3, 7}, {1, 6, 4, 8}}},
      {{{1}, {4, 8, 2}, {1, 5, 3}, {4}, {1, 5}, {}, {1, 5, 3, 7}, {4, 8}}},
      {{{3, 5, 1}, {2}, {3}, {2, 8, 4}, {3, 5}, {3, 5, 1, 6}, {}, {2, 8}}},
      {{{4, 6, 1}, {2}, {2, 7, 3}, {4}, {4, 6, 1, 5}, {4, 6}, {2, 7}, {}}},
  }};
  if (fromDirection < 1 || fromDirection > 8 || toDirection < 1 || toDirection > 8) return {};
  return kSteps[static_cast<std::size_t>(fromDirection - 1)]
               [static_cast<std::size_t>(toDirection - 1)];
}

float VelmorActor::NewWalkAlongPath(const std::shared_ptr<VelmorPath>& path,
                                    const VelmorProspectiveActorState& state, int cutscene,
                                    float time) {
  if (!path) return 0.0f;
  const std::shared_ptr<VelmorActor> self = SharedSelf();
  if (!self) return 0.0f;
  // A cutscene's walk is laid into its timeline from the actor's planned state there: nothing is
  // paid, told or begun.
  if (cutscene == 1) return LayWalkIntoCutscene(self, *path, time);
  int finished = 0;
  const VelmorProspectiveActorState last =
      VelmorWalkPlanner::BreakWalkIntoActions(self, path, finished, state);
  // The walk is paid up to where it was planned to end, which may be short of the path's end.
  VelmorWalkPlanner::SubtractMoveActionPoints(*this, state, last);
  VelmorTutorialSystem::MoveOrderGiven();
  VelmorActorActionQueue::Begin(self, 0);
  return 0.0f;
}

int VelmorActor::NewIsProneTurningPossible(int fromDirection, int toDirection,
                                           const VelmorPathNode* node) {
  std::vector<int> facings = NewDetermineTurnSteps(fromDirection, toDirection);
  if (facings.empty()) return 0;
  // Lying down, these half turns roll the other way round from the standing ones.
  if (fromDirection == 1 && toDirection == 2) facings = {6, 4, 8, 2};
  if (fromDirection == 3 && toDirection == 4) facings = {5, 1, 6, 4};
  if (fromDirection == 4 && toDirection == 3) facings = {6, 1, 5, 3};
  if (fromDirection == 6 && toDirection == 7) facings = {4, 8, 2, 7};
  if (!node) return 1;
  for (const int facing : facings) {
    if (VelmorProneStance::CheckIfProneStanceChangePossible(node->MapX, node->MapZ, facing) != 1) {
      return 0;
    }
  }
  return 1;
}

int VelmorActor::IsProneTurningPossible(int fromDirection, int toDirection) const {
  return NewIsProneTurningPossible(fromDirection, toDirection, PathNode.get());
}

std::vector<int> VelmorActor::CalculateTurnSteps(int fromDirection, int toDirection) const {
  return NewDetermineTurnSteps(fromDirection, toDirection);
}

int VelmorActor::TurnTo(int direction) {
  if (direction < 1 || direction > 8 || direction == StandardDirection) return 0;
  const std::shared_ptr<VelmorActor> self = SharedSelf();
  if (!self) return 0;
  VelmorTutorialSystem::TurnOrderGiven();
  // A turn cut by a sighting queues the reactions and a sight update after it; the turn's own
  // steps update the soldier's sight as it turns.
  int interrupted = 0;
  VelmorWalkPlanner::QueueTurnSteps(self, direction, GetCurrentState(), interrupted);
  VelmorActorActionQueue::Begin(self, 0);
  return 0;
}

int VelmorActor::NewSetStance(int stance, int /*unused*/, int openInventory) {
  const VelmorProspectiveActorState state = GetCurrentState();
  if (stance == STANCE_PRONE && !ProneAllowed(*this, state.StandardDirection)) {
    stance = STANCE_UNABLETOLIEPRONE;
  }
  // Already in that stance: nothing is queued, not even the inventory.
  if (stance == state.Stance) return 0;
  const std::shared_ptr<VelmorActor> self = SharedSelf();
  if (!self) return 0;
  const VelmorProspectiveActorState changed =
      VelmorActorActionQueue::QueueStanceChange(state.Stance, stance, state);
  if (openInventory == 1) VelmorActorActionQueue::QueueOpenInventory(changed);
  VelmorActorActionQueue::Begin(self, 0);
  return 0;
}
