// A soldier brought down: the fall away from the hit onto a neighbouring tile with room, the death
// that follows it (the corpse, the noise the AI hears, the level's death event, the sight tables),
// the player's squad crippled instead, and the soldier's answers in the turn-end wait, where a fall
// still playing holds the turn and a finished one turns into the death.

#include <cmath>

#include "engine/render/entities/Velmor3DActor.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorCorpse.h"
#include "game/actors/VelmorInventory.h"
#include "game/script/cutscenes/VelmorCutscene.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorAITrigger.h"
#include "game/tactics/VelmorMousePickController.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/VelmorPlayerController.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/tactics/sight/VelmorLineOfSightManager.h"
#include "game/tactics/sight/VelmorNewlyDiscoveredActor.h"
#include "game/world/cameras/VelmorGameCamera.h"
#include "game/world/items/VelmorArmor.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorLevel.h"

namespace {

constexpr int kFallBackward = 1;
constexpr int kFallForward = 2;

// The tile one step ahead for each facing (1..8); behind is the same step negated.
constexpr int kAheadX[9] = {0, 0, 0, -1, 1, -1, 1, -1, 1};
constexpr int kAheadZ[9] = {0, 1, -1, 0, 0, 1, 1, -1, -1};

bool Ended(float progress) {
  return progress >= 1.0f || progress <= -1.0f;
}

}  // namespace

// ---- Falls ----

std::shared_ptr<VelmorPathNode> VelmorActor::GetFallNode(int direction) const {
  // His own level's grid; a soldier not placed in a level has none and falls on the current one.
  const std::shared_ptr<VelmorLevel> level = LevelOrCurrent();
  if (!PathNode || !level || !level->PathSystem) return nullptr;
  if (StandardDirection < 1 || StandardDirection > 8) return nullptr;
  int sign = 0;
  if (direction == kFallForward) sign = 1;
  if (direction == kFallBackward) sign = -1;
  if (sign == 0) return nullptr;
  const auto d = static_cast<std::size_t>(StandardDirection);
  return level->PathSystem->GetNode(PathNode->MapX + sign * kAheadX[d],
                                    PathNode->MapZ + sign * kAheadZ[d]);
}

std::shared_ptr<VelmorPathNode> VelmorActor::GetAlternativeFallNode(int direction) const {
  return GetFallNode(3 - direction);
}

int VelmorActor::IsAbleToFallInDirection(int direction) const {
  const auto node = GetFallNode(direction);
  const auto other = GetAlternativeFallNode(direction);
  if (!node && other) return 0;
  if (node && node->Actor && other && !other->Actor) return 0;
  return 1;
}

cTV_3DQUATERNION VelmorActor::GetFallFromQuat() const {
  return {XOrientation, YOrientation, ZOrientation, WOrientation};
}

std::optional<cTV_3DQUATERNION> VelmorActor::GetFallToQuat(int direction) const {
  if (direction != kFallBackward && direction != kFallForward) return std::nullopt;
  const auto node = GetFallNode(direction);
  // A tile whose lying orientations were never worked out keeps the body's own, as a missing tile
  // does.
  if (!node || node->CrawlQuatsPresent == 0 || StandardDirection < 1 || StandardDirection > 8) {
    return GetFallFromQuat();
  }
  return node->CrawlQuat[static_cast<std::size_t>(StandardDirection)];
}

namespace {

// Hit from behind falls forward, from the front backward, unless only the other side has room.
int FallKind(const VelmorActor& actor, int direction) {
  if (direction == VelmorActor::HITDIRECTION_BACK) {
    return actor.IsAbleToFallInDirection(kFallForward) == 1 ? kFallForward : kFallBackward;
  }
  if (direction == VelmorActor::HITDIRECTION_FRONT) {
    return actor.IsAbleToFallInDirection(kFallBackward) == 1 ? kFallBackward : kFallForward;
  }
  return 0;
}

}  // namespace

