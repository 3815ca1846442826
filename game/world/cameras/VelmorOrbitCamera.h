#pragma once
// A camera on a sphere around an origin point, placed by a radius and a vertical (elevation) and a
// horizontal (heading) angle in degrees, with optional limits and heading wrapping, and pointed at
// a look-at point.

#include <memory>

#include "game/world/cameras/VelmorCamera.h"

class VelmorOrbitCamera : public VelmorCamera {
 public:
  static constexpr float TrueDefaultRadius = 9.0f;
  static constexpr float TrueDefaultHorizontalAngle = -90.0f;
  static constexpr float TrueDefaultVerticalAngle = -45.0f;

  cTV_3DVECTOR OriginPos;
  // Where the last placement put the camera.
  cTV_3DVECTOR CameraPos;
  float LookAtX = 0.0f, LookAtY = 0.0f, LookAtZ = 0.0f;
  // Kept and saved; nothing else reads them.
  float CamPosX = 0.0f, CamPosY = 0.0f, CamPosZ = 0.0f;
  float Radius = 0.0f;
  float VerticalAngle = 0.0f;
  float HorizontalAngle = 0.0f;
  float DefaultRadius = TrueDefaultRadius;
  float DefaultHorizontalAngle = TrueDefaultHorizontalAngle;
  float DefaultVerticalAngle = TrueDefaultVerticalAngle;
  float MinVerticalAngle = 0.0f, MaxVerticalAngle = 0.0f;
  float MinHorizontalAngle = 0.0f, MaxHorizontalAngle = 0.0f;
  int WrapHorizontal = 0;
  // The radius limits always apply; with both at 0 the radius is held at 0.
  float MinRadius = 0.0f, MaxRadius = 0.0f;
  int VerticalAngleLimittingEnabled = 0;
  int HorizontalAngleLimittingEnabled = 0;

  // A new active orbit camera with its own 3D-engine camera, origin and look-at point at
  // (x, y, z).
  static std::shared_ptr<VelmorOrbitCamera> create(float x, float y, float z, float radius,
                                                   float vertical, float horizontal);

  int Destroy() override;
  int Update(float dt) override;
  int UpdatePaused(float dt) override;

  int SetDefaults(float horizontal, float vertical, float radius);
  int RestoreDefaults();
  int SetLookAt(float x, float y, float z);
  int DisableHorizontalWrapping();
  int EnableHorizontalWrapping();
  // Wrapped (remainder of a / 360, sign of a) when wrapping, else clamped when heading limits
  // are on. Always 0.
  int SetHorizontalAngle(float a);
  float GetHorizontalAngle() const { return HorizontalAngle; }
  // Clamped when elevation limits are on: 0 when it clamped, 1 otherwise.
  int SetVerticalAngle(float a);
  float GetVerticalAngle() const { return VerticalAngle; }
  int SetVerticalAngleConstraints(float min, float max);
  int SetHorizontalAngleConstraints(float min, float max);
  // Clamped to the radius limits: 0 when it clamped, 1 otherwise.
  int SetRadius(float r);
  float GetRadius() const { return Radius; }
  int MoveRadius(float d);
  int ImplementDefaults();
  int SetRadiusConstraints(float min, float max);
  int MoveVerticalAngle(float d);
  int MoveHorizontalAngle(float d);

 protected:
  // Creation shared by the kinds of orbit camera: a new 3D-engine camera, origin and look-at
  // point, radius, angles, active.
  void InitOrbit(float x, float y, float z, float radius, float vertical, float horizontal);
  // Moves the 3D-engine camera to `CameraPos` and points it at the look-at point.
  void PlaceCamera();
};
