/*
 * Describes each lighting effect by static constants (id, shader file, shader name) and leaves the
 * common work to base templates that take the effect class as their parameter. Shaders and
 * specular power are static, so they belong to a class and not to a single brush. For the
 * light-count family one number, the template argument, decides the file, the shader name and the
 * technique. Light values come in through static setters, and the glow functions switch a shader's
 * technique for a pass and back again.
 */
#pragma once
// The lighting effects: normal-mapped specular shaders for one to six lights (colour and
// specular-map variants), the multi-light shader whose technique picks the light count, the
// one-light shader with its actor and mesh shaders that follows the dynamic lights, and the basic
// material shaders.

#include "engine/render/brushes/VelmorSharedEffect.h"

// ---- The light-count classes (ids 19 to 30): new instance each Create, one shader per class ----

template <int Type>
class VelmorLightCountEffect : public VelmorSharedEffect<VelmorLightCountEffect<Type>> {
  using Base = VelmorSharedEffect<VelmorLightCountEffect<Type>>;
  // Types 19 to 24 are the colour variants, 25 to 30 the specular-map variants.
  static constexpr bool kColour = Type <= 24;
  // Both ranges map to 1 to 6 lights: 21 gives 21 - 18 = 3 and 27 gives 27 - 24 = 3. Keep the
  // argument within 19 to 30, since 31 would give 7, one past the last index of the tables.
  static constexpr int kLights = kColour ? Type - 18 : Type - 24;
  // Slot 0 is a filler, so that the light count can be used as the index without subtracting one.
  static constexpr const char* kTechniques[7] = {"",       "Light1", "Light2", "Light3",
                                                 "Light4", "Light5", "Light6"};

 public:
  static constexpr int kType = Type;
  static constexpr bool kSharedInstance = false;
  static constexpr const char* kFile =
      kColour ? "Shaders/LightNormalSpecularColor.fx" : "Shaders/LightNormalSpecularMap.fx";
  static constexpr const char* kColourNames[7] = {"",
                                                  "LightNormalSpecularColorOneLightShader",
                                                  "LightNormalSpecularColorTwoLightsShader",
                                                  "LightNormalSpecularColorThreeLightsShader",
                                                  "LightNormalSpecularColorFourLightsShader",
                                                  "LightNormalSpecularColorFiveLightsShader",
                                                  "LightNormalSpecularColorSixLightsShader"};
  // The one-light name has no count in it, unlike its colour counterpart, so these names cannot be
  // built from a pattern.
  static constexpr const char* kMapNames[7] = {"",
                                               "LightNormalSpecularMapShader",
                                               "LightNormalSpecularMapTwoLightsShader",
                                               "LightNormalSpecularMapThreeLightsShader",
                                               "LightNormalSpecularMapFourLightsShader",
                                               "LightNormalSpecularMapFiveLightsShader",
                                               "LightNormalSpecularMapSixLightsShader"};
  // For type 28, kColour is false and kLights is 28 - 24 = 4, so the name is kMapNames[4],
  // "LightNormalSpecularMapFourLightsShader", with the map file and technique "Light4".
  static constexpr const char* kShaderName = kColour ? kColourNames[kLights] : kMapNames[kLights];

  // Each type has its own copy: a power set on type 19 leaves type 20 alone, but reaches every
  // brush that uses type 19.
  static inline float SharedSpecularPower = 1.0f;
  static void ResetOwnState() { SharedSpecularPower = 1.0f; }
  // The same technique that AfterLoad selects, so a restored shader is back in the state it had
  // after loading.
  static std::string RestoreTechnique() { return kTechniques[kLights]; }

