#pragma once
// The shader part of a brush: puts a 3D-engine shader on one face group of a mesh or an actor and
// switches its technique around the glow and outline passes. This is the abstract base; the
// concrete effect classes and the factory live beside it.

#include <memory>

class Velmor3DActor;
class Velmor3DEntity;
class Velmor3DMesh;

class VelmorBrushEffect {
 public:
  VelmorBrushEffect();
  virtual ~VelmorBrushEffect();
  VelmorBrushEffect(const VelmorBrushEffect&) = delete;
  VelmorBrushEffect& operator=(const VelmorBrushEffect&) = delete;

  int Shadowing = 0;
  // Live effect objects of every class.
  static int LiveCount;

  virtual int Init() = 0;
  virtual int ApplyToMesh(Velmor3DMesh& mesh, int group) = 0;
  virtual int RemoveFromMesh(Velmor3DMesh& mesh, int group) = 0;
  virtual int ApplyToActor(Velmor3DActor& actor, int group) = 0;
  virtual int RemoveFromActor(Velmor3DActor& actor, int group) = 0;
  virtual int UpdateShader() { return 0; }
  virtual int GetBrushEffectType() = 0;
  virtual int Update(Velmor3DEntity& entity);
  virtual std::shared_ptr<VelmorBrushEffect> Clone() = 0;
  virtual int SupportsDynamicShadowMapping() { return 0; }
  virtual int GetDynamicShadowMappingDepthTextureChannel() { return -1; }
  virtual int GetDynamicShadowMappingShadowTextureChannel() { return -1; }
  virtual int FeaturesAlphaMasking() { return 0; }
  virtual int Instantiate() = 0;

  static int GetResourceUse();
  // Pass switches of the frame: each effect class with pass techniques changes only its own
  // shaders, and does nothing while its shader does not exist.
  static int PrepareForGlowPass_NoGlow();
  static int RestoreFromGlowPass_NoGlow();
  static int PrepareForOutlinePass();
  static int RestoreFromOutlinePass();
  static int PrepareForGlowPass_Glow();
  static int RestoreFromGlowPass_Glow();
};
