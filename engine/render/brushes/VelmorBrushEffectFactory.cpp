// The type table of the brush effects, the class-wide pass switches over the classes that take
// part in the glow and outline passes, and the reset of every effect class's class-wide state.

#include "engine/render/brushes/VelmorBrushEffect.h"
#include "engine/render/brushes/VelmorLightingEffects.h"
#include "engine/render/brushes/VelmorOwnShaderEffects.h"
#include "engine/render/brushes/VelmorShadowEffects.h"
#include "engine/render/brushes/VelmorSurfaceEffects.h"
#include "engine/render/brushes/VelmorWaterEffects.h"
#include "foundation/core/ClassStateRegistry.h"

namespace {

// The comma fold calls ResetClassState on each class from left to right, so the order of the
// template arguments is the order of the resets. A class named here must have a static
// ResetClassState that can be called without arguments, or the call does not compile.
template <class... Classes>
void ResetAll() {
  (Classes::ResetClassState(), ...);
}

// Nothing refers to this object by name; constructing it during static initialization hands the
// reset function over under the name and layer given. The lambda captures nothing, because the
// resets it makes are all static calls.
const velmor::ClassStateReset kEffectState("VelmorBrushEffect", velmor::StateLayer::Engine, [] {
  // This list is kept by hand and is separate from the switch in CreateBrushEffect, so adding a
  // case there does not add the class here. Each light count is its own class with its own
  // statics, which is why the instantiations 19 to 30 are named one by one.
  ResetAll<VelmorBrushEffect_CelShader, VelmorBrushEffect_ModMultitexture,
           VelmorBrushEffect_MetalShader1, VelmorBrushEffect_HologramShader,
           VelmorBrushEffect_SimpleNormalMap, VelmorBrushEffect_SimpleParallaxMap,
           VelmorBrushEffect_DurerShader, VelmorBrushEffect_VelvetyShader,
           VelmorBrushEffect_NormalMap2, VelmorBrushEffect_TextureBlendingShader,
           VelmorBrushEffect_SoftLightShader, VelmorBrushEffect_ComplexLightingShader,
           VelmorLightCountEffect<19>, VelmorLightCountEffect<20>, VelmorLightCountEffect<21>,
           VelmorLightCountEffect<22>, VelmorLightCountEffect<23>, VelmorLightCountEffect<24>,
           VelmorLightCountEffect<25>, VelmorLightCountEffect<26>, VelmorLightCountEffect<27>,
           VelmorLightCountEffect<28>, VelmorLightCountEffect<29>, VelmorLightCountEffect<30>,
           VelmorBrushEffect_GrassShader, VelmorBrushEffect_ShadowMappingDepth,
           VelmorBrushEffect_ShadowMappingShadow, VelmorBrushEffect_ShadowMappingDepthActor,
           VelmorBrushEffect_ActorNormalSpecularColorOneLightShader,
           VelmorBrushEffect_BasicMaterialShader, VelmorBrushEffect_BasicActorMaterialShader,
           VelmorBrushEffect_AddFXShader, VelmorBrushEffect_ShadowMappingDepthAlpha,
           VelmorBrushEffect_AlphaMaskShader, VelmorBrushEffect_WaterShader,
           VelmorBrushEffect_AlphaTestedShadowMappingShadow,
           VelmorBrushEffect_AlphaTestedWindBlownShadowMappingShadow,
           VelmorBrushEffect_PersonalShieldShader, VelmorBrushEffect_VelvetyPulseShader,
           VelmorBrushEffect_ParallaxMap2>();
});

}  // namespace

