/*
 * Wraps a camera handle supplied by the caller in a new Velmor3DCamera instead of asking the
 * engine for one.
 */
#include "game/world/cameras/VelmorStaticCamera.h"

#include "engine/render/entities/Velmor3DCamera.h"

std::shared_ptr<VelmorStaticCamera> VelmorStaticCamera::CreateFromcTV(
    const std::shared_ptr<CTVCamera>& camera) {
  auto result = std::make_shared<VelmorStaticCamera>();
  result->Camera = std::make_shared<Velmor3DCamera>();
  result->Camera->TVCameraHandle = camera;
  return result;
}
