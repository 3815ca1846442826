// The queue's builders for every action other than the body's moves: each appends its events and
// returns a plain clone of the state it was given, since none of them moves, turns or crouches
// the soldier. A camera binding may name no target (an entity off the grid has no tile): the
// camera then stays as it is.

#include <memory>

#include "foundation/core/Error.h"
#include "foundation/debug/TDebugger.h"
#include "game/actors/VelmorActor.h"
#include "game/tactics/actions/VelmorActorActionQueue.h"
#include "game/tactics/actions/VelmorOtherActionEvents.h"
#include "game/world/entities/VelmorEntity.h"

namespace {

using State = VelmorProspectiveActorState;

// One event appended, the state passed on unchanged.
State Append(const std::shared_ptr<VelmorActorActionEvent>& event, const State& state) {
  // Events are appended in call order, so a builder that needs two of them queues the earlier one
  // itself and passes the last one here.
  VelmorActorActionQueue::QueueAction(event);
  return state.Clone();
}

// A camera binding to the target, of whichever kind.
template <class Target>
State AppendCameraBinding(const std::shared_ptr<Target>& target, const State& state) {
  // The event type follows from the pointer's type, so actors, entities and path nodes each get
  // their own instantiation.
  auto event = std::make_shared<VelmorBindCameraEvent<Target>>();
  event->Target() = target;
  return Append(event, state);
}

}  // namespace

State VelmorActorActionQueue::QueueAttackActor(const ActorPtr& attacker, const ActorPtr& target,
                                               const State& state) {
  // Both pointers are checked before anything is queued, since the line of sight test below
  // dereferences them.
  velmor::CheckNotNull(attacker, "attacker");
  velmor::CheckNotNull(target, "target actor");
  auto attack = std::make_shared<VelmorActorAttackActorActionEvent>();
  attack->TargetActor = target;
  // Line of sight is settled now, while planning, and stored in the event. The state fills the
  // attacker's place, so the shot is judged from where the attacker will be after the steps
  // planned so far; the null leaves the target without a planned state.
  attack->ClearLineOfSight = attacker->WouldHavePhysicsLineOfSightToActor(*target, &state, nullptr);
  // The shields event goes in ahead of the attack, although the attack was built first. Swapping
  // the two would put the shot before the shields in the queue.
  QueueAction(std::make_shared<VelmorActorEnablePersonalShieldsActionEvent>());
  return Append(attack, state);
}

State VelmorActorActionQueue::QueueAttackEntity(const ActorPtr& attacker, const EntityPtr& entity,
                                                const State& state) {
  velmor::CheckNotNull(attacker, "attacker");
  velmor::CheckNotNull(entity, "target entity");
  auto attack = std::make_shared<VelmorActorAttackEntityActionEvent>();
  attack->TargetEntity = entity;
  // Only the attacker has a planned state here; the entity is passed without one.
  attack->ClearLineOfSight = attacker->WouldHavePhysicsLineOfSightToEntity(*entity, &state);
  QueueAction(std::make_shared<VelmorActorEnablePersonalShieldsActionEvent>());
  return Append(attack, state);
}

State VelmorActorActionQueue::QueuePassiveAttackActor(const ActorPtr& attacker,
                                                      const ActorPtr& target, const State& state,
                                                      int waitForBulletTrail) {
  velmor::CheckNotNull(attacker, "attacking actor");
  velmor::CheckNotNull(target, "target actor");
  auto attack = std::make_shared<VelmorActorPassiveAttackActorActionEvent>();
  // This event carries its attacker as well as its target, because the state being planned belongs
  // to the target. QueueAttackActor stores only the target and uses its attacker just for the line
  // of sight.
  attack->AttackingActor = attacker;
  attack->TargetActor = target;
  attack->WaitForBulletTrail = waitForBulletTrail;
  // The state is the target's: the shot is judged where the mover will be.
  attack->ClearLineOfSight = attacker->WouldHavePhysicsLineOfSightToActor(*target, nullptr, &state);
  QueueAction(std::make_shared<VelmorActorEnablePersonalShieldsActionEvent>());
  // What comes back is the target's state, not the attacker's, so the mover's plan can carry on
  // from it after the reaction shot.
  return Append(attack, state);
}

