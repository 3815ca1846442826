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
#include "game/world/entities/VelmorEntity.h"
#include "game/world/objects/VelmorTriggerZone.h"

namespace {

VelmorWalkPlanner::SightingTest& SightingHook() {
  static VelmorWalkPlanner::SightingTest test;
  return test;
}

VelmorWalkPlanner::PredictionTest& PredictionHook() {
  static VelmorWalkPlanner::PredictionTest test;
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

VelmorWalkPlanner::Prediction Predict(const VelmorWalkPlanner::ActorPtr& actor,
                                      const VelmorProspectiveActorState& state) {
  if (const auto& predict = PredictionHook()) return predict(actor, state);
  VelmorWalkPlanner::Prediction prediction;
  if (const auto& test = SightingHook()) prediction.Sightings = test(actor, state);
  return prediction;
}

}  // namespace

VelmorWalkPlanner::SightingTest& VelmorWalkPlanner::Sightings() {
  return SightingHook();
}

VelmorWalkPlanner::PredictionTest& VelmorWalkPlanner::Predictions() {
  return PredictionHook();
}

void VelmorWalkPlanner::Reset() {
  SightingHook() = nullptr;
  PredictionHook() = nullptr;
}

std::vector<int> VelmorWalkPlanner::PermittedTurnSteps(const ActorPtr& actor, int to,
                                                       const State& state, int& interrupted) {
  int showHM = 0, hideHM = 0;
  return PermittedTurnSteps(actor, to, state, interrupted, showHM, hideHM);
}

std::vector<int> VelmorWalkPlanner::PermittedTurnSteps(const ActorPtr& actor, int to,
                                                       const State& state, int& interrupted,
                                                       int& showHM, int& hideHM) {
  interrupted = 0;
  showHM = hideHM = 0;
  if (to < 1 || to > 8 || to == state.StandardDirection) return {};
  std::vector<int> steps = VelmorActor::NewDetermineTurnSteps(state.StandardDirection, to);
  // A body that faces no direction yet turns straight to the target.
  if (steps.empty()) steps.push_back(to);
  for (std::size_t k = 0; k < steps.size(); ++k) {
    State probe = state.Clone();
    probe.StandardDirection = steps[k];
    // The screen's flags are those of the last facing asked about.
    const Prediction prediction = Predict(actor, probe);
    showHM = prediction.ShowHM;
    hideHM = prediction.HideHM;
    if (prediction.Sightings > 0) {
      interrupted = 1;
      steps.resize(k + 1);
      break;
    }
  }
  return steps;
}

VelmorProspectiveActorState VelmorWalkPlanner::QueueTurnSteps(const ActorPtr& actor, int to,
                                                              const State& state, int& interrupted,
                                                              int queueHiddenMovement) {
  if (queueHiddenMovement != 1) {
    int screenChanged = 0;
    return QueueTurn(actor, to, state, interrupted, screenChanged, false);
  }
  int sighted = 0, screenChanged = 0;
  State next = QueueTurn(actor, to, state, sighted, screenChanged, true);
  interrupted = sighted == 1 || screenChanged == 1 ? 1 : 0;
  return next;
}

VelmorProspectiveActorState VelmorWalkPlanner::QueueTurnStepsAndScreen(const ActorPtr& actor,
                                                                       int to, const State& state,
                                                                       int& sighted,
                                                                       int& screenChanged) {
  return QueueTurn(actor, to, state, sighted, screenChanged, true);
}

VelmorProspectiveActorState VelmorWalkPlanner::QueueTurn(const ActorPtr& actor, int to,
                                                         const State& state, int& sighted,
                                                         int& screenChanged, bool queueScreen) {
  int showHM = 0, hideHM = 0;
  screenChanged = 0;
  const std::vector<int> steps = PermittedTurnSteps(actor, to, state, sighted, showHM, hideHM);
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
  if (queueScreen) {
    if (showHM == 1) next = VelmorActorActionQueue::QueueShowHMInterface(next);
    if (hideHM == 1) next = VelmorActorActionQueue::QueueHideHMInterface(next);
    if (showHM == 1 || hideHM == 1) screenChanged = 1;
  }
  if (sighted == 1) next = QueueSighting(actor, next);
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
      current = QueueTurnSteps(actor, direction, current, interrupted, 1);
      if (interrupted == 1) return current;
    }

