/*
 * Builds an orbit camera through the shared InitOrbit and lets it slide horizontally.
 */
#include "game/world/cameras/VelmorPanningOrbitCamera.h"

std::shared_ptr<VelmorPanningOrbitCamera> VelmorPanningOrbitCamera::create(float x, float y,
                                                                           float z, float radius,
                                                                           float vertical,
                                                                           float horizontal) {
  auto camera = std::make_shared<VelmorPanningOrbitCamera>();
  camera->InitOrbit(x, y, z, radius, vertical, horizontal);
  return camera;
}

int VelmorPanningOrbitCamera::Pan(float dx, float dz) {
  // Shifting both points by the same amount keeps the viewing direction; the 3D camera itself
  // follows at the next Update.
  OriginPos.x += dx;
  OriginPos.z += dz;
  LookAtX += dx;
  LookAtZ += dz;
  return 0;
}
