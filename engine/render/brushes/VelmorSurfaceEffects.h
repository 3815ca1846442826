#pragma once
// Stylised and special surfaces, each with one shader shared by the whole class and one instance
// handed to every brush that reads the type: cartoon, modulated multi-texturing, metal, hologram,
// normal and parallax mapping, a drawing style, velvet, texture blending, soft light, wind-blown
// grass, additive effects, alpha masks and the personal shield.

#include "engine/render/brushes/VelmorSharedEffect.h"

#define VELMOR_SURFACE_EFFECT(Class, Id, File, Name) \
  static constexpr int kType = Id;                   \
  static constexpr bool kSharedInstance = true;      \
  static constexpr const char* kFile = File;         \
  static constexpr const char* kShaderName = Name;

// Meshes take the shader and mesh format 17; actors take the shader with flag 1.
template <class Derived>
class VelmorFormat17Effect : public VelmorSharedEffect<Derived> {
  using Base = VelmorSharedEffect<Derived>;

 public:
  int ApplyToMesh(Velmor3DMesh& mesh, int group) override {
    velmor::effects::SetMeshShader(mesh, Base::SharedShader, 0, group);
    velmor::effects::SetMeshFormat(mesh, 17);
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
  // Nothing in the game takes an effect off a mesh or actor; kept as the pair of putting it on.
  int RemoveFromActor(Velmor3DActor& actor, int group) override {
    velmor::effects::SetActorShader(actor, nullptr, 1, group);
    return 0;
  }
};

// Mesh format 17 goes first, then the shader; removes use flag 1; actors take flag 1.
template <class Derived>
class VelmorFormatFirstEffect : public VelmorGlowSwitchedEffect<Derived> {
  using Base = VelmorSharedEffect<Derived>;

 public:
  int ApplyToMesh(Velmor3DMesh& mesh, int group) override {
    velmor::effects::SetMeshFormat(mesh, 17);
    velmor::effects::SetMeshShader(mesh, Base::SharedShader, 0, group);
    return 0;
  }
  // Nothing in the game takes an effect off a mesh or actor; kept as the pair of putting it on.
  int RemoveFromMesh(Velmor3DMesh& mesh, int group) override {
    velmor::effects::SetMeshFormat(mesh, 0);
    velmor::effects::SetMeshShader(mesh, nullptr, 1, group);
    return 0;
  }
  int ApplyToActor(Velmor3DActor& actor, int group) override {
    velmor::effects::SetActorShader(actor, Base::SharedShader, 1, group);
    return 0;
  }
  // Nothing in the game takes an effect off a mesh or actor; kept as the pair of putting it on.
  int RemoveFromActor(Velmor3DActor& actor, int group) override {
    velmor::effects::SetActorShader(actor, nullptr, 1, group);
    return 0;
  }
};

class VelmorBrushEffect_CelShader : public VelmorSharedEffect<VelmorBrushEffect_CelShader> {
 public:
  VELMOR_SURFACE_EFFECT(CelShader, 1, "Shaders/Cartoon.fx", "CartoonShader")
  cTV_4DVECTOR LightPosition{10, 10, 0, 0};
  int Instantiate() override;
  int ApplyToMesh(Velmor3DMesh& mesh, int group) override;
  // Nothing in the game takes an effect off a mesh or actor; kept as the pair of putting it on.
  int RemoveFromMesh(Velmor3DMesh& mesh, int group) override;
  int ApplyToActor(Velmor3DActor& actor, int group) override;
  int RemoveFromActor(Velmor3DActor& actor, int group) override;
  int ExportToNode(xmlNode* node) override;
  int ImportFromNode(const xmlNode* node) override;
  int SetLightPosition(float x, float y, float z, float w);
};

// A technique number per instance, applied with the shader.
template <class Derived>
class VelmorTechniqueEffect : public VelmorSharedEffect<Derived> {
  using Base = VelmorSharedEffect<Derived>;

