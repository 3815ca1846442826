/*
 * Runs the queue's events other than body movement: inventories, closing and using entities,
 * attacks and reactions, the hidden movement screen, selection, camera binding, actor switching,
 * shields and passive modes. An Update result of 1 ends an event and 0 keeps it going; an open
 * inventory stays at 0 until FinishCurrent is called from its screen. Attacks convert elapsed time
 * into animation progress, which decides when a strike is due. Some rules come from hooks on the
 * queue, and attacks on actors and the passive modes have a simple fallback when theirs is not
 * installed.
 */
#include "game/tactics/actions/VelmorOtherActionEvents.h"

#include <functional>
#include <optional>

#include "engine/render/entities/Velmor3DActor.h"
#include "engine/sound/VelmorSoundEngine.h"
#include "foundation/debug/TDebugger.h"
#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorInventoryManager.h"
#include "game/combat/AttackStrikes.h"
#include "game/script/VelmorTutorialSystem.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/VelmorPlayerController.h"
#include "game/tactics/actions/VelmorActorActionQueue.h"
#include "game/world/cameras/VelmorGameCamera.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/items/VelmorWeapon.h"
#include "gui/system/VelmorInterface.h"
#include "gui/system/VelmorInterfaceManager.h"

namespace {

using Queue = VelmorActorActionQueue;

// Null when there is no current player, so callers test the result before using it.
std::shared_ptr<VelmorPlayerController> CurrentController() {
  const auto& player = VelmorGame::CurrentPlayer;
  return player ? player->Controller : nullptr;
}

// Without the hook the result is 0 and the completed flag is left untouched.
int MeleeAttack(const std::shared_ptr<VelmorActor>& attacker, int kind,
                const std::shared_ptr<VelmorActor>& target,
                const std::shared_ptr<VelmorEntity>& entity, int* completed) {
  const auto& melee = Queue::Hooks().MeleeAttack;
  return melee ? melee(attacker, kind, target, entity, completed) : 0;
}

// The camera's bound mode for each kind of target.
void BindCamera(VelmorGameCamera& camera, const std::shared_ptr<VelmorActor>& actor) {
  camera.SetBoundActorMode(actor);
}
void BindCamera(VelmorGameCamera& camera, const std::shared_ptr<VelmorEntity>& entity) {
  camera.SetBoundEntityMode(entity);
}
void BindCamera(VelmorGameCamera& camera, const std::shared_ptr<VelmorPathNode>& node) {
  camera.SetBoundPathNodeMode(node);
}

}  // namespace

// Progress of the current animation as a fraction, not clamped, so it can pass 1. A missing model
// counts as finished, so nobody waits on it. It reads whichever animation the model is playing
// now, so the attack animation must have begun first.
float VelmorAttackAnimationProgress(const VelmorActor& actor, float seconds) {
  if (!actor.BaseActor) return 1.0f;
  Velmor3DActor& model = *actor.BaseActor;
  const float frames = model.GetAnimationLength(model.GetCurrentAnimation());
  const float speed = model.GetAnimationSpeed();
  // A still or empty animation has nothing to wait for.
  if (frames <= 1.0f || speed <= 0.0f) return 1.0f;
  // With 61 frames at speed 1 there are 60 frames to play, so 1 second gives 30 / 60 = 0.5; at
  // speed 2 the same second gives 1.0.
  return (seconds * 30.0f) / ((frames - 1.0f) / speed);
}

// ---- Inventories ----

int VelmorActorOpenInventoryBaseEvent::Start(const std::shared_ptr<VelmorActor>& actor) {
  VelmorActorActionEvent::Start(actor);
  // Update never reports an end, so an event that cannot open its screen has to finish itself
  // here. Nothing has been charged at this point.
  if (!actor || actor->CanAffordActionPoints(InventoryAPCost) != 1) {
    Queue::FinishCurrent();
    return 0;
  }
  actor->BeginIdling(1, 1, 0);
  actor->SubtractActionPoints(InventoryAPCost);
  // The derived class decides what the actor's inventory is paired with. The theme is set before
  // the screen is populated below.
  MakeTheme(actor);
  // The main game interface is disabled while the inventory is up. The inventory screen is shown,
  // then filled, and enabled only once its contents are in place.
  if (const auto& game = VelmorInterfaceManager::Get(VelmorInterfaceManager::MainGameGame)) {
    game->Disable(1);
  }
  const auto& screen = VelmorInterfaceManager::Get(VelmorInterfaceManager::Inventory);
  if (screen) screen->Show(0);
  VelmorInventoryManager::PopulateInventoryToInterface();
  if (screen) screen->Enable(1);
  return 0;
}

