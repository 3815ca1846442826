/*
 * Holds the current wind and two lights as class-wide values and passes them on to the brush
 * effects. A change is pushed: the setter stores the values and the matching update sends them to
 * a fixed set of effect classes. A late shader is served the other way round, by an Init method
 * that sends the stored lights to that one class. An effect that is to follow the lights therefore
 * needs both its lines in the updates and its Init method.
 */
#include "engine/render/effects/VelmorDynamicLightSystem.h"

#include "engine/render/brushes/VelmorLightingEffects.h"
#include "engine/render/brushes/VelmorShadowEffects.h"
#include "foundation/core/ClassStateRegistry.h"

// These starting values are repeated in the reset below, and the two must stay in step so that a
// reset matches a fresh start.
cTV_4DVECTOR VelmorWindSystem::WindVector{1, 0, 0, 0};
cTV_4DVECTOR VelmorDynamicLightSystem::LightOneDirection{0, 0, 0, 0};
cTV_4DVECTOR VelmorDynamicLightSystem::LightOneColour{0, 0, 0, 1};
cTV_4DVECTOR VelmorDynamicLightSystem::LightTwoDirection{0, 0, 0, 0};
cTV_4DVECTOR VelmorDynamicLightSystem::LightTwoColour{0, 0, 0, 1};

namespace {

// Puts the values back without sending them. Effects keep what they last received until an update
// or their Init method runs. The w of 1 in the colours has to be restored here because the setters
// leave w alone.
const velmor::ClassStateReset kLightState("VelmorDynamicLightSystem", velmor::StateLayer::Engine,
                                          [] {
                                            VelmorWindSystem::WindVector = {1, 0, 0, 0};
                                            VelmorDynamicLightSystem::LightOneDirection = {};
                                            VelmorDynamicLightSystem::LightOneColour = {0, 0, 0, 1};
                                            VelmorDynamicLightSystem::LightTwoDirection = {};
                                            VelmorDynamicLightSystem::LightTwoColour = {0, 0, 0, 1};
                                          });

using L = VelmorDynamicLightSystem;

// Reads the stored lights at the time of the call, so the effect gets the latest values. Effect
// must offer setters for both lights; BasicMaterialShaderInit, which sends light one alone, does
// not go through here.
template <class Effect>
void BothLights() {
  Effect::SetLightOneSemantics(L::LightOneDirection, L::LightOneColour);
  Effect::SetLightTwoSemantics(L::LightTwoDirection, L::LightTwoColour);
}

}  // namespace

int VelmorWindSystem::SetWindVector(float x, float y, float z) {
  WindVector.x = x;
  WindVector.y = y;
  WindVector.z = z;
  return UpdateWind();
}

// Sends the stored wind again without changing it. The wind-blown effect's Init method in the
// light system covers the lights alone, so the wind has to come through this call.
int VelmorWindSystem::UpdateWind() {
  return VelmorBrushEffect_AlphaTestedWindBlownShadowMappingShadow::SetWindVector(WindVector);
}

int VelmorDynamicLightSystem::SetLightOne(float dx, float dy, float dz, float r, float g, float b) {
  LightOneDirection.x = dx, LightOneDirection.y = dy, LightOneDirection.z = dz;
  LightOneColour.x = r, LightOneColour.y = g, LightOneColour.z = b;
  return UpdateLight1();
}

int VelmorDynamicLightSystem::SetLightTwo(float dx, float dy, float dz, float r, float g, float b) {
  LightTwoDirection.x = dx, LightTwoDirection.y = dy, LightTwoDirection.z = dz;
  LightTwoColour.x = r, LightTwoColour.y = g, LightTwoColour.z = b;
  return UpdateLight2();
}

// Light one is stored and sent in full before light two is touched, so between the two calls the
// effects hold the new first light with the old second one.
int VelmorDynamicLightSystem::SetLights(float dx1, float dy1, float dz1, float r1, float g1,
                                        float b1, float dx2, float dy2, float dz2, float r2,
                                        float g2, float b2) {
  SetLightOne(dx1, dy1, dz1, r1, g1, b1);
  return SetLightTwo(dx2, dy2, dz2, r2, g2, b2);
}

// A class missing from this list would get light one when its Init method runs but would not
// follow later changes.
int VelmorDynamicLightSystem::UpdateLight1() {
  VelmorBrushEffect_ShadowMappingShadow::SetLightOneSemantics(LightOneDirection, LightOneColour);
  VelmorBrushEffect_ActorNormalSpecularColorOneLightShader::SetLightOneSemantics(LightOneDirection,
                                                                                 LightOneColour);
  VelmorBrushEffect_BasicMaterialShader::SetLightOneSemantics(LightOneDirection, LightOneColour);
  VelmorBrushEffect_AlphaTestedShadowMappingShadow::SetLightOneSemantics(LightOneDirection,
                                                                         LightOneColour);
  VelmorBrushEffect_AlphaTestedWindBlownShadowMappingShadow::SetLightOneSemantics(LightOneDirection,
                                                                                  LightOneColour);
  return 0;
}

// The basic material effect is left out, as it is lit by light one alone; its Init method makes
// the same choice.
int VelmorDynamicLightSystem::UpdateLight2() {
  VelmorBrushEffect_ShadowMappingShadow::SetLightTwoSemantics(LightTwoDirection, LightTwoColour);
  VelmorBrushEffect_ActorNormalSpecularColorOneLightShader::SetLightTwoSemantics(LightTwoDirection,
                                                                                 LightTwoColour);
  VelmorBrushEffect_AlphaTestedShadowMappingShadow::SetLightTwoSemantics(LightTwoDirection,
                                                                         LightTwoColour);
  VelmorBrushEffect_AlphaTestedWindBlownShadowMappingShadow::SetLightTwoSemantics(LightTwoDirection,
                                                                                  LightTwoColour);
  return 0;
}

// Resends both lights as stored, for instance after a reset, which does not send them itself. The
// wind is not included.
int VelmorDynamicLightSystem::ForceUpdate() {
  UpdateLight1();
  return UpdateLight2();
}

int VelmorDynamicLightSystem::ShadowMappingShadowShaderInit() {
  BothLights<VelmorBrushEffect_ShadowMappingShadow>();
  return 0;
}
int VelmorDynamicLightSystem::AlphaTestedShadowMappingShadowShaderInit() {
  BothLights<VelmorBrushEffect_AlphaTestedShadowMappingShadow>();
  return 0;
}
int VelmorDynamicLightSystem::AlphaTestedWindBlownShadowMappingShadowShaderInit() {
  BothLights<VelmorBrushEffect_AlphaTestedWindBlownShadowMappingShadow>();
  return 0;
}
int VelmorDynamicLightSystem::ActorNormalSpecularColorOneLightShaderInit() {
  BothLights<VelmorBrushEffect_ActorNormalSpecularColorOneLightShader>();
  return 0;
}
// Uses light one alone, matching UpdateLight2, which does not send to this class.
int VelmorDynamicLightSystem::BasicMaterialShaderInit() {
  VelmorBrushEffect_BasicMaterialShader::SetLightOneSemantics(LightOneDirection, LightOneColour);
  return 0;
}
