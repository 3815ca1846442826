/*
 * Builds the shadow effects from two class templates that take the concrete class as their
 * parameter, so each effect has its own static shader state while sharing the code. A concrete
 * class supplies constants such as its id, file and shader name, and a receiving class adds
 * PushLights and its alpha-masking flag. Technique choices are held per class and not per brush: a
 * pass switches the shared shader by name, and the matching restore returns to the stored choice.
 */
#pragma once
// The effects of the dynamic shadows: three depth effects that draw casters into the shadow map
// (meshes, actors, alpha-tested surfaces) and three receiving effects lit by the two dynamic
// lights (plain, alpha-tested, and alpha-tested and wind-blown). The shadow-mapping system
// switches their techniques around its pass.

#include "engine/render/brushes/VelmorSharedEffect.h"

// ---- Depth effects (ids 32, 34, 40) ----

template <class Derived>
class VelmorDepthEffect : public VelmorSharedEffect<Derived> {
  using Base = VelmorSharedEffect<Derived>;

 public:
  static constexpr bool kSharedInstance = true;
  static std::vector<std::string> Techniques() { return {"", "Depth", "Shadow"}; }
  // Acts on the class's shared shader, so one call changes every surface drawn with it; there is
  // no per-mesh switch.
  static int EnableDepthRender() { return Base::SwitchTo("Depth"); }
  // Nothing in the game calls these; they complete the effect's settings.
  static int EnableShadowRender() { return Base::SwitchTo("Shadow"); }
  int RemoveFromMesh(Velmor3DMesh& mesh, int group) override {
    velmor::effects::SetMeshShader(mesh, nullptr, 1, group);
    return 0;
  }
  int RemoveFromActor(Velmor3DActor& actor, int group) override {
    velmor::effects::SetActorShader(actor, nullptr, 1, group);
    return 0;
  }
};

// Adds only constants. Passing itself to the template is what gives it static state separate from
// the other two depth effects.
class VelmorBrushEffect_ShadowMappingDepth
    : public VelmorDepthEffect<VelmorBrushEffect_ShadowMappingDepth> {
 public:
  static constexpr int kType = 32;
  static constexpr const char* kFile = "Shaders/ShadowMapping.fx";
  static constexpr const char* kShaderName = "ShadowMappingDepthShader";
};

class VelmorBrushEffect_ShadowMappingDepthActor
    : public VelmorDepthEffect<VelmorBrushEffect_ShadowMappingDepthActor> {
 public:
  static constexpr int kType = 34;
  static constexpr const char* kFile = "Shaders/ShadowMappingActor.fx";
  static constexpr const char* kShaderName = "ShadowMappingDepthActorShader";
};

class VelmorBrushEffect_ShadowMappingDepthAlpha
    : public VelmorDepthEffect<VelmorBrushEffect_ShadowMappingDepthAlpha> {
 public:
  static constexpr int kType = 40;
  static constexpr const char* kFile = "Shaders/ShadowMappingDepthAlpha.fx";
  static constexpr const char* kShaderName = "ShadowMappingDepthAlphaShader";
};

// ---- Receiving effects (ids 33 (and 38), 43, 44) ----

template <class Derived>
class VelmorReceivingEffect : public VelmorSharedEffect<Derived> {
  using Base = VelmorSharedEffect<Derived>;

 public:
  static constexpr bool kSharedInstance = true;
  // There is one copy for each concrete class, shared by all its brushes. Turning on soft shadows
  // for the plain effect therefore leaves the two alpha-tested ones as they were.
  static inline int SharedTechnique = 1;
  static inline float SharedSpecularPower = 1.0f;
  // The order matters: EnableSoftShadows stores 2 for "SoftShadow" and DisableSoftShadows stores 1
  // for "Shadow".
  static std::vector<std::string> Techniques() { return {"", "Shadow", "SoftShadow", "ShadowMap"}; }
  // Must give the same values as the initialisers above, so that a reset class equals a fresh one.
  static void ResetOwnState() {
    SharedTechnique = 1;
    SharedSpecularPower = 1.0f;
  }
  static std::string Current() { return Base::Technique(SharedTechnique); }

  // Starts on "Shadow" by name whatever SharedTechnique holds; a stored 2 shows only after a later
  // apply or restore. PushLights is found at compile time through Derived, so a new receiving
  // class has to define it.
  void AfterLoad() {
    velmor::effects::SetTechnique(Base::SharedShader, "Shadow");
    Derived::PushLights();
  }
  // The stored technique takes effect at the next apply, restore or shadow-map end.
  static int SetTechnique(int n) {
    SharedTechnique = n;
    return 0;
  }
  static int EnableSoftShadows() { return SetTechnique(2); }
  static int DisableSoftShadows() { return SetTechnique(1); }
  // Leaves SharedTechnique alone, which is how DisableShadowMapRender finds its way back: with 2
  // stored, the shader goes to "ShadowMap" and then returns to "SoftShadow".
  static int EnableShadowMapRender() { return Base::SwitchTo("ShadowMap"); }
  static int DisableShadowMapRender() { return Base::SwitchTo(Current()); }
  static int SetSpecularPower(float power) {
    SharedSpecularPower = power;
    return 0;
  }

