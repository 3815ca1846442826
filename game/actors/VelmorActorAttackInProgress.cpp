// The per-step update of every soldier (animation triggers, the busy states that end with their
// animation) and the attack in progress: the attack animation's "Attack" triggers become shots,
// fired while the action queue's attack event plays.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/render/entities/Velmor3DActor.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "game/actors/VelmorActor.h"
#include "game/script/VelmorTutorialSystem.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/actions/VelmorActorActionQueue.h"
#include "game/tactics/actions/VelmorOtherActionEvents.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorLevel.h"

namespace {

bool Ended(float progress) {
  return progress >= 1.0f || progress <= -1.0f;
}

float SlotTime(int slot, const std::array<std::array<float, 5>, 2>& times, std::size_t kind) {
  if (slot != 1 && slot != 2) return 0.0f;
  return times[static_cast<std::size_t>(slot - 1)][kind];
}

float AutoTime(int slot, int index, const std::array<std::vector<float>, 2>& times) {
  if (slot != 1 && slot != 2) return 0.0f;
  const std::vector<float>& shots = times[static_cast<std::size_t>(slot - 1)];
  if (index < 0 || static_cast<std::size_t>(index) >= shots.size()) return 0.0f;
  return shots[static_cast<std::size_t>(index)];
}

// The busy states that end with their animation; the rest are driven by the queue's events.
void AdvanceBusyState(VelmorActor& actor, float dt, std::shared_ptr<VelmorActor>& processing,
                      const std::shared_ptr<VelmorActor>& self) {
  switch (actor.BusyMode) {
    case VelmorActor::BUSYMODE_PROCESSINGQUEUE:
      processing = self;
      break;
    case VelmorActor::BUSYMODE_USE:
      actor.UseTime += dt;
      if (actor.BaseActor) actor.UseTween = actor.GetAnimationProgress(actor.UseTime);
      if (Ended(actor.UseTween)) {
        actor.ClearUseTargets();
        actor.BeginIdleAnimation(1);
        actor.BeginIdling(0, 1, 0);
        VelmorGame::CancelBusy();
      }
      break;
    case VelmorActor::BUSYMODE_RELOADING:
      actor.ReloadTime += dt;
      if (Ended(actor.GetAnimationProgress(actor.ReloadTime))) {
        actor.BeginIdleAnimation(1);
        actor.BeginIdling(0, 1, 0);
        VelmorGame::CancelBusy();
      }
      break;
    case VelmorActor::BUSYMODE_CHANGESTANCE:
    case VelmorActor::BUSYMODE_CHANGESTANCEANDOPENINVENTORY:
      // A stance changed at once, outside the queue: nothing else would release the game.
      actor.UpdateStanceChange(dt);
      break;
    case VelmorActor::BUSYMODE_HIT:
    case VelmorActor::BUSYMODE_HITFALLINGFORWARD:
    case VelmorActor::BUSYMODE_HITFALLINGBACKWARD:
      actor.UpdateHitAndFall(dt);
      break;
    default:
      break;
  }
}

}  // namespace

int VelmorActor::UpdateAll(const std::shared_ptr<VelmorPlayer>& /*currentPlayer*/, float delta) {
  if (VelmorGame::MODE_GAME != 1 || VelmorGame::Paused == 1) return 0;
  // Class-wide, with no soldier of its own to ask: the soldiers of the current level.
  const auto& level = VelmorGame::CurrentLevel;
  if (!level) return 0;
  // A copy of the soldiers first: an update may add or remove level objects.
  std::vector<std::shared_ptr<VelmorActor>> actors;
  for (const auto& [name, object] : level->ObjectList) {
    if (auto actor = std::dynamic_pointer_cast<VelmorActor>(object)) actors.push_back(actor);
  }
  std::shared_ptr<VelmorActor> processing;
  for (const auto& actor : actors) {
    actor->WeaponUpdateForced = 0;
    // The models move on with the step clock; what their animations passed fires now, before the
    // queue's attack event reads the triggered attacks.
    if (actor->BaseActor) actor->BaseActor->Update();
    if (actor->ShadowActor) actor->ShadowActor->Update();
    actor->UpdateAnimationTriggers();
    if (actor->ActionMode == ACTIONMODE_BUSY) AdvanceBusyState(*actor, delta, processing, actor);
  }
  if (processing) {
    VelmorActorActionQueue::Update(processing, delta);
  } else {
    VelmorActorActionQueue::NoUpdate(delta);
  }
  return 0;
}

float VelmorActor::GetAnimationProgress(float seconds) const {
  // The same share of the animation the attack event waits for.
  return VelmorAttackAnimationProgress(*this, seconds);
}

std::shared_ptr<VelmorWeapon> VelmorActor::GetWeapon(int slot) const {
  if (slot == 1) return Weapon;
  if (slot == 2) return WeaponTwo;
  return nullptr;
}

float VelmorActor::GetMeleeWeaponAttackAnimTime(int slot) const {
  return SlotTime(slot, AttackAnimTimes, 0);
}
float VelmorActor::GetHandgunWeaponAttackAnimTime(int slot) const {
  return SlotTime(slot, AttackAnimTimes, 1);
}
float VelmorActor::GetRangedWeaponAttackAnimTime(int slot) const {
  return SlotTime(slot, AttackAnimTimes, 2);
}
float VelmorActor::GetProjectileUnderarmWeaponAttackAnimtime(int slot) const {
  return SlotTime(slot, AttackAnimTimes, 3);
}
float VelmorActor::GetProjectileOverarmWeaponAttackAnimtime(int slot) const {
  return SlotTime(slot, AttackAnimTimes, 4);
}
float VelmorActor::GetHandgunWeaponAutoAttackAnimTimes(int slot, int index) const {
  return AutoTime(slot, index, HandgunWeaponAutoAttackAnimTimes);
}
float VelmorActor::GetRangedWeaponAutoAttackAnimTimes(int slot, int index) const {
  return AutoTime(slot, index, RangedWeaponAutoAttackAnimTimes);
}

int VelmorActor::SetAnimationCategory(int category,
                                      const std::shared_ptr<VelmorActorAnimation>& animation) {
  if (category < 0 || category >= ANIMCATEGORY_ARRAYSIZE) return 0;
  const auto c = static_cast<std::size_t>(category);
  AnimCategoryID[c] = animation ? animation->ID : -1;
  AnimCategoryName[c] = animation ? animation->Name : std::string();
  return 0;
}

int VelmorActor::GetCurrentVisibilityForActor(const VelmorActor& observer) const {
  if (observer.VisibleActors.count(Name) != 0) return 1;
  if (observer.UnseenVisibleActors.count(Name) != 0) return 3;
  return 2;
}

std::shared_ptr<VelmorPathNode> VelmorActor::GetBelievedPathNode(
    const VelmorActor& observer) const {
  switch (GetCurrentVisibilityForActor(observer)) {
    case 1:
      return PathNode;
    case 3:
      return UnseenPathNode;
    default:
      return nullptr;
  }
}
