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

// ---- Steps on one subject ----

// A step on one actor, entity, tile or invisible actor, kept under its kind's own name. Subject()
// reaches it whatever the kind; SubjectKind names the kind in the names of the steps' kinds.
template <class Object>
class VelmorSubjectEvent;

template <>
class VelmorSubjectEvent<VelmorActor> : public VelmorCutsceneEvent {
 public:
  std::shared_ptr<VelmorActor> Actor;
  std::shared_ptr<VelmorActor>& Subject() { return Actor; }
  static constexpr const char* SubjectKind = "Actor";
};

template <>
class VelmorSubjectEvent<VelmorEntity> : public VelmorCutsceneEvent {
 public:
  std::shared_ptr<VelmorEntity> Entity;
  std::shared_ptr<VelmorEntity>& Subject() { return Entity; }
  static constexpr const char* SubjectKind = "Entity";
};

template <>
class VelmorSubjectEvent<VelmorVirtualPathNode> : public VelmorCutsceneEvent {
 public:
  std::shared_ptr<VelmorVirtualPathNode> PathNode;
  std::shared_ptr<VelmorVirtualPathNode>& Subject() { return PathNode; }
  static constexpr const char* SubjectKind = "PathNode";
};

template <>
class VelmorSubjectEvent<VelmorInvisibleActor> : public VelmorCutsceneEvent {
 public:
  std::shared_ptr<VelmorInvisibleActor> Actor;
  std::shared_ptr<VelmorInvisibleActor>& Subject() { return Actor; }
  static constexpr const char* SubjectKind = "InvisibleActor";
};

// The camera put on the subject at once, by the zoom and rotation flags (the entity's step leaves
// them 0); a skip does the same.
template <class Object>
class SetCameraToEvent : public VelmorSubjectEvent<Object> {
 public:
  int ChangeZoom = 0, ChangeRotation = 0;
  int Start() override;
  std::string Kind() const override {
    return std::string("SetCameraTo") + VelmorSubjectEvent<Object>::SubjectKind;
  }
};

// The camera's glide to the subject over Duration, eased by EaseMode; a skip puts it there at
// once, but starts an entity's glide again.
template <class Object>
class MoveCameraToEvent : public VelmorSubjectEvent<Object> {
 public:
  int Start() override;
  int Skip() override;
  std::string Kind() const override {
    return std::string("MoveCameraTo") + VelmorSubjectEvent<Object>::SubjectKind;
  }
};

template <>
int MoveCameraToEvent<VelmorEntity>::Skip();

// A line in the dialogue box, said by the subject: the timeline waits for the player to close it.
template <class Speaker>
class VelmorLineEvent : public VelmorSubjectEvent<Speaker> {
 public:
  std::string Dialogue;
  int Start() override;
  int Skip() override;
  int Finish() override;
};

// The kinds and their Start, Skip and Finish are made once, in VelmorCutsceneEvents.cpp.
extern template class SetCameraToEvent<VelmorActor>;
extern template class SetCameraToEvent<VelmorEntity>;
extern template class SetCameraToEvent<VelmorVirtualPathNode>;
extern template class MoveCameraToEvent<VelmorActor>;
extern template class MoveCameraToEvent<VelmorEntity>;
extern template class MoveCameraToEvent<VelmorVirtualPathNode>;
extern template class MoveCameraToEvent<VelmorInvisibleActor>;
extern template class VelmorLineEvent<VelmorActor>;
extern template class VelmorLineEvent<VelmorInvisibleActor>;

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

using SetCameraToActorEvent = SetCameraToEvent<VelmorActor>;
using SetCameraToEntityEvent = SetCameraToEvent<VelmorEntity>;
using SetCameraToPathNodeEvent = SetCameraToEvent<VelmorVirtualPathNode>;
using MoveCameraToActorEvent = MoveCameraToEvent<VelmorActor>;
using MoveCameraToEntityEvent = MoveCameraToEvent<VelmorEntity>;
using MoveCameraToPathNodeEvent = MoveCameraToEvent<VelmorVirtualPathNode>;

// The camera glide that leads to a spoken line; the line itself is a DisplayDialogueEvent.
class ActorSpeakEvent : public MoveCameraToActorEvent {
 public:
  std::string Kind() const override { return "ActorSpeak"; }
};

// The glide to an actor that ends on the given angles and radius; a skip makes them the camera's
// defaults and puts it on the actor.
class MoveCameraToActorExEvent : public VelmorSubjectEvent<VelmorActor> {
 public:
  float VerticalTargetAngle = 0.0f, HorizontalTargetAngle = 0.0f, TargetRadius = 0.0f;
  int Start() override;
  int Skip() override;
  std::string Kind() const override { return "MoveCameraToActorEx"; }
};

class ActorSpeakExEvent : public MoveCameraToActorExEvent {
 public:
  std::string Kind() const override { return "ActorSpeakEx"; }
};

class InvisibleActorSpeakEvent : public MoveCameraToEvent<VelmorInvisibleActor> {
 public:
  std::string Kind() const override { return "InvisibleActorSpeak"; }
};

class DisplayDialogueEvent : public VelmorLineEvent<VelmorActor> {
 public:
  std::string Kind() const override { return "DisplayDialogue"; }
};

class DisplayInvisibleDialogueEvent : public VelmorLineEvent<VelmorInvisibleActor> {
 public:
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
