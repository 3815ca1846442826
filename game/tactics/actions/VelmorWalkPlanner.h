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
  // The facings a turn from the state's direction to `to` may pass, cut at the first that brings
  // an enemy into view (`interrupted` set then); empty for no turn.
  static std::vector<int> PermittedTurnSteps(const ActorPtr& actor, int to, const State& state,
                                             int& interrupted);
  // The same, with the hidden-movement flags of the last facing asked about.
  static std::vector<int> PermittedTurnSteps(const ActorPtr& actor, int to, const State& state,
                                             int& interrupted, int& showHM, int& hideHM);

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
