#pragma once
// The game's cameras: small objects around one 3D-engine camera. The base keeps the class-wide
// list of live cameras in creation order, makes one of them the graphics engine's current camera
// and updates the active ones once per game step.

#include <memory>
#include <vector>

#include "foundation/tv3d65/core/TVValueRecords.h"

class Velmor3DCamera;

class VelmorCamera {
 public:
  VelmorCamera();
  VelmorCamera(const VelmorCamera&) = delete;
  VelmorCamera& operator=(const VelmorCamera&) = delete;
  virtual ~VelmorCamera();

  // 0 at construction; only active cameras are updated.
  int Active = 0;
  // The 3D-engine camera this camera drives.
  std::shared_ptr<Velmor3DCamera> Camera;

  // Removes the 3D-engine camera from the engine, drops it and leaves the class-wide list.
  virtual int Destroy();
  // Where the line of sight meets the ground plane y = 0; the point below the camera when it
  // looks level (there is no such point then).
  virtual cTV_3DVECTOR GetViewCenter();
  // This camera becomes the only active one and the graphics engine's current camera.
  virtual int Activate();
  virtual int Update(float dt) = 0;
  virtual int UpdatePaused(float dt) = 0;

  // Once per game step: every active camera gets Update, or UpdatePaused while the game is
  // paused, in creation order.
  static int UpdateAll(float dt);
  // The live cameras in creation order (a destroyed or released camera has left it).
  static const std::vector<VelmorCamera*>& All();

 private:
  void Unlink();
};
