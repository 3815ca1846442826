/*
 * Turns a path into queued actions and pays for them: the walk entry points plan from the actor's
 * present state, pay up to the tile the plan reached, add the closing act if nothing cut the walk,
 * and then begin the queue. BreakWalkIntoActions does the planning, one straight run at a time,
 * passing a prospective state from each queued event to the next so that later steps are judged
 * from where earlier ones will leave the soldier. The permitted-turn and permitted-move functions
 * queue nothing; they try facings and tiles on a copy of the state and report how far the body may
 * go and why it stops. What they learn about sight comes through two replaceable hooks, the only
 * state kept here between calls.
 */
#include "game/tactics/actions/VelmorWalkPlanner.h"

#include <cmath>
#include <vector>

#include "foundation/core/ClassStateRegistry.h"
#include "game/actors/VelmorActor.h"
#include "game/combat/VelmorPassiveAttackers.h"
#include "game/script/VelmorTutorialSystem.h"
#include "game/tactics/VelmorProneStance.h"
#include "game/tactics/actions/VelmorActorActionQueue.h"
#include "game/tactics/grid/VelmorPath.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/objects/VelmorTriggerZone.h"

namespace {

// A function static is built on first use, so another file's static initializer can install a test
// whatever the order of initialization. It starts empty, which Predict reads as no sightings.
VelmorWalkPlanner::SightingTest& SightingHook() {
  static VelmorWalkPlanner::SightingTest test;
  return test;
}

VelmorWalkPlanner::PredictionTest& PredictionHook() {
  static VelmorWalkPlanner::PredictionTest test;
  return test;
}

// Hands Reset to the registry during static initialization, filed under the Game layer.
const velmor::ClassStateReset kReset("VelmorWalkPlanner", velmor::StateLayer::Game,
                                     &VelmorWalkPlanner::Reset);

// The full prediction wins when both hooks are set. With only the sighting count installed both
// screen flags stay 0, and with neither hook the result is all zeros, so sight never cuts a plan.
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

// Assigning nullptr empties the functions. Planning still works afterwards, but only trigger zones
// and the lying checks can then stop a run.
void VelmorWalkPlanner::Reset() {
  SightingHook() = nullptr;
  PredictionHook() = nullptr;
}

VelmorWalkPlanner::State VelmorWalkPlanner::QueueReactionsTo(const ActorPtr& mover,
                                                             const State& state) {
  return VelmorPassiveAttackers::FindAll(state, mover);
}

int VelmorWalkPlanner::GetDirectionFromNodes(const VelmorPathNode& from, const VelmorPathNode& to) {
  const int dx = to.MapX - from.MapX;
  const int dz = to.MapZ - from.MapZ;
  // The search starts at 1 because 0 means no direction.
  for (int d = 1; d <= 8; ++d) {
    if (kDirectionStepX[d] == dx && kDirectionStepZ[d] == dz) return d;
  }
  // Reached when the tiles are not neighbours, so the answer comes from world coordinates instead
  // of map steps. Such a long step can only open a run in BreakWalkIntoActions, because
  // NodeIsInRightDirection does not let one continue it.
  return VelmorPathSystem::DirectionFromTo(from.X, from.Z, to.X, to.Z);
}

int VelmorWalkPlanner::NodeIsInRightDirection(int direction, const VelmorPathNode& from,
                                              const VelmorPathNode& to) {
  // Keeps the direction inside the step tables; any other value counts as no match, which ends the
  // run after its first step.
  if (direction < 1 || direction > 8) return 0;
  return to.MapX - from.MapX == kDirectionStepX[direction] &&
                 to.MapZ - from.MapZ == kDirectionStepZ[direction]
             ? 1
             : 0;
}

std::vector<int> VelmorWalkPlanner::DetermineTurnInterruptions(const ActorPtr& actor,
                                                               const std::vector<int>& steps,
                                                               const State& state, int& los,
                                                               int& showHM, int& hideHM,
                                                               int skipChecks) {
  // Only the facing of the copy changes from step to step; tile, position and stance stay those of
  // the given state.
  State probe = state.Clone();
  for (std::size_t k = 0; k < steps.size(); ++k) {
    probe.StandardDirection = steps[k];
    if (skipChecks != 0) continue;
    // The screen's flags are those of the last facing asked about.
    const Prediction prediction = Predict(actor, probe);
    showHM = prediction.ShowHM;
    hideHM = prediction.HideHM;
    if (prediction.Sightings > 0) {
      los = 1;
      // The step that brings the enemy into view is kept, because the soldier must make it to see
      // him. With three steps and a sighting on the second, k is 1 and the first two are returned.
      return {steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(k) + 1};
    }
  }
  return steps;
}

int VelmorWalkPlanner::CalculatePermittedTurnDirection(const ActorPtr& actor, int from, int& target,
                                                       const State& state, int& los,
                                                       int& /*trigger*/, int& showHM, int& hideHM,
                                                       int skipChecks) {
  // No turn leaves the target, the sighting and the screen flags as the caller set them, so
  // callers clear those flags beforehand.
  if (target < 1 || target > 8 || target == from) return 0;
  std::vector<int> steps = VelmorActor::NewDetermineTurnSteps(from, target);
  // A body that faces no direction yet turns straight to the target.
  if (steps.empty()) steps.push_back(target);
  steps = DetermineTurnInterruptions(actor, steps, state, los, showHM, hideHM, skipChecks);
  // There is a last element to read here: an empty list was given the target above, and a cut list
  // keeps at least the step that cut it. A three-step turn cut at its first step returns 1, with
  // the target changed to that step's facing.
  target = steps.back();
  return static_cast<int>(steps.size());
}

// The result is a leading part of the given tiles and includes the first, where the soldier
// already stands, so a size of one means no step may be taken. Sight and zones are tested before
// the lying check on each tile, and each cut returns at once, so a sighting or trigger is not
// reported together with a stance change. The sighting, trigger and stance flags are set here but
// not cleared.
VelmorWalkPlanner::NodeArray VelmorWalkPlanner::CalculatePermittedMove(
    const ActorPtr& actor, const NodeArray& nodes, const State& state, int& los, int& trigger,
    int& showHM, int& hideHM, int& backToProne, int& rise, int skipChecks) {
  const auto upTo = [&nodes](std::size_t last) {
    return NodeArray(nodes.begin(), nodes.begin() + static_cast<std::ptrdiff_t>(last) + 1);
  };
  State probe = state.Clone();
  // Starts at the second tile, since the first is the one the soldier stands on.
  for (std::size_t i = 1; i < nodes.size(); ++i) {
    const VelmorPathNode& tile = *nodes[i];
    probe.PathNode = nodes[i];
    float height = tile.Y[0];
    const int facing = probe.StandardDirection;
    // A crawling body's height depends on its facing as well as its tile; the range test keeps the
    // index valid for a body with no direction.
    if (probe.Stance == State::STANCE_PRONE && facing >= 1 && facing <= 8) {
      height += tile.CrawlYOffset[static_cast<std::size_t>(facing)];
    }
    probe.Position = {tile.X, height, tile.Z};
    if (skipChecks == 0) {
      const Prediction prediction = Predict(actor, probe);
      showHM = prediction.ShowHM;
      hideHM = prediction.HideHM;
      // Tests the actor's box as it would lie at the probed position, not where the actor is now.
      // Without an actor no zone is entered.
      const bool zone =
          actor && VelmorTriggerZone::ActorWouldBeInAnyActiveZones(
                       *actor, actor->StaticBoxMin, actor->StaticBoxMax, probe.Position) == 1;
      if (prediction.Sightings > 0) los = 1;
      if (zone) trigger = 1;
      if (prediction.Sightings > 0 || zone) return upTo(i);
    }
    const bool lying = probe.Stance == State::STANCE_PRONE;
    const bool keptUp = probe.Stance == State::STANCE_UNABLETOLIEPRONE;
    if (lying || keptUp) {
      const bool canLie = VelmorProneStance::NewCheckIfProneStanceChangePossible(
                              tile.MapX, tile.MapZ, probe.StandardDirection) == 1;
      if (lying && !canLie) {
        rise = 1;
        // Stops on the tile before, where the body can still lie, so that it gets up there. When
        // the very first step is blocked, i is 1 and only the starting tile comes back: the caller
        // then queues no move, just the rise.
        return upTo(i - 1);
      }
      if (keptUp && canLie) {
        backToProne = 1;
        // This tile is included, unlike in the rise above, because it is the one where the soldier
        // can lie down.
        return upTo(i);
      }
    }
  }
  return nodes;
}

// Without the screen's change, interrupted means a sighting alone; with it, a screen change counts
// as well, and the caller cannot tell which of the two it was.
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
  int showHM = 0, hideHM = 0, trigger = 0;
  // Both results are cleared before the early return below, so a call that makes no turn reports
  // neither.
  screenChanged = 0;
  sighted = 0;
  const int from = state.StandardDirection;
  int reached = to;
  const int permitted = CalculatePermittedTurnDirection(actor, from, reached, state, sighted,
                                                        trigger, showHM, hideHM, 0);
  if (permitted == 0) return state.Clone();
  State next = state.Clone();
  // A soldier lying down gets up where its body could not sweep the turn on the ground, and lies
  // down again once the new facing allows it.
  if (next.Stance == State::STANCE_PRONE &&
      VelmorActor::NewIsProneTurningPossible(from, reached, next.PathNode.get()) == 0) {
    next = VelmorActorActionQueue::QueueStanceChange(State::STANCE_PRONE,
                                                     State::STANCE_UNABLETOLIEPRONE, next);
  }
  next = VelmorActorActionQueue::QueueTurn(actor, from, reached, permitted, next);
  // This also lets a soldier lie down who was already kept up before the turn, not just one raised
  // above. It must follow the queued turn, since the check depends on the new facing.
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
  // Queued last, so the reaction shots play after the turn, the stance change and the screen's
  // change.
  if (sighted == 1) next = QueueSighting(actor, next);
  return next;
}