  // Needs the loaded shader in SharedShader. It also pushes the stored power, so a value set
  // before loading is not lost.
  void AfterLoad() {
    velmor::effects::SetTechnique(Base::SharedShader, kTechniques[kLights]);
    velmor::effects::SetFloat(Base::SharedShader, "SpecPower", SharedSpecularPower);
  }
  static int SetSpecularPower(float power) {
    // Stored as well as pushed, because AfterLoad and ExportToNode take the power from the static.
    SharedSpecularPower = power;
    velmor::effects::SetFloat(Base::SharedShader, "SpecPower", power);
    return 0;
  }
  int ApplyToMesh(Velmor3DMesh& mesh, int group) override {
    velmor::effects::SetMeshShader(mesh, Base::SharedShader, 0, group);
    velmor::effects::SetMeshFormat(mesh, 18);
    return 0;
  }
  // Nothing in the game takes an effect off a mesh or actor; kept as the pair of putting it on.
  int RemoveFromMesh(Velmor3DMesh& mesh, int group) override {
    velmor::effects::SetMeshShader(mesh, nullptr, 0, group);
    velmor::effects::SetMeshFormat(mesh, 0);
    return 0;
  }
  int ApplyToActor(Velmor3DActor& actor, int group) override {
    velmor::effects::SetActorShader(actor, Base::SharedShader, 1, group);
    return 0;
  }
  int ExportToNode(xmlNode* node) override;
  int ImportFromNode(const xmlNode* node) override;
  // There is nothing to copy: this class adds no data of its own to an object, as its power is
  // static.
  std::shared_ptr<VelmorBrushEffect> Clone() override {
    return std::make_shared<VelmorLightCountEffect>();
  }

  // Only the one- and three-light colour shaders take part in the glow pass.
  static int PrepareForGlowPass_Glow() { return Base::SwitchTo("GlowPass"); }
  static int PrepareForGlowPass_NoGlow() { return Base::SwitchTo("NoGlowPass"); }
  // Both restores lead to the same technique, "Light3" for type 21, whichever of the two glow
  // techniques was set before.
  static int RestoreFromGlowPass_Glow() { return Base::SwitchTo(RestoreTechnique()); }
  static int RestoreFromGlowPass_NoGlow() { return Base::SwitchTo(RestoreTechnique()); }
};

using VelmorBrushEffect_LightNormalSpecularColorOneLightShader = VelmorLightCountEffect<19>;
using VelmorBrushEffect_LightNormalSpecularColorTwoLightsShader = VelmorLightCountEffect<20>;
using VelmorBrushEffect_LightNormalSpecularColorThreeLightsShader = VelmorLightCountEffect<21>;
using VelmorBrushEffect_LightNormalSpecularColorFourLightsShader = VelmorLightCountEffect<22>;
using VelmorBrushEffect_LightNormalSpecularColorFiveLightsShader = VelmorLightCountEffect<23>;
using VelmorBrushEffect_LightNormalSpecularColorSixLightsShader = VelmorLightCountEffect<24>;
using VelmorBrushEffect_LightNormalSpecularMapOneLightShader = VelmorLightCountEffect<25>;
using VelmorBrushEffect_LightNormalSpecularMapTwoLightsShader = VelmorLightCountEffect<26>;
using VelmorBrushEffect_LightNormalSpecularMapThreeLightsShader = VelmorLightCountEffect<27>;
using VelmorBrushEffect_LightNormalSpecularMapFourLightsShader = VelmorLightCountEffect<28>;
using VelmorBrushEffect_LightNormalSpecularMapFiveLightsShader = VelmorLightCountEffect<29>;
using VelmorBrushEffect_LightNormalSpecularMapSixLightsShader = VelmorLightCountEffect<30>;

// ---- The multi-light shader (id 17): its technique number picks the lights ----

class VelmorBrushEffect_ComplexLightingShader
    : public VelmorSharedEffect<VelmorBrushEffect_ComplexLightingShader> {
 public:
  static constexpr int kType = 17;
  static constexpr bool kSharedInstance = true;
  static constexpr const char* kFile = "Shaders/ComplexLighting.fx";
  static constexpr const char* kShaderName = "ComplexLightingShader";
  // The position in this list is the technique number. "Ambient" takes position 1, so a light
  // count n is found at n + 1: number 3 means "Light2", not "Light3".
  static std::vector<std::string> Techniques() {
    return {"", "Ambient", "Light1", "Light2", "Light3", "Light4", "Light5", "Light6"};
  }

  int Technique = 0;
  // n is a position in Techniques(), from 0 to 7. The call only stores it; the shader follows when
  // the effect is next applied.
  int SetTechnique(int n) {
    Technique = n;
    return 0;
  }
  int ApplyToMesh(Velmor3DMesh& mesh, int group) override;
  // Nothing in the game takes an effect off a mesh or actor; kept as the pair of putting it on.
  int RemoveFromMesh(Velmor3DMesh& mesh, int group) override;
  int ApplyToActor(Velmor3DActor& actor, int group) override;
  int ExportToNode(xmlNode* node) override;
  int ImportFromNode(const xmlNode* node) override;
};

