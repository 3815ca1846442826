// Sight as the action queue and the walk planner reach it: from their prospective states.

#include "game/tactics/actions/VelmorActorActionQueue.h"
#include "game/tactics/actions/VelmorProspectiveActorState.h"
#include "game/tactics/actions/VelmorWalkPlanner.h"
#include "game/tactics/sight/VelmorLineOfSightManager.h"

using Manager = VelmorLineOfSightManager;

// The values are matched to the fields of Place by position, so this order and the one in
// CurrentPlace must both follow its declaration.
Manager::Place Manager::PlaceOf(const VelmorProspectiveActorState& state) {
  return Place{state.PathNode, state.StandardDirection, state.Stance, state.Position};
}

int Manager::PretendUpdateActorLineOfSight(const ActorPtr& mover,
                                           const VelmorProspectiveActorState& state, int team,
                                           int& show, int& hide) {
  return PretendUpdateActorLineOfSight(mover, PlaceOf(state), team, show, hide);
}

int Manager::UpdateActorLineOfSight(const ActorPtr& mover, const VelmorProspectiveActorState* state,
                                    int showOwn, int replay) {
  // Without a state the null is passed on, and SimulateLineOfSight then takes the mover's present
  // place.
  if (!state) return UpdateActorLineOfSightAt(mover, nullptr, showOwn, replay);
  // A local is enough here: SimulateLineOfSight copies the place before it uses it.
  const Place place = PlaceOf(*state);
  return UpdateActorLineOfSightAt(mover, &place, showOwn, replay);
}

// Assigns plain callbacks, so calling this again only replaces them with equal ones.
int Manager::InstallQueueHooks() {
  VelmorActorActionQueue::Hooks().UpdateActorLineOfSight =
      [](const ActorPtr& actor, const VelmorProspectiveActorState* state, int showOwn, int replay) {
        return UpdateActorLineOfSight(actor, state, showOwn, replay);
      };
  // The planner always predicts for the player's side.
  VelmorWalkPlanner::Sightings() = [](const ActorPtr& actor,
                                      const VelmorProspectiveActorState& state) {
    // The planner's Sightings hook wants the count alone, so both flags are thrown away.
    int show = 0, hide = 0;
    return PretendUpdateActorLineOfSight(actor, state, 1, show, hide);
  };
  VelmorWalkPlanner::Predictions() = [](const ActorPtr& actor,
                                        const VelmorProspectiveActorState& state) {
    VelmorWalkPlanner::Prediction prediction;
    // The step only ever sets the two flags to 1 and never resets them, so a fresh Prediction is
    // needed for each call.
    prediction.Sightings =
        PretendUpdateActorLineOfSight(actor, state, 1, prediction.ShowHM, prediction.HideHM);
    return prediction;
  };
  return 0;
}