    // The part of the run that may be walked: up to and including the first tile from which an
    // enemy would be seen or on which the walker would stand in an active trigger zone. A crawl
    // stops short of a tile where the body cannot lie and gets up there; a soldier kept up that
    // way walks on to the first tile where it can lie again and lies down.
    std::size_t end = j;
    bool sighted = false, zone = false, rise = false, backToProne = false;
    // The screen's flags are those of the last tile asked about.
    Prediction prediction;
    for (std::size_t k = i + 1; k <= j; ++k) {
      const VelmorPathNode& tile = *nodes[k];
      State probe = current.Clone();
      probe.PathNode = nodes[k];
      float height = tile.Y[0];
      if (probe.Stance == State::STANCE_PRONE && direction >= 1 && direction <= 8) {
        height += tile.CrawlYOffset[static_cast<std::size_t>(direction)];
      }
      probe.Position = {tile.X, height, tile.Z};
      prediction = Predict(actor, probe);
      sighted = prediction.Sightings > 0;
      zone = actor && VelmorTriggerZone::ActorWouldBeInAnyActiveZones(
                          *actor, actor->StaticBoxMin, actor->StaticBoxMax, probe.Position) == 1;
      if (sighted || zone) {
        end = k;
        break;
      }
      const bool lying = probe.Stance == State::STANCE_PRONE;
      const bool keptUp = probe.Stance == State::STANCE_UNABLETOLIEPRONE;
      if (lying || keptUp) {
        const bool canLie = VelmorProneStance::NewCheckIfProneStanceChangePossible(
                                tile.MapX, tile.MapZ, probe.StandardDirection) == 1;
        if (lying && !canLie) {
          rise = true;
          end = k - 1;
          break;
        }
        if (keptUp && canLie) {
          backToProne = true;
          end = k;
          break;
        }
      }
    }
    if (end > i) {
      const VelmorActorActionQueue::NodeArray run(
          nodes.begin() + static_cast<std::ptrdiff_t>(i),
          nodes.begin() + static_cast<std::ptrdiff_t>(end) + 1);
      const float distance = std::hypot(nodes[end]->X - nodes[i]->X, nodes[end]->Z - nodes[i]->Z);
      current = VelmorActorActionQueue::QueueMove(actor, run, static_cast<int>(end - i), distance,
                                                  current);
    }
    if (backToProne) {
      current = VelmorActorActionQueue::QueueStanceChange(State::STANCE_UNABLETOLIEPRONE,
                                                          State::STANCE_PRONE, current);
    }
    if (rise) {
      current = VelmorActorActionQueue::QueueStanceChange(State::STANCE_PRONE,
                                                          State::STANCE_UNABLETOLIEPRONE, current);
    }
    if (prediction.HideHM == 1) current = VelmorActorActionQueue::QueueHideHMInterface(current);
    if (prediction.ShowHM == 1) current = VelmorActorActionQueue::QueueShowHMInterface(current);
    if (sighted) current = QueueSighting(actor, current);
    if (zone) current = VelmorActorActionQueue::QueueTriggersUpdate(current);
    if (sighted || zone || prediction.HideHM == 1 || prediction.ShowHM == 1) return current;
    // The walk goes on from where the soldier stands: the end of the run, or the tile where it got
    // up or lay down.
    i = end;
  }
  finished = 1;
  return current;
}

namespace {

// Plans the walk from the actor's present state and pays it up to where it was planned to end.
VelmorProspectiveActorState PlanAndPay(const VelmorWalkPlanner::ActorPtr& actor,
                                       const std::shared_ptr<VelmorPath>& path, int& finished) {
  const VelmorProspectiveActorState start = actor->GetCurrentState();
  VelmorProspectiveActorState last =
      VelmorWalkPlanner::BreakWalkIntoActions(actor, path, finished, start);
  VelmorWalkPlanner::SubtractMoveActionPoints(*actor, start, last);
  return last;
}

// Walks, turns to the entity and queues the act when nothing cut the walk or the turn.
int WalkTurnAndAct(const VelmorWalkPlanner::ActorPtr& actor,
                   const std::shared_ptr<VelmorPath>& path,
                   const std::shared_ptr<VelmorEntity>& entity,
                   VelmorProspectiveActorState (*act)(const std::shared_ptr<VelmorEntity>&,
                                                      const VelmorProspectiveActorState&)) {
  if (!actor || !path || !entity) return 0;
  int finished = 0;
  VelmorProspectiveActorState state = PlanAndPay(actor, path, finished);
  if (finished == 1) {
    const int want = VelmorWalkPlanner::GetDirectionToEntity(state, *entity);
    int sighted = 0, screenChanged = 0;
    if (want != state.StandardDirection) {
      state =
          VelmorWalkPlanner::QueueTurnStepsAndScreen(actor, want, state, sighted, screenChanged);
    }
    // The screen's change does not hold the act back; a sighting does.
    if (sighted == 0) act(entity, state);
  }
  VelmorActorActionQueue::Begin(actor, 0);
  return 0;
}

}  // namespace

int VelmorWalkPlanner::SubtractMoveActionPoints(VelmorActor& actor, const State& start,
                                                const State& end) {
  if (end.PathNode && end.PathNode != start.PathNode) {
    // A part of a point is paid whole (a cost of 7.2 takes 8), as the path preview shows it.
    actor.SubtractActionPoints(VelmorPathSystem::GetMoveCost(*end.PathNode));
    // What was paid for, from the start to the tile paid up to, for a walk stopped early.
    actor.RefundingPath = VelmorPath::CreateBlank()->Create(start.PathNode)->Create(end.PathNode);
    actor.WalkingPath = actor.RefundingPath;
  }
  return 0;
}

int VelmorWalkPlanner::GetDirectionToEntity(const State& state, const VelmorEntity& entity) {
  const float angle = std::atan2(entity.ZPos - state.Position.z, entity.XPos - state.Position.x) *
                          180.0f / 3.14159265358979f +
                      202.5f;
  return VelmorBaseObject::GetDirectionFromAngle(angle);
}

int VelmorWalkPlanner::NewWalkAlongPathThenOpenInventory(const ActorPtr& actor,
                                                         const std::shared_ptr<VelmorPath>& path) {
  if (!actor || !path) return 0;
  int finished = 0;
  const State state = PlanAndPay(actor, path, finished);
  if (finished == 1) VelmorActorActionQueue::QueueOpenInventory(state);
  VelmorActorActionQueue::Begin(actor, 0);
  return 0;
}

int VelmorWalkPlanner::NewWalkAlongPathThenOpenEntityInventory(
    const ActorPtr& actor, const std::shared_ptr<VelmorPath>& path,
    const std::shared_ptr<VelmorEntity>& entity) {
  return WalkTurnAndAct(actor, path, entity, &VelmorActorActionQueue::QueueOpenEntityInventory);
}

int VelmorWalkPlanner::NewWalkAlongPathThenUseEntity(const ActorPtr& actor,
                                                     const std::shared_ptr<VelmorPath>& path,
                                                     const std::shared_ptr<VelmorEntity>& entity) {
  return WalkTurnAndAct(actor, path, entity, &VelmorActorActionQueue::QueueUseEntity);
}
