#pragma once
// CTVGameController: a class of the engine the game carries but never calls. The stand-in keeps
// what each setter gives and answers the matching getter with it (zeros otherwise); see
// platform/gfx/Carried.h. Arrays are used up to their own length.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "foundation/tv3d65/core/CTVBaseClass.h"
#include "foundation/tv3d65/core/TVForward.h"
#include "foundation/tv3d65/core/TVValueRecords.h"

class CTVGameController : public CTVBaseClass {
 public:
  std::string Internal_GetClass() const override { return "CTVGameController"; }
  static int Internal_DestroyBM(TVHandle handle);

  static std::shared_ptr<CTVGameController> Create();
  cTV_JOYSTATE GetControllerState();
  cTV_JOYSTATE2 GetControllerStateAdvanced();
  int GetControllerType();
  int GetControllerSubType();
  int GetButtonCount();
  int Poll();
  std::string GetProductName();
  std::string GetInstanceName();
  int IsConnected();
  int Initialize(int flags);
  int InUse();
  int ControllerDestroy();
  int GetButtonState(int button);
  int GetAxisCount();
  std::string GetInstanceGUID();
  std::string GetProductGUID();
};
