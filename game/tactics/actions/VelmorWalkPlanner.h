#pragma once
// The walk planner: a walk along a path becomes, run by straight run, a turn where the run does
// not start in the facing direction (getting up and lying down again around it where a prone body
// cannot turn on its tile) and one move along the run. Where the sight prediction reports that an
// enemy would come into view the walk is cut after that tile (or that step of a turn) and the
// reactions of the enemies willing to fire and a sight update are queued in place of the rest;
// where the walker would stand in an active trigger zone it is cut on that tile and a trigger
// update queued.

#include <functional>
#include <memory>
#include <vector>

#include "game/tactics/actions/VelmorProspectiveActorState.h"

class VelmorActor;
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

  // Queues the walk along the path's walk list from `state` and returns the state after it;
  // `finished` is 1 when the whole path was planned, 0 when the walk was cut.
  static State BreakWalkIntoActions(const ActorPtr& actor, const std::shared_ptr<VelmorPath>& path,
                                    int& finished, const State& state);
  // Queues a turn from the state's direction to `to`, cut at the first step that brings an enemy
  // into view (the sighting is queued then and `interrupted` set). A prone soldier that cannot
  // turn lying down gets up first and lies down again where the new facing allows. Nothing for no
  // turn.
  static State QueueTurnSteps(const ActorPtr& actor, int to, const State& state, int& interrupted);
  // Where a planned walk or turn is cut because an enemy would come into view: the tutorial is
  // told, the reactions the prediction found are queued, then a sight update.
  static State QueueSighting(const ActorPtr& actor, const State& state);
  // The facings a turn from the state's direction to `to` may pass, cut at the first that brings
  // an enemy into view (`interrupted` set then); empty for no turn.
  static std::vector<int> PermittedTurnSteps(const ActorPtr& actor, int to, const State& state,
                                             int& interrupted);

  static void Reset();
};
