/*
 * Connects the receiving shadow effects to the dynamic light system: each PushLights calls the
 * init function for its own effect. The wind-blown effect also gives its shader a time period and
 * a wind direction.
 */
#include "engine/render/brushes/VelmorShadowEffects.h"

#include "engine/render/effects/VelmorDynamicLightSystem.h"

namespace fx = velmor::effects;

void VelmorBrushEffect_ShadowMappingShadow::PushLights() {
  VelmorDynamicLightSystem::ShadowMappingShadowShaderInit();
}

void VelmorBrushEffect_AlphaTestedShadowMappingShadow::PushLights() {
  VelmorDynamicLightSystem::AlphaTestedShadowMappingShadowShaderInit();
}

void VelmorBrushEffect_AlphaTestedWindBlownShadowMappingShadow::AfterLoad() {
  // The sway runs on a period of 2 pi.
  fx::SetTimePeriod(SharedShader, 6.2831855f);
  VelmorReceivingEffect::AfterLoad();
}

void VelmorBrushEffect_AlphaTestedWindBlownShadowMappingShadow::PushLights() {
  VelmorDynamicLightSystem::AlphaTestedWindBlownShadowMappingShadowShaderInit();
}

int VelmorBrushEffect_AlphaTestedWindBlownShadowMappingShadow::SetWindVector(
    const cTV_4DVECTOR& vector) {
  // A vector sent before the shader is initialised is dropped, not stored, so it must be sent
  // again.
  if (ShaderInitialised != 1) return 0;
  fx::SetVector4(SharedShader, "WindDirection", vector);
  return 0;
}
