/*
 * Holds the game set and the developer set and routes each accessor through Current(), so a change
 * of MODE_GAME takes effect at the next call.
 */
#include "game/shell/VelmorGraphicsSettings.h"

#include "game/shell/VelmorGame.h"

namespace {
// The developer set starts with fewer effects on.
VelmorGraphicsSettings::Values DevDefaults() {
  VelmorGraphicsSettings::Values v;
  v.VSync = 0;
  v.DynamicLighting = 0;
  v.DynamicShadows = 0;
  return v;
}
}  // namespace

VelmorGraphicsSettings::Values VelmorGraphicsSettings::Game;
VelmorGraphicsSettings::Values VelmorGraphicsSettings::Dev = DevDefaults();

VelmorGraphicsSettings::Values& VelmorGraphicsSettings::Current() {
  // Any mode value other than 1 selects the developer set. The result is a reference, so writing
  // through it changes the stored set itself.
  return VelmorGame::MODE_GAME == 1 ? Game : Dev;
}

int VelmorGraphicsSettings::GetGlowEffectsEnabled() {
  return Current().GlowEffects;
}
int VelmorGraphicsSettings::GetGlowEffectsDisabled() {
  // The flip relies on the setting being 0 or 1: 1 - 1 gives 0 and 1 - 0 gives 1.
  return 1 - Current().GlowEffects;
}
int VelmorGraphicsSettings::GetDynamicLightingEnabled() {
  return Current().DynamicLighting;
}
int VelmorGraphicsSettings::GetDynamicLightingDisabled() {
  return 1 - Current().DynamicLighting;
}
int VelmorGraphicsSettings::GetDynamicShadowsEnabled() {
  return Current().DynamicShadows;
}
int VelmorGraphicsSettings::GetDynamicShadowsDisabled() {
  return 1 - Current().DynamicShadows;
}

void VelmorGraphicsSettings::ResetToDefaults() {
  // Assigns in place, so references obtained from Current() stay valid and see the defaults; the
  // INI files are not touched.
  Game = Values();
  Dev = DevDefaults();
}
