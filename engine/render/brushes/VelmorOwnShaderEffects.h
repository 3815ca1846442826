#pragma once
// Effects whose settings differ from brush to brush, so each instance loads its own shader at
// Instantiate and destroys it with itself: glass, fur, parallax fur, pulsing velvet and a parallax
// map with a light-count technique. A copy has the settings and no shader until its own
// Instantiate.

#include <string>
#include <vector>

#include "engine/render/brushes/VelmorSharedEffect.h"

// What the own-shader classes share: the instance's shader and its release.
class VelmorOwnShaderEffect : public VelmorBrushEffect {
 public:
  VelmorOwnShaderEffect() = default;
  VelmorOwnShaderEffect(const VelmorOwnShaderEffect& other) : VelmorBrushEffect(other) {}
  ~VelmorOwnShaderEffect() override;
  static int Shutdown() { return 0; }
  int Init() override { return 0; }

  std::shared_ptr<CTVShader> ShaderHandle;
};

class VelmorBrushEffect_GlassShader1 : public VelmorOwnShaderEffect {
 public:
  static constexpr int kType = 5;
  float ColorFactor = 0.5f;
  float ColorAdd = 0.5f;

  static std::shared_ptr<VelmorBrushEffect> Create();
  int Instantiate() override;
  int GetBrushEffectType() override { return kType; }
  std::shared_ptr<VelmorBrushEffect> Clone() override;
  int ApplyToMesh(Velmor3DMesh& mesh, int group) override;
  // Nothing in the game takes an effect off a mesh or actor; kept as the pair of putting it on.
  int RemoveFromMesh(Velmor3DMesh& mesh, int group) override;
  int ApplyToActor(Velmor3DActor& actor, int group) override;
  int RemoveFromActor(Velmor3DActor& actor, int group) override;
  int ExportToNode(xmlNode* node) override;
  int ImportFromNode(const xmlNode* node) override;
  // Nothing in the game calls these; they complete the effect's settings.
  int SetContrast(float f) {
    ColorFactor = f;
    return 0;
  }
  float GetContrast() const { return ColorFactor; }
  int SetBrightness(float f) {
    ColorAdd = f;
    return 0;
  }
  float GetBrightness() const { return ColorAdd; }
};

class VelmorBrushEffect_FurShader1 : public VelmorOwnShaderEffect {
 public:
  static constexpr int kType = 6;
  float U = 1.0f, V = 1.0f;
  float FurHeight = 0.03f;
  cTV_4DVECTOR LightPosition{0, 50, -100, 1};
  cTV_4DVECTOR LightColor{1, 1, 1, 1};
  float LightRange = 125.0f;

  static std::shared_ptr<VelmorBrushEffect> Create();
  int Instantiate() override;
  int GetBrushEffectType() override { return kType; }
  std::shared_ptr<VelmorBrushEffect> Clone() override;
  int ApplyToMesh(Velmor3DMesh& mesh, int group) override;
  // Nothing in the game takes an effect off a mesh or actor; kept as the pair of putting it on.
  int RemoveFromMesh(Velmor3DMesh& mesh, int group) override;
  int ApplyToActor(Velmor3DActor& actor, int group) override;
  int RemoveFromActor(Velmor3DActor& actor, int group) override;
  int ExportToNode(xmlNode* node) override;
  int ImportFromNode(const xmlNode* node) override;
  int SetLightRange(float f);
  // Nothing in the game calls it; it completes the effect's settings.
  int SetFurHeight(float f);
  int SetU(float f);
  int SetV(float f);
  int SetUV(float u, float v);
  int SetLightPosition(float x, float y, float z, float w);
  int SetLightColor(float r, float g, float b, float a);
  // Nothing in the game calls these; they complete the effect's settings.
  float GetLightRange() const { return LightRange; }
  float GetFurHeight() const { return FurHeight; }
  int GetUV(float& u, float& v) const;
  // Nothing in the game calls these; they complete the effect's settings.
  int GetLightPosition(float& x, float& y, float& z, float& w) const;
  int GetLightColor(float& r, float& g, float& b, float& a) const;

 private:
  void SendParameters();
};

class VelmorBrushEffect_FurShader2 : public VelmorOwnShaderEffect {
 public:
  static constexpr int kType = 7;
  int FurTexture = 0;
  float ParallaxValue = 0.0f, WavingValue = 0.0f, UVTilingValue = 0.0f, LightLeakingValue = 0.0f;
  cTV_4DVECTOR LightVector{0, -1, 0, 0};

