// Bullet trails: fired from the muzzle, grown at the weapon's bullet speed up to their length,
// slid along and shortened from behind once the tip has arrived; the shot's record is applied on
// arrival. A shot into a personal shield throws off a ricochet that applies nothing.

#include "game/world/particles/VelmorBulletTrail.h"

#include <cmath>
#include <vector>

#include "engine/render/brushes/VelmorBrush.h"
#include "engine/render/entities/Velmor3DLine.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/cameras/VelmorGameCamera.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/items/VelmorArmor.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/objects/VelmorHitResult.h"
#include "game/world/particles/VelmorParticleSystem.h"

namespace {

// Flies shots along straight paths as two distances per trail, StartDist for the tail and Length
// for the visible part. Fire builds a trail and lists it, and SetAttackResult must hand over the
// shot's record before the tip arrives, because Hit runs once and finds nothing to apply without
// it. Each UpdateAll step moves the distances, calls Hit on arrival and destroys a trail whose
// tail has passed the end. RenderAll turns the same distances into sprite and effect positions, so
// it changes nothing about the flight.
velmor::ClassStateReset g_reset("VelmorBulletTrail", velmor::StateLayer::Game,
                                [] { VelmorBulletTrail::Reset(); });

// Effects shown by a trail join the current level, unsaved and never holding the turn.
void ShowEffect(const std::shared_ptr<VelmorParticleSystem>& effect, const std::string& name,
                const cTV_3DVECTOR& at) {
  if (!effect) return;
  effect->Name = name;
  effect->DoNotSaveWithLevel = 1;
  if (VelmorGame::CurrentLevel) VelmorGame::CurrentLevel->AddObject(effect);
  effect->SetPosition(at.x, at.y, at.z);
  effect->PreventTurnEnding();
  effect->UnPause();
}

}  // namespace

// The list is built on the first call, so it exists whichever source file's static objects are set
// up first.
VelmorBulletTrail::List& VelmorBulletTrail::All() {
  static List trails;
  return trails;
}

// Unlike Destroy this leaves the camera alone, and it clears the list in one go after the loop, so
// no entry is removed while the loop walks it.
void VelmorBulletTrail::Reset() {
  for (const auto& trail : All()) {
    if (trail->Sprite) trail->Sprite->Destroy(1, 0);
    trail->Sprite.reset();
  }
  All().clear();
}

std::shared_ptr<VelmorBulletTrail> VelmorBulletTrail::Fire(
    const std::shared_ptr<VelmorActor>& attacker, float sx, float sy, float sz, float ex, float ey,
    float ez, float speed, float scaleX, float scaleY, float maxLength,
    const std::shared_ptr<VelmorParticleSystem>& trajectoryTemplate) {
  auto trail = std::make_shared<VelmorBulletTrail>();
  All().push_back(trail);
  const std::shared_ptr<VelmorWeapon> weapon = attacker ? attacker->Weapon : nullptr;
  if (weapon) trail->WeaponName = weapon->Name;
  std::shared_ptr<VelmorBrush> brush;
  if (weapon && weapon->BulletTrailMesh) {
    // A duplicate that is not a Velmor3DMesh leaves Sprite null. The trail then flies unseen but
    // still applies its record, as every use of Sprite is guarded.
    trail->Sprite =
        std::dynamic_pointer_cast<Velmor3DMesh>(weapon->BulletTrailMesh->Duplicate("", 0));
    if (!weapon->BulletTrailMesh->Brush.empty() && weapon->BulletTrailMesh->Brush[0]) {
      brush = weapon->BulletTrailMesh->Brush[0]->Clone();
    }
  }
  if (weapon && weapon->UsesAmmo != 0) weapon->FireAmmo();
  trail->Path = Velmor3DLine::Create(sx, sy, sz, ex, ey, ez);
  trail->XPos = sx;
  trail->YPos = sy;
  trail->ZPos = sz;
  trail->Speed = speed;
  // The guard avoids dividing by a zero speed.
  trail->EstimatedDuration = speed > 0.0f ? trail->Path->Length / speed : 0.0f;
  trail->MaxLength = maxLength;
  trail->StartDist = 0.0f;
  trail->XScale = scaleX;
  trail->YScale = scaleY;
  if (trail->Sprite) {
    trail->Sprite->Enable();
    trail->Sprite->DisableShadowCasting();
    if (brush) trail->Sprite->Paint_Paint(brush, -1);
    // Starts almost flat along z, since Length is still 0; RenderAll stretches this axis as the
    // trail grows.
    trail->Sprite->SetScale(scaleX, scaleY, 0.01f);
    trail->Sprite->SetPosition(sx, sy, sz);
    // Aimed only once: the path is straight, so later steps change just position and scale.
    if (CTVMesh* mesh = trail->Sprite->TVMeshHandle.get()) mesh->LookAtPoint({ex, ey, ez}, 0);
  }
  // A null template means a trail without a trajectory effect, as for ricochets.
  if (trajectoryTemplate) {
    trail->TrajectoryParticleEffect = trajectoryTemplate->Clone(0);
    if (auto& effect = trail->TrajectoryParticleEffect) {
      effect->Name = trail->WeaponName + "OnTrajectoryParticleEffect";
      effect->DoNotSaveWithLevel = 1;
      if (VelmorGame::CurrentLevel) VelmorGame::CurrentLevel->AddObject(effect);
      trail->OrientTrajectoryParticleEffect();
      effect->SetPosition(sx, sy, sz);
      effect->UpdateEmitterPositions();
      effect->PreventTurnEnding();
      effect->UnPause();
    }
  }
  return trail;
}

