/*
 * Creates, looks up and removes cameras in the camera table that the whole process shares, so any
 * factory wrapper reaches the same cameras. A camera's table id is also its public index and the
 * handle its wrapper carries. Ids read from a caller or an engine are checked against the table
 * before WrapEngineHandle turns them into a wrapper, and 0 stands for no camera. Removal passes
 * over any camera that an engine has as its main one.
 */
#include "foundation/tv3d65/core/CTVCameraFactory.h"

#include <algorithm>

#include "foundation/tv3d65/core/CTVCamera.h"
#include "platform/gfx/core/Camera.h"
#include "platform/gfx/core/Engine.h"

namespace gfx = platform::gfx;

namespace {

// The factory object has no state of its own; its table only gives the wrapper an identity.
struct CameraFactoryObject {};

gfx::ObjectTable<CameraFactoryObject>& FactoryTable() {
  static auto* table = new gfx::ObjectTable<CameraFactoryObject>(
      gfx::ObjectKind::CameraFactory);  // lives until the process ends
  return *table;
}

// Looks through all engines, not just the current one, since a camera may be the main camera of
// another engine. The flag is or-ed so that a later engine without a match can't reset it.
bool IsMainCamera(int id) {
  bool main = false;
  gfx::EngineTable().ForEach(
      [&](int, gfx::EngineObject& e) { main = main || e.mainCameraId == id; });
  return main;
}

}  // namespace

int CTVCameraFactory::Internal_DestroyBM(TVHandle handle) {
  FactoryTable().Destroy(handle);
  return 0;
}

std::shared_ptr<CTVCameraFactory> CTVCameraFactory::create() {
  auto w = std::make_shared<CTVCameraFactory>();
  w->WrapperHandle = FactoryTable().Emplace();
  w->Internal_Destroy = &CTVCameraFactory::Internal_DestroyBM;
  return w;
}

std::shared_ptr<CTVCamera> CTVCameraFactory::CreateCamera(const std::string& name) {
  int id = gfx::CameraTable().Add(std::make_unique<gfx::CameraObject>(), name);
  // The id exists only once Add has returned, so the index is filled in afterwards through the
  // table.
  gfx::CameraTable().Find(id)->index = id;
  return WrapEngineHandle<CTVCamera>(id);
}

std::shared_ptr<CTVCamera> CTVCameraFactory::GetCamera(int index) {
  return WrapEngineHandle<CTVCamera>(gfx::CameraTable().Contains(index) ? index : 0);
}

std::shared_ptr<CTVCamera> CTVCameraFactory::GetCameraByName(const std::string& name) {
  return WrapEngineHandle<CTVCamera>(gfx::CameraTable().FindByName(name));
}

std::shared_ptr<CTVCamera> CTVCameraFactory::GetDefaultCamera() {
  // There may be no current engine, and mainCameraId is a plain number that can outlive its
  // camera; both cases wrap 0.
  gfx::EngineObject* e = gfx::CurrentEngine();
  return WrapEngineHandle<CTVCamera>(
      e && gfx::CameraTable().Contains(e->mainCameraId) ? e->mainCameraId : 0);
}

int CTVCameraFactory::RemoveCamera(const std::shared_ptr<CTVCamera>& camera) {
  int id = camera ? camera->WrapperHandle : 0;
  if (id != 0 && !IsMainCamera(id)) gfx::CameraTable().Destroy(id);
  return 0;
}

int CTVCameraFactory::GetCount() {
  return gfx::CameraTable().Count();
}

int CTVCameraFactory::GetActiveCount() {
  // Holds each camera id once: viewports on cameras 3, 3 and 5 give 2. Ids no longer in the camera
  // table are not counted.
  std::vector<int> used;
  gfx::ViewportTable().ForEach([&](int, gfx::ViewportObject& v) {
    if (gfx::CameraTable().Contains(v.cameraId) &&
        std::find(used.begin(), used.end(), v.cameraId) == used.end())
      used.push_back(v.cameraId);
  });
  return static_cast<int>(used.size());
}
