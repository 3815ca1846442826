/*
 * Switches the engine's glow effect on for a camera and off again, with both operations passing
 * the same capability-and-setting test and doing nothing when no effect object exists.
 */
#include "engine/render/brushes/VelmorBrush.h"
#include "engine/render/effects/VelmorGlowEffect.h"
#include "engine/render/graphics/VelmorEngineCaps.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/services/VelmorGameServices.h"
#include "game/shell/settings/VelmorGraphicsSettings.h"

namespace {
// Both shader versions must reach 2.0: vertex 3.0 with pixel 1.4 gives false, whatever the
// setting.
bool GlowAllowed() {
  return VelmorEngineCaps::VSVersion >= 2.0f && VelmorEngineCaps::PSVersion >= 2.0f &&
         VelmorGraphicsSettings::GetGlowEffectsEnabled() != 0;
}

// Borrowed pointer, null without an engine or effect, so callers test it before use.
VelmorGlowEffect* Glow() {
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  return engine ? engine->GlowEffect.get() : nullptr;
}
}  // namespace

int VelmorGame::InitGlowEffect(const std::shared_ptr<CTVCamera>& camera) {
  VelmorGlowEffect* glow = Glow();
  if (!GlowAllowed() || !glow) return 0;
  glow->Setup(256);
  // Must precede the assignment below, which overwrites this pointer to the previous brush.
  if (glow->NoGlowBrush) glow->NoGlowBrush->Destroy();
  glow->NoGlowBrush = velmor::gameservices::GetBrush("EngineBrushes", "AntiGlowBrush");
  glow->SetCamera(camera);
  return 0;
}

int VelmorGame::ShutdownGlowEffect() {
  VelmorGlowEffect* glow = Glow();
  if (GlowAllowed() && glow) glow->ShutDown();
  return 0;
}