State VelmorActorActionQueue::QueueSwitchProcessingActor(const ActorPtr& next, const State& state) {
  auto event = std::make_shared<VelmorActorSwitchProcessingActorActionEvent>();
  // CheckNotNull hands back the pointer it tested, so the check and the assignment are one step,
  // done before the event is queued. The state returned still describes whomever it described
  // before: planning for the next actor needs that actor's own state.
  event->NextActor = velmor::CheckNotNull(next, "next actor");
  return Append(event, state);
}

State VelmorActorActionQueue::QueueUseEntity(const EntityPtr& entity, const State& state) {
  auto event = std::make_shared<VelmorActorUseEntityActionEvent>();
  event->TargetEntity = velmor::CheckNotNull(entity, "entity");
  return Append(event, state);
}

State VelmorActorActionQueue::QueueOpenInventory(const State& state) {
  return Append(std::make_shared<VelmorActorOpenInventoryActionEvent>(), state);
}

State VelmorActorActionQueue::QueueOpenEntityInventory(const EntityPtr& entity,
                                                       const State& state) {
  velmor::CheckNotNull(entity, "entity");
  auto open = std::make_shared<VelmorActorOpenEntityInventoryActionEvent>();
  open->EntityWithInventory = entity;
  auto close = std::make_shared<VelmorActorCloseEntityActionEvent>();
  close->Entity = entity;
  // Opening and closing are queued as a pair on the same entity, open first, so a caller does not
  // queue the close itself. QueueOpenActorInventory adds a single event with no closing
  // counterpart.
  QueueAction(open);
  return Append(close, state);
}

State VelmorActorActionQueue::QueueOpenActorInventory(const ActorPtr& other, const State& state) {
  auto event = std::make_shared<VelmorActorOpenActorInventoryActionEvent>();
  event->ActorWithInventory = velmor::CheckNotNull(other, "other actor");
  return Append(event, state);
}

State VelmorActorActionQueue::QueueShowHMInterface(const State& state) {
  return Append(std::make_shared<VelmorActorShowHMInterfaceActionEvent>(), state);
}

State VelmorActorActionQueue::QueueHideHMInterface(const State& state) {
  TDebugger::DebugLog("Queueing HideHMInterface");
  return Append(std::make_shared<VelmorActorHideHMInterfaceActionEvent>(), state);
}

// The actor argument is ignored and the event is given no soldier, so passing a different actor
// here makes no difference to what is queued.
State VelmorActorActionQueue::QueueSelectActor(const ActorPtr& /*actor*/, const State& state) {
  return Append(std::make_shared<VelmorActorSelectActorActionEvent>(), state);
}

// As with QueueSelectActor, the actor passed in has no effect on the event.
State VelmorActorActionQueue::QueueEnableMoveMode(const ActorPtr& /*actor*/, const State& state) {
  return Append(std::make_shared<VelmorActorEnableMoveModeActionEvent>(), state);
}

// The event carries no data, and QueuePassiveAttackActor does not queue it, so a caller that wants
// this setup before a reaction shot must add it first.
State VelmorActorActionQueue::QueueSetupPassiveAttack(const State& state) {
  return Append(std::make_shared<VelmorActorSetupPassiveAttackActionEvent>(), state);
}

State VelmorActorActionQueue::QueueSetupPassiveDefense(const State& state) {
  return Append(std::make_shared<VelmorActorSetupPassiveDefenseActionEvent>(), state);
}

// None of the three camera builders calls CheckNotNull, unlike the builders that take an attack
// target. Adding the check would turn a permitted missing target into an error.
State VelmorActorActionQueue::QueueBindCameraToActor(const ActorPtr& actor, const State& state) {
  return AppendCameraBinding(actor, state);
}

State VelmorActorActionQueue::QueueBindCameraToEntity(const EntityPtr& entity, const State& state) {
  return AppendCameraBinding(entity, state);
}

State VelmorActorActionQueue::QueueBindCameraToPathNode(const std::shared_ptr<VelmorPathNode>& node,
                                                        const State& state) {
  return AppendCameraBinding(node, state);
}
