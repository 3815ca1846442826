#pragma once
// The action events other than the body's moves: inventories, using and closing entities, attacks
// and reaction fire, the hidden-movement screen, selecting a soldier, binding the camera, handing
// the queue to another soldier, shields, the passive modes and going back to move mode. Most are
// done in the step after they start; the inventory events wait until the inventory screen closes
// (FinishCurrent); attacks follow the attack animation.

#include <memory>
#include <string>

#include "game/tactics/actions/VelmorActorActionEvent.h"

class VelmorEntity;
class VelmorPathNode;

// The share of the actor's current animation played after `seconds`, at 30 frames a second: 0 at
// the first frame, 1 at the last.
float VelmorAttackAnimationProgress(const VelmorActor& actor, float seconds);

// Opens the inventory screen on a theme when the actor can afford it; the screen's close ends it.
class VelmorActorOpenInventoryBaseEvent : public VelmorActorActionEvent {
 public:
  static constexpr int InventoryAPCost = 5;
  // Pays, shows and fills the screen with the theme MakeTheme gives; ends at once when the actor
  // cannot afford it.
  int Start(const std::shared_ptr<VelmorActor>& actor) override;
  int Update(const std::shared_ptr<VelmorActor>& actor, float dt) override;
  int Skip(const std::shared_ptr<VelmorActor>& actor) override;

 protected:
  virtual int MakeTheme(const std::shared_ptr<VelmorActor>& actor) = 0;
};

class VelmorActorOpenActorInventoryActionEvent : public VelmorActorOpenInventoryBaseEvent {
 public:
  std::shared_ptr<VelmorActor> ActorWithInventory;
  std::string DebugMe() override { return "VelmorActorOpenActorInventoryActionEvent"; }

 protected:
  int MakeTheme(const std::shared_ptr<VelmorActor>& actor) override;
};

class VelmorActorOpenEntityInventoryActionEvent : public VelmorActorOpenInventoryBaseEvent {
 public:
  std::shared_ptr<VelmorEntity> EntityWithInventory;
  int Start(const std::shared_ptr<VelmorActor>& actor) override;
  int Skip(const std::shared_ptr<VelmorActor>& actor) override;
  std::string DebugMe() override { return "VelmorActorOpenEntityInventoryActionEvent"; }

 protected:
  int MakeTheme(const std::shared_ptr<VelmorActor>& actor) override;
};

class VelmorActorOpenInventoryActionEvent : public VelmorActorOpenInventoryBaseEvent {
 public:
  std::string DebugMe() override { return "VelmorActorOpenInventoryActionEvent"; }

 protected:
  int MakeTheme(const std::shared_ptr<VelmorActor>& actor) override;
};

class VelmorActorCloseEntityActionEvent : public VelmorActorActionEvent {
 public:
  std::shared_ptr<VelmorEntity> Entity;
  int Update(const std::shared_ptr<VelmorActor>& actor, float dt) override;
  int Skip(const std::shared_ptr<VelmorActor>& /*actor*/) override { return 0; }
  std::string DebugMe() override { return "VelmorActorCloseEntityActionEvent"; }
};

class VelmorActorUseEntityActionEvent : public VelmorActorActionEvent {
 public:
  std::shared_ptr<VelmorEntity> TargetEntity;
  int Start(const std::shared_ptr<VelmorActor>& actor) override;
  int Update(const std::shared_ptr<VelmorActor>& /*actor*/, float /*dt*/) override { return 1; }
  int Skip(const std::shared_ptr<VelmorActor>& /*actor*/) override { return 0; }
  std::string DebugMe() override { return "VelmorActorUseEntityActionEvent"; }
};

// What the attack on an actor and the attack on an entity share: the attack is paid and its
// animation begun at the start, and it plays out to its end. The attacks leave the camera where
// the attack's framing put it.
class VelmorActorAttackActionEvent : public VelmorActorActionEvent {
 public:
  int NextAttackIndex = 0;
  int ClearLineOfSight = 0;
  int Start(const std::shared_ptr<VelmorActor>& actor) override;
  int Skip(const std::shared_ptr<VelmorActor>& /*actor*/) override { return 0; }
  // Resolving an attack at once would be skipping it: its points are paid when it starts, and a
  // skip fires nothing. It plays out even while the hidden-movement screen hides the attacker.
  int IsSkippable(const std::shared_ptr<VelmorActor>& /*actor*/) override { return 0; }
  int BindCameraWhenDone() override { return 0; }
  int PreventCameraMovingToBoundActor() override { return 1; }

