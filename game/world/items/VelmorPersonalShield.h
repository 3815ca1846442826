#pragma once
// A personal shield in the world: a sphere around its wearer with a static physics body that stops
// incoming shots (tagged with the wearer's name and "_PersonalShield" so that a hit on it is
// known), which swells open, shrinks closed and pulses when it is hit.

#include <list>
#include <memory>
#include <string>

class Velmor3DMesh;
class VelmorActor;
class VelmorParticleSystem;
class VelmorRigidBody;
class VelmorSoundSample;

class VelmorPersonalShield : public std::enable_shared_from_this<VelmorPersonalShield> {
 public:
  static constexpr float HitDuration = 1.0f;
  static constexpr float HalfHitDuration = 0.5f;
  static constexpr float HitMinSize = 0.9f;
  static constexpr float OpenDuration = 1.0f;
  static constexpr float CloseDuration = 1.0f;

  VelmorPersonalShield();
  ~VelmorPersonalShield();
  VelmorPersonalShield(const VelmorPersonalShield&) = delete;
  VelmorPersonalShield& operator=(const VelmorPersonalShield&) = delete;

  int BeingHit = 0;
  float HitTime = 0.0f;
  float HitCurrentScale = 0.0f;
  std::shared_ptr<VelmorSoundSample> HitSound;
  std::shared_ptr<VelmorParticleSystem> HitParticleEffect;
  int Opening = 0;
  float OpenTime = 0.0f;
  float OpenCurrentScale = 0.0f;
  float OpenFromScale = 0.001f;
  std::shared_ptr<VelmorSoundSample> OpenSound;
  int Closing = 0;
  float CloseTime = 0.0f;
  float CloseCurrentScale = 0.0f;
  float CloseFromScale = 1.0f;
  std::shared_ptr<VelmorSoundSample> CloseSound;
  std::shared_ptr<Velmor3DMesh> Mesh, Mesh_Preload;
  std::shared_ptr<VelmorRigidBody> Body;
  float Radius = 0.0f;

  static std::shared_ptr<VelmorPersonalShield> Create(float radius);
  int Destroy();
  int Hit(float strength);
  int Open(const std::shared_ptr<VelmorActor>& actor, float radius);
  int Close();
  int CreateShieldBody(const std::shared_ptr<VelmorActor>& actor);
  int EnableShieldBody(const std::shared_ptr<VelmorActor>& actor);
  int DisableShieldBody(const std::shared_ptr<VelmorActor>& actor);
  int DestroyShieldBody();
  int ParentMeshToActor(const std::shared_ptr<VelmorActor>& actor);
  static int UpdateAll(float delta);
  int Update(float delta);

 private:
  void SetScale(float scale);
  float scale_ = 0.001f;
  bool listed_ = false;
};