// ---- The one-light shader that follows the dynamic lights (id 35) ----

class VelmorBrushEffect_ActorNormalSpecularColorOneLightShader : public VelmorBrushEffect {
 public:
  static constexpr int kType = 35;
  // Actors and meshes use different shader files, so this effect holds two shaders and each setter
  // has to update both.
  static inline std::shared_ptr<CTVShader> ActorShader;
  static inline std::shared_ptr<CTVShader> MeshShader;
  // Becomes 1 at the start of Init. It stops a second load and opens the light setters;
  // ResetClassState returns it to 0.
  static inline int ShaderInitialised = 0;
  static inline float SharedSpecularPower = 1.0f;
  static void ResetClassState();

  static std::shared_ptr<VelmorBrushEffect> Create();
  static int Shutdown();
  int Init() override;
  // May be called for each brush, since Init returns at once when the flag is already 1.
  int Instantiate() override { return Init(); }
  int GetBrushEffectType() override { return kType; }
  // A fresh object is a full copy, because the shaders, the flag and the power are all static.
  std::shared_ptr<VelmorBrushEffect> Clone() override { return Create(); }
  int ApplyToMesh(Velmor3DMesh& mesh, int group) override;
  // Nothing in the game takes an effect off a mesh or actor; kept as the pair of putting it on.
  int RemoveFromMesh(Velmor3DMesh& mesh, int group) override;
  int ApplyToActor(Velmor3DActor& actor, int group) override;
  int RemoveFromActor(Velmor3DActor& actor, int group) override;
  int ExportToNode(xmlNode* node) override;
  int ImportFromNode(const xmlNode* node) override;
  static int SetSpecularPower(float power);
  static int SetLightOneSemantics(const cTV_4DVECTOR& direction, const cTV_4DVECTOR& colour);
  static int SetLightTwoSemantics(const cTV_4DVECTOR& direction, const cTV_4DVECTOR& colour);

  // The pass functions are static because they act on the class's two shaders; no effect object is
  // needed to switch them.
  static int PrepareForOutlinePass();
  static int PrepareForGlowPass_Glow();
  static int PrepareForGlowPass_NoGlow();
  static int RestoreFromGlowPass_Glow();
  static int RestoreFromGlowPass_NoGlow();
};

// ---- Basic material shaders (ids 36 and 37) ----

class VelmorBrushEffect_BasicMaterialShader
    : public VelmorGlowSwitchedEffect<VelmorBrushEffect_BasicMaterialShader> {
 public:
  static constexpr int kType = 36;
  static constexpr bool kSharedInstance = true;
  static constexpr const char* kFile = "Shaders/BasicMaterial2.fx";
  static constexpr const char* kShaderName = "BasicMaterialShader";
  // Must name a technique that exists in the file given by kFile.
  static std::string RestoreTechnique() { return "Basic"; }
  void AfterLoad();
  static int SetLightOneSemantics(const cTV_4DVECTOR& direction, const cTV_4DVECTOR& colour);
};

// Supplies only the constants; unlike the basic material effect above, it adds no light setter and
// no load step.
class VelmorBrushEffect_BasicActorMaterialShader
    : public VelmorSharedEffect<VelmorBrushEffect_BasicActorMaterialShader> {
 public:
  static constexpr int kType = 37;
  static constexpr bool kSharedInstance = true;
  static constexpr const char* kFile = "Shaders/BasicActorMaterial.fx";
  static constexpr const char* kShaderName = "BasicActorMaterialShader";
};

// The specular power of the light-count classes in the brush XML.
template <int Type>
int VelmorLightCountEffect<Type>::ExportToNode(xmlNode* node) {
  velmor::effects::WriteSpecularPower(node, SharedSpecularPower);
  return 0;
}
template <int Type>
int VelmorLightCountEffect<Type>::ImportFromNode(const xmlNode* node) {
  // Goes through the static setter, so the value read last holds for all brushes of this type, and
  // a loaded shader gets it at once.
  return SetSpecularPower(velmor::effects::ReadSpecularPower(node));
}