int VelmorActorOpenInventoryBaseEvent::Update(const std::shared_ptr<VelmorActor>& /*actor*/,
                                              float /*dt*/) {
  // Ends when the inventory screen's close calls FinishCurrent.
  return 0;
}

int VelmorActorOpenInventoryBaseEvent::Skip(const std::shared_ptr<VelmorActor>& /*actor*/) {
  return 0;
}

int VelmorActorOpenActorInventoryActionEvent::MakeTheme(const std::shared_ptr<VelmorActor>& actor) {
  return VelmorInventoryManager::SetTheme(
      VelmorInventoryTheme::CreateActorActor(actor, ActorWithInventory));
}

int VelmorActorOpenEntityInventoryActionEvent::Start(const std::shared_ptr<VelmorActor>& actor) {
  VelmorActorOpenInventoryBaseEvent::Start(actor);
  // Tested after the shared Start, which may already have finished the event for lack of action
  // points; the sound plays only if HasBeenOverriden still reports 0.
  if (HasBeenOverriden() == 0 && EntityWithInventory) EntityWithInventory->MakeOpenSound();
  return 0;
}

int VelmorActorOpenEntityInventoryActionEvent::MakeTheme(
    const std::shared_ptr<VelmorActor>& actor) {
  return VelmorInventoryManager::SetTheme(
      VelmorInventoryTheme::CreateActorEntity(actor, EntityWithInventory));
}

int VelmorActorOpenEntityInventoryActionEvent::Skip(const std::shared_ptr<VelmorActor>& /*actor*/) {
  TDebugger::DebugLog(
      "THIS EVENT CANNOT BE SKIPPED. THEREFORE IT SHOULD NOT BE ASSIGNED TO ACTORS ON TEAMS WHICH "
      "HAVE AI CONTROL.",
      1);
  return 0;
}

// Pairs the actor with the tile it stands on. The shared Start returns on a null actor before
// calling MakeTheme, so PathNode can be read directly.
int VelmorActorOpenInventoryActionEvent::MakeTheme(const std::shared_ptr<VelmorActor>& actor) {
  return VelmorInventoryManager::SetTheme(
      VelmorInventoryTheme::CreateActorPathNode(actor, actor->PathNode));
}

// ---- Entities ----

int VelmorActorCloseEntityActionEvent::Update(const std::shared_ptr<VelmorActor>& /*actor*/,
                                              float /*dt*/) {
  // Ends on its first Update, with or without an entity.
  if (Entity) Entity->Close();
  return 1;
}

int VelmorActorUseEntityActionEvent::Start(const std::shared_ptr<VelmorActor>& actor) {
  VelmorActorActionEvent::Start(actor);
  if (!actor || !TargetEntity) return 0;
  // The cost is taken before Use runs, so anything Use sets off sees the reduced points.
  actor->SubtractActionPoints(TargetEntity->GetUseAPCost());
  TargetEntity->Use(actor);
  return 0;
}

// ---- Attacks ----

int VelmorActorAttackActionEvent::Start(const std::shared_ptr<VelmorActor>& actor) {
  VelmorActorActionEvent::Start(actor);
  // A called-off attack spends no points and starts no animation.
  if (!actor || CalledOff()) return 0;
  actor->SubtractAttackActionPoints();
  actor->BeginAttackAnimation(ClearLineOfSight);
  return 0;
}

// Advances the event's clock as well as reading it, so it must be called once per Update; a second
// call would count dt twice.
float VelmorActorAttackActionEvent::Played(const VelmorActor& actor, float dt) {
  Time += dt;
  return VelmorAttackAnimationProgress(actor, Time);
}

int VelmorActorAttackActorActionEvent::Start(const std::shared_ptr<VelmorActor>& actor) {
  // Set before the shared Start so that the flag is in place when CalledOff is asked there. Zero
  // hit points already count as dead.
  if (actor && (actor->GetHitPoints() <= 0 || actor->IsStunned() != 0)) AttackerDeadOrStunned = 1;
  return VelmorActorAttackActionEvent::Start(actor);
}

