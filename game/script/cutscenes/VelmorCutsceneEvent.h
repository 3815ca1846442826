#pragma once
// One timed step of a cutscene. The timeline (VelmorCutscene) queues it with a start time, counts
// that down each step, starts it, updates it once a step until it reports that it has finished,
// finishes it, and skips it when the player skips the cutscene. The kinds that act on actors,
// entities and weapons are in VelmorCutsceneActorEvents.h.

#include <list>
#include <memory>
#include <optional>
#include <string>

#include "game/tactics/actions/VelmorProspectiveActorState.h"

class VelmorActor;
class VelmorCutsceneEvent;
class VelmorEntity;
class VelmorGUICanvas;
class VelmorInvisibleActor;
class VelmorVirtualPathNode;

// The timeline's lists of events.
using VelmorCutsceneEventList = std::list<std::shared_ptr<VelmorCutsceneEvent>>;

class VelmorCutsceneEvent : public std::enable_shared_from_this<VelmorCutsceneEvent> {
 public:
  VelmorCutsceneEvent() = default;
  virtual ~VelmorCutsceneEvent() = default;
  VelmorCutsceneEvent(const VelmorCutsceneEvent&) = delete;
  VelmorCutsceneEvent& operator=(const VelmorCutsceneEvent&) = delete;

  // Entries in the timeline's queued and active lists; at most one is set.
  std::optional<VelmorCutsceneEventList::iterator> Link;
  std::optional<VelmorCutsceneEventList::iterator> ActiveLink;
  // Seconds until the start: counts down while queued, keeps its value once started.
  float TimeRemaining = 0.0f;
  float Time = 0.0f;
  float Tween = 0.0f;
  float Duration = 0.0f;
  int EaseMode = 0;

  virtual int Start() { return 0; }
  // Non-zero ends the cutscene.
  virtual int Finish() { return 0; }
  // 1 while still running, 0 once finished.
  virtual int Update(float /*dt*/) { return 0; }
  virtual int Skip() { return Start(); }
  virtual int AffectsActor(const VelmorActor* /*actor*/) { return 0; }
  virtual VelmorProspectiveActorState GetActorState(const VelmorProspectiveActorState& state) {
    return state.Clone();
  }
  // Moves the event from the queued list to the end of the active list.
  int MakeActive();
  // Leaves whichever list holds the event.
  int Done();
  // A short name for the debug console and the tests.
  virtual std::string Kind() const = 0;
};

// ---- Control and presentation ----

class EndCutsceneEvent : public VelmorCutsceneEvent {
 public:
  int Start() override;
  int Skip() override;
  int Finish() override;
  std::string Kind() const override { return "EndCutscene"; }
};

class UpdateLOSEvent : public VelmorCutsceneEvent {
 public:
  int Start() override;
  std::string Kind() const override { return "UpdateLOS"; }
};

class SetCameraToActorEvent : public VelmorCutsceneEvent {
 public:
  std::shared_ptr<VelmorActor> Actor;
  int ChangeZoom = 0, ChangeRotation = 0;
  int Start() override;
  std::string Kind() const override { return "SetCameraToActor"; }
};

class MoveCameraToActorEvent : public VelmorCutsceneEvent {
 public:
  std::shared_ptr<VelmorActor> Actor;
  int Start() override;
  int Skip() override;
  std::string Kind() const override { return "MoveCameraToActor"; }
};

// The camera glide that leads to a spoken line; the line itself is a DisplayDialogueEvent.
class ActorSpeakEvent : public MoveCameraToActorEvent {
 public:
  std::string Kind() const override { return "ActorSpeak"; }
};

class MoveCameraToActorExEvent : public VelmorCutsceneEvent {
 public:
  std::shared_ptr<VelmorActor> Actor;
  float VerticalTargetAngle = 0.0f, HorizontalTargetAngle = 0.0f, TargetRadius = 0.0f;
  int Start() override;
  int Skip() override;
  std::string Kind() const override { return "MoveCameraToActorEx"; }
};

class ActorSpeakExEvent : public MoveCameraToActorExEvent {
 public:
  std::string Kind() const override { return "ActorSpeakEx"; }
};

class SetCameraToEntityEvent : public VelmorCutsceneEvent {
 public:
  std::shared_ptr<VelmorEntity> Entity;
  int Start() override;
  std::string Kind() const override { return "SetCameraToEntity"; }
};