// Maps a type id to the Create of its class; whether the caller gets a shared or a new object is
// decided there, not here. The id itself is not passed on, so a class learns nothing from this
// call about the number that was asked for. Renumbering a case changes which effect an existing id
// yields.
std::shared_ptr<VelmorBrushEffect> VelmorBrushEffect::CreateBrushEffect(int type) {
  switch (type) {
    case 1:
      return VelmorBrushEffect_CelShader::Create();
    case 2:
      return VelmorBrushEffect_ModMultitexture::Create();
    case 3:
      return VelmorBrushEffect_MetalShader1::Create();
    case 4:
      return VelmorBrushEffect_HologramShader::Create();
    case 5:
      return VelmorBrushEffect_GlassShader1::Create();
    case 6:
      return VelmorBrushEffect_FurShader1::Create();
    case 7:
      return VelmorBrushEffect_FurShader2::Create();
    case 8:
      return VelmorBrushEffect_SimpleNormalMap::Create();
    case 9:
      return VelmorBrushEffect_SimpleParallaxMap::Create();
    case 10:
      return VelmorBrushEffect_DurerShader::Create();
    case 11:
      return VelmorBrushEffect_VelvetyShader::Create();
    case 12:
      return VelmorBrushEffect_VelvetyPulseShader::Create();
    case 13:
      return VelmorBrushEffect_ParallaxMap2::Create();
    case 14:
      return VelmorBrushEffect_NormalMap2::Create();
    case 15:
      return VelmorBrushEffect_TextureBlendingShader::Create();
    case 16:
      return VelmorBrushEffect_SoftLightShader::Create();
    case 17:
      return VelmorBrushEffect_ComplexLightingShader::Create();
    case 18:
      return VelmorBrushEffect_EventHorizonShader::Create();
    case 19:
      // From 19 to 30 the id is also the template argument: type 24 gives
      // VelmorLightCountEffect<24>. A template argument must be known at compile time, so the
      // run-time id cannot be passed through and each value needs its own case.
      return VelmorLightCountEffect<19>::Create();
    case 20:
      return VelmorLightCountEffect<20>::Create();
    case 21:
      return VelmorLightCountEffect<21>::Create();
    case 22:
      return VelmorLightCountEffect<22>::Create();
    case 23:
      return VelmorLightCountEffect<23>::Create();
    case 24:
      return VelmorLightCountEffect<24>::Create();
    case 25:
      return VelmorLightCountEffect<25>::Create();
    case 26:
      return VelmorLightCountEffect<26>::Create();
    case 27:
      return VelmorLightCountEffect<27>::Create();
    case 28:
      return VelmorLightCountEffect<28>::Create();
    case 29:
      return VelmorLightCountEffect<29>::Create();
    case 30:
      return VelmorLightCountEffect<30>::Create();
    case 31:
      return VelmorBrushEffect_GrassShader::Create();
    case 32:
      return VelmorBrushEffect_ShadowMappingDepth::Create();
    // 38 (environment without light map) has no class of its own: it is the shadow receiver.
    case 33:
    // Both ids reach the same Create call, so asking for 38 gives the same kind of effect as
    // asking for 33.
    case 38:
      return VelmorBrushEffect_ShadowMappingShadow::Create();
    case 34:
      return VelmorBrushEffect_ShadowMappingDepthActor::Create();
    case 35:
      return VelmorBrushEffect_ActorNormalSpecularColorOneLightShader::Create();
    case 36:
      return VelmorBrushEffect_BasicMaterialShader::Create();
    case 37:
      return VelmorBrushEffect_BasicActorMaterialShader::Create();
    case 39:
      return VelmorBrushEffect_AddFXShader::Create();
    case 40:
      return VelmorBrushEffect_ShadowMappingDepthAlpha::Create();
    case 41:
      return VelmorBrushEffect_AlphaMaskShader::Create();
    case 42:
      return VelmorBrushEffect_WaterShader::Create();
    case 43:
      return VelmorBrushEffect_AlphaTestedShadowMappingShadow::Create();
    case 44:
      return VelmorBrushEffect_AlphaTestedWindBlownShadowMappingShadow::Create();
    case 45:
      return VelmorBrushEffect_PersonalShieldShader::Create();
    default:
      // Ids outside the table end here, for example 0, 46 or a negative number. Callers have to
      // test the pointer before they use the effect.
      return nullptr;
  }
}