int VelmorActorAttackActorActionEvent::Update(const std::shared_ptr<VelmorActor>& actor, float dt) {
  if (AttackerDeadOrStunned == 1 || !actor) return 1;
  const float progress = Played(*actor, dt);
  if (const auto& update = Queue::Hooks().UpdateAttackInProgress) {
    // The hook decides when the attack ends. It gets NextAttackIndex by address, so the place in a
    // series of strikes can carry over from one frame to the next.
    return update(actor, progress, TargetActor, &NextAttackIndex);
  }
  // Without the actor's attack rules the attack lasts its animation and fires nothing.
  return progress >= 1.0f ? 1 : 0;
}

int VelmorActorAttackEntityActionEvent::Update(const std::shared_ptr<VelmorActor>& actor,
                                               float dt) {
  // Fire receives the animation progress and the index of the next strike, and its result is the
  // event's own.
  if (!actor) return 1;
  // An unarmed blow reaches the soldier's rules through the queue's hook, as a reaction's does.
  return velmor::combat::Fire(actor, 1, {VelmorActor::ATTACKOBJECT_ENTITY, nullptr, TargetEntity},
                              Played(*actor, dt), NextAttackIndex, Queue::Hooks().MeleeAttack);
}

int VelmorActorPassiveAttackActorActionEvent::Start(const std::shared_ptr<VelmorActor>& actor) {
  VelmorActorActionEvent::Start(actor);
  // A target that is already falling is not attacked again: both flags are set so the first Update
  // returns 1, and no points are spent.
  if (TargetActor && TargetActor->CurrentlyFalling != 0) {
    ReadyToEnd = 1;
    BulletTrailCompleted = 1;
    return 0;
  }
  if (!AttackingActor) return 0;
  // The mode follows from whether a weapon is held, and is set before the cost and animation
  // calls, which are not told the mode themselves.
  AttackingActor->SetAttackMode(AttackingActor->Weapon ? VelmorActor::ATTACKMODE_SNAPSHOT
                                                       : VelmorActor::ATTACKMODE_MELEE);
  AttackingActor->SubtractAttackActionPoints_Passive();
  AttackingActor->BeginAttackAnimation(ClearLineOfSight);
  return 0;
}

int VelmorActorPassiveAttackActorActionEvent::Update(const std::shared_ptr<VelmorActor>& actor,
                                                     float dt) {
  // Once the strike has been made, later frames only wait here for the trail to arrive. This early
  // return is what prevents a second shot.
  if (ReadyToEnd == 1) return BulletTrailCompleted;
  if (!actor || !AttackingActor) return 1;
  Time += dt;
  const float p = VelmorAttackAnimationProgress(*actor, Time);
  const std::shared_ptr<VelmorWeapon>& weapon = AttackingActor->Weapon;
  // Compared with animation progress, so it is a fraction and not seconds: at 0.4 a progress of
  // 0.35 still waits and 0.42 strikes.
  const std::optional<float> strikeTime = velmor::combat::StrikeTime(*AttackingActor, 1);
  // Nothing to strike with: the reaction ends with its animation.
  if (!strikeTime) return p >= 1.0f ? 1 : 0;
  if (p <= *strikeTime) return 0;
  // The shot reports its trail's arrival into BulletTrailCompleted, which only a shot that is
  // waited for may do: an event that has ended no longer holds the flag.
  int* completion = WaitForBulletTrail == 1 ? &BulletTrailCompleted : nullptr;
  if (weapon) {
    weapon->Attack(AttackingActor, VelmorActor::ATTACKOBJECT_ACTOR, TargetActor, nullptr, 0,
                   nullptr, completion, 0);
  } else {
    MeleeAttack(AttackingActor, VelmorActor::ATTACKOBJECT_ACTOR, TargetActor, nullptr, completion);
  }
  // Without a wait the event ends in the same frame as the strike, so it is not made again.
  if (WaitForBulletTrail == 0) return 1;
  // Set after the strike, which sends the next Update to the early return at the top. If the flag
  // was already filled during the call, the event ends at once.
  ReadyToEnd = 1;
  return BulletTrailCompleted;
}

// ---- Screens, selection, camera ----

int VelmorActorShowHMInterfaceActionEvent::Skip(const std::shared_ptr<VelmorActor>& /*actor*/) {
  // The queue's flag, the controller's flag and the screen itself record the same state, so the
  // hide event must undo all three together.
  Queue::HiddenMovementInterfaceShowing() = 1;
  if (const auto controller = CurrentController()) controller->HMInterfaceShowing = 1;
  VelmorInterfaceManager::ShowAndEnable(VelmorInterfaceManager::HiddenMovement, 1);
  return 0;
}

