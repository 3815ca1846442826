#pragma once
// The walk planner: a walk along a path becomes, run by straight run, a turn where the run does
// not start in the facing direction (getting up and lying down again around it where a prone body
// cannot turn on its tile) and one move along the run. Where the sight prediction reports that an
// enemy would come into view the walk is cut after that tile (or that step of a turn) and the
// reactions of the enemies willing to fire and a sight update are queued in place of the rest;
// where the walker would stand in an active trigger zone it is cut on that tile and a trigger
// update queued; where the hidden-movement screen would have to be shown or hidden, the change is
// queued and the walk ends there too.

#include <functional>
#include <memory>
#include <vector>

#include "game/tactics/actions/VelmorProspectiveActorState.h"

class VelmorActor;
class VelmorEntity;
class VelmorPath;
class VelmorPathNode;

class VelmorWalkPlanner {
 public:
  using ActorPtr = std::shared_ptr<VelmorActor>;
  using State = VelmorProspectiveActorState;

  VelmorWalkPlanner() = delete;

  // The sight prediction: the number of enemies that would come into view with the actor in
  // `state` (the sight system's PretendUpdateActorLineOfSight). Unset, nothing interrupts a walk.
  using SightingTest = std::function<int(const ActorPtr& actor, const State& state)>;
  static SightingTest& Sightings();
  // The whole prediction: the enemies that would come into view, and whether the hidden-movement
  // screen would have to be shown or hidden (the sight system's PretendUpdateActorLineOfSight with
  // its two flags). Set, it is asked in place of Sightings.
  struct Prediction {
    int Sightings = 0;
    int ShowHM = 0;
    int HideHM = 0;
  };
  using PredictionTest = std::function<Prediction(const ActorPtr& actor, const State& state)>;
  static PredictionTest& Predictions();

  // Queues the reactions of every enemy who sees the mover and is willing to fire at him (the
  // reaction test of VelmorPassiveAttackers), ahead of his order, and returns the state after
  // them. The soldier's orders reach reaction fire through here: it is combat's.
  static State QueueReactionsTo(const ActorPtr& mover, const State& state);
  // Queues the walk along the path's walk list from `state` and returns the state after it;
  // `finished` is 1 when the whole path was planned, 0 when the walk was cut.
  static State BreakWalkIntoActions(const ActorPtr& actor, const std::shared_ptr<VelmorPath>& path,
                                    int& finished, const State& state);
  // Queues a turn from the state's direction to `to`, cut at the first step that brings an enemy
  // into view (the sighting is queued then and `interrupted` set). A prone soldier that cannot
  // turn lying down gets up first and lies down again where the new facing allows. With
  // `queueHiddenMovement` 1 (a walk or an order's turn, not the turn order) the hidden-movement
  // screen's change is queued before the sighting and also sets `interrupted`. Nothing for no
  // turn.
  static State QueueTurnSteps(const ActorPtr& actor, int to, const State& state, int& interrupted,
                              int queueHiddenMovement = 0);
  // The same with the screen's change queued, telling apart the sighting (`sighted`) and the
  // screen's change (`screenChanged`).
  static State QueueTurnStepsAndScreen(const ActorPtr& actor, int to, const State& state,
                                       int& sighted, int& screenChanged);
  // Where a planned walk or turn is cut because an enemy would come into view: the tutorial is
  // told, the reactions the prediction found are queued, then a sight update.
  static State QueueSighting(const ActorPtr& actor, const State& state);

  using NodeArray = std::vector<std::shared_ptr<VelmorPathNode>>;
  // The standard direction of the step between two neighbouring tiles; for tiles further apart
  // (a path a script made) the direction of the line between them, so that a walk along it still
  // turns and moves rather than turning to no direction.
  static int GetDirectionFromNodes(const VelmorPathNode& from, const VelmorPathNode& to);
  // 1 when `to` is the neighbour of `from` in the direction.
  static int NodeIsInRightDirection(int direction, const VelmorPathNode& from,
                                    const VelmorPathNode& to);
  // How far a straight run (its tiles from where the state stands) may be walked: up to and
  // including the first tile from which an enemy would come into view (`los`, and `trigger` too
  // when that tile is in an active trigger zone) or that is in an active trigger zone (`trigger`);
  // a crawl stops a tile short of one where the body cannot lie (`rise`), and a soldier kept up
  // walks on to the first tile where it can lie again (`backToProne`). The hidden-movement flags
  // are those of the last tile asked about. With `skipChecks` 1 nothing is asked of the sight
  // prediction or the zones.
  static NodeArray CalculatePermittedMove(const ActorPtr& actor, const NodeArray& nodes,
                                          const State& state, int& los, int& trigger, int& showHM,
                                          int& hideHM, int& backToProne, int& rise, int skipChecks);
  // The facings of a turn's steps it may take: cut at the first that brings an enemy into view
  // (`los` set then). The hidden-movement flags are those of the last facing asked about.
  static std::vector<int> DetermineTurnInterruptions(const ActorPtr& actor,
                                                     const std::vector<int>& steps,
                                                     const State& state, int& los, int& showHM,
                                                     int& hideHM, int skipChecks);
  // The number of 45-degree steps a turn from `from` to `target` may take before an enemy would
  // come into view; `target` becomes the facing the last of them reaches. A body that faces no
  // direction yet turns straight to the target in one step. `trigger` is left as it is: a turn
  // enters no zone. 0 (and `target` unchanged) for no turn.
  static int CalculatePermittedTurnDirection(const ActorPtr& actor, int from, int& target,
                                             const State& state, int& los, int& trigger,
                                             int& showHM, int& hideHM, int skipChecks);

  // Walk, then act where the walk ends as planned (a cut walk does not act): the inventory screen
  // with the ground, or, turned to the entity first, its inventory or its use. Each plans from the
  // actor's present state, pays the walk and begins the queue; nothing for a null path.
  static int NewWalkAlongPathThenOpenInventory(const ActorPtr& actor,
                                               const std::shared_ptr<VelmorPath>& path);
  static int NewWalkAlongPathThenOpenEntityInventory(const ActorPtr& actor,
                                                     const std::shared_ptr<VelmorPath>& path,
                                                     const std::shared_ptr<VelmorEntity>& entity);
  static int NewWalkAlongPathThenUseEntity(const ActorPtr& actor,
                                           const std::shared_ptr<VelmorPath>& path,
                                           const std::shared_ptr<VelmorEntity>& entity);
  // Pays a walk planned from `start` up to where it was planned to end (`end`): the cost of that
  // tile.
  static int SubtractMoveActionPoints(VelmorActor& actor, const State& start, const State& end);
  // The facing from the state's position toward the entity.
  static int GetDirectionToEntity(const State& state, const VelmorEntity& entity);

  static void Reset();

 private:
  // The turn itself; `queueScreen` queues the hidden-movement screen's change.
  static State QueueTurn(const ActorPtr& actor, int to, const State& state, int& sighted,
                         int& screenChanged, bool queueScreen);
};
