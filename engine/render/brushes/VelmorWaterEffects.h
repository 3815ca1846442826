#pragma once
// Moving water: the event horizon, whose every instance has its own shader, colours, tiling,
// light direction and wave speed, and the non-reflective water, which shares one shader and keeps
// only the wave speed per instance. Both give their shader a time period of 100 / speed when they
// are applied to a mesh.

#include <list>

#include "engine/render/brushes/VelmorSharedEffect.h"

// The water records both classes carry (the event horizon per instance, the water class-wide).
struct VelmorWaterLook {
  cTV_3DVECTOR DarkColor{0.08f, 0.3f, 0.4f};
  cTV_3DVECTOR LightColor{0.21f, 0.45f, 0.6f};
  cTV_3DVECTOR LightingDir{0, -1, 0};
  // Stored and written to XML; no shader takes it.
  cTV_3DVECTOR LightingCol{1, 1, 1};
  cTV_2DVECTOR NormalTiling{1, 1};
  cTV_2DVECTOR SpecularTiling{1, 1};
};

// The setters and getters both water classes offer over their look and their shader: each setter
// stores, then gives the shader the matching parameter when the shader exists (the lighting
// colour is stored only). Derived supplies Look(), Shader() and the Speed field.
template <class Derived>
class VelmorWaterControls {
 public:
  int SetDarkColor(float r, float g, float b) {
    Self().Look().DarkColor = {r, g, b};
    velmor::effects::SetVector3(Self().Shader(), "waterDarkColor", Self().Look().DarkColor);
    return 0;
  }
  // Nothing in the game calls it; it completes the effect's settings.
  int SetDarkColorR(float v) { return SetDarkColor(v, Dark().y, Dark().z); }
  int SetDarkColorG(float v) { return SetDarkColor(Dark().x, v, Dark().z); }
  // Nothing in the game calls it; it completes the effect's settings.
  int SetDarkColorB(float v) { return SetDarkColor(Dark().x, Dark().y, v); }
  int SetLightColor(float r, float g, float b) {
    Self().Look().LightColor = {r, g, b};
    velmor::effects::SetVector3(Self().Shader(), "waterLightColor", Self().Look().LightColor);
    return 0;
  }
  // Nothing in the game calls these; they complete the effect's settings.
  int SetLightColorR(float v) { return SetLightColor(v, Light().y, Light().z); }
  int SetLightColorG(float v) { return SetLightColor(Light().x, v, Light().z); }
  int SetLightColorB(float v) { return SetLightColor(Light().x, Light().y, v); }
  int SetSpeed(float speed) {
    Self().Speed = speed;
    velmor::effects::SetFloat(Self().Shader(), "waveMovementSpeed", speed);
    return 0;
  }
  // Nothing in the game calls these; they complete the effect's settings.
  int SetNormalTiling(float u, float v) {
    Self().Look().NormalTiling = {u, v};
    velmor::effects::SetVector2(Self().Shader(), "waveSize", Self().Look().NormalTiling);
    return 0;
  }
  int SetSpecularTiling(float u, float v) {
    Self().Look().SpecularTiling = {u, v};
    velmor::effects::SetVector2(Self().Shader(), "sparkleSize", Self().Look().SpecularTiling);
    return 0;
  }

  int SetLightDirection(float x, float y, float z) {
    Self().Look().LightingDir = {x, y, z};
    velmor::effects::SetVector3(Self().Shader(), "lightDir", Self().Look().LightingDir);
    return 0;
  }
  // Nothing in the game calls it; it completes the effect's settings.
  int SetLightDirX(float v) { return SetLightDirection(v, Dir().y, Dir().z); }
  int SetLightDirY(float v) { return SetLightDirection(Dir().x, v, Dir().z); }
  // Nothing in the game calls it; it completes the effect's settings.
  int SetLightDirZ(float v) { return SetLightDirection(Dir().x, Dir().y, v); }
  int SetLightingCol(float r, float g, float b) {
    Self().Look().LightingCol = {r, g, b};
    return 0;
  }
  int GetDarkColor(float& r, float& g, float& b) { return Out3(Dark(), r, g, b); }
  // Nothing in the game calls these; they complete the effect's settings.
  int GetLightColor(float& r, float& g, float& b) { return Out3(Light(), r, g, b); }
  int GetLightDirection(float& x, float& y, float& z) { return Out3(Dir(), x, y, z); }
  int GetNormalTiling(float& u, float& v) {
    u = Self().Look().NormalTiling.X, v = Self().Look().NormalTiling.Y;
    return 0;
  }
  int GetSpecularTiling(float& u, float& v) {
    u = Self().Look().SpecularTiling.X, v = Self().Look().SpecularTiling.Y;
    return 0;
  }
  float GetSpeed() { return Self().Speed; }
  // Nothing in the game calls it; it completes the effect's settings.
  float GetLightDirX() { return Dir().x; }
  float GetLightDirY() { return Dir().y; }
  // Nothing in the game calls it; it completes the effect's settings.
  float GetLightDirZ() { return Dir().z; }

