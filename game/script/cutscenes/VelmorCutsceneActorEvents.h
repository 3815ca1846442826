/*
 * Defines one class for each kind of scripted step on an actor, an entity or a weapon. A step is
 * created with default fields, put in the queue and then filled in by the code that queued it; it
 * acts on the world only when playback calls Start or Skip. Timed steps also override Update and
 * Finish, and keep their progress in their own fields, so a step object serves one playing.
 */
#pragma once
// The cutscene steps that act on actors, entities and weapons. The kinds that change where an
// actor stands, faces or how it stands report that change to the timeline's planner, so that
// later steps of the same script plan from the right place.

#include <memory>

#include "foundation/tv3d65/core/TVValueRecords.h"
#include "game/script/cutscenes/VelmorCutsceneEvent.h"

class VelmorPathNode;
class VelmorWeapon;

// The seconds the actor takes to walk one tile in a stance (VelmorProspectiveActorState's
// STANCE_ values): a scripted walk's duration and its animation's speed are made from it.
float VelmorCutsceneMoveTime(const VelmorActor& actor, int stance);

// A step that affects its own actor: the timeline's planner reads it (GetActorState) when it plans
// that actor's later steps.
class VelmorPlannedActorEvent : public VelmorSubjectEvent<VelmorActor> {
 public:
  int AffectsActor(const VelmorActor* actor) override;
};

class ActorPositionEvent : public VelmorPlannedActorEvent {
 public:
  // Grid coordinates, not world ones. They are checked against the level's grid when the step
  // runs.
  int XPos = 0, ZPos = 0;
  int Start() override;
  VelmorProspectiveActorState GetActorState(const VelmorProspectiveActorState& state) override;
  std::string Kind() const override { return "ActorPosition"; }
};

class ActorDirectionEvent : public VelmorPlannedActorEvent {
 public:
  int Direction = 0;
  int Start() override;
  VelmorProspectiveActorState GetActorState(const VelmorProspectiveActorState& state) override;
  std::string Kind() const override { return "ActorDirection"; }
};

// Not a planned step: enabling an actor changes neither its tile, its direction nor its stance.
class ActorEnableEvent : public VelmorSubjectEvent<VelmorActor> {
 public:
  int Start() override;
  std::string Kind() const override { return "ActorEnable"; }
};

class ActorDisableEvent : public VelmorSubjectEvent<VelmorActor> {
 public:
  int Start() override;
  std::string Kind() const override { return "ActorDisable"; }
};

class ActorDieEvent : public VelmorSubjectEvent<VelmorActor> {
 public:
  int Start() override;
  int Skip() override;
  std::string Kind() const override { return "ActorDie"; }
};

class ActorDestroyEvent : public VelmorSubjectEvent<VelmorActor> {
 public:
  int Start() override;
  std::string Kind() const override { return "ActorDestroy"; }
};

class ActorIdleEvent : public VelmorSubjectEvent<VelmorActor> {
 public:
  int Start() override;
  std::string Kind() const override { return "ActorIdle"; }
};

class ActorWalkEvent : public VelmorPlannedActorEvent {
 public:
  // Both are null until Start sets them. Skip takes a null EndNode to mean that the walk has not
  // started.
  std::shared_ptr<VelmorPathNode> StartNode, EndNode;
  // Counted in tiles from where the actor stands when the walk starts.
  int XOffset = 0, ZOffset = 0;
  float AccumulatedTime = 0.0f;
  int Start() override;
  int Update(float dt) override;
  int Skip() override;
  int Finish() override;
  VelmorProspectiveActorState GetActorState(const VelmorProspectiveActorState& state) override;
  std::string Kind() const override { return "ActorWalk"; }
};

class ActorChangeStanceEvent : public VelmorPlannedActorEvent {
 public:
  int FromStance = 0, ToStance = 0;
  // All three default to no rotation. FromQuat and ToQuat are fixed when the step is queued;
  // CurrentQuat holds the latest blend of them.
  cTV_3DQUATERNION FromQuat{0.0f, 0.0f, 0.0f, 1.0f}, ToQuat{0.0f, 0.0f, 0.0f, 1.0f},
      CurrentQuat{0.0f, 0.0f, 0.0f, 1.0f};
  int Start() override;
  int Update(float dt) override;
  int Skip() override;
  int Finish() override;
  VelmorProspectiveActorState GetActorState(const VelmorProspectiveActorState& state) override;
  std::string Kind() const override { return "ActorChangeStance"; }
};

