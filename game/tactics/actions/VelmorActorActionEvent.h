#pragma once
// The base of every action event: one planned step of an order (a move, a turn, a stance change,
// an attack ...) that the action queue plays out over the game steps that follow. The queue
// starts an event when it becomes current, updates it once a step until it reports that it is
// done (or skips it while the hidden-movement screen is up), finishes it and destroys it.

#include <list>
#include <memory>
#include <optional>
#include <string>

#include "foundation/tv3d65/core/TVValueRecords.h"
#include "game/tactics/actions/VelmorProspectiveActorState.h"

class VelmorActor;
class VelmorActorActionEvent;

// The queue's list of events, oldest first.
using VelmorActionEventList = std::list<std::shared_ptr<VelmorActorActionEvent>>;

class VelmorActorActionEvent {
 public:
  static constexpr int STANCE_STANDING = VelmorProspectiveActorState::STANCE_STANDING;
  static constexpr int STANCE_DUCKED = VelmorProspectiveActorState::STANCE_DUCKED;
  static constexpr int STANCE_PRONE = VelmorProspectiveActorState::STANCE_PRONE;
  static constexpr int STANCE_RUNNING = VelmorProspectiveActorState::STANCE_RUNNING;
  static constexpr int STANCE_UNABLETOLIEPRONE =
      VelmorProspectiveActorState::STANCE_UNABLETOLIEPRONE;

  VelmorActorActionEvent() = default;
  virtual ~VelmorActorActionEvent() = default;
  VelmorActorActionEvent(const VelmorActorActionEvent&) = delete;
  VelmorActorActionEvent& operator=(const VelmorActorActionEvent&) = delete;

  // The event's own place in the queue's list while it is queued.
  std::optional<VelmorActionEventList::iterator> Link;
  // Seconds accumulated by Update.
  float Time = 0.0f;
  // Progress 0..1 where the event interpolates.
  float Tween = 0.0f;
  cTV_3DQUATERNION CurrentQuat{0.0f, 0.0f, 0.0f, 1.0f};
  cTV_3DVECTOR CurrentPosition{0.0f, 0.0f, 0.0f};
  // 1 once someone asked the event to end.
  int FinishOverride = 0;
  // The actor's state when the event started.
  std::optional<VelmorProspectiveActorState> StartState;

  // Plays one step; 1 when the event is complete.
  virtual int Update(const std::shared_ptr<VelmorActor>& actor, float dt) = 0;
  // Brings the event to its end state at once.
  virtual int Skip(const std::shared_ptr<VelmorActor>& actor) = 0;
  virtual int IsSkippable(const std::shared_ptr<VelmorActor>& /*actor*/) { return 1; }
  virtual int BindCameraWhenDone() { return 1; }
  virtual int PreventCameraMovingToBoundActor() { return 0; }
  // StartState = the actor's current state.
  virtual int Start(const std::shared_ptr<VelmorActor>& actor);
  virtual int Finish(const std::shared_ptr<VelmorActor>& /*actor*/) { return 0; }
  // One line naming the event for the silent debug channel.
  virtual std::string DebugMe() = 0;
  // Forgets the start state and leaves the queue's list.
  virtual int Destroy();
  int OverRideFinish() {
    FinishOverride = 1;
    return 0;
  }
  int HasBeenOverriden() const { return FinishOverride; }
  virtual int TriggersLOSEvents() { return 0; }
  // 1 for an event the queue goes on playing when no actor processes it and the current
  // controller has none bound (a cutscene, which ends when finished from outside).
  virtual int PlaysWithoutActor() { return 0; }
  virtual int CheckForLOSEvents(const std::shared_ptr<VelmorActor>& /*actor*/) { return 0; }
};

// The sight update queued where a planned walk or turn is cut because an enemy would come into
// view: updates the mover's line of sight when it starts, and is done in its first step.
class VelmorActorLOSUpdateActionEvent : public VelmorActorActionEvent {
 public:
  // How many soldiers the mover saw as the order was planned; -1 when not known.
  int SeenWhenPlanned = -1;

  int Start(const std::shared_ptr<VelmorActor>& actor) override;
  int Update(const std::shared_ptr<VelmorActor>& /*actor*/, float /*dt*/) override { return 1; }
  int Skip(const std::shared_ptr<VelmorActor>& actor) override { return Start(actor); }
  std::string DebugMe() override { return "VelmorActorLOSUpdateActionEvent"; }
};

// The trigger-zone update queued where a planned walk stops on entering an active zone: fires the
// zone the walker stands in, and is done at once.
class VelmorActorTriggersUpdateActionEvent : public VelmorActorActionEvent {
 public:
  int Update(const std::shared_ptr<VelmorActor>& actor, float dt) override;
  int Skip(const std::shared_ptr<VelmorActor>& actor) override { return Update(actor, 0.0f); }
  std::string DebugMe() override { return "VelmorActorTriggersUpdateActionEvent"; }
};