 protected:
  // An attack called off before it starts is neither paid nor played.
  virtual bool CalledOff() const { return false; }
  // The share of the attack animation played once `dt` more seconds have passed.
  float Played(const VelmorActor& actor, float dt);
};

class VelmorActorAttackActorActionEvent : public VelmorActorAttackActionEvent {
 public:
  std::shared_ptr<VelmorActor> TargetActor;
  // 1 when the attacker was killed or stunned before its turn came (by reaction fire).
  int AttackerDeadOrStunned = 0;
  int Start(const std::shared_ptr<VelmorActor>& actor) override;
  int Update(const std::shared_ptr<VelmorActor>& actor, float dt) override;
  std::string DebugMe() override { return "VelmorActorAttackActorActionEvent"; }

 protected:
  bool CalledOff() const override { return AttackerDeadOrStunned == 1; }
};

class VelmorActorAttackEntityActionEvent : public VelmorActorAttackActionEvent {
 public:
  std::shared_ptr<VelmorEntity> TargetEntity;
  int Update(const std::shared_ptr<VelmorActor>& actor, float dt) override;
  std::string DebugMe() override { return "VelmorActorAttackEntityActionEvent"; }
};

// One reaction shot; it plays for the reacting soldier, whom a switch of the processing actor has
// made the queue's actor.
class VelmorActorPassiveAttackActorActionEvent : public VelmorActorActionEvent {
 public:
  std::shared_ptr<VelmorActor> AttackingActor;
  std::shared_ptr<VelmorActor> TargetActor;
  int ReadyToEnd = 0;
  int WaitForBulletTrail = 0;
  // Set by the shot (through its completion flag) when its trail has arrived.
  int BulletTrailCompleted = 0;
  int NextAttackIndex = 0;
  int ClearLineOfSight = 0;
  int Start(const std::shared_ptr<VelmorActor>& actor) override;
  int Update(const std::shared_ptr<VelmorActor>& actor, float dt) override;
  int Skip(const std::shared_ptr<VelmorActor>& /*actor*/) override { return 0; }
  // Resolving an attack at once would be skipping it: its points are paid when it starts, and a
  // skip fires nothing. It plays out even while the hidden-movement screen hides the attacker.
  int IsSkippable(const std::shared_ptr<VelmorActor>& /*actor*/) override { return 0; }
  std::string DebugMe() override { return "VelmorActorPassiveAttackActorActionEvent"; }
};

// The events that act in full when skipped and whose Update is that Skip.
class VelmorActorInstantActionEvent : public VelmorActorActionEvent {
 public:
  int Update(const std::shared_ptr<VelmorActor>& actor, float /*dt*/) override {
    Skip(actor);
    return 1;
  }
};

class VelmorActorShowHMInterfaceActionEvent : public VelmorActorInstantActionEvent {
 public:
  int Skip(const std::shared_ptr<VelmorActor>& actor) override;
  std::string DebugMe() override { return "VelmorActorShowHMInterfaceActionEvent"; }
};

class VelmorActorHideHMInterfaceActionEvent : public VelmorActorInstantActionEvent {
 public:
  int Skip(const std::shared_ptr<VelmorActor>& actor) override;
  std::string DebugMe() override { return "VelmorActorHideHMInterfaceActionEvent"; }
};

class VelmorActorSelectActorActionEvent : public VelmorActorInstantActionEvent {
 public:
  int Skip(const std::shared_ptr<VelmorActor>& actor) override;
  std::string DebugMe() override { return "VelmorActorSelectActorActionEvent"; }
};

