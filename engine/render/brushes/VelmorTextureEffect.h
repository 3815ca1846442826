#pragma once
// Texture animation of one brush stage: scrolling, stretching and rotating its coordinates. Each
// of the five quantities may be driven by a small time function (an aspect effect); the brush
// keeps one texture effect per stage, writes it into its XML and updates it every step.

#include <cstdint>
#include <memory>

#include "foundation/xml/XmlDocument.h"

class Velmor3DMesh;

class VelmorTextureAspectEffect {
 public:
  // The kinds, as numbered in the brush XML ("EffectType"); 0 stands for no effect.
  static constexpr int TEXTUREASPECTEFFECT_NONE = 0;
  static constexpr int TEXTUREASPECTEFFECT_CONSTANTADD = 1;
  static constexpr int TEXTUREASPECTEFFECT_ADDLOOP = 2;
  static constexpr int TEXTUREASPECTEFFECT_ADDBOUNCE = 3;
  static constexpr int TEXTUREASPECTEFFECT_SINEWAVE = 4;

  virtual ~VelmorTextureAspectEffect() = default;

  float Value1 = 0.0f, Value2 = 0.0f, Value3 = 0.0f, Value4 = 0.0f;
  float CurrentValue = 0.0f;

  virtual std::shared_ptr<VelmorTextureAspectEffect> Clone() = 0;
  int CloneBase(VelmorTextureAspectEffect& target) const;
  // Writes "EffectType", "Value1" … "Value4", "CurrentValue" onto the element.
  int SaveToNode(xmlNode* node);
  // The effect the element describes; null for kind 0 or an unknown kind.
  static std::shared_ptr<VelmorTextureAspectEffect> CreateFromNode(const xmlNode* node);
  // The effect of that kind with the five values set; null for an unknown kind.
  static std::shared_ptr<VelmorTextureAspectEffect> CreateOfKind(int kind, float current, float a,
                                                                 float b, float c, float d);
  // Advances the effect to `t` (milliseconds of the system timer) and returns its value.
  virtual float ReturnCurrentValue(std::int64_t t) = 0;
  virtual int GetAspectEffectType() const = 0;
};

// Rises by Value1 per second.
class VelmorTextureAspectEffect_ConstantAdd : public VelmorTextureAspectEffect {
 public:
  std::int64_t LastFrame = 0;
  static std::shared_ptr<VelmorTextureAspectEffect_ConstantAdd> create(float current, float a,
                                                                       float b, float c, float d);
  std::shared_ptr<VelmorTextureAspectEffect> Clone() override;
  float ReturnCurrentValue(std::int64_t t) override;
  int GetAspectEffectType() const override { return TEXTUREASPECTEFFECT_CONSTANTADD; }
};

// Rises by Value1 per second and wraps past Value3.
class VelmorTextureAspectEffect_AddLoop : public VelmorTextureAspectEffect {
 public:
  std::int64_t LastFrame = 0;
  static std::shared_ptr<VelmorTextureAspectEffect_AddLoop> Create(float current, float a, float b,
                                                                   float c, float d);
  std::shared_ptr<VelmorTextureAspectEffect> Clone() override;
  float ReturnCurrentValue(std::int64_t t) override;
  int GetAspectEffectType() const override { return TEXTUREASPECTEFFECT_ADDLOOP; }
};

// Moves by Value1 per second between Value2 and Value3, turning at each end.
class VelmorTextureAspectEffect_AddBounce : public VelmorTextureAspectEffect {
 public:
  std::int64_t LastFrame = 0;
  int UpDown = 1;
  static std::shared_ptr<VelmorTextureAspectEffect_AddBounce> Create(float current, float a,
                                                                     float b, float c, float d);
  std::shared_ptr<VelmorTextureAspectEffect> Clone() override;
  float ReturnCurrentValue(std::int64_t t) override;
  int GetAspectEffectType() const override { return TEXTUREASPECTEFFECT_ADDBOUNCE; }
};

// A wave of amplitude Value1 and period Value2 milliseconds.
class VelmorTextureAspectEffect_SineWave : public VelmorTextureAspectEffect {
 public:
  std::int64_t PeriodBegan = 0;
  static std::shared_ptr<VelmorTextureAspectEffect_SineWave> Create(float current, float a, float b,
                                                                    float c, float d);
  std::shared_ptr<VelmorTextureAspectEffect> Clone() override;
  float ReturnCurrentValue(std::int64_t t) override;
  int GetAspectEffectType() const override { return TEXTUREASPECTEFFECT_SINEWAVE; }
};

class VelmorTextureEffect {
 public:
  int Layer = 0;
  int Enabled = 0;
  float TranslateU = 0.0f, TranslateV = 0.0f, ScaleU = 0.0f, ScaleV = 0.0f, Rotation = 0.0f;
  std::shared_ptr<VelmorTextureAspectEffect> TranslateUEffect, TranslateVEffect, ScaleUEffect,
      ScaleVEffect, RotationEffect;

  virtual ~VelmorTextureEffect() = default;
  // The values copied and each aspect effect cloned.
  virtual std::shared_ptr<VelmorTextureEffect> Clone();
  virtual int ApplyToMesh(Velmor3DMesh& mesh, int group);
  // Nothing in the game takes an effect off a mesh or actor; kept as the pair of putting it on.
  virtual int RemoveFromMesh(Velmor3DMesh& mesh, int group);
  // Moves the animated quantities to the system timer's time and hands them to the mesh's group
  // `a`, stage `b`.
  virtual int Update(Velmor3DMesh& mesh, int a, int b);
  // The same at a given time (milliseconds); Update passes the system timer.
  int UpdateAt(Velmor3DMesh& mesh, int a, int b, std::int64_t t);
};
