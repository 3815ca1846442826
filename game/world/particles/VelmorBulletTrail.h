#pragma once
// A bullet trail: a stretched sprite that travels from the muzzle to the impact point at the
// weapon's bullet speed (a distance per game step), carrying the shot's attack result, which it
// applies when its tip arrives. Fired trails stay in a class-wide list, which holds them alive,
// until their tail has passed the impact point; while any exists the turn cannot end.

#include <list>
#include <memory>
#include <string>

#include "foundation/tv3d65/core/TVValueRecords.h"

class Velmor3DLine;
class Velmor3DMesh;
class VelmorActor;
class VelmorHitResult;
class VelmorParticleSystem;

class VelmorBulletTrail : public std::enable_shared_from_this<VelmorBulletTrail> {
 public:
  using List = std::list<std::shared_ptr<VelmorBulletTrail>>;

  float MaxLength = 0.0f;
  float XPos = 0.0f, YPos = 0.0f, ZPos = 0.0f;
  std::shared_ptr<Velmor3DMesh> Sprite;
  std::shared_ptr<VelmorParticleSystem> TrajectoryParticleEffect;
  std::shared_ptr<Velmor3DLine> Path;
  float StartDist = 0.0f;
  float Length = 0.0f;
  float Speed = 0.0f;
  float EstimatedDuration = 0.0f;
  int MaxReached = 0;
  float XScale = 0.0f, YScale = 0.0f, ZScale = 0.0f;
  int SwitchedViewToTarget = 0;
  int HitTarget = 0;
  std::shared_ptr<VelmorHitResult> AttackResult;
  int DoNotHit = 0;
  // The weapon the trail came from: names its effects (the attacker may drop it meanwhile).
  std::string WeaponName;

  // A new trail from start to end, listed; the attacker's weapon supplies the sprite and the
  // rounds.
  static std::shared_ptr<VelmorBulletTrail> Fire(
      const std::shared_ptr<VelmorActor>& attacker, float sx, float sy, float sz, float ex,
      float ey, float ez, float speed, float scaleX, float scaleY, float maxLength,
      const std::shared_ptr<VelmorParticleSystem>& trajectoryTemplate);
  int SetAttackResult(const std::shared_ptr<VelmorHitResult>& result);
  // The tail's position.
  int GetGlobalPosition(float& x, float& y, float& z) const;
  static int AnyExist();
  static int UpdateAll();
  static int RenderAll();
  // The tip has arrived: the impact effect, the shield's ricochet and the record applied.
  int Hit();
  int UpdateIntelligentCamera();
  int BindCameraToTarget();
  int TellCameraWeAreDestroyed();
  int OrientTrajectoryParticleEffect();
  int Destroy();

  static List& All();
  // Drops every trail without applying anything (the class-state reset).
  static void Reset();
};