int VelmorActor::Fall(int direction) {
  // A body handed to its corpse falls no more.
  if (Dead == 1) return 0;
  // A fall out of sight is still shown.
  if (Visible == 0) {
    EnableBase();
    EnableShadow();
  }
  if (Team == TEAM_GOODIES) return Cripple();
  CurrentlyFalling = 1;
  DropPossessions();
  const int kind = FallKind(*this, direction);
  if (kind == 0) return 0;
  CurrentFallQuat = IdentityQuaternion;
  FallFromQuat = GetFallFromQuat();
  FallToQuat = GetFallToQuat(kind);
  HitTime = 0.0f;
  SetActionMode(ACTIONMODE_BUSY);
  SetBusyMode(kind == kFallForward ? BUSYMODE_HITFALLINGFORWARD : BUSYMODE_HITFALLINGBACKWARD);
  BeginGetHitAndFallAnimation(kind, 0);
  return 0;
}

int VelmorActor::InstantFall(int direction) {
  if (Dead == 1) return 0;
  DropPossessions();
  if (Team == TEAM_GOODIES) return Cripple();
  const int kind = FallKind(*this, direction);
  if (kind == 0) return 0;
  CurrentFallQuat = IdentityQuaternion;
  FallFromQuat = GetFallFromQuat();
  FallToQuat = GetFallToQuat(kind);
  HitTime = 0.0f;
  SetActionMode(ACTIONMODE_BUSY);
  SetBusyMode(kind == kFallForward ? BUSYMODE_HITFALLINGFORWARD : BUSYMODE_HITFALLINGBACKWARD);
  BeginGetHitAndFallAnimation(kind, 1);
  if (GetFallNode(kind) && FallToQuat) SetQuaternion(*FallToQuat);
  if (BaseActor) {
    BaseActor->SetAnimationTime(BaseActor->GetAnimationLength(BaseActor->GetCurrentAnimation()) -
                                1.0f);
    BaseActor->Update();
  }
  return Die();
}

int VelmorActor::Kill() {
  return Fall(HITDIRECTION_BACK);
}

int VelmorActor::InstantKill() {
  return InstantFall(HITDIRECTION_BACK);
}

int VelmorActor::Cripple() {
  Crippled = 1;
  if (Stance == STANCE_RUNNING) Stance = STANCE_STANDING;
  return 0;
}

int VelmorActor::UpdateHitAndFall(float delta) {
  if (ActionMode != ACTIONMODE_BUSY) return 0;
  if (BusyMode == BUSYMODE_HIT) {
    HitTime += delta;
    if (Ended(GetAnimationProgress(HitTime))) {
      BeginIdleAnimation(1);
      BeginIdling(0, 1, 0);
    }
    return 0;
  }
  if (BusyMode != BUSYMODE_HITFALLINGFORWARD && BusyMode != BUSYMODE_HITFALLINGBACKWARD) return 0;
  HitTime += delta;
  const float p = GetAnimationProgress(HitTime);
  if (FallFromQuat && FallToQuat) {
    cTV_3DQUATERNION q = *FallFromQuat;
    if (VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get()) {
      engine->SlerpQuaternion(q, *FallFromQuat, *FallToQuat, p);
    }
    CurrentFallQuat = q;
    SetQuaternion(q);
  }
  if (!Ended(p)) return 0;
  const int kind = BusyMode == BUSYMODE_HITFALLINGFORWARD ? kFallForward : kFallBackward;
  if (GetFallNode(kind) && FallToQuat) SetQuaternion(*FallToQuat);
  return Die();
}

// ---- Death ----

int VelmorActor::DropPossessions() {
  const std::shared_ptr<VelmorActor> self = SharedSelf();
  if (Inventory) {
    for (int x = 0; x < VelmorInventory::Columns; ++x) {
      for (int y = 0; y < VelmorInventory::Rows; ++y) {
        const auto item = Inventory->GetEntity(x, y);
        if (!item) continue;
        PlaceItemInHand(item);
        item->DropInMidAir(self);
        // An item that did not know it was here leaves the grid all the same.
        if (Inventory->GetEntity(x, y) == item) Inventory->SetEntity(x, y, nullptr);
      }
    }
  }
  if (const std::shared_ptr<VelmorArmor> armor = Armor) {
    armor->Unequip(self, 1);
    armor->DropInMidAir(self);
    Armor.reset();
  }
  if (const std::shared_ptr<VelmorWeapon> weapon = Weapon) {
    weapon->Unequip(self, 1);
    weapon->DropInMidAir(self);
    Weapon.reset();
  }
  if (const std::shared_ptr<VelmorWeapon> weapon = WeaponTwo) {
    weapon->UnequipTwo(self, 1);
    weapon->DropInMidAir(self);
    WeaponTwo.reset();
  }
  return 0;
}

