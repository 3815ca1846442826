#pragma once
// The enemies found willing to react (reaction fire) to one soldier's move, turn or attack while
// that order is planned, and their reaction attacks queued in the action queue. Never
// instantiated: the list is class-wide and lives only within the planning of one order.

#include <functional>
#include <list>
#include <memory>

#include "game/tactics/actions/VelmorProspectiveActorState.h"

class VelmorActor;

class VelmorPassiveAttackers {
 public:
  using ActorPtr = std::shared_ptr<VelmorActor>;
  using State = VelmorProspectiveActorState;

  VelmorPassiveAttackers() = delete;

  // The action-queue builders a reaction needs, installed by the queue's owner; unset ones pass
  // the state through unchanged.
  struct Services {
    std::function<State(const ActorPtr& next, const State&)> QueueSwitchProcessingActor;
    std::function<State(const ActorPtr& attacker, const ActorPtr& target, const State&, int wait)>
        QueuePassiveAttackActor;
  };
  static Services& Hooks();

  static int AddNewAttacker(const ActorPtr& actor);
  static int Clear();
  static int AnyQueued();
  // The reaction test: other team, ammunition, passive-attack points, range, a chance above 1,
  // then the deck (drawn only when all the rest pass).
  static int ActorWillPassiveAttack(VelmorActor& attacker, VelmorActor& mover);
  // Every soldier of the level that sees the mover and passes the test reacts; their attacks are
  // queued and the list emptied.
  static State FindAll(const State& state, const ActorPtr& mover);
  // One reaction attack for every listed soldier, each between switches of the processing actor;
  // only the first waits for nothing when allWait is 0. The list is kept.
  static State QueueAny(const State& state, const ActorPtr& mover, int allWait);

  static std::list<ActorPtr>& Attackers();
};
