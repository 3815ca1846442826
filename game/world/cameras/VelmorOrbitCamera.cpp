/*
 * Turns stored radius and angles into a position around an origin and hands it to the 3D-engine
 * camera. The setters only change fields; nothing on screen moves until Update recomputes
 * CameraPos and calls PlaceCamera. The Move methods go through the matching Set methods, so limits
 * and wrapping apply to them too, whereas InitOrbit and ImplementDefaults write the fields
 * directly and bypass both.
 */
#include "game/world/cameras/VelmorOrbitCamera.h"

#include <cmath>

#include "engine/render/entities/Velmor3DCamera.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"

namespace {

// The upper limit is tested first, so a maximum below the minimum wins. True when it clamped.
bool Clamp(float& value, float min, float max) {
  if (value > max) {
    value = max;
    return true;
  }
  if (value < min) {
    value = min;
    return true;
  }
  return false;
}

}  // namespace

std::shared_ptr<VelmorOrbitCamera> VelmorOrbitCamera::create(float x, float y, float z,
                                                             float radius, float vertical,
                                                             float horizontal) {
  auto camera = std::make_shared<VelmorOrbitCamera>();
  camera->InitOrbit(x, y, z, radius, vertical, horizontal);
  return camera;
}

void VelmorOrbitCamera::InitOrbit(float x, float y, float z, float radius, float vertical,
                                  float horizontal) {
  // Without an engine no 3D camera is made here; PlaceCamera tests for that.
  if (VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get()) Camera = engine->CreateCamera("");
  OriginPos = {x, y, z};
  LookAtX = x;
  LookAtY = y;
  LookAtZ = z;
  Radius = radius;
  VerticalAngle = vertical;
  HorizontalAngle = horizontal;
  Active = 1;
}

int VelmorOrbitCamera::Destroy() {
  // The base class is torn down first; radius, angles, limits and look-at point keep their values.
  VelmorCamera::Destroy();
  OriginPos = {};
  CameraPos = {};
  return 0;
}

void VelmorOrbitCamera::PlaceCamera() {
  if (!Camera) return;
  Camera->SetPosition(CameraPos.x, CameraPos.y, CameraPos.z);
  Camera->SetLookAt(LookAtX, LookAtY, LookAtZ);
}

int VelmorOrbitCamera::Update(float /*dt*/) {
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  if (!engine) return 0;
  // The position is rebuilt from the fields on each call, so no error builds up between steps and
  // the elapsed time is not needed.
  CameraPos = engine->MoveAroundPoint(OriginPos, Radius, HorizontalAngle, VerticalAngle);
  PlaceCamera();
  return 0;
}

int VelmorOrbitCamera::UpdatePaused(float dt) {
  // The camera still answers to angle and radius changes while the game is paused.
  return Update(dt);
}

int VelmorOrbitCamera::SetDefaults(float horizontal, float vertical, float radius) {
  // Only stores the values; ImplementDefaults puts them to use. The order here is horizontal,
  // vertical, radius, the reverse of create.
  DefaultHorizontalAngle = horizontal;
  DefaultVerticalAngle = vertical;
  DefaultRadius = radius;
  return 0;
}

int VelmorOrbitCamera::RestoreDefaults() {
  return SetDefaults(TrueDefaultHorizontalAngle, TrueDefaultVerticalAngle, TrueDefaultRadius);
}

int VelmorOrbitCamera::SetLookAt(float x, float y, float z) {
  // The orbit centre OriginPos stays, so the camera can circle one point while facing another.
  LookAtX = x;
  LookAtY = y;
  LookAtZ = z;
  return 0;
}

int VelmorOrbitCamera::DisableHorizontalWrapping() {
  WrapHorizontal = 0;
  return 0;
}

int VelmorOrbitCamera::EnableHorizontalWrapping() {
  WrapHorizontal = 1;
  return 0;
}

int VelmorOrbitCamera::SetHorizontalAngle(float a) {
  HorizontalAngle = a;
  if (WrapHorizontal == 1) {
    // Wrapping takes precedence over the heading limits: 370 becomes 10 and -370 becomes -10.
    HorizontalAngle = std::fmod(a, 360.0f);
  } else if (HorizontalAngleLimittingEnabled == 1) {
    Clamp(HorizontalAngle, MinHorizontalAngle, MaxHorizontalAngle);
  }
  return 0;
}

int VelmorOrbitCamera::SetVerticalAngle(float a) {
  VerticalAngle = a;
  if (VerticalAngleLimittingEnabled == 1 &&
      Clamp(VerticalAngle, MinVerticalAngle, MaxVerticalAngle)) {
    return 0;
  }
  return 1;
}

int VelmorOrbitCamera::SetVerticalAngleConstraints(float min, float max) {
  MinVerticalAngle = min;
  MaxVerticalAngle = max;
  // The current angle is not clamped here; the limits take effect at the next set or move.
  VerticalAngleLimittingEnabled = 1;
  return 0;
}

int VelmorOrbitCamera::SetHorizontalAngleConstraints(float min, float max) {
  MinHorizontalAngle = min;
  MaxHorizontalAngle = max;
  HorizontalAngleLimittingEnabled = 1;
  return 0;
}

int VelmorOrbitCamera::SetRadius(float r) {
  Radius = r;
  return Clamp(Radius, MinRadius, MaxRadius) ? 0 : 1;
}

int VelmorOrbitCamera::MoveRadius(float d) {
  // With limits 5 to 20 and a radius of 18, a move of 4 asks for 22, stores 20 and returns 0.
  return SetRadius(Radius + d);
}

int VelmorOrbitCamera::ImplementDefaults() {
  VerticalAngle = DefaultVerticalAngle;
  HorizontalAngle = DefaultHorizontalAngle;
  Radius = DefaultRadius;
  return 0;
}

int VelmorOrbitCamera::SetRadiusConstraints(float min, float max) {
  MinRadius = min;
  MaxRadius = max;
  return 0;
}

int VelmorOrbitCamera::MoveVerticalAngle(float d) {
  return SetVerticalAngle(VerticalAngle + d);
}

int VelmorOrbitCamera::MoveHorizontalAngle(float d) {
  return SetHorizontalAngle(HorizontalAngle + d);
}
