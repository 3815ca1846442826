#pragma once
// The cutscene steps that act on actors, entities and weapons. The kinds that change where an
// actor stands, faces or how it stands report that change to the timeline's planner, so that
// later steps of the same script plan from the right place.

#include <memory>

#include "foundation/tv3d65/core/TVValueRecords.h"
#include "game/script/cutscenes/VelmorCutsceneEvent.h"

class VelmorPathNode;
class VelmorWeapon;

class ActorPositionEvent : public VelmorCutsceneEvent {
 public:
  std::shared_ptr<VelmorActor> Actor;
  int XPos = 0, ZPos = 0;
  int Start() override;
  int AffectsActor(const VelmorActor* actor) override;
  VelmorProspectiveActorState GetActorState(const VelmorProspectiveActorState& state) override;
  std::string Kind() const override { return "ActorPosition"; }
};

class ActorDirectionEvent : public VelmorCutsceneEvent {
 public:
  std::shared_ptr<VelmorActor> Actor;
  int Direction = 0;
  int Start() override;
  int AffectsActor(const VelmorActor* actor) override;
  VelmorProspectiveActorState GetActorState(const VelmorProspectiveActorState& state) override;
  std::string Kind() const override { return "ActorDirection"; }
};

class ActorEnableEvent : public VelmorCutsceneEvent {
 public:
  std::shared_ptr<VelmorActor> Actor;
  int Start() override;
  std::string Kind() const override { return "ActorEnable"; }
};

class ActorDisableEvent : public VelmorCutsceneEvent {
 public:
  std::shared_ptr<VelmorActor> Actor;
  int Start() override;
  std::string Kind() const override { return "ActorDisable"; }
};

class ActorDieEvent : public VelmorCutsceneEvent {
 public:
  std::shared_ptr<VelmorActor> Actor;
  int Start() override;
  int Skip() override;
  std::string Kind() const override { return "ActorDie"; }
};

class ActorDestroyEvent : public VelmorCutsceneEvent {
 public:
  std::shared_ptr<VelmorActor> Actor;
  int Start() override;
  std::string Kind() const override { return "ActorDestroy"; }
};

class ActorIdleEvent : public VelmorCutsceneEvent {
 public:
  std::shared_ptr<VelmorActor> Actor;
  int Start() override;
  std::string Kind() const override { return "ActorIdle"; }
};

class ActorWalkEvent : public VelmorCutsceneEvent {
 public:
  std::shared_ptr<VelmorPathNode> StartNode, EndNode;
  std::shared_ptr<VelmorActor> Actor;
  int XOffset = 0, ZOffset = 0;
  float AccumulatedTime = 0.0f;
  int Start() override;
  int Update(float dt) override;
  int Skip() override;
  int Finish() override;
  int AffectsActor(const VelmorActor* actor) override;
  VelmorProspectiveActorState GetActorState(const VelmorProspectiveActorState& state) override;
  std::string Kind() const override { return "ActorWalk"; }
};

class ActorChangeStanceEvent : public VelmorCutsceneEvent {
 public:
  std::shared_ptr<VelmorActor> Actor;
  int FromStance = 0, ToStance = 0;
  cTV_3DQUATERNION FromQuat{0.0f, 0.0f, 0.0f, 1.0f}, ToQuat{0.0f, 0.0f, 0.0f, 1.0f},
      CurrentQuat{0.0f, 0.0f, 0.0f, 1.0f};
  int Start() override;
  int Update(float dt) override;
  int Skip() override;
  int Finish() override;
  int AffectsActor(const VelmorActor* actor) override;
  VelmorProspectiveActorState GetActorState(const VelmorProspectiveActorState& state) override;
  std::string Kind() const override { return "ActorChangeStance"; }
};

class ActorTurnEvent : public VelmorCutsceneEvent {
 public:
  std::shared_ptr<VelmorActor> Actor;
  int ToDirection = 0, NumSteps = 0;
  cTV_3DQUATERNION FromQuat{0.0f, 0.0f, 0.0f, 1.0f}, ToQuat{0.0f, 0.0f, 0.0f, 1.0f},
      CurrentQuat{0.0f, 0.0f, 0.0f, 1.0f};
  cTV_3DVECTOR FromPos{0.0f, 0.0f, 0.0f}, ToPos{0.0f, 0.0f, 0.0f},
      CurrentPosition{0.0f, 0.0f, 0.0f};
  int DoPos = 0;
  int NumTurns = 0;
  float TurnTime = 0.0f;
  int Start() override;
  int Update(float dt) override;
  int Skip() override;
  int Finish() override;
  int AffectsActor(const VelmorActor* actor) override;
  VelmorProspectiveActorState GetActorState(const VelmorProspectiveActorState& state) override;
  std::string Kind() const override { return "ActorTurn"; }
};

class ActorAttackActorEvent : public VelmorCutsceneEvent {
 public:
  std::shared_ptr<VelmorActor> Actor;
  int ClearLineOfSight = 0;
  int Start() override;
  int Skip() override { return 0; }
  int AffectsActor(const VelmorActor* actor) override;
  std::string Kind() const override { return "ActorAttackActor"; }
};

class ActorAttackEntityEvent : public ActorAttackActorEvent {
 public:
  std::string Kind() const override { return "ActorAttackEntity"; }
};

class ActorSetAttackModeEvent : public VelmorCutsceneEvent {
 public:
  std::shared_ptr<VelmorActor> Actor;
  int NewAttackMode = 0;
  int Start() override;
  std::string Kind() const override { return "ActorSetAttackMode"; }
};

// The six entity steps differ only in what they ask of the entity.
class EntityOpenEvent : public VelmorCutsceneEvent {
 public:
  std::shared_ptr<VelmorEntity> Entity;
  int Start() override;
  std::string Kind() const override { return "EntityOpen"; }
};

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

class EntityPositionEvent : public VelmorCutsceneEvent {
 public:
  std::shared_ptr<VelmorEntity> Entity;
  std::shared_ptr<VelmorPathNode> PathNode;
  int Start() override;
  std::string Kind() const override { return "EntityPosition"; }
};

class WeaponFireEvent : public VelmorCutsceneEvent {
 public:
  std::shared_ptr<VelmorWeapon> Weapon;
  std::shared_ptr<VelmorActor> Actor, TargetActor;
  int Start() override;
  int Skip() override { return 0; }
  std::string Kind() const override { return "WeaponFire"; }
};

class WeaponFireAtEntityEvent : public VelmorCutsceneEvent {
 public:
  std::shared_ptr<VelmorWeapon> Weapon;
  std::shared_ptr<VelmorActor> Actor;
  std::shared_ptr<VelmorEntity> TargetEntity;
  int Start() override;
  int Skip() override { return 0; }
  std::string Kind() const override { return "WeaponFireAtEntity"; }
};