class ActorTurnEvent : public VelmorPlannedActorEvent {
 public:
  // NumSteps is the step count of a prone turn; other turns record theirs in NumTurns. Either way
  // the time is already in Duration.
  int ToDirection = 0, NumSteps = 0;
  cTV_3DQUATERNION FromQuat{0.0f, 0.0f, 0.0f, 1.0f}, ToQuat{0.0f, 0.0f, 0.0f, 1.0f},
      CurrentQuat{0.0f, 0.0f, 0.0f, 1.0f};
  // Filled in for prone turns only, where a new direction can change the height at which the body
  // lies.
  cTV_3DVECTOR FromPos{0.0f, 0.0f, 0.0f}, ToPos{0.0f, 0.0f, 0.0f},
      CurrentPosition{0.0f, 0.0f, 0.0f};
  // 1 makes Update and Finish set the position as well as the orientation. With 0 the turn leaves
  // the actor's position alone.
  int DoPos = 0;
  int NumTurns = 0;
  // Seconds for one step of the turn. Four steps of 0.25 make a Duration of 1.
  float TurnTime = 0.0f;
  int Start() override;
  int Update(float dt) override;
  int Skip() override;
  int Finish() override;
  VelmorProspectiveActorState GetActorState(const VelmorProspectiveActorState& state) override;
  std::string Kind() const override { return "ActorTurn"; }
};

// Plays the attack animation only. The shot and the target's death are steps of their own, queued
// beside this one.
class ActorAttackActorEvent : public VelmorPlannedActorEvent {
 public:
  int ClearLineOfSight = 0;
  int Start() override;
  // A skipped attack plays no animation. The target still dies, through the Skip of its own
  // ActorDieEvent.
  int Skip() override { return 0; }
  std::string Kind() const override { return "ActorAttackActor"; }
};

// Start is inherited, so the two attack steps behave alike and differ only in Kind.
class ActorAttackEntityEvent : public ActorAttackActorEvent {
 public:
  std::string Kind() const override { return "ActorAttackEntity"; }
};

class ActorSetAttackModeEvent : public VelmorSubjectEvent<VelmorActor> {
 public:
  int NewAttackMode = 0;
  int Start() override;
  std::string Kind() const override { return "ActorSetAttackMode"; }
};

// The six entity steps differ only in what they ask of the entity.
class EntityOpenEvent : public VelmorSubjectEvent<VelmorEntity> {
 public:
  int Start() override;
  std::string Kind() const override { return "EntityOpen"; }
};

// The base supplies the subject, but also a Start that opens the entity. A kind derived from it
// must override Start, and a cast to EntityOpenEvent matches it too.
class EntityCloseEvent : public EntityOpenEvent {
 public:
  int Start() override;
  std::string Kind() const override { return "EntityClose"; }
};

class EntityExplodeEvent : public EntityOpenEvent {
 public:
  int Start() override;
  std::string Kind() const override { return "EntityExplode"; }
};

class EntityDestroyEvent : public EntityOpenEvent {
 public:
  int Start() override;
  std::string Kind() const override { return "EntityDestroy"; }
};

class EntityEnableEvent : public EntityOpenEvent {
 public:
  int Start() override;
  std::string Kind() const override { return "EntityEnable"; }
};

class EntityDisableEvent : public EntityOpenEvent {
 public:
  int Start() override;
  std::string Kind() const override { return "EntityDisable"; }
};

class EntityPositionEvent : public VelmorSubjectEvent<VelmorEntity> {
 public:
  std::shared_ptr<VelmorPathNode> PathNode;
  int Start() override;
  std::string Kind() const override { return "EntityPosition"; }
};

// A scripted shot of the actor's weapon, fired through the cutscene's weapon-attack service.
class VelmorWeaponFireEvent : public VelmorSubjectEvent<VelmorActor> {
 public:
  // Taken from the attacker when the step is queued, so a later change of the attacker's weapon
  // does not alter the shot.
  std::shared_ptr<VelmorWeapon> Weapon;
  // No shot is fired when the cutscene is skipped.
  int Skip() override { return 0; }

 protected:
  // The callers here fill in one target and pass null for the other.
  int Fire(const std::shared_ptr<VelmorActor>& targetActor,
           const std::shared_ptr<VelmorEntity>& targetEntity);
};

class WeaponFireEvent : public VelmorWeaponFireEvent {
 public:
  std::shared_ptr<VelmorActor> TargetActor;
  int Start() override { return Fire(TargetActor, nullptr); }
  std::string Kind() const override { return "WeaponFire"; }
};

class WeaponFireAtEntityEvent : public VelmorWeaponFireEvent {
 public:
  std::shared_ptr<VelmorEntity> TargetEntity;
  int Start() override { return Fire(nullptr, TargetEntity); }
  std::string Kind() const override { return "WeaponFireAtEntity"; }
};