  // The technique is set on the shared shader, so applying to one mesh also brings the others
  // using it to the stored technique. Format 18 is set per mesh, and the actor path has no such
  // step.
  int ApplyToMesh(Velmor3DMesh& mesh, int group) override {
    velmor::effects::SetMeshShader(mesh, Base::SharedShader, 0, group);
    velmor::effects::SetTechnique(Base::SharedShader, Current());
    velmor::effects::SetMeshFormat(mesh, 18);
    return 0;
  }
  int ApplyToActor(Velmor3DActor& actor, int group) override {
    velmor::effects::SetActorShader(actor, Base::SharedShader, 0, group);
    velmor::effects::SetTechnique(Base::SharedShader, Current());
    return 0;
  }
  // Nothing in the game takes an effect off a mesh or actor; kept as the pair of putting it on.
  int RemoveFromMesh(Velmor3DMesh& mesh, int group) override {
    velmor::effects::SetMeshShader(mesh, nullptr, 1, group);
    velmor::effects::SetMeshFormat(mesh, 0);
    return 0;
  }
  int RemoveFromActor(Velmor3DActor& actor, int group) override {
    velmor::effects::SetActorShader(actor, nullptr, 1, group);
    return 0;
  }
  int ExportToNode(xmlNode* node) override {
    velmor::effects::WriteInt(node, "Technique", SharedTechnique);
    velmor::effects::WriteSpecularPower(node, SharedSpecularPower);
    return 0;
  }
  // The settings are static, so importing one brush changes them for all brushes of this class,
  // and the last one read wins. The technique is only stored here, not switched.
  int ImportFromNode(const xmlNode* node) override {
    SharedTechnique = velmor::effects::ReadInt(node, "Technique");
    return SetSpecularPower(velmor::effects::ReadSpecularPower(node));
  }
  // Nothing in the game calls it; it completes the effect's settings.
  int SupportsDynamicShadowMapping() override { return 1; }
  // The depth and shadow textures use different channels, 2 and 3, so both can be bound at once.
  int GetDynamicShadowMappingDepthTextureChannel() override { return 2; }
  int GetDynamicShadowMappingShadowTextureChannel() override { return 3; }
  int FeaturesAlphaMasking() override { return Derived::kAlphaMasking; }

  // Before the shader is initialised the values are dropped and not remembered, yet the result is
  // 0 either way. The caller has to send them again later.
  static int SetLightOneSemantics(const cTV_4DVECTOR& direction, const cTV_4DVECTOR& colour) {
    if (Base::ShaderInitialised != 1) return 0;
    velmor::effects::SetVector4(Base::SharedShader, "LightDirection_1", direction);
    velmor::effects::SetVector4(Base::SharedShader, "LightColor_1", colour);
    return 0;
  }
  static int SetLightTwoSemantics(const cTV_4DVECTOR& direction, const cTV_4DVECTOR& colour) {
    if (Base::ShaderInitialised != 1) return 0;
    velmor::effects::SetVector4(Base::SharedShader, "LightDirection_2", direction);
    velmor::effects::SetVector4(Base::SharedShader, "LightColor_2", colour);
    return 0;
  }

  static int PrepareForGlowPass_Glow() { return Base::SwitchTo("GlowPass"); }
  static int PrepareForGlowPass_NoGlow() { return Base::SwitchTo("NoGlowPass"); }
  // Current() is read at restore time, so a technique stored during the glow pass takes effect
  // here.
  static int RestoreFromGlowPass_Glow() { return Base::SwitchTo(Current()); }
  static int RestoreFromGlowPass_NoGlow() { return Base::SwitchTo(Current()); }
};

class VelmorBrushEffect_ShadowMappingShadow
    : public VelmorReceivingEffect<VelmorBrushEffect_ShadowMappingShadow> {
 public:
  static constexpr int kType = 33;
  static constexpr const char* kFile = "Shaders/EnvironmentNoLightmap.fx";
  static constexpr const char* kShaderName = "ShadowMappingShader";
  static constexpr int kAlphaMasking = 0;
  static void PushLights();
  // Of the three receiving effects only this one has an outline switch. It restores through the
  // stored technique, as the glow pass does.
  static int PrepareForOutlinePass() { return SwitchTo("Outline"); }
  static int RestoreFromOutlinePass() { return SwitchTo(Current()); }
};

class VelmorBrushEffect_AlphaTestedShadowMappingShadow
    : public VelmorReceivingEffect<VelmorBrushEffect_AlphaTestedShadowMappingShadow> {
 public:
  static constexpr int kType = 43;
  static constexpr const char* kFile = "Shaders/AlphaTestedEnvironmentNoLightmap.fx";
  static constexpr const char* kShaderName = "AlphaTestedShadowMappingShader";
  static constexpr int kAlphaMasking = 1;
  static void PushLights();
};

class VelmorBrushEffect_AlphaTestedWindBlownShadowMappingShadow
    : public VelmorReceivingEffect<VelmorBrushEffect_AlphaTestedWindBlownShadowMappingShadow> {
 public:
  static constexpr int kType = 44;
  static constexpr const char* kFile = "Shaders/AlphaTestedMovingEnvironmentNoLightmap.fx";
  static constexpr const char* kShaderName = "AlphaTestedShadowMappingShader";
  static constexpr int kAlphaMasking = 1;
  // Sets the time period and then calls the template's version, which must still run because it
  // selects the technique and pushes the lights.
  void AfterLoad();
  static void PushLights();
  static int SetWindVector(const cTV_4DVECTOR& vector);
};
