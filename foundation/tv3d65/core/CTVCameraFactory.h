#pragma once
// Makes, finds and removes engine cameras. The cameras it hands out belong to the engine.

#include <memory>
#include <string>

#include "foundation/tv3d65/core/CTVBaseClass.h"
#include "foundation/tv3d65/core/TVForward.h"

class CTVCameraFactory : public CTVBaseClass {
 public:
  std::string Internal_GetClass() const override { return "CTVCameraFactory"; }
  static int Internal_DestroyBM(TVHandle handle);

  static std::shared_ptr<CTVCameraFactory> create();
  std::shared_ptr<CTVCamera> CreateCamera(const std::string& name = "");
  // By camera index (its identity); handle 0 when there is none.
  std::shared_ptr<CTVCamera> GetCamera(int index);
  std::shared_ptr<CTVCamera> GetCameraByName(const std::string& name);
  // The current engine's main camera.
  std::shared_ptr<CTVCamera> GetDefaultCamera();
  // Destroys the camera (a null wrapper or the main camera: nothing happens).
  int RemoveCamera(const std::shared_ptr<CTVCamera>& camera);
  int GetCount();
  // Cameras some viewport uses.
  int GetActiveCount();
};
