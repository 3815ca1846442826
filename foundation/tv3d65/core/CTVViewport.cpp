/*
 * Gives access to viewport records kept in an engine table, with the wrapper holding only a
 * handle. Each call looks the record up again, so a handle whose record is gone makes setters do
 * nothing and most getters return 0. Changes are only stored in the record here; no call in this
 * code draws or resizes a window.
 */
#include "foundation/tv3d65/core/CTVViewport.h"

#include "foundation/tv3d65/core/CTVCamera.h"
#include "platform/gfx/core/Camera.h"
#include "platform/gfx/core/Engine.h"

namespace gfx = platform::gfx;

namespace {
gfx::ViewportObject* Vp(TVHandle h) {
  return gfx::ViewportTable().Find(h);
}
}  // namespace

int CTVViewport::Internal_DestroyBM(TVHandle handle) {
  gfx::ViewportTable().Destroy(handle);
  return 0;
}

// The new viewport starts with the current engine's size, window and main camera, copied once;
// later engine changes do not follow by themselves. Without an engine the record keeps its
// defaults.
std::shared_ptr<CTVViewport> CTVViewport::Create() {
  auto v = std::make_unique<gfx::ViewportObject>();
  if (gfx::EngineObject* e = gfx::CurrentEngine()) {
    v->width = e->width, v->height = e->height, v->windowHandle = e->windowHandle;
    v->cameraId = e->mainCameraId;
  }
  auto w = std::make_shared<CTVViewport>();
  w->WrapperHandle = gfx::ViewportTable().Add(std::move(v));
  // The index equals the handle, which is known only after the record has been added.
  Vp(w->WrapperHandle)->index = w->WrapperHandle;
  // Sets the release function for a viewport its wrapper owns.
  w->Internal_Destroy = &CTVViewport::Internal_DestroyBM;
  return w;
}

int CTVViewport::SetBackgroundColor(int color) {
  if (auto* v = Vp(WrapperHandle)) v->backgroundColor = color;
  return 0;
}

int CTVViewport::SetAutoResize(int enable) {
  if (auto* v = Vp(WrapperHandle)) v->autoResize = enable;
  return 0;
}

int CTVViewport::GetHWND() {
  auto* v = Vp(WrapperHandle);
  return v ? v->windowHandle : 0;
}

int CTVViewport::SetHWND(int windowHandle) {
  if (auto* v = Vp(WrapperHandle)) v->windowHandle = windowHandle;
  return 0;
}

std::shared_ptr<CTVCamera> CTVViewport::GetCamera() {
  auto* v = Vp(WrapperHandle);
  // The camera may have been destroyed since it was assigned, so its index is checked and 0 is
  // wrapped instead.
  return WrapEngineHandle<CTVCamera>(v && gfx::CameraTable().Contains(v->cameraId) ? v->cameraId
                                                                                   : 0);
}

int CTVViewport::SetTargetArea(int x, int y, int width, int height) {
  if (auto* v = Vp(WrapperHandle)) v->x = x, v->y = y, v->width = width, v->height = height;
  return 0;
}

int CTVViewport::Resize() {
  auto* v = Vp(WrapperHandle);
  gfx::EngineObject* e = gfx::CurrentEngine();
  // With auto-resize off, a target area set by hand is kept.
  if (v && e && v->autoResize) v->x = 0, v->y = 0, v->width = e->width, v->height = e->height;
  return 0;
}

int CTVViewport::SetCamera(const std::shared_ptr<CTVCamera>& camera) {
  if (auto* v = Vp(WrapperHandle)) v->cameraId = camera ? camera->WrapperHandle : 0;
  return 0;
}

int CTVViewport::GetViewportIndex() {
  auto* v = Vp(WrapperHandle);
  return v ? v->index : 0;
}

int CTVViewport::SetViewportIndex(int) {
  return 0;
}

int CTVViewport::GetWidth() {
  auto* v = Vp(WrapperHandle);
  return v ? v->width : 0;
}

int CTVViewport::GetHeight() {
  auto* v = Vp(WrapperHandle);
  return v ? v->height : 0;
}

std::string CTVViewport::GetName() {
  return gfx::ViewportTable().Name(WrapperHandle);
}
