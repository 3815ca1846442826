#pragma once
// The cutscene timeline. A cutscene is a script file: when the game plays one it first calls
// Start, which queues one play-cutscene action and begins the action queue, and then runs the
// script, which queues timed events through the builders below (nothing moves meanwhile). When
// the action queue reaches the play-cutscene action, that action calls ReallyStart and then
// UpdateAll once a step until it returns non-zero; skipping the action calls SkipToEnd. The end of
// a cutscene is itself an event whose Finish returns 1.
//
// Code that runs script callbacks which may ask for a cutscene brackets them with
// StartPendAllCutscenes / EndPendAllCutscenes: a request made meanwhile is deferred (to the game
// or to the action queue) and played later instead of in the middle of the callback.
//
// Never instantiated: everything is class-wide.

#include <functional>
#include <memory>
#include <string>

#include "game/script/cutscenes/VelmorCutsceneEvent.h"

class VelmorInterface;
class VelmorPathNode;
class VelmorWeapon;

class VelmorCutscene {
 public:
  VelmorCutscene() = delete;

  // What the events ask of services that live with other classes and may not be written yet.
  // Each is installed by its owner; an unset one takes the least that keeps a cutscene whole (see
  // VelmorCutscene.cpp). The class-wide reset leaves them unset.
  struct Services {
    // The actor's animated death (instant 0) or its death at once (instant 1).
    std::function<int(const std::shared_ptr<VelmorActor>&, int instant)> KillActor;
    // The weapon's Attack(actor, kind, target actor, target entity, 0, none, none, 1).
    std::function<int(const std::shared_ptr<VelmorWeapon>&, const std::shared_ptr<VelmorActor>&,
                      const std::shared_ptr<VelmorActor>&, const std::shared_ptr<VelmorEntity>&)>
        WeaponAttack;
    // Seconds a scripted shot takes, from the attacker's planned state (and the target's).
    std::function<float(const std::shared_ptr<VelmorWeapon>&, const std::shared_ptr<VelmorActor>&,
                        const std::shared_ptr<VelmorActor>&, const VelmorProspectiveActorState&,
                        const VelmorProspectiveActorState&)>
        AttackActorDuration;
    std::function<float(const std::shared_ptr<VelmorWeapon>&, const std::shared_ptr<VelmorActor>&,
                        const std::shared_ptr<VelmorEntity>&, const VelmorProspectiveActorState&)>
        AttackEntityDuration;
    std::function<float(const std::shared_ptr<VelmorActor>&)> DieAnimationLength;
    std::function<int(const std::string&, int)> SetNamedSwitch;
    // Action points of every actor of the team refilled.
    std::function<int(int team)> ReplenishAllActionPoints;
    // The name of the actor that last entered a trigger zone ("" for none).
    std::function<std::string()> LastTriggeredActorName;
  };
  static Services& Hooks();

  // ---- Class-wide state ----
  static VelmorCutsceneEventList& QueuedEvents();
  static VelmorCutsceneEventList& ActiveEvents();
  inline static int EventsPaused = 0;
  inline static float PauseAdjustment = 0.0f;
  inline static int SkippedToEnd = 0;
  inline static int PendAllCutscenes = 0;
  inline static int PendToGame = 0;
  inline static std::shared_ptr<VelmorInterface> CutsceneInterface;

  // ---- Operations ----
  static int Initialize(const std::shared_ptr<VelmorInterface>& interface);
  static int StartPendAllCutscenes(int toGame);
  static int EndPendAllCutscenes();
  static int Start(const std::shared_ptr<VelmorActor>& actor);
  static int ReallyStart();
  static int UpdateAll(float dt);
  static int SkipToEnd();
  static int ClearEventQueue();
  static VelmorProspectiveActorState GetActorStateAtTime(const std::shared_ptr<VelmorActor>& actor,
                                                         float time);
  static int PauseEvents(float amount);
  static int ResumeEvents();
  static std::string GetDebugInfo();
  // Back to the state at start-up (the class-state reset): both lists emptied, flags cleared.
  static void Reset();

