#pragma once
// CTVGameControllers: a class of the engine the game carries but never calls. The stand-in keeps
// what each setter gives and answers the matching getter with it (zeros otherwise); see
// platform/gfx/Carried.h. Arrays are used up to their own length.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "foundation/tv3d65/core/CTVBaseClass.h"
#include "foundation/tv3d65/core/TVForward.h"
#include "foundation/tv3d65/core/TVValueRecords.h"

class CTVGameControllers : public CTVBaseClass {
 public:
  std::string Internal_GetClass() const override { return "CTVGameControllers"; }
  static int Internal_DestroyBM(TVHandle handle);

  static std::shared_ptr<CTVGameControllers> Create();
  int Count();
  int Clear();
  int Remove(const void* controller);
  int RemoveEx(int index);
  int GetControllers();
  std::shared_ptr<CTVGameController> Item(int index);
  std::shared_ptr<CTVGameController> GetController(int index);
  std::shared_ptr<CTVGameController> GetControllerByName(const std::string& name);
  std::shared_ptr<CTVGameController> GetControllerByProductName(const std::string& name);
  std::shared_ptr<CTVGameController> GetControllerByInstanceName(const std::string& name);
};
