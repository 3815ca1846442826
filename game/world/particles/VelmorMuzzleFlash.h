#pragma once
// A firearm's muzzle flash: a mesh at the muzzle that grows from nothing to full size and vanishes
// within a tenth of a second. Flashes that have fired are advanced by the class-wide update.

#include <list>
#include <memory>

class Velmor3DMesh;

class VelmorMuzzleFlash : public std::enable_shared_from_this<VelmorMuzzleFlash> {
 public:
  static constexpr float LifeTime = 0.1f;

  std::shared_ptr<Velmor3DMesh> Mesh, Mesh_Preload;
  float FullScaleX = 0.0f, FullScaleY = 0.0f, FullScaleZ = 0.0f;
  float ActiveTime = 0.0f;

  int Fire();
  static int UpdateAll(float delta);
  int Destroy();
  // 1 while in the class-wide list of active flashes.
  int IsActive() const;

  // The active flashes, oldest first (weak: a flash lives as long as its weapon).
  static std::list<std::weak_ptr<VelmorMuzzleFlash>>& Active();
  static void Reset();
};
