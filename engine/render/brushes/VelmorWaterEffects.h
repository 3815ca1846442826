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

class VelmorBrushEffect_EventHorizonShader : public VelmorBrushEffect {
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
  VelmorWaterLook Look;
  float Speed = 0.0f;

  static std::shared_ptr<VelmorBrushEffect> Create();
  static int Shutdown() { return 0; }
  int Init() override;
  int Instantiate() override { return Init(); }
  int GetBrushEffectType() override { return kType; }
  std::shared_ptr<VelmorBrushEffect> Clone() override;
  int SetShaderParams();
  int ApplyToMesh(Velmor3DMesh& mesh, int group) override;
  int RemoveFromMesh(Velmor3DMesh& mesh, int group) override;
  int ApplyToActor(Velmor3DActor& actor, int group) override;
  int RemoveFromActor(Velmor3DActor& actor, int group) override;
  int ExportToNode(xmlNode* node) override;
  int ImportFromNode(const xmlNode* node) override;

  int SetDarkColor(float r, float g, float b);
  int SetLightColor(float r, float g, float b);
  int SetSpeed(float speed);
  int SetNormalTiling(float u, float v);
  int SetSpecularTiling(float u, float v);
  int SetLightDirection(float x, float y, float z);
  int SetLightingCol(float r, float g, float b);
  float GetSpeed() const { return Speed; }

  static int PrepareForGlowPass_Glow();
  static int PrepareForGlowPass_NoGlow();
  static int RestoreFromGlowPass_Glow();
  static int RestoreFromGlowPass_NoGlow();

 private:
  void SendParameters();
};

class VelmorBrushEffect_WaterShader : public VelmorSharedEffect<VelmorBrushEffect_WaterShader> {
 public:
  static constexpr int kType = 42;
  static constexpr bool kSharedInstance = true;
  static constexpr const char* kFile = "Shaders/NonReflectiveWaterShader.fx";
  static constexpr const char* kShaderName = "NonReflectiveWaterShader";
  static inline VelmorWaterLook Look;
  static void ResetOwnState() { Look = {}; }

  // Every construction (the first Create and every Clone) puts the class-wide look back to the
  // defaults.
  VelmorBrushEffect_WaterShader() { Look = {}; }
  VelmorBrushEffect_WaterShader(const VelmorBrushEffect_WaterShader& other)
      : VelmorSharedEffect(other), Speed(other.Speed) {
    Look = {};
  }

  float Speed = 0.0f;

  int ApplyToMesh(Velmor3DMesh& mesh, int group) override;
  int RemoveFromMesh(Velmor3DMesh& mesh, int group) override;
  int ApplyToActor(Velmor3DActor& actor, int group) override;
  int ExportToNode(xmlNode* node) override;
  int ImportFromNode(const xmlNode* node) override;

  int SetDarkColor(float r, float g, float b);
  int SetLightColor(float r, float g, float b);
  int SetSpeed(float speed);
  int SetNormalTiling(float u, float v);
  int SetSpecularTiling(float u, float v);
  int SetLightDirection(float x, float y, float z);
  int SetLightingCol(float r, float g, float b);
  float GetSpeed() const { return Speed; }
};
