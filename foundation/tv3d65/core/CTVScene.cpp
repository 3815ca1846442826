/*
 * Stores scene-wide render settings and steers the engine's current camera. Each setting call
 * looks up the scene object through the wrapper's handle and writes the values as given, without
 * range checks; drawing happens elsewhere. The camera calls bypass that object and act on
 * whichever camera is current, so they affect more than this scene. Setters return 0 even when the
 * scene or camera is not found and nothing was stored.
 */
#include "foundation/tv3d65/core/CTVScene.h"

#include "foundation/tv3d65/core/CTVCamera.h"
#include "platform/gfx/core/Camera.h"
#include "platform/gfx/core/Engine.h"
#include "platform/gfx/core/SceneState.h"

namespace gfx = platform::gfx;

namespace {
// Looks the handle up afresh on each call instead of caching a pointer; callers must test for null
// before writing.
gfx::SceneObject* Sc(TVHandle h) {
  return gfx::SceneTable().Find(h);
}
}  // namespace

int CTVScene::Internal_DestroyBM(TVHandle handle) {
  gfx::SceneTable().Destroy(handle);
  return 0;
}

std::shared_ptr<CTVScene> CTVScene::create() {
  auto w = std::make_shared<CTVScene>();
  // The table owns the scene object and the wrapper keeps only its handle, so the release function
  // set next must erase from this same table.
  w->WrapperHandle = gfx::SceneTable().Emplace();
  w->Internal_Destroy = &CTVScene::Internal_DestroyBM;
  return w;
}

int CTVScene::SetCamera(float x, float y, float z, float lookX, float lookY, float lookZ) {
  if (gfx::CameraObject* c = gfx::CurrentCamera()) {
    // Position goes first: the look-at call receives only the target, so the eye point has to be
    // in the camera already.
    c->transform.SetPosition({x, y, z});
    gfx::CameraLookAt(*c, {lookX, lookY, lookZ});
  }
  return 0;
}

std::shared_ptr<CTVCamera> CTVScene::GetCamera() {
  // With no current camera the wrapper is made around handle 0.
  return WrapEngineHandle<CTVCamera>(gfx::CurrentCamera() ? gfx::CurrentCameraId() : 0);
}

int CTVScene::SetBackgroundColor(float r, float g, float b, float a) {
  if (auto* s = Sc(WrapperHandle))
    s->backgroundR = r, s->backgroundG = g, s->backgroundB = b, s->backgroundA = a;
  return 0;
}

int CTVScene::SetViewFrustum(float fov, float farPlane) {
  if (gfx::CameraObject* c = gfx::CurrentCamera()) {
    // The camera keeps radians, so 60 in degree mode is stored as about 1.047.
    c->fovY = gfx::ToRadians(fov);
    c->farPlane = farPlane;
    // Both flags are cleared so that an earlier isometric or custom projection does not override
    // the new field of view. The near plane is left alone.
    c->isometric = false;
    c->customProjection = false;
  }
  return 0;
}

int CTVScene::SetMipmappingPrecision(float precision) {
  if (auto* s = Sc(WrapperHandle)) s->mipmappingPrecision = precision;
  return 0;
}

int CTVScene::SetAutoTransColor(int enable, int color) {
  if (auto* s = Sc(WrapperHandle)) s->autoTransEnabled = enable, s->autoTransColor = color;
  return 0;
}

int CTVScene::SetDepthBuffer(int mode) {
  if (auto* s = Sc(WrapperHandle)) s->depthBufferMode = mode;
  return 0;
}

int CTVScene::SetDithering(int enable) {
  if (auto* s = Sc(WrapperHandle)) s->dithering = enable;
  return 0;
}

int CTVScene::SetTextureFilter(int filter) {
  if (auto* s = Sc(WrapperHandle)) s->textureFilter = filter;
  return 0;
}

int CTVScene::SetRenderMode(int mode) {
  if (auto* s = Sc(WrapperHandle)) s->renderMode = mode;
  return 0;
}

int CTVScene::SetShadeMode(int mode) {
  if (auto* s = Sc(WrapperHandle)) s->shadeMode = mode;
  return 0;
}

int CTVScene::SetCursor(int texture, int x, int y, int color, float width, float height) {
  if (auto* s = Sc(WrapperHandle)) {
    s->cursorTexture = texture, s->cursorX = x, s->cursorY = y, s->cursorColor = color;
    s->cursorWidth = width, s->cursorHeight = height;
  }
  return 0;
}

int CTVScene::FinalizeShadows() {
  // Only raises a flag; no shadow work is done in this call.
  if (auto* s = Sc(WrapperHandle)) s->shadowsFinalized = 1;
  return 0;
}

int CTVScene::SetShadowParameters(int color, int mode) {
  if (auto* s = Sc(WrapperHandle)) s->shadowColor = color, s->shadowMode = mode;
  return 0;
}

int CTVScene::SetMaxAnisotropy(int anisotropy) {
  if (auto* s = Sc(WrapperHandle)) s->maxAnisotropy = anisotropy;
  return 0;
}

int CTVScene::SaveTVS(int, int) {
  return 0;
}

int CTVScene::LoadTVS(int) {
  return 0;
}

int CTVScene::SetColorWriteEnable(int red, int green, int blue, int alpha) {
  if (auto* s = Sc(WrapperHandle))
    s->colorWriteR = red, s->colorWriteG = green, s->colorWriteB = blue, s->colorWriteA = alpha;
  return 0;
}

int CTVScene::SetMousePickRangeLimit(float range) {
  if (auto* s = Sc(WrapperHandle)) s->mousePickRangeLimit = range;
  return 0;
}