int VelmorBulletTrail::SetAttackResult(const std::shared_ptr<VelmorHitResult>& result) {
  AttackResult = result;
  return 0;
}

// These coordinates are set by Fire and then only by RenderAll, so after UpdateAll they stay at
// the previously drawn tail until the next render.
int VelmorBulletTrail::GetGlobalPosition(float& x, float& y, float& z) const {
  x = XPos;
  y = YPos;
  z = ZPos;
  return 0;
}

int VelmorBulletTrail::AnyExist() {
  return All().empty() ? 0 : 1;
}

// One game step for every trail. With a path of 10, speed 4 and a MaxLength of 20, Length goes 4,
// 8, 12; the third step overruns, so Hit runs and Length becomes 10. The tail then moves to 4 and
// 8, leaving 6 and 2, and at 12 it is past the end and the trail is destroyed.
int VelmorBulletTrail::UpdateAll() {
  // A copy: arrivals fire ricochets and trails destroy themselves during the walk.
  const std::vector<std::shared_ptr<VelmorBulletTrail>> trails(All().begin(), All().end());
  for (const auto& trail : trails) {
    if (!trail->Path) continue;
    const float pathLength = trail->Path->Length;
    if (trail->HitTarget == 0) trail->Length += trail->Speed;
    // Tested before this step can set MaxReached, so the tail starts moving one step after the
    // trail stops growing.
    if (trail->MaxReached == 1) trail->StartDist += trail->Speed;
    if (trail->StartDist + trail->Length > pathLength) {
      trail->MaxReached = 1;
      // Hit sets HitTarget itself, which keeps later overruns from applying the record again.
      if (trail->HitTarget == 0) trail->Hit();
      // Pins the tip to the end of the path, so the trail shortens as StartDist grows.
      trail->Length = pathLength - trail->StartDist;
    }
    // In mid-flight Length gains Speed each step and is cut back here while the tail advances, so
    // the trail slides at constant length. With speed 2 and MaxLength 5 it goes 2, 4, 6 cut to 5,
    // then 7 cut to 5 with the tail at 2.
    if (trail->Length >= trail->MaxLength) {
      trail->Length = trail->MaxLength;
      trail->MaxReached = 1;
    }
    trail->UpdateIntelligentCamera();
    if (trail->StartDist > pathLength) trail->Destroy();
  }
  return 0;
}

int VelmorBulletTrail::RenderAll() {
  for (const auto& trail : All()) {
    if (!trail->Path) continue;
    const cTV_3DVECTOR p = trail->Path->DistanceFromStart(trail->StartDist);
    trail->XPos = p.x;
    trail->YPos = p.y;
    trail->ZPos = p.z;
    if (trail->Sprite) {
      trail->Sprite->SetPosition(p.x, p.y, p.z);
      // The z scale follows the length: a Length of 3 gives 2.
      trail->Sprite->SetScale(trail->XScale, trail->YScale, trail->Length / 1.5f);
    }
    if (trail->TrajectoryParticleEffect) {
      trail->OrientTrajectoryParticleEffect();
      trail->TrajectoryParticleEffect->SetPosition(p.x, p.y, p.z);
    }
  }
  return 0;
}