int VelmorActor::Die() {
  // A body already handed to its corpse cannot die again (a second corpse would take its name).
  if (Dead == 1) return 0;
  DropPossessions();
  CurrentlyFalling = 0;
  if (Team == TEAM_GOODIES) return Cripple();
  const std::shared_ptr<VelmorActor> self = SharedSelf();
  // Without a tile the noise has nowhere to be heard from.
  if (PathNode) {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    GetPosition(x, y, z);
    VelmorAITriggerManager::CreateSoundTrigger(x, y, z, PathNode, DeathNoiseRadius,
                                               DeathNoiseVolume);
  }
  if (UnseenWeaponTargetMPController) UnseenWeaponTargetMPController->Disable();
  if (WeaponTargetMPController) WeaponTargetMPController->Disable();
  SetBusyMode(BUSYMODE_NONE);
  if (self) {
    VelmorNewlyDiscoveredActor::Remove(self);
    VelmorLineOfSightManager::ActorDies(self);
    VelmorCorpse::CreateFromActor(self, DeathDirection);
  }
  if (!OnDieEventName.empty()) {
    VelmorCutscene::StartPendAllCutscenes(1);
    RunEvent(OnDieEventName);
    VelmorCutscene::EndPendAllCutscenes();
  }
  const auto& player = VelmorGame::CurrentPlayer;
  if (player && player->Controller && player->Controller->BoundActor.get() == this) {
    player->Controller->UnbindActor();
    if (VelmorGame::GameCamera) VelmorGame::GameCamera->SetGameMode();
  }
  Dead = 1;
  return 0;
}

// ---- Turn-end arbitration and queries ----

int VelmorActor::IsHappyToEndTurn(int /*longWait*/) {
  if (CurrentlyFalling == 1) {
    if (BaseActor && BaseActor->IsAnimationFinished() == 0) return 0;
    Die();
    return 1;
  }
  return VisiblyIdling;
}

int VelmorActor::ForceTurnEnd() {
  if (CurrentlyFalling == 1) return Die();
  return BeginIdling(0, 1, 0);
}

int VelmorActor::AnyFalling() {
  // Class-wide, with no soldier of its own to ask: the soldiers of the current level.
  const auto& level = VelmorGame::CurrentLevel;
  if (!level) return 0;
  for (const auto& [name, object] : level->ObjectList) {
    const auto* actor = dynamic_cast<const VelmorActor*>(object.get());
    if (!actor || actor->ActionMode != ACTIONMODE_BUSY) continue;
    if (actor->BusyMode == BUSYMODE_HIT || actor->BusyMode == BUSYMODE_HITFALLINGFORWARD ||
        actor->BusyMode == BUSYMODE_HITFALLINGBACKWARD) {
      return 1;
    }
  }
  return 0;
}

int VelmorActor::CanStillGetHit() {
  return IsFalling() == 1 || IsDead() == 1 ? 0 : 1;
}

float VelmorActor::GetDieAnimationLength() const {
  const int backward = ANIMCATEGORY_MELEE_STANDING_HITFALLBACKWARD;
  const int forward = ANIMCATEGORY_MELEE_STANDING_HITFALLFORWARD;
  auto length = [this](int category) {
    const auto record = GetAnimation(AnimCategoryID[static_cast<std::size_t>(category)]);
    return record ? record->Length : 0.0f;
  };
  const int category = length(backward) > length(forward) ? backward : forward;
  const float speed = AnimCategorySpeed[static_cast<std::size_t>(category)];
  // A category never set up plays nothing: no time, rather than a division by zero.
  if (speed == 0.0f) return 0.0f;
  return length(category) / speed / 30.0f;
}

int VelmorActor::SetToEndCurrentAnimation() {
  const auto record = GetAnimation(CurrentAnimation);
  if (record) SetAnimationTime(record->Length - 1.0f);
  return PauseAnimation();
}

int VelmorActor::TakeExplosionDamage(const cTV_3DVECTOR& centre, float radius, float edgeDamage,
                                     float centreDamage) {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  GetGlobalPosition(x, y, z);
  const float d = std::sqrt((x - centre.x) * (x - centre.x) + (y - centre.y) * (y - centre.y) +
                            (z - centre.z) * (z - centre.z));
  if (d >= radius) return 0;
  return Injure(static_cast<int>(edgeDamage + (1.0f - d / radius) * (centreDamage - edgeDamage)));
}