  static std::shared_ptr<VelmorBrushEffect> Create();
  int Init() override;
  int Instantiate() override { return Init(); }
  int GetBrushEffectType() override { return kType; }
  std::shared_ptr<VelmorBrushEffect> Clone() override;
  int ApplyToMesh(Velmor3DMesh& mesh, int group) override;
  // Nothing in the game takes an effect off a mesh or actor; kept as the pair of putting it on.
  int RemoveFromMesh(Velmor3DMesh& mesh, int group) override;
  int ApplyToActor(Velmor3DActor& actor, int group) override;
  int RemoveFromActor(Velmor3DActor& actor, int group) override;
  int ExportToNode(xmlNode* node) override;
  int ImportFromNode(const xmlNode* node) override;
  // Nothing in the game calls these; they complete the effect's settings.
  int LoadFurTexture(const std::string& file);
  int SetFurParallax(float f) {
    ParallaxValue = f;
    return 0;
  }
  int SetFurWaving(float f) {
    WavingValue = f;
    return 0;
  }
  int SetUVTiling(float f) {
    UVTilingValue = f;
    return 0;
  }
  int SetLightLeaking(float f) {
    LightLeakingValue = f;
    return 0;
  }

  int SetLightDirection(float x, float y, float z) {
    LightVector = {x, y, z, 0};
    return 0;
  }

 private:
  void SendParameters();
};

class VelmorBrushEffect_VelvetyPulseShader : public VelmorOwnShaderEffect {
 public:
  static constexpr int kType = 12;
  static inline std::vector<std::string> TechniqueNames;
  static void ResetClassState() { TechniqueNames.clear(); }
  float PulseRate = 2.0f;
  float HalfPulseRate = 1.0f;
  int Technique = 0;

  static std::shared_ptr<VelmorBrushEffect> Create();
  int Init() override;
  int Instantiate() override { return Init(); }
  int GetBrushEffectType() override { return kType; }
  std::shared_ptr<VelmorBrushEffect> Clone() override;
  int ApplyToMesh(Velmor3DMesh& mesh, int group) override;
  // Nothing in the game takes an effect off a mesh or actor; kept as the pair of putting it on.
  int RemoveFromMesh(Velmor3DMesh& mesh, int group) override;
  int ApplyToActor(Velmor3DActor& actor, int group) override;
  int RemoveFromActor(Velmor3DActor& actor, int group) override;
  int ExportToNode(xmlNode* node) override;
  int ImportFromNode(const xmlNode* node) override;
  int SetTechnique(int n) {
    Technique = n;
    return 0;
  }
  // Nothing in the game calls these; they complete the effect's settings.
  int SetPeriod(float p);
  float GetPeriod() const { return PulseRate; }
};

class VelmorBrushEffect_ParallaxMap2 : public VelmorOwnShaderEffect {
 public:
  static constexpr int kType = 13;
  static inline std::vector<std::string> TechniqueNames;
  static void ResetClassState() { TechniqueNames.clear(); }
  static int Shutdown() {
    TechniqueNames.clear();
    return 0;
  }
  float height = 0.0f;
  float BiasHeight = 0.0f;
  int Technique = 0;

  static std::shared_ptr<VelmorBrushEffect> Create();
  int Init() override;
  int Instantiate() override { return Init(); }
  int GetBrushEffectType() override { return kType; }
  std::shared_ptr<VelmorBrushEffect> Clone() override;
  int ApplyToMesh(Velmor3DMesh& mesh, int group) override;
  // Nothing in the game takes an effect off a mesh or actor; kept as the pair of putting it on.
  int RemoveFromMesh(Velmor3DMesh& mesh, int group) override;
  int ApplyToActor(Velmor3DActor& actor, int group) override;
  int RemoveFromActor(Velmor3DActor& actor, int group) override;
  int ExportToNode(xmlNode* node) override;
  int ImportFromNode(const xmlNode* node) override;
  int SetTechnique(int n) {
    Technique = n;
    return 0;
  }
  int SetHeight(float f);
  // Nothing in the game calls it; it completes the effect's settings.
  int SetBiasHeight(float f);
  float GetHeight() const { return height; }
  // Nothing in the game calls it; it completes the effect's settings.
  float GetBiasHeight() const { return BiasHeight; }
};