int VelmorActorHideHMInterfaceActionEvent::Skip(const std::shared_ptr<VelmorActor>& /*actor*/) {
  Queue::HiddenMovementInterfaceShowing() = 0;
  if (const auto controller = CurrentController()) controller->HMInterfaceShowing = 0;
  VelmorInterfaceManager::HideAndDisable(VelmorInterfaceManager::HiddenMovement, 1);
  return 0;
}

int VelmorActorSelectActorActionEvent::Skip(const std::shared_ptr<VelmorActor>& actor) {
  // The listener and the controller are handled separately, so a missing one does not stop the
  // other from following the actor.
  if (VelmorSoundEngine* sound = VelmorSoundEngine::Get()) sound->SetListenerToActor(actor);
  if (const auto controller = CurrentController()) controller->BindActor(actor);
  return 0;
}

template <class Target>
int VelmorBindCameraEvent<Target>::Update(const std::shared_ptr<VelmorActor>& /*actor*/,
                                          float /*dt*/) {
  // Target is also the template parameter's name, so this-> makes clear that the member function
  // is meant. Its pointer type selects the BindCamera overload, and without a camera or target the
  // event still ends.
  if (VelmorGame::GameCamera && this->Target()) BindCamera(*VelmorGame::GameCamera, this->Target());
  return 1;
}

// The template's Update is defined in this source file, so it is instantiated here for each target
// type. A new type needs its own BindCamera overload and a line here.
template class VelmorBindCameraEvent<VelmorActor>;
template class VelmorBindCameraEvent<VelmorEntity>;
template class VelmorBindCameraEvent<VelmorPathNode>;

// ---- The queue's actor, shields and modes ----

int VelmorActorSwitchProcessingActorActionEvent::Start(const std::shared_ptr<VelmorActor>& actor) {
  VelmorActorActionEvent::Start(actor);
  // The switch in progress is closed for this actor before the one to NextActor begins.
  Queue::FinishSwitch(actor);
  Queue::BeginSwitch(NextActor);
  return 0;
}

int VelmorActorEnablePersonalShieldsActionEvent::Start(const std::shared_ptr<VelmorActor>& actor) {
  return VelmorActorActionEvent::Start(actor);
}

int VelmorActorEnablePersonalShieldsActionEvent::Skip(
    const std::shared_ptr<VelmorActor>& /*actor*/) {
  // Shields go up for the players other than the current one; empty entries are passed over.
  for (const auto& player : VelmorPlayer::Players()) {
    if (player && player != VelmorGame::CurrentPlayer) player->EnableActorShields();
  }
  return 0;
}

namespace {

// All remaining action points into one kind of passive points, by the actor rules when installed.
int SetUpPassiveMode(const std::shared_ptr<VelmorActor>& actor,
                     const std::function<int(const std::shared_ptr<VelmorActor>&)>& rule,
                     int VelmorActor::*points) {
  if (!actor) return 1;
  // An installed rule takes over completely and its result is ignored. The fallback replaces the
  // passive points instead of adding to them: 6 action points and 2 passive points become 0 and 6.
  if (rule) {
    rule(actor);
  } else {
    (*actor).*points = actor->ActionPoints;
    // Cleared only after the copy above, which would otherwise store zero.
    actor->ActionPoints = 0;
  }
  return 1;
}

}  // namespace

int VelmorActorSetupPassiveAttackActionEvent::Update(const std::shared_ptr<VelmorActor>& actor,
                                                     float /*dt*/) {
  // The field passed last matters only when the hook is not installed.
  return SetUpPassiveMode(actor, Queue::Hooks().SetupPassiveAttackMode,
                          &VelmorActor::PassiveAttackActionPoints);
}

int VelmorActorSetupPassiveDefenseActionEvent::Update(const std::shared_ptr<VelmorActor>& actor,
                                                      float /*dt*/) {
  return SetUpPassiveMode(actor, Queue::Hooks().SetupPassiveDefenseMode,
                          &VelmorActor::PassiveDefenseActionPoints);
}

int VelmorActorEnableMoveModeActionEvent::Skip(const std::shared_ptr<VelmorActor>& /*actor*/) {
  VelmorGame::EnableMoveModeNeeded();
  return 0;
}
