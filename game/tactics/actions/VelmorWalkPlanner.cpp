#include "game/tactics/actions/VelmorWalkPlanner.h"

#include <cmath>
#include <vector>

#include "foundation/core/ClassStateRegistry.h"
#include "game/actors/VelmorActor.h"
#include "game/actors/combat/VelmorPassiveAttackers.h"
#include "game/script/VelmorTutorialSystem.h"
#include "game/tactics/VelmorProneStance.h"
#include "game/tactics/actions/VelmorActorActionQueue.h"
#include "game/tactics/grid/VelmorPath.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/VelmorTriggerZone.h"

namespace {

VelmorWalkPlanner::SightingTest& SightingHook() {
  static VelmorWalkPlanner::SightingTest test;
  return test;
}

const velmor::ClassStateReset kReset("VelmorWalkPlanner", velmor::StateLayer::Game,
                                     &VelmorWalkPlanner::Reset);

// The standard direction of one tile step (or of the line between two tiles further apart).
int DirectionOfStep(const VelmorPathNode& a, const VelmorPathNode& b) {
  const int dx = b.MapX - a.MapX;
  const int dz = b.MapZ - a.MapZ;
  for (int d = 1; d <= 8; ++d) {
    if (kDirectionStepX[d] == dx && kDirectionStepZ[d] == dz) return d;
  }
  return VelmorPathSystem::DirectionFromTo(a.X, a.Z, b.X, b.Z);
}

bool WouldSeeEnemy(const VelmorWalkPlanner::ActorPtr& actor,
                   const VelmorProspectiveActorState& state) {
  const auto& test = SightingHook();
  return test && test(actor, state) > 0;
}

}  // namespace

VelmorWalkPlanner::SightingTest& VelmorWalkPlanner::Sightings() {
  return SightingHook();
}

void VelmorWalkPlanner::Reset() {
  SightingHook() = nullptr;
}

std::vector<int> VelmorWalkPlanner::PermittedTurnSteps(const ActorPtr& actor, int to,
                                                       const State& state, int& interrupted) {
  interrupted = 0;
  if (to < 1 || to > 8 || to == state.StandardDirection) return {};
  std::vector<int> steps = VelmorActor::NewDetermineTurnSteps(state.StandardDirection, to);
  // A body that faces no direction yet turns straight to the target.
  if (steps.empty()) steps.push_back(to);
  for (std::size_t k = 0; k < steps.size(); ++k) {
    State probe = state.Clone();
    probe.StandardDirection = steps[k];
    if (WouldSeeEnemy(actor, probe)) {
      interrupted = 1;
      steps.resize(k + 1);
      break;
    }
  }
  return steps;
}

VelmorProspectiveActorState VelmorWalkPlanner::QueueTurnSteps(const ActorPtr& actor, int to,
                                                              const State& state,
                                                              int& interrupted) {
  const std::vector<int> steps = PermittedTurnSteps(actor, to, state, interrupted);
  if (steps.empty()) return state.Clone();
  const int from = state.StandardDirection;
  const int reached = steps.back();
  State next = state.Clone();
  // A soldier lying down gets up where its body could not sweep the turn on the ground, and lies
  // down again once the new facing allows it.
  if (next.Stance == State::STANCE_PRONE &&
      VelmorActor::NewIsProneTurningPossible(from, reached, next.PathNode.get()) == 0) {
    next = VelmorActorActionQueue::QueueStanceChange(State::STANCE_PRONE,
                                                     State::STANCE_UNABLETOLIEPRONE, next);
  }
  next =
      VelmorActorActionQueue::QueueTurn(actor, from, reached, static_cast<int>(steps.size()), next);
  if (next.Stance == State::STANCE_UNABLETOLIEPRONE && next.PathNode &&
      VelmorProneStance::NewCheckIfProneStanceChangePossible(
          next.PathNode->MapX, next.PathNode->MapZ, next.StandardDirection) == 1) {
    next = VelmorActorActionQueue::QueueStanceChange(State::STANCE_UNABLETOLIEPRONE,
                                                     State::STANCE_PRONE, next);
  }
  if (interrupted == 1) next = QueueSighting(actor, next);
  return next;
}

VelmorProspectiveActorState VelmorWalkPlanner::QueueSighting(const ActorPtr& actor,
                                                             const State& state) {
  VelmorTutorialSystem::LOSInterruptionOccurs();
  // The enemies the prediction found willing to react fire first.
  const State next = VelmorPassiveAttackers::QueueAny(state, actor, 0);
  return VelmorActorActionQueue::QueueLOSUpdate(next);
}

VelmorProspectiveActorState VelmorWalkPlanner::BreakWalkIntoActions(
    const ActorPtr& actor, const std::shared_ptr<VelmorPath>& path, int& finished,
    const State& state) {
  finished = 0;
  State current = state.Clone();
  if (!path) return current;
  const VelmorPath::NodeList nodes = path->List();
  for (const auto& node : nodes) {
    if (!node) return current;
  }
  std::size_t i = 0;
  while (i + 1 < nodes.size()) {
    // The straight run from tile i: every step in the direction of its first.
    const int direction = DirectionOfStep(*nodes[i], *nodes[i + 1]);
    std::size_t j = i + 1;
    while (j + 1 < nodes.size() && DirectionOfStep(*nodes[j], *nodes[j + 1]) == direction) ++j;

    if (direction != current.StandardDirection) {
      int interrupted = 0;
      current = QueueTurnSteps(actor, direction, current, interrupted);
      if (interrupted == 1) return current;
    }

    // The part of the run that may be walked: up to and including the first tile from which an
    // enemy would be seen or on which the walker would stand in an active trigger zone.
    std::size_t end = j;
    bool sighted = false, zone = false;
    for (std::size_t k = i + 1; k <= j; ++k) {
      const VelmorPathNode& tile = *nodes[k];
      State probe = current.Clone();
      probe.PathNode = nodes[k];
      float height = tile.Y[0];
      if (probe.Stance == State::STANCE_PRONE && direction >= 1 && direction <= 8) {
        height += tile.CrawlYOffset[static_cast<std::size_t>(direction)];
      }
      probe.Position = {tile.X, height, tile.Z};
      sighted = WouldSeeEnemy(actor, probe);
      zone = actor && VelmorTriggerZone::ActorWouldBeInAnyActiveZones(
                          *actor, actor->StaticBoxMin, actor->StaticBoxMax, probe.Position) == 1;
      if (sighted || zone) {
        end = k;
        break;
      }
    }
    const VelmorActorActionQueue::NodeArray run(
        nodes.begin() + static_cast<std::ptrdiff_t>(i),
        nodes.begin() + static_cast<std::ptrdiff_t>(end) + 1);
    const float distance = std::hypot(nodes[end]->X - nodes[i]->X, nodes[end]->Z - nodes[i]->Z);
    current =
        VelmorActorActionQueue::QueueMove(actor, run, static_cast<int>(end - i), distance, current);
    if (sighted) current = QueueSighting(actor, current);
    if (zone) current = VelmorActorActionQueue::QueueTriggersUpdate(current);
    if (sighted || zone) return current;
    i = j;
  }
  finished = 1;
  return current;
}