class MoveCameraToEntityEvent : public VelmorCutsceneEvent {
 public:
  std::shared_ptr<VelmorEntity> Entity;
  int Start() override;
  std::string Kind() const override { return "MoveCameraToEntity"; }
};

class SetCameraToPathNodeEvent : public VelmorCutsceneEvent {
 public:
  std::shared_ptr<VelmorVirtualPathNode> PathNode;
  int ChangeRotation = 0, ChangeZoom = 0;
  int Start() override;
  std::string Kind() const override { return "SetCameraToPathNode"; }
};

class MoveCameraToPathNodeEvent : public VelmorCutsceneEvent {
 public:
  std::shared_ptr<VelmorVirtualPathNode> PathNode;
  int Start() override;
  int Skip() override;
  std::string Kind() const override { return "MoveCameraToPathNode"; }
};

class InvisibleActorSpeakEvent : public VelmorCutsceneEvent {
 public:
  std::shared_ptr<VelmorInvisibleActor> Actor;
  int Start() override;
  int Skip() override;
  std::string Kind() const override { return "InvisibleActorSpeak"; }
};

class DisplayDialogueEvent : public VelmorCutsceneEvent {
 public:
  std::shared_ptr<VelmorActor> Actor;
  std::string Dialogue;
  int Start() override;
  int Skip() override;
  int Finish() override;
  std::string Kind() const override { return "DisplayDialogue"; }
};

class DisplayInvisibleDialogueEvent : public VelmorCutsceneEvent {
 public:
  std::shared_ptr<VelmorInvisibleActor> Actor;
  std::string Dialogue;
  int Start() override;
  int Skip() override;
  int Finish() override;
  std::string Kind() const override { return "DisplayInvisibleDialogue"; }
};

class SetCameraDefaultsEvent : public VelmorCutsceneEvent {
 public:
  float HorizontalAngle = 0.0f, VerticalAngle = 0.0f, Radius = 0.0f;
  int Start() override;
  std::string Kind() const override { return "SetCameraDefaults"; }
};

class RestoreCameraDefaultsEvent : public VelmorCutsceneEvent {
 public:
  int Start() override;
  std::string Kind() const override { return "RestoreCameraDefaults"; }
};

class DynamicLightEvent : public VelmorCutsceneEvent {
 public:
  float LightOneXDir = 0.0f, LightOneYDir = 0.0f, LightOneZDir = 0.0f;
  float LightOneRed = 0.0f, LightOneGreen = 0.0f, LightOneBlue = 0.0f;
  float LightTwoXDir = 0.0f, LightTwoYDir = 0.0f, LightTwoZDir = 0.0f;
  float LightTwoRed = 0.0f, LightTwoGreen = 0.0f, LightTwoBlue = 0.0f;
  int Start() override;
  std::string Kind() const override { return "DynamicLight"; }
};

// The camera-fade interface's canvas, looked up on the first start of either fade and kept.
class FadeOutEvent : public VelmorCutsceneEvent {
 public:
  int Start() override;
  int Update(float dt) override;
  std::string Kind() const override { return "FadeOut"; }
  static VelmorGUICanvas*& FadeCanvas();
};

class FadeInEvent : public VelmorCutsceneEvent {
 public:
  int Start() override;
  int Skip() override;
  int Update(float dt) override;
  int Finish() override;
  std::string Kind() const override { return "FadeIn"; }
  static VelmorGUICanvas*& FadeCanvas();
};

class SetNamedSwitchEvent : public VelmorCutsceneEvent {
 public:
  std::string SwitchName;
  int SwitchValue = 0;
  int Start() override;
  std::string Kind() const override { return "SetNamedSwitch"; }
};

class PauseMusicEvent : public VelmorCutsceneEvent {
 public:
  int Start() override;
  std::string Kind() const override { return "PauseMusic"; }
};

class ResumeMusicEvent : public VelmorCutsceneEvent {
 public:
  int Start() override;
  std::string Kind() const override { return "ResumeMusic"; }
};

class ShakeCameraEvent : public VelmorCutsceneEvent {
 public:
  int WaitForShakeToFinish = 0;
  float Power = 0.0f;
  int Start() override;
  int Skip() override;
  int Update(float dt) override;
  std::string Kind() const override { return "ShakeCamera"; }
};