 public:
  int Technique = 0;
  int SetTechnique(int n) {
    Technique = n;
    return 0;
  }
  int ApplyToMesh(Velmor3DMesh& mesh, int group) override {
    velmor::effects::SetMeshShader(mesh, Base::SharedShader, 0, group);
    velmor::effects::SetTechnique(Base::SharedShader, Base::Technique(Technique));
    return 0;
  }
  // Nothing in the game takes an effect off a mesh or actor; kept as the pair of putting it on.
  int RemoveFromMesh(Velmor3DMesh& mesh, int group) override {
    velmor::effects::SetMeshShader(mesh, nullptr, Derived::kRemoveFlag, group);
    return 0;
  }
  int ApplyToActor(Velmor3DActor& actor, int group) override {
    velmor::effects::SetActorShader(actor, Base::SharedShader, 0, group);
    velmor::effects::SetTechnique(Base::SharedShader, Base::Technique(Technique));
    return 0;
  }
  // Nothing in the game takes an effect off a mesh or actor; kept as the pair of putting it on.
  int RemoveFromActor(Velmor3DActor& actor, int group) override {
    velmor::effects::SetActorShader(actor, nullptr, Derived::kRemoveFlag, group);
    return 0;
  }
  int ExportToNode(xmlNode* node) override {
    velmor::effects::WriteInt(node, "Technique", Technique);
    return 0;
  }
  int ImportFromNode(const xmlNode* node) override {
    Technique = velmor::effects::ReadInt(node, "Technique");
    return 0;
  }
};

class VelmorBrushEffect_ModMultitexture
    : public VelmorTechniqueEffect<VelmorBrushEffect_ModMultitexture> {
 public:
  VELMOR_SURFACE_EFFECT(ModMultitexture, 2, "Shaders/ModMulti.fx", "ModulateMultiTextureShader")
  static constexpr int kRemoveFlag = 1;
  static std::vector<std::string> Techniques() { return {"", "Mod2x", "Mod4x"}; }
};

class VelmorBrushEffect_MetalShader1
    : public VelmorTechniqueEffect<VelmorBrushEffect_MetalShader1> {
 public:
  VELMOR_SURFACE_EFFECT(MetalShader1, 3, "Shaders/metal1.fx", "MetalShader1")
  static constexpr int kRemoveFlag = 0;
  static std::vector<std::string> Techniques() {
    return {"", "UntexturedVS", "TexturedVS", "UntexturedPS", "TexturedPS"};
  }
};

class VelmorBrushEffect_HologramShader
    : public VelmorSharedEffect<VelmorBrushEffect_HologramShader> {
 public:
  VELMOR_SURFACE_EFFECT(HologramShader, 4, "Shaders/hologram.fx", "HologramShader")
};

class VelmorBrushEffect_SimpleNormalMap
    : public VelmorSharedEffect<VelmorBrushEffect_SimpleNormalMap> {
 public:
  VELMOR_SURFACE_EFFECT(SimpleNormalMap, 8, "Shaders/SimpleNormalMap.fx", "SimpleNormalMapShader")
};

class VelmorBrushEffect_SimpleParallaxMap
    : public VelmorFormat17Effect<VelmorBrushEffect_SimpleParallaxMap> {
 public:
  VELMOR_SURFACE_EFFECT(SimpleParallaxMap, 9, "Shaders/ParallaxMap.fx", "SimpleParallaxMapShader")
};

class VelmorBrushEffect_DurerShader : public VelmorSharedEffect<VelmorBrushEffect_DurerShader> {
 public:
  VELMOR_SURFACE_EFFECT(DurerShader, 10, "Shaders/Durer.fx", "DurerShader")
};

class VelmorBrushEffect_VelvetyShader
    : public VelmorGlowSwitchedEffect<VelmorBrushEffect_VelvetyShader> {
 public:
  VELMOR_SURFACE_EFFECT(VelvetyShader, 11, "Shaders/Velvety.fx", "VelvetyShader")
  static inline int SharedTechnique = 0;
  static void ResetOwnState() { SharedTechnique = 0; }
  static std::vector<std::string> Techniques() {
    return {"", "UnTextured", "Textured", "UntexturedPS", "TexturedPS"};
  }
  static std::string RestoreTechnique() { return Technique(SharedTechnique); }
  static int SetTechnique(int n) {
    SharedTechnique = n;
    return 0;
  }
  int ApplyToMesh(Velmor3DMesh& mesh, int group) override;
  int ApplyToActor(Velmor3DActor& actor, int group) override;
  int ExportToNode(xmlNode* node) override;
  int ImportFromNode(const xmlNode* node) override;
  std::shared_ptr<VelmorBrushEffect> Clone() override {
    return std::make_shared<VelmorBrushEffect_VelvetyShader>();
  }
};

class VelmorBrushEffect_NormalMap2 : public VelmorFormat17Effect<VelmorBrushEffect_NormalMap2> {
 public:
  VELMOR_SURFACE_EFFECT(NormalMap2, 14, "Shaders/NormalMap3.fx", "NormalMap3Shader")
  static int PrepareForGlowPass_Glow() { return SwitchTo("GlowPass"); }
  static int PrepareForGlowPass_NoGlow() { return SwitchTo("NoGlowPass"); }
  static int RestoreFromGlowPass_Glow() { return SwitchTo("Light1"); }
  static int RestoreFromGlowPass_NoGlow() { return SwitchTo("Light1"); }
};

class VelmorBrushEffect_TextureBlendingShader
    : public VelmorSharedEffect<VelmorBrushEffect_TextureBlendingShader> {
 public:
  VELMOR_SURFACE_EFFECT(TextureBlendingShader, 15, "Shaders/TextureBlending.fx",
                        "TextureBlendingShader")
};

class VelmorBrushEffect_SoftLightShader
    : public VelmorSharedEffect<VelmorBrushEffect_SoftLightShader> {
 public:
  VELMOR_SURFACE_EFFECT(SoftLightShader, 16, "Shaders/SoftLight.fx", "SoftLightShader")
};

class VelmorBrushEffect_GrassShader
    : public VelmorFormatFirstEffect<VelmorBrushEffect_GrassShader> {
 public:
  VELMOR_SURFACE_EFFECT(GrassShader, 31, "Shaders/Grass.fx", "GrassShader")
  cTV_4DVECTOR WindVector{1, 0, 0, 0};
  static std::string RestoreTechnique() { return "Grass"; }
  void AfterLoad();
  // Nothing in the game calls these; they complete the effect's settings.
  int SetWindDirection(float x, float y, float z);
  int GetWindDirection(float& x, float& y, float& z) const;

  int ExportToNode(xmlNode* node) override;
  int ImportFromNode(const xmlNode* node) override;
};

class VelmorBrushEffect_AddFXShader
    : public VelmorGlowSwitchedEffect<VelmorBrushEffect_AddFXShader> {
 public:
  VELMOR_SURFACE_EFFECT(AddFXShader, 39, "Shaders/AddFX.fx", "AddFXShader")
  static std::string RestoreTechnique() { return "AddFX"; }
};

class VelmorBrushEffect_AlphaMaskShader
    : public VelmorFormatFirstEffect<VelmorBrushEffect_AlphaMaskShader> {
 public:
  VELMOR_SURFACE_EFFECT(AlphaMaskShader, 41, "Shaders/AlphaMask.fx", "AlphaMaskShader")
  static std::string RestoreTechnique() { return "AlphaMask"; }
  int FeaturesAlphaMasking() override { return 1; }
  std::shared_ptr<VelmorBrushEffect> Clone() override {
    return std::make_shared<VelmorBrushEffect_AlphaMaskShader>();
  }
};

class VelmorBrushEffect_PersonalShieldShader
    : public VelmorSharedEffect<VelmorBrushEffect_PersonalShieldShader> {
 public:
  VELMOR_SURFACE_EFFECT(PersonalShieldShader, 45, "Shaders/PersonalShield.fx",
                        "PersonalShieldShader")
  // Shield surfaces keep their technique through the glow pass.
  static int PrepareForGlowPass_Glow() { return 0; }
  static int PrepareForGlowPass_NoGlow() { return 0; }
  static int RestoreFromGlowPass_Glow() { return 0; }
  static int RestoreFromGlowPass_NoGlow() { return 0; }
};

#undef VELMOR_SURFACE_EFFECT