 private:
  Derived& Self() { return static_cast<Derived&>(*this); }
  cTV_3DVECTOR Dark() { return Self().Look().DarkColor; }
  cTV_3DVECTOR Light() { return Self().Look().LightColor; }
  cTV_3DVECTOR Dir() { return Self().Look().LightingDir; }
  static int Out3(const cTV_3DVECTOR& v, float& a, float& b, float& c) {
    a = v.x, b = v.y, c = v.z;
    return 0;
  }
};

class VelmorBrushEffect_EventHorizonShader
    : public VelmorBrushEffect,
      public VelmorWaterControls<VelmorBrushEffect_EventHorizonShader> {
 public:
  static constexpr int kType = 18;
  // The shaders of every initialised event horizon, for the glow switches. Each instance takes
  // its own entry out as it goes, so the list needs no reset of its own.
  static inline std::list<std::shared_ptr<CTVShader>> ShaderList;

  VelmorBrushEffect_EventHorizonShader() = default;
  // A copy has the values and no shader until its own Instantiate.
  VelmorBrushEffect_EventHorizonShader(const VelmorBrushEffect_EventHorizonShader& other);
  ~VelmorBrushEffect_EventHorizonShader() override;

  std::list<std::shared_ptr<CTVShader>>::iterator HandleLink;
  bool Linked = false;
  int Initialized = 0;
  std::shared_ptr<CTVShader> ShaderHandle;
  VelmorWaterLook OwnLook;
  float Speed = 0.0f;
  VelmorWaterLook& Look() { return OwnLook; }
  const std::shared_ptr<CTVShader>& Shader() const { return ShaderHandle; }

  static std::shared_ptr<VelmorBrushEffect> Create();
  static int Shutdown() { return 0; }
  int Init() override;
  int Instantiate() override { return Init(); }
  int GetBrushEffectType() override { return kType; }
  std::shared_ptr<VelmorBrushEffect> Clone() override;
  int SetShaderParams();
  int ApplyToMesh(Velmor3DMesh& mesh, int group) override;
  // Nothing in the game takes an effect off a mesh or actor; kept as the pair of putting it on.
  int RemoveFromMesh(Velmor3DMesh& mesh, int group) override;
  int ApplyToActor(Velmor3DActor& actor, int group) override;
  int RemoveFromActor(Velmor3DActor& actor, int group) override;
  int ExportToNode(xmlNode* node) override;
  int ImportFromNode(const xmlNode* node) override;

  static int PrepareForGlowPass_Glow();
  static int PrepareForGlowPass_NoGlow();
  static int RestoreFromGlowPass_Glow();
  static int RestoreFromGlowPass_NoGlow();

 private:
  void SendParameters();
};

class VelmorBrushEffect_WaterShader : public VelmorSharedEffect<VelmorBrushEffect_WaterShader>,
                                      public VelmorWaterControls<VelmorBrushEffect_WaterShader> {
 public:
  static constexpr int kType = 42;
  static constexpr bool kSharedInstance = true;
  static constexpr const char* kFile = "Shaders/NonReflectiveWaterShader.fx";
  static constexpr const char* kShaderName = "NonReflectiveWaterShader";
  static inline VelmorWaterLook SharedLook;
  static void ResetOwnState() { SharedLook = {}; }

  // Every construction (the first Create and every Clone) puts the class-wide look back to the
  // defaults.
  VelmorBrushEffect_WaterShader() { SharedLook = {}; }
  VelmorBrushEffect_WaterShader(const VelmorBrushEffect_WaterShader& other)
      : VelmorSharedEffect(other), VelmorWaterControls(other), Speed(other.Speed) {
    SharedLook = {};
  }

  float Speed = 0.0f;
  VelmorWaterLook& Look() { return SharedLook; }
  const std::shared_ptr<CTVShader>& Shader() const { return SharedShader; }

  int ApplyToMesh(Velmor3DMesh& mesh, int group) override;
  // Nothing in the game takes an effect off a mesh or actor; kept as the pair of putting it on.
  int RemoveFromMesh(Velmor3DMesh& mesh, int group) override;
  int ApplyToActor(Velmor3DActor& actor, int group) override;
  int ExportToNode(xmlNode* node) override;
  int ImportFromNode(const xmlNode* node) override;
};