class VelmorActorEnablePersonalShieldsActionEvent : public VelmorActorInstantActionEvent {
 public:
  int Start(const std::shared_ptr<VelmorActor>& actor) override;
  int Skip(const std::shared_ptr<VelmorActor>& actor) override;
  std::string DebugMe() override { return "VelmorActorEnablePersonalShieldsActionEvent"; }
};

class VelmorActorEnableMoveModeActionEvent : public VelmorActorInstantActionEvent {
 public:
  int Skip(const std::shared_ptr<VelmorActor>& actor) override;
  std::string DebugMe() override { return "VelmorActorEnableMoveModeActionEvent"; }
};

// A camera binding's target of one kind, kept under the kind's own name. Target() reaches it
// whatever the kind; TargetKind names the kind in the event's name.
template <class Target>
class VelmorCameraTargetEvent;

template <>
class VelmorCameraTargetEvent<VelmorActor> : public VelmorActorActionEvent {
 public:
  std::shared_ptr<VelmorActor> TargetActor;
  std::shared_ptr<VelmorActor>& Target() { return TargetActor; }
  static constexpr const char* TargetKind = "Actor";
};

template <>
class VelmorCameraTargetEvent<VelmorEntity> : public VelmorActorActionEvent {
 public:
  std::shared_ptr<VelmorEntity> TargetEntity;
  std::shared_ptr<VelmorEntity>& Target() { return TargetEntity; }
  static constexpr const char* TargetKind = "Entity";
};

template <>
class VelmorCameraTargetEvent<VelmorPathNode> : public VelmorActorActionEvent {
 public:
  std::shared_ptr<VelmorPathNode> PathNode;
  std::shared_ptr<VelmorPathNode>& Target() { return PathNode; }
  static constexpr const char* TargetKind = "PathNode";
};

// The game camera bound to the target in the first update; without a camera or a target, and when
// skipped, the camera stays as it is.
template <class Target>
class VelmorBindCameraEvent : public VelmorCameraTargetEvent<Target> {
 public:
  int Update(const std::shared_ptr<VelmorActor>& actor, float dt) override;
  int Skip(const std::shared_ptr<VelmorActor>& /*actor*/) override { return 0; }
  std::string DebugMe() override {
    return std::string("VelmorBindCameraTo") + VelmorCameraTargetEvent<Target>::TargetKind +
           "Event";
  }
};

// The kinds are made once, in VelmorOtherActionEvents.cpp.
extern template class VelmorBindCameraEvent<VelmorActor>;
extern template class VelmorBindCameraEvent<VelmorEntity>;
extern template class VelmorBindCameraEvent<VelmorPathNode>;

using VelmorBindCameraToActorEvent = VelmorBindCameraEvent<VelmorActor>;
using VelmorBindCameraToEntityEvent = VelmorBindCameraEvent<VelmorEntity>;
using VelmorBindCameraToPathNodeEvent = VelmorBindCameraEvent<VelmorPathNode>;

class VelmorActorSwitchProcessingActorActionEvent : public VelmorActorActionEvent {
 public:
  std::shared_ptr<VelmorActor> NextActor;
  int Start(const std::shared_ptr<VelmorActor>& actor) override;
  int Update(const std::shared_ptr<VelmorActor>& /*actor*/, float /*dt*/) override { return 1; }
  int Skip(const std::shared_ptr<VelmorActor>& /*actor*/) override { return 0; }
  std::string DebugMe() override { return "VelmorActorSwitchProcessingActorActionEvent"; }
};

class VelmorActorSetupPassiveAttackActionEvent : public VelmorActorActionEvent {
 public:
  int Update(const std::shared_ptr<VelmorActor>& actor, float dt) override;
  int Skip(const std::shared_ptr<VelmorActor>& /*actor*/) override { return 0; }
  std::string DebugMe() override { return "VelmorActorSetupPassiveAttackActionEvent"; }
};

class VelmorActorSetupPassiveDefenseActionEvent : public VelmorActorActionEvent {
 public:
  int Update(const std::shared_ptr<VelmorActor>& actor, float dt) override;
  int Skip(const std::shared_ptr<VelmorActor>& /*actor*/) override { return 0; }
  std::string DebugMe() override { return "VelmorActorSetupPassiveDefenseActionEvent"; }
};
