/*
 * Answers questions about one game controller from named records in the platform layer instead of
 * from a device. Numeric getters fetch one float and cast it to int, text getters go through
 * GetText, and the two state calls return value-initialised records without looking at the store.
 * Initialize records its flags, but no other method here checks that it has run.
 */
#include "foundation/tv3d65/carried/CTVGameController.h"

#include <algorithm>
#include <vector>

#include "foundation/tv3d65/carried/TVCarriedSupport.h"

namespace gfx = platform::gfx;
using namespace tvcarried;

namespace {
constexpr gfx::ObjectKind kKind = gfx::ObjectKind::GameController;
}  // namespace

int CTVGameController::Internal_DestroyBM(TVHandle handle) {
  return tvsurf::DestroyCarried(kKind, handle);
}

std::shared_ptr<CTVGameController> CTVGameController::Create() {
  return tvsurf::MakeOwned<CTVGameController>(gfx::CreateCarried(kKind));
}

cTV_JOYSTATE CTVGameController::GetControllerState() {
  return {};
}

cTV_JOYSTATE2 CTVGameController::GetControllerStateAdvanced() {
  return {};
}

int CTVGameController::GetControllerType() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "ControllerType", 1);
  return int(v[0]);
}

int CTVGameController::GetControllerSubType() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "ControllerSubType", 1);
  return int(v[0]);
}

int CTVGameController::GetButtonCount() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "ButtonCount", 1);
  return int(v[0]);
}

int CTVGameController::Poll() {
  return 0;
}

std::string CTVGameController::GetProductName() {
  return GetText(kKind, WrapperHandle, "ProductName");
}

std::string CTVGameController::GetInstanceName() {
  return GetText(kKind, WrapperHandle, "InstanceName");
}

int CTVGameController::IsConnected() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "Connected", 1);
  return int(v[0]);
}

int CTVGameController::Initialize(int flags) {
  std::vector<float> values;
  Put(values, flags);
  gfx::CarriedSet(kKind, WrapperHandle, "Initialize", std::move(values));
  // The result is the same for any flags, and they are already stored by this point.
  return 0;  // no such files or devices here
}

int CTVGameController::InUse() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "InUse", 1);
  return int(v[0]);
}

int CTVGameController::ControllerDestroy() {
  // Ends the engine object while this wrapper stays alive under its shared_ptr. The result is
  // dropped and 0 returned, unlike in Internal_DestroyBM, which passes it on.
  tvsurf::DestroyCarried(kKind, WrapperHandle);
  return 0;
}

int CTVGameController::GetButtonState(int button) {
  // The button number is part of the key, so each button has its own record: button 3 is looked up
  // apart from button 4.
  std::vector<float> v =
      gfx::CarriedGet(kKind, WrapperHandle, Key("ButtonState", {float(button)}), 1);
  return int(v[0]);
}

int CTVGameController::GetAxisCount() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "AxisCount", 1);
  return int(v[0]);
}

std::string CTVGameController::GetInstanceGUID() {
  return GetText(kKind, WrapperHandle, "InstanceGUID");
}

std::string CTVGameController::GetProductGUID() {
  return GetText(kKind, WrapperHandle, "ProductGUID");
}
