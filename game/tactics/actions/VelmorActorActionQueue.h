#pragma once
// The one action queue of the process. An order is planned in full before anything moves: the
// builders append events while working on prospective states of the actor, then Begin hands the
// queue to the actor and the game becomes busy. The actors' per-step update then plays one event
// at a time (started, updated once a step until done, finished, destroyed); when the list is empty
// the queue finishes: the game leaves its busy state, sight and reachable tiles are recomputed and
// a pending cutscene is handed to the game.
//
// Never instantiated: everything is class-wide.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/actors/VelmorActionModes.h"
#include "game/tactics/actions/VelmorActorActionEvent.h"
#include "game/tactics/actions/VelmorProspectiveActorState.h"

class VelmorActor;
class VelmorEntity;
class VelmorPathNode;

class VelmorActorActionQueue : public VelmorActionModes {
 public:
  using ActorPtr = std::shared_ptr<VelmorActor>;
  using EntityPtr = std::shared_ptr<VelmorEntity>;
  using NodeArray = std::vector<std::shared_ptr<VelmorPathNode>>;
  using State = VelmorProspectiveActorState;

  static constexpr int TEAM_GOODIES = 1;
  // Computer soldiers' events are resolved at once while the hidden-movement screen is up.
  static constexpr int EnableSuperSkip = 1;
  // 0: only prone movers take the tile's crawl orientation.
  static constexpr int AlwaysOrientOnSlopes = 0;

  VelmorActorActionQueue() = delete;

  // What the queue asks of the game shell, the players and the sight system. Each is installed by
  // its owner; an unset one does nothing. The class-wide reset leaves them unset.
  struct Services {
    // The game's busy state: entered by Begin (the argument moves the camera to the bound actor),
    // left through CancelBusy when the queue ends (the game then waits for the level to settle).
    std::function<int(int moveCamera)> SetBusy;
    std::function<int()> CancelBusy;
    // The game's bind-camera-when-done flag, set as each event ends.
    std::function<void(int flag)> SetBindCameraWhenDone;
    // The actor's reachable tiles are to be recomputed (actor, show).
    std::function<int(const ActorPtr&, int)> CalculatePathsNeeded;
    std::function<int(const std::string&)> SetPendingCutscene;
    // DisableActorShields on every player, and the list of reaction-fire candidates emptied.
    std::function<int()> DisableAllActorShields;
    std::function<int()> ClearPassiveAttackers;
    // The unit scanner is to be redrawn.
    std::function<int()> MarkUnitScannerForRedraw;
    // The sight system's UpdateActorLineOfSight(actor, state or null, Int, Int): the actor's sight
    // from where the state puts it (its real place when null).
    std::function<int(const ActorPtr&, const State*, int, int)> UpdateActorLineOfSight;

    // ---- The actor rules the attack and passive-mode events drive ----
    // Installed with the others in VelmorGame::SetupGraphicsEngine, forwarding to VelmorActor's
    // operations of the same names.
    // UpdateAttackInProgress(attacker, progress, target, in/out shot index): fires the pending
    // shots of a soldier-on-soldier attack; 1 when the attack is complete.
    std::function<int(const ActorPtr&, float, const ActorPtr&, int*)> UpdateAttackInProgress;
    // MeleeAttack(attacker, target kind, target actor, target entity, completion flag or null):
    // resolves a blow at once. Unset, a melee blow resolves nothing.
    std::function<int(const ActorPtr&, int, const ActorPtr&, const EntityPtr&, int*)> MeleeAttack;
    // All remaining action points become passive-attack (passive-defence) points. Unset, the
    // events move the points themselves.
    std::function<int(const ActorPtr&)> SetupPassiveAttackMode;
    std::function<int(const ActorPtr&)> SetupPassiveDefenseMode;
  };
  static Services& Hooks();

