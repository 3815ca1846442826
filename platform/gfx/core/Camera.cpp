/*
 * Derives camera matrices and uses them to map points between world and screen. The camera's
 * transform gives the world matrix, its inverse is the view matrix, and view times projection
 * drives projecting, unprojecting and the frustum. The functions for the current camera go from
 * engine to viewport to camera on each call, so they follow a change of any of them.
 */
#include "platform/gfx/core/Camera.h"

#include <cmath>

#include "platform/gfx/core/Engine.h"

namespace platform::gfx {

ObjectTable<CameraObject>& CameraTable() {
  static auto* table =
      new ObjectTable<CameraObject>(ObjectKind::Camera);  // lives until the process ends
  return *table;
}

ObjectTable<ViewportObject>& ViewportTable() {
  static auto* table =
      new ObjectTable<ViewportObject>(ObjectKind::Viewport);  // lives until the process ends
  return *table;
}

Mat4 CameraWorldMatrix(const CameraObject& c) {
  SceneTransform t = c.transform;
  // Works on a copy: the camera's own scale must not stretch the view, and the stored transform
  // keeps it.
  t.SetScale({1, 1, 1});
  return WorldMatrix(t);
}

Mat4 CameraViewMatrix(const CameraObject& c) {
  Mat4 view;
  Inverse(CameraWorldMatrix(c), view);
  return view;
}

float CameraAspect(const CameraObject& c, const ViewportObject* v) {
  if (c.customAspect > 0) return c.customAspect;
  // The cast avoids integer division: 800 by 600 gives 1.33, not 1.
  if (v && v->width > 0 && v->height > 0) return static_cast<float>(v->width) / v->height;
  return 1.0f;
}

Mat4 CameraProjectionMatrix(const CameraObject& c, float aspect) {
  // A custom matrix is returned as it is, so aspect, field of view and clip planes have no effect
  // on it.
  if (c.customProjection) return c.projection;
  if (c.isometric)
    return OrthoLH(c.isometricWidth, c.isometricWidth / aspect, c.nearPlane, c.farPlane);
  return PerspectiveFovLH(c.fovY, aspect, c.nearPlane, c.farPlane);
}

Vec3 CameraDirection(const CameraObject& c) {
  Mat4 w = CameraWorldMatrix(c);
  // With row vectors the third row is where the +z axis, the viewing direction, ends up.
  return Normalize(Vec3{w.m[2][0], w.m[2][1], w.m[2][2]});
}

void CameraLookAt(CameraObject& c, const Vec3& target) {
  Vec3 d = target - c.transform.Position();
  float l = Length(d);
  // A target at the camera's own position gives no direction, so rotation and distance stay
  // unchanged.
  if (l == 0) return;
  c.transform.SetRotation(QuatLookRotation(d));
  c.lookAtDistance = l;
}

void FrustumCorners(const CameraObject& c, float aspect, Vec3 out[8]) {
  Mat4 inv;
  Inverse(CameraViewMatrix(c) * CameraProjectionMatrix(c, aspect), inv);
  static const float kCorner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (int face = 0; face < 2; ++face)
    for (int k = 0; k < 4; ++k)
      out[face * 4 + k] = TransformCoord({kCorner[k][0], kCorner[k][1], face ? 1.0f : 0.0f}, inv);
}

void FrustumPlanes(const CameraObject& c, float aspect, Plane out[6]) {
  FrustumPlanesFromMatrix(CameraViewMatrix(c) * CameraProjectionMatrix(c, aspect), out);
}

bool ProjectPoint(const CameraObject& c, const ViewportObject& v, const Vec3& world, Vec3& out) {
  Vec4 clip = Transform(Vec4{world.x, world.y, world.z, 1},
                        CameraViewMatrix(c) * CameraProjectionMatrix(c, CameraAspect(c, &v)));
  float w = clip.w != 0 ? clip.w : 1e-20f;
  float nx = clip.x / w, ny = clip.y / w;
  // Y is flipped since screen rows grow downwards: nx = ny = 0 in an 800 by 600 viewport at the
  // origin lands on (400, 300).
  out = {v.x + (nx + 1) * 0.5f * v.width, v.y + (1 - ny) * 0.5f * v.height, clip.z / w};
  return clip.w > 0;
}

Vec3 UnprojectPoint(const CameraObject& c, const ViewportObject& v, float x, float y, float depth) {
  // A viewport without area counts as one pixel, which keeps the divisions below defined.
  float w = v.width > 0 ? static_cast<float>(v.width) : 1.0f;
  float h = v.height > 0 ? static_cast<float>(v.height) : 1.0f;
  float nx = (x - v.x) / w * 2 - 1;
  float ny = 1 - (y - v.y) / h * 2;
  Mat4 inv;
  Inverse(CameraViewMatrix(c) * CameraProjectionMatrix(c, CameraAspect(c, &v)), inv);
  return TransformCoord({nx, ny, depth}, inv);
}

void PickRay(const CameraObject& c, const ViewportObject& v, float x, float y, Vec3& nearPoint,
             Vec3& farPoint) {
  nearPoint = UnprojectPoint(c, v, x, y, 0);
  farPoint = UnprojectPoint(c, v, x, y, 1);
}

ViewportObject* CurrentViewport() {
  EngineObject* e = CurrentEngine();
  return e ? ViewportTable().Find(e->currentViewportId) : nullptr;
}

int CurrentCameraId() {
  ViewportObject* v = CurrentViewport();
  return v ? v->cameraId : 0;
}

CameraObject* CurrentCamera() {
  return CameraTable().Find(CurrentCameraId());
}

bool ProjectToScreen(const Vec3& world, Vec3& screen) {
  ViewportObject* v = CurrentViewport();
  CameraObject* c = CurrentCamera();
  // Here `screen` is left untouched, unlike for a point behind the camera, where it is filled
  // although the answer is false.
  if (!v || !c) return false;
  return ProjectPoint(*c, *v, world, screen);
}

bool CurrentPickRay(float x, float y, Vec3& nearPoint, Vec3& farPoint) {
  ViewportObject* v = CurrentViewport();
  CameraObject* c = CurrentCamera();
  if (!v || !c) return false;
  PickRay(*c, *v, x, y, nearPoint, farPoint);
  return true;
}

Vec3 MoveAroundPoint(const Vec3& centre, float distance, float h, float v) {
  float cv = std::cos(v), sv = std::sin(v);
  // With h and v both 0 and distance 10 the result is the centre plus (0, 0, -10).
  return centre + Vec3{-cv * std::sin(h), -sv, -cv * std::cos(h)} * distance;
}

}  // namespace platform::gfx
