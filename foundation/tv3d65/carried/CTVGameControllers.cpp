/*
 * Stands for the list of game controllers, with lookups that do no searching. The lookups by index
 * or by name ignore their argument and wrap handle 0, so the answer does not depend on what is
 * asked for. Count is separate from them and reads a number kept in the platform layer. Create and
 * Internal_DestroyBM deal with the engine object of the list itself, not with single controllers.
 */
#include "foundation/tv3d65/carried/CTVGameControllers.h"

#include <algorithm>
#include <vector>

#include "foundation/tv3d65/carried/CTVGameController.h"
#include "foundation/tv3d65/carried/TVCarriedSupport.h"

namespace gfx = platform::gfx;
using namespace tvcarried;

namespace {
constexpr gfx::ObjectKind kKind = gfx::ObjectKind::GameControllers;
}  // namespace

int CTVGameControllers::Internal_DestroyBM(TVHandle handle) {
  return tvsurf::DestroyCarried(kKind, handle);
}

std::shared_ptr<CTVGameControllers> CTVGameControllers::Create() {
  return tvsurf::MakeOwned<CTVGameControllers>(gfx::CreateCarried(kKind));
}

int CTVGameControllers::Count() {
  // The count is a stored number, fetched as one float and cast to int; it is not worked out from
  // the lookups below.
  return int(gfx::CarriedGet1(kKind, WrapperHandle, "__items"));
}

int CTVGameControllers::Clear() {
  return 0;
}

int CTVGameControllers::Remove(const void* controller) {
  (void)controller;
  return 0;
}

int CTVGameControllers::RemoveEx(int index) {
  return Store(kKind, WrapperHandle, "RemoveEx", index);
}

int CTVGameControllers::GetControllers() {
  return 0;
}

std::shared_ptr<CTVGameController> CTVGameControllers::Item(int index) {
  (void)index;
  return WrapEngineHandle<CTVGameController>(0);
}

std::shared_ptr<CTVGameController> CTVGameControllers::GetController(int index) {
  (void)index;
  return WrapEngineHandle<CTVGameController>(0);
}

std::shared_ptr<CTVGameController> CTVGameControllers::GetControllerByName(
    const std::string& name) {
  (void)name;
  return WrapEngineHandle<CTVGameController>(0);
}

std::shared_ptr<CTVGameController> CTVGameControllers::GetControllerByProductName(
    const std::string& name) {
  (void)name;
  return WrapEngineHandle<CTVGameController>(0);
}

std::shared_ptr<CTVGameController> CTVGameControllers::GetControllerByInstanceName(
    const std::string& name) {
  (void)name;
  return WrapEngineHandle<CTVGameController>(0);
}