VelmorProspectiveActorState VelmorWalkPlanner::QueueSighting(const ActorPtr& actor,
                                                             const State& state) {
  // The tutorial hears of this while the walk is being planned, before any queued action has
  // played.
  VelmorTutorialSystem::LOSInterruptionOccurs();
  // The enemies the prediction found willing to react fire first.
  const State next = VelmorPassiveAttackers::QueueAny(state, actor, 0);
  // The count is likewise taken at planning time; -1 is passed when there is no actor.
  return VelmorActorActionQueue::QueueLOSUpdate(
      next, actor ? static_cast<int>(actor->VisibleActors.size()) : -1);
}

VelmorProspectiveActorState VelmorWalkPlanner::BreakWalkIntoActions(
    const ActorPtr& actor, const std::shared_ptr<VelmorPath>& path, int& finished,
    const State& state) {
  finished = 0;
  State current = state.Clone();
  if (!path) return current;
  const VelmorPath::NodeList nodes = path->List();
  // All tiles are checked before anything is queued, so a path with a missing tile queues nothing
  // and stays unfinished.
  for (const auto& node : nodes) {
    if (!node) return current;
  }
  std::size_t i = 0;
  // i is the tile where the planned soldier stands. Writing the test as i + 1 avoids the unsigned
  // wrap of size() - 1 on an empty path; a path of no tiles or one is finished at once with
  // nothing queued.
  while (i + 1 < nodes.size()) {
    // The straight run from tile i: every step in the direction of its first.
    const int direction = GetDirectionFromNodes(*nodes[i], *nodes[i + 1]);
    std::size_t j = i + 1;
    // j ends on the last tile of the run, which also starts the next one. If tiles 0 to 2 lie in
    // one direction and 2 to 4 in another, j stops at 2, the next pass starts from 2 and the loop
    // ends at 4.
    while (j + 1 < nodes.size() && NodeIsInRightDirection(direction, *nodes[j], *nodes[j + 1]) == 1)
      ++j;

    if (direction != current.StandardDirection) {
      int interrupted = 0;
      current = QueueTurnSteps(actor, direction, current, interrupted, 1);
      // A turn cut short has always been interrupted, so past this point the soldier faces along
      // the run.
      if (interrupted == 1) return current;
    }

    // The part of the run that may be walked.
    int los = 0, trigger = 0, showHM = 0, hideHM = 0, backToProne = 0, rise = 0;
    // The flags start at 0 on each pass because the call does not clear all of them itself. The
    // facing it probes with is the run's, as the turn is already in the current state.
    const NodeArray run =
        CalculatePermittedMove(actor,
                               NodeArray(nodes.begin() + static_cast<std::ptrdiff_t>(i),
                                         nodes.begin() + static_cast<std::ptrdiff_t>(j) + 1),
                               current, los, trigger, showHM, hideHM, backToProne, rise, 0);
    if (run.size() >= 2) {
      // The run is straight, so the ground distance between its ends is its length; height is left
      // out. Ends 2 apart in both X and Z give about 2.83.
      const float distance =
          std::hypot(run.back()->X - run.front()->X, run.back()->Z - run.front()->Z);
      current = VelmorActorActionQueue::QueueMove(actor, run, static_cast<int>(run.size() - 1),
                                                  distance, current);
    }
    // Stance changes follow the move, so they happen on the tile where the run stopped.
    if (backToProne == 1) {
      current = VelmorActorActionQueue::QueueStanceChange(State::STANCE_UNABLETOLIEPRONE,
                                                          State::STANCE_PRONE, current);
    }
    if (rise == 1) {
      current = VelmorActorActionQueue::QueueStanceChange(State::STANCE_PRONE,
                                                          State::STANCE_UNABLETOLIEPRONE, current);
    }
    if (hideHM == 1) current = VelmorActorActionQueue::QueueHideHMInterface(current);
    if (showHM == 1) current = VelmorActorActionQueue::QueueShowHMInterface(current);
    if (los == 1) current = QueueSighting(actor, current);
    if (trigger == 1) current = VelmorActorActionQueue::QueueTriggersUpdate(current);
    // A stance change alone does not end the walk. After a rise on the spot i does not advance,
    // but the soldier is now kept up, so the next pass does not stop for the same tile. A run
    // allowed three of its tiles advances i by two.
    if (los == 1 || trigger == 1 || hideHM == 1 || showHM == 1) return current;
    // The walk goes on from where the soldier stands: the end of the run, or the tile where it got
    // up or lay down.
    i += run.size() - 1;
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
  // A cut walk is paid too, but only as far as the tile where the plan stopped.
  VelmorWalkPlanner::SubtractMoveActionPoints(*actor, start, last);
  return last;
}

// Walks, turns to the entity and queues the act when nothing cut the walk or the turn.
int WalkTurnAndAct(const VelmorWalkPlanner::ActorPtr& actor,
                   const std::shared_ptr<VelmorPath>& path,
                   const std::shared_ptr<VelmorEntity>& entity,
                   VelmorProspectiveActorState (*act)(const std::shared_ptr<VelmorEntity>&,
                                                      const VelmorProspectiveActorState&)) {
  // Checked before planning, so a missing argument neither pays nor queues anything.
  if (!actor || !path || !entity) return 0;
  int finished = 0;
  VelmorProspectiveActorState state = PlanAndPay(actor, path, finished);
  if (finished == 1) {
    // Measured from the planned end of the walk, as the actor itself has not moved yet.
    const int want = VelmorWalkPlanner::GetDirectionToEntity(state, *entity);
    int sighted = 0, screenChanged = 0;
    if (want != state.StandardDirection) {
      state =
          VelmorWalkPlanner::QueueTurnStepsAndScreen(actor, want, state, sighted, screenChanged);
    }
    // The screen's change does not hold the act back; a sighting does.
    if (sighted == 0) act(entity, state);
  }
  // The queue begins even when the act was left out, so that the walk up to the cut and its
  // reactions still play.
  VelmorActorActionQueue::Begin(actor, 0);
  return 0;
}

}  // namespace

int VelmorWalkPlanner::SubtractMoveActionPoints(VelmorActor& actor, const State& start,
                                                const State& end) {
  // Tiles are compared by identity; a plan that stays on its tile, such as a turn cut by a
  // sighting, pays nothing here and leaves the refunding path as it was.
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
  // The added 202.5 is 180, which lifts the result of atan2 above zero, plus 22.5, half of a
  // 45-degree facing. An entity straight along +X gives 202.5 and one along +Z gives 292.5; the
  // sum can pass 360, as along -X, where it reaches 382.5.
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
  // No turn is needed, as there is no entity to face. A path of a single tile counts as finished,
  // so the screen opens where the soldier stands.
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