namespace {

// The classes of the glow pass, in the order they are switched.
template <class Switch>
int GlowClasses(Switch each) {
  // The class is given as an explicit template argument because the switches are static and there
  // is no object to pass. The word template is required since the type of each is itself a
  // template parameter. All four glow switches run through this one list, so a class added here
  // must offer all four static functions, and preparing and restoring cover the same classes.
  each.template operator()<VelmorBrushEffect_ActorNormalSpecularColorOneLightShader>();
  each.template operator()<VelmorBrushEffect_AlphaMaskShader>();
  each.template operator()<VelmorBrushEffect_AddFXShader>();
  each.template operator()<VelmorBrushEffect_GrassShader>();
  // This class and the three-light one further down have no case of their own in
  // CreateBrushEffect, so this list cannot be derived from the type table.
  each.template operator()<VelmorBrushEffect_LightNormalSpecularColorOneLightShader>();
  each.template operator()<VelmorBrushEffect_BasicMaterialShader>();
  each.template operator()<VelmorBrushEffect_ShadowMappingShadow>();
  each.template operator()<VelmorBrushEffect_NormalMap2>();
  each.template operator()<VelmorBrushEffect_VelvetyShader>();
  each.template operator()<VelmorBrushEffect_LightNormalSpecularColorThreeLightsShader>();
  each.template operator()<VelmorBrushEffect_AlphaTestedShadowMappingShadow>();
  each.template operator()<VelmorBrushEffect_AlphaTestedWindBlownShadowMappingShadow>();
  each.template operator()<VelmorBrushEffect_EventHorizonShader>();
  each.template operator()<VelmorBrushEffect_PersonalShieldShader>();
  // The results of the single switches are dropped, so the four glow functions return 0 whatever a
  // class reports.
  return 0;
}

}  // namespace

int VelmorBrushEffect::PrepareForGlowPass_NoGlow() {
  // The lambda takes no arguments and is called once per class, with C standing for the class
  // being switched.
  return GlowClasses([]<class C>() { C::PrepareForGlowPass_NoGlow(); });
}
int VelmorBrushEffect::RestoreFromGlowPass_NoGlow() {
  // Runs through the classes in the same order as the prepare step, not in reverse.
  return GlowClasses([]<class C>() { C::RestoreFromGlowPass_NoGlow(); });
}
int VelmorBrushEffect::PrepareForGlowPass_Glow() {
  return GlowClasses([]<class C>() { C::PrepareForGlowPass_Glow(); });
}
int VelmorBrushEffect::RestoreFromGlowPass_Glow() {
  return GlowClasses([]<class C>() { C::RestoreFromGlowPass_Glow(); });
}
// Only two classes are switched for the outline pass, so they are called directly instead of
// through a list. The value returned is that of the second call; the first one's is dropped.
int VelmorBrushEffect::PrepareForOutlinePass() {
  VelmorBrushEffect_ActorNormalSpecularColorOneLightShader::PrepareForOutlinePass();
  return VelmorBrushEffect_ShadowMappingShadow::PrepareForOutlinePass();
}
// Covers the same two classes as PrepareForOutlinePass, in the same order. Since the one-light
// class is restored through its glow function, a change to that function also changes how the
// outline pass ends.
int VelmorBrushEffect::RestoreFromOutlinePass() {
  // The one-light shader's glow restore puts both of its shaders back on their own techniques.
  VelmorBrushEffect_ActorNormalSpecularColorOneLightShader::RestoreFromGlowPass_Glow();
  // The shadow receiver has an outline restore of its own, separate from its glow restore, and its
  // result is what the caller gets.
  return VelmorBrushEffect_ShadowMappingShadow::RestoreFromOutlinePass();
}
