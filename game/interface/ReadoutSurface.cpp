/*
 * Brackets drawing into a surface: BeginReadout opens the surface and then 2D drawing, and
 * EndReadout closes them in reverse.
 */
#include "game/interface/ReadoutSurface.h"

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/tv3d65/surfaces/CTVRenderSurface.h"
#include "foundation/tv3d65/surfaces/CTVScreen2DImmediate.h"

namespace velmor::screens {

CTVScreen2DImmediate* ReadoutDrawer() {
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  return engine ? engine->TVScreen2D.get() : nullptr;
}

bool BeginReadout(const std::shared_ptr<CTVRenderSurface>& surface) {
  CTVScreen2DImmediate* drawer = ReadoutDrawer();
  // Checked before StartRender, so false leaves nothing open.
  if (!surface || !drawer) return false;
  surface->StartRender(0);
  drawer->Settings_SetAlphaBlending(1, 1);
  drawer->Settings_SetAlphaTest(0, 128);
  drawer->Settings_SetTextureFilter(1);
  drawer->Action_Begin2D();
  return true;
}

// The drawer is looked up afresh, and the surface is closed even when there is none.
void EndReadout(const std::shared_ptr<CTVRenderSurface>& surface, bool in2D) {
  CTVScreen2DImmediate* drawer = ReadoutDrawer();
  if (drawer && in2D) drawer->Action_End2D();
  if (drawer) drawer->Settings_SetTextureFilter(0);
  if (surface) surface->EndRender();
}

}  // namespace velmor::screens