  // ---- Builders: "time" is the start in seconds from the start of playback ----
  using ActorPtr = std::shared_ptr<VelmorActor>;
  using EntityPtr = std::shared_ptr<VelmorEntity>;
  using InvisiblePtr = std::shared_ptr<VelmorInvisibleActor>;
  using NodePtr = std::shared_ptr<VelmorPathNode>;
  using VirtualNodePtr = std::shared_ptr<VelmorVirtualPathNode>;

  static int RestoreCameraDefaults(float time);
  static int SetCameraDefaults(float time, float horizontal, float vertical, float radius);
  static int SetCameraToActor(float time, const ActorPtr& actor, int changeZoom,
                              int changeRotation);
  static int MoveCameraToActor(float time, const ActorPtr& actor, float duration, int easeMode);
  static int MoveCameraToActorEx(float time, const ActorPtr& actor, float duration, int easeMode,
                                 float horizontal, float vertical, float radius);
  static int SetCameraToEntity(float time, const EntityPtr& entity);
  static int MoveCameraToEntity(float time, const EntityPtr& entity, float duration, int easeMode);
  static int SetCameraToPathNode(float time, const VirtualNodePtr& node, int changeZoom,
                                 int changeRotation);
  static int MoveCameraToPathNode(float time, const VirtualNodePtr& node, float duration,
                                  int easeMode);
  static int ShakeCamera(float time, float power, float duration, int waitForShakeToFinish);
  static int ActorSpeak(float time, const ActorPtr& actor, const std::string& text, float duration,
                        int easeMode);
  static int ActorSpeakEx(float time, const ActorPtr& actor, const std::string& text,
                          float duration, int easeMode, float horizontal, float vertical,
                          float radius);
  static int InvisibleActorSpeak(float time, const InvisiblePtr& actor, const std::string& text,
                                 float duration, int easeMode);
  static int EntityOpen(float time, const EntityPtr& entity);
  static int EntityClose(float time, const EntityPtr& entity);
  static int EntityExplode(float time, const EntityPtr& entity);
  static int EntityDestroy(float time, const EntityPtr& entity);
  static int EntityEnable(float time, const EntityPtr& entity);
  static int EntityDisable(float time, const EntityPtr& entity);
  static int EntityPosition(float time, const EntityPtr& entity, const NodePtr& node);
  static int ActorPosition(float time, const ActorPtr& actor, int x, int z);
  static int ActorDirection(float time, const ActorPtr& actor, int direction);
  static int ActorEnable(float time, const ActorPtr& actor);
  static int ActorDisable(float time, const ActorPtr& actor);
  static int ActorDie(float time, const ActorPtr& actor);
  static int ActorDestroy(float time, const ActorPtr& actor);
  static int ActorSetAttackMode(float time, const ActorPtr& actor, int attackMode);
  static float ActorTurn(float time, const ActorPtr& actor, int fromDirection, int toDirection,
                         int steps);
  static float ActorChangeStance(float time, const ActorPtr& actor, int fromStance, int toStance);
  static float ActorWalk(float time, const ActorPtr& actor, int xOffset, int zOffset);
  static float ActorAttackActor(float time, const ActorPtr& attacker, const ActorPtr& target,
                                int moveCamera);
  static float ActorAttackEntity(float time, const ActorPtr& attacker, const EntityPtr& target,
                                 int moveCamera);
  static int SetNamedSwitch(float time, const std::string& name, int value);
  static int SetDynamicLighting(float time, float x1, float y1, float z1, float r1, float g1,
                                float b1, float x2, float y2, float z2, float r2, float g2,
                                float b2);
  static int UpdateLOS(float time);
  static int PauseMusic(float time);
  static int ResumeMusic(float time);
  static int FadeOut(float time, float duration);
  static int FadeIn(float time, float duration);
  static int EndCutscene(float time);

  // Adds the event at the front of the queue with the start time; returns it.
  template <class Event>
  static std::shared_ptr<Event> Queue(float time) {
    auto event = std::make_shared<Event>();
    event->TimeRemaining = time;
    AddToQueue(event);
    return event;
  }

 private:
  static void AddToQueue(const std::shared_ptr<VelmorCutsceneEvent>& event);
};
