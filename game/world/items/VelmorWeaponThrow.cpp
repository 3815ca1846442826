// The weapon's own part in its use: the rounds a shot takes, the impulse of a throw, and the thrown
// weapon after release, in flight under physics and then exploding. The attack itself (the strike,
// the shot, the throw) is combat's (game/combat/WeaponAttack.cpp).

#include <cmath>

#include "engine/render/entities/Velmor3DMesh.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/objects/VelmorHitResult.h"

namespace {

// Thrown and in flight. A grenade's flag also marks it in a pocket (the computer player's
// grenade choice reads it there), where it must neither tick towards its blast nor hold up the
// turn: a carried grenade went off the first time a turn's end was forced. Only a throw arms it,
// and the throw's record stays with it until its blast: a grenade a dying soldier lets fall is
// loose as well, and went off beside his body after holding up the turn while it lay there.
bool InFlight(const VelmorWeapon& weapon) {
  return weapon.ExplodeWhenFrozen == 1 && weapon.Location == VelmorWeapon::LOCATION_NONE &&
         weapon.ProjectileAttackResult != nullptr;
}

}  // namespace

int VelmorWeapon::FireAmmo() {
  if (UsesAmmo == 0) return 0;
  if (AutoFireModeEnabled == 1) {
    CurrentAmmo -= 5;
  } else if (AutoFireModeEnabled == 0) {
    CurrentAmmo -= 1;
  }
  return 0;
}

cTV_3DVECTOR VelmorWeapon::CalculateThrowImpulse(float fx, float fy, float fz, float tx, float ty,
                                                 float tz, float factor) {
  const float dx = tx - fx, dy = ty - fy, dz = tz - fz;
  const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
  float ux = 0.0f, uz = 0.0f;
  if (length > 0.0f) {
    ux = dx / length;
    uz = dz / length;
  }
  const float half = length * 0.5f;
  return {ux * half * factor, dy * 0.5f + 10.0f, uz * half * factor};
}

cTV_3DVECTOR VelmorWeapon::GetProjectileImpactPoint() const {
  if (!ProjectileAttackResult || !ProjectileAttackResult->ImpactPoint) return {};
  return *ProjectileAttackResult->ImpactPoint;
}

// ---- Thrown weapon after release ----

int VelmorWeapon::UpdateProjectileInMotion(float delta) {
  if (!InFlight(*this)) return 0;
  ProjectileTime += delta;
  return ProjectileTime >= ProjectileDuration ? 1 : 0;
}

int VelmorWeapon::MatchObjectToPhysicsBody() {
  VelmorInventoryEntity::MatchObjectToPhysicsBody();
  if (ExplosionMesh && Pivot) {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    Pivot->GetGlobalPosition(x, y, z);
    ExplosionMesh->SetPosition(x, y, z);
  }
  return 0;
}

int VelmorWeapon::IsHappyToEndTurn(int longWait) {
  if (!InFlight(*this)) return VelmorInventoryEntity::IsHappyToEndTurn(longWait);
  if (VelmorInventoryEntity::IsHappyToEndTurn(longWait) == 1 &&
      ProjectileTime > ProjectileDuration) {
    Explode();
  }
  return 0;
}

int VelmorWeapon::ForceTurnEnd() {
  if (InFlight(*this)) Explode();
  return VelmorInventoryEntity::ForceTurnEnd();
}

int VelmorWeapon::Explode() {
  ExplodeWhenFrozen = 0;
  if (ExplosionType != EXPLOSIONTYPE_NORMAL && ExplosionMesh) {
    ExplosionMesh->Enable();
    ExplosionMesh->SetScale(0.001f, 0.001f, 0.001f);
  }
  return VelmorInventoryEntity::Explode();
}

int VelmorWeapon::UpdateExploding(float delta) {
  // The blast destroys the weapon, which may drop the level's last reference to it.
  const auto self = weak_from_this().lock();
  VelmorInventoryEntity::UpdateExploding(delta);
  if (ExplosionType != EXPLOSIONTYPE_NORMAL) {
    const float progress =
        ExplosionDuration >= 0.001f ? ExplosionTime / (ExplosionDuration * 0.5f) : 1.0f;
    if (progress < 1.0f) {
      if (ExplosionMesh) ExplosionMesh->SetScale(progress, progress, progress);
    } else {
      if (ProjectileAttackResult) ProjectileAttackResult->Hit(0);
      ProjectileAttackResult.reset();
      if (ExplosionMesh) ExplosionMesh->Disable(1);
    }
  } else if (Exploding == 0 && ProjectileAttackResult) {
    // A normal blast has taken effect: whoever waits for the throw is let go.
    ProjectileAttackResult->Hit(0);
    ProjectileAttackResult.reset();
  }
  return 0;
}
