#pragma once
// Cameras and viewports of the 3D stand-in, and projection through them.
//
// Conventions of platform/gfx (see GfxMath.h): left-handed, +x right, +y up, +z forward; row
// vectors times row-major matrices (p' = p * M); a camera looks along its +z axis with +y up; the
// projection maps view-space z in [near, far] to depth [0, 1]; screen pixels grow rightwards and
// downwards from the viewport's top-left corner. Angles are radians here.
//
// Frustum corners come near face first (0-3), then far face (4-7), each face in the order
// bottom-left, bottom-right, top-right, top-left as seen by the camera, so corner k and k + 4 lie
// on one edge of the frustum.

#include <string>

#include "platform/gfx/core/ObjectTable.h"
#include "platform/gfx/core/SceneTransform.h"
#include "platform/gfx/math/GfxMath.h"

namespace platform::gfx {

struct CameraObject {
  SceneTransform transform;
  // Distance to the look-at point (GetLookAt answers the point that far along the view).
  float lookAtDistance = 1;
  float fovY = DegToRad(60);
  float nearPlane = 1;
  float farPlane = 1000;
  // Orthographic view of the given width in world units instead of the perspective.
  bool isometric = false;
  float isometricWidth = 100;
  bool customProjection = false;
  Mat4 projection;
  // Width / height; 0 takes the viewport's.
  float customAspect = 0;
  Plane clipPlane;
  int clipPlaneEnabled = 0;
  int index = 0;
  std::string tag;
  int userData = 0;
  int pathId = 0;
  float pathSpeed = 0;
  float pathNode = 0;
  int occlusionQueries = 0;
};

struct ViewportObject {
  // Target area in back-buffer pixels.
  int x = 0, y = 0, width = 0, height = 0;
  int autoResize = 1;
  int windowHandle = 0;
  int cameraId = 0;
  int backgroundColor = 0;
  int index = 0;
};

ObjectTable<CameraObject>& CameraTable();
ObjectTable<ViewportObject>& ViewportTable();

// World matrix (rotation and translation; parents applied) and view matrix (its inverse).
Mat4 CameraWorldMatrix(const CameraObject& camera);
Mat4 CameraViewMatrix(const CameraObject& camera);
// Width / height for the camera in this viewport (1 when the viewport has no area).
float CameraAspect(const CameraObject& camera, const ViewportObject* viewport);
Mat4 CameraProjectionMatrix(const CameraObject& camera, float aspect);
Vec3 CameraDirection(const CameraObject& camera);
void CameraLookAt(CameraObject& camera, const Vec3& target);

void FrustumCorners(const CameraObject& camera, float aspect, Vec3 out[8]);
void FrustumPlanes(const CameraObject& camera, float aspect, Plane out[6]);

// Screen point (x, y in pixels, z the depth in [0, 1]) of a world point; false when the point is
// behind the camera (out is still filled).
bool ProjectPoint(const CameraObject& camera, const ViewportObject& viewport, const Vec3& world,
                  Vec3& out);
// World point at screen (x, y) and depth in [0, 1].
Vec3 UnprojectPoint(const CameraObject& camera, const ViewportObject& viewport, float x, float y,
                    float depth);
// The pick ray through a screen point: its points on the near and the far plane.
void PickRay(const CameraObject& camera, const ViewportObject& viewport, float x, float y,
             Vec3& nearPoint, Vec3& farPoint);

// The current engine's viewport in use and its camera (null when there is none).
ViewportObject* CurrentViewport();
CameraObject* CurrentCamera();
int CurrentCameraId();
// Projection through the current camera and viewport (false without them, or behind the camera).
bool ProjectToScreen(const Vec3& world, Vec3& screen);
bool CurrentPickRay(float x, float y, Vec3& nearPoint, Vec3& farPoint);

// The point at `distance` from `centre`, `horizontal` radians around the vertical axis (0 is the
// -z side, growing clockwise seen from above) and `vertical` radians of elevation, where negative
// elevations lie above the centre. A camera placed there with yaw `horizontal` and pitch
// `-vertical` looks straight at the centre:
//   centre + distance * (-cos v sin h, -sin v, -cos v cos h).
Vec3 MoveAroundPoint(const Vec3& centre, float distance, float horizontal, float vertical);

}  // namespace platform::gfx