  // ---- Builders: append events, return the state after them; the given state is unchanged ----
  // One move along `nodes` (a straight run in walking order) of `steps` tile steps.
  static State QueueMove(const ActorPtr& actor, const NodeArray& nodes, int steps, float distance,
                         const State& state);
  static State QueueTurn(const ActorPtr& actor, int fromDirection, int toDirection, int turns,
                         const State& state);
  static State QueueStanceChange(int fromStance, int toStance, const State& state);
  // `seenWhenPlanned`: how many soldiers the mover saw as the order was planned (-1: not known).
  static State QueueLOSUpdate(const State& state, int seenWhenPlanned = -1);
  // A trigger-zone update at that point of the plan.
  static State QueueTriggersUpdate(const State& state);
  // The action that plays the cutscene whose events the timeline holds (the actor is not used).
  static State QueuePlayCutscene(const ActorPtr& actor, const State& state);
  // Shields up, then the attack (its line of fire judged from the state).
  static State QueueAttackActor(const ActorPtr& attacker, const ActorPtr& target,
                                const State& state);
  static State QueueAttackEntity(const ActorPtr& attacker, const EntityPtr& entity,
                                 const State& state);
  // Reaction fire at the target in `state` (the target's); `waitForBulletTrail` 1 holds the queue
  // until the shot's trail arrives.
  static State QueuePassiveAttackActor(const ActorPtr& attacker, const ActorPtr& target,
                                       const State& state, int waitForBulletTrail);
  // Hands the running queue to `next` (reaction fire plays for the reacting soldier).
  static State QueueSwitchProcessingActor(const ActorPtr& next, const State& state);
  static State QueueUseEntity(const EntityPtr& entity, const State& state);
  // The inventory screens: the ground under the actor, a container (opened, then closed), or
  // another soldier's inventory beside the actor's.
  static State QueueOpenInventory(const State& state);
  static State QueueOpenEntityInventory(const EntityPtr& entity, const State& state);
  static State QueueOpenActorInventory(const ActorPtr& other, const State& state);
  static State QueueShowHMInterface(const State& state);
  static State QueueHideHMInterface(const State& state);
  // The actor arguments are not used: the events act on the soldier the queue plays for.
  static State QueueSelectActor(const ActorPtr& actor, const State& state);
  static State QueueEnableMoveMode(const ActorPtr& actor, const State& state);
  static State QueueSetupPassiveAttack(const State& state);
  static State QueueSetupPassiveDefense(const State& state);
  static State QueueBindCameraToActor(const ActorPtr& actor, const State& state);
  static State QueueBindCameraToEntity(const EntityPtr& entity, const State& state);
  static State QueueBindCameraToPathNode(const std::shared_ptr<VelmorPathNode>& node,
                                         const State& state);

  // ---- Processing ----
  // Appends the event; returns its index.
  static int QueueAction(const std::shared_ptr<VelmorActorActionEvent>& event);
  // Takes a queued event out of the list (an event's Destroy).
  static int Unlink(VelmorActionEventList::iterator link);
  static int Begin(const ActorPtr& actor, int quiet);
  // One game step for the actor processing the queue.
  static int Update(const ActorPtr& actor, float dt);
  // A step in which no actor processes the queue.
  static int NoUpdate(float dt);
  // What the actors' per-step update does once a step: Update with the last of the actors whose
  // action mode is busy and whose busy mode is processing-queue, else NoUpdate.
  static int UpdateForActors(const std::vector<ActorPtr>& actors, float dt);
  static int Finish(const ActorPtr& actor);
  static int ShortCircuit(const ActorPtr& actor);
  static int BeginSwitch(const ActorPtr& actor);
  static int FinishSwitch(const ActorPtr& actor);
  // Ends the current event at its next step (the inventory screens when they close).
  static int FinishCurrent();
  // Stops the move or turn being played for the actor where it has got to (a move on the last tile
  // it reached, a turn at the facing of its last whole step) and drops every event, none finished;
  // the caller then finishes the queue. 1 when a move or turn was cut, else 0 and nothing changes.
  static int CutShort(const ActorPtr& actor);
  static int CanSkip();
  static int SetPendingCutscene(const std::string& name);
  static int SetLeftOver(float seconds);
  static int DebugList();

  // ---- State ----
  static std::shared_ptr<VelmorActorActionEvent>& CurrentActionEvent();
  static const VelmorActionEventList& Events();
  static int Count() { return static_cast<int>(Events().size()); }
  // 1 while an event is being played.
  static int IsProcessing() { return CurrentActionEvent() ? 1 : 0; }
  static std::string& PendingCutscene();
  static int& HiddenMovementInterfaceShowing();
  static int CameraFlag();

  // Back to the state at start-up (the class-state reset).
  static void Reset();

 private:
  // Drops the current event and every queued one without finishing them.
  static void DropAll();
  static int FinishCommon(const ActorPtr& actor, bool full);
};
