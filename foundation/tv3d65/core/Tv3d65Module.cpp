/*
 * Calls the five engine table accessors in a fixed order on the first call; later calls do nothing
 * and return 0.
 */
#include "foundation/tv3d65/core/CTVBaseClass.h"

#include "platform/gfx/core/Camera.h"
#include "platform/gfx/core/Engine.h"
#include "platform/gfx/core/SceneState.h"

int Tv3d65ModuleInit() {
  static bool initialized = false;
  if (initialized) return 0;
  initialized = true;
  platform::gfx::EngineTable();
  platform::gfx::SceneTable();
  platform::gfx::CameraTable();
  platform::gfx::ViewportTable();
  platform::gfx::CollisionResultTable();
  return 0;
}