int VelmorBulletTrail::Hit() {
  // Set before the early return, so a trail without a record also counts as arrived.
  HitTarget = 1;
  if (!AttackResult) return 0;
  // Holds the record for the whole method, even if AttackResult is replaced meanwhile.
  const std::shared_ptr<VelmorHitResult> record = AttackResult;
  if (record->ImpactParticleEffect && record->ImpactPoint) {
    const std::string weaponName =
        record->Attacker && record->Attacker->Weapon ? record->Attacker->Weapon->Name : WeaponName;
    ShowEffect(record->ImpactParticleEffect, weaponName + "_OnImpactParticleEffect",
               *record->ImpactPoint);
    // Dropped from the record so that the same effect cannot be shown twice.
    record->ImpactParticleEffect.reset();
  }
  // Such a trail still shows its impact effect, but does no shield damage, throws no ricochet and
  // calls neither outcome of the record.
  if (DoNotHit == 1) return 0;
  if (record->HitShield == 1) {
    if (record->ShieldActor && record->ShieldActor->Armor) {
      record->ShieldActor->Armor->TakeDamage(record->DamageDone);
    }
    if (Path && record->ImpactPoint && record->ImpactNormal) {
      const cTV_3DVECTOR& d = Path->Distance;
      const cTV_3DVECTOR& n = *record->ImpactNormal;
      // Mirrors the path direction about the surface normal, r = d - 2(d.n)n, which expects a
      // normal of length 1. For d (0.6, -0.8, 0) and n (0, 1, 0), dn is -0.8 and r is (0.6, 0.8,
      // 0). With a path length of 10, k is 5 and the ricochet ends at p + (3, 4, 0).
      const float dn = d.x * n.x + d.y * n.y + d.z * n.z;
      const cTV_3DVECTOR r{d.x - 2.0f * dn * n.x, d.y - 2.0f * dn * n.y, d.z - 2.0f * dn * n.z};
      const cTV_3DVECTOR& p = *record->ImpactPoint;
      const float k = Path->Length * 0.5f;
      // The new trail is given no record, so its own Hit returns early and cannot throw a further
      // ricochet.
      Fire(record->Attacker, p.x, p.y, p.z, p.x + r.x * k, p.y + r.y * k, p.z + r.z * k, Speed,
           XScale, YScale, MaxLength, nullptr);
    }
  }
  // Asked on arrival, not when fired, since the target's state can change during the flight. A
  // missing target also takes the DoNotHit branch.
  if (record->Target && record->Target->CanStillGetHit() == 1) {
    record->Hit(1);
  } else {
    record->DoNotHit();
  }
  return 0;
}

// Switches the view at most once, when the tip has covered both 4 units and half the path: at 4 on
// a path of 6, at 10 on a path of 20. The tip never goes beyond the path's end, so a path shorter
// than 4 never switches.
int VelmorBulletTrail::UpdateIntelligentCamera() {
  if (SwitchedViewToTarget == 1 || !Path) return 0;
  const float tip = StartDist + Length;
  if (tip < 4.0f || tip < Path->Length * 0.5f) return 0;
  // Set before the camera is checked, so a switch skipped during a cutscene is not tried again
  // later.
  SwitchedViewToTarget = 1;
  const auto& camera = VelmorGame::GameCamera;
  if (camera && camera->Mode != VelmorGameCamera::MODE_CUTSCENE && AttackResult) {
    BindCameraToTarget();
  }
  return 0;
}

// An actor or entity target is followed itself, while an area shot follows this trail. Other
// target types leave the camera as it is.
int VelmorBulletTrail::BindCameraToTarget() {
  const auto& camera = VelmorGame::GameCamera;
  if (!camera || !AttackResult) return 0;
  switch (AttackResult->TargetType) {
    case VelmorActor::ATTACKOBJECT_ACTOR:
      camera->SetBoundActorMode(std::dynamic_pointer_cast<VelmorActor>(AttackResult->Target));
      break;
    case VelmorActor::ATTACKOBJECT_ENTITY:
      camera->SetBoundEntityMode(std::dynamic_pointer_cast<VelmorEntity>(AttackResult->Target));
      break;
    case VelmorActor::ATTACKOBJECT_AREA:
      camera->SetBoundTrailMode(shared_from_this());
      break;
    default:
      break;
  }
  return 0;
}

// Rebinds only a camera that is following this very trail. It needs a living shared owner for
// shared_from_this, which Destroy provides.
int VelmorBulletTrail::TellCameraWeAreDestroyed() {
  const auto& camera = VelmorGame::GameCamera;
  if (camera && camera->IsBoundToBulletTrail(shared_from_this()) == 1) BindCameraToTarget();
  return 0;
}

// Uses the ground direction only, ignoring height. A path from (0, 0, 0) to (1, 5, 1) gives 45
// degrees and calls Orient with -45.
int VelmorBulletTrail::OrientTrajectoryParticleEffect() {
  if (!TrajectoryParticleEffect || !Path) return 0;
  const float a =
      std::atan2(Path->EndPoint.z - Path->StartPoint.z, Path->EndPoint.x - Path->StartPoint.x) *
      180.0f / 3.14159265f;
  return TrajectoryParticleEffect->Orient(-a);
}

// Does not call Hit, so destroying a trail before its tip arrives discards the record unapplied.
int VelmorBulletTrail::Destroy() {
  if (TrajectoryParticleEffect) {
    TrajectoryParticleEffect->Destroy();
    TrajectoryParticleEffect.reset();
  }
  if (Sprite) {
    Sprite->Destroy(1, 0);
    Sprite.reset();
  }
  // The list may hold the last reference: keep this trail alive until the camera is told.
  const auto self = shared_from_this();
  All().remove(self);
  TellCameraWeAreDestroyed();
  return 0;
}
